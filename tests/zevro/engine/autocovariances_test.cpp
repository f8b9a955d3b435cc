// Theoretical ARMA autocovariances with innovation variance 1.
//
// Reference values marked "R" come from R 4.2.2:
//   acv <- function(ar, ma, lag) (1 + sum(ARMAtoMA(ar, ma, 2000)^2)) * ARMAacf(ar, ma, lag.max = lag)
// R writes x_t = ar x_(t-1) + a_t + ma a_(t-1), so ZEVRO's phi = (1, -ar) and
// theta = (1, ma).
#include "zevro/engine/autocovariances.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/listing_capture.hpp"
#include "zevro/blocks/reset_blocks.hpp"

namespace {

using common::Vec;

Vec<double, 150> poly(const std::vector<double>& v, double rest = 0.0) {
    Vec<double, 150> p;
    p.fill(rest);
    for (std::size_t i = 0; i < v.size(); ++i) p(static_cast<int>(i) + 1) = v[i];
    return p;
}

class AutocovariancesTest : public ::testing::Test {
protected:
    void SetUp() override { zevro::reset_blocks(); }
    test_support::ListingCapture cap_;
};

TEST_F(AutocovariancesTest, AgainstIndependentValues) {
    struct Case {
        const char* what;
        std::vector<double> theta;
        int q;
        std::vector<double> phi;
        int p;
        std::vector<double> want;  // gamma_0 .. gamma_ng
    };
    const Case cases[] = {
        // hand: 1 + 0.16, 0.4, then 0
        {"MA(1), hand", {1, 0.4}, 1, {1}, 0, {1.16, 0.4, 0, 0}},
        // hand: 1/(1 - 0.25), each further lag half the one before
        {"AR(1), hand", {1}, 0, {1, -0.5}, 1, {4.0 / 3, 2.0 / 3, 1.0 / 3, 1.0 / 6}},
        {"ARMA(1,1), R", {1, 0.3}, 1, {1, -0.5}, 1,
         {1.853333333333333, 1.226666666666667, 0.613333333333333, 0.306666666666667}},
        {"AR(2), R", {1}, 0, {1, -0.5, 0.3}, 2,
         {1.289682539682540, 0.496031746031746, -0.138888888888889, -0.218253968253968}},
        {"ARMA(1,3), R", {1, 0.2, -0.1, 0.05}, 3, {1, -0.7}, 1,
         {2.438431372549019, 1.843401960784313, 1.235381372549019, 0.914766960784313, 0.640336872549019}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        auto theta = poly(k.theta);
        auto phi = poly(k.phi);
        Vec<double, 150> g;
        g.fill(99.0);
        const int ng = static_cast<int>(k.want.size()) - 1;
        zevro::FUGAUT(theta, k.q, phi, k.p, g, ng);
        for (int i = 1; i <= ng + 1; ++i) EXPECT_NEAR(g(i), k.want[i - 1], 1e-12) << "lag " << i - 1;
        EXPECT_EQ(g(ng + 2), 99.0);
    }
    EXPECT_TRUE(cap_.listing().empty());
}

TEST_F(AutocovariancesTest, SeasonalModelAgainstR) {
    // (1 - 0.6B) x = (1 - 0.4B)(1 - 0.6B^12) a: theta has degree 13.
    std::vector<double> th(14, 0.0);
    th[0] = 1;
    th[1] = -0.4;
    th[12] = -0.6;
    th[13] = 0.24;
    auto theta = poly(th);
    auto phi = poly({1, -0.6}, 5.0);  // beyond its degree: zero-filled up to M + 1 = 14
    Vec<double, 150> g;
    zevro::FUGAUT(theta, 13, phi, 1, g, 13);
    const double want[] = {1.44396602839039989, 0.32182816550912013, 0.19217781343027207,
                           0.11377487826616324};
    for (int k = 0; k <= 3; ++k) EXPECT_NEAR(g(k + 1), want[k], 1e-12) << "lag " << k;
    EXPECT_NEAR(g(13), -0.63632929087468781, 1e-12);
    EXPECT_NEAR(g(14), -0.14179757452481270, 1e-12);
    for (int k = 3; k <= 14; ++k) EXPECT_EQ(phi(k), 0.0) << k;
    EXPECT_EQ(phi(15), 5.0);
    EXPECT_EQ(phi(2), -0.6);
}

TEST_F(AutocovariancesTest, MovingAverageTermsBeyondTheLastLag) {
    // p = 0, q = 2 > ng = 1: all three covariances are written
    // (hand: 1 + 0.16 + 0.04, 0.4 + 0.08, 0.2).
    auto theta = poly({1, 0.4, 0.2});
    auto phi = poly({1});
    Vec<double, 150> g;
    g.fill(99.0);
    zevro::FUGAUT(theta, 2, phi, 0, g, 1);
    EXPECT_NEAR(g(1), 1.2, 1e-15);
    EXPECT_NEAR(g(2), 0.48, 1e-15);
    EXPECT_NEAR(g(3), 0.2, 1e-15);
    EXPECT_EQ(g(4), 99.0);
}

TEST_F(AutocovariancesTest, ThetaIsZeroFilledWhenTheArPartIsLonger) {
    // AR(2) with theta = (1) and garbage after it: elements 2 and 3 are
    // cleared first, so the result is that of the AR(2) above (R).
    auto theta = poly({1}, 7.0);
    auto phi = poly({1, -0.5, 0.3});
    Vec<double, 150> g;
    zevro::FUGAUT(theta, 0, phi, 2, g, 1);
    EXPECT_EQ(theta(2), 0.0);
    EXPECT_EQ(theta(3), 0.0);
    EXPECT_EQ(theta(4), 7.0);
    EXPECT_NEAR(g(1), 1.289682539682540, 1e-12);
    EXPECT_NEAR(g(2), 0.496031746031746, 1e-12);
}

TEST_F(AutocovariancesTest, SingularSystemIsReportedAndStillReturns) {
    // phi = (1 - B)(1 + 0.5B + B^2) has all its roots on the unit circle; the
    // last diagonal element of the factor comes out exactly 0.
    for (int call = 1; call <= 2; ++call) {
        auto theta = poly({1, 0.5});
        auto phi = poly({1, -0.5, 0.5, -1});
        Vec<double, 150> g;
        zevro::FUGAUT(theta, 1, phi, 3, g, 3);
        const auto lines = cap_.listing();
        ASSERT_EQ(lines.size(), 1u) << "call " << call;
        EXPECT_EQ(lines[0], " IFLAG = 1 IN FUGAUT ");
    }
}

}  // namespace
