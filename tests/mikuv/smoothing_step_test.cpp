// Span of the short moving average and replacement of extreme values.
#include "mikuv/smoothing_step.hpp"

#include <gtest/gtest.h>

#include <cmath>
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

TEST_F(Extremes, SpanIsRaisedToThreeAndTheDetrendedPassIsFinal) {
    st.SPAN = 0;
    st.DETRENDING = 1;
    st.PRINTOPT = 0;
    int stage = 0;
    mikuv::smoothing_step(stage);
    EXPECT_GE(st.SPAN, 3);
    EXPECT_LE(st.SPAN, 6);
    EXPECT_EQ(st.FINALPASS, 1);
    EXPECT_TRUE(capture.listing().empty());
}

}  // namespace
