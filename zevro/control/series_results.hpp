// The series as read and the linear series of a treated series: the plot-
// data file XORIGT.T, the per-series copies of a run over several series
// (.SER, .LIN, listed in GRAPH.LST), the rows of the comparison file, and the
// listing's tables of the interpolated and linear series and of the effect
// totals.
#pragma once

#include "common/fixed.hpp"

namespace zevro {

// ESFICH4: called by ESFICH3 as its last step.
//   X   in  the parameter vector of the final model (NX = 64); the
//           coefficient of REGMAT column c is X(NPBP + NQBQ + c - 1).
//   NX  in  its declared length (not used).
// In order:
//   - IGRAPH 1: XORIGT.T (unit 9) with the series as read, F18.8.
//   - IOF 0 and ITER above 0: "<name>.SER" into the series list (unit 17),
//     the file of that name in the SERIES folder with the content of
//     XORIGT.T, and "<name>.FTX" into the forecast list (unit 27); <name> is
//     the first 8 characters of STITLE, blanks included.
//   - INTERP 1 or 2: the table " INTERPOLATED SERIES"; with INTERP 1 and an
//     extended series (NXSTATE above 0) nothing follows.
//   - with regression columns besides the mean: the table " LINEAR SERIES"
//     and, with IOF 0 and ITER above 0, "<name>.LIN" in the list and its file.
//   - IOF 1 and ITER above 0: the comparison rows on unit 44: the series as
//     read and the linear series, then NF = max(2 MQ, 8) forecasts in levels
//     (a forecast that the last forecasting pass did not compute is written
//     as the missing-value code, which F11.6 shows as asterisks).
//   - the totals of the outlier, trading-day and Easter, and user-variable
//     effects (100 exp of the effect, "... FACTORS", in logs).
// Each listing table is two empty records, its title, an empty record and
// the year-by-period table of TABLA with 3 decimals.
void ESFICH4(common::VecRef<double> X, int NX);

}  // namespace zevro
