// The component estimates on the observed series with its forecasts: the
// trend-cycle, seasonal and transitory from the finite-sample filters, the
// SA series and the irregular derived from them, and their plot files.
#pragma once

#include "common/fixed.hpp"
#include "nerfa/decomposition/listing_word.hpp"

namespace nerfa {

// Fills TREND, SEASONAL, TRANS, SA, IRREG (periods 1 .. NZ + FH) and the
// component forecasts of SIGEXRESULTS.
//   X, XEXT  in  the series with its forecasts; the reversed series with its backcasts
//   FW       in  forecasts of X for horizons 1 .. 59
//   FS1, FS2 in  constants of the forecast functions of X and of the reversed series
//   D, BD, FH, LAM  in  differences, forecast periods, 0 logs / 1 levels
// After an approximation (NOADMISS 2) the component forecasts are scaled to
// add up to the series' forecasts; a period whose components add up to 0 is
// left as it is. Returns the result of ESTZOK (1: model beyond its capacities).
int estimate_components(common::VecRef<const double> X, common::VecRef<const double> XEXT,
                        common::VecRef<const double> FW, double FS1, double FS2, int D, int BD, int FH, int LAM,
                        ListingWord out);

// The plot files of the estimates that estimate_components left in
// SIGEXRESULTS (with PG 0): SEAS.T, SEASADJT.T, CYCLE.T, TRENDT.T, IRREG.T as
// the listing word and LAM call for. Written once the estimates have passed
// component_estimates_bounded, so that a series given up there leaves no
// file of degenerate estimates.
void write_component_files(int LAM, ListingWord out);

// Whether the estimates of the trend-cycle, seasonal and transitory
// components over the observations stay within 100 times the largest
// magnitude of the series X(1 .. NZ) in the scale of the decomposition. The
// filters have gains between 0 and 1, so sound estimates lie near the range
// of the series; an MA root of the model next to the unit circle (0.9999
// beside a difference) leaves transients in the recursions of the estimation
// that do not die out within the extended series, and estimates of -3,600
// and +3,600 for a series in logs near 7. For a decomposition in logs (LAM 0)
// the bound is that of the return to levels: every component, the
// irregular included, is a factor that may hold the level of the series but
// no more than a hundredfold of it, |v| <= max |X| + log 100 (a component
// beyond it stands only beside another that cancels it); non-finite
// estimates are never bounded.
bool component_estimates_bounded(common::VecRef<const double> X, int LAM);

// The same bound for the estimates in levels that the error analysis leaves
// for the fourth part: the trend-cycle and the SA series over the
// observations within 100 times the largest magnitude of the series as read,
// XORIG(1 .. NZ), and the seasonal and transitory estimates finite. The level
// bias correction of every year (BIAS -1) takes its biases from yearly
// averages that hold the forecasts; forecasts that explode (a last value
// keyed a hundred times too large under an AR of order 3) carried the
// trend-cycle of the last observed years to -8e9 on a series near 1,500,
// after estimates in logs that were sound.
bool level_estimates_bounded(common::VecRef<const double> XORIG);

}  // namespace nerfa
