// The interpolation stage of the modelling path with skipped observations for
// a series observed as sums of s + 1 consecutive values of an underlying
// regression-ARIMA process (AGGR = s + 1, NXSTATE = s): the estimate of
// every underlying value of the span and its standard error.
//
// Expected values: a dense Gaussian computation written here from the
// definitions of the model, independent of the filters (dense_gaussian_
// reference.hpp for the autocovariances and the Cholesky factor):
//   - the underlying z_t: delta(B) z_t = w_t for t > d, w stationary ARMA
//     with unit innovation variance; the first d values are fixed by the
//     observations of the span, a missing one being a parameter theta (flat
//     prior, i.e. estimated by generalised least squares), a present one the
//     aggregate less the values before it: z_t = y_t - z_(t-1) - ... -
//     z_(t-min(s, t-1));
//   - the observations y_t = z_t + ... + z_(t-s), t = max(s, d) + 1 .. NZ,
//     those not -99999;
//   - every z_t is a + B theta + K w; with H the covariance of the
//     observations, the estimate of z_t is E[z_t | y] at the GLS theta, its
//     variance v (mse + g' (X'H^-1 X)^-1 g), mse the conditional variance
//     given theta, g the loading of theta on the estimation error, and v =
//     SSQ / (observations used), SSQ the GLS residual sum of squares
//     (IDENSC 0; fixed coefficients, INIT 2).
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "tests/support/listing_capture.hpp"
#include "tests/support/temp_folder.hpp"
#include "tests/zevro/engine/estimation_test_support.hpp"
#include "tests/zevro/engine/levels_model_support.hpp"
#include "tests/zevro/engine/model_orders_support.hpp"
#include "zevro/blocks/model.hpp"
#include "zevro/blocks/outliers.hpp"
#include "zevro/blocks/reset_blocks.hpp"
#include "zevro/blocks/series.hpp"
#include "zevro/engine/differencing.hpp"
#include "zevro/modelling/modelling_paths.hpp"

