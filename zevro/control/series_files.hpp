// The files that receive the output of one series (or, under ITER 1, of one model).
#pragma once

#include "zevro/files/file_units.hpp"

namespace zevro {

// SEVFILES: names the series and opens its files, before anything is written
// for it. Reads ITER, ISERIE, IOF (SERIESID), IOUTSAVE (PASSONKEYS), the
// banner flag of DRIVER, FOLDERS and the hand-over and -OF names of COMLINE.
// Writes SNAME and, under ITER 1, 2 and 3, STITLE (SERIESID); LSTNAME and
// NNAME (DRIVER); the key PG := 1 when ITER is not 0.
// Units: 17 and 27 the GRAPH.LST lists of a run over several series without
// one listing; 10 the hand-over file when ITER is above 0; 7 the listing and,
// for the one listing of a run, 44 the comparison file (scratch files when
// the listing is discarded). A first title word holding one of the 14 invalid
// characters stops the run with "PROGRAM ABORTED".
void SEVFILES();

}  // namespace zevro
