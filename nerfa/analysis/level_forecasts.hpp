// The forecasts of the components of a decomposition in logs, taken back to
// levels with their standard errors.
#pragma once

#include "common/fixed.hpp"
#include "nerfa/analysis/component_errors.hpp"

namespace nerfa {

using common::VecRef;

// The level standard error of a forecast m with standard error s in logs:
// the 95% interval m -+ c s (c the single-precision 1.96) taken to levels,
// its width divided by 4; Infinity when the upper end is beyond the largest
// double.
double level_standard_error(double m, double s);

// The work of SERRORL with the standard errors of the error analysis given:
// prints " FORECAST OF COMPONENTS (LEVELS)", for k = 1 .. H (H = FH, at most
// 24) the forecasts of the series, the trend-cycle and the SA series with
// their level standard errors, then the seasonal factors (and the transitory
// factors when the decomposition has that component) with theirs. After an
// approximation the series columns show the forecasts saved before it, with
// FCSTSE(1 .. H) replaced by level standard errors, the trend-cycle the
// forecasts corrected by FCSTCORR with the standard error scaled by
// sigma0 / sigma, and a note follows. A standard error of an absent component
// is printed as 0.
//   se        in  standard errors in logs (the error analysis of the series)
//   X         in  the series in logs with its forecasts
//   T, A      in  trend-cycle and SA series in levels, forecasts from NZ + 1
//   S, P      in  seasonal and transitory factors times 100
//   NPHIT, NPHIS, NPHIC, IQUOT  in  AR lengths of the trend-cycle, seasonal and
//                                   transitory component; the quotient flag
//   NZ, SIGMA, FH               in
//   MQ, ZEVRO, XORIG, SMTR      not read
void serrorl_with_errors(const ComponentErrors& se, VecRef<const double> X, VecRef<const double> T,
                         VecRef<const double> S, VecRef<const double> P, VecRef<const double> A, int NPHIT, int NPHIS,
                         int NPHIC, int IQUOT, int NZ, int MQ, int ZEVRO, VecRef<const double> XORIG, double SIGMA,
                         int SMTR, int FH);

// SERRORL: serrorl_with_errors with the standard errors of COMPSE, which the
// error analysis of the same series wrote.
void SERRORL(VecRef<const double> X, VecRef<const double> T, VecRef<const double> S, VecRef<const double> P,
             VecRef<const double> A, int NPHIT, int NPHIS, int NPHIC, int IQUOT, int NZ, int MQ, int ZEVRO,
             VecRef<const double> XORIG, double SIGMA, int SMTR, int FH);

}  // namespace nerfa
