#include "zevro/modelling/trading_day.hpp"

#include "common/fixed.hpp"
#include "zevro/blocks/series.hpp"

namespace zevro {

bool gregorian_leap_year(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

int days_in_month(int year, int month) {
    static constexpr int kLength[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return month == 2 && gregorian_leap_year(year) ? 29 : kLength[month - 1];
}

// Day numbers count in 400-year eras of 146097 days, each starting on 1 March,
// so that the leap day is the last day of its calendar year; 719468 is the
// number of days from 0000-03-01 to 1970-01-01.
long long day_number(int year, int month, int day) {
    long long y = year - (month <= 2 ? 1 : 0);
    const long long era = (y >= 0 ? y : y - 399) / 400;
    const long long yoe = y - era * 400;                           // 0 .. 399
    const long long doy = (153 * (month > 2 ? month - 3 : month + 9) + 2) / 5 + day - 1;
    const long long doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;  // day of the era
    return era * 146097 + doe - 719468;
}

void date_of_day_number(long long n, int& year, int& month, int& day) {
    n += 719468;
    const long long era = (n >= 0 ? n : n - 146096) / 146097;
    const long long doe = n - era * 146097;
    const long long yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const long long doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const long long mp = (5 * doy + 2) / 153;  // months from March
    day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    year = static_cast<int>(yoe + era * 400 + (month <= 2 ? 1 : 0));
}

int day_of_week(int year, int month, int day) {
    // 1 January 1970 was a Thursday (4).
    long long w = (day_number(year, month, day) + 4) % 7;
    return static_cast<int>(w < 0 ? w + 7 : w);
}

namespace {

// Periods of the span (and one more for the differenced input), one row each,
// for the up to seven columns that TRADE writes.
common::Mat<double, kMaxRows + 1, 7> g_periods;

// Number of each weekday (index 0 Sunday .. 6 Saturday) in one month: every
// weekday 4 times in the first 28 days, the days after the 28th raise the
// weekdays from that of the 29th on to 5.
void add_weekday_counts(int year, int month, double (&count)[7]) {
    const int length = days_in_month(year, month);
    const int first = day_of_week(year, month, 1);
    for (int w = 0; w < 7; ++w) count[w] += 4;
    for (int k = 0; k < length - 28; ++k) count[(first + k) % 7] += 1;
}

}  // namespace

void TRADE(int& YEAR, int& PERIOD, int& N, int& IMEAN, int& IREG, int& ITRAD, int& NSER, int& UCOL, int& MQ,
           int& DIFFIN) {
    const int c0 = IMEAN + IREG + 2;
    const bool quarters = MQ == 4;
    const bool differenced = DIFFIN == 1;
    const int nperiods = N + (differenced ? 1 : 0);

    // The first period of the work span; with differenced input one period
    // before the start for monthly and quarterly series.
    int year = YEAR;
    int period = PERIOD;
    int user_shift = 0;  // work period k belongs to row k - user_shift of the user variables
    if (differenced && (MQ == 12 || quarters)) {
        user_shift = 1;
        if (--period < 1) {
            period = quarters ? 4 : 12;
            --year;
        }
    }
    // First month of the work span, with a period above 12 carried into the following years.
    int month = quarters ? 3 * period - 2 : period;
    if (month > 12 || month < 1) {
        const int carry = month > 0 ? (month - 1) / 12 : (month - 12) / 12;
        year += carry;
        month -= 12 * carry;
    }
    const int months_per_period = quarters ? 3 : 1;

    const bool six = ITRAD == 6 || ITRAD == 7;
    const bool one = ITRAD == 1 || ITRAD == 2;
    const bool leap_column = ITRAD == 2 || ITRAD == 7;
    const int ncols = six ? 6 : one ? 1 : 0;

    for (int k = 1; k <= nperiods; ++k) {
        double count[7] = {0, 0, 0, 0, 0, 0, 0};
        double leap = 0.0;
        for (int j = 0; j < months_per_period; ++j) {
            add_weekday_counts(year, month, count);
            if (month == 2) leap += gregorian_leap_year(year) ? 0.75 : -0.25;
            if (++month > 12) {
                month = 1;
                ++year;
            }
        }
        const int urow = k - user_shift;
        const bool user = NSER > 0 && urow >= 1 && urow <= N;
        if (six) {
            for (int w = 1; w <= 6; ++w) {
                double v = count[w] - count[0];
                if (user) v -= REGMAT(urow, UCOL + w - 1);
                g_periods(k, w) = v;
            }
        } else if (one) {
            double working = count[1] + count[2] + count[3] + count[4] + count[5];
            double weekend = count[6] + count[0];
            if (user) {
                const double u = REGMAT(urow, UCOL);
                working -= u;
                weekend = static_cast<double>(static_cast<long long>(weekend + u));  // toward zero
            }
            g_periods(k, 1) = working - 2.5 * weekend;
        }
        if (leap_column) g_periods(k, ncols + 1) = leap;
    }

    if (ncols == 0) {
        for (int c = 0; c < ITRAD; ++c)
            for (int t = 1; t <= N; ++t) REGMAT(t, c0 + c) = 0.0;
        return;
    }
    const int written = ncols + (leap_column ? 1 : 0);
    for (int c = 1; c <= written; ++c)
        for (int t = 1; t <= N; ++t)
            REGMAT(t, c0 + c - 1) = differenced ? g_periods(t + 1, c) - g_periods(t, c) : g_periods(t, c);
}

}  // namespace zevro