namespace zevro {
namespace {

namespace ls = levels_support;
namespace ref = dense_reference;
using Lines = std::vector<std::string>;
using ref::Matrix;
using ref::Vector;
using estimation_test::field;
using estimation_test::find_record;

struct Estimate {
    double value, se;
};

// The reference estimates of z_first .. z_last (1-based t) for the model m,
// s extra states and the series y (NZ values, -99999 where missing).
std::vector<Estimate> aggregated_reference(const ls::Model& m, int s, const Vector& y, int first, int last) {
    const int nz = static_cast<int>(y.size());
    const int d = m.degree();
    const Vector dl = m.delta();
    const int nw = nz - d;  // w_(d+1) .. w_nz
    // z_t = a(t) + sum_k b(t)[k] theta_k + sum_j K(t)[j] w_(d+1+j).
    int nm = 0;
    for (int t = 1; t <= d; ++t)
        if (ls::is_missing(y[t - 1])) ++nm;
    Vector a(nz + 1, 0.0);
    Matrix b(nz + 1, Vector(nm, 0.0)), K(nz + 1, Vector(nw, 0.0));
    int c = 0;
    for (int t = 1; t <= nz; ++t) {
        if (t <= d) {
            if (ls::is_missing(y[t - 1])) {
                b[t][c++] = 1.0;
                continue;
            }
            a[t] = y[t - 1];
            for (int j = 1; j <= std::min(s, t - 1); ++j) {
                a[t] -= a[t - j];
                for (int k = 0; k < nm; ++k) b[t][k] -= b[t - j][k];
            }
            continue;
        }
        K[t][t - d - 1] = 1.0;
        for (int i = 1; i <= d; ++i) {
            a[t] -= dl[i] * a[t - i];
            for (int k = 0; k < nm; ++k) b[t][k] -= dl[i] * b[t - i][k];
            for (int j = 0; j < nw; ++j) K[t][j] -= dl[i] * K[t - i][j];
        }
    }
    const Matrix G = ref::toeplitz(ref::autocovariances(m.theta(), m.phi(), nw), nw);
    auto cov = [&](const Vector& u, const Vector& v) {  // u' G v
        double sum = 0.0;
        for (int i = 0; i < nw; ++i)
            for (int j = 0; j < nw; ++j) sum += u[i] * G[i][j] * v[j];
        return sum;
    };
    // The observations as loadings on w, theta and the constant.
    std::vector<Vector> ow;
    Matrix ob;
    Vector oy;
    for (int t = std::max(s, d) + 1; t <= nz; ++t) {
        if (ls::is_missing(y[t - 1])) continue;
        Vector w(nw, 0.0), th(nm, 0.0);
        double v = y[t - 1];
        for (int j = 0; j <= s; ++j) {
            v -= a[t - j];
            for (int i = 0; i < nw; ++i) w[i] += K[t - j][i];
            for (int k = 0; k < nm; ++k) th[k] += b[t - j][k];
        }
        ow.push_back(w);
        ob.push_back(th);
        oy.push_back(v);
    }
    const int no = static_cast<int>(oy.size());
    Matrix H(no, Vector(no));
    for (int i = 0; i < no; ++i)
        for (int j = 0; j < no; ++j) H[i][j] = cov(ow[i], ow[j]);
    const Matrix L = ref::cholesky(H);
    const Vector ys = ref::forward_solve(L, oy);
    std::vector<Vector> xs;  // L^-1 X by columns
    for (int k = 0; k < nm; ++k) {
        Vector col(no);
        for (int i = 0; i < no; ++i) col[i] = ob[i][k];
        xs.push_back(ref::forward_solve(L, col));
    }
    auto dot = [](const Vector& u, const Vector& v) {
        double sum = 0.0;
        for (std::size_t i = 0; i < u.size(); ++i) sum += u[i] * v[i];
        return sum;
    };
    // theta = (X'H^-1X)^-1 X'H^-1 y; Wu = (X'H^-1X)^-1 (nm at most 2 here).
    Matrix A(nm, Vector(nm));
    Vector rhs(nm);
    for (int i = 0; i < nm; ++i) {
        rhs[i] = dot(xs[i], ys);
        for (int j = 0; j < nm; ++j) A[i][j] = dot(xs[i], xs[j]);
    }
    Matrix Wu(nm, Vector(nm, 0.0));
    if (nm == 1) Wu[0][0] = 1.0 / A[0][0];
    if (nm == 2) {
        const double det = A[0][0] * A[1][1] - A[0][1] * A[1][0];
        Wu = {{A[1][1] / det, -A[0][1] / det}, {-A[1][0] / det, A[0][0] / det}};
    }
    Vector theta(nm, 0.0);
    for (int i = 0; i < nm; ++i)
        for (int j = 0; j < nm; ++j) theta[i] += Wu[i][j] * rhs[j];
    Vector rs = ys;  // L^-1 (y - X theta)
    for (int k = 0; k < nm; ++k)
        for (int i = 0; i < no; ++i) rs[i] -= theta[k] * xs[k][i];
    const double v = dot(rs, rs) / no;

    std::vector<Estimate> out;
    for (int t = first; t <= last; ++t) {
        Vector cross(no);
        for (int i = 0; i < no; ++i) cross[i] = cov(K[t], ow[i]);
        const Vector cs = ref::forward_solve(L, cross);
        double value = a[t] + dot(cs, rs);
        for (int k = 0; k < nm; ++k) value += b[t][k] * theta[k];
        const double mse = cov(K[t], K[t]) - dot(cs, cs);
        Vector g(nm);
        for (int k = 0; k < nm; ++k) g[k] = b[t][k] - dot(cs, xs[k]);
        double q = 0.0;
        for (int i = 0; i < nm; ++i)
            for (int j = 0; j < nm; ++j) q += g[i] * Wu[i][j] * g[j];
        out.push_back({value, std::sqrt(v * (mse + q))});
    }
    return out;
}

// The arguments of MISS as the driver hands them over.
struct Args {
    common::Vec<double, 64> X, RG, PHI0, BPHI0, TH0, BTH0;
    common::Vec<double, 625> E;
    double V0 = 0, VA = 3.5, SSQ = 0, TOL = 1e-6;
    int INIC = 1, NPER = 1, NYEAR = 2000, IATIP = 0, NPRED = 0, IMVX = 0, IGRBAR = 0, NFE = 0, report = 0,
        nmiss = 0, FULL = 0, NERFA = 0;
};

class AggregatedInterpolationTest : public ::testing::Test {
protected:
    void SetUp() override { reset_blocks(); }

