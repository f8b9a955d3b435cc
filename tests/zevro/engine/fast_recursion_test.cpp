// The fast exact recursion and conditional least squares on differenced data.
//
// Expected values: the dense Gaussian reference of dense_gaussian_reference.hpp
// (autocovariances from 20000 psi-weights, the covariance of the sample, its
// Cholesky factor, generalised least squares), direct evaluation of the
// conditional recursion, and hand formulas for white noise, AR(1) and MA(1).
#include "zevro/engine/fast_recursion.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "tests/support/listing_capture.hpp"
#include "tests/zevro/engine/dense_gaussian_reference.hpp"
#include "tests/zevro/engine/model_orders_support.hpp"
#include "zevro/blocks/model.hpp"
#include "zevro/blocks/outliers.hpp"
#include "zevro/blocks/reset_blocks.hpp"
#include "zevro/blocks/series.hpp"
#include "zevro/blocks/work_areas.hpp"
#include "zevro/engine/cholesky.hpp"
#include "zevro/engine/differencing.hpp"
#include "zevro/engine/model_setup.hpp"
#include "zevro/engine/state_covariance.hpp"

namespace {

namespace ref = dense_reference;
using ref::Vector;
using zevro::MODELDIMS;
using zevro::REGMAT;

struct Model {
    const char* what;
    int mq, P, BP, Q, BQ;
    Vector x;  // the ARMA part of the parameter vector
    int n;     // observations
};

Vector slice(const Vector& x, int from, int count) {
    return Vector(x.begin() + from, x.begin() + from + count);
}
Vector phi_of(const Model& m) { return ref::product(slice(m.x, 0, m.P), slice(m.x, m.P, m.BP), m.mq); }
Vector theta_of(const Model& m) {
    return ref::product(slice(m.x, m.P + m.BP, m.Q), slice(m.x, m.P + m.BP + m.Q, m.BQ), m.mq);
}

// Regression columns of the tests: a constant and a slow wave.
std::vector<Vector> regressors(int n, int count) {
    std::vector<Vector> X;
    if (count >= 1) X.emplace_back(n, 1.0);
    if (count >= 2) {
        Vector c(n);
        for (int t = 1; t <= n; ++t) c[t - 1] = std::cos(0.21 * t) + 0.05 * t;
        X.push_back(c);
    }
    return X;
}

class FastRecursionTest : public ::testing::Test {
protected:
    void SetUp() override { zevro::reset_blocks(); }

    // The model and the differenced data as the modelling paths leave them:
    // the series in REGMAT column nCon+2, the regression columns after it.
    void load(const Model& m, const Vector& w, const std::vector<Vector>& X, int ifilt) {
        zevro::reset_blocks();
        auto& md = MODELDIMS;
        orders_support::set_arma_orders(m.mq, m.P, m.BP, m.Q, m.BQ);
        md.NZ = md.NZEFF = static_cast<int>(w.size());
        md.ICONCE = static_cast<int>(X.size());
        md.NRDIM = md.NSTATE = std::max(md.NARDEG, md.NMADEG + 1);
        zevro::ESTSWITCH.IFILT = ifilt;
        zevro::ESTSWITCH.NPARM = md.NPBP + md.NQBQ;
        const int K = md.ICONCE;
        for (int t = 1; t <= md.NZEFF; ++t) {
            REGMAT(t, K + 2) = w[t - 1];
            for (int j = 0; j < md.ICONCE; ++j) REGMAT(t, K + 3 + j) = X[j][t - 1];
        }
        for (std::size_t i = 0; i < m.x.size(); ++i) x_(static_cast<int>(i) + 1) = m.x[i];
    }

    // SETUP, MCOVIN (not for IFILT 4) and MOSIKA, as the likelihood driver calls them.
    bool run() {
        zevro::SETUP(x_, zevro::ESTSWITCH.NPARM);
        if (zevro::ESTSWITCH.IFILT != 4) zevro::MCOVIN();
        F_ = -1.0;
        return zevro::MOSIKA(A_, F_, E_, S_, FACT_);
    }
    double residual_ssq(int nres) const {
        double s = 0.0;
        for (int k = MODELDIMS.ICONCE + 1; k <= nres; ++k) s += E_(k) * E_(k);
        return s;
    }

