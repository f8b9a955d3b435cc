// The rows of TABLE.NRF. The G18.9 fields were checked with gfortran:
// write(*,'(6(6X,G18.9))') 112.0, 0.5, -3.25e-7, 1e10, 0.0, 99.99999999
// gives the record of kRow below.
#include "nerfa/files/run_table.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "common/record.hpp"
#include "nerfa/files/file_units.hpp"

namespace nerfa {
namespace {

using Lines = std::vector<std::string>;

const std::string kRow =
    "          112.000000             0.500000000            -0.325000000E-06         0.100000000E+11"
    "          0.00000000              100.000000    ";
const std::string kHeader =
    "            SERIES                   TREND-CYCLE         SA SERIES                SEASONAL"
    "                TRANS.*IR                  PREADJUST.";

// Rewinds the table unit, reads it to the end and closes it, so a test has to open a new scratch
// file before it writes a second table.
Lines rows() {
    auto& u = common::units();
    u.rewind(unit::table);
    Lines out;
    std::string l;
    while (u.read_line(unit::table, l)) out.push_back(l);
    u.close(unit::table);
    return out;
}

// Each value takes 24 places, six blanks and a G18.9 field, so a full row of six is 144 characters
// long.
std::string row(std::initializer_list<double> v) {
    common::Record r;
    for (double x : v) r.X(6).G(18, 9, x);
    return r.str();
}

TEST(NerfaRunTable, RowLayout) {
    common::units().open_scratch(unit::table);
    common::Vec<double, 3> x, t, a, s, i, c, p;
    x(1) = 112.0, t(1) = 0.5, a(1) = -3.25e-7, s(1) = 1e10, c(1) = 0.0, i(1) = 5.0, p(1) = 99.99999999;
    OUTTABLE(x, t, a, s, i, c, p, 1, 1, 1, 0, 2);  // levels, mode 2: the series and P as given, C + I
    const Lines l = rows();
    ASSERT_EQ(l.size(), 2u);
    EXPECT_EQ(l[0], kHeader);
    EXPECT_EQ(l[1], row({112.0, 0.5, -3.25e-7, 1e10, 5.0, 99.99999999}));
    // Ties the helper itself to the gfortran record, since the other expected rows are built with
    // it. The fifth value is 0.0 here, as in that record, not the 5.0 of the table.
    EXPECT_EQ(row({112.0, 0.5, -3.25e-7, 1e10, 0.0, 99.99999999}), kRow);
}

TEST(NerfaRunTable, ModeOneCoversTheForecasts) {
    common::units().open_scratch(unit::table);
    common::Vec<double, 20> x, t, a, s, i, c, p;
    // T, A and S are left unassigned and expected as 0.0; an exponential taken of them would give
    // 1.0. P is 7.0 so that a copied value would show against the expected 0.0.
    for (int k = 1; k <= 20; ++k) x(k) = std::log(10.0 * k), c(k) = 100.0, i(k) = 2.0 * k, p(k) = 7.0;
    // MQ 2: rows 1 .. 2 + max(4, 8).
    OUTTABLE(x, t, a, s, i, c, p, 0, 1, 2, 2, 1);
    const Lines l = rows();
    ASSERT_EQ(l.size(), 1u + 10u);
    // In logs: exp of the series, C I / 100, and 0.0 for the pre-adjustment.
    EXPECT_EQ(l[1], row({std::exp(std::log(10.0)), 0.0, 0.0, 0.0, 2.0, 0.0}));
    // Row 9 + 1 = 10 after the heading: C I / 100 = 100 x 20 / 100 = 20.
    EXPECT_EQ(l[10], row({std::exp(std::log(100.0)), 0.0, 0.0, 0.0, 20.0, 0.0}));

    common::units().open_scratch(unit::table);
    // Not even the heading is written.
    OUTTABLE(x, t, a, s, i, c, p, 0, 1, 2, 2, 3);  // no such mode: nothing
    EXPECT_TRUE(rows().empty());
}

TEST(NerfaRunTable, ForecastRowsContinueTheTable) {
    common::units().open_scratch(unit::table);
    common::Vec<double, 20> x, p;
    for (int k = 1; k <= 20; ++k) x(k) = k, p(k) = -k;
    ForecastWindow t, a, s, i, c;
    // C I / 100 = 50 x 4 / 100 = 2.0 in both rows.
    for (int j = -25; j <= 25; ++j) t(j) = j, a(j) = 2 * j, s(j) = 3 * j, i(j) = 4, c(j) = 50;
    OUTTABFOR(x, t, a, s, i, c, p, 0, 1, 2, 10);
    const Lines l = rows();
    ASSERT_EQ(l.size(), 2u);
    // No heading comes first. Row j joins x(10 + j) and p(10 + j) with element j of the windows,
    // so the first row starts at x(11) and t(1).
    EXPECT_EQ(l[0], row({11.0, 1.0, 2.0, 3.0, 2.0, -11.0}));
    EXPECT_EQ(l[1], row({12.0, 2.0, 4.0, 6.0, 2.0, -12.0}));
}

TEST(NerfaRunTable, SummaryRow) {
    common::units().open_scratch(40);
    // The last argument is the unit written to, here 40, so the records are read back below
    // without rows().
    WRTOUT3(common::Text<80>("UKDRIVERS AND MORE"), 192, 12, 0, 40);
    auto& u = common::units();
    u.rewind(40);
    Lines l;
    std::string line;
    while (u.read_line(40, line)) l.push_back(line);
    u.close(40);
    ASSERT_EQ(l.size(), 6u);
    EXPECT_EQ(l[0], "");
    EXPECT_EQ(l[2], "");
    EXPECT_NE(l[3].find("# OF OBS."), std::string::npos);
    EXPECT_NE(l[3].find("LEVEL SHIFT"), std::string::npos);
    // One blank and the first 8 characters of the title; the rest is cut.
    EXPECT_EQ(l[5].substr(0, 9), " UKDRIVER");
    EXPECT_NE(l[5].find("192"), std::string::npos);
    EXPECT_EQ(l[5].back(), 'M');
}

}  // namespace
}  // namespace nerfa
