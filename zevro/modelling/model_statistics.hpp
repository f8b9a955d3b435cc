// Statistics of the fitted models of a series that the model checks, the
// residual diagnostics and the run tables pass to one another, and the
// correlation work area of the statistics routines.
#pragma once

#include "common/fixed.hpp"
#include "zevro/engine/model_polynomials.hpp"

namespace zevro {

// Members in the order of the block. The block is never cleared during a run:
// a member keeps its last value until one of its writers replaces it.
struct EstStats {
    double TRAT1 = 0;   // t-ratio of the first ARMA estimate of the default model (log/level pretest)
    double TRAT2 = 0;   // t-ratio of its second ARMA estimate
    double PLBOX = 0;   // chi-square distribution function at the last Ljung-Box Q (2.0: no degrees
                        // of freedom); one minus it is the p-value
    double TVM = 0;     // t-value of the residual mean
    double PNT = 0;     // chi-square(2) distribution function at the normality statistic
    double DW = 0;      // Durbin-Watson statistic of the residuals
    double RSD = 0;     // residual standard error
    double PLBDEF = 0;  // Ljung-Box probability of the default model
    int LBORD = 0;      // lag count of the summary Ljung-Box test: IQM for each series, then the
                        // count the last test used; passed back as the lag target by the checks
    double RSD2 = 0;    // residual standard error, second copy
    double SNORM = 0;   // normality statistic
    double QLB = 0;     // Ljung-Box Q of the residuals
};
inline EstStats ESTSTATS;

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
