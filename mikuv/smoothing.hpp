// The smoothing routines that every MIKUV stage shares: centred moving
// averages with cut or extrapolated ends, the 15-term Spencer curve and the
// quarter means of a series on the monthly grid. Single precision throughout.
#pragma once

#include "common/fixed.hpp"

namespace mikuv {

using SeriesIn = common::VecRef<const float>;
using SeriesOut = common::VecRef<float>;

// MOVAV: Y(t), t = b..e, is the mean of X over the window of N terms centred
// at t (from t - N div 2 to t - N div 2 + N - 1, so an even window reaches one
// term less far to the right), cut to b..e; Y(1..b-1) = 0. The sums run: a
// value entering the window is added, then the value leaving it subtracted.
// No value of X outside b..e is read. X and Y must be different series.
void MOVAV(int N, SeriesIn X, SeriesOut Y, int b, int e);

// MOV3: as MOVAV over the full windows; towards each end the window sums are
// extrapolated geometrically, with the mean of the two growth ratios of the
// first (last) three full-window sums. Needs e - b + 1 >= N + 2.
void MOV3(int N, SeriesIn X, SeriesOut Y, int b, int e);

// SPECV: Y = the 15-term Spencer curve of X(1..NOBS), the series extended by
// seven copies of the mean of its first four and of its last four values.
// W is a work area of NOBS + 14 values.
void SPECV(SeriesIn X, SeriesOut Y, SeriesOut W);

// QTR: each group of three values (1-3, 4-6, ...) of X(1..NOBS) replaced by
// its mean.
void QTR(SeriesOut X);

}  // namespace mikuv
