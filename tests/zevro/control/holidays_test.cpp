// Holiday counts, the weekday of a date and the movable-holiday table.
// Reference values: C++20 <chrono> for weekdays; python-dateutil's easter()
// (western and orthodox) plus the day offsets of each holiday for the month
// table; hand counts of the calendar for the holiday rows.
#include "zevro/control/holidays.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "common/units.hpp"
#include "tests/support/input_file.hpp"
#include "tests/support/temp_folder.hpp"
#include "zevro/blocks/reset_blocks.hpp"
#include "zevro/blocks/run_state.hpp"
#include "zevro/blocks/series.hpp"

namespace zevro {
namespace {

namespace chr = std::chrono;

TEST(Weekday, EveryDayFrom1901To2099AgreesWithChrono) {
    const chr::sys_days begin{chr::year{1901} / 1 / 1};
    const chr::sys_days end{chr::year{2099} / 12 / 31};
    for (chr::sys_days d = begin; d <= end; d += chr::days{1}) {
        const chr::year_month_day ymd{d};
        int w = -1;
        WEEKDAY(int(unsigned(ymd.day())), int(unsigned(ymd.month())), int(ymd.year()), w);
        ASSERT_EQ(w, int(chr::weekday{d}.c_encoding())) << int(ymd.year()) << "-" << unsigned(ymd.month()) << "-" << unsigned(ymd.day());
    }
}

TEST(Weekday, OutsideTheTableRangeTheProlepticCalendarHolds) {
    // 1 January 1901 a Tuesday (n = 366 in the day-count formula), 29 February
    // 2000 a Tuesday; 1 March 2100 a Monday and 1 March 1900 a Thursday, since
    // neither 1900 nor 2100 is a leap year; 15 October 1582 a Friday.
    struct Case { int d, m, y, w; };
    const Case cases[] = {{1, 1, 1901, 2}, {29, 2, 2000, 2}, {1, 3, 2100, 1}, {1, 3, 1900, 4}, {15, 10, 1582, 5}};
    for (const Case& c : cases) {
        int w = -1;
        WEEKDAY(c.d, c.m, c.y, w);
        EXPECT_EQ(w, c.w) << c.d << "." << c.m << "." << c.y;
    }
}

// Months of each movable holiday 1901 .. 2099, one digit per year, from
// python-dateutil's easter() and the offsets of the code table.
const char* const kMovableMonths[13] = {
    "2222322322322223223223232232232232322322223223223222232232232322322222223223222232232232222322322223223223222232232232322322322323223222232232232222322322323223222222232232222322322322223223222232232",
    "4343443443443444434434344444344343443443444434434434444344343443443443434434434444344343343443443444434434434444344343444443443434434434444344344344443443434434434434344344344443443443434434434444344",
    "4344443443443444434434344444344343443443444434434434444344343443443443434434434444444344343444443444434434434444344343444443443434434434444344344344443443434434434434444344344444443443434444434444344",
    "4344444443443444444434444444444344443443444444434434444444344443443443444434434444444344344444443444444434434444444344444444443444434434444444344344444443444434434434444344344444443443444444434444444",
    "3343443443433434334334344343343343443433434334334334344343343443443433434434434344343343343443433434434434334343343343443433433434434334344343343343443433434434434334344344343443433433434434334344344",
    "5555655555555556555555555555555555555555556555555555555555555555555555555555555555555555555555555556555555555565555555555555555555555555565555555555555555555555555555555555555555655555555555555565555",
    "5565665655655656556556566565565565665655656556556556565565565665655655556656556565565565565655655656656556556565565565665655655656656556565565565565655655656656556555566565565655655655656556556566566",
    "6566665665665666656656566666566565665665666656656656666566566665665665666656656666666566565666665666656656656666566565666665665656656656666566566566666665666656656656666566566666665665656666656666566",
    "2332323323323323233232233332332322323323323233233233232332322323323323323233233233332332322333323323233233233232332322333323323223233233232332332332323323323233233233232332332333323323223333233232332",
    "4444445444444444454444444444544444444444444454444444444544544445444444444454444444544544444444444444454444444444544444444445444444444444444544544444445445444454444444444544444445445444444444444444544",
    "4444545445444444454454444544544544445444444454454444444544544445445444444454454444544544544445444445454454444444544544445445445444454444444544544444445445444454454444444544544445445445444454444444544",
    "2222322322222223223222232232232222322322223223223222232232232322322222223223222232232232222322222223223222222232232222322322322223223222232232232222322322323223222222232232222322322322223222222232232",
    "2222322322222223223222232222232222322222223223222222232232222322322222223223222232232232222322222223223222222232232222322222322223222222232232222222322322323223222222232232222322322322223222222232232",
};

TEST(MovableHolidays, MonthTableAndWeekdaysOver1901To2099) {
    for (int h = 1; h <= 13; ++h) {
        const std::string months(kMovableMonths[h - 1]);
        ASSERT_EQ(months.size(), 199u);
        for (int y = 1901; y <= 2099; ++y) {
            ASSERT_EQ(movable_holiday_month(y, h), months[y - 1901] - '0') << "code " << h << " year " << y;
            int m = 0, d = 0;
            movable_holiday_date(y, h, m, d);
            const chr::weekday w{chr::sys_days{chr::year{y} / chr::month{unsigned(m)} / chr::day{unsigned(d)}}};
            ASSERT_EQ(int(w.c_encoding()), kMovableHolidayWeekday[h - 1]) << "code " << h << " year " << y;
        }
    }
    // Two dates in full (python-dateutil): in 2024 Western Easter fell on 31
    // March and Orthodox Easter on 5 May.
    int m = 0, d = 0;
    movable_holiday_date(2024, 1, m, d);
    EXPECT_TRUE(m == 2 && d == 14);  // Ash Wednesday
    movable_holiday_date(2024, 11, m, d);
    EXPECT_TRUE(m == 5 && d == 6);   // Orthodox Easter Monday
    movable_holiday_date(2100, 10, m, d);
    EXPECT_TRUE(m == 4 && d == 30);  // Orthodox Good Friday 2100, outside the table's years
}

class HolidayCounts : public ::testing::Test {
protected:
    void SetUp() override {
        reset_blocks();
        DRIVER.keys.MQ = 12;
    }
    void TearDown() override { common::units().close_all(); }

