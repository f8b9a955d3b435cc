// Stage 2 of the dating: the short moving average, the tentative turns on
// the 12-term average and their move to nearby extremes of less smoothed
// curves.
#pragma once

#include "mikuv/smoothing.hpp"

namespace mikuv {

// TP2: XWORK = the SPAN-term moving average of XDEV; the tentative turns of
// XSMOOTH (WTP) moved to the extremes of XSPENB, or of XDEV after a failed
// search that left one or two turns (MDP). Sets TP3PASS to 0, STAGEWORD to 3.
void TP2(int& STAGEWORD);

// WTP: the peaks and troughs of v (XSMOOTH) merged into one alternating list
// in TT1, NTURN, FIRSTTYPE, OTHERTYPE; status 0 found, 9 failed (NTURN 0,
// or the one or two turns found).
void WTP(SeriesIn v, int& status);

// MDP: each turn of TT1 moved to the most extreme value of v within a radius
// of max(SPAN, 4) (when SPAN equals L) or 6, the later one on equal values;
// two neighbouring turns that cross are both removed. The list is left in
// TT2 and TT1, NTURN updated.
void MDP(SeriesIn v, int L);

}  // namespace mikuv