    // The series extended by AGGR missing values, as the driver leaves it for
    // MISS: Kalman filter, fixed coefficients, missing values in the initial
    // span as initial missing observations concentrated out, the others
    // skipped.
    void load(const ls::Model& m, int s, const Vector& y) {
        ModelDims& md = MODELDIMS;
        const int d = m.degree();
        const int nz = static_cast<int>(y.size());
        orders_support::set_arma_orders(m.mq, m.P, m.BP, m.Q, m.BQ);
        orders_support::set_differencing(m.D, m.BD);
        md.NXSTATE = s;
        md.NSTATE = s + md.NRDIM;
        md.NZ = md.NZEFF = nz;
        md.INTERP = 1;
        md.IESTIM = 0;
        md.IDENSC = 0;
        md.IROOT = 1;
        md.IMEAN = md.NREGCOL = 0;
        ESTSWITCH.IFILT = 3;
        ESTSWITCH.NPARM = md.NPBP + md.NQBQ;
        AUTOSET.M = 4;
        AUTOSET.IQM = 4;
        FIUNI();
        for (int t = 1; t <= nz; ++t) {
            REGMAT(t, 1) = SERIESBLK.XWORK(t) = SERIESBLK.XLEV(t) = y[t - 1];
            MISSREG.IMISSOBS(t) = 0;
            if (t <= d) MISSREG.IMISSMAP(t) = 0;
            if (!ls::is_missing(y[t - 1])) continue;
            if (t <= d)
                MISSREG.IMISSMAP(t) = ++md.NINIT;
            else
                MISSREG.IMISSOBS(t) = ++md.NSKIP;
        }
        md.ICONCE = md.NINIT > 0 ? md.NREGCOL + md.NINIT : 0;
        a.nmiss = md.NSKIP + md.NINIT;
        for (std::size_t k = 0; k < m.x.size(); ++k) a.X(static_cast<int>(k) + 1) = m.x[k];
    }

    void run() {
        MISS(a.X, AUTOSET.M, a.V0, a.E, a.RG, a.INIC, a.VA, a.NPER, a.NYEAR, a.IATIP, a.NPRED, a.IMVX, a.IGRBAR,
             a.NFE, a.SSQ, a.PHI0, a.BPHI0, a.TH0, a.BTH0, a.report, a.nmiss, a.TOL, a.FULL, a.NERFA);
    }

