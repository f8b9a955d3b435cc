// Stage 3 of the dating: the minimum-cycle and minimum-phase rules, and the
// step from the dated turns to the final trend or to the final turns.
#pragma once

#include "mikuv/smoothing.hpp"

namespace mikuv {

// TP3: first visit of a dating cycle (TP3PASS 0): lists the turns on the
// Spencer curve B and applies TEST on it; STAGEWORD 4. Second visit: TEST on
// XDEV and the minimum-phase rule; then in the final pass the final turns
// and result files, in the first pass the final trend from the turns (or the
// end of the series when fewer than four are left); STAGEWORD 1.
void TP3(int& STAGEWORD);

// TEST: the minimum-cycle rule on TT1(1..NTURN): peaks less than MINCYC
// after the previous peak, and troughs less than MINCYC after the previous
// trough, are removed together with a turn of the other kind, the more
// extreme of two turns of one kind staying (the later on equal values of v).
// status 1 when a turn was removed, 99 when none was.
void TEST(SeriesIn v, int& status);

// The minimum-phase rule on TT1(1..NTURN): the first phase shorter than 5
// observations removes its two turns (only its last turn when it is the last
// phase), and the scan starts again while more than two turns remain. Leaves
// the list in TT1 and TT2.
void minimum_phase();

}  // namespace mikuv
