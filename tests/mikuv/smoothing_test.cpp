// Moving averages, Spencer curve and quarter means.
#include "mikuv/smoothing.hpp"

#include <gtest/gtest.h>

#include <cmath>

#include "tests/mikuv/mikuv_test_support.hpp"

namespace {

using mikuv::Series;
using mikuv_test::MikuvTest;

// Small integers: every window sum is exact in single precision, so the
// expected means are the exact sums (by hand) divided once.
float x_of(int i) { return static_cast<float>((i * i) % 17 + 3); }

float mean_x(int a, int b) {
    float s = 0.0f;
    for (int i = a; i <= b; ++i) s += x_of(i);
    return s / static_cast<float>(b - a + 1);
}

using MovingAverage = MikuvTest;

TEST_F(MovingAverage, TwelveTermWindowsAreCutAtBothEnds) {
    Series x, y;
    for (int i = 1; i <= 40; ++i) x(i) = x_of(i);
    y(41) = 7.0f;
    mikuv::MOVAV(12, x, y, 1, 40);
    // Six values before the centre and five after it.
    EXPECT_EQ(y(1), mean_x(1, 6));
    EXPECT_EQ(y(6), mean_x(1, 11));
    EXPECT_EQ(y(7), mean_x(1, 12));
    EXPECT_EQ(y(20), mean_x(14, 25));
    EXPECT_EQ(y(35), mean_x(29, 40));
    EXPECT_EQ(y(36), mean_x(30, 40));
    EXPECT_EQ(y(40), mean_x(34, 40));
    EXPECT_EQ(y(41), 7.0f);  // nothing written beyond the last index
}

TEST_F(MovingAverage, SeventyFiveTermWindowsOverTwoHundredValues) {
    Series x, y;
    for (int i = 1; i <= 200; ++i) x(i) = x_of(i);
    mikuv::MOVAV(75, x, y, 1, 200);
    EXPECT_EQ(y(1), mean_x(1, 38));
    EXPECT_EQ(y(38), mean_x(1, 75));
    EXPECT_EQ(y(100), mean_x(63, 137));
    EXPECT_EQ(y(163), mean_x(126, 200));
    EXPECT_EQ(y(200), mean_x(163, 200));
}

TEST_F(MovingAverage, ExtrapolatedEndsReproduceAGeometricSeries) {
    // x_i = a q^i: every 12-term window sum is geometric in its centre, so the
    // geometric ends continue the interior exactly (closed form below).
    const double a = 50.0, q = 1.01;
    Series x, y;
    const int n = 60;
    for (int i = 1; i <= n; ++i) x(i) = static_cast<float>(a * std::pow(q, i));
    mikuv::MOV3(12, x, y, 1, n);
    for (int t = 1; t <= n; ++t) {
        // mean of a q^i over i = t-6 .. t+5
        double s = 0.0;
        for (int i = t - 6; i <= t + 5; ++i) s += a * std::pow(q, i);
        EXPECT_NEAR(y(t), s / 12.0, 2e-4 * s / 12.0) << "t = " << t;
    }
}

TEST_F(MovingAverage, SpencerCurveKeepsConstantsAndCubicsInside) {
    st.NOBS = 40;
    Series x, y, w;
    for (int i = 1; i <= 40; ++i) x(i) = 250.0f;
    mikuv::SPECV(x, y, w);
    for (int i = 1; i <= 40; ++i) EXPECT_FLOAT_EQ(y(i), 250.0f);

    // The 15 weights reproduce any cubic away from the extended ends.
    auto cubic = [](double t) { return 1000.0 + 3.0 * t - 0.2 * t * t + 0.004 * t * t * t; };
    for (int i = 1; i <= 40; ++i) x(i) = static_cast<float>(cubic(i));
    mikuv::SPECV(x, y, w);
    for (int i = 8; i <= 33; ++i) EXPECT_NEAR(y(i), cubic(i), 2e-3) << "i = " << i;
    // The ends see the mean of the first (last) four values repeated.
    double first = 0.0;
    const double wt[15] = {-3, -6, -5, 3, 21, 46, 67, 74, 67, 46, 21, 3, -5, -6, -3};
    const double head = (cubic(1) + cubic(2) + cubic(3) + cubic(4)) / 4.0;
    for (int k = 0; k < 15; ++k) first += wt[k] * (k < 7 ? head : cubic(k - 6));
    EXPECT_NEAR(y(1), first / 320.0, 2e-3);
}

TEST_F(MovingAverage, QuarterMeans) {
    st.NOBS = 6;
    Series x;
    mikuv_test::fill(x, {1, 2, 3, 7, 8, 9});
    mikuv::QTR(x);
    for (int i = 1; i <= 3; ++i) EXPECT_EQ(x(i), 2.0f);
    for (int i = 4; i <= 6; ++i) EXPECT_EQ(x(i), 8.0f);
}

}  // namespace
