#include "golva/numerics/autocovariances.hpp"

#include <algorithm>

#include "golva/files/golva_units.hpp"
#include "golva/numerics/householder.hpp"
#include "golva/numerics/polynomials.hpp"

namespace golva {

void FUGAUT(common::MatRef<double> W, common::VecRef<double> e, common::VecRef<double> d,
            common::VecRef<double> TH, int NQ, common::VecRef<double> PHI, int NP, common::VecRef<double> g, int nlag) {
    for (int k = 1; k <= nlag + 1; ++k) g(k) = 0.0;
    common::Vec<double, 100> r;
    if (NP == 0) {
        // gamma_k = sum_i theta_i theta_{i+k}: the lags -NQ..0 of theta(z)theta(1/z), reversed.
        MPZIZ(TH, NQ, TH, NQ, r);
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
            double v = 0.0;
            if (c <= i) v += phi(i - c);
            if (c >= M + 2 - i) v += phi(2 * M + 2 - i - c);
            W(i, c) = v;
        }
    int flag = 0;
    HOUS(W, M + 1, M + 1, e, d, flag);
    if (flag == 1) {
        console("IFLAG = 1 IN FUGAUT ");
        stop_run("", 1);
    }
    MPZIZ(TH, M, TH, M, r);  // positions 1..M+1: r_M .. r_0
    SOLSAH(W, M + 1, M + 1, e, d, r);
    std::reverse(r.data(), r.data() + M + 1);  // h_0 .. h_M
    DESRAC(r, kMaxCoefs, M, PHI, NP, g, nlag);
    g(1) *= 2.0;
}

void MCOVIN(common::MatRef<double> W, common::VecRef<double> e, common::VecRef<double> d,
            common::VecRef<double> PHI, common::VecRef<double> TH, common::MatRef<double> V, int N, int NP, int NQ) {
    if (NP == 0) {
        // V(i, j) = sum_m theta_(i-1+m) theta_(j-1+m) over indices up to N-1;
        // coefficients beyond NQ count as zero whatever the vector holds.
        auto theta = [&](int k) { return k <= NQ ? TH(k + 1) : 0.0; };
        for (int i = 1; i <= N; ++i)
            for (int j = i; j <= N; ++j) {
                double s = 0.0;
                for (int m = 0; j - 1 + m <= N - 1; ++m) s += theta(i - 1 + m) * theta(j - 1 + m);
                V(i, j) = s;
                V(j, i) = s;
            }
        return;
    }
    common::Vec<double, kMaxCoefs> psi, g;
    DESRAC(TH, kMaxCoefs, NQ, PHI, NP, psi, N - 1);
    FUGAUT(W, e, d, TH, NQ, PHI, NP, g, N - 1);
    // V(i, j) = gamma_(j-i) - sum_(k=0)^(i-2) psi_k psi_(k+j-i)
    for (int i = 1; i <= N; ++i)
        for (int j = i; j <= N; ++j) {
            double s = g(j - i + 1);
            for (int k = 0; k <= i - 2; ++k) s -= psi(k + 1) * psi(k + j - i + 1);
            V(i, j) = s;
            V(j, i) = s;
        }
}

}  // namespace golva
