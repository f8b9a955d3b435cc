// Parameters fixed by the user, the outcome flags of the estimation and the
// standard errors of the last search.
//
// The parameter vector of a search (64 entries, positions from 1):
//   1 .. P                 regular AR coefficients
//   P+1 .. P+BP            seasonal AR coefficients (powers of B^MQ)
//   P+BP+1 .. P+BP+Q       regular MA coefficients
//   P+BP+Q+1 .. NARMA      seasonal MA coefficients, NARMA = P+BP+Q+BQ
//   then                   one regression coefficient per regression column of
//                          REGMAT, in column order
//   then (ICONCE 0)        the values of the initial missing observations, in
//                          increasing observation order, up to NPARM
// Every coefficient has the sign it has in 1 + c1 B + c2 B^2 + .... NPARM of
// ESTSWITCH counts the search parameters: NARMA when the regression is
// concentrated out (ICONCE > 0; the regression coefficients still stand after
// the ARMA block), else NARMA + NREGCOL + NINIT. Only ARMA coefficients are
// fixed by the user.
#pragma once

#include <cstdint>

#include "common/fixed.hpp"

namespace zevro {

struct FixedPars {
    common::Vec<double, 64> XFIX;        // value of each fixed parameter, by position
    common::Vec<std::int16_t, 64> IFIX;  // 0 estimated, 1 fixed (other nonzero: fixed, value not imposed)
    int NFIXREG = 0;                     // fixed flags of the regular AR part cleared by unit-root fixing
    int NFIXSEAS = 0;                    // the same for the seasonal AR part
    std::int16_t NFIXED = 0;             // number of fixed parameters
    common::Vec<double, 64> TVAL;        // t-value of each estimated ARMA coefficient, by position; a
                                         // fixed coefficient leaves its cell as it was
};
inline FixedPars FIXEDPARS;

struct EstFlags {
    int IFAIL = 0;    // set by the objective function when unit-root fixing changed the model
    int IURFIX = 0;   // 1 lets the objective function fix unit roots
};
inline EstFlags ESTFLAGS;

// Standard errors of the ARMA coefficients of the last search (or of IMPRES),
// by position: 1e-6 for a fixed coefficient. Positions above NARMA are not
// written.
inline common::Vec<double, 64> STDERRS;

}  // namespace zevro
