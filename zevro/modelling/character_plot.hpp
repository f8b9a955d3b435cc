// Character plot of a sequence in the listing: bars of correlations with
// their 1.96-standard-error marks, or single marks for a series.
#pragma once

namespace zevro {

// AUTGR: plots N values, one record per value, under a scale line. The plot
// area has 101 positions (1 the lower end of the scale, 51 its middle, 101 its
// upper end) after one margin character; a record is the label (columns 1-16),
// the margin (17), the positions (18-118) and the value (F13.5).
//
//   KIND  1: the values are column COL of the correlation work area (copied
//            into OUTLWORK.WORK), scale -1 .. 1, bars from position 51, "."
//            at plus and minus 1.96 times the standard error of column SECOL;
//         0 or below: the same bars on -1 .. 1 for OUTLWORK.WORK(1 .. N), no marks;
//         2: the values of OUTLWORK.WORK on a scale symmetric about zero, a
//            mark per value and a dotted zero line;
//         3: on the scale of their minimum and maximum, with a dotted margin;
//         4 and above: as 3 without the margin dots.
//   Correlation plots label every record with its index; the others every
//   tenth.
//
// Writes whatever the output switch holds. A step of the scale of 1e-20 or
// less ends the plot after the interval record; a value outside the plot area
// ends it at that value with a message, the records before it stay.
void AUTGR(int N, int KIND, int COL, int SECOL);

}  // namespace zevro
