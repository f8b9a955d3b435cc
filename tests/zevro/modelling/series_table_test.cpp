// Year-by-period table of a series.
#include "zevro/modelling/series_table.hpp"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "common/fixed.hpp"
#include "common/record.hpp"
#include "tests/support/listing_capture.hpp"
#include "zevro/blocks/reset_blocks.hpp"
#include "zevro/blocks/series.hpp"

namespace {

using namespace zevro;

// Value cells: F10.d each (the value of period k in columns 12+10(k-1) .. 21+10(k-1)).
std::string cells(const std::vector<double>& v, int d) {
    std::string s;
    for (double x : v) s += common::fmt_F(10, d, x);
    return s;
}

const std::string kMonths =
    " YEAR            JAN       FEB       MAR       APR       MAY       JUN       JUL       AUG"
    "       SEP       OCT       NOV       DEC";
const std::string kQuarters = " YEAR             1         2         3         4  ";

class SeriesTableTest : public ::testing::Test {
protected:
    void SetUp() override { reset_blocks(); }
    // Prints x with PPY periods per row; the captured records.
    std::vector<std::string> table(int ppy, const std::vector<double>& x, int ndec, int period) {
        test_support::ListingCapture cap;
        OUTLOPTS.MQROW = ppy;
        MODELDIMS.NZ = static_cast<int>(x.size());
        for (std::size_t i = 0; i < x.size(); ++i) x_(static_cast<int>(i) + 1) = x[i];
        TABLA(x_, ndec, 1990, period, 0);
        return cap.lines();
    }
    common::Vec<double, 625> x_;
};

std::vector<double> ramp(int n, double step) {
    std::vector<double> v;
    for (int j = 1; j <= n; ++j) v.push_back(j * step);
    return v;
}

std::vector<double> part(const std::vector<double>& v, int first, int last) {
    return std::vector<double>(v.begin() + first - 1, v.begin() + last);
}

TEST_F(SeriesTableTest, MonthlyFromMay) {
    // 30 values from period 5: 8 values under MAY .. DEC (46 blanks after the
    // year), then 12, then 10.
    const auto v = ramp(30, 1.5);
    const auto out = table(12, v, 3, 5);
    const std::vector<std::string> expected = {
        kMonths, "",
        " 1990" + std::string(46, ' ') + cells(part(v, 1, 8), 3),
        " 1991      " + cells(part(v, 9, 20), 3),
        " 1992      " + cells(part(v, 21, 30), 3),
    };
    EXPECT_EQ(out, expected);
    // the MAY cell (columns 52-61) lies under the MAY label (columns 58-60)
    EXPECT_EQ(kMonths.substr(57, 3), "MAY");
    EXPECT_EQ(out[2].substr(51, 10), "     1.500");
}

TEST_F(SeriesTableTest, QuarterlyFromThirdQuarter) {
    const std::vector<double> v = {10.25, 20.5, 30.75, 41, 51.25, 61.5};
    const std::vector<std::string> expected = {
        kQuarters, "",
        " 1990" + std::string(26, ' ') + "     10.25     20.50",
        " 1991      " + cells(part(v, 3, 6), 2),
    };
    EXPECT_EQ(table(4, v, 2, 3), expected);
}

TEST_F(SeriesTableTest, PowerOfTenScale) {
    struct Case {
        std::vector<double> x;
        std::vector<std::string> note;
        std::vector<double> printed;
    };
    const Case cases[] = {
        // largest 0.004: kmin = -log10(0.004) = 2.397..., k = 2
        {{0.001, -0.004, 0.002, 0.0005}, {"    X  10.0D-2", ""}, {0.1, -0.4, 0.2, 0.05}},
        // largest 123456: kmax = 5.09..., e = 5 - 2 = 3
        {{123456, 1000, -50, 7}, {"    X  10.0D3", ""}, {123.456, 1.0, -0.05, 0.007}},
        // largest magnitude between 0.1 and 10000: no scale
        {{0.2, 9999, -3, 1}, {}, {0.2, 9999, -3, 1}},
        {{0.1, 0.05, 0.01, 0.02}, {}, {0.1, 0.05, 0.01, 0.02}},  // kmin 0.99999... is not above 1
        // 99999: kmax = 4.99999... is above 4: e = 4 - 2 = 2
        {{99999, 1, 2, 3}, {"    X  10.0D2", ""}, {999.99, 0.01, 0.02, 0.03}},
        // 1e-9: k stops at 6
        {{1e-9, 2e-9, 0, 0}, {"    X  10.0D-6", ""}, {0.001, 0.002, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.x[0]);
        auto expected = c.note;
        expected.push_back(kQuarters);
        expected.push_back("");
        expected.push_back(" 1990      " + cells(c.printed, 3));
        EXPECT_EQ(table(4, c.x, 3, 1), expected);
    }
}

TEST_F(SeriesTableTest, ValuesThatAreNotNumbersTakeNoPartInTheScale) {
    // The scale comes from the finite values alone (largest 123456: e = 3, as
    // above); NaN and infinity are printed as they stand (F10.3 of them by
    // gfortran: "       NaN", "  Infinity").
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    const std::vector<std::string> expected = {"    X  10.0D3", "", kQuarters, "",
                                               " 1990      " + cells({123.456, 0, 0, 1.0}, 3)};
    auto lines = table(4, {123456, nan, inf, 1000}, 3, 1);
    ASSERT_EQ(lines.size(), expected.size());
    for (std::size_t i = 0; i + 1 < expected.size(); ++i) EXPECT_EQ(lines[i], expected[i]);
    EXPECT_EQ(lines.back().substr(0, 21), expected.back().substr(0, 21));
    EXPECT_EQ(lines.back().substr(21, 20), "       NaN  Infinity");
    EXPECT_EQ(lines.back().substr(41), expected.back().substr(41));
}

TEST_F(SeriesTableTest, NoScaleWhenObservationsMayBeMissing) {
    // Any of the three missing-value counts turns the scale off; -99999 fills F10.3.
    for (int which = 0; which < 3; ++which) {
        SCOPED_TRACE(which);
        reset_blocks();
        MODELDIMS.NSKIP = which == 0;
        MODELDIMS.NINIT = which == 1;
        MODELDIMS.IMISSR = which == 2;
        const std::vector<std::string> expected = {
            kQuarters, "", " 1990" + std::string(11, ' ') + "0.001    -0.004-99999.000     0.002"};
        EXPECT_EQ(table(4, {0.001, -0.004, -99999, 0.002}, 3, 1), expected);
    }
}

TEST_F(SeriesTableTest, ValuesTooWideForTheirFieldTakeTheDigitsTheyNeed) {
    // Without the scale (a missing observation may stand in the series),
    // 1.44e10 does not fit F10.3 and is written in free layout, 17
    // significant digits (14400000000.000000); the others keep F10.3.
    MODELDIMS.IMISSR = 1;
    const std::vector<std::string> missing = {
        kQuarters, "", " 1990       14400000000.000000-99999.000     0.002123456.500"};
    EXPECT_EQ(table(4, {1.44e10, -99999, 0.002, 123456.5}, 3, 1), missing);

    // With the scale, 1.5e13 gives the exponent 13 - 2 = 11, two digits.
    MODELDIMS.IMISSR = 0;
    const std::vector<std::string> scaled = {"    X  10.0D11", "", kQuarters, "",
                                             " 1990      " + cells({150, 1e-11, 2e-11, 3e-11}, 3)};
    EXPECT_EQ(table(4, {1.5e13, 1, 2, 3}, 3, 1), scaled);
}

TEST_F(SeriesTableTest, RowsLongerOrShorterThanARecord) {
    // PPY 6 (MQ 6): no heading; the first row's 6 values fit one record, a
    // later row puts 4 values to a record and continues with 2.
    const auto v = ramp(12, 1.0);
    const std::vector<std::string> six = {
        " 1990      " + cells(part(v, 1, 6), 1),
        " 1991      " + cells(part(v, 7, 10), 1),
        cells(part(v, 11, 12), 1),
    };
    EXPECT_EQ(table(6, v, 1, 1), six);

    // MQ 2 (PPY 4): a row spans two years, the label advances by one per row.
    const std::vector<std::string> two = {
        kQuarters, "",
        " 1990      " + cells(part(v, 1, 4), 1),
        " 1991      " + cells(part(v, 5, 8), 1),
    };
    EXPECT_EQ(table(4, part(v, 1, 8), 1, 1), two);

    // 3 monthly values: the first row is not filled, and a second record holds
    // only the next year.
    const std::vector<std::string> three = {kMonths, "", " 1990      " + cells(part(v, 1, 3), 1), " 1991"};
    EXPECT_EQ(table(12, part(v, 1, 3), 1, 1), three);
}

TEST_F(SeriesTableTest, DecimalsAndRegressionMatrixSource) {
    // NDEC 7 prints 6 decimals (2 values: the first row is not filled, a
    // second record holds the next year).
    const std::vector<std::string> seven = {kQuarters, "", " 1990        1.234568  2.000000", " 1991"};
    EXPECT_EQ(table(4, {1.2345678, 2}, 7, 1), seven);

    // MODE 1: REGMAT column NREGCOL + 2, rows 1 .. NEFF (not NZ, not X);
    // from period 2 the row starts 6 + 10 blanks after the year.
    test_support::ListingCapture cap;
    OUTLOPTS.MQROW = 4;
    MODELDIMS.NZ = 40;
    MODELDIMS.NZEFF = 3;
    MODELDIMS.NREGCOL = 2;
    x_(1) = 555.0;
    for (int t = 1; t <= 3; ++t) REGMAT(t, 4) = t / 4.0;
    TABLA(x_, 2, 2001, 2, 1);
    const std::vector<std::string> expected = {kQuarters, "",
                                               " 2001" + std::string(22, ' ') + "0.25      0.50      0.75"};
    EXPECT_EQ(cap.lines(), expected);
}

}  // namespace
