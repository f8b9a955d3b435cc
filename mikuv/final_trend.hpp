// The final trend of a series from its turning points.
#pragma once

#include "common/fixed.hpp"

namespace mikuv {

// TRIPLE: the final trend from the turns dated YR(1..NT), MO(1..NT) (calendar
// year; month, or quarter for a quarterly series, which becomes the middle
// month of the quarter in MO): the log series averaged over each phase
// between two turns, triplets of phase averages joined by a stepwise
// preliminary trend with level adjustments and a fitted end slope, smoothed
// by a 12-term moving average with extrapolated ends. Leaves in XDEV the
// ratio (times 100) or difference of the series to the final trend, lists the
// trend, its growth and the new deviation, and writes the trend (extended by
// six months) to the .DAT file. NT rises by 2 when the start of the series is
// taken as the first phase boundary (a first turn more than 6 months in).
// False, with the reason in the listing and on the console, when a turn lies
// before 1900: the series then has no final trend and is given up.
bool TRIPLE(common::VecRef<const int> YR, common::VecRef<int> MO, int& NT);

// x to the power k by repeated squaring, as an integer power is computed.
float integer_power(float x, int k);

}  // namespace mikuv
