// Easter Sunday and the Easter regressor (EAST).
#pragma once

namespace zevro {

// Easter Sunday of a year in the Gregorian calendar (the Gregorian computus:
// the Sunday after the ecclesiastical full moon on or after 21 March), for
// every year, proleptically before 1583. month is 3 or 4.
void easter_sunday(int year, int& month, int& day);

// EAST: writes the Easter regressor of the span into column IMEAN + IREG + 2
// of REGMAT, rows 1 .. N.
//   YEAR, PERIOD  in  start year and period of the series; not changed.
//   N             in  the span NZ + NPRED (at most 689); not changed.
//   IMEAN, IREG   in  as in MODELDIMS on entry (IREG already counts the
//                     trading-day columns).
//   IDUR          in  length of the Easter window in days, the days before
//                     Easter Sunday (above 0).
//   OUTSW         in  the output switch of MODELDIMS: with 1 one listing
//                     record per calendar year that the span touches (3
//                     blanks, year I4, 3 blanks, "MARCH" or "APRIL", 3 blanks,
//                     day I2); the caller writes the heading.
//   MQ            in  4: quarters, each the sum of its three months; any other
//                     value: every period is one month.
//   DIFFIN        in  1: built over N + 1 periods from the period before the
//                     start (MQ 12 and 4); row t receives period t+1 less
//                     period t.
// Values of a year with Easter on day d of month m: a window wholly in month m
// (IDUR <= d - 1) gives m +0.5 and the other month of March/April -0.5;
// otherwise, with v = (d - 1)/IDUR, m gets v - 0.5 and m - 1 gets 0.5 - v. In
// the first year of the span nothing is written when the span begins after
// month m. The periods are built in work storage of this routine, so a
// quarterly or differenced span never writes into other rows or columns.
// No failure.
void EAST(int& YEAR, int& PERIOD, int& N, int& IMEAN, int& IREG, int& IDUR, int& OUTSW, int& MQ, int& DIFFIN);

}  // namespace zevro
