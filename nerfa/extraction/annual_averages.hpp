// Notes on the bias correction of a decomposition in logs and the annual
// averages of the series, the SA series and the trend-cycle in levels.
#pragma once

#include "common/fixed.hpp"
#include "nerfa/decomposition/listing_word.hpp"

namespace nerfa {

// The calendar layout of the annual averages (integer divisions):
//   k0 = 0 when the series starts in period 1, else MQ - PER0 + 1: the periods
//        of the incomplete first year, left out;
//   r  = (NZ - k0) mod MQ, the periods of the incomplete last observed year;
//   g  = (FH div MQ + 1) MQ - FH - r,  T = 2 MQ + FH + g,  nf = (r + T) div MQ;
//   Y  = (NZ - k0) div MQ + nf; the averages cover the years 1 .. Y - 2,
//        year i holding the positions (i - 1) MQ + j + k0, j = 1 .. MQ (those
//        after NZ from the forecasts); year 1 is YEAR0, or YEAR0 + 1 when k0 > 0.
struct AnnualLayout {
    int k0 = 0, r = 0, g = 0, T = 0, nf = 0, Y = 0, first_year = 0;
};
AnnualLayout annual_layout(int NZ, int MQ, int PER0, int YEAR0, int FH);

// What the annual averages give: the full-period means of the yearly
// averages of the series, the SA series and the trend-cycle, and the mean
// absolute differences of the series' yearly average from the other two.
struct AnnualMeans {
    double A = 0, AS = 0, AT = 0, DS = 0, DT = 0;
};

// Bias notes (decomposition in logs, unless OUT is 2): what the error
// analysis did with the level bias, by BIAS (-1 every year, 1 the overall
// level; any other value: nothing).
void bias_notes(int LAM, int BIAS, ListingWord out);

// Annual averages of a decomposition in logs, unless MQ is 1 or OUT is 2: the
// yearly table on the full listing, the compact block on the reduced one;
// NZ, YEAR0 and PER0 from SERIESINFO.
//   XORIG, SA, TREND   in  series, SA series, trend-cycle in levels, 1 .. NZ
//   FW, SAFC, TRENDFC  in  their forecasts in levels, horizon k in place k
// The mean levels AS and AT are raised to 1e-6 when below 1e-8 in magnitude
// before the differences are expressed in percent of them. Returns the means
// (all 0 when nothing is computed).
AnnualMeans annual_averages(common::VecRef<const double> XORIG, common::VecRef<const double> SA,
                            common::VecRef<const double> TREND, common::VecRef<const double> FW,
                            common::VecRef<const double> SAFC, common::VecRef<const double> TRENDFC, int LAM, int MQ,
                            int FH, ListingWord out);

}  // namespace nerfa
