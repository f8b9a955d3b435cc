// Hannan-Rissanen starting values of the ARMA parameters.
#include "zevro/modelling/initial_estimates.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "tests/support/listing_capture.hpp"
#include "tests/zevro/engine/model_orders_support.hpp"
#include "zevro/blocks/reset_blocks.hpp"
#include "zevro/blocks/series.hpp"
#include "zevro/engine/differencing.hpp"

namespace zevro {
namespace {

using Lines = std::vector<std::string>;

// Uniform noise on [-0.5, 0.5) from the linear congruential generator
// s := (1103515245 s + 12345) mod 2^31, exactly as the reference scripts
// (numpy) draw it.
struct Noise {
    std::uint64_t s;
    explicit Noise(std::uint64_t seed) : s(seed) {}
    double next() {
        s = (1103515245ULL * s + 12345ULL) % 2147483648ULL;
        return static_cast<double>(s) / 2147483648.0 - 0.5;
    }
};

const Lines kFailureLines = {"", "SOME INITIAL ESTIMATES CANNOT BE OBTAINED ", "",
                             "          DEFAULT VALUES USED             ", ""};

class EstinTest : public ::testing::Test {
protected:
    void SetUp() override {
        reset_blocks();
        MODELDIMS.IOUT = 0;
        DIFFSPEC.MQ = 12;
    }
    static void orders(int p, int bp, int q, int bq, int mq) {
        orders_support::set_arma_orders(mq, p, bp, q, bq);
    }
    // The differenced series y(1 .. n) in REGMAT column NREGCOL + 2 = 2.
    static void series(const std::vector<double>& y) {
        MODELDIMS.NZEFF = static_cast<int>(y.size());
        for (int t = 1; t <= MODELDIMS.NZEFF; ++t) REGMAT(t, 2) = y[t - 1];
    }
    void estimate() { ESTIN(c0, x, a, a.size(), flag); }

