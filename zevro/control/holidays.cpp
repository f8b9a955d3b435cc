#include "zevro/control/holidays.hpp"

#include "common/fixed.hpp"
#include "common/free_read.hpp"
#include "common/units.hpp"
#include "zevro/blocks/run_state.hpp"
#include "zevro/blocks/series.hpp"
#include "zevro/files/file_units.hpp"
#include "zevro/modelling/easter.hpp"
#include "zevro/modelling/trading_day.hpp"

namespace zevro {

namespace {

int floor_mod(int a, int m) {
    int r = a % m;
    return r < 0 ? r + m : r;
}

// Day number (as day_number) of a date of the Julian calendar. Both calendars
// count from a 1 March; the offset between the two origins is fixed by the
// last Julian day before the reform, 4 October 1582, followed by the
// Gregorian 15 October 1582.
long long julian_day_number(int year, int month, int day) {
    auto raw = [](int y, int m, int d) {
        const long long yy = y - (m <= 2 ? 1 : 0);
        const long long leap_days = yy >= 0 ? yy / 4 : -((-yy + 3) / 4);
        return 365 * yy + leap_days + (153 * (m > 2 ? m - 3 : m + 9) + 2) / 5 + d - 1;
    };
    const long long offset = day_number(1582, 10, 15) - raw(1582, 10, 5);
    return raw(year, month, day) + offset;
}

// Orthodox Easter Sunday: the Julian computus (Meeus), as a day number.
long long orthodox_easter(int year) {
    const int a = floor_mod(year, 4);
    const int b = floor_mod(year, 7);
    const int c = floor_mod(year, 19);
    const int d = (19 * c + 15) % 30;
    const int e = (2 * a + 4 * b - d + 34) % 7;
    const int n = d + e + 114;
    return julian_day_number(year, n / 31, n % 31 + 1);
}

struct MovableRule {
    bool orthodox;  // counted from Orthodox Easter, else from Easter of the Gregorian computus
    int offset;     // days after Easter Sunday
};
constexpr MovableRule kMovableRule[kMovableHolidays] = {
    {false, -46}, {false, -3}, {false, -2}, {false, 1},  {false, -9}, {false, 39}, {false, 50},
    {false, 60},  {true, -48}, {true, -2},  {true, 1},   {false, -47}, {false, -48},
};

// The longest length of a month in any year (29 for February).
int longest_month(int month) { return month == 2 ? 29 : days_in_month(2001, month); }

}  // namespace

void movable_holiday_date(int year, int code, int& month, int& day) {
    const MovableRule& r = kMovableRule[code - 1];
    long long easter = 0;
    if (r.orthodox) {
        easter = orthodox_easter(year);
    } else {
        int m = 0, d = 0;
        easter_sunday(year, m, d);
        easter = day_number(year, m, d);
    }
    int y = 0;
    date_of_day_number(easter + r.offset, y, month, day);
}

int movable_holiday_month(int year, int code) {
    int month = 0, day = 0;
    movable_holiday_date(year, code, month, day);
    return month;
}

void WEEKDAY(int D, int M, int Y, int& weekday) { weekday = day_of_week(Y, M, D); }

void GENHLVAR(int& start_year, int start_period, int first_col, int NSER, int ILONG, int& status) {
    status = 0;
    if (start_year < 100) start_year += 1900;
    const int rows = ILONG > 0 ? ILONG : 0;
    for (int k = 0; k < NSER; ++k)
        for (int t = 1; t <= rows; ++t) REGMAT(t, first_col + k) = 0.0;

    // The calendar months of each row: one per row, or three per row for quarters.
    const bool quarters = DRIVER.keys.MQ == 4;
    const int months_per_row = quarters ? 3 : 1;
    const int first_month = start_year * 12 + (quarters ? 3 * start_period - 2 : start_period) - 1;
    // Calls add(row, year, month) for every month of rows 1 .. ILONG.
    auto for_each_month = [&](auto&& add) {
        for (int t = 1; t <= rows; ++t)
            for (int j = 0; j < months_per_row; ++j) {
                const int mm = first_month + (t - 1) * months_per_row + j;
                const int y = mm >= 0 ? mm / 12 : -((-mm + 11) / 12);
                add(t, y, mm - 12 * y + 1);
            }
    };
    // One holiday in row t on weekday w (0 Sunday .. 6 Saturday).
    auto count = [&](int t, int w) {
        if (NSER == 1) {
            REGMAT(t, first_col) += 1.0;
        } else if (NSER == 6 && w >= 1 && w <= 6) {
            REGMAT(t, first_col + w - 1) += 1.0;
        }
    };

    auto& in = input_records();
    int n[4] = {0, 0, 0, 0};
    if (common::read_free_ints(in, n, 4) != common::FreeStatus::ok) { status = 1; return; }
    for (int c : n)
        if (c > kMaxHolidays) { status = 2; return; }
    int v[3 * kMaxHolidays];
    // One list of k integers; items that the list leaves empty read as 0.
    auto read_list = [&](int k) {
        for (int i = 0; i < k; ++i) v[i] = 0;
        return common::read_free_ints(in, v, k) == common::FreeStatus::ok;
    };

    // Fixed dates (day, month), every year.
    if (n[0] >= 1) {
        if (!read_list(2 * n[0])) { status = 1; return; }
        for (int i = 0; i < n[0]; ++i) {
            const int d = v[2 * i], m = v[2 * i + 1];
            if (m < 1 || m > 12 || d < 1 || d > longest_month(m)) { status = 2; return; }
        }
        for (int i = 0; i < n[0]; ++i) {
            const int d = v[2 * i], m = v[2 * i + 1];
            for_each_month([&](int t, int y, int month) {
                if (month == m && d <= days_in_month(y, m)) count(t, day_of_week(y, m, d));
            });
        }
    }
    // Movable holidays by code.
    if (n[1] >= 1) {
        if (!read_list(n[1])) { status = 1; return; }
        for (int i = 0; i < n[1]; ++i)
            if (v[i] < 1 || v[i] > kMovableHolidays) { status = 2; return; }
        for (int i = 0; i < n[1]; ++i) {
            const int h = v[i];
            for_each_month([&](int t, int y, int month) {
                if (movable_holiday_month(y, h) == month) count(t, kMovableHolidayWeekday[h - 1]);
            });
        }
    }
    // A weekday (1 Monday .. 6 Saturday) in a month, every year.
    if (n[2] >= 1) {
        if (!read_list(2 * n[2])) { status = 1; return; }
        for (int i = 0; i < n[2]; ++i) {
            const int w = v[2 * i], m = v[2 * i + 1];
            if (w < 1 || w > 6 || m < 1 || m > 12) { status = 2; return; }
        }
        for (int i = 0; i < n[2]; ++i) {
            const int w = v[2 * i], m = v[2 * i + 1];
            for_each_month([&](int t, int, int month) {
                if (month == m) count(t, w);
            });
        }
    }
    // Dated holidays (day, month, year), once.
    if (n[3] >= 1) {
        if (!read_list(3 * n[3])) { status = 1; return; }
        for (int i = 0; i < n[3]; ++i) {
            if (v[3 * i + 2] < 100) v[3 * i + 2] += 1900;
            const int d = v[3 * i], m = v[3 * i + 1], y = v[3 * i + 2];
            if (m < 1 || m > 12 || d < 1 || d > days_in_month(y, m)) { status = 2; return; }
        }
        for (int i = 0; i < n[3]; ++i) {
            const int d = v[3 * i], m = v[3 * i + 1], y0 = v[3 * i + 2];
            for_each_month([&](int t, int y, int month) {
                if (month == m && y == y0) count(t, day_of_week(y, m, d));
            });
        }
    }
}

}  // namespace zevro
