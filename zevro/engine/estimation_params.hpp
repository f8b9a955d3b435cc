// Parameters fixed by the user and the outcome flags of the estimation.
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
    common::Vec<double, 10> TVAL;        // t-values of the estimated ARMA coefficients 1 .. 10
};
inline FixedPars FIXEDPARS;

struct EstFlags {
    int IFAIL = 0;    // set by the objective function when unit-root fixing changed the model
    int IURFIX = 0;   // 1 lets the objective function fix unit roots
};
inline EstFlags ESTFLAGS;

}  // namespace zevro
