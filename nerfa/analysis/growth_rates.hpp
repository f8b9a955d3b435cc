// The period-to-period growth rates of the series, the SA series and the
// trend-cycle over the last observations and the first forecasts.
#pragma once

#include "common/fixed.hpp"

namespace nerfa {

using common::VecRef;

// RATES: prints, each as a year-by-period table with 2 decimals, the rates
// 100 (y(t) - y(t-1)) / y(t-1) for t = n - F .. n + F div 2 (n = NZ of
// SERIESINFO) of the series, of the SA series (when the seasonal AR has more
// than one coefficient) and of the trend-cycle (when its AR has more than
// one). The tables are dated from observation n - F; for that TABLE reads a
// rewritten count and start date of SERIESINFO, which RATES restores before
// it returns. A series shorter than F + 2 starts its rates at observation 2.
//   X          in  mode 1: the original series in levels (1 .. n); else the
//                  series in logs with its forecasts (1 .. n + F)
//   TREND, SA  in  trend-cycle and SA series in levels: 1 .. n in mode 1,
//                  with their forecasts otherwise
//   WX, WT, WA in  mode 1: the forecast windows of the three series (51
//                  reals, element i + 26 is slot i, observation n + i); not
//                  read otherwise
//   NPHIT, NPHIS  in  AR lengths of the trend-cycle and the seasonal component
//   FH         in  F, the forecast count
//   MODE       in  1 for the final components with ZEVRO's effects, 0 otherwise
//   NDEC       in  not read
void RATES(VecRef<const double> X, VecRef<const double> TREND, VecRef<const double> SA, VecRef<const double> WX,
           VecRef<const double> WT, VecRef<const double> WA, int NPHIT, int NPHIS, int FH, int MODE, int NDEC);

}  // namespace nerfa
