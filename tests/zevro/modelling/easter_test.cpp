// Easter Sunday and the Easter regressor.
// Reference dates: python-dateutil's easter() (EASTER_WESTERN), printed for
// 1901 .. 2099 as month and two-digit day; the regressor values are hand
// calculations from the window rule, written next to each case.
#include "zevro/modelling/easter.hpp"

#include <gtest/gtest.h>

#include <string>

#include "common/units.hpp"
#include "tests/support/temp_folder.hpp"
#include "zevro/blocks/reset_blocks.hpp"
#include "zevro/blocks/series.hpp"

namespace zevro {
namespace {

// Easter Sundays 1901 .. 2099, "MDD" per year (python-dateutil).
const char* const kEaster1901To2099 =
    "407330412403423415331419411327416407323412404423408331420404"
    "327416401420412404417408331420405327416401421412328417409324"
    "413405425409401421406328417409325413405418410401421406329417"
    "402422414329418410326414406329411402422414330418410326415406"
    "419411403422407330419403326415331419411403416407330412404423"
    "415331420411327416408323412404424408331420405327416401421412"
    "404417409331420405328416401421413328417409325413405425410401"
    "421406329417409325414405418410402421406329418402422414330418"
    "410326415406329411403422414330419410326415407419411403423407"
    "330419404326415331420411403416408330412404424415331420412";

TEST(EasterSunday, EveryYearFrom1901To2099AndBeyond) {
    const std::string table(kEaster1901To2099);
    ASSERT_EQ(table.size(), 3u * 199u);
    for (int y = 1901; y <= 2099; ++y) {
        const int i = 3 * (y - 1901);
        int m = 0, d = 0;
        easter_sunday(y, m, d);
        ASSERT_EQ(m, table[i] - '0') << y;
        ASSERT_EQ(d, std::stoi(table.substr(i + 1, 2))) << y;
    }
    // Further years (python-dateutil).
    struct Case { int year, month, day; };
    const Case cases[] = {{1583, 4, 10}, {1700, 4, 11}, {1818, 3, 22}, {1900, 4, 15}, {2100, 3, 28},
                          {2285, 3, 22}, {2400, 4, 16}, {3000, 4, 13}, {4099, 4, 19}};
    for (const Case& c : cases) {
        int m = 0, d = 0;
        easter_sunday(c.year, m, d);
        EXPECT_EQ(m, c.month) << c.year;
        EXPECT_EQ(d, c.day) << c.year;
    }
}

class EasterRegressor : public ::testing::Test {
protected:
    void SetUp() override { reset_blocks(); }
    void TearDown() override { common::units().close_all(); }

