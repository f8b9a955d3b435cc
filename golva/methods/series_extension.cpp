#include "golva/methods/series_extension.hpp"

#include <algorithm>

#include "golva/numerics/autocovariances.hpp"
#include "golva/numerics/state_space.hpp"

namespace golva {

namespace {

// Column j of the state block as a vector.
void state_column(common::MatRef<const double> W, int R, int N, int j, common::VecRef<double> v) {
    for (int i = 1; i <= N; ++i) v(i) = W(R + i, j);
}

// The Kalman filter over the observations d+1..NZ of y from the state that
// continues y(1..d) by delta(B) y = 0, with the covariance of that state.
void filter_pass(const ExtensionModel& m, common::VecRef<const double> y, int NZ, common::MatRef<double> W,
                 common::MatRef<double> P, common::MatRef<double> V, common::MatRef<double> B) {
    common::Vec<double, kMaxCoefs> phi = m.phi, theta = m.theta;  // MCOVIN may clear positions of its copies
    common::Vec<double, 64> e, dg;
    MCOVIN(W, e, dg, phi, theta, P, m.N, m.p, m.q);
    MCOVINXI(V, P, m.N, m.xi);
    GENB(B, m.N, m.delta, m.d);
    for (int j = 1; j <= m.N; ++j) {
        double s = 0.0;
        for (int i = 1; i <= m.d; ++i) s += B(j, i) * y(i);
        W(NZ + j, 1) = s;
    }
    CKF(W, P, y, NZ, m.p, m.d, m.N, m.d + 1, NZ, m.phidelta, m.psi, 0.0, W, 0, 0);
}

}  // namespace

void complete_model(ExtensionModel& m) {
    int n = 0;
    CONV(m.phi, m.p + 1, m.delta, m.d + 1, m.phidelta, n);
    m.N = std::max(m.p + m.d, m.q + 1);
    DESRAC(m.theta, kMaxCoefs, m.q, m.phidelta, m.p + m.d, m.psi, m.N - 1);
    common::Vec<double, kMaxCoefs> one;
    one(1) = 1.0;
    DESRAC(one, kMaxCoefs, 0, m.delta, m.d, m.xi, m.N - 1);
}

void FCAST(common::MatRef<double> W, common::MatRef<double> P, int p, int d, int N, int R,
           common::VecRef<const double> phidelta, common::VecRef<const double> psi, int NDP) {
    common::Vec<double, kMaxCoefs> v, w;
    for (int j = 1; j <= NDP + 1; ++j) {
        state_column(W, R, N, j, v);
        const double r = MULFVEC(phidelta, p, d, N, v);
        for (int i = 1; i <= N - 1; ++i) W(R + i, j) = v(i + 1);
        W(R + N, j) = r;
    }
    // w: row N of T P; s: element (N, N) of T P T'.
    for (int j = 1; j <= N; ++j) {
        for (int i = 1; i <= N; ++i) v(i) = P(i, j);
        w(j) = MULFVEC(phidelta, p, d, N, v);
    }
    const double s = MULFVEC(phidelta, p, d, N, w);
    for (int i = 1; i <= N - 1; ++i) {
        for (int k = i; k <= N - 1; ++k) P(i, k) = psi(i) * psi(k) + P(i + 1, k + 1);
        P(i, N) = psi(i) * psi(N) + w(i + 1);
    }
    P(N, N) = psi(N) * psi(N) + s;
    for (int i = 1; i <= N; ++i)
        for (int j = 1; j < i; ++j) P(i, j) = P(j, i);
}

void extend_series(const ExtensionModel& m, common::VecRef<const double> y, int NZ, int NB, int NF,
                   ExtendedSeries& XE, common::MatRef<double> W, common::MatRef<double> P, common::MatRef<double> V,
                   common::MatRef<double> B) {
    // Backward pass: the forecasts of the reversed series are the backcasts.
    common::Vec<double, 625> rev;
    for (int i = 1; i <= NZ; ++i) rev(i) = y(NZ + 1 - i);
    filter_pass(m, rev, NZ, W, P, V, B);
    for (int i = 1; i <= m.N; ++i) XE(1 - i) = W(NZ + i, 1);
    for (int k = m.N + 1; k <= NB; ++k) {
        FCAST(W, P, m.p, m.d, m.N, NZ, m.phidelta, m.psi, 0);
        XE(1 - k) = W(NZ + m.N, 1);
    }
    if (NF < 0) return;
    filter_pass(m, y, NZ, W, P, V, B);
    for (int i = 1; i <= m.N; ++i) XE(NZ + i) = W(NZ + i, 1);
    for (int k = m.N + 1; k <= NF; ++k) {
        FCAST(W, P, m.p, m.d, m.N, NZ, m.phidelta, m.psi, 0);
        XE(NZ + k) = W(NZ + m.N, 1);
    }
}

}  // namespace golva
