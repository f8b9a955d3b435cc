// Trading-day and leap-year regressors and the calendar they count in.
// Reference values: day counts from C++20 <chrono> (year_month_day and
// weekday, an implementation independent of the routine's calendar), and the
// hand counts of single months written next to each case.
#include "zevro/modelling/trading_day.hpp"

#include <gtest/gtest.h>

#include <array>
#include <chrono>

#include "zevro/blocks/reset_blocks.hpp"
#include "zevro/blocks/series.hpp"

namespace zevro {
namespace {

namespace chr = std::chrono;

// Number of each weekday (0 Sunday .. 6 Saturday) in a month, by walking its days.
std::array<int, 7> chrono_counts(int y, int m) {
    std::array<int, 7> c{};
    const chr::sys_days first{chr::year{y} / chr::month{static_cast<unsigned>(m)} / 1};
    const chr::sys_days last{chr::year{y} / chr::month{static_cast<unsigned>(m)} / chr::last};
    for (chr::sys_days d = first; d <= last; d += chr::days{1}) ++c[chr::weekday{d}.c_encoding()];
    return c;
}

// The regressors of one month from the chrono counts: six weekday-less-Sunday
// columns, the one-column form and the leap-year value.
struct MonthValues {
    std::array<double, 6> six;
    double one;
    double leap;
};
MonthValues chrono_values(int y, int m) {
    auto c = chrono_counts(y, m);
    MonthValues v{};
    for (int w = 1; w <= 6; ++w) v.six[w - 1] = c[w] - c[0];
    v.one = (c[1] + c[2] + c[3] + c[4] + c[5]) - 2.5 * (c[6] + c[0]);
    v.leap = m == 2 ? (chr::year{y}.is_leap() ? 0.75 : -0.25) : 0.0;
    return v;
}

class TradingDay : public ::testing::Test {
protected:
    void SetUp() override { reset_blocks(); }

