// Stage 1 of the dating: the reading of the next series of SERIE.KUV with its
// option checks, per-series files, run-list lines and input turning points.
#pragma once

#include <string_view>

#include "mikuv/smoothing.hpp"

namespace mikuv {

// TP1: in the first pass reads the next series (ending the run at the end of
// SERIE.KUV), computes its first trend and deviation, then smooths the
// deviation; in the final pass only smooths the deviation from the final
// trend. Sets STAGEWORD to 2. A series that fails a check, or whose block
// cannot be read, is skipped with its reason (skip_series) and the records
// up to the next option card are read past; records that stand where an
// option card should are named on the console and read past likewise.
void TP1(int& STAGEWORD);

// FETCH: reads the NYEARS year records of the series into XDATA, sets NOBS,
// FYEAR, XREAD and DESCALE, scales the series into [1e4, 1e5] and shifts a
// series with values of 0 or below; status 0, or 1 for a series skipped
// (with its reason given by skip_series): a zero inside the last year, more
// years than the tables hold, a magnitude beyond single precision (see
// kLeastScalable), a block with fewer year records than NYEARS or an unreadable one.
void FETCH(SeriesOut XDATA, int& status, int NYEARS);

// The magnitudes that FETCH dates (of the largest value, or for a series
// with values of 0 or below of the largest minus twice the smallest, plus
// 1), both included. The scaling brings every magnitude into [1e4, 1e5];
// what bounds it is single precision. From the float after 5.833373e33,
// SCALE (about 5.8e4 there) times the largest value overflows: in the
// decade from 1e33, SCALE x maxp = maxp^2 / 1e29 passes 3.4e38. Below
// 1.0000002e-33, SCALE jumps to about 1e5 and DESCALE = maxp / SCALE falls
// under the smallest normal float, 1.18e-38, so the final trend in the units
// as read would lose its digits. (A float32 simulation of the steps of ten
// finds both edges; the bounds are taken inside them at six digits, as the
// refusal names them.) The working series, and so the trend and cycle
// steps, are the same at any magnitude between.
inline constexpr float kLeastScalable = 1.00001e-33f;
inline constexpr float kMostScalable = 5.83337e33f;

// The steps of ten that reach [1e4, 1e5] from any magnitude between the
// bounds (29 from the largest, 38 from the smallest), with room to spare.
inline constexpr int kScalingSteps = 80;

// Whether a record of SERIE.KUV has the layout of an option card: blanks in
// columns 14, 16, 18, 20, 22 and 24, a digit in each of the one-digit fields
// (columns 15 to 23) and a non-blank column 26. No year record or
// turning-point record has it (their numbers hold no inner blanks), so it
// tells where the next block begins when one is broken.
bool is_option_card(std::string_view record);

// Parsing of the fixed-width fields of SERIE.KUV, as a formatted read takes
// them: blanks are ignored and an all-blank field is 0. False for a field
// that is not a number (or a real beyond single precision).
bool read_int_field(std::string_view field, int& v);
bool read_real_field(std::string_view field, float& v);

}  // namespace mikuv
