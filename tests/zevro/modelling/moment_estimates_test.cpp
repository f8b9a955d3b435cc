// Method-of-moments starting values of the ARMA parameters.
#include "zevro/modelling/moment_estimates.hpp"

#include <gtest/gtest.h>

#include <vector>

#include "tests/support/listing_capture.hpp"
#include "tests/zevro/engine/model_orders_support.hpp"
#include "zevro/blocks/reset_blocks.hpp"
#include "zevro/blocks/series.hpp"
#include "zevro/engine/differencing.hpp"
#include "zevro/modelling/model_statistics.hpp"

namespace zevro {
namespace {

class EstinmTest : public ::testing::Test {
protected:
    void SetUp() override {
        reset_blocks();
        MODELDIMS.IOUT = 1;
    }
    static void orders(int p, int bp, int q, int bq, int mq) {
        orders_support::set_arma_orders(mq, p, bp, q, bq);
    }
    // Autocovariances c(1), c(2), ... into the correlation work area and
    // their ratios to c0 as autocorrelations.
    static void autocovariances(double c0, const std::vector<double>& c) {
        for (int k = 1; k <= static_cast<int>(c.size()); ++k) {
            corr_column(kCorrAutocov)(k) = c[k - 1];
            corr_column(kCorrAcf)(k) = c[k - 1] / c0;
        }
    }
    void estimate(double c0) { ESTINM(c0, x, ifail); }

