// A series that starts in the last period of its year (December of a
// monthly series, the fourth quarter of a quarterly one) is decomposed like
// any other, and everything NERFA places on the calendar starts from there:
// the table of the series, the differenced series and the annual averages,
// whose first complete year is the year after the start.
//
// Series: R's datasets AirPassengers (monthly, 1949-1960) from December 1949
// and UKgas (quarterly, 1960-1986) from the fourth quarter of 1960, in
// tests/data/t01. Expected values, by hand:
// - the table of the series: a blank, the year in 4 columns, 2 blanks and
//   10 more for every period before the first one, then F10.3 fields;
// - the differenced series (1 - B)(1 - B^s) log x loses 1 + s observations:
//   its first value is that of observation s + 2, January 1951 (monthly) or
//   the first quarter of 1962 (quarterly), computed here from the values;
// - the annual averages of the series as read over the calendar years (sums
//   by hand): 1950 1676/12 = 139.67, 1951 2042/12 = 170.17, 1960
//   5714/12 = 476.17; 1961 486.7/4 = 121.675, 1962 523.6/4 = 130.9, 1986
//   2907.2/4 = 726.8; each in G12.4, that is F8.1 and 4 blanks.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <ostream>
#include <string>
#include <vector>

#include "tests/nerfa/support/nerfa_run.hpp"
#include "tests/support/run_program.hpp"
#include "tests/support/temp_folder.hpp"

namespace {

using test_support::lines_of;

std::vector<double> fixture_values(const std::string& name) {
    const char* dir = std::getenv("TEST_DATA_DIR");
    std::ifstream f((dir ? std::string(dir) : std::string(EXAMPLES_DIR) + "/../tests/data") + "/t01/" + name);
    std::vector<double> v;
    for (double x; f >> x;) v.push_back(x);
    return v;
}

std::string f10_3(double x) {
    char b[32];
    std::snprintf(b, sizeof b, "%10.3f", x);
    return b;
}

struct Average {
    int year;
    const char* value;  // F8.1
};

struct Case {
    const char* name;  // first title word: the listing's name
    const char* file;  // the fixture
    int skip;          // values of the fixture before the start
    int mq, year, period;
    const char* block;
    int first_difference_year;
    std::vector<Average> averages;
};

// Names the case in the messages of a failed assertion.
void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

class NerfaLastPeriodStart : public ::testing::TestWithParam<Case> {};

TEST_P(NerfaLastPeriodStart, TheSeriesIsDecomposedOnItsCalendar) {
    const Case& c = GetParam();
    std::vector<double> v = fixture_values(c.file);
    ASSERT_GT(v.size(), static_cast<std::size_t>(c.skip));
    v.erase(v.begin(), v.begin() + c.skip);
    const int n = static_cast<int>(v.size());

    std::string input = std::string(c.name) + " FROM THE LAST PERIOD OF ITS FIRST YEAR\n" + std::to_string(n) + " " +
                        std::to_string(c.year) + " " + std::to_string(c.period) + "\n";
    for (int i = 0; i < n; ++i) input += f10_3(v[static_cast<std::size_t>(i)]) + (i % 8 == 7 || i == n - 1 ? "\n" : " ");
    input += std::string(c.block) + "\n";

    test_support::TempFolder dir;
    nerfa_test::create_nerfa_folders(dir);
    dir.write("serie", input);
    const auto r = nerfa_test::run_nerfa({});
    ASSERT_EQ(r.status, 0) << r.output;
    EXPECT_EQ(r.output.find("GIVEN UP"), std::string::npos) << r.output;
    EXPECT_EQ(lines_of(r.output).back(), "PROCESSING COMPLETED");
    const std::vector<std::string> lst = lines_of(dir.read("OUTPUT/" + std::string(c.name) + ".NRF"));
    ASSERT_FALSE(lst.empty());
    auto has = [&lst](const std::string& line) { return std::find(lst.begin(), lst.end(), line) != lst.end(); };

    // The table of the series as read, row by row.
    std::vector<std::string> rows;
    for (int i = 0, y = c.year; i < n; ++y) {
        const int first = rows.empty() ? c.period : 1;
        std::string row = " " + std::to_string(y) + std::string(static_cast<std::size_t>(2 + 10 * (first - 1)), ' ');
        for (int p = first; p <= c.mq && i < n; ++p, ++i) row += f10_3(v[static_cast<std::size_t>(i)]);
        rows.push_back(row);
    }
    ASSERT_EQ(static_cast<int>(rows.size()), c.mq == 12 ? 12 : 27);
    const auto at = std::find(lst.begin(), lst.end(), rows[0]);
    ASSERT_NE(at, lst.end()) << rows[0];
    ASSERT_GE(std::distance(at, lst.end()), static_cast<long>(rows.size()));
    for (std::size_t k = 0; k < rows.size(); ++k) EXPECT_EQ(*(at + static_cast<long>(k)), rows[k]) << k;

    // The first row of the differenced series: a whole year from period 1.
    const int s = c.mq;
    std::string diff = " " + std::to_string(c.first_difference_year) + "  ";
    for (int t = s + 1; t <= 2 * s; ++t) {
        const auto l = [&v](int k) { return std::log(v[static_cast<std::size_t>(k)]); };
        diff += f10_3(l(t) - l(t - 1) - l(t - s) + l(t - s - 1));
    }
    EXPECT_TRUE(has(diff)) << diff;

    // The annual averages start with the first complete year.
    const auto head = std::find(lst.begin(), lst.end(), "   ANNUAL AVERAGES");
    ASSERT_NE(head, lst.end());
    const auto first_row = std::find_if(head, lst.end(), [](const std::string& l) { return l.starts_with("    1"); });
    ASSERT_NE(first_row, lst.end());
    EXPECT_TRUE(first_row->starts_with("    " + std::to_string(c.year + 1))) << *first_row;
    for (const Average& a : c.averages) {
        const std::string prefix = "    " + std::to_string(a.year) + std::string(9, ' ') + a.value + "    ";
        EXPECT_NE(std::find_if(head, lst.end(), [&prefix](const std::string& l) { return l.starts_with(prefix); }),
                  lst.end())
            << prefix;
    }
}

INSTANTIATE_TEST_SUITE_P(
    LastPeriods, NerfaLastPeriodStart,
    ::testing::Values(Case{"AIRDEC", "airpassengers.txt", 11, 12, 1949, 12, " $INPUT $", 1951,
                           {{1950, "   139.7"}, {1951, "   170.2"}, {1960, "   476.2"}}},
                      Case{"GASQ4", "ukgas.txt", 3, 4, 1960, 4, " $INPUT MQ=4 $", 1962,
                           {{1961, "   121.7"}, {1962, "   130.9"}, {1986, "   726.8"}}}),
    [](const ::testing::TestParamInfo<Case>& i) { return std::string(i.param.name); });

}  // namespace
