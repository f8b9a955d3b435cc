// The likelihood driver on differenced data (fast exact recursion and
// conditional least squares) and the removal of regression effects.
//
// Expected values: R 4.2.2 for whole models,
//   F = n exp(-2 loglik/n - 1 - log(2 pi)), SSQ = n sigma2, from
//   arima(w, order = c(p, 0, q), seasonal = list(order = c(P, 0, Q), period = s),
//         include.mean = FALSE, fixed = ..., transform.pars = FALSE, method = "ML")
//   with R's ar = -(the AR coefficients here) and R's ma = the MA coefficients,
//   w(t) = sin(1.3 t) + 0.6 cos(2.9 t + 0.4) + 0.8 sin(0.37 t^2 / 7);
// otherwise the dense Gaussian reference of dense_gaussian_reference.hpp and
// hand calculations.
#include "zevro/engine/likelihood_driver.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "tests/support/listing_capture.hpp"
#include "tests/zevro/engine/dense_gaussian_reference.hpp"
#include "tests/zevro/engine/model_orders_support.hpp"
#include "zevro/blocks/reset_blocks.hpp"
#include "zevro/blocks/series.hpp"
#include "zevro/blocks/work_areas.hpp"
#include "zevro/engine/differencing.hpp"

namespace {

namespace ref = dense_reference;
using ref::Vector;
using zevro::ESTSWITCH;
using zevro::MODELDIMS;
using zevro::REGMAT;
using zevro::WORKMAT;

struct Model {
    int mq, P, BP, Q, BQ;
    Vector x;
};

Vector slice(const Vector& x, int from, int count) {
    return Vector(x.begin() + from, x.begin() + from + count);
}

class LikelihoodDriverTest : public ::testing::Test {
protected:
    void SetUp() override { zevro::reset_blocks(); }

    // The differenced series in REGMAT column K+2 and the columns X after it,
    // K = max(ncon, nreg); x_ holds the ARMA part of the model and then beta.
    void load(const Model& m, const Vector& w, const std::vector<Vector>& X, int ncon, int nreg, int ifilt,
              const Vector& beta = {}) {
        auto& md = MODELDIMS;
        orders_support::set_arma_orders(m.mq, m.P, m.BP, m.Q, m.BQ);
        md.NZ = md.NZEFF = static_cast<int>(w.size());
        md.ICONCE = ncon;
        md.NREGCOL = nreg;
        md.NRDIM = std::max(md.NARDEG, md.NMADEG + 1);
        ESTSWITCH.IFILT = ifilt;
        ESTSWITCH.NPARM = md.NPBP + md.NQBQ + static_cast<int>(beta.size());
        const int K = std::max(ncon, nreg);
        for (int t = 1; t <= md.NZEFF; ++t) {
            REGMAT(t, K + 2) = w[t - 1];
            for (std::size_t j = 0; j < X.size(); ++j) REGMAT(t, K + 3 + static_cast<int>(j)) = X[j][t - 1];
        }
        x_.fill(0.0);
        int k = 1;
        for (double v : m.x) x_(k++) = v;
        for (double v : beta) x_(k++) = v;
    }
    bool run() { return zevro::FRPRED(F_, E_, S_, SSQ_, x_, W_); }

    static Vector phi_of(const Model& m) { return ref::product(slice(m.x, 0, m.P), slice(m.x, m.P, m.BP), m.mq); }
    static Vector theta_of(const Model& m) {
        return ref::product(slice(m.x, m.P + m.BP, m.Q), slice(m.x, m.P + m.BP + m.Q, m.BQ), m.mq);
    }
    static std::vector<Vector> columns(int n) {
        Vector one(n, 1.0), wave(n);
        for (int t = 1; t <= n; ++t) wave[t - 1] = std::cos(0.21 * t) + 0.05 * t;
        return {one, wave};
    }

