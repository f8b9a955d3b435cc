// Year-by-period table of a series in the listing.
#pragma once

#include "common/fixed.hpp"

namespace zevro {

// TABLA: prints n values as a table of one row per year label and
// OUTLOPTS.MQROW (PPY) periods per row, each value in F10 with NDEC decimals,
// the value of period k in columns 12+10(k-1) .. 21+10(k-1), the first row
// starting at PERIOD. A row holds at most 12 values to a record for PPY 12 and
// 4 otherwise; the rest of a row continues on records of values only. Month
// (PPY 12) and quarter (PPY 4) headings; none for other PPY. When the series
// can hold no missing values (MODELDIMS.NSKIP, NINIT and IMISSR all 0), a
// series whose largest magnitude is below 0.1 is printed times 10^k
// (k <= 6) and one whose largest magnitude reaches 10^5 times 10^-e, each
// with the note "X  10.0D" and -k or e.
//
//   X       in  the values X(1 .. NZ) for MODE 0 (at most 625).
//   NDEC    in  decimals 0 .. 7 (7 prints 6).
//   YEAR    in  year of the first value.
//   PERIOD  in  period of the first value, 1 .. PPY (at most 12).
//   MODE    in  0: X; m other than 0: REGMAT column NREGCOL+m+1, rows 1 .. NEFF.
//
// Writes whatever the output switch holds. A PPY above 12 is laid out by the
// same rules without a heading.
void TABLA(common::VecRef<const double> X, int NDEC, int YEAR, int PERIOD, int MODE);

}  // namespace zevro
