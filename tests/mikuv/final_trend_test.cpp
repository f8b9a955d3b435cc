// The final trend from phase and triplet averages.
#include "mikuv/final_trend.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "mikuv/calendar.hpp"
#include "mikuv/run_files.hpp"
#include "tests/mikuv/mikuv_test_support.hpp"
#include "tests/support/run_program.hpp"

namespace {

using mikuv_test::contains;

class FinalTrend : public mikuv_test::MonthlyTest {
protected:
    void SetUp() override {
        MonthlyTest::SetUp();
        start_monthly(120);
        st.DESCALE = 1.0f;
        st.SERNAME = "FINAL";
        st.TITLE10 = "OF THE RATIO TO FIRST TREND";
        ASSERT_EQ(common::units().open_file(mikuv::kDatUnit, "F.DAT", false), 0);
    }
    // TRIPLE on turns at the given observations; returns NT after it.
    int triple(const std::vector<int>& obs) {
        common::Vec<int, mikuv::kTurnCap> yr, mo;
        for (std::size_t i = 0; i < obs.size(); ++i) mikuv::CONVR(obs[i], yr(static_cast<int>(i) + 1), mo(static_cast<int>(i) + 1));
        int nt = static_cast<int>(obs.size());
        mikuv::TRIPLE(yr, mo, nt);
        return nt;
    }
    std::vector<std::string> dat() {
        common::units().close(mikuv::kDatUnit);
        return test_support::lines_of(dir.read("F.DAT"));
    }
    // The first record after the phase table's heading.
    std::string first_phase_record(const std::vector<std::string>& lines) {
        for (std::size_t i = 0; i + 2 < lines.size(); ++i)
            if (lines[i].find("PHASE: FROM YEAR") != std::string::npos) return lines[i + 2];
        return {};
    }
};

TEST_F(FinalTrend, ConstantSeriesIsItsOwnTrend) {
    for (int i = 1; i <= 120; ++i) st.XDATA(i) = 20000.0f;
    st.DESCALE = 0.5f;
    // The first turn 6 months after the first observation: only turns bound phases.
    EXPECT_EQ(triple({7, 30, 55, 80}), 4);
    for (int i = 1; i <= 120; ++i) {
        EXPECT_NEAR(st.XDEV(i), 100.0f, 2e-3) << i;
        EXPECT_NEAR(st.XDATA(i), 20000.0f, 0.5f) << i;
    }
    EXPECT_EQ(st.NOBS, 120);
    const auto lines = capture.listing();
    EXPECT_EQ(first_phase_record(lines).substr(0, 16), std::string(14, ' ') + " 0");
    EXPECT_TRUE(contains(lines, "PERCENT CHANGE IN FINAL TREND, ANNUAL RATE"));
    EXPECT_TRUE(contains(lines, "  1975         0.0      0.0      0.0"));
    // The .DAT trend: 120 values and 6 more, in the units as read (scaled back by one half).
    const auto trend = dat();
    ASSERT_EQ(trend.size(), 11u);
    EXPECT_EQ(trend[0], "  1970    10000.00 10000.00 10000.00 10000.00 10000.00 10000.00 10000.00 10000.00 10000.00"
                        " 10000.00 10000.00 10000.00");
    EXPECT_EQ(trend[10], "  1980    10000.00 10000.00 10000.00 10000.00 10000.00 10000.00");
}

TEST_F(FinalTrend, StartOfTheSeriesBecomesABoundaryAfterSixMonths) {
    for (int i = 1; i <= 120; ++i) st.XDATA(i) = 20000.0f;
    EXPECT_EQ(triple({8, 30, 55, 80}), 6);
    EXPECT_EQ(first_phase_record(capture.listing()).substr(0, 42),
              std::string(14, ' ') + " 1" + std::string(7, ' ') + "1970  1     1970  8");
}

TEST_F(FinalTrend, SteadyGrowthGivesItsAnnualRate) {
    // log X is a straight line: phase and triplet averages lie on it, the
    // step slopes and the end slope are ln g and the 12-term average is the
    // line half a month back, so the ratio is 100 / sqrt(g) everywhere
    // (closed form) and the annual growth 100 (g^12 - 1) = 6.17 % for g = 1.005.
    const double g = 1.005;
    for (int i = 1; i <= 120; ++i) st.XDATA(i) = static_cast<float>(10000.0 * std::pow(g, i));
    triple({10, 30, 50, 70, 90});
    // Inside; the geometric ends of the 12-term average are close to the line.
    for (int i = 7; i <= 114; ++i) EXPECT_NEAR(st.XDEV(i), 100.0 * std::sqrt(g), 5e-3) << i;
    for (int i = 1; i <= 120; ++i) EXPECT_NEAR(st.XDEV(i), 100.0 * std::sqrt(g), 2e-2) << i;
    const auto lines = capture.listing();
    EXPECT_TRUE(contains(lines, "  1974         6.2      6.2      6.2      6.2      6.2      6.2      6.2"));
    // The six extension values continue the last monthly change.
    const auto trend = dat();
    ASSERT_EQ(trend.size(), 11u);
    auto value = [&](int row, int k) { return std::stod(trend[static_cast<std::size_t>(row)].substr(9 + 9 * (k - 1), 9)); };
    const double step = value(9, 12) - value(9, 11);
    for (int j = 1; j <= 6; ++j) EXPECT_NEAR(value(10, j), value(9, 12) + j * step, 0.02) << j;
}

TEST_F(FinalTrend, QuarterlyBoundariesAreMiddleMonths) {
    st.PERIOD = 2;
    st.PERLETTER = "Q";
    for (int i = 1; i <= 120; ++i) st.XDATA(i) = 20000.0f;
    // Turns in March 1970... quarter 1 of 1971 has its middle month in February.
    common::Vec<int, mikuv::kTurnCap> yr, mo;
    const int quarters[4][2] = {{1970, 3}, {1971, 4}, {1973, 2}, {1975, 1}};
    for (int i = 0; i < 4; ++i) {
        yr(i + 1) = quarters[i][0];
        mo(i + 1) = quarters[i][1];
    }
    int nt = 4;
    mikuv::TRIPLE(yr, mo, nt);
    EXPECT_EQ(mo(1), 8);
    EXPECT_EQ(mo(4), 2);
    EXPECT_EQ(nt, 6);
    for (int i = 1; i <= 120; ++i) EXPECT_NEAR(st.XDEV(i), 100.0f, 2e-3) << i;
}

TEST(IntegerPower, RepeatedSquaring) {
    EXPECT_EQ(mikuv::integer_power(2.0f, 12), 4096.0f);
    EXPECT_EQ(mikuv::integer_power(3.0f, 4), 81.0f);
    EXPECT_EQ(mikuv::integer_power(1.5f, 1), 1.5f);
    EXPECT_EQ(mikuv::integer_power(1.5f, 0), 1.0f);
}

}  // namespace
