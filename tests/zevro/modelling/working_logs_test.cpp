// Logarithms of the working series.
#include "zevro/modelling/working_logs.hpp"

#include <gtest/gtest.h>

#include "zevro/blocks/reset_blocks.hpp"
#include "zevro/blocks/series.hpp"

namespace {

using namespace zevro;

class WorkingLogsTest : public ::testing::Test {
protected:
    void SetUp() override { reset_blocks(); }
};

TEST_F(WorkingLogsTest, LogarithmsOfTheLevels) {
    // R: log(c(100, 200, 50)) = 4.6051701859880918 5.2983173665480363 3.9120230054281460
    const double lev[5] = {100, 200, -99999, 50, 80};
    // Five values are stored but N will be 4, so the fifth shows whether a write runs past the
    // span.
    for (int t = 1; t <= 5; ++t) {
        SERIESBLK.XLEV(t) = lev[t - 1];
        REGMAT(t, 1) = lev[t - 1];
        SERIESBLK.XWORK(t) = lev[t - 1];
    }
    // Logs taken from column 1 instead of XLEV would fail on the second pass: log(4.605) is about
    // 1.527.
    for (int call = 1; call <= 2; ++call) {  // a second call gives the same result
        SCOPED_TRACE(call);
        TRLOG(4);
        // The missing-value code -99999 has no logarithm and must come through unchanged.
        const double expected[4] = {4.6051701859880918, 5.2983173665480363, -99999, 3.9120230054281460};
        for (int t = 1; t <= 4; ++t) {
            // Between 4 and 8 adjacent doubles lie about 8.9e-16 apart, so 1e-15 allows one step
            // of rounding.
            EXPECT_NEAR(REGMAT(t, 1), expected[t - 1], 1e-15) << t;
            EXPECT_EQ(SERIESBLK.XWORK(t), REGMAT(t, 1)) << t;
        }
        EXPECT_EQ(REGMAT(5, 1), 80.0);  // beyond N
        EXPECT_EQ(SERIESBLK.XWORK(5), 80.0);
    }
}

}  // namespace
