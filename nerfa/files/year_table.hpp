// The year-by-period table in which NERFA prints every series of its listing.
#pragma once

#include "common/fixed.hpp"

namespace nerfa {

// TABLE: prints x(1 .. NZ) on the current listing unit as a table of one row
// per year, NZ, the start year YEAR0, the start period PER0 and the periods
// per row NPERROW taken from SERIESINFO at the time of the call.
//   x     in  at least NZ reals
//   NDEC  in  decimals wanted (at most 6); lowered while a value is too wide
//             for its field of width 10; a negative value prints none
// Values of magnitude below 0.1 throughout are printed scaled up by 10^k
// ("X  10.0D" and -k), values with a largest magnitude of 10^5 or more scaled
// down by 10^g ("X  10.0D" and g). Rows have the headings JAN .. DEC, 1ST ..
// 4TH or 1ST .. 6TH for 12, 4 and 6 periods per row; with another number of
// periods per row a row continues on further records, 4 values to a record.
// A start period below 1 or above the periods per row is taken as the first
// or the last period of the row.
void TABLE(common::VecRef<const double> x, int NDEC);

}  // namespace nerfa
