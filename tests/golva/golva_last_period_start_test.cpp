// A series that starts in the last period of its year (December of a
// monthly series, the fourth quarter of a quarterly one) is filtered like any
// other: GOLVA tables it from that period and hands it to SERIE.KUV, whose
// year records begin with period 1 of the next year.
//
// Expected values, by hand:
// - the listing table of the series: a blank, the year in 4 columns, 6
//   blanks and 10 more for every period before the first one, then F10.3;
// - SERIE.KUV: the option card is the first 8 title characters, "      1 1 1
//   1 " (monthly) or "      2 1 1 1 " (quarterly), "1 " and the years in
//   I2; the value before period 1 is left out, so 133 values from December
//   1949 give 132 from January 1950, 11 years; 29 values from the fourth
//   quarter of 1990 give 28 from 1991, 7 years;
// - the straight line 100, 101, ... is given back unchanged by the sine
//   Butterworth filter of order 2 with METHOD 1 (its (1-B)^2 annihilates a
//   line), so its records in SERIE.KUV hold 101, 102, ... in G15.6, that is
//   F11.3 and 4 blanks;
// - the first value of each record of GNUPLOT\<name>.DAT is the value read.
// AirPassengers: R's datasets (tests/golva/golva_run.hpp).
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <ostream>
#include <string>
#include <vector>

#include "tests/golva/golva_run.hpp"

namespace {

using golva_test::find;
using golva_test::GolvaRun;

std::string f10_3(double x) {
    char b[32];
    std::snprintf(b, sizeof b, "%10.3f", x);
    return b;
}

struct Case {
    const char* name;  // title word: the listing's and the files' name
    int mfrec, year, period;
    std::vector<double> values;
    std::string card;                // the option card of SERIE.KUV
    int kuv_years;                   // year records in SERIE.KUV
    std::string first_kuv_record;    // "" when not checked
};

std::vector<double> air_from_december() {
    std::vector<double> v;
    for (int i = 11; i < 144; ++i) v.push_back(golva_test::kAir[i]);
    return v;
}

std::vector<double> line(int n) {
    std::vector<double> v;
    for (int t = 0; t < n; ++t) v.push_back(100.0 + t);
    return v;
}

// Names the case in the messages of a failed assertion.
void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

class GolvaLastPeriodStart : public ::testing::TestWithParam<Case> {};

TEST_P(GolvaLastPeriodStart, TheSeriesIsFilteredAndHandedOnFromPeriod1OfTheNextYear) {
    const Case& c = GetParam();
    const int n = static_cast<int>(c.values.size());
    std::string serie = std::string(c.name) + "\n" + std::to_string(n) + " " + std::to_string(c.year) + " " +
                        std::to_string(c.period) + " 1\n";
    for (int i = 0; i < n; ++i) serie += f10_3(c.values[static_cast<std::size_t>(i)]) + (i % 6 == 5 || i == n - 1 ? "\n" : " ");
    serie += " $INPUT LAM=1, MFREC=" + std::to_string(c.mfrec) + ", METHOD=1, FILTER=1, XC=0.1, DI=2 $\n";

    GolvaRun g;
    const auto& r = g.run(serie);
    ASSERT_EQ(r.status, 0) << r.output;
    EXPECT_EQ(r.output.find("NOT FILTERED"), std::string::npos) << r.output;
    EXPECT_EQ(g.console().back(), "PROCESSING COMPLETED");

    // The listing table of the series as read.
    const std::vector<std::string> lst = g.lines("OUTPUT/" + std::string(c.name) + ".GLV");
    std::vector<std::string> rows;
    for (int i = 0, y = c.year; i < n; ++y) {
        const int first = rows.empty() ? c.period : 1;
        std::string row = " " + std::to_string(y) + std::string(static_cast<std::size_t>(6 + 10 * (first - 1)), ' ');
        for (int p = first; p <= c.mfrec && i < n; ++p, ++i) row += f10_3(c.values[static_cast<std::size_t>(i)]);
        rows.push_back(row);
    }
    const int at = find(lst, rows[0]);
    ASSERT_GE(at, 0) << rows[0];
    ASSERT_GE(lst.size(), static_cast<std::size_t>(at) + rows.size());
    for (std::size_t k = 0; k < rows.size(); ++k) EXPECT_EQ(lst[static_cast<std::size_t>(at) + k], rows[k]) << k;

    // SERIE.KUV: option card, title record, one record per year from 1 + the start year.
    const std::vector<std::string> kuv = g.lines("SERIE.KUV");
    ASSERT_EQ(static_cast<int>(kuv.size()), 2 + c.kuv_years);
    EXPECT_EQ(kuv[0], c.card);
    for (int y = 0; y < c.kuv_years; ++y)
        EXPECT_TRUE(kuv[static_cast<std::size_t>(2 + y)].starts_with(" " + std::to_string(c.year + 1 + y) + " "))
            << kuv[static_cast<std::size_t>(2 + y)];
    EXPECT_EQ(kuv[2].size(), 6u + 15u * static_cast<std::size_t>(c.mfrec));
    if (!c.first_kuv_record.empty()) EXPECT_EQ(kuv[2], c.first_kuv_record);

    // The data file: every observation, from the start, with the value read.
    const std::vector<std::string> dat = g.lines("GNUPLOT/" + std::string(c.name) + ".DAT");
    ASSERT_EQ(static_cast<int>(dat.size()), n);
    for (int i = 0; i < n; ++i)
        EXPECT_NEAR(std::stod(dat[static_cast<std::size_t>(i)]), c.values[static_cast<std::size_t>(i)], 1e-9) << i;
}

INSTANTIATE_TEST_SUITE_P(
    LastPeriods, GolvaLastPeriodStart,
    ::testing::Values(Case{"AIRDEC", 12, 1949, 12, air_from_december(), "AIRDEC        1 1 1 1 1 11", 11, ""},
                      Case{"LINEQ4", 4, 1990, 4, line(29), "LINEQ4        2 1 1 1 1  7", 7,
                           " 1991     101.000        102.000        103.000        104.000    "}),
    [](const ::testing::TestParamInfo<Case>& i) { return std::string(i.param.name); });

}  // namespace
