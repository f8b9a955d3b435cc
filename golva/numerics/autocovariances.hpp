// Second moments of a stationary ARMA process phi(B) x(t) = theta(B) a(t)
// with unit innovation variance.
#pragma once

#include <algorithm>

#include "common/fixed.hpp"
#include "golva/files/golva_units.hpp"
#include "golva/numerics/householder.hpp"
#include "golva/numerics/polynomials.hpp"
#include "golva/numerics/wide_real.hpp"

namespace golva {

// FUGAUT: the autocovariances g(k+1) = gamma_k, k = 0..nlag.
//   W, e, d  work     the system matrix ((M+1)×(M+1), M = max(NP, NQ)) and
//                     the Householder vectors (M+1 elements)
//   TH, NQ   in       moving-average polynomial and degree; TH(NQ+2..M+1) set to 0
//   PHI, NP  in       autoregressive polynomial and degree; PHI(NP+2..M+1) set to 0
//   g        out      gamma_0 .. gamma_nlag (a pure moving average writes its
//                     NQ+1 values even beyond nlag)
// With an autoregressive part, gamma(z) = c(z) + c(1/z) with c = h/phi and h
// the solution of theta(z)theta(1/z) = h(z)phi(1/z) + h(1/z)phi(z). A singular
// system writes "IFLAG = 1 IN FUGAUT " on the console and stops the run.
void FUGAUT(common::MatRef<double> W, common::VecRef<double> e, common::VecRef<double> d,
            common::VecRef<double> TH, int NQ, common::VecRef<double> PHI, int NP, common::VecRef<double> g, int nlag);

// MCOVIN: V(i, j) = Cov(x(t+i-1|t), x(t+j-1|t)), i, j = 1..N, the covariance
// of the state (x(t), x(t+1|t), ..., x(t+N-1|t)) of the ARMA process, both
// triangles. W, e, d are passed on to FUGAUT (used only when NP > 0).
void MCOVIN(common::MatRef<double> W, common::VecRef<double> e, common::VecRef<double> d,
            common::VecRef<double> PHI, common::VecRef<double> TH, common::MatRef<double> V, int N, int NP, int NQ);

// The routines above over any of the real types of wide_real.hpp; the
// declarations above are their double forms.
template <class T>
void FUGAUT(common::MatRef<T> W, common::VecRef<T> e, common::VecRef<T> d,
            common::VecRef<T> TH, int NQ, common::VecRef<T> PHI, int NP, common::VecRef<T> g, int nlag) {
    for (int k = 1; k <= nlag + 1; ++k) g(k) = 0.0;
    common::Vec<T, 100> r;
    if (NP == 0) {
        // gamma_k = sum_i theta_i theta_{i+k}: the lags -NQ..0 of theta(z)theta(1/z), reversed.
        MPZIZ<T>(TH, NQ, TH, NQ, r);
        std::reverse(r.data(), r.data() + NQ + 1);
        for (int k = 1; k <= NQ + 1; ++k) g(k) = r(k);
        return;
    }
    const int M = std::max(NP, NQ);
    for (int i = NQ + 2; i <= M + 1; ++i) TH(i) = 0.0;
    for (int i = NP + 2; i <= M + 1; ++i) PHI(i) = 0.0;
    // Row i: the equation of z^(M+1-i); column c: the coefficient of h_(M+1-c),
    // sum_j h_j (phi_(j-k) + phi_(j+k)) = r_k.
    auto phi = [&](int m) { return m >= 0 && m <= M ? PHI(m + 1) : 0.0; };
    for (int i = 1; i <= M + 1; ++i)
        for (int c = 1; c <= M + 1; ++c) {
            T v = 0.0;
            if (c <= i) v += phi(i - c);
            if (c >= M + 2 - i) v += phi(2 * M + 2 - i - c);
            W(i, c) = v;
        }
    int flag = 0;
    HOUS<T>(W, M + 1, M + 1, e, d, flag);
    if (flag == 1) {
        console("IFLAG = 1 IN FUGAUT ");
        stop_run("", 1);
    }
    MPZIZ<T>(TH, M, TH, M, r);  // positions 1..M+1: r_M .. r_0
    SOLSAH<T>(W, M + 1, M + 1, e, d, r);
    std::reverse(r.data(), r.data() + M + 1);  // h_0 .. h_M
    DESRAC<T>(r, kMaxCoefs, M, PHI, NP, g, nlag);
    g(1) *= 2.0;
}

template <class T>
void MCOVIN(common::MatRef<T> W, common::VecRef<T> e, common::VecRef<T> d,
            common::VecRef<T> PHI, common::VecRef<T> TH, common::MatRef<T> V, int N, int NP, int NQ) {
    if (NP == 0) {
        // V(i, j) = sum_m theta_(i-1+m) theta_(j-1+m) over indices up to N-1;
        // coefficients beyond NQ count as zero whatever the vector holds.
        auto theta = [&](int k) { return k <= NQ ? TH(k + 1) : 0.0; };
        for (int i = 1; i <= N; ++i)
            for (int j = i; j <= N; ++j) {
                T s = 0.0;
                for (int m = 0; j - 1 + m <= N - 1; ++m) s += theta(i - 1 + m) * theta(j - 1 + m);
                V(i, j) = s;
                V(j, i) = s;
            }
        return;
    }
    common::Vec<T, kMaxCoefs> psi, g;
    DESRAC<T>(TH, kMaxCoefs, NQ, PHI, NP, psi, N - 1);
    FUGAUT<T>(W, e, d, TH, NQ, PHI, NP, g, N - 1);
    // V(i, j) = gamma_(j-i) - sum_(k=0)^(i-2) psi_k psi_(k+j-i)
    for (int i = 1; i <= N; ++i)
        for (int j = i; j <= N; ++j) {
            T s = g(j - i + 1);
            for (int k = 0; k <= i - 2; ++k) s -= psi(k + 1) * psi(k + j - i + 1);
            V(i, j) = s;
            V(j, i) = s;
        }
}

}  // namespace golva
