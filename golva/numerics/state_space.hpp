// The state-space form of a signal-plus-noise model and its Kalman filter.
//
// Signal delta(B) s(t) = theta(B) b(t), Var(b) = 1; observation
// y(t) = s(t) + n(t), Var(n) = lambda. State (s(t), s(t+1|t), ...,
// s(t+R-1|t)), R >= p (p the degree of delta), transition T with ones above
// the diagonal and the last row -delta_m at column R+1-m, noise loading psi
// (the psi-weights of theta/delta), observation row (1, 0, ..., 0).
#pragma once

#include "common/fixed.hpp"
#include "golva/numerics/polynomials.hpp"
#include "golva/numerics/wide_real.hpp"

namespace golva {

// MULFVEC: the last element of T·x, -sum_(k=1..na+nb) delta(k+1) x(m+1-k).
double MULFVEC(common::VecRef<const double> delta, int na, int nb, int m, common::VecRef<const double> x);

// GENB: B(k, j), k = 1..nr, j = 1..nd: step k of the solution of d(B) y = 0
// whose nd starting values (just before step 1) are the j-th unit vector.
// B must hold nr + nd rows (the last nd are scratch).
void GENB(common::MatRef<double> B, int nr, common::VecRef<const double> dpoly, int nd);

// MCOVINXI: V := Xi·V·Xi' for the n×n lower-triangular Toeplitz matrix Xi of
// the weights xi (Xi(l, k) = xi(l-k+1)); W is scratch.
void MCOVINXI(common::MatRef<double> W, common::MatRef<double> V, int n, common::VecRef<const double> xi);

// CKF: the Kalman filter over steps ISTART..IEND, carrying NDP augmented
// columns (observation 0) and the data column NDP+1 (observation y) through
// the same gains.
//   A      in/out  rows IEND+1..IEND+R: the predicted state of each column
//                  (set by the caller, left at the prediction for IEND+1);
//                  row t: the innovations (columns 1..NDP+1) and F(t) (column NDP+2)
//   P      in/out  the state covariance, at ISTART on entry, at IEND+1 on return
//   y, NY  in      the observations
//   NX, ND in      degrees of the stationary and differencing parts of delta
//   R      in      state dimension (<= 50)
//   delta, psi, lambda  in  the model
//   S      in/out  mode 1: row t holds in columns 1..R the covariance carried
//                  forward and in columns R+j the signal of column j, filtered
//                  at step t and smoothed by every later step up to IEND
//   mode   in      1 filter and smooth; any other value filter only
// The gain of the last step is kept for the smoothing of the first step of
// a call that continues an earlier one.
void CKF(common::MatRef<double> A, common::MatRef<double> P, common::VecRef<const double> y, int NY, int NX, int ND,
         int R, int ISTART, int IEND, common::VecRef<const double> delta, common::VecRef<const double> psi,
         double lambda, common::MatRef<double> S, int mode, int NDP);

// The routines above over any of the real types of wide_real.hpp; the
// declarations above are their double forms.
namespace detail {

// The gain of the last step of CKF.
template <class T>
inline common::Vec<T, kMaxCoefs> last_gain;

}  // namespace detail

template <class T>
T MULFVEC(common::VecRef<const T> delta, int na, int nb, int m, common::VecRef<const T> x) {
    T r = 0.0;
    for (int k = 1; k <= na + nb; ++k) r -= delta(k + 1) * x(m + 1 - k);
    return r;
}

template <class T>
void GENB(common::MatRef<T> B, int nr, common::VecRef<const T> dpoly, int nd) {
    for (int i = 1; i <= nd; ++i)
        for (int j = 1; j <= nd; ++j) B(i, j) = i == j ? 1.0 : 0.0;
    // d(B) y = 0: y(i) = -sum_k d(k+1) y(i-k)
    for (int i = nd + 1; i <= nd + nr; ++i)
        for (int j = 1; j <= nd; ++j) {
            T s = 0.0;
            for (int k = 1; k <= nd; ++k) s -= dpoly(k + 1) * B(i - k, j);
            B(i, j) = s;
        }
    for (int k = 1; k <= nr; ++k)
        for (int j = 1; j <= nd; ++j) B(k, j) = B(nd + k, j);
}

template <class T>
void MCOVINXI(common::MatRef<T> W, common::MatRef<T> V, int n, common::VecRef<const T> xi) {
    for (int j = 1; j <= n; ++j)
        for (int i = 1; i <= n; ++i) W(i, j) = V(i, j);
    // V := V·Xi'
    for (int j = 1; j <= n; ++j)
        for (int l = 1; l <= n; ++l) {
            T s = 0.0;
            for (int k = 1; k <= l; ++k) s += W(j, k) * xi(l + 1 - k);
            V(j, l) = s;
        }
    for (int j = 1; j <= n; ++j)
        for (int i = 1; i <= n; ++i) W(i, j) = V(i, j);
    // V := Xi·V
    for (int c = 1; c <= n; ++c)
        for (int r = 1; r <= n; ++r) {
            T s = 0.0;
            for (int k = 1; k <= c; ++k) s += xi(c + 1 - k) * W(k, r);
            V(c, r) = s;
        }
}

template <class T>
void CKF(common::MatRef<T> A, common::MatRef<T> P, common::VecRef<const T> y, int NY, int NX, int ND,
         int R, int ISTART, int IEND, common::VecRef<const T> delta, common::VecRef<const T> psi,
         T lambda, common::MatRef<T> S, int mode, int NDP) {
    const int p = NX + ND;
    common::Vec<T, kMaxCoefs> q, c, col;
    common::VecRef<T> K = detail::last_gain<T>;
    const int last = IEND < NY ? IEND : NY;
    for (int t = ISTART; t <= last; ++t) {
        // Innovations e = y - Z a (augmented columns observe 0) and F = P(1,1) + lambda.
        A(t, NDP + 1) = y(t) - A(IEND + 1, NDP + 1);
        for (int j = 1; j <= NDP; ++j) A(t, j) = -A(IEND + 1, j);
        const T F = P(1, 1) + lambda;
        A(t, NDP + 2) = F;

        if (mode == 1) {
            for (int k = 1; k <= R; ++k) S(t, k) = P(1, k);
            for (int j = 1; j <= NDP + 1; ++j) S(t, R + j) = A(IEND + 1, j) + P(1, 1) * A(t, j) / F;
            // Fixed-interval smoothing run forwards: the covariance of each
            // earlier signal with the prediction error moves on by (T - K Z)
            // with the previous step's gain, then the new innovation revises it.
            for (int i = 1; i <= t - 1; ++i) {
                for (int k = 1; k <= R; ++k) c(k) = S(i, k);
                const T n = c(1);
                const T cR = MULFVEC<T>(delta, NX, ND, R, c) - n * K(R);
                for (int k = 1; k <= R - 1; ++k) c(k) = c(k + 1) - n * K(k);
                c(R) = cR;
                for (int k = 1; k <= R; ++k) S(i, k) = c(k);
                const T w = c(1) / F;
                for (int j = 1; j <= NDP + 1; ++j) S(i, R + j) += w * A(t, j);
            }
        }

        // Gain of the predicted state: K = T P Z' / F; q is the last row of T P.
        for (int k = 1; k <= R; ++k) {
            for (int i = 1; i <= R; ++i) col(i) = P(i, k);
            q(k) = MULFVEC<T>(delta, NX, ND, R, col);
        }
        for (int k = 1; k <= R - 1; ++k) K(k) = P(k + 1, 1) / F;
        K(R) = q(1) / F;

        // a := T a + K e, for every column.
        for (int j = 1; j <= NDP + 1; ++j) {
            const T e = A(t, j);
            for (int k = 1; k <= R; ++k) c(k) = A(IEND + k, j);
            const T aR = MULFVEC<T>(delta, NX, ND, R, c) + K(R) * e;
            for (int k = 1; k <= R - 1; ++k) A(IEND + k, j) = c(k + 1) + K(k) * e;
            A(IEND + R, j) = aR;
        }

        // P := T P T' - F K K' + psi psi', the upper triangle in place from
        // the old P(i+1, j+1), the old first column and q, then mirrored.
        for (int i = 1; i <= R; ++i) {
            for (int j = i; j <= R; ++j) {
                T v;
                if (j < R) {
                    v = P(i + 1, j + 1) - P(i + 1, 1) * P(j + 1, 1) / F;
                } else if (i < R) {
                    v = q(i + 1) - P(i + 1, 1) * q(1) / F;
                } else {
                    T s = 0.0;
                    for (int m = 1; m <= p; ++m) s -= delta(m + 1) * q(R + 1 - m);
                    v = s - q(1) * q(1) / F;
                }
                P(i, j) = v + psi(i) * psi(j);
            }
        }
        for (int i = 1; i <= R; ++i)
            for (int j = i + 1; j <= R; ++j) P(j, i) = P(i, j);
    }
}

}  // namespace golva
