// The first trend of a series and its deviation from it.
#pragma once

namespace mikuv {

// NEWSUB: spreads a quarterly series on the monthly grid (NOBS then counts
// months), lists the data, and unless DETRENDING is 1 estimates the first
// trend, a centred MALEN-term moving average extended geometrically at both
// ends, and sets XDEV to the ratio (times 100) or the difference of the
// series to it. With DETRENDING 1, XDEV is the series itself.
// status 0: go on; 2: the series is too short for the trend and is dropped;
// 3: the trend, in single precision, is not finite, or (for the ratio) not
// positive, and the series is dropped.
void NEWSUB(int& status);

}  // namespace mikuv
