// Stage 4 of the dating: the turns carried to less smoothed curves and the
// end rules; and the printer of turn lists, which also starts the final trend.
#pragma once

#include "common/fixed.hpp"
#include "mikuv/smoothing.hpp"

namespace mikuv {

// TP4: the turns of TT1 moved to the extremes of the short moving average
// XWORK, then of XDEV (MDP), then the value and distance rules at the end and
// at the start of the series. STAGEWORD 3 when turns remain; otherwise the
// series is abandoned: STAGEWORD 1, FINALPASS 0.
void TP4(int& STAGEWORD);

// PR1: lists the turns T(1..count), the first of kind FIRSTTYPE, in a trough
// and a peak column with their values of v. With flag 2 and at least four
// turns it then computes the final trend (TRIPLE), which may raise count by 2;
// false when TRIPLE gives the series up.
bool PR1(SeriesIn v, common::VecRef<const int> T, int& count, int flag);

}  // namespace mikuv
