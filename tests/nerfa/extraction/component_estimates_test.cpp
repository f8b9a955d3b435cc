// The derived series of the component estimates after an approximation: the
// forecasts are rescaled to the series' forecasts, except at a period where
// the components add up to nothing (hand calculation: filters of zero
// numerator give zero components).
#include "nerfa/extraction/component_estimates.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "nerfa/blocks/components.hpp"
#include "nerfa/blocks/reset_blocks.hpp"
#include "nerfa/blocks/run.hpp"
#include "nerfa/blocks/series.hpp"

namespace nerfa {
namespace {

TEST(NerfaComponentEstimates, ComponentsThatAddUpToZeroAreLeftAsTheyAre) {
    reset_blocks();
    CompModels& c = COMPMODELS;
    c.PHTOT(1) = 1.0, c.PHTOT(2) = -1.0, c.NPHTOT = 2;
    c.THTOT(1) = 1.0, c.THTOT(2) = -0.5, c.NTHTOT = 2;
    c.NPHIT = 2, c.NPHIS = 1, c.NPHIC = 1;
    SIGEXRESULTS.NPHTOTN = 2;
    SERIESINFO.NZ = 20;
    RUNKEYS.NOADMISS = 2;
    RUNKEYS.PG = 1;
    common::Vec<double, 40> x, y;
    common::Vec<double, 60> fw;
    for (int t = 1; t <= 40; ++t) x(t) = y(t) = 1.0 + 0.1 * t;
    for (int k = 1; k <= 59; ++k) fw(k) = 3.0;
    ASSERT_EQ(estimate_components(x, y, fw, 0.0, 0.0, 1, 0, 3, 1, ListingWord::from_key(1)), 0);
    const SigexResults& s = SIGEXRESULTS;
    for (int t = 21; t <= 23; ++t) {
        EXPECT_EQ(s.TREND(t), 0.0) << t;
        EXPECT_EQ(s.SEASONAL(t), 0.0) << t;
        EXPECT_EQ(s.SA(t), x(t)) << t;
        EXPECT_EQ(s.IRREG(t), 0.0) << t;
    }
    for (int t = 1; t <= 20; ++t) EXPECT_EQ(s.IRREG(t), x(t)) << t;
}

TEST(NerfaComponentEstimates, DegenerateEstimatesAreFoundInTheScaleOfTheLevels) {
    // A series of 10 values between log 2000 and log 3000 (7.6 .. 8.0), or
    // the same values in levels; one period of one component set as the row
    // says, every other estimate sound (trend-cycle the series, factors 0,
    // so that the irregular is minus what the row sets in a factor). Bounds
    // by hand: in logs every component within log 3000 + log 100 = 12.61 of
    // 0 (a factor at most 100 times the series' largest value in levels); in
    // levels 100 times the largest value.
    const double inf = std::numeric_limits<double>::infinity();
    struct Case {
        int lam;
        int component;  // 1 trend-cycle, 2 seasonal, 3 transitory, 4 irregular
        double value;
        bool bounded;
    };
    const double hi = std::log(3000.0), l100 = std::log(100.0);
    const Case cases[] = {
        {0, 1, 60.0, false},             // a trend-cycle of 1e26 in levels
        {0, 1, hi + l100 - 1e-9, true},  // just within a hundredfold
        {0, 1, hi + l100 + 1e-6, false},
        {0, 1, 0.0, true},               // the series all in the irregular (XL = 1)
        {0, 1, -88.0, false},            // 4e-39: only a factor of 1e38 would cancel it
        {0, 3, 104.0, false},            // a factor of 2e45
        {0, 3, 4.98, true},              // the level of a log series near 600 in the transitory
        {0, 2, -l100 - 1e-6, true},      // a factor just below 1/100: within the level
        {0, 2, -hi - l100 - 1e-6, false},
        {0, 2, 4.6, true},               // a factor of 99.5
        {0, 4, hi + l100 + 1e-6, false},
        {0, 4, -hi - l100 + 1e-6, true},
        {0, 2, std::numeric_limits<double>::quiet_NaN(), false},
        {0, 3, -inf, false},
        {1, 1, 60.0 * 3000.0, true},     // levels: 100 times the largest value
        {1, 2, 300001.0, false},
        {1, 3, -inf, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "LAM " << c.lam << " component " << c.component << " " << c.value);
        reset_blocks();
        SERIESINFO.NZ = 10;
        common::Vec<double, 10> x;
        SigexResults& s = SIGEXRESULTS;
        for (int t = 1; t <= 10; ++t) {
            const double level = 2000.0 + 1000.0 * (t - 1) / 9.0;
            x(t) = c.lam == 0 ? std::log(level) : level;
            s.TREND(t) = x(t);
            s.SEASONAL(t) = s.TRANS(t) = s.IRREG(t) = 0.0;
        }
        auto& set = c.component == 1 ? s.TREND : c.component == 2 ? s.SEASONAL : c.component == 3 ? s.TRANS : s.IRREG;
        set(5) = c.value;
        if (c.component != 4) s.IRREG(5) = x(5) - s.TREND(5) - s.SEASONAL(5) - s.TRANS(5);
        EXPECT_EQ(component_estimates_bounded(x, c.lam), c.bounded);
    }
}

TEST(NerfaComponentEstimates, LevelEstimatesStayWithinAHundredfoldOfTheSeriesAsRead) {
    // The series as read: 10 values from 2000 to 3000; trend-cycle and SA
    // series equal to it, seasonal and transitory factors 0, then one
    // estimate at one period set as the row says. Bound by hand: the
    // trend-cycle and the SA series within 100 x 3000 = 300000 in magnitude
    // at every observation, the first and the last included; the seasonal
    // and transitory estimates only finite.
    const double inf = std::numeric_limits<double>::infinity();
    struct Case {
        int component;  // 1 trend-cycle, 2 SA series, 3 seasonal, 4 transitory
        int t;
        double value;
        bool bounded;
    };
    const Case cases[] = {
        {1, 5, 300000.0, true},   {1, 5, 300001.0, false}, {1, 5, -300001.0, false},
        {1, 10, 300001.0, false}, {1, 1, -300001.0, false},
        {2, 5, 300000.0, true},   {2, 5, 300001.0, false}, {2, 10, -300001.0, false},
        {2, 10, -300000.0, true}, {2, 1, 300001.0, false},
        {3, 5, 1e9, true},        {3, 10, std::numeric_limits<double>::quiet_NaN(), false},
        {4, 5, -1e9, true},       {4, 10, -inf, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "component " << c.component << " t " << c.t << " " << c.value);
        reset_blocks();
        SERIESINFO.NZ = 10;
        common::Vec<double, 10> x;
        SigexResults& s = SIGEXRESULTS;
        for (int t = 1; t <= 10; ++t) {
            x(t) = 2000.0 + 1000.0 * (t - 1) / 9.0;
            s.TREND(t) = s.SA(t) = x(t);
            s.SEASONAL(t) = s.TRANS(t) = 0.0;
        }
        auto& set = c.component == 1 ? s.TREND : c.component == 2 ? s.SA : c.component == 3 ? s.SEASONAL : s.TRANS;
        set(c.t) = c.value;
        EXPECT_EQ(level_estimates_bounded(x), c.bounded);
    }
}

}  // namespace
}  // namespace nerfa
