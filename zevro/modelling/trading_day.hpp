// Trading-day and leap-year regressors (TRADE) and the calendar they count in.
#pragma once

namespace zevro {

// The proleptic Gregorian calendar, valid for every year (year 0 is 1 BC).
// A year is a leap year when it is divisible by 4, except centuries not
// divisible by 400; between 1901 and 2099 that is simply "divisible by 4".
bool gregorian_leap_year(int year);
// Days of month (1 .. 12) of year.
int days_in_month(int year, int month);
// Running day number of a date, 0 for 1 January 1970; consecutive dates have
// consecutive numbers. The day may lie outside the month (32 January is
// 1 February), which lets callers add day offsets to a date.
long long day_number(int year, int month, int day);
// The date of a running day number (the inverse of day_number).
void date_of_day_number(long long n, int& year, int& month, int& day);
// Day of the week of a date: 0 Sunday, 1 Monday, ..., 6 Saturday.
int day_of_week(int year, int month, int day);

// TRADE: writes the trading-day regressors of the span into REGMAT.
//   YEAR, PERIOD  in  start year and period of the series (SERIESID); not changed.
//   N             in  the span NZ + NPRED (at most 689); not changed.
//   IMEAN, IREG   in  as in MODELDIMS on entry: the first trading-day column is
//                     c0 = IMEAN + IREG + 2.
//   ITRAD         in  1: one column, (Mondays to Fridays) - 2.5 x (Saturdays and
//                     Sundays); 6: six columns, each weekday Monday .. Saturday
//                     less Sundays; 2 and 7: the same followed by the leap-year
//                     column (0.75 in February of a leap year, -0.25 in February
//                     of a common year, 0 otherwise). Other values: the ITRAD
//                     columns c0 .. c0+ITRAD-1 are set to zero, since no
//                     regressor is defined for them.
//   NSER, UCOL    in  number and first REGMAT column of the user calendar
//                     variables (holiday counts, one row per period of the
//                     span); NSER 0: none. With ITRAD 6 or 7 (NSER 6) column k
//                     is lowered by user variable k; with ITRAD 1 or 2 (NSER 1)
//                     the user count U moves days from the working days to the
//                     weekend: (Mon..Fri - U) - 2.5 x trunc(Sat + Sun + U). The
//                     leap-year column is not adjusted.
//   MQ            in  4: quarters, each the sum of its three months; any other
//                     value: every period is one month.
//   DIFFIN        in  1 (the key D was given negative): the regressors are
//                     built over N + 1 periods from the period before the start
//                     (MQ 12 and 4; other MQ keep the start) and row t receives
//                     period t+1 less period t. The user variables stay aligned
//                     with the periods of the span; the period before the start
//                     is not adjusted.
// Rows 1 .. N of the columns are written; the periods are built in work storage
// of this routine, so a quarterly or differenced span never writes into other
// rows or columns. Spans outside 1901 .. 2099 follow the proleptic Gregorian
// calendar. No listing, no failure.
void TRADE(int& YEAR, int& PERIOD, int& N, int& IMEAN, int& IREG, int& ITRAD, int& NSER, int& UCOL, int& MQ,
           int& DIFFIN);

}  // namespace zevro
