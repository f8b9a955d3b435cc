// Span of the short moving average and replacement of extreme values.
#include "mikuv/smoothing_step.hpp"
#include "mikuv/smoothing.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "tests/mikuv/mikuv_test_support.hpp"

namespace {

using mikuv_test::contains;

TEST(SpanRule, LargestRatioNotAboveOneOrElseTheSmallest) {
    struct Case { float r[8]; int span; };
    // By hand: q = r - 1 for r <= 1, r - 51 above.
    const Case cases[] = {
        {{1.8f, 1.2f, 0.9f, 0.7f, 0.6f, 0.5f, 0.5f, 0.5f}, 3},  // q = -49.2, -49.8, -0.1, -0.3, -0.4
        {{1.8f, 1.2f, 0.9f, 0.7f, 0.6f, 0.5f, 0.5f, 1.01f}, 6},  // r(8) above 1
        {{1.8f, 1.2f, 0.9f, 0.7f, 0.6f, 0.5f, 0.5f, 1.0f}, 3},   // r(8) = 1 is not above 1
        {{0.2f, 0.4f, 0.6f, 0.8f, 1.0f, 0.5f, 0.5f, 0.5f}, 5},   // exactly 1 counts as not above
        {{1.9f, 1.5f, 1.2f, 1.1f, 1.3f, 0.5f, 0.5f, 0.5f}, 4},   // all above 1: the smallest
        {{0.5f, 0.5f, 0.3f, 0.2f, 0.1f, 0.5f, 0.5f, 0.5f}, 1},   // ties: the first
    };
    for (const Case& c : cases) EXPECT_EQ(mikuv::span_from_ratios(c.r), c.span) << c.r[0] << " " << c.r[4];
}

class Extremes : public mikuv_test::MonthlyTest {
protected:
    void SetUp() override {
        MonthlyTest::SetUp();
        start_monthly(120);
        st.SIGBAND = 3.5f;
        st.PRINTOPT = 2;
        st.SPAN = 4;  // given: the span ratios are not computed
        for (int i = 1; i <= 120; ++i)
            st.XDEV(i) = 100.0f + 5.0f * static_cast<float>(std::sin(2 * 3.141592653589793 * i / 48.0));
    }
};

TEST_F(Extremes, AnOutlierIsReplacedByTheSpencerCurve) {
    st.XDEV(50) += 8.0f;
    st.XDEV(1) += 8.0f;  // an end point is never extreme
    int stage = 0;
    mikuv::smoothing_step(stage);
    EXPECT_EQ(stage, 2);
    const auto lines = capture.listing();
    EXPECT_TRUE(contains(lines, "     EXTREME OBSERVATIONS AND THEIR SUBSTITUTES"));
    int extreme_lines = 0;
    for (const auto& l : lines) {
        if (l.rfind("   50  1974     2", 0) == 0) ++extreme_lines;
        EXPECT_NE(l.rfind("    1  1970     1", 0), 0u) << l;
    }
    EXPECT_EQ(extreme_lines, 1);
    EXPECT_FALSE(contains(lines, "NO EXTREME VALUES"));
    EXPECT_EQ(st.SPAN, 4);
}

TEST_F(Extremes, NoExtremesOnAConstantCurve) {
    // The standard deviation is 0, so the band is the mean itself: values on
    // the band are not extreme.
    for (int i = 1; i <= 120; ++i) st.XDEV(i) = 100.0f;
    int stage = 0;
    mikuv::smoothing_step(stage);
    const auto lines = capture.listing();
    EXPECT_TRUE(contains(lines, "      NO EXTREME VALUES BEYOND 3.5  SIGMA"));
    EXPECT_TRUE(contains(lines, "     MEAN OF RATIOS TO SPENCER CURVE=   100.00     STD.DEV. =      0.000"));
    for (int i = 1; i <= 120; ++i) {
        EXPECT_EQ(st.XSPENB(i), 100.0f);
        EXPECT_EQ(st.XSMOOTH(i), 100.0f);
    }
}

TEST_F(Extremes, AFlatDifferenceHasNoRatiosToItsSpencerCurve) {
    // A flat series dated as differences from its trend: the deviation and
    // its Spencer curve are 0 everywhere, so no ratio to the curve is
    // defined (0/0): the mean and standard deviation are reported as not
    // defined, nothing is extreme, and the span ratios (neither curve
    // changes: each counts as 1, so by the span rule k = 1, raised to 3)
    // give span 3.
    for (int i = 1; i <= 120; ++i) st.XDEV(i) = 0.0f;
    st.DEVIATION = 1;
    st.SPAN = 0;
    int stage = 0;
    mikuv::smoothing_step(stage);
    const auto lines = capture.listing();
    EXPECT_TRUE(contains(lines, "     MEAN OF RATIOS TO SPENCER CURVE= NOT DEFINED     STD.DEV. = NOT DEFINED"));
    EXPECT_TRUE(contains(lines, "      NO EXTREME VALUES BEYOND 3.5  SIGMA"));
    for (const auto& l : lines) {
        EXPECT_EQ(l.find("NaN"), std::string::npos) << l;
        EXPECT_EQ(l.find("Inf"), std::string::npos) << l;
    }
    EXPECT_EQ(st.SPAN, 3);
    for (int i = 1; i <= 120; ++i) {
        EXPECT_EQ(st.XSPENB(i), 0.0f);
        EXPECT_EQ(st.XSMOOTH(i), 0.0f);
    }
}

TEST_F(Extremes, SpanOfOneIsRaisedToThreeAndTheDetrendedPassIsFinal) {
    // The span ratios of this sine against its Spencer curve, from the
    // numpy reference (tests/data/mikuv/dating_reference.py): 0.0382,
    // 0.0285, 0.0206, 0.0152, 0.0120 for k = 1..5, 0.0080 for k = 8. All
    // are below 1 and the largest is r(1): span 1, raised to 3.
    st.SPAN = 0;
    st.DETRENDING = 1;
    st.PRINTOPT = 0;
    int stage = 0;
    mikuv::smoothing_step(stage);
    EXPECT_EQ(st.SPAN, 3);
    EXPECT_EQ(st.FINALPASS, 1);
    EXPECT_TRUE(capture.listing().empty());
    const float expected[8] = {0.0382497f, 0.0284965f, 0.0205723f, 0.0152062f,
                               0.0119802f, 0.0099836f, 0.0087613f, 0.0079754f};
    static mikuv::Series R;
    mikuv::SPECV(st.XDEV, st.XSMOOTH, R);
    float r[8];
    mikuv::span_ratios(R, r);
    for (int k = 0; k < 8; ++k) EXPECT_NEAR(r[k], expected[k], 2e-6f) << "r(" << k + 1 << ")";
}

class SpanRatios : public mikuv_test::MonthlyTest {};

TEST_F(SpanRatios, ByHandOnAGeometricCurveAndAnAlternatingIrregular) {
    // Curve S(j) = 2^j, series S(j) times 1 (odd j) or 1.25 (even j): the
    // irregular R is 100, 125, 100, ... By hand, over j = 1 .. 20 - k:
    // B(k) = (20 - k)(2^k - 1) 100; A(k) = 0 for even k; for odd k each odd
    // j adds 25 and each even j 20. With R(3) = 0 the terms j = 3 are left
    // out of A and the term that ends at 3 adds |0 - 1| 100.
    struct Case {
        bool zero_at_3;
        float r1, r2, r3;
    };
    const Case cases[] = {
        {false, 430.0f / 1900.0f, 0.0f, 385.0f / 11900.0f},
        {true, 485.0f / 1900.0f, 100.0f / 5400.0f, 360.0f / 11900.0f},
    };
    for (const Case& c : cases) {
        mikuv::reset_blocks();
        start_monthly(20);
        for (int j = 1; j <= 20; ++j) {
            st.XSMOOTH(j) = std::ldexp(1.0f, j);
            st.XDEV(j) = st.XSMOOTH(j) * (j % 2 == 0 ? 1.25f : 1.0f);
        }
        if (c.zero_at_3) st.XDEV(3) = 0.0f;
        static mikuv::Series R;
        float r[8];
        mikuv::span_ratios(R, r);
        EXPECT_NEAR(r[0], c.r1, 1e-5f * c.r1) << c.zero_at_3;
        EXPECT_NEAR(r[1], c.r2, 1e-5f * c.r2 + 1e-7f) << c.zero_at_3;
        EXPECT_NEAR(r[2], c.r3, 1e-5f * c.r3) << c.zero_at_3;
        EXPECT_EQ(mikuv::span_from_ratios(r), 1) << c.zero_at_3;
    }
}

TEST_F(SpanRatios, PairsAtAZeroOfTheSpencerCurveAreLeftOut) {
    // The curve and series above with the Spencer curve 0 at j = 3: the
    // pairs (2, 3) and (3, 4) of k = 1 and (1, 3), (3, 5) of k = 2 leave both
    // sums, (3, 6) of k = 3 too (j = 3 - k < 1 does not exist). By hand:
    // A(1) = 430 - 20 - 25, B(1) = 17 * 100; B(2) = 16 * 300; A(3) = 385 - 25,
    // B(3) = 16 * 700.
    start_monthly(20);
    for (int j = 1; j <= 20; ++j) {
        st.XSMOOTH(j) = std::ldexp(1.0f, j);
        st.XDEV(j) = st.XSMOOTH(j) * (j % 2 == 0 ? 1.25f : 1.0f);
    }
    st.XSMOOTH(3) = 0.0f;
    static mikuv::Series R;
    float r[8];
    mikuv::span_ratios(R, r);
    EXPECT_NEAR(r[0], 385.0f / 1700.0f, 1e-5f);
    EXPECT_EQ(r[1], 0.0f);
    EXPECT_NEAR(r[2], 360.0f / 11200.0f, 1e-6f);
    for (float x : r) EXPECT_TRUE(std::isfinite(x));
}

TEST_F(SpanRatios, AFlatSpencerCurve) {
    // Neither the series nor its curve changes: every ratio counts as 1 (span
    // 1 by the rule). A series that rises over a curve that does not: every
    // ratio is unbounded, r(8) is above 1 and the span is 6.
    struct Case { bool rising; float r; int span; };
    const Case cases[] = {{false, 1.0f, 1}, {true, std::numeric_limits<float>::infinity(), 6}};
    for (const Case& c : cases) {
        start_monthly(30);
        for (int j = 1; j <= 30; ++j) {
            st.XSMOOTH(j) = 5.0f;
            st.XDEV(j) = c.rising ? 5.0f + static_cast<float>(j) : 5.0f;
        }
        static mikuv::Series R;
        float r[8];
        mikuv::span_ratios(R, r);
        for (int k = 0; k < 8; ++k) EXPECT_EQ(r[k], c.r) << c.rising << " r(" << k + 1 << ")";
        EXPECT_EQ(mikuv::span_from_ratios(r), c.span) << c.rising;
    }
}

}  // namespace