    common::Vec<double, 64> x_;
    common::Vec<double, 150> A_;
    common::Vec<double, 625> E_;
    double F_ = 0, S_ = 0, FACT_ = 0;
    test_support::ListingCapture cap_;
};

// Every step sequence of the recursion: the pure autoregression with its
// direct tail, the moving-average loop (regular, seasonal, two seasonal
// blocks, no regular part), the general steps with memory q, the start and
// main phases of p > q, block and full lag sums.
const Model kModels[] = {
    {"white noise", 4, 0, 0, 0, 0, {}, 30},
    {"AR(2)", 4, 2, 0, 0, 0, {-0.5, 0.3}, 30},
    {"AR(1)x(1)_4, block lag sums", 4, 1, 1, 0, 0, {0.4, -0.5}, 40},
    {"AR(4)x(1)_4, P >= MQ", 4, 4, 1, 0, 0, {0.3, -0.2, 0.1, 0.1, 0.4}, 40},
    {"MA(2), regular moving-average loop", 12, 0, 0, 2, 0, {0.5, -0.3}, 40},
    {"MA(1)x(1)_12, seasonal moving-average loop", 12, 0, 0, 1, 1, {-0.6, -0.5}, 72},
    {"MA(1)x(2)_4, two seasonal blocks", 4, 0, 0, 1, 2, {0.4, -0.3, 0.2}, 48},
    {"MA(0)x(1)_4, no regular part", 4, 0, 0, 0, 1, {-0.7}, 30},
    {"MA(2)x(1)_5, blocks two apart", 5, 0, 0, 2, 1, {0.3, 0.2, -0.6}, 50},
    {"MA(4)x(1)_4, overlapping lags: general steps", 4, 0, 0, 4, 1, {0.3, 0.1, -0.2, 0.1, 0.5}, 40},
    {"ARMA(3,1), start and main phase", 4, 3, 0, 1, 0, {-0.4, 0.2, 0.1, 0.5}, 40},
    {"ARMA(2,1)x(1,0)_4, p > q with block sums", 4, 2, 1, 1, 0, {-0.3, 0.2, 0.5, 0.4}, 40},
    {"ARMA(2,0)x(1,1)_4, start m = p-1 then m = q", 4, 2, 1, 0, 1, {-0.3, 0.2, 0.5, 0.4}, 40},
    {"ARMA(1,2), p <= q", 4, 1, 0, 2, 0, {0.5, 0.3, -0.2}, 30},
    {"ARMA(1,1)x(1,1)_12", 12, 1, 1, 1, 1, {-0.3, -0.5, 0.4, -0.6}, 72},
    {"ARMA(4,4)x(1,1)_4, overlapping lags", 4, 4, 1, 4, 1,
     {0.3, -0.2, 0.1, 0.1, 0.4, -0.2, 0.1, 0.15, -0.1, 0.3}, 48},
};

TEST_F(FastRecursionTest, ExactLikelihoodAgreesWithTheDenseReference) {
    for (const Model& m : kModels) {
        for (int nreg : {0, 2}) {
            SCOPED_TRACE(testing::Message() << m.what << ", " << nreg << " regression columns");
            const Vector w = ref::test_series(m.n);
            const auto X = regressors(m.n, nreg);
            const ref::Fit fit = ref::arma_gls(theta_of(m), phi_of(m), w, X);
            load(m, w, X, 2);
            ASSERT_TRUE(run());
            const double fact = std::exp(fit.logdet / m.n);
            EXPECT_NEAR(FACT_, fact, 1e-11 * fact);
            EXPECT_DOUBLE_EQ(S_, std::sqrt(FACT_));
            EXPECT_NEAR(residual_ssq(m.n), fit.ssq, 1e-10 * fit.ssq);
            if (nreg == 0) {
                // The standardised innovations are L^-1 w.
                EXPECT_EQ(F_, residual_ssq(m.n));
                for (int t = 1; t <= m.n; ++t) ASSERT_NEAR(E_(t), fit.standardised[t - 1], 1e-11) << t;
            } else {
                EXPECT_EQ(F_, -1.0);  // left for the driver
            }
        }
    }
}

TEST_F(FastRecursionTest, HandCases) {
    const Vector y = ref::test_series(12);
    const int n = 12;

    // White noise: the residuals are the data, the determinant 1.
    load({"white noise", 1, 0, 0, 0, 0, {}, n}, y, {}, 2);
    ASSERT_TRUE(run());
    for (int t = 1; t <= n; ++t) EXPECT_EQ(E_(t), y[t - 1]);
    EXPECT_EQ(FACT_, 1.0);

    // AR(1) with 1 + aB: E(1) = y(1) sqrt(1 - a^2), E(t) = y(t) + a y(t-1),
    // FACT = (1/(1 - a^2))^(1/n).
    const double a = 0.6;
    load({"AR(1)", 1, 1, 0, 0, 0, {a}, n}, y, {}, 2);
    ASSERT_TRUE(run());
    EXPECT_NEAR(E_(1), y[0] * std::sqrt(1 - a * a), 1e-15);
    for (int t = 2; t <= n; ++t) EXPECT_NEAR(E_(t), y[t - 1] + a * y[t - 2], 1e-14) << t;
    EXPECT_NEAR(FACT_, std::pow(1 / (1 - a * a), 1.0 / n), 1e-15);

    // MA(1) with 1 + th B: f(1) = 1 + th^2, f(t+1) = 1 + th^2 - th^2/f(t); the
    // prediction of y(t+1) is th (y(t) - yhat(t)) / f(t).
    const double th = -0.7;
    load({"MA(1)", 1, 0, 0, 1, 0, {th}, n}, y, {}, 2);
    ASSERT_TRUE(run());
    double f = 1 + th * th, yhat = 0.0, det = 1.0;
    for (int t = 1; t <= n; ++t) {
        const double v = y[t - 1] - yhat;
        EXPECT_NEAR(E_(t), v / std::sqrt(f), 1e-14) << t;
        det *= f;
        yhat = th * v / f;
        f = 1 + th * th - th * th / f;
    }
    EXPECT_NEAR(FACT_, std::pow(det, 1.0 / n), 1e-14);

    // A single observation: E(1) = y(1) / sqrt(gamma_0).
    load({"AR(1), one observation", 1, 1, 0, 0, 0, {a}, 1}, Vector{2.0}, {}, 2);
    ASSERT_TRUE(run());
    EXPECT_NEAR(E_(1), 2.0 * std::sqrt(1 - a * a), 1e-15);
    EXPECT_NEAR(FACT_, 1 / (1 - a * a), 1e-15);
}

// u(t) = a(B) y(t) - sum_(L >= 1) theta_L u(t-L) for t > p, u = 0 before.
Vector conditional_residuals(const Vector& theta, const Vector& phi, const Vector& y) {
    const int n = static_cast<int>(y.size());
    const int p = static_cast<int>(phi.size()) - 1, q = static_cast<int>(theta.size()) - 1;
    Vector u(n, 0.0);
    for (int t = p; t < n; ++t) {
        double s = 0.0;
        for (int L = 0; L <= p; ++L) s += phi[L] * y[t - L];
        for (int L = 1; L <= q && t - L >= p; ++L) s -= theta[L] * u[t - L];
        u[t] = s;
    }
    return Vector(u.begin() + p, u.end());
}

TEST_F(FastRecursionTest, ConditionalLeastSquaresAgreesWithTheDirectRecursion) {
    for (const Model& m : kModels) {
        for (int nreg : {0, 2}) {
            SCOPED_TRACE(testing::Message() << m.what << ", " << nreg << " regression columns");
            const Vector w = ref::test_series(m.n);
            const auto X = regressors(m.n, nreg);
            const Vector u = conditional_residuals(theta_of(m), phi_of(m), w);
            std::vector<Vector> U;
            for (const Vector& x : X) U.push_back(conditional_residuals(theta_of(m), phi_of(m), x));
            const int nres = static_cast<int>(u.size());
            const ref::Fit fit = ref::gls(ref::identity(nres), u, U);  // ordinary least squares
            load(m, w, X, 4);
            FACT_ = 123.0;
            ASSERT_TRUE(run());
            EXPECT_EQ(S_, 1.0);
            EXPECT_EQ(FACT_, 123.0);  // no determinant
            EXPECT_NEAR(residual_ssq(nres), fit.ssq, 1e-11 * fit.ssq);
            if (nreg == 0) {
                EXPECT_EQ(F_, residual_ssq(nres));
                for (int t = 1; t <= nres; ++t) ASSERT_NEAR(E_(t), u[t - 1], 1e-12) << t;
            }
        }
    }
}

TEST_F(FastRecursionTest, ConditionalLeastSquaresWithTooFewObservations) {
    // AR(3) on 3 observations: no residual; the sum of squares is 0.
    load({"AR(3)", 4, 3, 0, 0, 0, {0.1, 0.2, 0.1}, 3}, Vector{1.0, 2.0, 3.0}, {}, 4);
    ASSERT_TRUE(run());
    EXPECT_EQ(F_, 0.0);
    // With a concentrated column there is nothing to fit it to: a failed pass.
    load({"AR(3)", 4, 3, 0, 0, 0, {0.1, 0.2, 0.1}, 3}, Vector{1.0, 2.0, 3.0}, regressors(3, 1), 4);
    EXPECT_FALSE(run());
}

TEST_F(FastRecursionTest, InadmissiblePointFailsThePass) {
    // AR(1) 1 + 1.5B is explosive: its "variance" 1/(1 - 2.25) is negative.
    load({"AR(1)", 1, 1, 0, 0, 0, {1.5}, 10}, ref::test_series(10), {}, 2);
    EXPECT_FALSE(run());
}

TEST_F(FastRecursionTest, DataTheRecursionCannotTake) {
    load({"MA(1)", 1, 0, 0, 1, 0, {0.5}, 10}, ref::test_series(10), {}, 2);
    MODELDIMS.NSKIP = 1;  // a skipped observation: only the Kalman filter skips
    EXPECT_FALSE(run());
    load({"MA(1)", 1, 0, 0, 1, 0, {0.5}, 10}, ref::test_series(10), {}, 2);
    MODELDIMS.NXSTATE = 1;  // aggregation states
    EXPECT_FALSE(run());
}

// Missing observations as additive-outlier regressors, with the levels
// differenced once (d = 1). The objective must be that of the exact
// likelihood of the observed values of the series in levels (conditional on
// the first d values, the mean and the initial missing value being regression
// parameters): y_o ~ N(Z_o b, (C Sigma C')_oo), C the cumulative sum that
// undoes the difference.
TEST_F(FastRecursionTest, MissingObservationsAsRegressorsGiveTheLikelihoodOfTheObservedValues) {
    const int N = 30, n = N - 1;  // levels, differences
    const std::vector<int> missing = {1, 10, 29};  // 1 lies within the first d, 29 near the end
    const Model m{"ARMA(1,1)", 4, 1, 0, 1, 0, {-0.5, 0.3}, n};
    // aside: the mean's column present while the search has set IMEAN aside.
    for (auto [imean, aside] : {std::pair{1, false}, std::pair{1, true}, std::pair{0, false}}) {
        SCOPED_TRACE(testing::Message() << "IMEAN " << imean << (aside ? " set aside" : ""));
        Vector y = ref::test_series(N);
        for (int t : missing) y[t - 1] = 0.25;  // the filled value does not matter
        Vector w(n);
        for (int s = 1; s <= n; ++s) w[s - 1] = y[s] - y[s - 1];
        // Concentrated columns: the mean, then the indicators latest first.
        std::vector<Vector> X;
        if (imean == 1) X.emplace_back(n, 1.0);
        for (auto it = missing.rbegin(); it != missing.rend(); ++it) {
            Vector x(n, 0.0);
            for (int s = 1; s <= n; ++s) x[s - 1] = (s + 1 == *it ? 1.0 : 0.0) - (s == *it ? 1.0 : 0.0);
            X.push_back(x);
        }

        // Dense reference in levels.
        const ref::Matrix Sw = ref::toeplitz(ref::autocovariances(theta_of(m), phi_of(m), n), n);
        auto cumulate = [&](const Vector& v) {
            Vector c(n);
            double s = 0.0;
            for (int i = 0; i < n; ++i) c[i] = s += v[i];
            return c;
        };
        ref::Matrix Sy(n, Vector(n, 0.0));  // C Sw C'
        for (int i = 0; i < n; ++i)
            for (int j = 0; j < n; ++j)
                for (int k = 0; k <= i; ++k)
                    for (int l = 0; l <= j; ++l) Sy[i][j] += Sw[k][l];
        std::vector<int> obs;  // rows of the observed values beyond d
        for (int s = 1; s <= n; ++s)
            if (std::find(missing.begin(), missing.end(), s + 1) == missing.end()) obs.push_back(s - 1);
        const int no = static_cast<int>(obs.size());
        ref::Matrix So(no, Vector(no));
        Vector yo(no);
        const Vector z = cumulate(w);
        for (int i = 0; i < no; ++i) {
            yo[i] = z[obs[i]];
            for (int j = 0; j < no; ++j) So[i][j] = Sy[obs[i]][obs[j]];
        }
        std::vector<Vector> Zo;  // the mean and the initial missing value; the
        for (const Vector& x : X) {  // indicators beyond d vanish on the observed rows
            const Vector c = cumulate(x);
            Vector co(no);
            double norm = 0.0;
            for (int i = 0; i < no; ++i) norm += std::fabs(co[i] = c[obs[i]]);
            if (norm > 0.0) Zo.push_back(co);
        }
        ASSERT_EQ(static_cast<int>(Zo.size()), imean + 1);
        const ref::Fit fit = ref::gls(So, yo, Zo);

        load(m, w, X, 2);
        MODELDIMS.IMEAN = imean;
        if (imean == 1 && aside) {
            // As the search leaves the counts: the mean and the indicators
            // concentrated, IMEAN and NREGCOL set aside, NREGSAVE = 1 + IREG.
            MODELDIMS.IMEAN = 0;
            MODELDIMS.IREG = 3;
            zevro::SERIESID.NREGSAVE = 4;
        }
        MODELDIMS.IMISSR = 1;
        MODELDIMS.NMISSR = 3;
        zevro::DIFFSPEC.ICDET = 1;
        zevro::DIFFSPEC.D = 1;
        zevro::DIFFSPEC.NDEG = 1;
        for (int k = 0; k < 3; ++k) zevro::MISSREG.IMISSOBS(k + 1) = missing[k];
        ASSERT_TRUE(run());
        EXPECT_NEAR(residual_ssq(n), fit.ssq, 1e-10 * fit.ssq);
        EXPECT_NEAR(FACT_ * residual_ssq(n), fit.objective(), 1e-10 * fit.objective());
        EXPECT_EQ(fit.n, n - 2);

        if (imean == 1 && !aside) {
            // The fixture tells the corrections apart. The likelihood needs
            // |X'X| of the two standardised indicators beyond d alone. With
            // the mean first, the squared pivots of the first two
            // concentrated columns (the mean and the indicator of 29) are far
            // from it; those of the two indicators after the mean are close
            // (a differenced indicator is nearly orthogonal to the constant
            // away from the ends of the sample, hence 29) but not equal.
            const ref::Matrix L = ref::cholesky(Sw);
            std::vector<Vector> U;
            for (const Vector& x : X) U.push_back(ref::forward_solve(L, x));
            auto pivots = [&](std::vector<Vector> cols) {  // squared, Gram-Schmidt
                Vector piv;
                for (std::size_t j = 0; j < cols.size(); ++j) {
                    for (std::size_t k = 0; k < j; ++k) {
                        double d = 0, nk = 0;
                        for (int i = 0; i < n; ++i) d += cols[k][i] * cols[j][i], nk += cols[k][i] * cols[k][i];
                        for (int i = 0; i < n; ++i) cols[j][i] -= d / nk * cols[k][i];
                    }
                    double s2 = 0;
                    for (int i = 0; i < n; ++i) s2 += cols[j][i] * cols[j][i];
                    piv.push_back(s2);
                }
                return piv;
            };
            const Vector all = pivots(U), alone = pivots({U[1], U[2]});
            const double right = std::log(alone[0] * alone[1]);
            EXPECT_GT(std::fabs(std::log(all[0] * all[1]) - right), 0.1);
            EXPECT_GT(std::fabs(std::log(all[1] * all[2]) - right), 1e-3);
        }
    }
}

// The moving-average loop in its straightforward form: every step copies g
// into g_old, clears g and moves l and each state down one position, then
// applies BUCF and BUCR range by range, ABUC and UPDATE; from the stationary
// start of MOSIKA for p = 0. Returns the determinant factors D1 * 2^D2.
struct ShiftedLoop {
    bool ok = true;
    double D1 = 1.0, D2 = 0.0;
};
ShiftedLoop shifted_moving_average_loop() {
    using zevro::ARMAPOLY;
    using zevro::OUTLWORK;
    using zevro::WORKMAT;
    const auto& md = MODELDIMS;
    const int s = zevro::DIFFSPEC.MQ, q = md.NMADEG, r = md.NRDIM, Q = md.Q;
    const int nc = md.ICONCE + 1, K = std::max(md.ICONCE, md.NREGCOL);
    auto& g = ARMAPOLY.PHIFULL;
    auto& l = ARMAPOLY.THFULL;
    auto& x = ARMAPOLY.COV;
    auto& g_old = OUTLWORK.WORK;
    ShiftedLoop out;
    for (int k = 2; k <= r + 1; ++k) g(k) = 0.0;
    double f = x(1, 1);
    for (int k = 1; k <= r - 1; ++k) g(k) = l(k) = x(1, k + 1);
    g(r) = l(r) = 0.0;
    for (int c = 1; c <= nc; ++c) {
        for (int k = 1; k <= r; ++k) x(k, c) = 0.0;
        WORKMAT(1, c) = REGMAT(1, K + 1 + c) / std::sqrt(f);
    }
    if (!zevro::UPDATE(out.D1, out.D2, f)) return {false};
    int top = s, prev = s;
    for (int t = 1; t <= md.NZEFF - 1; ++t) {
        const double L1 = l(1), c0 = L1 / f;
        for (int k = 1; k <= q; ++k) {
            g_old(k) = g(k);
            g(k) = 0.0;
            l(k) = l(k + 1);
        }
        for (int c = 1; c <= nc; ++c) {
            WORKMAT(1, nc + c) = x(1, c);
            for (int k = 1; k <= q; ++k) x(k, c) = x(k + 1, c);
        }
        g_old(r) = 0.0;
        zevro::BUCF(1, Q, c0);
        zevro::BUCR(t, 1, Q, c0, f);
        if (t + Q >= top) top += s;
        for (int b = 0; b <= md.BQ - 1; ++b) {
            const int j0 = b * s;
            zevro::BUCF(std::max(Q + j0 + 1, top - t - Q + j0), std::min(s + j0 - 1, top - t + j0 - 1), c0);
            zevro::BUCR(t, std::max(Q + j0 + 1, prev - t - Q + j0 + 1), std::min(s + j0 - 1, prev - t + j0), c0, f);
            zevro::BUCF(j0 + s, j0 + s + Q, c0);
            zevro::BUCR(t, j0 + s, j0 + s + Q, c0, f);
        }
        f -= c0 * L1;
        prev = top;
        zevro::ABUC(t, std::sqrt(f));
        if (!zevro::UPDATE(out.D1, out.D2, f)) return {false};
    }
    return out;
}

// The moving-average loop of MOSIKA moves a window over its buffers instead
// of the values and divides once per step: every value must be the one of
// the straightforward form, to the bit, and so must the vectors it leaves in
// the blocks. Regular, seasonal and two-block models, with one to six columns,
// and a series long enough for the window to move back to the start of its
// buffers.
TEST_F(FastRecursionTest, MovingAverageLoopIsTheShiftingFormToTheBit) {
    const Model models[] = {
        {"MA(2)", 12, 0, 0, 2, 0, {0.5, -0.3}, 40},
        {"MA(1)x(1)_12", 12, 0, 0, 1, 1, {-0.6, -0.5}, 72},
        {"MA(1)x(2)_4", 4, 0, 0, 1, 2, {0.4, -0.3, 0.2}, 48},
        {"MA(0)x(1)_4", 4, 0, 0, 0, 1, {-0.7}, 30},
        {"MA(1)x(1)_12, long series", 12, 0, 0, 1, 1, {-0.4, -0.6}, 620},
    };
    for (const Model& m : models) {
        for (int ncols : {0, 1, 2, 3, 5}) {
            SCOPED_TRACE(testing::Message() << m.what << ", " << ncols << " regression columns");
            const Vector w = ref::test_series(m.n);
            auto X = regressors(m.n, std::min(ncols, 2));
            for (int j = 3; j <= ncols; ++j) {
                Vector c(m.n);
                for (int t = 1; t <= m.n; ++t) c[t - 1] = std::sin(0.05 * j * t) + 0.01 * j * t;
                X.push_back(c);
            }
            const auto& md = MODELDIMS;

            load(m, w, X, 2);
            zevro::SETUP(x_, zevro::ESTSWITCH.NPARM);
            zevro::MCOVIN();
            const ShiftedLoop want = shifted_moving_average_loop();
            ASSERT_TRUE(want.ok);
            const int r = md.NRDIM, nc = md.ICONCE + 1, n = md.NZEFF;
            std::vector<double> g, l, g_old, x, yhat, last_column, e;
            for (int k = 1; k <= r; ++k) {
                g.push_back(zevro::ARMAPOLY.PHIFULL(k));
                l.push_back(zevro::ARMAPOLY.THFULL(k));
                g_old.push_back(zevro::OUTLWORK.WORK(k));
            }
            for (int c = 1; c <= nc; ++c) {
                for (int k = 1; k <= r; ++k) x.push_back(zevro::ARMAPOLY.COV(k, c));
                yhat.push_back(zevro::WORKMAT(1, nc + c));
            }
            for (int t = 1; t <= n; ++t) last_column.push_back(zevro::WORKMAT(t, nc));
            for (int t = 1; t <= n; ++t) e.push_back(zevro::WORKMAT(t, 1));
            const double fact = std::exp2(want.D2 / n) * std::pow(want.D1, 1.0 / n);

            load(m, w, X, 2);
            ASSERT_TRUE(run());
            EXPECT_EQ(FACT_, fact);
            for (int k = 1; k <= r; ++k) {
                EXPECT_EQ(zevro::ARMAPOLY.PHIFULL(k), g[k - 1]) << "g " << k;
                EXPECT_EQ(zevro::ARMAPOLY.THFULL(k), l[k - 1]) << "l " << k;
                if (ncols == 0) {
                    EXPECT_EQ(zevro::OUTLWORK.WORK(k), g_old[k - 1]) << "g_old " << k;
                }
            }
            for (int c = 1; c <= nc; ++c) {
                for (int k = 1; k <= r; ++k) EXPECT_EQ(zevro::ARMAPOLY.COV(k, c), x[(c - 1) * r + k - 1]) << c << " " << k;
                EXPECT_EQ(zevro::WORKMAT(1, nc + c), yhat[c - 1]) << c;
            }
            // The innovations of the last column stay where the loop put them
            // (HOUS factorises the columns before it); without regression
            // columns they are E.
            for (int t = 2; t <= n; ++t) ASSERT_EQ(zevro::WORKMAT(t, nc), last_column[t - 1]) << t;
            if (ncols == 0) {
                for (int t = 1; t <= n; ++t) ASSERT_EQ(E_(t), e[t - 1]) << t;
            }
        }
    }
}

}  // namespace
