#include "zevro/modelling/easter.hpp"

#include "common/fixed.hpp"
#include "common/record.hpp"
#include "common/units.hpp"
#include "zevro/blocks/series.hpp"
#include "zevro/files/file_units.hpp"

namespace zevro {

namespace {

// Periods of the span, and one more for the differenced input.
common::Vec<double, kMaxRows + 1> g_periods;

// Floor division, for month arithmetic that may reach before the start year.
int floor_div(int a, int b) { return a >= 0 ? a / b : -((-a + b - 1) / b); }

}  // namespace

// The anonymous Gregorian algorithm: a is the place of the year in the
// 19-year lunar cycle, h the epact-based distance of the paschal full moon
// from 21 March, l the days from that full moon to the next Sunday; the
// century terms b, c, f, g carry the Gregorian solar and lunar corrections.
void easter_sunday(int year, int& month, int& day) {
    auto mod = [](int x, int m) { int r = x % m; return r < 0 ? r + m : r; };
    auto div = [](int x, int m) { return floor_div(x, m); };
    const int a = mod(year, 19);
    const int b = div(year, 100);
    const int c = mod(year, 100);
    const int d = div(b, 4);
    const int e = mod(b, 4);
    const int f = div(b + 8, 25);
    const int g = div(b - f + 1, 3);
    const int h = mod(19 * a + b - d - g + 15, 30);
    const int i = div(c, 4);
    const int k = mod(c, 4);
    const int l = mod(32 + 2 * e + 2 * i - h - k, 7);
    const int m = div(a + 11 * h + 22 * l, 451);
    const int n = h + l - 7 * m + 114;
    month = n / 31;
    day = n % 31 + 1;
}

void EAST(int& YEAR, int& PERIOD, int& N, int& IMEAN, int& IREG, int& IDUR, int& OUTSW, int& MQ, int& DIFFIN) {
    const int col = IMEAN + IREG + 2;
    const bool quarters = MQ == 4;
    const bool differenced = DIFFIN == 1;
    const int nperiods = N + (differenced ? 1 : 0);
    const int months_per_period = quarters ? 3 : 1;

    int year = YEAR;
    int period = PERIOD;
    if (differenced && (MQ == 12 || quarters)) {
        if (--period < 1) {
            period = quarters ? 4 : 12;
            --year;
        }
    }
    // The work span in months, counted from month 0 = January of year 0 of the calendar.
    const int first_month = year * 12 + (quarters ? 3 * period - 2 : period) - 1;
    const int nmonths = nperiods * months_per_period;
    const int last_month = first_month + nmonths - 1;
    const int first_year = floor_div(first_month, 12);
    const int last_year = floor_div(last_month, 12);

    for (int k = 1; k <= nperiods; ++k) g_periods(k) = 0.0;
    // Adds the value of one calendar month to the period that holds it, when
    // the month lies inside the work span.
    auto add = [&](int y, int m, double v) {
        const int index = y * 12 + m - 1 - first_month;  // 0-based month of the span
        if (index < 0 || index >= nmonths) return;
        g_periods(index / months_per_period + 1) += v;
    };

    for (int y = first_year; y <= last_year; ++y) {
        int m = 0, d = 0;
        easter_sunday(y, m, d);
        if (OUTSW == 1) {
            common::Record r;
            r.X(3).I(4, y).X(3).A(m == 3 ? "MARCH" : "APRIL").X(3).I(2, d);
            common::units().write_line(unit::listing, r.str());
        }
        // A year whose Easter month lies before the first month of the span adds nothing.
        if (y == first_year && first_month - first_year * 12 + 1 > m) continue;
        if (IDUR <= d - 1) {
            add(y, m, 0.5);
            add(y, m == 3 ? 4 : 3, -0.5);
        } else {
            const double v = static_cast<double>(d - 1) / IDUR;
            add(y, m, v - 0.5);
            add(y, m - 1, 0.5 - v);
        }
    }

    for (int t = 1; t <= N; ++t) REGMAT(t, col) = differenced ? g_periods(t + 1) - g_periods(t) : g_periods(t);
}

}  // namespace zevro
