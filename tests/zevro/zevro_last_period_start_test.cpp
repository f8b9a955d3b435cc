// A series that starts in the last period of its year (December of a
// monthly series, the fourth quarter of a quarterly one) is a series like any
// other: ZEVRO treats it and its tables put the first value under the last
// period of the start year.
//
// Series: R's datasets AirPassengers (monthly, 1949-1960) from December 1949
// and UKgas (quarterly, 1960-1986) from the fourth quarter of 1960, in
// tests/data/t01. Expected tables: built here from the values by the layout
// rule of the year-by-period table (a blank, the year in 4 columns, 6 blanks
// and 10 more for every period before the first one, then F10.3 fields), by
// hand: 133 monthly values from December give 1 + 132/12 = 12 rows, 1949 to
// 1960; 105 quarterly values from the fourth quarter give 1 + 104/4 = 27 rows,
// 1960 to 1986. The logarithms of the first values: ln 118 = 4.7707,
// ln 120.1 = 4.7883.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <iterator>
#include <ostream>
#include <string>
#include <vector>

#include "tests/support/run_program.hpp"
#include "tests/support/temp_folder.hpp"
#include "tests/zevro/t01_series.hpp"

namespace {

using test_support::lines_of;

using zevro_t01::fixture_values;

std::string f10_3(double x) {
    char b[32];
    std::snprintf(b, sizeof b, "%10.3f", x);
    return b;
}

struct Case {
    const char* name;       // first title word: the listing's name
    const char* file;       // the fixture
    int skip;               // values of the fixture before the start
    int mq, year, period;   // the start of the series
    const char* block;
    const char* log_first;  // F10.3 of the logarithm of the first value
};

// Names the case in the messages of a failed assertion.
void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

class ZevroLastPeriodStart : public ::testing::TestWithParam<Case> {};

TEST_P(ZevroLastPeriodStart, TheSeriesIsTreatedAndTabledFromItsLastPeriod) {
    const Case& c = GetParam();
    std::vector<std::string> v = fixture_values(c.file);
    ASSERT_GT(v.size(), static_cast<std::size_t>(c.skip));
    v.erase(v.begin(), v.begin() + c.skip);
    const int n = static_cast<int>(v.size());

    std::string title = std::string(c.name) + " FROM THE LAST PERIOD OF ITS FIRST YEAR";
    std::string input = title + "\n" + std::to_string(n) + " " + std::to_string(c.year) + " " +
                        std::to_string(c.period) + "\n" + zevro_t01::value_lines(v);
    input += std::string(c.block) + "\n";

    test_support::TempFolder dir;
    dir.create_zevro_folders();
    dir.write("SERIE", input);
    const auto r = test_support::run_program(ZEVRO_EXE);
    ASSERT_EQ(r.status, 0) << r.output;
    title.resize(72, ' ');
    EXPECT_EQ(lines_of(r.output), (std::vector<std::string>{" " + title, "PROCESSING COMPLETED"}));

    // The table of the series as read, row by row.
    const int ppy = std::max(c.mq, 4);
    std::vector<std::string> rows;
    for (int i = 0, y = c.year; i < n; ++y) {
        const int first = rows.empty() ? c.period : 1;
        std::string row = " " + std::to_string(y) + std::string(static_cast<std::size_t>(6 + 10 * (first - 1)), ' ');
        for (int p = first; p <= ppy && i < n; ++p, ++i) row += f10_3(std::stod(v[static_cast<std::size_t>(i)]));
        rows.push_back(row);
    }
    ASSERT_EQ(static_cast<int>(rows.size()), c.mq == 12 ? 12 : 27);

    const std::vector<std::string> lst = lines_of(dir.read("OUTPUT/" + std::string(c.name) + ".ZVR"));
    const auto at = std::find(lst.begin(), lst.end(), rows[0]);
    ASSERT_NE(at, lst.end()) << rows[0];
    ASSERT_GE(std::distance(at, lst.end()), static_cast<long>(rows.size()));
    for (std::size_t k = 0; k < rows.size(); ++k) EXPECT_EQ(*(at + static_cast<long>(k)), rows[k]) << k;
    EXPECT_NE(std::find(lst.begin(), lst.end(), " NUMBER OF OBSERVATIONS: " + std::to_string(n)), lst.end());

    // The series in logarithms starts in the same column.
    const std::string log_row = " " + std::to_string(c.year) +
                                std::string(static_cast<std::size_t>(6 + 10 * (c.period - 1)), ' ') + c.log_first;
    EXPECT_NE(std::find(lst.begin(), lst.end(), log_row), lst.end()) << log_row;
}

INSTANTIATE_TEST_SUITE_P(
    LastPeriods, ZevroLastPeriodStart,
    ::testing::Values(Case{"AIRDEC", "airpassengers.txt", 11, 12, 1949, 12, " $INPUT $", "     4.771"},
                      Case{"GASQ4", "ukgas.txt", 3, 4, 1960, 4, " $INPUT MQ=4 $", "     4.788"}),
    [](const ::testing::TestParamInfo<Case>& i) { return std::string(i.param.name); });

}  // namespace