    test_support::ListingCapture capture;
    common::Vec<double, 64> x;
    int ifail = -1;
};

// Exact autocovariances (unit innovation variance) from R 4.x, ARMAacf(...)
// times gamma(0); R's AR sign is the opposite of ours, its MA sign the same.
// The model's MA values are reached only as closely as the Newton iteration
// stops (residual norm 1e-4): the expected MA values are those of the same
// iteration redone in numpy (numpy.linalg.solve for each step) on the
// filtered autocovariances, which lie within 4e-5 of the model's.
TEST_F(EstinmTest, ExactAutocovariancesGiveTheModelBack) {
    struct Case {
        const char* model;
        int p, bp, q, bq, mq;
        double c0;
        std::vector<double> c;
        std::vector<double> x;
        double tol;
    };
    const Case cases[] = {
        // ARMAacf(ma = 0.5): 1.25, 0.5; theta 0.5 to six digits.
        {"MA(1)", 0, 0, 1, 0, 12, 1.25, {0.5}, {0.49999984602268915}, 1e-10},
        // ARMAacf(ma = c(-0.4, rep(0, 10), -0.6, 0.24)) * 1.5776; the
        // seasonal parameter is 0.75 (-0.6) - 0.2075.
        {"airline", 0, 0, 1, 1, 12, 1.5776,
         {-0.544, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0.24000000000000005, -0.69600000000000006, 0.24000000000000005, 0},
         {-0.3999994789844583, -0.6574998295544883}, 1e-10},
        // ARMAacf(ar = 0.5, ma = 0.3) * 1.39/0.75: X(1) = -c(2)/c(1).
        {"ARMA(1,1)", 1, 0, 1, 0, 12, 1.8533333333333335,
         {1.2266666666666668, 0.6133333333333334, 0.3066666666666667}, {-0.5, 0.29999793205708547}, 1e-10},
        // ARMAacf(ar = c(0.5, -0.3)) * 1.2896825396825395: Yule-Walker.
        {"AR(2)", 2, 0, 0, 0, 12, 1.28968253968253954,
         {0.49603174603174593, -0.13888888888888884, -0.21825396825396817}, {-0.5, 0.3}, 1e-12},
        // (1 - 0.5 B^4) z = (1 + 0.4 B) e: ARMAacf(ar = c(0, 0, 0, 0.5), ma =
        // 0.4) * 1.5466666666666669. The MA part must be fitted to the series
        // filtered by 1 - 0.5 B^4, the whole seasonal AR polynomial.
        {"(0,0,1)(1,0,0)_4", 0, 1, 1, 0, 4, 1.54666666666666686,
         {0.53333333333333333, 0, 0.26666666666666666, 0.77333333333333343, 0.26666666666666666, 0},
         {-0.5, 0.3999640669669314}, 1e-10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.model);
        SetUp();
        orders(c.p, c.bp, c.q, c.bq, c.mq);
        autocovariances(c.c0, c.c);
        x(5) = 9.0;
        estimate(c.c0);
        EXPECT_EQ(ifail, 0);
        for (int k = 1; k <= static_cast<int>(c.x.size()); ++k) EXPECT_NEAR(x(k), c.x[k - 1], c.tol) << k;
        EXPECT_EQ(x(5), 9.0);  // behind the parameters nothing is written
    }
    EXPECT_TRUE(capture.listing().empty());
}

TEST_F(EstinmTest, AutoregressionAloneNeedsNoFactorisation) {
    // -c(1)/C0 = -1.2/2 (by hand); the MA entries stay 0.
    orders(1, 0, 0, 0, 12);
    autocovariances(2.0, {1.2, 0.9});
    x(2) = 5.0;
    estimate(2.0);
    EXPECT_EQ(ifail, 0);
    EXPECT_DOUBLE_EQ(x(1), -0.6);
    EXPECT_EQ(x(2), 5.0);
}

// Fallback values: theta = (1 - sqrt(1 - 4 r^2)) / (2 r) for a regular MA(1)
// and 0.4 theta - 0.5 for a seasonal one, +-0.9 for |r| >= 0.5, 0 and -0.5 in
// the limit r = 0, -0.1 for every other MA parameter (by hand).
TEST_F(EstinmTest, FallbackValues) {
    struct Case {
        const char* why;
        int q, bq;
        double c0, c1;  // lag-0 and lag-1 autocovariances given
        double r1, r12;
        int ifail;
        std::vector<double> x;
    };
    const Case cases[] = {
        {"negative variance, r(1) = 0.3", 1, 0, -1.0, 0.0, 0.3, 0.0, 0, {(1 - 0.8) / 0.6}},
        {"negative variance, r(1) = 0", 1, 0, -1.0, 0.0, 0.0, 0.0, 0, {0.0}},
        {"negative variance, r(1) = -0.7", 1, 0, -1.0, 0.0, -0.7, 0.0, 0, {-0.9}},
        {"negative variance, r(12) = -0.6", 0, 1, -1.0, 0.0, 0.0, -0.6, 0, {-0.9}},
        {"negative variance, r(12) = 0", 0, 1, -1.0, 0.0, 0.0, 0.0, 0, {-0.5}},
        {"negative variance, r(12) = 0.3", 0, 1, -1.0, 0.0, 0.0, 0.3, 0, {0.4 * (1 - 0.8) / 0.6 - 0.5}},
        {"negative variance, MA(2)", 2, 0, -1.0, 0.0, 0.3, 0.0, 0, {-0.1, -0.1}},
        // |c(1)| > c(0)/2 has no MA(1) factor: 25 Newton steps, then r(1).
        {"no factor", 1, 0, 1.0, 0.8, 0.3, 0.0, 1, {(1 - 0.8) / 0.6}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        SetUp();
        orders(0, 0, c.q, c.bq, 12);
        corr_column(kCorrAutocov)(1) = c.c1;
        corr_column(kCorrAcf)(1) = c.r1;
        corr_column(kCorrAcf)(12) = c.r12;
        estimate(c.c0);
        EXPECT_EQ(ifail, c.ifail);
        for (int k = 1; k <= static_cast<int>(c.x.size()); ++k) EXPECT_NEAR(x(k), c.x[k - 1], 1e-15) << k;
        EXPECT_TRUE(capture.listing().empty());
    }
}

}  // namespace
}  // namespace zevro
