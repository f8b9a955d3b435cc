// Set-up of the filters in levels for the tests: a regression model with
// ARIMA noise loaded into the shared records as the driver and the modelling
// paths leave them before a pass, the same data differenced for the fast
// recursion, and dense references for the series in levels (conditional on
// the first d observations), with missing values and with temporal
// aggregation, built from dense_gaussian_reference.hpp only.
#pragma once

#include <algorithm>
#include <cmath>
#include <vector>

#include "tests/zevro/engine/dense_gaussian_reference.hpp"
#include "tests/zevro/engine/model_orders_support.hpp"
#include "zevro/blocks/outliers.hpp"
#include "zevro/blocks/series.hpp"
#include "zevro/blocks/work_areas.hpp"
#include "zevro/engine/differencing.hpp"
#include "zevro/engine/likelihood_driver.hpp"
#include "zevro/engine/starting_values.hpp"

namespace levels_support {

namespace ref = dense_reference;
using ref::Matrix;
using ref::Vector;

inline constexpr double kMissing = -99999.0;

// Orders, seasonal period and coefficients (regular AR, seasonal AR, regular
// MA, seasonal MA, each factor 1 + c B + ...), differencing (1-B)^D (1-B^mq)^BD.
struct Model {
    int mq, D, BD, P, BP, Q, BQ;
    Vector x;
    int degree() const { return D + BD * mq; }
    Vector part(int from, int count) const { return Vector(x.begin() + from, x.begin() + from + count); }
    Vector phi() const { return ref::product(part(0, P), part(P, BP), mq); }
    Vector theta() const { return ref::product(part(P + BP, Q), part(P + BP + Q, BQ), mq); }
    // The differencing polynomial, coefficient of B^0 first.
    Vector delta() const {
        Vector c{1.0};
        auto times = [&](int lag) {
            Vector n(c.size() + lag, 0.0);
            for (std::size_t i = 0; i < c.size(); ++i) {
                n[i] += c[i];
                n[i + lag] -= c[i];
            }
            c = n;
        };
        for (int i = 0; i < D; ++i) times(1);
        for (int i = 0; i < BD; ++i) times(mq);
        return c;
    }
};

inline bool is_missing(double v) { return v == kMissing; }

// delta(B) applied to v at t = d+1 .. n (0-based: entries d .. n-1).
inline Vector difference(const Model& m, const Vector& v) {
    const Vector dl = m.delta();
    const int d = m.degree();
    Vector w;
    for (std::size_t t = d; t < v.size(); ++t) {
        double s = 0.0;
        for (int k = 0; k <= d; ++k) s += dl[k] * v[t - k];
        w.push_back(s);
    }
    return w;
}

// The series in levels in REGMAT column 1, the concentrated columns X in
// columns 2 .., everything the filters in levels read set as the driver sets
// it, and the starting state by VALIN. extra = NXSTATE (aggregation).
inline void load_levels(const Model& m, const Vector& y, const std::vector<Vector>& X, int ifilt, int extra = 0) {
    using namespace zevro;
    auto& md = MODELDIMS;
    const int d = m.degree();
    const int n = static_cast<int>(y.size());
    orders_support::set_arma_orders(m.mq, m.P, m.BP, m.Q, m.BQ);
    orders_support::set_differencing(m.D, m.BD);
    md.NXSTATE = extra;
    md.NSTATE = extra + md.NRDIM;
    md.NZ = n;
    md.NZEFF = n - std::max(d, extra);
    md.ICONCE = static_cast<int>(X.size());
    md.NREGCOL = 0;
    md.IESTIM = 1;
    md.NSKIP = 0;
    for (int t = 1; t <= n; ++t) {
        MISSREG.IMISSOBS(t) = 0;
        if (t > d && is_missing(y[t - 1])) MISSREG.IMISSOBS(t) = ++md.NSKIP;
    }
    ESTSWITCH.IFILT = ifilt;
    ESTSWITCH.NPARM = md.NPBP + md.NQBQ;
    FIUNI();
    for (int t = 1; t <= n; ++t) {
        REGMAT(t, 1) = y[t - 1];
        SERIESBLK.XWORK(t) = y[t - 1];
        SERIESID.XORIG(t) = y[t - 1];
        for (std::size_t j = 0; j < X.size(); ++j) REGMAT(t, 2 + static_cast<int>(j)) = X[j][t - 1];
    }
    common::Vec<double, 64> x;
    for (std::size_t k = 0; k < m.x.size(); ++k) x(static_cast<int>(k) + 1) = m.x[k];
    VALIN(x, 0);
}

// The differenced series and columns for the fast recursion (IFILT 2).
inline void load_differenced(const Model& m, const Vector& y, const std::vector<Vector>& X) {
    using namespace zevro;
    load_levels(m, y, X, 2);
    const Vector w = difference(m, y);
    const int C = static_cast<int>(X.size());
    for (int j = 0; j < C; ++j) {
        const Vector v = difference(m, X[j]);
        for (std::size_t t = 0; t < v.size(); ++t) REGMAT(static_cast<int>(t) + 1, C + 3 + j) = v[t];
    }
    for (std::size_t t = 0; t < w.size(); ++t) REGMAT(static_cast<int>(t) + 1, C + 2) = w[t];
}

struct Pass {
    bool ok = false;
    double F = 0, S = 0, SSQ = 0;
    common::Vec<double, 625> E;
};

// One FRPRED pass with the model's coefficients; ssq_in and sigma2 are the
// values a forecasting pass is handed.
inline Pass run(const Model& m, double ssq_in = 0.0, double sigma2 = 0.0) {
    Pass p;
    common::Vec<double, 64> x;
    for (std::size_t k = 0; k < m.x.size(); ++k) x(static_cast<int>(k) + 1) = m.x[k];
    p.SSQ = ssq_in;
    double w = sigma2;
    p.ok = zevro::FRPRED(p.F, p.E, p.S, p.SSQ, x, w);
    return p;
}

// The GLS coefficients of the concentrated columns that a likelihood pass
// leaves: R beta = (Q'E)(1 .. nc), R packed by diagonals in OUTLWORK.WORK.
inline Vector concentrated_estimates(const Pass& p, int nc) {
    auto R = [&](int i, int j) {
        const int d = j - i;
        return zevro::OUTLWORK.WORK(i + d * nc - d * (d - 1) / 2);
    };
    Vector b(nc);
    for (int i = nc; i >= 1; --i) {
        double s = p.E(i);
        for (int j = i + 1; j <= nc; ++j) s -= R(i, j) * b[j - 1];
        b[i - 1] = s / R(i, i);
    }
    return b;
}

// The GLS coefficients of y ~ N(X beta, C) by the normal equations of the
// standardised data.
inline Vector gls_estimates(const Matrix& C, const Vector& y, const std::vector<Vector>& X) {
    const Matrix L = ref::cholesky(C);
    const Vector ys = ref::forward_solve(L, y);
    std::vector<Vector> xs;
    for (const Vector& c : X) xs.push_back(ref::forward_solve(L, c));
    const int k = static_cast<int>(X.size());
    Matrix A(k, Vector(k, 0.0));
    Vector b(k, 0.0);
    for (int i = 0; i < k; ++i) {
        for (std::size_t t = 0; t < ys.size(); ++t) b[i] += xs[i][t] * ys[t];
        for (int j = 0; j < k; ++j)
            for (std::size_t t = 0; t < ys.size(); ++t) A[i][j] += xs[i][t] * xs[j][t];
    }
    const Matrix LA = ref::cholesky(A);
    const Vector z = ref::forward_solve(LA, b);
    Vector beta(k);
    for (int i = k - 1; i >= 0; --i) {
        double s = z[i];
        for (int j = i + 1; j < k; ++j) s -= LA[j][i] * beta[j];
        beta[i] = s / LA[i][i];
    }
    return beta;
}

// The continuation of the first d values through delta(B) u = 0.
inline Vector continuation(const Model& m, const Vector& y) {
    const Vector dl = m.delta();
    const int d = m.degree();
    Vector c(y.size(), 0.0);
    for (std::size_t t = 0; t < y.size(); ++t) {
        if (static_cast<int>(t) < d) {
            c[t] = y[t];
            continue;
        }
        double s = 0.0;
        for (int k = 1; k <= d; ++k) s -= dl[k] * c[t - k];
        c[t] = s;
    }
    return c;
}

// Covariance of u(t) = y(t) - continuation(t), t = d+1 .. n (unit
// innovation variance): u = Lambda w with Lambda the lower Toeplitz matrix of
// 1/delta(B) and w the stationary ARMA part.
inline Matrix levels_covariance(const Model& m, int n) {
    const int d = m.degree();
    const int k = n - d;
    const Vector dl = m.delta();
    Vector lambda(k, 0.0);
    for (int i = 0; i < k; ++i) {
        double s = i == 0 ? 1.0 : 0.0;
        for (int j = 1; j <= std::min(i, d); ++j) s -= dl[j] * lambda[i - j];
        lambda[i] = s;
    }
    const Matrix G = ref::toeplitz(ref::autocovariances(m.theta(), m.phi(), k), k);
    Matrix LG(k, Vector(k, 0.0)), C(k, Vector(k, 0.0));
    for (int i = 0; i < k; ++i)
        for (int j = 0; j < k; ++j)
            for (int l = 0; l <= i; ++l) LG[i][j] += lambda[i - l] * G[l][j];
    for (int i = 0; i < k; ++i)
        for (int j = 0; j < k; ++j)
            for (int l = 0; l <= j; ++l) C[i][j] += LG[i][l] * lambda[j - l];
    return C;
}

// The rows and columns of C at the given (0-based) positions.
inline Matrix submatrix(const Matrix& C, const std::vector<int>& at) {
    Matrix S(at.size(), Vector(at.size()));
    for (std::size_t i = 0; i < at.size(); ++i)
        for (std::size_t j = 0; j < at.size(); ++j) S[i][j] = C[at[i]][at[j]];
    return S;
}

}  // namespace levels_support
