// Statistics of the fitted models of a series that the model checks, the
// residual diagnostics and the run tables pass to one another, and the
// correlation work area of the statistics routines.
#pragma once

#include "common/fixed.hpp"
#include "zevro/blocks/model.hpp"
#include "zevro/blocks/results.hpp"

namespace zevro {

// Correlation work area: the first seven columns of the matrix area of
// ARMAPOLY, row k for lag k (at most 150 lags). Each call of AUTCOR or PARCOR
// overwrites its columns, and an estimation overwrites the whole area.
inline constexpr int kCorrAutocov = 1;   // autocovariances c(k)             (AUTCOR)
inline constexpr int kCorrAcf = 2;       // autocorrelations r(k)            (AUTCOR)
inline constexpr int kCorrAcfSe = 3;     // their standard errors            (AUTCOR)
inline constexpr int kCorrArCoef = 4;    // AR coefficients of order NLAG    (PARCOR)
inline constexpr int kCorrPacf = 5;      // partial autocorrelations         (PARCOR)
inline constexpr int kCorrPacfSe = 6;    // their standard errors            (PARCOR)
inline constexpr int kCorrLbq = 7;       // Ljung-Box Q(k) of each lag       (AUTCOR, residuals)
inline constexpr int kCorrMaxLag = kMaxPolyCoef;

// Column j of the correlation work area.
inline common::VecRef<double> corr_column(int j) { return ARMAPOLY.COV.col(j); }

}  // namespace zevro
