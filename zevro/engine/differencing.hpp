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

// FIUNI: builds the differencing polynomial delta(B) = (1 - B)^D (1 - B^MQ)^BD
// in DIFFSPEC.COEF (NDEG + 1 coefficients, leading 1) from D, BD and MQ, and,
// when NDEG is above 0, the power series of 1/delta(B) in DIFFSPEC.INV over
// L + 1 terms, L = max(NXSTATE, NDEG) + NRDIM - NDEG - 1 (NXSTATE and NRDIM
// of MODELDIMS): r terms without extra states, one more for each extra state
// beyond the degree. With NDEG 0 the inverse series is left as it was.
// The caller keeps NDEG = D + BD*MQ and sets NRDIM before the call. WORK is
// used for the factors, so the starting state that VALIN leaves there is
// lost: VALIN must run again before the next filter pass.
void FIUNI();

}  // namespace zevro