    test_support::ListingCapture capture;
    common::Vec<double, 64> x;
    common::Vec<double, kMaxRows> a;
    double c0 = 0;
    int flag = -1;
};

// (1 - 0.5B + 0.3B^2)^-1 noise, values 61 .. 160 of the recursion from zero
// (seed 31); and (1 - 0.4B)(1 - 0.5B^4) noise, lags 1, 4 and 5 (seed 99),
// values 101 .. 200.
std::vector<double> ar2_series() {
    Noise e(31);
    std::vector<double> z(160, 0.0);
    for (int t = 0; t < 160; ++t) {
        const double v = e.next();
        if (t >= 2) z[t] = 0.5 * z[t - 1] - 0.3 * z[t - 2] + v;
    }
    return {z.begin() + 60, z.end()};
}
std::vector<double> seasonal_ar_series() {
    Noise e(99);
    std::vector<double> z(200, 0.0);
    for (int t = 0; t < 200; ++t) {
        const double v = e.next();
        if (t >= 5) z[t] = 0.4 * z[t - 1] + 0.5 * z[t - 4] - 0.2 * z[t - 5] + v;
    }
    return {z.begin() + 100, z.end()};
}

TEST_F(EstinTest, WhiteNoiseLeavesEverythingAlone) {
    orders(0, 0, 0, 0, 12);
    series(ar2_series());
    x(1) = 7.0;
    flag = 5;
    estimate();
    EXPECT_EQ(x(1), 7.0);
    EXPECT_EQ(flag, 5);
    EXPECT_TRUE(capture.listing().empty());
}

// A pure AR model is one regression of y(t) on -y(t-lag) over t = d0+1 ..
// NZEFF. References, R 4.x: -ar.ols(y, order.max=2, aic=FALSE,
// demean=FALSE, intercept=FALSE)$ar for the AR(2), and coef(lm(z[t] ~ 0 +
// I(-z[t-1]) + I(-z[t-4]) + I(-z[t-5]))), t = 6 .. 100, for (1,0,0)(1,0,0)_4,
// whose lag-5 coefficient only serves the fit.
TEST_F(EstinTest, PureAutoregressionIsOneLeastSquaresFit) {
    // The series enters with a level of 3 that the regression coefficient
    // (a differenced mean column of ones) takes off again.
    orders(2, 0, 0, 0, 12);
    const std::vector<double> y = ar2_series();
    MODELDIMS.NREGCOL = 1;
    MODELDIMS.NZEFF = static_cast<int>(y.size());
    for (int t = 1; t <= MODELDIMS.NZEFF; ++t) {
        REGMAT(t, 3) = y[t - 1] + 3.0;
        REGMAT(t, 4) = 1.0;
    }
    x(3) = 3.0;
    estimate();
    EXPECT_EQ(flag, 0);
    EXPECT_NEAR(x(1), -0.67271275334356273, 1e-12);
    EXPECT_NEAR(x(2), 0.34393133208111543, 1e-12);
    EXPECT_EQ(x(3), 3.0);
    EXPECT_TRUE(capture.listing().empty());

    reset_blocks();
    orders(1, 1, 0, 0, 4);
    series(seasonal_ar_series());
    estimate();
    EXPECT_EQ(flag, 0);
    EXPECT_NEAR(x(1), -0.29731830735097708, 1e-12);
    EXPECT_NEAR(x(2), -0.60400403559796545, 1e-12);
}

// References: a numpy re-computation of the same steps (autocovariances
// about zero with divisor n; the long autoregression by
// scipy.linalg.solve_toeplitz; both regressions by numpy.linalg.lstsq; for
// the mixed model the MA fit again on u(t) = w(t+1) + phi w(t) with
// max(3, 21, trunc((ln 119)^2)) = 22 lags).
TEST_F(EstinTest, MovingAverageAndMixedModelsMatchAnIndependentComputation) {
    struct Case {
        const char* name;
        int p, bp, q, bq;
        std::vector<double> y;
        double x1, x2;
    };
    std::vector<Case> cases;
    {
        // y(t) = e(t) + 0.5 e(t-1), 80 values (seed 2024).
        Noise n(2024);
        std::vector<double> e(81), y(80);
        for (double& v : e) v = n.next();
        for (int t = 0; t < 80; ++t) y[t] = e[t + 1] + 0.5 * e[t];
        cases.push_back({"MA(1)", 0, 0, 1, 0, y, 0.4292288536304973, 0});
    }
    {
        // (1 - 0.6B) z = (1 + 0.3B) e from zero, values 101 .. 220 (seed 77).
        Noise n(77);
        std::vector<double> e(220), z(220, 0.0);
        for (double& v : e) v = n.next();
        for (int t = 1; t < 220; ++t) z[t] = 0.6 * z[t - 1] + e[t] + 0.3 * e[t - 1];
        // The first joint fit gave 0.18974080422227046 for the MA part.
        cases.push_back({"ARMA(1,1)", 1, 0, 1, 0, {z.begin() + 100, z.end()}, -0.651597853065824,
                         0.18776800006294592});
    }
    {
        // (1 - 0.4B)(1 - 0.6B^12) e, 150 values (seed 5); lags 1, 12, 13.
        Noise n(5);
        std::vector<double> e(163), y(150);
        for (double& v : e) v = n.next();
        for (int t = 13; t < 163; ++t) y[t - 13] = e[t] - 0.4 * e[t - 1] - 0.6 * e[t - 12] + 0.24 * e[t - 13];
        cases.push_back({"airline", 0, 0, 1, 1, y, -0.4670124214409863, -0.4269338990863083});
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        reset_blocks();
        orders(c.p, c.bp, c.q, c.bq, 12);
        series(c.y);
        x.fill(0.0);
        flag = -1;
        estimate();
        EXPECT_EQ(flag, 0);
        EXPECT_NEAR(x(1), c.x1, 1e-9);
        if (c.p + c.bp + c.q + c.bq > 1) {
            EXPECT_NEAR(x(2), c.x2, 1e-9);
        }
        EXPECT_EQ(MODELDIMS.NZEFF, static_cast<int>(c.y.size()));
    }
    EXPECT_TRUE(capture.listing().empty());
}

TEST_F(EstinTest, SingularFirstRegressionPrintsEvenInTheReducedListing) {
    orders(1, 0, 0, 0, 12);
    series(std::vector<double>(40, 0.0));
    x(1) = 0.8;
    estimate();
    EXPECT_EQ(flag, 1);
    EXPECT_EQ(x(1), 0.0);
    EXPECT_EQ(capture.listing(), kFailureLines);
}

// y(t) = sin(t/2), t = 1 .. 60, is nearly predictable by its long
// autoregression, so the MA(1) regression on the tiny innovation estimates
// gives a coefficient of about 4.42 (numpy, as above) and the residual
// recursion eps(t) = y(t) - 4.42 eps(t-1) passes 1e10 at t = 18.
TEST_F(EstinTest, DivergentCorrectionKeepsTheFirstRegression) {
    std::vector<double> y(60);
    for (int t = 1; t <= 60; ++t) y[t - 1] = std::sin(0.5 * t);
    for (const int iout : {0, 1}) {
        SCOPED_TRACE(iout);
        reset_blocks();
        orders(0, 0, 1, 0, 12);
        MODELDIMS.IOUT = iout;
        series(y);
        estimate();
        EXPECT_EQ(flag, 1);
        EXPECT_NEAR(x(1), 4.421839493746363, 1e-4);
        EXPECT_EQ(capture.listing(), iout == 1 ? kFailureLines : Lines{});
    }
}

// y(t) = (-1)^t, t = 1 .. 155: the lagged values y(t-1) and y(t-2) of the
// first regression of an ARMA(2,1) are exactly proportional (y(t-2) =
// -y(t-1)), so the coefficients are not determined: the starting values are
// not obtained, and no correcting pass filters with coefficients of rounding
// size (which overflowed and printed a Householder scale of Infinity). The
// AR(1) fit alone is determined: y(t) = b (-y(t-1)) with b = 1 exactly (by
// hand), and so is an ARMA(1,1).
TEST_F(EstinTest, ALaggedValueInTheSpanOfTheOthersLeavesTheStartingValuesUndetermined) {
    std::vector<double> y(155);
    for (int t = 1; t <= 155; ++t) y[t - 1] = t % 2 == 0 ? 1.0 : -1.0;
    struct Case {
        int p, q, flag;
    };
    for (const Case c : {Case{2, 1, 1}, Case{2, 0, 1}, Case{1, 0, 0}}) {
        SCOPED_TRACE(testing::Message() << c.p << " " << c.q);
        reset_blocks();
        DIFFSPEC.MQ = 1;
        orders(c.p, 0, c.q, 0, 1);
        MODELDIMS.IOUT = 1;
        series(y);
        flag = -1;
        estimate();
        EXPECT_EQ(flag, c.flag);
        const Lines lst = capture.listing();
        for (const std::string& r : lst) EXPECT_EQ(r.find("HOUSHOLDER"), std::string::npos) << r;
        if (c.flag == 1) {
            // The AR coefficients keep their default 0 (a mixed model then
            // takes its MA part from the series filtered by that AR).
            ASSERT_GE(lst.size(), kFailureLines.size());
            EXPECT_EQ(Lines(lst.begin(), lst.begin() + 5), kFailureLines);
            for (int k = 1; k <= c.p; ++k) EXPECT_EQ(x(k), 0.0) << k;
        } else {
            EXPECT_TRUE(lst.empty());
            EXPECT_NEAR(x(1), 1.0, 1e-12);
        }
    }
}

TEST_F(EstinTest, ModelTooLargeForTheWorkMatrixIsRefused) {
    // K = 7 + 7 + 49 = 63 columns, 66 with the three work columns.
    orders(0, 0, 7, 7, 12);
    series(ar2_series());
    x(1) = 0.5;
    estimate();
    EXPECT_EQ(flag, 1);
    for (int k = 1; k <= 14; ++k) EXPECT_EQ(x(k), 0.0) << k;
    EXPECT_EQ(capture.listing(), kFailureLines);
}

}  // namespace
// The innovations of the long autoregression are kept for the next calls: a
// repeated fit must give the values of a fit whose innovations were
// computed afresh, to the bit; a series that differs in one value must not
// take the kept innovations of the other; a mixed model (its MA part fits a
// second series in the same call) and the fits after it are as fresh ones.
TEST_F(EstinTest, KeptLongAutoregressionGivesTheFreshFit) {
    struct Fit {
        std::vector<double> x, a;
        double c0;
        int flag;
    };
    auto fit = [&](int p, int q, const std::vector<double>& y) {
        reset_blocks();
        MODELDIMS.IOUT = 0;
        orders(p, 0, q, 0, 12);
        series(y);
        x.fill(0.0);
        a.fill(0.0);
        estimate();
        Fit f{{}, {}, c0, flag};
        for (int k = 1; k <= p + q; ++k) f.x.push_back(x(k));
        for (int t = 1; t <= static_cast<int>(y.size()); ++t) f.a.push_back(a(t));
        return f;
    };
    auto same = [](const Fit& u, const Fit& v) {
        EXPECT_EQ(u.flag, v.flag);
        EXPECT_EQ(u.c0, v.c0);
        ASSERT_EQ(u.x.size(), v.x.size());
        for (std::size_t k = 0; k < u.x.size(); ++k) EXPECT_EQ(u.x[k], v.x[k]) << "x " << k + 1;
        for (std::size_t t = 0; t < u.a.size(); ++t) ASSERT_EQ(u.a[t], v.a[t]) << "a " << t + 1;
    };
    const std::vector<double> y = ar2_series(), other = seasonal_ar_series();
    std::vector<double> nudged = y;
    nudged[37] = std::nextafter(nudged[37], 1.0);

    fit(0, 1, other);  // nothing of y kept
    const Fit fresh = fit(0, 2, y);
    fit(0, 1, other);
    const Fit fresh_nudged = fit(0, 2, nudged);
    const Fit fresh_mixed = fit(1, 1, other);

    fit(0, 2, y);
    same(fit(0, 2, nudged), fresh_nudged);  // one bit apart: computed afresh
    fit(0, 2, y);
    same(fit(0, 2, y), fresh);              // kept
    fit(0, 2, y);
    same(fit(1, 1, other), fresh_mixed);    // two series in one call
    same(fit(0, 2, y), fresh);              // after the mixed model
}

}  // namespace zevro