    void east(int year, int period, int n, int imean, int ireg, int idur, int outsw, int mq, int diffin) {
        const int y0 = year, p0 = period, n0 = n;
        EAST(year, period, n, imean, ireg, idur, outsw, mq, diffin);
        EXPECT_EQ(year, y0);
        EXPECT_EQ(period, p0);
        EXPECT_EQ(n, n0);
    }
    // Row t of the one-column regressor, monthly from January of year.
    double month_value(int year, int month, int idur) {
        east(year, 1, 12, 0, 0, idur, 0, 12, 0);
        return REGMAT(month, 2);
    }
};

TEST_F(EasterRegressor, WindowRuleForOneYear) {
    // 16 April 2017, IDUR 8: window 8 .. 15 April: April +0.5, March -0.5.
    EXPECT_EQ(month_value(2017, 4, 8), 0.5);
    EXPECT_EQ(month_value(2017, 3, 8), -0.5);
    EXPECT_EQ(month_value(2017, 5, 8), 0.0);
    // 4 April 2010, IDUR 8: 3 days in April, 5 in March: 3/8 - 0.5 = -0.125.
    EXPECT_EQ(month_value(2010, 4, 8), -0.125);
    EXPECT_EQ(month_value(2010, 3, 8), 0.125);
    // 25 March 2035, IDUR 25: 24 days in March, 1 in February: 24/25 - 0.5.
    EXPECT_DOUBLE_EQ(month_value(2035, 3, 25), 24.0 / 25.0 - 0.5);
    EXPECT_DOUBLE_EQ(month_value(2035, 2, 25), 0.5 - 24.0 / 25.0);
    EXPECT_EQ(month_value(2035, 4, 25), 0.0);
    // Column IMEAN + IREG + 2.
    east(2017, 1, 12, 1, 7, 8, 0, 12, 0);
    EXPECT_EQ(REGMAT(4, 10), 0.5);
}

TEST_F(EasterRegressor, EdgesOfTheSpan) {
    // From April 2008 (Easter 23 March, window wholly in March): the first
    // year adds nothing, so row 1 (April) stays 0; 2009 (12 April) follows.
    REGMAT(1, 2) = 7.0;
    east(2008, 4, 13, 0, 0, 8, 0, 12, 0);
    EXPECT_EQ(REGMAT(1, 2), 0.0);
    EXPECT_EQ(REGMAT(12, 2), -0.5);  // March 2009
    EXPECT_EQ(REGMAT(13, 2), 0.5);   // April 2009
    // Ending in March 2017 (Easter 16 April): March gets its -0.5; the row after the span is untouched.
    REGMAT(4, 2) = 9.0;
    east(2017, 1, 3, 0, 0, 8, 0, 12, 0);
    EXPECT_EQ(REGMAT(3, 2), -0.5);
    EXPECT_EQ(REGMAT(4, 2), 9.0);
}

TEST_F(EasterRegressor, QuartersAndLongQuarterlySpans) {
    // 2017 (16 April, IDUR 8): Q1 -0.5, Q2 +0.5. 2035 (25 March, IDUR 25):
    // the window is split between February and March, so Q1 = 0.46 - 0.46 = 0.
    east(2017, 1, 4, 0, 0, 8, 0, 4, 0);
    EXPECT_EQ(REGMAT(1, 2), -0.5);
    EXPECT_EQ(REGMAT(2, 2), 0.5);
    EXPECT_EQ(REGMAT(3, 2), 0.0);
    east(2035, 1, 2, 0, 0, 25, 0, 4, 0);
    EXPECT_NEAR(REGMAT(1, 2), 0.0, 1e-15);
    EXPECT_EQ(REGMAT(2, 2), 0.0);
    // 300 quarters from 1901 Q1 (more than the 229 whose months fit into the
    // rows): the next column is untouched; 1950 (Easter 9 April, window wholly
    // in April) gives Q1 (row 4 x 49 + 1) -0.5 and Q2 +0.5.
    for (int t = 1; t <= kMaxRows; ++t) REGMAT(t, 3) = 4.0;
    east(1901, 1, 300, 0, 0, 8, 0, 4, 0);
    for (int t = 1; t <= kMaxRows; ++t) ASSERT_EQ(REGMAT(t, 3), 4.0) << t;
    EXPECT_EQ(REGMAT(4 * 49 + 2, 2), 0.5);
    EXPECT_EQ(REGMAT(4 * 49 + 1, 2), -0.5);
}

TEST_F(EasterRegressor, DifferencedInput) {
    // From April 2017 with the differenced-input flag: row 1 = April less March = 0.5 - (-0.5).
    east(2017, 4, 3, 0, 0, 8, 0, 12, 1);
    EXPECT_EQ(REGMAT(1, 2), 1.0);
    EXPECT_EQ(REGMAT(2, 2), -0.5);  // May (0) less April (0.5)
    EXPECT_EQ(REGMAT(3, 2), 0.0);
}

TEST_F(EasterRegressor, ListsOneRecordPerYearOfTheSpan) {
    test_support::TempFolder dir;
    ASSERT_EQ(common::units().open_file(7, "LIST", false), 0);
    // June 1990 to May 1995: six years (Easter dates from python-dateutil).
    east(1990, 6, 60, 0, 0, 6, 1, 12, 0);
    east(1990, 6, 60, 0, 0, 6, 0, 12, 0);  // output switch 0: nothing
    common::units().close(7);
    EXPECT_EQ(dir.read("LIST"),
              "   1990   APRIL   15\n"
              "   1991   MARCH   31\n"
              "   1992   APRIL   19\n"
              "   1993   APRIL   11\n"
              "   1994   APRIL    3\n"
              "   1995   APRIL   16\n");
}

}  // namespace
}  // namespace zevro
