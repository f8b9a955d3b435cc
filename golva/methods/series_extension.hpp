// The extension of a series by backcasts and forecasts of an ARIMA model
// phi(B) delta(B) y(t) = theta(B) a(t), through the Kalman filter run over
// the reversed series and over the series, and FCAST, one prediction step
// of its state. Each routine is a template over the real type (double and
// the wider types of wide_real.hpp); the double forms are what the rest of
// the program calls.
#pragma once

#include <algorithm>

#include "common/fixed.hpp"
#include "golva/numerics/autocovariances.hpp"
#include "golva/numerics/polynomials.hpp"
#include "golva/numerics/state_space.hpp"

namespace golva {

// A series extended at both ends: indices -50 .. 675.
template <class T>
class ExtendedSeriesOf {
public:
    static constexpr int first = -50;
    static constexpr int last = 675;
    T& operator()(int t) { return v_(t - first + 1); }
    T operator()(int t) const { return v_(t - first + 1); }

private:
    common::Vec<T, last - first + 1> v_;
};
using ExtendedSeries = ExtendedSeriesOf<double>;

// The model of an extension: the polynomials, their degrees, the state
// dimension N = max(p + d, q + 1) and the weights psi (theta/(phi delta))
// and xi (1/delta), N of each.
template <class T>
struct ExtensionModelOf {
    common::Vec<T, kMaxCoefs> phi, delta, theta, phidelta, psi, xi;
    int p = 0, d = 0, q = 0, N = 0;
};
using ExtensionModel = ExtensionModelOf<double>;

// Forms phi·delta, N, psi and xi from phi, delta, theta and their degrees.
template <class T>
void complete_model(ExtensionModelOf<T>& m) {
    int n = 0;
    CONV<T>(m.phi, m.p + 1, m.delta, m.d + 1, m.phidelta, n);
    m.N = std::max(m.p + m.d, m.q + 1);
    DESRAC<T>(m.theta, kMaxCoefs, m.q, m.phidelta, m.p + m.d, m.psi, m.N - 1);
    common::Vec<T, kMaxCoefs> one;
    one(1) = 1.0;
    DESRAC<T>(one, kMaxCoefs, 0, m.delta, m.d, m.xi, m.N - 1);
}

// FCAST: one prediction step without an observation: the state block (rows
// R+1..R+N, columns 1..NDP+1 of W) moves on by T and P := T P T' + psi psi'.
template <class T>
void FCAST(common::MatRef<T> W, common::MatRef<T> P, int p, int d, int N, int R, common::VecRef<const T> phidelta,
           common::VecRef<const T> psi, int NDP) {
    common::Vec<T, kMaxCoefs> v, w;
    for (int j = 1; j <= NDP + 1; ++j) {
        for (int i = 1; i <= N; ++i) v(i) = W(R + i, j);
        const T r = MULFVEC<T>(phidelta, p, d, N, v);
        for (int i = 1; i <= N - 1; ++i) W(R + i, j) = v(i + 1);
        W(R + N, j) = r;
    }
    // w: row N of T P; s: element (N, N) of T P T'.
    for (int j = 1; j <= N; ++j) {
        for (int i = 1; i <= N; ++i) v(i) = P(i, j);
        w(j) = MULFVEC<T>(phidelta, p, d, N, v);
    }
    const T s = MULFVEC<T>(phidelta, p, d, N, w);
    for (int i = 1; i <= N - 1; ++i) {
        for (int k = i; k <= N - 1; ++k) P(i, k) = psi(i) * psi(k) + P(i + 1, k + 1);
        P(i, N) = psi(i) * psi(N) + w(i + 1);
    }
    P(N, N) = psi(N) * psi(N) + s;
    for (int i = 1; i <= N; ++i)
        for (int j = 1; j < i; ++j) P(i, j) = P(j, i);
}

namespace detail {

// The Kalman filter over the observations d+1..NZ of y from the state that
// continues y(1..d) by delta(B) y = 0, with the covariance of that state.
template <class T>
void filter_pass(const ExtensionModelOf<T>& m, common::VecRef<const T> y, int NZ, common::MatRef<T> W,
                 common::MatRef<T> P, common::MatRef<T> V, common::MatRef<T> B) {
    common::Vec<T, kMaxCoefs> phi = m.phi, theta = m.theta;  // MCOVIN may clear positions of its copies
    common::Vec<T, 64> e, dg;
    MCOVIN<T>(W, e, dg, phi, theta, P, m.N, m.p, m.q);
    MCOVINXI<T>(V, P, m.N, m.xi);
    GENB<T>(B, m.N, m.delta, m.d);
    for (int j = 1; j <= m.N; ++j) {
        T s = 0.0;
        for (int i = 1; i <= m.d; ++i) s += B(j, i) * y(i);
        W(NZ + j, 1) = s;
    }
    CKF<T>(W, P, y, NZ, m.p, m.d, m.N, m.d + 1, NZ, m.phidelta, m.psi, T(0.0), W, 0, 0);
}

}  // namespace detail

// The extension: backcasts y(0), y(-1), ..., y(1 - max(NB, N)) and, when NF
// is not negative, forecasts y(NZ+1), ..., y(NZ + max(NF, N)) into XE from
// the series y(1..NZ) (NZ > d, NZ + N <= rows of W). W is the work matrix of
// the Kalman filter, P the state covariance, V a scratch matrix, B the start
// matrix (N + d rows).
template <class T>
void extend_series(const ExtensionModelOf<T>& m, common::VecRef<const T> y, int NZ, int NB, int NF,
                   ExtendedSeriesOf<T>& XE, common::MatRef<T> W, common::MatRef<T> P, common::MatRef<T> V,
                   common::MatRef<T> B) {
    // Backward pass: the forecasts of the reversed series are the backcasts.
    common::Vec<T, 625> rev;
    for (int i = 1; i <= NZ; ++i) rev(i) = y(NZ + 1 - i);
    detail::filter_pass<T>(m, rev, NZ, W, P, V, B);
    for (int i = 1; i <= m.N; ++i) XE(1 - i) = W(NZ + i, 1);
    for (int k = m.N + 1; k <= NB; ++k) {
        FCAST<T>(W, P, m.p, m.d, m.N, NZ, m.phidelta, m.psi, 0);
        XE(1 - k) = W(NZ + m.N, 1);
    }
    if (NF < 0) return;
    detail::filter_pass<T>(m, y, NZ, W, P, V, B);
    for (int i = 1; i <= m.N; ++i) XE(NZ + i) = W(NZ + i, 1);
    for (int k = m.N + 1; k <= NF; ++k) {
        FCAST<T>(W, P, m.p, m.d, m.N, NZ, m.phidelta, m.psi, 0);
        XE(NZ + k) = W(NZ + m.N, 1);
    }
}

// The double forms.
void complete_model(ExtensionModel& m);
void FCAST(common::MatRef<double> W, common::MatRef<double> P, int p, int d, int N, int R,
           common::VecRef<const double> phidelta, common::VecRef<const double> psi, int NDP);
void extend_series(const ExtensionModel& m, common::VecRef<const double> y, int NZ, int NB, int NF,
                   ExtendedSeries& XE, common::MatRef<double> W, common::MatRef<double> P, common::MatRef<double> V,
                   common::MatRef<double> B);

}  // namespace golva
