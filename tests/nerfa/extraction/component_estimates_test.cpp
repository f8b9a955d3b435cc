// The derived series of the component estimates after an approximation: the
// forecasts are rescaled to the series' forecasts, except at a period where
// the components add up to nothing (hand calculation: filters of zero
// numerator give zero components).
#include "nerfa/extraction/component_estimates.hpp"

#include <gtest/gtest.h>

#include <cmath>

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

}  // namespace
}  // namespace nerfa
