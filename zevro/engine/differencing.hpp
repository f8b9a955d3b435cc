// The differencing polynomial (1 - B)^D (1 - B^MQ)^BD of the model and the
// leading terms of the power series of its inverse.
#pragma once

#include "common/fixed.hpp"
#include "zevro/blocks/model.hpp"

namespace zevro {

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
