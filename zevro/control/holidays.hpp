// Holiday counts for the trading-day regressors (GENHLVAR), the weekday of a
// date (WEEKDAY) and the built-in movable holidays.
#pragma once

namespace zevro {

inline constexpr int kMaxHolidays = 150;      // entries of each holiday list
inline constexpr int kMovableHolidays = 13;   // codes of the movable-holiday table

// Weekday of each movable holiday, 1 Monday .. 5 Friday, in code order.
inline constexpr int kMovableHolidayWeekday[kMovableHolidays] = {3, 4, 5, 1, 5, 4, 1, 4, 1, 5, 1, 2, 1};

// The date of movable holiday `code` (1 .. 13) in `year` (proleptic Gregorian
// calendar, every year). The codes, by their rule from Easter Sunday E of the
// Gregorian computus or O of the Julian computus (Orthodox Easter, taken into
// the Gregorian calendar):
//    1 Ash Wednesday           E - 46      8 Corpus Christi (Thursday)   E + 60
//    2 Maundy Thursday         E - 3       9 Clean Monday (Orthodox)     O - 48
//    3 Good Friday             E - 2      10 Good Friday (Orthodox)      O - 2
//    4 Easter Monday           E + 1      11 Easter Monday (Orthodox)    O + 1
//    5 Friday of Sorrows       E - 9      12 Shrove Tuesday              E - 47
//    6 Ascension Thursday      E + 39     13 Carnival Monday             E - 48
//    7 Whit Monday             E + 50
// Each falls on the weekday of kMovableHolidayWeekday; over 1901 .. 2099 every
// one falls between February and June.
void movable_holiday_date(int year, int code, int& month, int& day);

// The month table T(year, code): the month of movable holiday `code` in `year`.
int movable_holiday_month(int year, int code);

// WEEKDAY: the day of the week of day D of month M (1 .. 12) of year Y, in the
// proleptic Gregorian calendar (exact for every year):
// weekday 0 Sunday, 1 Monday, ..., 6 Saturday. A day beyond the month counts
// on into the next (30 February is 1 or 2 March).
void WEEKDAY(int D, int M, int Y, int& weekday);

// GENHLVAR: reads the holiday lists that follow a REG block of kind -3 from
// the input file (unit 5) and adds the holidays of each period to the group's
// REGMAT columns.
//   start_year    in/out  start year of the series; a value below 100 becomes
//                         that value plus 1900 (the caller passes SERIESID.NYEAR).
//   start_period  in      start period of the series.
//   first_col     in      first column f of the group.
//   NSER          in      1: one column, the number of holidays of each period;
//                         6: column f + w - 1 counts the holidays on weekday w,
//                         1 Monday .. 6 Saturday (a Sunday adds nothing).
//                         Other values leave the columns at zero.
//   ILONG         in      number of rows (periods from the start), at most 689.
//   status        out     0; 1 when a list cannot be read (end of the input
//                         file or a malformed value); 2 when a list holds a
//                         value out of range: a count above 150, a movable-
//                         holiday code outside 1 .. 13, a weekday outside
//                         1 .. 6, a month outside 1 .. 12, a day that no year
//                         has in that month (a fixed 29 February is kept and
//                         counts in leap years only) or, for a dated holiday,
//                         a date that does not exist. The lists before the
//                         failing one have already been added.
// The input: a line with the counts N1 N2 N3 N4, then, each read starting on a
// new line and only when its count is at least 1: N1 pairs (day, month) of
// fixed dates, every year; N2 movable-holiday codes; N3 pairs (weekday, month),
// that weekday in that month every year; N4 triples (day, month, year), a
// year below 100 plus 1900, on that one date.
// Rows are months from the start for every MQ of DRIVER.keys but 4; with MQ 4
// they are quarters (quarter start_period first), each counting the holidays
// of its three months, so that the counts match the periods of the
// trading-day regressors. Rows 1 .. ILONG of the group are cleared first.
void GENHLVAR(int& start_year, int start_period, int first_col, int NSER, int ILONG, int& status);

}  // namespace zevro