    common::Vec<double, 64> x_;
    common::Vec<double, 625> E_;
    double F_ = 0, S_ = 0, SSQ_ = 0, W_ = 0;
    test_support::ListingCapture cap_;
};

TEST_F(LikelihoodDriverTest, ExactObjectiveAgreesWithR) {
    struct Case {
        const char* what;
        Model m;
        int n;
        double F, SSQ;  // R
    };
    const Case cases[] = {
        {"(1,0,1)(0,0,1)_4", {4, 1, 0, 1, 1, {-0.5, 0.4, -0.6}}, 40, 88.699415490148425, 83.187430577757411},
        {"(1,0,1)(1,0,1)_12", {12, 1, 1, 1, 1, {-0.3, -0.4, 0.5, -0.6}}, 72, 100.97686675723919,
         98.866209059752194},
        {"(4,0,4)(1,0,1)_4: every lag of the products once", {4, 4, 1, 4, 1,
         {0.3, -0.2, 0.1, 0.1, 0.4, -0.2, 0.1, 0.15, -0.1, 0.3}}, 48, 113.04628085696226, 111.52114707931611},
        {"(0,0,1)(0,0,1)_12", {12, 0, 0, 1, 1, {-0.6, -0.5}}, 60, 51.829432977148244, 48.56968385547804},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        zevro::reset_blocks();
        load(c.m, ref::test_series(c.n), {}, 0, 0, 2);
        ASSERT_TRUE(run());
        EXPECT_NEAR(F_, c.F, 1e-10 * c.F);
        EXPECT_NEAR(SSQ_, c.SSQ, 1e-10 * c.SSQ);
        EXPECT_NEAR(S_ * S_ * SSQ_, F_, 1e-12 * F_);
        double s = 0.0;
        for (int t = 1; t <= c.n; ++t) s += E_(t) * E_(t);
        EXPECT_NEAR(s, SSQ_, 1e-12 * SSQ_);
    }
}

TEST_F(LikelihoodDriverTest, RegressionConcentratedOrGivenInTheParameterVector) {
    const Model m{4, 1, 0, 1, 1, {-0.5, 0.4, -0.6}};
    const int n = 40;
    const Vector w = ref::test_series(n);
    const auto X = columns(n);

    // Concentrated: the generalised least-squares fit.
    load(m, w, X, 2, 0, 2);
    ASSERT_TRUE(run());
    const ref::Fit gls = ref::arma_gls(theta_of(m), phi_of(m), w, X);
    EXPECT_NEAR(SSQ_, gls.ssq, 1e-10 * gls.ssq);
    EXPECT_NEAR(F_, gls.objective(), 1e-10 * gls.objective());
    double s = 0.0;
    for (int t = 3; t <= n; ++t) s += E_(t) * E_(t);
    EXPECT_EQ(s, SSQ_);
    for (int t = 1; t <= n; ++t) EXPECT_EQ(zevro::SERIESBLK.XLEV(t), w[t - 1]);

    // Given: the effect of beta comes off the series; the series column is
    // restored bit for bit and no other column changes.
    zevro::reset_blocks();
    const Vector beta = {0.3, -0.2};
    load(m, w, X, 0, 2, 2, beta);
    const common::Mat<double, 689, 64> before = REGMAT;
    ASSERT_TRUE(run());
    Vector u(n);
    for (int t = 0; t < n; ++t) u[t] = w[t] - beta[0] * X[0][t] - beta[1] * X[1][t];
    const ref::Fit given = ref::arma_gls(theta_of(m), phi_of(m), u);
    EXPECT_NEAR(SSQ_, given.ssq, 1e-10 * given.ssq);
    EXPECT_NEAR(F_, given.objective(), 1e-10 * given.objective());
    EXPECT_TRUE(std::equal(before.data(), before.data() + 689 * 64, REGMAT.data()));
    for (int t = 1; t <= n; ++t) EXPECT_EQ(zevro::SERIESBLK.XLEV(t), w[t - 1]);
}

TEST_F(LikelihoodDriverTest, LeastSquaresCriteriaHaveNoDeterminant) {
    const Model m{4, 2, 0, 1, 0, {-0.5, 0.2, 0.4}};
    const int n = 30;
    const Vector w = ref::test_series(n);

    // INCON 1: F is the sum of squares of the exact filter, S = 1.
    load(m, w, {}, 0, 0, 2);
    ESTSWITCH.INCON = 1;
    ASSERT_TRUE(run());
    const ref::Fit fit = ref::arma_gls(theta_of(m), phi_of(m), w);
    EXPECT_NEAR(F_, fit.ssq, 1e-10 * fit.ssq);
    EXPECT_EQ(SSQ_, F_);
    EXPECT_EQ(S_, 1.0);

    // IFILT 4 counts nEff - p residuals: with a concentrated column the sum
    // runs over E(2 .. 28) and not over the entries after them.
    zevro::reset_blocks();
    load(m, w, {Vector(n, 1.0)}, 1, 0, 4);
    E_.fill(1000.0);
    ASSERT_TRUE(run());
    EXPECT_EQ(E_(n - 1), 1000.0);
    double s = 0.0;
    for (int t = 2; t <= n - 2; ++t) s += E_(t) * E_(t);
    EXPECT_EQ(SSQ_, s);
    EXPECT_EQ(F_, SSQ_);
    EXPECT_EQ(S_, 1.0);

    // nEff <= p: nothing to sum.
    zevro::reset_blocks();
    load(m, Vector{1.0, 2.0}, {}, 0, 0, 4);
    ASSERT_TRUE(run());
    EXPECT_EQ(F_, 0.0);
    EXPECT_EQ(SSQ_, 0.0);
}

TEST_F(LikelihoodDriverTest, StateOrderIsNarrowedForThePassOnly) {
    // In levels r includes the differencing degree (5 here); the pass on the
    // differenced ARMA(1,1) uses r = max(1, 1 + 1) = 2 and gives r back.
    const Model m{4, 1, 0, 1, 0, {-0.5, 0.4}};
    load(m, ref::test_series(20), {}, 0, 0, 2);
    MODELDIMS.NRDIM = 5;
    ASSERT_TRUE(run());
    EXPECT_EQ(MODELDIMS.NRDIM, 5);
    EXPECT_EQ(MODELDIMS.NSTATE, 5);
    const ref::Fit fit = ref::arma_gls({1, 0.4}, {1, -0.5}, ref::test_series(20));
    EXPECT_NEAR(F_, fit.objective(), 1e-10 * fit.objective());
}

TEST_F(LikelihoodDriverTest, SkippingClearsTheRowsOfTheSkippedObservations) {
    // INTERP 1: rows max(rs, nCon) + 2 .. max(rs, nCon) + 1 + m, columns
    // 1 .. rs + nCon + 2, with m the skipped count (no extra states) or NZ.
    // The differenced pass then refuses the data it cannot take.
    struct Case {
        const char* what;
        int nskip, nxstate;
        int first_row, last_row, last_col;
    };
    // MA(1): r 2; ICONCE 1.
    const Case cases[] = {
        {"two skipped observations", 2, 0, 4, 5, 5},
        {"one extra state: NZ rows", 0, 1, 5, 14, 6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        zevro::reset_blocks();
        load({4, 0, 0, 1, 0, {0.5}}, ref::test_series(10), {Vector(10, 1.0)}, 1, 0, 2);
        MODELDIMS.INTERP = 1;
        MODELDIMS.NSKIP = c.nskip;
        MODELDIMS.NXSTATE = c.nxstate;
        WORKMAT.fill(3.0);
        EXPECT_FALSE(run());
        for (int i = 1; i <= 20; ++i)
            for (int j = 1; j <= 8; ++j) {
                const bool cleared = i >= c.first_row && i <= c.last_row && j <= c.last_col;
                ASSERT_EQ(WORKMAT(i, j), cleared ? 0.0 : 3.0) << i << "," << j;
            }
    }
}

TEST_F(LikelihoodDriverTest, InadmissiblePointFailsThePass) {
    // AR(1) 1 + 1.5B: explosive.
    load({1, 1, 0, 0, 0, {1.5}}, ref::test_series(10), {}, 0, 0, 2);
    EXPECT_FALSE(run());
    EXPECT_EQ(F_, HUGE_VAL);
    EXPECT_EQ(SSQ_, HUGE_VAL);
}

TEST_F(LikelihoodDriverTest, RemovesTheRegressionEffectOfOneObservation) {
    for (int t = 1; t <= 5; ++t) {
        REGMAT(t, 4) = t;
        REGMAT(t, 5) = 10 * t;
    }
    common::Vec<double, 64> b;
    b(7) = 0.5;
    b(8) = -0.25;
    double v = 100.0;
    MODELDIMS.NREGCOL = 0;
    zevro::RESREG(v, b, 6, 3, 3);
    EXPECT_EQ(v, 100.0);
    MODELDIMS.NREGCOL = 2;  // 100 - 0.5 * 3 + 0.25 * 30
    zevro::RESREG(v, b, 6, 3, 3);
    EXPECT_EQ(v, 106.0);
}

}  // namespace
