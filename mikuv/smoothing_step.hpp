// The tail of stage 1: smoothing of the deviation series, the span of the
// short moving average and the replacement of extreme values.
#pragma once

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

}  // namespace mikuv
