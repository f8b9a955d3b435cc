// MIKUV reads no start period: every year record of SERIE.KUV begins with
// period 1 (GOLVA leaves out the values before it). The last period of a
// year enters its calendar where a turning point is dated: an observation
// index that is a whole number of years (12 k on the monthly grid) is
// December, or the fourth quarter, of its own year, not period 0 of the next.
//
// The series are cycles whose every turn falls in the last period of a year,
// taken as detrended (DETRENDING 1):
// - monthly x(t) = 100 + 10 cos(2 pi (t - 24) / 48), t = 1 .. 240 from 1970:
//   peaks (110) at t = 24, 72, ..., troughs (90) at t = 48, 96, ...;
// - quarterly x(q) = 100 + 10 cos(2 pi (q - 8) / 16), q = 1 .. 80 from 1970:
//   peaks at q = 8, 24, ..., troughs at q = 16, 32, ....
// Expected, by hand: turn j (j = 1 .. 9) at t = 24 j (q = 8 j) is dated
// December (quarter 4) of 1970 + 2 j - 1, a peak for odd j, each written as
// two blanks, P or T, a blank, the year I4, the period I4, two blanks, the
// observation I4 and the value F12.2; the marks of the .FEK file are 1.0 and
// -1.0 (F4.1) on those observations and 0.0 elsewhere.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "tests/mikuv/kuv_text.hpp"
#include "tests/mikuv/mikuv_test_support.hpp"
#include "tests/support/run_program.hpp"
#include "tests/support/temp_folder.hpp"

namespace {

const double kPi = 3.141592653589793;

mikuv_test::KuvSeries cycle(const std::string& name, int period) {
    const int p = period == 1 ? 12 : 4;  // observations a year
    mikuv_test::KuvSeries s;
    s.name = name;
    s.period = period;
    s.values = mikuv_test::values_of(20 * p, [p](int t) {
        return 100.0 + 10.0 * std::cos(2 * kPi * (t - 2 * p) / (4.0 * p));
    });
    return s;
}

TEST(MikuvLastPeriod, TurnsInTheLastPeriodOfAYearAreDatedInThatYear) {
    test_support::TempFolder dir;
    const auto r = mikuv_test::run_mikuv(dir, cycle("DECTURNS", 1).text() + cycle("Q4TURNS", 2).text());
    ASSERT_EQ(r.status, 0);
    EXPECT_EQ(r.output, " KUV \n");
    for (const auto& [name, p] : {std::pair<std::string, int>{"DECTURNS", 12}, {"Q4TURNS", 4}}) {
        SCOPED_TRACE(name);
        std::vector<std::string> turns, marks(static_cast<std::size_t>(20 * p), " 0.0");
        for (int j = 1; j <= 9; ++j) {
            const int k = 2 * p * j;
            const bool peak = j % 2 == 1;
            char line[64];
            std::snprintf(line, sizeof line, "  %c %4d%4d  %4d%12.2f", peak ? 'P' : 'T', 1970 + 2 * j - 1, p, k,
                          peak ? 110.0 : 90.0);
            turns.push_back(line);
            marks[static_cast<std::size_t>(k - 1)] = peak ? " 1.0" : "-1.0";
        }
        const std::vector<std::string> dat = mikuv_test::file_lines(dir, "OUTKUV/" + name + ".DAT");
        ASSERT_GE(dat.size(), turns.size());
        const std::vector<std::string> tail(dat.end() - static_cast<long>(turns.size()), dat.end());
        EXPECT_EQ(tail, turns);
        EXPECT_EQ(mikuv_test::file_lines(dir, "FDESC/" + name + ".FEK"), marks);
    }
}

}  // namespace
