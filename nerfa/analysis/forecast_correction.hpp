// The forecast correction factors of an approximated model: the ratio of the
// forecasts of the model as estimated to those of the approximating model,
// smoothed over one year.
#pragma once

#include "common/fixed.hpp"

namespace nerfa {

// SMRFACT: replaces X(1 .. N) by its centred moving average over one year of
// S periods, in place. The periods before X(1) count as factors of 1; at the
// end the window shrinks symmetrically down to X(N) alone, which passes
// unchanged. Odd S: equal weights over S = 2h + 1 points; even S = 2h: the
// 2 x S average, weights 1/(2S) at both ends of 2h + 1 points and 1/S inside.
// Every average uses the values before smoothing.
//   X  in/out  at least N reals (N at most 50)
//   N  in      number of values; nothing happens when N < 1
//   S  in      period of the average, 1 or more (1 leaves X unchanged)
// A sequence no longer than half a year (N <= h) gets only the end-window
// values that fall on positions 1 .. N.
void SMRFACT(common::VecRef<double> X, int N, int S);

// Forms FCSTCORR(1 .. H) for an approximated model: the forecast saved in
// APPROXSAVE before the approximation over the forecast X(NZ + i) of the
// approximating model, then SMRFACT over MQ periods. A zero forecast of the
// approximating model gives the factor 1 (no correction).
//   X   in  the transformed series with its forecasts from NZ + 1
//   NZ  in  number of observations
//   H   in  number of factors (the key FH, at most 24)
//   MQ  in  observations per year
void form_forecast_correction(common::VecRef<const double> X, int NZ, int H, int MQ);

}  // namespace nerfa
