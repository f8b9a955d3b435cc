// The tail of stage 1: smoothing of the deviation series, the span of the
// short moving average and the replacement of extreme values.
#pragma once

#include "common/fixed.hpp"

namespace mikuv {

// The smoothing step on XDEV(1..NOBS): the Spencer curve, SPAN (while it is
// 0) from the span ratios, the extreme values beyond SIGBAND standard
// deviations of the ratios to the Spencer curve replaced by the curve,
// XSPENB the Spencer curve of the corrected series and XSMOOTH its 12-term
// moving average. With DETRENDING 1 the pass becomes the final pass.
// Sets STAGEWORD to 2.
void smoothing_step(int& STAGEWORD);

// The span rule on the span ratios r(1..8): 6 when r(8) > 1, else the k of
// 1..5 with the largest ratio not above 1, or the smallest ratio when all
// five exceed 1 (the first such k on ties). The result may be below 3.
int span_from_ratios(const float r[8]);

// The span ratios r(1..8) of XDEV(1..NOBS) against its Spencer curve in
// XSMOOTH: the mean absolute percent change over k months of the irregular
// R = XDEV / XSMOOTH * 100 (terms with R(j) = 0 left out, and pairs that
// touch a point where the Spencer curve is 0) over that of the Spencer curve;
// infinite when only the irregular changes, 1 when neither does. R is a work
// table of NOBS values.
void span_ratios(common::VecRef<float> R, float r[8]);

}  // namespace mikuv
