// Stage 1 of the dating: the reading of the next series of SERIE.KUV with its
// option checks, per-series files, run-list lines and input turning points.
#pragma once

#include <string_view>

#include "mikuv/smoothing.hpp"

namespace mikuv {

// TP1: in the first pass reads the next series (ending the run at the end of
// SERIE.KUV or after a run-ending check, skipping series that fail their
// checks), computes its first trend and deviation, then smooths the
// deviation; in the final pass only smooths the deviation from the final
// trend. Sets STAGEWORD to 2.
void TP1(int& STAGEWORD);

// FETCH: reads the NYEARS year records of the series into XDATA, sets NOBS,
// FYEAR, XREAD and DESCALE, scales the series into [1e4, 1e5] and shifts a
// series with values of 0 or below; status 0, or 1 for a series to be skipped.
void FETCH(SeriesOut XDATA, int& status, int NYEARS);

// Parsing of the fixed-width fields of SERIE.KUV, as a formatted read takes
// them: blanks are ignored and an all-blank field is 0. False for a field
// that is not a number (or a real beyond single precision).
bool read_int_field(std::string_view field, int& v);
bool read_real_field(std::string_view field, float& v);

}  // namespace mikuv
