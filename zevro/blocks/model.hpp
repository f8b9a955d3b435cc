// The noise model of the series: its differencing, the full AR and MA
// polynomials, the parameters fixed by the user, the outcome flags of the
// estimation, the standard errors of the last search, the polynomial of the
// root finder and the roots of the model, and the trial models of the size
// guards.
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

#include <complex>
#include <cstdint>

#include "common/fixed.hpp"

namespace zevro {

// The differencing polynomial (1 - B)^D (1 - B^MQ)^BD of the model and the
// leading terms of the power series of its inverse.
inline constexpr int kMaxDiffCoef = 150;

struct DiffSpec {
    int ICDET = 0;   // key: determinant correction in the likelihood
    int MQ = 0;      // observations per year, the seasonal lag
    int D = 0;       // regular differencing order
    int BD = 0;      // seasonal differencing order
    int NDEG = 0;    // degree of the polynomial, D + BD*MQ
    common::Vec<double, kMaxDiffCoef> COEF;  // coefficient k is that of B^(k-1)
    common::Vec<double, kMaxDiffCoef> WORK;  // factor work area, then the starting state vector
    common::Vec<double, kMaxDiffCoef> INV;   // power series of 1/delta(B)
};
inline DiffSpec DIFFSPEC;

// A complex unit-root pair 1 + c B + B^2 found by the identification of the
// differencing orders, which then belongs to the differencing.
struct UnitRoot {
    double CPAIR = 0;  // c of the factor; 0.0 when none
    int IPAIR = 0;     // 1 when the pair is part of the differencing
};
inline UnitRoot UNITROOT;

// The full AR and MA polynomials of the noise model.
inline constexpr int kMaxPolyCoef = 150;

struct ArmaPoly {
    int IADMIS = 0;                              // 1 after a partial autocorrelation of modulus 1 or more
    common::Vec<double, kMaxPolyCoef> PHIFULL;   // phi(B) Phi(B^MQ), coefficient k of B^(k-1)
    common::Vec<double, kMaxPolyCoef> THFULL;    // theta(B) Theta(B^MQ)
    common::Mat<double, kMaxPolyCoef, kMaxPolyCoef> COV;  // initial state covariance, then the filters' work matrix
};
inline ArmaPoly ARMAPOLY;

// The parameters fixed by the user.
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

// The outcome flags of the estimation.
struct EstFlags {
    int IFAIL = 0;    // set by the objective function when unit-root fixing changed the model
    int IURFIX = 0;   // 1 lets the objective function fix unit roots
};
inline EstFlags ESTFLAGS;

// Standard errors of the ARMA coefficients of the last search (or of IMPRES),
// by position: 1e-6 for a fixed coefficient. Positions above NARMA are not
// written.
inline common::Vec<double, 64> STDERRS;

inline constexpr int kMaxRootCoef = 150;  // coefficients of a polynomial of degree 149

// ROOTPOLY: the polynomial handed to the root finder. Coefficient k
// (k = 1 .. m+1, m the degree cell ESTSWITCH.NROOTDEG) is that of z^(k-1);
// the caller fills both parts and the degree cell before every call.
struct RootPoly {
    common::Vec<double, kMaxRootCoef> RE;  // real parts
    common::Vec<double, kMaxRootCoef> IM;  // imaginary parts
};
inline RootPoly ROOTPOLY;

inline constexpr int kMaxModelRoots = 150;

// ROOTLIST: the roots of the polynomial last handled by ROOTPR or PROOT,
// entries 1 .. n (sorted by increasing modulus when the root finder found
// them).
inline common::Vec<std::complex<double>, kMaxModelRoots> ROOTLIST;

// MODELROOTS: the inverse roots of the model last printed by PROOT: regular AR
// at 1 .. P, seasonal AR (roots in B^MQ) at P+1 .. P+BP, regular MA at
// P+BP+1 .. P+BP+Q, seasonal MA at the next BQ entries. A group of degree 0
// keeps its old entries. Read by the model check of the ARMA orders.
inline common::Vec<std::complex<double>, kMaxModelRoots> MODELROOTS;

// Trial models that COMESPA and COMESPD keep from one call to the next; all
// zero before the first call of a run.
struct GuardTrials {
    int P = 0, BP = 0, Q = 0, BQ = 0;  // largest trial ARMA orders (COMESPA)
    int DP = 0, DD = 0, DQ = 0;        // largest trial model of the differencing
    int DBP = 0, DBD = 0, DBQ = 0;     //   identification, (P, D, Q)(BP, BD, BQ) (COMESPD)
};
inline GuardTrials GUARDTRIALS;

}  // namespace zevro