    void input(const std::string& text) { test_support::connect_input_file(dir, text); }
    // Rows 1 .. n of column c with a 1.0 (and every other row 0.0).
    std::string ones(int c, int n) {
        std::string s;
        for (int t = 1; t <= n; ++t) {
            if (REGMAT(t, c) == 1.0) s += std::to_string(t) + " ";
            else EXPECT_EQ(REGMAT(t, c), 0.0) << "row " << t << " column " << c;
        }
        return s;
    }

    test_support::TempFolder dir;
    int status = -1;
};

TEST_F(HolidayCounts, FixedDateEveryYear) {
    // Monthly from November 1999 (year given as 99): every January is row 3, 15, 27, ...
    int year = 99;
    input("1 0 0 0\n1 1\nNEXT\n");
    GENHLVAR(year, 11, 4, 1, 40, status);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(year, 1999);
    EXPECT_EQ(ones(4, 40), "3 15 27 39 ");
    std::string rest;
    EXPECT_TRUE(common::units().read_line(5, rest));
    EXPECT_EQ(rest, "NEXT");

    // Six columns: 1 January 2000 is a Saturday (column 6); 2001 Monday,
    // 2002 Tuesday, 2003 Wednesday, 2004 Thursday, 2005 Saturday, 2006 Sunday
    // (nothing), 2007 Monday, 2008 Tuesday.
    common::units().close_all();
    input("1 0 0 0\n1 1\n");
    year = 1999;
    GENHLVAR(year, 11, 10, 6, 99, status);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(ones(10, 99), "15 87 ");  // Mondays: 2001, 2007
    EXPECT_EQ(ones(11, 99), "27 99 ");  // Tuesdays: 2002, 2008
    EXPECT_EQ(ones(12, 99), "39 ");
    EXPECT_EQ(ones(13, 99), "51 ");
    EXPECT_EQ(ones(14, 99), "");
    EXPECT_EQ(ones(15, 99), "3 63 ");  // Saturdays: 2000, 2005; 2006 (row 75) on a Sunday adds nothing
}

TEST_F(HolidayCounts, EachKindOfList) {
    // From January 2000, 36 rows. Weekday in a month (1, 5): every May on
    // Monday. Dated holiday (25, 12, 2001): December 2001 only (a Tuesday); a
    // year below 100 is a year of the 1900s.
    // Movable holidays 2 (Maundy Thursday) and 7 (Whit Monday): 2000: 20 April,
    // 12 June; 2001: 12 April, 4 June; 2002: 28 March, 20 May.
    struct Case { const char* text; int nser; const char* rows[6]; };
    const Case cases[] = {
        {"0 0 1 0\n1 5\n", 6, {"5 17 29 ", "", "", "", "", ""}},
        {"0 0 1 0\n1 5\n", 1, {"5 17 29 "}},
        {"0 0 0 1\n25 12 2001\n", 6, {"", "24 ", "", "", "", ""}},
        {"0 0 0 2\n25 12 01 25 12 2001\n", 1, {"24 "}},  // 01 is 1901, before the span
        {"0 2 0 0\n2 7\n", 6, {"6 18 29 ", "", "", "4 16 27 ", "", ""}},
        {"0 0 0 0\n", 1, {""}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        common::units().close_all();
        REGMAT.fill(0.0);
        input(c.text);
        int year = 2000;
        GENHLVAR(year, 1, 5, c.nser, 36, status);
        EXPECT_EQ(status, 0);
        for (int k = 0; k < c.nser; ++k) EXPECT_EQ(ones(5 + k, 36), c.rows[k]) << "column " << 5 + k;
    }
    // Two holidays of a row add up; rows after ILONG are not touched.
    common::units().close_all();
    REGMAT.fill(0.0);
    REGMAT(13, 5) = 8.0;
    input("2 0 0 0\n1 1 6 1\n");
    int year = 2000;
    GENHLVAR(year, 1, 5, 1, 12, status);
    EXPECT_EQ(REGMAT(1, 5), 2.0);
    EXPECT_EQ(REGMAT(13, 5), 8.0);
}

TEST_F(HolidayCounts, QuarterlyRowsCountTheirThreeMonths) {
    // MQ 4 from the second quarter of 2000: 1 January falls in rows 4, 8;
    // 1 May and 25 December in rows 1, 3, 5, 7.
    DRIVER.keys.MQ = 4;
    input("3 0 0 0\n1 1 1 5 25 12\n");
    int year = 2000;
    GENHLVAR(year, 2, 3, 1, 8, status);
    EXPECT_EQ(status, 0);
    const double expect[9] = {0, 1, 0, 1, 1, 1, 0, 1, 1};
    for (int t = 1; t <= 8; ++t) EXPECT_EQ(REGMAT(t, 3), expect[t]) << t;
}

TEST_F(HolidayCounts, FailuresAndValuesOutOfRange) {
    struct Case { const char* text; int status; };
    const Case cases[] = {
        {"", 1},                       // end of the file before the counts
        {"1 0 0 0\n", 1},              // end of the file before the list
        {"0 1 0 0\nX\n", 1},           // not a number
        {"151 0 0 0\n", 2},            // more than 150 entries
        {"0 1 0 0\n14\n", 2},          // no movable holiday 14
        {"0 1 0 0\n0\n", 2},
        {"0 0 1 0\n7 5\n", 2},         // weekday 7
        {"0 0 1 0\n1 13\n", 2},        // month 13
        {"1 0 0 0\n31 4\n", 2},        // no 31 April
        {"0 0 0 1\n29 2 2001\n", 2},   // no 29 February 2001
        {"1 0 0 0\n29 2\n", 0},        // a fixed 29 February counts in leap years
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        common::units().close_all();
        input(c.text);
        int year = 2000;
        GENHLVAR(year, 1, 2, 1, 60, status);
        EXPECT_EQ(status, c.status);
    }
    EXPECT_EQ(ones(2, 60), "2 50 ");  // February 2000 and 2004
}

}  // namespace
}  // namespace zevro
