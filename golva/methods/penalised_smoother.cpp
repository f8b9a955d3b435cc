#include "golva/methods/penalised_smoother.hpp"

#include <cmath>

#include "golva/methods/wide_evaluation.hpp"
#include "golva/numerics/autocovariances.hpp"
#include "golva/numerics/householder.hpp"
#include "golva/numerics/polynomials.hpp"

namespace golva {

namespace {

// Work storage of the method, one set for each real type it runs in.
template <class T>
struct Work {
    common::Mat<T, kOpsmRows, kOpsmCols> W;
    common::Mat<T, kMaxCoefs, kMaxCoefs> P;
    common::Vec<T, kOpsmCols> e, dg, scratch;
};
template <class T>
Work<T> work;

template <class T>
void kfma_in(common::MatRef<T> W, common::MatRef<T> P, common::VecRef<const T> y, int N, int t1, int t2,
             common::VecRef<const T> THE) {
    common::Vec<T, kMaxCoefs> K;
    for (int t = t1; t <= t2; ++t) {
        const T ev = y(t) - W(t2 + 1, 1);
        const T F = P(1, 1);
        W(t, 1) = ev;
        W(t, 2) = F;
        for (int i = 1; i <= N - 1; ++i) K(i) = P(i + 1, 1) / F;
        K(N) = 0.0;
        for (int i = 1; i <= N - 1; ++i) W(t2 + i, 1) = K(i) * ev + W(t2 + i + 1, 1);
        W(t2 + N, 1) = 0.0;
        for (int i = 1; i <= N - 1; ++i)
            for (int j = i; j <= N - 1; ++j) P(i, j) = P(i + 1, j + 1) - K(i) * P(j + 1, 1) + THE(i) * THE(j);
        for (int i = 1; i <= N - 1; ++i)
            for (int j = 1; j < i; ++j) P(i, j) = P(j, i);
    }
}

template <class T>
void forbac_in(common::MatRef<const T> W, int n, common::VecRef<const T> dg, common::VecRef<T> y) {
    // R' z = y, then R s = z.
    y(1) /= dg(1);
    for (int i = 2; i <= n; ++i) {
        T s = y(i);
        for (int k = 1; k <= i - 1; ++k) s -= W(k, i) * y(k);
        y(i) = s / dg(i);
    }
    y(n) /= dg(n);
    for (int i = n - 1; i >= 1; --i) {
        T s = y(i);
        for (int k = i + 1; k <= n; ++k) s -= W(i, k) * y(k);
        y(i) = s / dg(i);
    }
}

// The solution of OPSM in the real type T.
template <class T>
void opsm_in(common::VecRef<const double> AUX, common::VecRef<const double> THE, int nthe, int d, double Q,
             common::VecRef<T> Y, int NZ, int type, int& status) {
    status = 0;
    Work<T>& w = work<T>;
    auto& W = w.W;
    auto& P = w.P;
    auto& e = w.e;
    auto& dg = w.dg;
    auto& scratch = w.scratch;
    const T q = Q;
    const int M = NZ - d;
    const int N = nthe + 1 > 0 ? nthe + 1 : 0;
    common::Vec<T, kMaxCoefs> th, phi;
    for (int i = 1; i <= N; ++i) th(i) = THE(i);
    phi(1) = 1.0;
    if (type >= 2) {
        // MCOVIN needs no system for a pure moving average; its work matrix is a formality.
        MCOVIN<T>(W, e, dg, phi, th, P, N, 0, nthe);
        for (int j = 1; j <= N; ++j)
            for (int i = 1; i <= N; ++i) W(NZ + M + i, j) = P(i, j);
    }
    // (D s)(r) = sum_k AUX(k) s(r+d+1-k): column j+2 belongs to s(j).
    for (int r = 1; r <= M; ++r) {
        for (int c = 3; c <= NZ + 2; ++c) W(r, c) = 0.0;
        for (int k = 1; k <= d + 1; ++k) W(r, r + d + 3 - k) = AUX(k);
    }
    if (type >= 2) {
        // Whiten each column of D by the innovations of the moving average.
        for (int c = 3; c <= NZ + 2; ++c) {
            for (int j = 1; j <= N; ++j)
                for (int i = 1; i <= N; ++i) P(i, j) = W(NZ + M + i, j);
            for (int i = 1; i <= N; ++i) W(M + i, 1) = 0.0;
            for (int t = 1; t <= M; ++t) scratch(t) = W(t, c);
            kfma_in<T>(W, P, scratch, N, 1, M, th);
            // The innovation variance of the moving average cannot fall below
            // THE(1)^2, the variance of the part of an observation that no past
            // value predicts. Below it the recursion has lost its precision:
            // the covariance of the M differences is numerically singular (a
            // high order with unit roots in THE over a long sample), and the
            // whitened rows would be noise or not finite.
            if (c == 3)
                for (int t = 1; t <= M; ++t)
                    if (!(W(t, 2) >= th(1) * th(1) * (1.0 - 1e-8)) || !(W(t, 2) > 0.0)) {
                        status = 2;
                        return;
                    }
            for (int t = 1; t <= M; ++t) W(t, c) = W(t, 1) / sqrt_of(W(t, 2));
        }
    }
    for (int r = 1; r <= M; ++r)
        for (int j = 1; j <= NZ; ++j) W(NZ + r, j) = q * W(r, j + 2);
    for (int k = 1; k <= NZ; ++k) {
        for (int j = 1; j <= NZ; ++j) W(k, j) = 0.0;
        W(k, k) = 1.0;
    }
    int flag = 0;
    HOUS<T>(W, NZ + M, NZ, e, dg, flag);
    if (flag == 1) {
        status = 1;
        return;
    }
    forbac_in<T>(W, NZ, dg, Y);
}

}  // namespace

bool opsm_fits(int nthe, int d, int NZ) {
    const int N = nthe + 1 > 0 ? nthe + 1 : 0;
    return d >= 0 && d <= kMaxCoefs - 1 && nthe <= kMaxCoefs - 1 && NZ >= d && NZ + 2 <= kOpsmCols &&
           2 * NZ - d + N <= kOpsmRows && N <= kMaxCoefs;
}

void KFMA(common::MatRef<double> W, common::MatRef<double> P, common::VecRef<const double> y, int N, int t1, int t2,
          common::VecRef<const double> THE) {
    kfma_in<double>(W, P, y, N, t1, t2, THE);
}

void FORBAC(common::MatRef<const double> W, int n, common::VecRef<const double> dg, common::VecRef<double> y) {
    forbac_in<double>(W, n, dg, y);
}

void OPSM(common::VecRef<const double> AUX, common::VecRef<const double> THE, int nthe, int d, double q,
          common::VecRef<double> scratch, common::VecRef<double> Y, int NZ, int type, int& status) {
    double gap = 0.0;
    status = evaluate_precisely(
        [&](auto x) {
            int st = 0;
            opsm_in(AUX, THE, nthe, d, q, x, NZ, type, st);
            return st;
        },
        Y, NZ, NZ, NZ, gap);
}

}  // namespace golva
