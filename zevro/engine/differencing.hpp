// The differencing polynomial (1 - B)^D (1 - B^MQ)^BD of the model and the
// leading terms of the power series of its inverse.
#pragma once

#include "common/fixed.hpp"

namespace zevro {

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

}  // namespace zevro
