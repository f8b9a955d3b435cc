// The filters in levels: the Kalman filter (IFILT 3) and, where the results
// must be the same, the square-root filter (IFILT 1 and the other values that
// select it), run through the likelihood driver.
//
// Expected values:
//   - dense Gaussian references (dense_gaussian_reference.hpp and
//     levels_model_support.hpp): the differenced series under the stationary
//     ARMA model for complete data; the series less the continuation of its
//     first d values, covariance Lambda Gamma Lambda', restricted to the
//     observed values when some are skipped; Cov(Y_t, Y_s) = sum_i sum_j
//     gamma(t-i-s+j) for an aggregated series Y_t = z_t + ... + z_(t-E);
//   - closed forms for AR(1) 1 + aB (rho = -a): h-step forecast rho^h y_n
//     with variance s2 (1 - rho^(2h)) / (1 - rho^2); an interior missing
//     value rho (y_(t-1) + y_(t+1)) / (1 + rho^2) with mean square error
//     1 / (1 + rho^2);
//   - R 4.2.2 on log(AirPassengers), the airline model (0,1,1)(0,1,1)_12:
//     forecasts from predict() on arima(..., fixed = c(-0.4018268,
//     -0.5569466), transform.pars = FALSE, include.mean = FALSE, kappa = 1e9)
//     and the innovation variance of arima() on the differenced series with
//     the same fixed coefficients (0.0013480969450256, the exact likelihood:
//     SSQ = 131 times it); smoothed values from KalmanSmooth() on
//     makeARIMA(numeric(0), ma, Delta, kappa = 1e9) with observations 30, 31
//     and 100 set to NA, value Z'a and mean square error Z'VZ in units of the
//     innovation variance. (KalmanSmooth on the model that arima() returns
//     starts from the state at the end of the series and gives other values.)
#include "zevro/engine/kalman_filter.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "tests/support/listing_capture.hpp"
#include "tests/zevro/engine/estimation_test_support.hpp"
#include "tests/zevro/engine/levels_model_support.hpp"
#include "zevro/blocks/model.hpp"
#include "zevro/blocks/reset_blocks.hpp"
#include "zevro/blocks/series.hpp"
#include "zevro/blocks/work_areas.hpp"
#include "zevro/engine/forecasts.hpp"

