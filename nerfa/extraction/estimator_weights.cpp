#include "nerfa/extraction/estimator_weights.hpp"

#include <algorithm>
#include <cmath>

#include "nerfa/files/file_units.hpp"
#include "nerfa/numeric/arma_series.hpp"
#include "nerfa/numeric/linear_system.hpp"
#include "nerfa/numeric/polynomial_algebra.hpp"

namespace nerfa {

namespace {

using Series = Vec0<double, kMaxWeightTerms + 60>;

// Coefficient k of a 0-based polynomial of degree deg, 0 outside 0 .. deg.
double coef(const Series& c, int deg, int k) { return k < 0 || k > deg ? 0.0 : c(k); }

// h(0..mh) = ths(B) / phis(B) where that series decays below 1e-17 of its
// largest term within 60 lags beyond M and stays there: the sum of |phis(k)|,
// k >= 1, is below 1 (each term past lag M is then at most that sum times
// the largest of the R before it), and R terms in a row are that small.
// Beyond lag mh the series is rounding. Returns false where it does not
// decay so; h is then work storage only.
bool fast_decaying_ratio(const Series& phis, int R, const Series& ths, int M, int L, Series& h, int& mh) {
    constexpr int kExtraLags = 60;
    double sum = 0.0;
    for (int k = 1; k <= R; ++k) sum += std::abs(phis(k));
    if (!(sum < 1.0) || L + M + kExtraLags + 50 >= kMaxWeightTerms) return false;
    static Series inv;
    const int n = M + kExtraLags;
    INPOL(phis, R, n, inv);
    double big = 0.0;
    for (int k = 0; k <= n; ++k) {
        double v = 0.0;
        for (int i = 0; i <= M && i <= k; ++i) v += ths(i) * inv(k - i);
        h(k) = v;
        big = std::max(big, std::abs(v));
    }
    int small = 0;
    for (int k = M + 1; k <= n; ++k) {
        small = std::abs(h(k)) <= 1e-17 * big ? small + 1 : 0;
        if (small == R) {
            mh = k - R;
            return true;
        }
    }
    return false;
}

}  // namespace

void DECFB(common::VecRef<const double> PHIS, common::VecRef<const double> TH, int R, int S,
           common::VecRef<const double> THS, common::VecRef<const double> PHIN, int M, int N, int L, int MB,
           double D, Vec0Ref<double> PSI, int /*NF*/) {
    static Series phis, th, ths, c, g, inv, back, fwd;
    static common::Vec<double, 100> prod_bj;
    static SystemMatrix sys;

    // Beyond the work storage the weights stay zero and the listing says so.
    const int u = M + N;
    const int K = std::max(2 * M + N + 1, R + S);
    if (R > 50 || S > 50 || u > 50 || K > kMaxWeightEquations || L + 50 >= kMaxWeightTerms ||
        MB + u - S + R >= kMaxWeightTerms || MB + 50 >= kMaxWeightTerms) {
        for (int j = -L; j <= MB; ++j) PSI(L + j) = 0.0;
        write_listing("(/A)", {" THE MODEL IS TOO LARGE FOR THE ESTIMATOR WEIGHTS: CHECK MEMORY CONSTRAINTS"});
        return;
    }

    // 1. Ordinary coefficients; c = ths phin, of degree u.
    CHBJB(PHIS, R, phis);
    CHBJB(TH, S, th);
    CHBJB(THS, M, ths);
    MPBBJ(THS, PHIN, M, N, prod_bj);
    CHBJB(prod_bj, u, c);
    for (int j = -L; j <= MB; ++j) PSI(L + j) = 0.0;

    if (R == 0) {
        // 2. No AR part: xi(j) = sum_i ths(i) g(i - j) with g(F) = d ths(F)
        // phin(F) / theta(F), which holds every weight up to lag M.
        DPSI(TH, prod_bj, S, u, L + 50, g, D);
        for (int j = -L; j <= M && j <= MB; ++j) {
            double v = 0.0;
            for (int i = 0; i <= M; ++i)
                if (i - j >= 0 && i - j <= L) v += ths(i) * g(i - j);
            PSI(L + j) = v;
        }
        return;
    }
    if (S == 0) {
        // 3. No MA part in the model: xi(j) = sum_k c(k) h(j + k) with
        // h(B) = d ths(B) / phis(B); no weight below lag -u.
        DPSI(PHIS, THS, R, M, MB + 50, g, D);
        for (int j = -u; j <= MB; ++j) {
            if (j < -L) continue;
            double v = 0.0;
            for (int k = 0; k <= u; ++k)
                if (j + k >= 0 && j + k <= MB + 50) v += c(k) * g(j + k);
            PSI(L + j) = v;
        }
        return;
    }

    // 4. A component AR with small roots (the transitory's 1 + 0.05 B): the
    // partial fractions below would find beta through a recursion that
    // divides by the highest coefficient of phis (0.05: growth like 20^k over
    // the 2M + N equations, cancelling), so the weights would not add up to
    // the series. Here 1/phis(B) decays at once, and
    //   xi(B, F) = [ths(B) / phis(B)] [d ths(F) phin(F) / theta(F)]
    // is taken as the product of the two series, the first one ended where it
    // has decayed below rounding.
    int mh = 0;
    if (fast_decaying_ratio(phis, R, ths, M, L, back, mh)) {
        DPSI(TH, prod_bj, S, u, L + mh, fwd, D);
        for (int j = -L; j <= mh && j <= MB; ++j) {
            double v = 0.0;
            for (int i = std::max(j, 0); i <= mh; ++i) v += back(i) * fwd(i - j);
            PSI(L + j) = v;
        }
        return;
    }

    // 4. General case. N(B,F) = ths(B) ths(F) phin(F) has powers of B from -u
    // to M, N_p = sum_i ths(i) c(i - p). It is split as
    //   N(B,F) = B^(S-u) alpha(B) theta(F) + F^e0 beta(F) phis(B),
    // alpha of degree R - 1 and beta of degree K - R - 1, by matching the
    // coefficients of B^p, p = -u .. K - 1 - u.
    const int S1 = 2 * M + N, S2 = R + S;
    const int e0 = S1 >= S2 ? R - M : 1 + u - S;
    sys.fill(0.0);
    for (int row = 1; row <= K; ++row) {
        const int p = row - 1 - u;
        // alpha(i): B^(S-u+i) theta(F) reaches B^p through theta(S - u + i - p).
        for (int i = 0; i < R; ++i) sys(row, i + 1) = coef(th, S, S - u + i - p);
        // beta(t): F^(e0+t) phis(B) reaches B^p through phis(p + e0 + t).
        for (int t = 0; t < K - R; ++t) sys(row, R + t + 1) = coef(phis, R, p + e0 + t);
        double rhs = 0.0;
        if (p <= M)
            for (int i = 0; i <= M; ++i) rhs += ths(i) * coef(c, u, i - p);
        sys(row, K + 1) = rhs;
    }
    MLTSOL(sys, K, 1);

    // b(B) = d alpha(B) / phis(B) through B^(MB+u-S); f(F) = d beta(F) / theta(F) through F^L.
    const int nb = MB + u - S;
    INPOL(phis, R, nb, inv);
    for (int k = 0; k <= nb; ++k) {
        double v = 0.0;
        for (int i = 0; i < R && i <= k; ++i) v += sys(i + 1, K + 1) * inv(k - i);
        back(k) = D * v;
    }
    INPOL(th, S, L, inv);
    for (int k = 0; k <= L; ++k) {
        double v = 0.0;
        for (int t = 0; t < K - R && t <= k; ++t) v += sys(R + t + 1, K + 1) * inv(k - t);
        fwd(k) = D * v;
    }
    // xi(j) = b(j - S + u) + f(-e0 - j), each term where its index exists.
    for (int j = -L; j <= MB; ++j) {
        double v = 0.0;
        const int ib = j - S + u, jf = -e0 - j;
        if (ib >= 0 && ib <= nb) v += back(ib);
        if (jf >= 0 && jf <= L) v += fwd(jf);
        PSI(L + j) = v;
    }
}

}  // namespace nerfa
