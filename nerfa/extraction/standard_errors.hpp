// Standard errors of the component estimates on the observed series: the
// final estimation error plus the revision still due to the observations
// that follow the end of the series.
#pragma once

#include "common/fixed.hpp"
#include "nerfa/decomposition/listing_word.hpp"

namespace nerfa {

// SERROR: standard errors of an estimate at every observation.
//   SE   out  SE(1 .. N)
//   N    in   observations
//   R    in   estimator weights: R(j) weighs the innovation 551 - j periods
//             ahead, so R(1 .. S) are the weights of the S future innovations,
//             R(S) that of the next one
//   S    in   future weights held (550); N <= 2 S
//   V    in   variance of the final estimation error (units of the model's
//             innovation variance)
//   SD   in   residual standard deviation
//   X    in   the estimate X(1 .. N), in logs when LAM is 0
//   LAM  in   0: the standard errors are turned into levels
// For i >= h = ceil(N/2) the innovations after period N are those at lags
// -(N - i + 1) .. -S of the estimator of period i:
//   SE(i) = SD sqrt(V + sum_{j=1}^{S-N+i} R(j)^2),
// the first floor(N/2) mirror the last ones, SE(i) = SE(N + 1 - i). With LAM 0
// each becomes a quarter of the width of the 95% interval in levels,
// (exp(X(i) + c SE(i)) - exp(X(i) - c SE(i))) / 4, c = 1.96 in single precision.
void SERROR(common::VecRef<double> SE, int N, common::VecRef<const double> R, int S, double V, double SD,
            common::VecRef<const double> X, int LAM);

// The standard errors of the seasonal, transitory, trend-cycle and SA
// estimates of SIGEXRESULTS into SESEAS, SETRANS, SETREND and SESA of
// SIGEXERRORS (those of absent components, and all of them on a listing
// without part banners, are 0), from the weights of SIGEXRESULTS, the error
// variances of SIGEXERRORS and the residual standard deviation of RUNKEYS. In
// logs the seasonal ones are multiplied by 100, as the seasonal factors are.
void standard_error_stage(int LAM, ListingWord out);

}  // namespace nerfa
