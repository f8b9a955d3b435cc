// Growth-rate tables. Expected rates are closed forms: a series growing by a
// constant factor g has every rate 100 (g - 1); the dates are worked by hand
// from the observation of the first rate.
#include "nerfa/analysis/growth_rates.hpp"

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

struct Series {
    common::Vec<double, kMaxRows> x, T, A;
    common::Vec<double, 51> wx, wT, wA;
};

class NerfaGrowthRates : public ::testing::Test {
protected:
    void SetUp() override {
        reset_blocks();
        SERIESINFO.YEAR0 = 1990;
        SERIESINFO.PER0 = 1;
        SERIESINFO.MQ = 12;
        SERIESINFO.NPERROW = 12;
    }
    // Series in logs growing 1% a period, SA 2%, trend 3% (levels).
    Series geometric(int n) {
        Series s;
        for (int t = 1; t <= n + 30; ++t) {
            s.x(t) = std::log(100.0) + t * std::log(1.01);
            s.A(t) = 100.0 * std::pow(1.02, t);
            s.T(t) = 100.0 * std::pow(1.03, t);
        }
        return s;
    }
    static int count(const Lines& l, const std::string& what) {
        int c = 0;
        for (const auto& s : l)
            for (std::size_t p = s.find(what); p != std::string::npos; p = s.find(what, p + 1)) ++c;
        return c;
    }
};

TEST_F(NerfaGrowthRates, ThreeTablesFromTheObservationEightBeforeTheEnd) {
    SERIESINFO.NZ = 120;
    Series s = geometric(120);
    nerfa_test::Capture cap;
    RATES(s.x, s.T, s.A, s.wx, s.wT, s.wA, 2, 2, 8, 0, 3);
    const Lines l = cap.listing();
    EXPECT_EQ(count(l, "ORIGINAL SERIES"), 1);
    EXPECT_EQ(count(l, "      SEASONALLY ADJUSTED SERIES"), 1);
    EXPECT_EQ(count(l, "      TREND-CYCLE"), 1);
    // 13 rates each (observations 112 .. 124): 1.01, 1.02, 1.03 growth.
    EXPECT_EQ(count(l, "1.00"), 13);
    EXPECT_EQ(count(l, "2.00"), 13);
    EXPECT_EQ(count(l, "3.00"), 13);
    // Observation 112 is period 4 (April) of 1999: the 1999 row holds the
    // nine rates April .. December, the 2000 row the four of January .. April.
    for (const auto& line : l) {
        if (line.rfind(" 1999", 0) == 0) EXPECT_EQ(count({line}, ".00"), 9) << line;
        if (line.rfind(" 2000", 0) == 0) EXPECT_EQ(count({line}, ".00"), 4) << line;
    }
    EXPECT_EQ(count(l, " 2000"), 3);
    EXPECT_EQ(SERIESINFO.NZ, 120);
    EXPECT_EQ(SERIESINFO.YEAR0, 1990);
    EXPECT_EQ(SERIESINFO.PER0, 1);
}

TEST_F(NerfaGrowthRates, CountsDatesAndAbsentComponents) {
    struct Case {
        int n, F, mq, nperrow, per0, nphit, nphis;
        int rates;          // m = F + F div 2 + 1, fewer when the series is short
        int tables;
        std::string first;  // the year label of the row of the first rate
    };
    const Case cases[] = {
        {120, 0, 12, 12, 1, 2, 2, 1, 3, " 1999"},   // F 0: the rate of observation n, December 1999
        {120, 5, 12, 12, 1, 1, 2, 8, 2, " 1999"},   // observations 115 .. 122; no trend-cycle table
        {120, 8, 12, 12, 1, 2, 1, 13, 2, " 1999"},  // no SA table
        {6, 8, 12, 12, 1, 2, 2, 9, 3, " 1990"},     // n - F < 2: rates of observations 2 .. 10
        {40, 8, 2, 4, 2, 2, 2, 13, 3, " 1998"},     // MQ 2 folds by 4: observation 32 is period 1 of 1998
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.n * 100 + c.F);
        SetUp();
        SERIESINFO.NZ = c.n;
        SERIESINFO.MQ = c.mq;
        SERIESINFO.NPERROW = c.nperrow;
        SERIESINFO.PER0 = c.per0;
        Series s = geometric(c.n);
        nerfa_test::Capture cap;
        RATES(s.x, s.T, s.A, s.wx, s.wT, s.wA, c.nphit, c.nphis, c.F, 0, 0);
        const Lines l = cap.listing();
        EXPECT_EQ(count(l, "1.00"), c.rates);
        EXPECT_EQ(count(l, c.first), c.tables) << "the first rate's row";
        EXPECT_EQ(count(l, "      ORIGINAL SERIES"), 1);
        EXPECT_EQ(count(l, " YEAR "), c.tables);
        EXPECT_EQ(count(l, "2.00"), c.nphis > 1 ? c.rates : 0);
        EXPECT_EQ(count(l, "3.00"), c.nphit > 1 ? c.rates : 0);
        EXPECT_EQ(SERIESINFO.NZ, c.n);
        EXPECT_EQ(SERIESINFO.YEAR0, 1990);
        EXPECT_EQ(SERIESINFO.PER0, c.per0);
    }
}

TEST_F(NerfaGrowthRates, FinalComponentsTakeTheirForecastsFromTheWindows) {
    // Mode 1: levels as given for 1 .. n, forecasts from the windows (slot i
    // at element i + 26); the array values after n are not read.
    SERIESINFO.NZ = 60;
    Series s;
    for (int t = 1; t <= 90; ++t) {
        s.x(t) = t <= 60 ? 100.0 * std::pow(1.05, t) : -1.0;
        s.T(t) = s.A(t) = t <= 60 ? 50.0 * std::pow(1.05, t) : -1.0;
    }
    for (int i = 1; i <= 25; ++i) s.wx(i + 26) = s.wT(i + 26) = s.wA(i + 26) = -7.0;
    for (int i = 1; i <= 4; ++i) {
        s.wx(i + 26) = 100.0 * std::pow(1.05, 60 + i);
        s.wT(i + 26) = s.wA(i + 26) = 50.0 * std::pow(1.05, 60 + i);
    }
    nerfa_test::Capture cap;
    RATES(s.x, s.T, s.A, s.wx, s.wT, s.wA, 2, 2, 4, 1, 2);
    const Lines l = cap.listing();
    EXPECT_EQ(count(l, "5.00"), 3 * 7);  // observations 56 .. 62
    EXPECT_EQ(count(l, "      ORIGINAL SERIES (from ZEVRO)"), 1);
    EXPECT_EQ(count(l, "      FINAL SEASONALLY ADJUSTED SERIES"), 1);
    EXPECT_EQ(count(l, "      FINAL TREND-CYCLE"), 1);
}

}  // namespace
}  // namespace nerfa
