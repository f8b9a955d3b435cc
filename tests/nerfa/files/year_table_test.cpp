// The year-by-period table. Expected records were written by hand from the
// layout rules; the value fields were checked with gfortran (F10.d of the
// same values, e.g. write(*,'(1X,I4,22X,10F10.3)') for the first case).
#include "nerfa/files/year_table.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "nerfa/blocks/reset_blocks.hpp"
#include "nerfa/blocks/series.hpp"
#include "tests/nerfa/support/nerfa_capture.hpp"

namespace nerfa {
namespace {

using Lines = std::vector<std::string>;

Lines table(const std::vector<double>& v, int year, int per, int np, int ndec) {
    reset_blocks();
    SERIESINFO.NZ = static_cast<int>(v.size());
    SERIESINFO.YEAR0 = year;
    SERIESINFO.PER0 = per;
    SERIESINFO.NPERROW = np;
    common::Vec<double, 600> x;
    for (std::size_t i = 0; i < v.size(); ++i) x(static_cast<int>(i) + 1) = v[i];
    nerfa_test::Capture capture;
    TABLE(x, ndec);
    return capture.listing();
}

const std::string kMonthly =
    " YEAR       JAN       FEB       MAR       APR       MAY       JUN       JUL       AUG       SEP       OCT"
    "       NOV       DEC ";
const std::string kQuarterly = " YEAR       1ST       2ND       3RD       4TH ";

TEST(NerfaYearTable, MonthlySeriesStartingInMarch) {
    std::vector<double> v;
    for (int i = 1; i <= 10; ++i) v.push_back(100.0 + i * 1.25);
    const Lines expected = {"", kMonthly, "",
                            " 1990" + std::string(22, ' ') +
                                "   101.250   102.500   103.750   105.000   106.250   107.500   108.750   110.000"
                                "   111.250   112.500"};
    EXPECT_EQ(table(v, 1990, 3, 12, 3), expected);
}

TEST(NerfaYearTable, RowsFollowTheYears) {
    std::vector<double> v;
    for (int i = 1; i <= 14; ++i) v.push_back(i);
    const Lines l = table(v, 1990, 12, 12, 0);
    ASSERT_EQ(l.size(), 6u);
    EXPECT_EQ(l[3], " 1990" + std::string(2 + 110, ' ') + "        1.");
    EXPECT_EQ(l[4], " 1991          2.        3.        4.        5.        6.        7.        8.        9.       10."
                    "       11.       12.       13.");
    EXPECT_EQ(l[5], " 1992         14.");
    // Two values from December: the second stands in the next year.
    const Lines m = table(std::vector<double>(v.begin(), v.begin() + 2), 1990, 12, 12, 0);
    EXPECT_EQ(m.back(), " 1991          2.");
}

TEST(NerfaYearTable, DecimalsAndScales) {
    struct Case {
        const char* what;
        std::vector<double> v;
        int ndec;
        Lines expected;
    };
    const std::vector<Case> cases = {
        // 1000000 is not below 10^8 x 0.00999999 (single precision): one
        // decimal; log10 = 6 gives the scale 10^4.
        {"large value", {1000000.0, 2.5, 3.0, 4.0}, 2,
         {"    X  10.0D 4", "", "", kQuarterly, "", " 1991       100.0       0.0       0.0       0.0"}},
        // All values between 0.001 and 0.0099: log10 of the smallest modulus is
        // a little above 2 in magnitude: printed times 100.
        {"small values", {0.0015, 0.0099, 0.005, 0.0011}, 3,
         {"    X  10.0D-2", "", "", kQuarterly, "", " 1991       0.150     0.990     0.500     0.110"}},
        // A largest value of 2.5e5: log10 5.4, divided by 1000; 2 decimals
        // since 2.5e5 is not below 10^7 x 0.00999999. Negative values do not
        // lower the decimals.
        {"scale down", {2.5e5, 1.0e5, 3.0, -7.0e4}, 3,
         {"    X  10.0D 3", "", "", kQuarterly, "", " 1991      250.00    100.00      0.00    -70.00"}},
        // NDEC above 6 is 6.
        {"six decimals", {0.123456789, 1.0, 2.0, 3.0}, 9,
         {"", kQuarterly, "", " 1991    0.123457  1.000000  2.000000  3.000000"}},
        // An infinite value (a factor over a zero observation) takes no scale
        // and leaves no decimals.
        {"infinite value", {1.0e6, HUGE_VAL, 3.0, 4.0}, 2,
         {"", kQuarterly, "", " 1991    1000000.  Infinity        3.        4."}},
        // A negative NDEC prints no decimals.
        {"no decimals", {1.4, 2.6, 3.0, 4.0}, -2, {"", kQuarterly, "", " 1991          1.        3.        3.        4."}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(table(c.v, 1991, 1, 4, c.ndec), c.expected);
    }
}

TEST(NerfaYearTable, TwoPeriodsAYearGiveRowsOfFour) {
    // MQ 2: NP is 4, a row holds two years and the label counts one per row.
    const Lines l = table({1, 2, 3, 4, 5, 6}, 1990, 2, 4, 1);
    const Lines expected = {"", kQuarterly, "", " 1990" + std::string(12, ' ') + "       1.0       2.0       3.0",
                            " 1991         4.0       5.0       6.0"};
    EXPECT_EQ(l, expected);
}

TEST(NerfaYearTable, OtherPeriodsPerRowContinueOnFurtherRecords) {
    // NP 5: no heading; rows after the first hold 4 values to a record.
    std::vector<double> v;
    for (int i = 1; i <= 12; ++i) v.push_back(i);
    const Lines expected = {" 1990         1.0       2.0       3.0       4.0       5.0",
                            " 1991         6.0       7.0       8.0       9.0",
                            "      10.0",
                            " 1992        11.0      12.0"};
    EXPECT_EQ(table(v, 1990, 1, 5, 1), expected);
}

TEST(NerfaYearTable, StartPeriodOutsideTheRow) {
    // Period 15 of a monthly series is laid out as December, period 0 as January.
    EXPECT_EQ(table({1, 2}, 1990, 15, 12, 0).back(), " 1991          2.");
    const Lines l = table({1, 2}, 1990, 0, 12, 0);
    ASSERT_EQ(l.size(), 5u);
    EXPECT_EQ(l[3], " 1990          1.        2.");
    // The row count (D + NZ - NP - 1) / NP, truncated, plus 1 and 1 more for a
    // remainder: a series shorter than its first row gets a second, empty row.
    EXPECT_EQ(l[4], " 1991");
}

TEST(NerfaYearTable, SixPeriodsHaveTheirHeading) {
    const Lines l = table({1, 2, 3, 4, 5, 6, 7}, 2000, 1, 6, 2);
    ASSERT_GE(l.size(), 2u);
    EXPECT_EQ(l[1], " YEAR       1ST       2ND       3RD       4TH       5TH       6TH ");
    EXPECT_EQ(l.back(), " 2001        7.00");
}

TEST(NerfaYearTable, NegativeValuesKeepTheirSignAndABlankBeforeThem) {
    // Six decimals asked (a key of 9 is taken as 6): a positive value below
    // 100 leaves a blank before its digits in F10.6, a negative one needs one
    // place more. Decimals by hand: -150.123456 fills 11 places with six and
    // 10 with five (no blank), so four; -15.123456 fills 10 with six, so
    // five. Records checked with gfortran: write(*,'(1X,I4,2X,4F10.4)') and
    // '(1X,I4,2X,4F10.5)' of the same values.
    const std::string head = " 1990  ";
    EXPECT_EQ(table({5.0, -150.123456, -12.5, 3.0}, 1990, 1, 4, 9).back(),
              head + "    5.0000 -150.1235  -12.5000    3.0000");
    EXPECT_EQ(table({5.0, -15.123456, -1.5, 3.0}, 1990, 1, 4, 6).back(), head + "   5.00000 -15.12346  -1.50000   3.00000");
    // A value of -9.5 keeps the six decimals: "-9.500000" leaves its blank.
    EXPECT_EQ(table({5.0, -9.5, -1.5, 3.0}, 1990, 1, 4, 6).back(), head + "  5.000000 -9.500000 -1.500000  3.000000");
}

}  // namespace
}  // namespace nerfa
