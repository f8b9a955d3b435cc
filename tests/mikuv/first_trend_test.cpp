// The first trend and the deviation from it.
#include "mikuv/first_trend.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "tests/mikuv/mikuv_test_support.hpp"

namespace {

using mikuv_test::contains;
using mikuv_test::MikuvTest;

class FirstTrend : public MikuvTest {
protected:
    void SetUp() override {
        MikuvTest::SetUp();
        st.PERIOD = 1;
        st.MALEN = 75;
        st.NSTART = 1;
        st.FYEAR = 1970;
        st.SERNAME = "TREND";
    }
};

TEST_F(FirstTrend, RatioToTheExtendedMovingAverage) {
    st.NOBS = 120;
    const double kPi = 3.141592653589793;
    for (int t = 1; t <= 120; ++t)
        st.XDATA(t) = static_cast<float>(1000.0 + 50.0 * std::sin(2 * kPi * t / 40.0) + 2.0 * t);
    int status = -1;
    mikuv::NEWSUB(status);
    EXPECT_EQ(status, 0);
    // Ratios from tests/data/mikuv/first_trend_reference.py (numpy, single precision):
    // geometric ends at 1..37 and 84..120, the 75-term average in between.
    struct Ref { int t; double ratio; };
    const Ref refs[] = {{1, 100.28770446777344}, {10, 104.5391616821289}, {37, 97.79100799560547},
                        {38, 98.47209930419922}, {39, 99.22759246826172}, {60, 100.0},
                        {82, 101.41492462158203}, {83, 102.0760269165039}, {84, 102.64590454101562},
                        {120, 99.92974090576172}};
    for (const Ref& r : refs) EXPECT_NEAR(st.XDEV(r.t), r.ratio, 2e-4) << "t = " << r.t;
}

TEST_F(FirstTrend, ConstantSeriesHasRatiosOfAHundredAndDifferencesOfZero) {
    st.NOBS = 99;
    st.PRINTOPT = 3;
    for (int t = 1; t <= 99; ++t) st.XDATA(t) = 25000.0f;
    int status = -1;
    mikuv::NEWSUB(status);
    EXPECT_EQ(status, 0);
    for (int t = 1; t <= 99; ++t) EXPECT_EQ(st.XDEV(t), 100.0f) << t;
    const auto lines = capture.listing();
    // 99 observations: both pairs of windows coincide (A = Y, B = Z), growth 0.
    EXPECT_TRUE(contains(lines, "     A= 25000.00     B= 25000.00     Y= 25000.00     Z= 25000.00"));
    EXPECT_TRUE(contains(lines, "          0.000000                              0.000000"));

    st.DEVIATION = 1;
    st.NOBS = 99;
    mikuv::NEWSUB(status);
    for (int t = 1; t <= 99; ++t) EXPECT_EQ(st.XDEV(t), 0.0f) << t;
}

TEST_F(FirstTrend, ATrendOfExactlyZeroHasNoRatio) {
    // 240 values of 2 with 30 of -3 at months 100 to 129: every full
    // 75-month window centred on months 92 to 137 holds all 30 of them and
    // sums to 45 x 2 - 30 x 3 = 0 exactly (small integers, exact in single
    // precision); the windows of the growth rates (months 1-99 and 142-240)
    // hold none, so the ends are 2 with growth 0 and no other trend value is
    // 0 or below (by hand: 46 x 2 - 29 x 3 = 5 at months 91 and 138). A
    // ratio to a trend of 0 is not defined: the series is given up. The
    // difference from it is defined: the series is kept, with deviation
    // -3 - 0 at month 110.
    struct Case { int deviation, status; };
    for (const Case c : {Case{0, 3}, Case{1, 0}}) {
        SCOPED_TRACE(c.deviation);
        st.DEVIATION = c.deviation;
        st.NOBS = 240;
        for (int t = 1; t <= 240; ++t) st.XDATA(t) = t >= 100 && t <= 129 ? -3.0f : 2.0f;
        int status = -1;
        mikuv::NEWSUB(status);
        EXPECT_EQ(status, c.status);
        if (c.status == 0) {
            EXPECT_EQ(st.XDEV(110), -3.0f);
            EXPECT_EQ(st.XDEV(1), 0.0f);
        }
    }
}

TEST_F(FirstTrend, TooShortForTheTrend) {
    st.NOBS = 98;
    for (int t = 1; t <= 98; ++t) st.XDATA(t) = 100.0f;
    int status = -1;
    mikuv::NEWSUB(status);
    EXPECT_EQ(status, 2);
    EXPECT_TRUE(contains(capture.listing(),
                         "0 ERROR: NUMBER OF DATA TOO SMALL    98   99 ARE NECESSARY.  JUMP TO THE NEXT SERIES OR EXIT"));
}

TEST_F(FirstTrend, QuarterlySeriesIsSpreadOnTheMonthlyGrid) {
    st.PERIOD = 2;
    st.NOBS = 40;
    for (int k = 1; k <= 40; ++k) st.XDATA(k) = 1000.0f + static_cast<float>(k);
    int status = -1;
    mikuv::NEWSUB(status);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(st.NOBS, 120);
    for (int k = 1; k <= 40; ++k)
        for (int i = 3 * k - 2; i <= 3 * k; ++i) EXPECT_EQ(st.XDATA(i), 1000.0f + static_cast<float>(k)) << i;
    // The deviation is constant within each quarter.
    EXPECT_EQ(st.XDEV(61), st.XDEV(63));
}

TEST_F(FirstTrend, DetrendedSeriesIsItsOwnDeviation) {
    st.DETRENDING = 1;
    st.PRINTOPT = 3;
    st.NOBS = 30;
    for (int t = 1; t <= 30; ++t) st.XDATA(t) = 10000.0f + static_cast<float>(t * t);
    int status = -1;
    mikuv::NEWSUB(status);
    EXPECT_EQ(status, 0);
    for (int t = 1; t <= 30; ++t) EXPECT_EQ(st.XDEV(t), st.XDATA(t));
    const auto lines = capture.listing();
    EXPECT_FALSE(contains(lines, "FIRST TREND)"));
    EXPECT_FALSE(contains(lines, "GROWTH RATE"));
    EXPECT_TRUE(contains(lines, "TIME SERIES DATA"));
}

}  // namespace