    // TRADE with the arguments as values; checks that the three restored ones are unchanged.
    void trade(int year, int period, int n, int imean, int ireg, int itrad, int nser, int ucol, int mq, int diffin) {
        const int y0 = year, p0 = period, n0 = n;
        TRADE(year, period, n, imean, ireg, itrad, nser, ucol, mq, diffin);
        EXPECT_EQ(year, y0);
        EXPECT_EQ(period, p0);
        EXPECT_EQ(n, n0);
    }
};

TEST(Calendar, DayNumbersAndWeekdaysAgreeWithChronoOverEightCenturies) {
    // Every day from 1600 to 2400: the proleptic Gregorian calendar on both sides.
    const chr::sys_days begin{chr::year{1600} / 1 / 1};
    const chr::sys_days end{chr::year{2400} / 12 / 31};
    for (chr::sys_days d = begin; d <= end; d += chr::days{1}) {
        const chr::year_month_day ymd{d};
        const int y = int(ymd.year()), m = int(unsigned(ymd.month())), dd = int(unsigned(ymd.day()));
        ASSERT_EQ(day_number(y, m, dd), d.time_since_epoch().count()) << y << "-" << m << "-" << dd;
        ASSERT_EQ(day_of_week(y, m, dd), int(chr::weekday{d}.c_encoding())) << y << "-" << m << "-" << dd;
        int y2 = 0, m2 = 0, d2 = 0;
        date_of_day_number(day_number(y, m, dd), y2, m2, d2);
        ASSERT_TRUE(y2 == y && m2 == m && d2 == dd) << y << "-" << m << "-" << dd;
        if (dd == 1) {
            ASSERT_EQ(days_in_month(y, m), int(unsigned((ymd.year() / ymd.month() / chr::last).day())));
        }
    }
    // Centuries: 1900 and 2100 are common years, 2000 a leap year.
    EXPECT_FALSE(gregorian_leap_year(1900));
    EXPECT_TRUE(gregorian_leap_year(2000));
    EXPECT_FALSE(gregorian_leap_year(2100));
}

TEST_F(TradingDay, SingleMonthsByHand) {
    // January 2000 starts on a Saturday and has 31 days: Saturdays, Sundays and
    // Mondays occur 5 times, so the six columns are 0,-1,-1,-1,-1,0 and the one
    // column 21 - 2.5 x 10 = -4. February 2000 (leap, starts on a Tuesday):
    // Tuesdays 5 times, columns 0,1,0,0,0,0, one column 21 - 2.5 x 8 = 1, leap
    // 0.75. February 2001: every count 4, all zero, leap -0.25.
    trade(2000, 1, 14, 0, 0, 7, 0, 0, 12, 0);
    const double jan[7] = {0, -1, -1, -1, -1, 0, 0};
    const double feb[7] = {0, 1, 0, 0, 0, 0, 0.75};
    const double feb01[7] = {0, 0, 0, 0, 0, 0, -0.25};
    for (int c = 0; c < 7; ++c) {
        EXPECT_EQ(REGMAT(1, 2 + c), jan[c]) << c;
        EXPECT_EQ(REGMAT(2, 2 + c), feb[c]) << c;
        EXPECT_EQ(REGMAT(14, 2 + c), feb01[c]) << c;
    }
    trade(2000, 1, 14, 1, 2, 2, 0, 0, 12, 0);  // column IMEAN + IREG + 2 = 5, leap column 6
    EXPECT_EQ(REGMAT(1, 5), -4.0);
    EXPECT_EQ(REGMAT(2, 5), 1.0);
    EXPECT_EQ(REGMAT(2, 6), 0.75);
    EXPECT_EQ(REGMAT(14, 5), 0.0);
    EXPECT_EQ(REGMAT(14, 6), -0.25);
}

TEST_F(TradingDay, MonthlySpansAgreeWithChronoCountsInsideAndOutside1901To2099) {
    // Spans of 600 months from 1801 to 2250, starting in varied months; the
    // range outside 1901 .. 2099 follows the proleptic Gregorian calendar.
    for (int start = 1801; start <= 2201; start += 50) {
        const int period = 1 + (start / 50) % 12;
        SCOPED_TRACE(start);
        trade(start, period, 600, 1, 3, 7, 0, 0, 12, 0);  // columns 6 .. 11, leap 12
        int y = start, m = period;
        for (int t = 1; t <= 600; ++t) {
            const MonthValues v = chrono_values(y, m);
            for (int k = 0; k < 6; ++k) ASSERT_EQ(REGMAT(t, 6 + k), v.six[k]) << y << "-" << m;
            ASSERT_EQ(REGMAT(t, 12), v.leap) << y << "-" << m;
            if (++m > 12) { m = 1; ++y; }
        }
        trade(start, period, 600, 0, 0, 2, 0, 0, 12, 0);
        y = start, m = period;
        for (int t = 1; t <= 600; ++t) {
            const MonthValues v = chrono_values(y, m);
            ASSERT_EQ(REGMAT(t, 2), v.one) << y << "-" << m;
            ASSERT_EQ(REGMAT(t, 3), v.leap) << y << "-" << m;
            if (++m > 12) { m = 1; ++y; }
        }
    }
}

TEST_F(TradingDay, StartPeriodAbove12IsCarriedIntoTheFollowingYears) {
    // Period 14 of 1999 is February 2000 (leap year): Tuesdays 5 times.
    trade(1999, 14, 1, 0, 0, 7, 0, 0, 12, 0);
    EXPECT_EQ(REGMAT(1, 3), 1.0);
    EXPECT_EQ(REGMAT(1, 8), 0.75);
}

TEST_F(TradingDay, QuartersSumTheirMonthsAndLongSpansStayInTheirColumns) {
    // 300 quarters from the second quarter of 1950: more than the 229 quarters
    // whose months would fit into 689 rows. The column after the regressors and
    // the rows after the span keep what they held.
    const int n = 300;
    REGMAT.fill(0.0);
    for (int t = 1; t <= kMaxRows; ++t) REGMAT(t, 9) = 123.0;
    for (int t = n + 1; t <= kMaxRows; ++t) REGMAT(t, 2) = 55.0;
    trade(1950, 2, n, 0, 0, 7, 0, 0, 4, 0);  // columns 2 .. 7, leap 8
    int y = 1950, q = 2;
    for (int t = 1; t <= n; ++t) {
        double six[6] = {0, 0, 0, 0, 0, 0};
        for (int j = 0; j < 3; ++j) {
            const MonthValues v = chrono_values(y, 3 * q - 2 + j);
            for (int k = 0; k < 6; ++k) six[k] += v.six[k];
        }
        for (int k = 0; k < 6; ++k) ASSERT_EQ(REGMAT(t, 2 + k), six[k]) << y << " Q" << q;
        // Leap-year column: 0.75 in the first quarter of a leap year, -0.25 in any other first quarter.
        ASSERT_EQ(REGMAT(t, 8), q == 1 ? (chr::year{y}.is_leap() ? 0.75 : -0.25) : 0.0) << y << " Q" << q;
        if (++q > 4) { q = 1; ++y; }
    }
    for (int t = 1; t <= kMaxRows; ++t) ASSERT_EQ(REGMAT(t, 9), 123.0) << t;
    for (int t = n + 1; t <= kMaxRows; ++t) ASSERT_EQ(REGMAT(t, 2), 55.0) << t;
    // The first row of the span from the second quarter of 2000 is April + May + June.
    trade(2000, 2, 4, 0, 0, 1, 0, 0, 4, 0);
    EXPECT_EQ(REGMAT(1, 2), chrono_values(2000, 4).one + chrono_values(2000, 5).one + chrono_values(2000, 6).one);
}

TEST_F(TradingDay, DifferencedInputGivesTheChangeFromThePeriodBefore) {
    // Monthly from January 2000: row 1 = January 2000 less December 1999.
    trade(2000, 1, 689, 0, 0, 7, 0, 0, 12, 1);
    EXPECT_EQ(REGMAT(1, 2), chrono_values(2000, 1).six[0] - chrono_values(1999, 12).six[0]);
    EXPECT_EQ(REGMAT(2, 8), 0.75 - 0.0);  // February 2000 less January 2000
    EXPECT_EQ(REGMAT(3, 8), 0.0 - 0.75);
    // The last of 689 rows (May 2057) still differences inside the span.
    EXPECT_EQ(REGMAT(689, 4), chrono_values(2057, 5).six[2] - chrono_values(2057, 4).six[2]);
    // Quarterly from the first quarter of 2001: row 1 = Q1 2001 less Q4 2000.
    trade(2001, 1, 4, 0, 0, 2, 0, 0, 4, 1);
    double q1 = 0, q4 = 0;
    for (int m = 1; m <= 3; ++m) q1 += chrono_values(2001, m).one;
    for (int m = 10; m <= 12; ++m) q4 += chrono_values(2000, m).one;
    EXPECT_EQ(REGMAT(1, 2), q1 - q4);
    EXPECT_EQ(REGMAT(1, 3), -0.25);  // leap column: Q1 2001 (-0.25) less Q4 2000 (0)
}

TEST_F(TradingDay, UserHolidayCountsComeOffTheirDays) {
    // January 2000 (hand counts above): with one holiday on a Monday the
    // Monday column drops from 0 to -1; in the one-column form a holiday moves
    // a day from the working days to the weekend: 20 - 2.5 x 11 = -7.5.
    REGMAT(1, 10) = 1.0;  // six user columns 10 .. 15, Monday first
    trade(2000, 1, 2, 0, 0, 6, 6, 10, 12, 0);
    EXPECT_EQ(REGMAT(1, 2), -1.0);
    EXPECT_EQ(REGMAT(1, 3), -1.0);
    EXPECT_EQ(REGMAT(2, 2), 0.0);  // February without holidays
    REGMAT(1, 20) = 1.0;
    trade(2000, 1, 2, 0, 0, 2, 1, 20, 12, 0);
    EXPECT_EQ(REGMAT(1, 2), -7.5);
    EXPECT_EQ(REGMAT(2, 3), 0.75);  // the leap-year column is not adjusted
    // Quarterly, the user count belongs to the quarter: with the working days
    // wd and weekend days we of Q1 2001 (chrono counts), two holidays give
    // (wd - 2) - 2.5 (we + 2).
    REGMAT(1, 20) = 2.0;
    trade(2001, 1, 1, 0, 0, 1, 1, 20, 4, 0);
    double wd = 0, we = 0;
    for (int m = 1; m <= 3; ++m) {
        auto c = chrono_counts(2001, m);
        wd += c[1] + c[2] + c[3] + c[4] + c[5];
        we += c[0] + c[6];
    }
    EXPECT_EQ(REGMAT(1, 2), (wd - 2) - 2.5 * (we + 2));
    // With differenced input the user rows stay with their periods: row 1 is
    // (January 2000 with its holiday) less December 1999 (no user row).
    REGMAT(1, 20) = 1.0;
    REGMAT(2, 20) = 0.0;
    trade(2000, 1, 2, 0, 0, 1, 1, 20, 12, 1);
    EXPECT_EQ(REGMAT(1, 2), -7.5 - chrono_values(1999, 12).one);
    EXPECT_EQ(REGMAT(2, 2), chrono_values(2000, 2).one - (-7.5));
}

TEST_F(TradingDay, UndefinedTradingDayCountGivesZeroColumns) {
    for (int c = 2; c <= 6; ++c) REGMAT(1, c) = 9.0;
    trade(2000, 1, 1, 0, 0, 4, 0, 0, 12, 0);
    for (int c = 2; c <= 5; ++c) EXPECT_EQ(REGMAT(1, c), 0.0) << c;
    EXPECT_EQ(REGMAT(1, 6), 9.0);
}

}  // namespace
}  // namespace zevro