    Args a;
    test_support::TempFolder dir_;
    test_support::ListingCapture capture_;
};

// The record of observation t in the listing: value and standard error, and
// exp(value) for a series in logs. Layouts (1X,I3,2X,G15.4,5X,G15.4) in
// levels, (1X,I3,2X,G15.4,1X,G15.4,9X,G15.4) in logs.
struct Row {
    bool found = false;
    double value = 0, se = 0, level = 0;
};
Row record_of(const Lines& lst, int t, bool logs) {
    char obs[8];
    std::snprintf(obs, sizeof obs, " %3d  ", t);
    const int i = find_record(lst, obs);
    if (i < 0) return {};
    if (logs) return {true, field(lst[i], 7, 21), field(lst[i], 23, 37), field(lst[i], 47, 61)};
    return {true, field(lst[i], 7, 21), field(lst[i], 27, 41), 0.0};
}

TEST_F(AggregatedInterpolationTest, EveryUnderlyingValueOfTheSpanIsEstimated) {
    // The extended series: NZ aggregates with every other one missing, the
    // last s + 1 appended by the driver. Observation t0 = max(s, d) + 1 is
    // the first the filter uses.
    struct Case {
        const char* what;
        ls::Model model;
        int s, nz;
        int lam, iout;
    };
    const Case cases[] = {
        // d = 0 <= s = 1: AR(1) 1 - 0.6B; z_1 .. z_(NZ-2) estimated.
        {"d 0, s 1, levels, reduced listing", {1, 0, 0, 1, 0, 0, 0, {-0.6}}, 1, 14, 1, 0},
        // d = 0 <= s = 2: MA(1) 1 + 0.4B, an aggregate of three values.
        {"d 0, s 2, logs, full listing", {1, 0, 0, 0, 0, 1, 0, {0.4}}, 2, 20, 0, 1},
        // d = 2 > s = 1: (1 - B)^2 z = (1 + 0.3B) a; z_1 an initial missing
        // observation, y_2 = z_1 + z_2 present, so the initial span is de-
        // aggregated; z_2 .. z_(NZ-2) estimated.
        {"d 2, s 1, levels, full listing", {1, 2, 0, 0, 0, 1, 0, {0.3}}, 1, 22, 1, 1},
        {"d 2, s 1, logs, reduced listing", {1, 2, 0, 0, 0, 1, 0, {0.3}}, 1, 22, 0, 0},
        // 0 < d <= s: the initial span lies inside the first aggregate, whose
        // values are all missing here, so every z_t of the span is an initial
        // missing observation; the filter starts from a zero state and the
        // span enters through the indicator columns alone.
        // (1 - B) z = (1 + 0.3B) a, s = 1: z_1 a parameter, z_1 .. z_(NZ-2).
        {"d 1, s 1, levels, full listing", {1, 1, 0, 0, 0, 1, 0, {0.3}}, 1, 22, 1, 1},
        // (1 - B) z = a / (1 - 0.5B), s = 2.
        {"d 1, s 2, logs, full listing", {1, 1, 0, 1, 0, 0, 0, {-0.5}}, 2, 20, 0, 1},
        // (1 - B)^2 z = (1 + 0.3B) a, s = 2 = d: z_1 and z_2 parameters.
        {"d 2, s 2, levels, reduced listing", {1, 2, 0, 0, 0, 1, 0, {0.3}}, 2, 23, 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        reset_blocks();
        a = Args{};
        const int s = c.s, d = c.model.degree();
        // Aggregates: sums of s + 1 values of a smooth level plus noise; the
        // aggregate at t is present when t is a multiple of s + 1.
        Vector y(c.nz, ls::kMissing);
        const Vector w = ref::test_series(c.nz);
        for (int t = 1; t <= c.nz - (s + 1); ++t)
            if (t % (s + 1) == 0) y[t - 1] = (s + 1) * (3.0 + 0.05 * t) + 0.3 * w[t - 1];
        load(c.model, s, y);
        MODELDIMS.IOUT = c.iout;
        ESTSWITCH.LAM = c.lam;
        const int first = d > s ? d - s + 1 : 1;
        const int last = c.nz - s - 1;
        const std::vector<Estimate> want = aggregated_reference(c.model, s, y, first, last);
        run();
        const Lines lst = capture_.listing();
        const bool logs = c.lam == 0;
        EXPECT_EQ(MODELDIMS.NZ, c.nz - s - 1);
        EXPECT_EQ(find_record(lst, "INTERPOLATED VALUES ") >= 0, c.iout == 1);
        for (int t = first; t <= last; ++t) {
            SCOPED_TRACE(t);
            const Estimate& e = want[t - first];
            EXPECT_NEAR(a.E(t), e.value, 1e-8 * std::max(1.0, std::fabs(e.value)));
            // The working series takes the estimates in levels only; the
            // present values of the initial span are de-aggregated in both.
            if (logs && t > d) {
                EXPECT_EQ(REGMAT(t, 1), y[t - 1]);
            } else {
                EXPECT_NEAR(REGMAT(t, 1), e.value, 1e-8 * std::max(1.0, std::fabs(e.value)));
            }
            // Records whatever the output switch, to the four digits of G15.4.
            const Row row = record_of(lst, t, logs);
            ASSERT_TRUE(row.found);
            EXPECT_NEAR(row.value, e.value, 5e-4 * std::fabs(e.value) + 1e-12);
            EXPECT_NEAR(row.se, e.se, 5e-4 * e.se + 1e-12);
            if (logs) {
                EXPECT_NEAR(row.level, std::exp(e.value), 5e-4 * std::exp(e.value));
            }
        }
        EXPECT_FALSE(record_of(lst, last + 1, logs).found);
        if (first > 1) {
            EXPECT_FALSE(record_of(lst, first - 1, logs).found);
        }
    }
}

TEST_F(AggregatedInterpolationTest, PresentValuesOfTheInitialSpanAreSumsOfUnderlyingValues) {
    // Present aggregates inside the initial span, with and without initial
    // missing observations among them. y_t of the span is the sum of the
    // underlying values z_(t-s) .. z_t that exist, so the span determines
    // z_t = y_t - z_(t-1) - ... - z_(t-min(s, t-1)); the starting state is
    // the continuation of those z_t, and an initial missing z_t enters every
    // later z of the span with the loading that this recursion gives it.
    // Expected values: aggregated_reference above (levels, full listing).
    struct Case {
        const char* what;
        ls::Model model;
        int s, nz;
        std::vector<int> span_present;  // 1 where y_t of the span is present
    };
    const Case cases[] = {
        // d > s, no initial missing observation: z_2 = y_2 - y_1.
        {"d 2, s 1, y1 y2 present", {1, 2, 0, 0, 0, 1, 0, {0.3}}, 1, 22, {1, 1}},
        // z_2 = y_2 - y_1, z_3 = y_3 - y_2 (the sum of three reaches back to z_1).
        {"d 3, s 2, y1 .. y3 present", {1, 3, 0, 0, 0, 1, 0, {0.3}}, 2, 24, {1, 1, 1}},
        // z_1 = theta, z_2 = y_2 - theta, z_3 = y_3 - y_2 + theta.
        {"d 3, s 1, y1 missing", {1, 3, 0, 0, 0, 1, 0, {0.3}}, 1, 22, {0, 1, 1}},
        // z_3 = theta loads no earlier value of the span.
        {"d 3, s 1, y3 missing", {1, 3, 0, 0, 0, 1, 0, {0.3}}, 1, 22, {1, 1, 0}},
        // Two initial missing observations, z_3 = y_3 - theta_2.
        {"d 3, s 1, y1 y2 missing", {1, 3, 0, 0, 0, 1, 0, {0.3}}, 1, 22, {0, 0, 1}},
        // d <= s: the span lies inside the first aggregate; z_1 = y_1 and the
        // state continues it from t = 1.
        {"d 1, s 1, y1 present", {1, 1, 0, 0, 0, 1, 0, {0.3}}, 1, 22, {1}},
        {"d 1, s 2, y1 present", {1, 1, 0, 1, 0, 0, 0, {-0.5}}, 2, 20, {1}},
        // d = s = 2: z_1 = theta, z_2 = y_2 - theta.
        {"d 2, s 2, y1 missing", {1, 2, 0, 0, 0, 1, 0, {0.3}}, 2, 23, {0, 1}},
        {"d 2, s 2, y1 y2 present", {1, 2, 0, 0, 0, 1, 0, {0.3}}, 2, 23, {1, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        reset_blocks();
        a = Args{};
        const int s = c.s, d = c.model.degree();
        // After the span as in the test above: every (s+1)-th aggregate
        // present; in the span the sums of the min(t, s + 1) values that
        // exist.
        Vector y(c.nz, ls::kMissing);
        const Vector w = ref::test_series(c.nz);
        for (int t = 1; t <= c.nz - (s + 1); ++t) {
            const bool present = t <= d ? c.span_present[t - 1] == 1 : t % (s + 1) == 0;
            if (present) y[t - 1] = std::min(t, s + 1) * (3.0 + 0.05 * t) + 0.3 * w[t - 1];
        }
        load(c.model, s, y);
        MODELDIMS.IOUT = 1;
        ESTSWITCH.LAM = 1;
        const int first = d > s ? d - s + 1 : 1;
        const int last = c.nz - s - 1;
        const std::vector<Estimate> want = aggregated_reference(c.model, s, y, first, last);
        run();
        const Lines lst = capture_.listing();
        for (int t = first; t <= last; ++t) {
            SCOPED_TRACE(t);
            const Estimate& e = want[t - first];
            EXPECT_NEAR(a.E(t), e.value, 1e-8 * std::max(1.0, std::fabs(e.value)));
            EXPECT_NEAR(REGMAT(t, 1), e.value, 1e-8 * std::max(1.0, std::fabs(e.value)));
            const Row row = record_of(lst, t, false);
            ASSERT_TRUE(row.found);
            EXPECT_NEAR(row.value, e.value, 5e-4 * std::fabs(e.value) + 1e-12);
            EXPECT_NEAR(row.se, e.se, 5e-4 * e.se + 1e-12);
        }
    }
}

}  // namespace
}  // namespace zevro
