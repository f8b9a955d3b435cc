// MIKUV's result files: the final trend and final turning points in
// OUTKUV\<name>.DAT, the turn marks and the series as read in FDESC, and the
// run list FDESC\LISTA.DAT.
#pragma once

#include "mikuv/smoothing.hpp"

namespace mikuv {

// FINALTREND: the final-trend table of T(1..NOBS) (NOBS counting the six
// extension values) to the .DAT file; period kind 3 quarterly, 2 monthly.
// T is in the scaled units of the dating; the file receives the trend in the
// units of the series as read (the shift taken off, the scaling undone).
void FINALTREND(int period_kind, SeriesIn T);

// FINALTP: the final turning points TT2(1..NTURN) as lines of the .DAT file
// (kind, year, period, observation number in the series as read and its
// value), and per observation of the series as read its mark (+1 peak, -1
// trough, 0) to the .FEK file and its value to the .CIC and .TAS files.
// Y is the deviation from the final trend, which decides the kind of a turn.
void FINALTP(SeriesIn Y);

// The four lines of the current series in FDESC\LISTA.DAT.
void write_run_list_lines();

}  // namespace mikuv
