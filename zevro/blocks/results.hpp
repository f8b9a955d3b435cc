// Results of the last estimation that later routines read: the statistics
// of the fitted models, the t-values of the concentrated regression and the
// stored forecasts.
#pragma once

#include "common/fixed.hpp"

namespace zevro {

// Statistics of the fitted models of a series that the model checks, the
// residual diagnostics and the run tables pass to one another. Members in the order of the block. The block is never cleared during a run:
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

// t-values of the concentrated regression estimates (element 1 the mean);
// the Householder solver keeps its reflection factors here as well.
inline common::Vec<double, 64> TVALUES;

inline constexpr int kMaxStoredHorizons = 64;

// The forecasts of the last forecasting pass, kept for the result files.
struct FcStore {
    common::Vec<double, kMaxStoredHorizons> FCST;  // forecast of the working series, horizon h - NZ
    common::Vec<double, kMaxStoredHorizons> FCSE;  // its standard error
    int IFSTORE = 0;  // 1 while the loop of a forecasting pass runs, else 0
    int NSTORED = 0;  // horizons 1 .. NSTORED stored by the last forecasting pass
};
inline FcStore FCSTORE;

}  // namespace zevro
