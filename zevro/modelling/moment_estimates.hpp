// Starting values of the ARMA parameters by the method of moments, from the
// sample autocovariances of the differenced series.
#pragma once

#include "common/fixed.hpp"

namespace zevro {

// ESTINM: starting values for the current model (orders of MODELDIMS, MQ of
// DIFFSPEC) from the autocovariances c(1 .. 150) in column 1 and the
// autocorrelations in column 2 of the correlation work area, as AUTCOR left
// them in differenced-series mode; it needs at least NARDEG + NMADEG lags and
// lag MQ. The AR part solves the extended Yule-Walker equations; the MA part
// factorises the autocovariances of the series filtered by the admissible AR
// polynomial phi(B) Phi(B^MQ) by Newton's method (Wilson), the seasonal MA
// parameter damped as 0.75 x - 0.2075; each factor is made admissible by
// CONIN.
//   C0     in   the lag-0 autocovariance
//   X      out  X(1 .. NPBP+NQBQ): regular AR, seasonal AR, regular MA,
//               seasonal MA; later entries are not written
//   IFAIL  out  0, or 1 when the factorisation did not converge in 25 steps
//               (or met a singular Newton system)
// When the factorisation fails, or the filtered series has a negative
// variance (IFAIL 0), every MA parameter is -0.1, except a single regular
// (seasonal) MA parameter, which is taken from r(1) (r(MQ)) by inverting
// r = theta / (1 + theta^2) (0 at r = 0; for the seasonal one 0.4 theta -
// 0.5); |r| >= 0.5 gives +-0.9. A singular Yule-Walker system leaves the AR
// parameters 0. Overwrites WORKMAT, OUTLWORK.WORK, TVALUES and what CONIN
// uses; the model polynomials must be rebuilt afterwards.
void ESTINM(double C0, common::VecRef<double> X, int& IFAIL);

}  // namespace zevro