namespace {

namespace ls = levels_support;
namespace ref = dense_reference;
using ref::Matrix;
using ref::Vector;
using zevro::MODELDIMS;
using zevro::WORKMAT;


Vector log_air_passengers() {
    Vector v;
    for (double x : estimation_test::kAirline) v.push_back(std::log(x));
    return v;
}

// Regression columns that vanish over the first d observations, so that
// they need no correction for the initial values: the mean of the model in
// levels (differenced form 1 after the first d) and a wave.
std::vector<Vector> columns(const ls::Model& m, int n, int count) {
    const int d = m.degree();
    const Vector dl = m.delta();
    Vector mean(n, 0.0), wave(n, 0.0);
    for (int t = d; t < n; ++t) {
        double s = 1.0;
        for (int k = 1; k <= d; ++k) s -= dl[k] * mean[t - k];
        mean[t] = s;
        wave[t] = std::cos(0.21 * (t + 1)) + 0.05 * (t + 1);
    }
    std::vector<Vector> X = {mean, wave};
    X.resize(count);
    return X;
}

void expect_relative(double got, double want, double tol, const char* what) {
    EXPECT_NEAR(got, want, tol * std::max(1.0, std::fabs(want))) << what;
}

class KalmanFilterTest : public ::testing::Test {
protected:
    void SetUp() override { zevro::reset_blocks(); }
    test_support::ListingCapture cap_;
};

TEST_F(KalmanFilterTest, CompleteDataGiveTheSameLikelihoodWithEveryFilter) {
    struct Case {
        const char* what;
        ls::Model m;
        int n, ncol;
    };
    const Case cases[] = {
        {"ARMA(2,1), no differencing, a mean", {1, 0, 0, 2, 0, 1, 0, {-0.5, 0.2, 0.4}}, 30, 1},
        {"(1,1,1)(0,1,1)_4, mean and wave", {4, 1, 1, 1, 0, 1, 1, {-0.5, 0.4, -0.6}}, 40, 2},
        {"(0,1,1)(0,1,1)_12, wave", {12, 1, 1, 0, 0, 1, 1, {-0.4, -0.55}}, 60, 1},
        {"(0,3,1): pure MA with d above q+1", {1, 3, 0, 0, 0, 1, 0, {0.5}}, 25, 0},
        // The state covariance of the ARMA part is semidefinite with zero rows
        // inside (MA) or rows dependent to rounding (AR): the square-root
        // filter must still factor it.
        {"(0,1,1)(0,1,0)_4: d five above q+1, a mean", {4, 1, 1, 0, 0, 1, 0, {-0.4}}, 40, 1},
        {"(1,1,0)(0,1,0)_4: AR with d+p above q+1", {4, 1, 1, 1, 0, 0, 0, {-0.5}}, 40, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Vector y = ref::test_series(c.n);
        const auto X = columns(c.m, c.n, c.ncol);
        std::vector<Vector> Xd;
        for (const Vector& col : X) Xd.push_back(ls::difference(c.m, col));
        const Vector w = ls::difference(c.m, y);
        const ref::Fit fit = ref::arma_gls(c.m.theta(), c.m.phi(), w, Xd);
        Vector beta;
        if (c.ncol > 0) {
            const int k = static_cast<int>(w.size());
            beta = ls::gls_estimates(ref::toeplitz(ref::autocovariances(c.m.theta(), c.m.phi(), k), k), w, Xd);
        }
        for (int ifilt : {2, 3, 1, 0, 5}) {
            SCOPED_TRACE(ifilt);
            zevro::reset_blocks();
            if (ifilt == 2)
                ls::load_differenced(c.m, y, X);
            else
                ls::load_levels(c.m, y, X, ifilt);
            const ls::Pass p = ls::run(c.m);
            ASSERT_TRUE(p.ok);
            expect_relative(p.F, fit.objective(), 1e-8, "objective");
            expect_relative(p.SSQ, fit.ssq, 1e-8, "sum of squares");
            EXPECT_NEAR(p.S * p.S * p.SSQ, p.F, 1e-12 * p.F);
            const Vector b = ls::concentrated_estimates(p, c.ncol);
            for (int j = 0; j < c.ncol; ++j) expect_relative(b[j], beta[j], 1e-8, "estimate");
        }
    }
}

TEST_F(KalmanFilterTest, SkippedObservationsGiveTheLikelihoodOfTheObservedValues) {
    struct Case {
        const char* what;
        ls::Model m;
        int n;
        std::vector<int> missing;  // observation numbers
        int ncol;
    };
    const Case cases[] = {
        {"ARMA(1,1), three missing, a mean", {1, 0, 0, 1, 0, 1, 0, {-0.6, 0.3}}, 30, {5, 6, 17}, 1},
        {"(1,1,0)(0,1,1)_4, the first and the last observation used missing", {4, 1, 1, 1, 0, 0, 1, {-0.4, -0.5}},
         40, {6, 20, 40}, 0},
        {"(1,1,0)(0,1,1)_4 with a mean", {4, 1, 1, 1, 0, 0, 1, {-0.4, -0.5}}, 40, {6, 20, 40}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const int d = c.m.degree();
        Vector y = ref::test_series(c.n);
        for (int t : c.missing) y[t - 1] = ls::kMissing;
        const auto X = columns(c.m, c.n, c.ncol);

        // Dense: the observed values after the first d, less the continuation
        // of the first d.
        const Matrix C = ls::levels_covariance(c.m, c.n);
        const Vector cont = ls::continuation(c.m, y);
        std::vector<int> at;
        Vector u;
        std::vector<Vector> Xo(c.ncol);
        for (int t = d; t < c.n; ++t) {
            if (ls::is_missing(y[t])) continue;
            at.push_back(t - d);
            u.push_back(y[t] - cont[t]);
            for (int j = 0; j < c.ncol; ++j) Xo[j].push_back(X[j][t]);
        }
        const Matrix Coo = ls::submatrix(C, at);
        const ref::Fit fit = ref::gls(Coo, u, Xo);
        const Vector beta = c.ncol > 0 ? ls::gls_estimates(Coo, u, Xo) : Vector{};

        for (int ifilt : {3, 1}) {
            SCOPED_TRACE(ifilt);
            zevro::reset_blocks();
            ls::load_levels(c.m, y, X, ifilt);
            const ls::Pass p = ls::run(c.m);
            ASSERT_TRUE(p.ok);
            expect_relative(p.F, fit.objective(), 1e-8, "objective");
            expect_relative(p.SSQ, fit.ssq, 1e-8, "sum of squares");
            const Vector b = ls::concentrated_estimates(p, c.ncol);
            for (int j = 0; j < c.ncol; ++j) expect_relative(b[j], beta[j], 1e-8, "estimate");
            if (c.ncol == 0) {
                // The residuals are the standardised innovations of the
                // observed values in their order; a missing first value
                // leaves no gap.
                ASSERT_EQ(static_cast<int>(fit.standardised.size()), MODELDIMS.NZEFF - MODELDIMS.NSKIP);
                for (std::size_t k = 0; k < fit.standardised.size(); ++k)
                    EXPECT_NEAR(p.E(static_cast<int>(k) + 1), fit.standardised[k], 1e-9) << k;
            }
        }
    }
}

TEST_F(KalmanFilterTest, AggregatedSeriesAndItsUnderlyingValues) {
    // z is ARMA(1,1) 1 - 0.5B, 1 + 0.3B; the series is Y_t = z_t + z_(t-1) +
    // z_(t-2), t = 3 .. 30, with Y_10 missing.
    const ls::Model m{1, 0, 0, 1, 0, 1, 0, {-0.5, 0.3}};
    const int n = 30, E = 2, skipped = 10;
    Vector y = ref::test_series(n);
    y[skipped - 1] = ls::kMissing;
    const Vector g = ref::autocovariances(m.theta(), m.phi(), n + 2 * E);
    auto gamma = [&](int h) { return g[std::abs(h)]; };
    std::vector<int> obs;  // 1-based observation numbers used
    for (int t = E + 1; t <= n; ++t)
        if (!ls::is_missing(y[t - 1])) obs.push_back(t);
    const int k = static_cast<int>(obs.size());
    Matrix C(k, Vector(k, 0.0));
    Vector u;
    for (int a = 0; a < k; ++a) {
        u.push_back(y[obs[a] - 1]);
        for (int b = 0; b < k; ++b)
            for (int i = 0; i <= E; ++i)
                for (int j = 0; j <= E; ++j) C[a][b] += gamma(obs[a] - i - obs[b] + j);
    }
    const ref::Fit fit = ref::gls(C, u);
    const Matrix L = ref::cholesky(C);
    const Vector zs = ref::forward_solve(L, u);

    ls::load_levels(m, y, {}, 3, E);
    const ls::Pass p = ls::run(m);
    ASSERT_TRUE(p.ok);
    EXPECT_NEAR(p.F, fit.objective(), 1e-9 * fit.objective());
    for (int a = 0; a < k; ++a) EXPECT_NEAR(p.E(a + 1), fit.standardised[a], 1e-9) << a;

    // The records of the underlying values: z_i leaves the state at step i.
    zevro::reset_blocks();
    ls::load_levels(m, y, {}, 3, E);
    MODELDIMS.INTERP = 1;
    ASSERT_TRUE(ls::run(m).ok);
    const int ns = MODELDIMS.NSTATE, c0 = ns + 1;
    const int steps = n - E - 1;
    for (int i = 1; i <= steps; ++i) {
        Vector cz;
        for (int t : obs) {
            double s = 0.0;
            for (int j = 0; j <= E; ++j) s += gamma(i - (t - j));
            cz.push_back(s);
        }
        const Vector q = ref::forward_solve(L, cz);
        double est = 0.0, explained = 0.0;
        for (int a = 0; a < k; ++a) {
            est += q[a] * zs[a];
            explained += q[a] * q[a];
        }
        EXPECT_NEAR(WORKMAT(c0 + i, ns + 1), est, 1e-9) << i;
        EXPECT_NEAR(WORKMAT(c0 + i, ns + 2), gamma(0) - explained, 1e-9) << i;
    }
}

TEST_F(KalmanFilterTest, UnconditionalLeastSquaresHasNoDeterminant) {
    const ls::Model m{4, 1, 1, 1, 0, 1, 1, {-0.5, 0.4, -0.6}};
    const Vector y = ref::test_series(40);
    for (int ifilt : {3, 1}) {
        SCOPED_TRACE(ifilt);
        zevro::reset_blocks();
        ls::load_levels(m, y, columns(m, 40, 1), ifilt);
        zevro::ESTSWITCH.INCON = 1;
        const ls::Pass p = ls::run(m);
        ASSERT_TRUE(p.ok);
        EXPECT_EQ(p.S, 1.0);
        EXPECT_EQ(p.F, p.SSQ);
    }
}

TEST_F(KalmanFilterTest, NonPositiveInnovationVarianceFailsThePass) {
    // A state covariance of 0 or below at the first observation: the pass
    // cannot standardise it and is rejected instead of dividing by it.
    for (double v : {0.0, -1.0}) {
        SCOPED_TRACE(v);
        zevro::reset_blocks();
        ls::load_levels({1, 0, 0, 0, 0, 0, 0, {}}, ref::test_series(10), {}, 3);
        zevro::ARMAPOLY.COV(1, 1) = v;
        common::Vec<double, 150> psi, gain, rho;
        common::Vec<double, 625> E;
        common::Vec<double, 64> x;
        psi(1) = 1.0;
        int nmiss = 0;
        double F = 0, FACT = 0, W = 0, S = 0;
        EXPECT_FALSE(zevro::KALNOR(psi, E, x, gain, nmiss, 0, 0, 0, F, 0.0, FACT, W, rho, S));
    }
}

// Output passes: forecasts, interpolations and their standard errors.

TEST_F(KalmanFilterTest, ForecastsOfAnAutoregressionByClosedForm) {
    const double a = -0.7, rho = 0.7;
    const ls::Model m{1, 0, 0, 1, 0, 0, 0, {a}};
    const int n = 20, npred = 4;
    const double S = 2.5;  // the estimated model's sum of squares: s2 = S / n
    const Vector y = ref::test_series(n);
    for (int ifilt : {3, 1}) {
        SCOPED_TRACE(ifilt);
        zevro::reset_blocks();
        ls::load_levels(m, y, {}, ifilt);
        zevro::SERIESBLK.NPRED = npred;
        ASSERT_TRUE(ls::run(m, S).ok);
        for (int h = 1; h <= npred; ++h) {
            const double f = std::pow(rho, h) * y[n - 1];
            const double se = std::sqrt(S / n * (1 - std::pow(rho, 2 * h)) / (1 - rho * rho));
            EXPECT_NEAR(zevro::FCSTORE.FCST(h), f, 1e-12) << h;
            EXPECT_NEAR(zevro::FCSTORE.FCSE(h), se, 1e-12) << h;
        }
        EXPECT_EQ(zevro::FCSTORE.IFSTORE, 0);
    }
}

TEST_F(KalmanFilterTest, AirlineForecastsAgreeWithR) {
    const double f[12] = {6.1101856521, 6.0537752373, 6.1717149591, 6.1993003375, 6.2325558404, 6.3687785830,
                          6.5072936035, 6.5029062642, 6.3246981525, 6.2090078638, 6.0634873117, 6.1680247743};
    const double se[12] = {0.0367164677, 0.0427839151, 0.0480918682, 0.0528695771, 0.0572499483, 0.0613181945,
                           0.0651328287, 0.0687360879, 0.0721596436, 0.0754279694, 0.0785604415, 0.0815727121};
    const ls::Model m{12, 1, 1, 0, 0, 1, 1, {-0.4018268, -0.5569466}};
    const Vector y = log_air_passengers();
    for (int ifilt : {3, 1}) {
        SCOPED_TRACE(ifilt);
        zevro::reset_blocks();
        ls::load_levels(m, y, {}, ifilt);
        const ls::Pass fit = ls::run(m);
        ASSERT_TRUE(fit.ok);
        EXPECT_NEAR(fit.SSQ / 131, 0.0013480969450256, 1e-15);

        zevro::reset_blocks();
        ls::load_levels(m, y, {}, ifilt);
        zevro::SERIESBLK.NPRED = 12;
        ASSERT_TRUE(ls::run(m, fit.SSQ).ok);
        for (int h = 1; h <= 12; ++h) {
            // R's start with kappa 1e9 approximates the exact one to about 1e-9.
            EXPECT_NEAR(zevro::FCSTORE.FCST(h), f[h - 1], 1e-8) << h;
            EXPECT_NEAR(zevro::FCSTORE.FCSE(h), se[h - 1], 1e-8) << h;
        }
    }
}

TEST_F(KalmanFilterTest, InterpolationOfAnAutoregressionByClosedForm) {
    // AR(1), value 6 missing, a constant concentrated column: the record
    // holds the interpolation, its mean square error and the interpolation of
    // the column (2 rho / (1 + rho^2) for the constant).
    const double a = -0.6, rho = 0.6;
    const ls::Model m{1, 0, 0, 1, 0, 0, 0, {a}};
    Vector y = ref::test_series(12);
    y[5] = ls::kMissing;
    for (int ifilt : {3, 1}) {
        SCOPED_TRACE(ifilt);
        zevro::reset_blocks();
        ls::load_levels(m, y, {Vector(12, 1.0)}, ifilt);
        MODELDIMS.INTERP = 1;
        ASSERT_TRUE(ls::run(m).ok);
        const int r = MODELDIMS.NRDIM, row = MODELDIMS.NSTATE + 2;
        EXPECT_NEAR(WORKMAT(row, r + 1), rho * (y[4] + y[6]) / (1 + rho * rho), 1e-13);
        EXPECT_NEAR(WORKMAT(row, r + 2), 1 / (1 + rho * rho), 1e-13);
        EXPECT_NEAR(WORKMAT(row, r + 3), 2 * rho / (1 + rho * rho), 1e-13);
    }
}

TEST_F(KalmanFilterTest, MissingLastObservationGetsItsRecordAfterTheLoop) {
    // AR(1): the last value has only the past: rho y_(n-1), mean square error 1.
    const double rho = 0.6;
    const ls::Model m{1, 0, 0, 1, 0, 0, 0, {-rho}};
    Vector y = ref::test_series(12);
    y[11] = ls::kMissing;
    for (int ifilt : {3, 1}) {
        SCOPED_TRACE(ifilt);
        zevro::reset_blocks();
        ls::load_levels(m, y, {}, ifilt);
        MODELDIMS.INTERP = 1;
        ASSERT_TRUE(ls::run(m).ok);
        const int r = MODELDIMS.NRDIM, row = MODELDIMS.NSTATE + 2;
        EXPECT_NEAR(WORKMAT(row, r + 1), rho * y[10], 1e-13);
        EXPECT_NEAR(WORKMAT(row, r + 2), 1.0, 1e-13);
    }
}

TEST_F(KalmanFilterTest, AirlineInterpolationsAgreeWithR) {
    const ls::Model m{12, 1, 1, 0, 0, 1, 1, {-0.3896050, -0.5609235}};
    const int missing[3] = {30, 31, 100};
    const double value[3] = {5.2368517166, 5.3206574751, 5.8532338474};
    const double mse[3] = {0.611249839825, 0.611247926976, 0.546012032294};
    Vector y = log_air_passengers();
    for (int t : missing) y[t - 1] = ls::kMissing;
    for (int ifilt : {3, 1}) {
        SCOPED_TRACE(ifilt);
        zevro::reset_blocks();
        ls::load_levels(m, y, {}, ifilt);
        MODELDIMS.INTERP = 1;
        ASSERT_TRUE(ls::run(m).ok);
        const int r = MODELDIMS.NRDIM, b = MODELDIMS.NSTATE + 1;
        for (int k = 1; k <= 3; ++k) {
            EXPECT_NEAR(WORKMAT(b + k, r + 1), value[k - 1], 1e-8) << missing[k - 1];
            EXPECT_NEAR(WORKMAT(b + k, r + 2), mse[k - 1], 1e-8) << missing[k - 1];
        }
    }
}

}  // namespace
