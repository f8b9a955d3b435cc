// The one-year centred average of the forecast correction factors and the
// factors themselves. Expected values: numpy (tests/data/nerfa/levels_reference.py,
// by convolution with a pre-sample of ones and shrinking end windows) and the
// hand values of the design notes for X(i) = 1 + 0.01 i.
#include "nerfa/analysis/forecast_correction.hpp"

#include <gtest/gtest.h>

#include <vector>

#include "nerfa/blocks/reset_blocks.hpp"
#include "nerfa/blocks/run.hpp"
#include "tests/nerfa/analysis/levels_reference.hpp"

namespace nerfa {
namespace {

class NerfaForecastCorrection : public ::testing::Test {
protected:
    void SetUp() override { reset_blocks(); }
};

TEST_F(NerfaForecastCorrection, SmoothingMatchesNumpy) {
    struct Case {
        int S, N;
        bool squared;
        const char* key;
    };
    const Case cases[] = {
        {12, 8, false, "SMRFACT S12 N8"},  // 1.0204167, 1.0266667, 1.032, 1.04, ...
        {4, 8, false, "SMRFACT S4 N8"},    // 1.01125, then X unchanged
        {3, 8, false, "SMRFACT S3 N8"},    // unchanged
        {12, 4, false, "SMRFACT S12 N4"},  // shorter than half a year
        {5, 3, true, "SMRFACT S5 N3"},
    };
    for (const Case& c : cases) {
        common::Vec<double, 50> X;
        X.fill(7.0);
        for (int i = 1; i <= c.N; ++i) X(i) = c.squared ? (1 + 0.01 * i) * (1 + 0.01 * i) : 1 + 0.01 * i;
        SMRFACT(X, c.N, c.S);
        const std::vector<double> want = nerfa_test::levels_reference("", c.key);
        ASSERT_EQ(want.size(), static_cast<std::size_t>(c.N)) << c.key;
        for (int i = 1; i <= c.N; ++i) EXPECT_NEAR(X(i), want[i - 1], 1e-14) << c.key << " " << i;
        EXPECT_EQ(X(c.N + 1), 7.0) << "only X(1 .. N) changes";
    }
}

TEST_F(NerfaForecastCorrection, OnesStayOnesAndPeriodOneChangesNothing) {
    common::Vec<double, 50> X;
    for (int S : {1, 2, 3, 4, 12}) {
        X.fill(1.0);
        SMRFACT(X, 24, S);
        for (int i = 1; i <= 24; ++i) EXPECT_DOUBLE_EQ(X(i), 1.0);
    }
    for (int i = 1; i <= 5; ++i) X(i) = i * i;
    SMRFACT(X, 5, 1);
    for (int i = 1; i <= 5; ++i) EXPECT_EQ(X(i), i * i);
    // S = 2 (hand): Y(N) = W(N), Y(i) = (W(i-1) + 2 W(i) + W(i+1)) / 4, W(0) = 1.
    SMRFACT(X, 5, 2);
    EXPECT_DOUBLE_EQ(X(5), 25.0);
    EXPECT_DOUBLE_EQ(X(4), (9 + 32 + 25) / 4.0);
    EXPECT_DOUBLE_EQ(X(1), (1 + 2 + 4) / 4.0);
    SMRFACT(X, 0, 12);  // nothing to smooth
}

TEST_F(NerfaForecastCorrection, FactorsAreSavedOverCurrentForecastsSmoothed) {
    common::Vec<double, 60> x;
    for (int t = 1; t <= 60; ++t) x(t) = 2.0;
    FCSTCORR.fill(9.0);
    for (int i = 1; i <= 8; ++i) APPROXSAVE.SAVEDFC(i) = 2.0 * (1 + 0.01 * i);
    x(10 + 3) = 0.0;                 // a zero forecast: factor 1
    APPROXSAVE.SAVEDFC(3) = 5.0;
    form_forecast_correction(x, 10, 8, 3);
    // Ratios 1.01, 1.02, 1 (zero forecast), 1.04, ..., 1.08, then the 3-term
    // average with W(0) = 1 (hand).
    EXPECT_DOUBLE_EQ(FCSTCORR(8), 1.08);
    EXPECT_DOUBLE_EQ(FCSTCORR(1), (1.0 + 1.01 + 1.02) / 3);
    EXPECT_DOUBLE_EQ(FCSTCORR(3), (1.02 + 1.0 + 1.04) / 3);
    EXPECT_EQ(FCSTCORR(9), 9.0);
}

}  // namespace
}  // namespace nerfa
