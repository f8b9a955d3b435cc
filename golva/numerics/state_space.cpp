#include "golva/numerics/state_space.hpp"

#include "golva/numerics/polynomials.hpp"

namespace golva {

namespace {

// The gain of the last step of CKF.
common::Vec<double, kMaxCoefs> last_gain;

}  // namespace

double MULFVEC(common::VecRef<const double> delta, int na, int nb, int m, common::VecRef<const double> x) {
    double r = 0.0;
    for (int k = 1; k <= na + nb; ++k) r -= delta(k + 1) * x(m + 1 - k);
    return r;
}

void GENB(common::MatRef<double> B, int nr, common::VecRef<const double> dpoly, int nd) {
    for (int i = 1; i <= nd; ++i)
        for (int j = 1; j <= nd; ++j) B(i, j) = i == j ? 1.0 : 0.0;
    // d(B) y = 0: y(i) = -sum_k d(k+1) y(i-k)
    for (int i = nd + 1; i <= nd + nr; ++i)
        for (int j = 1; j <= nd; ++j) {
            double s = 0.0;
            for (int k = 1; k <= nd; ++k) s -= dpoly(k + 1) * B(i - k, j);
            B(i, j) = s;
        }
    for (int k = 1; k <= nr; ++k)
        for (int j = 1; j <= nd; ++j) B(k, j) = B(nd + k, j);
}

void MCOVINXI(common::MatRef<double> W, common::MatRef<double> V, int n, common::VecRef<const double> xi) {
    for (int j = 1; j <= n; ++j)
        for (int i = 1; i <= n; ++i) W(i, j) = V(i, j);
    // V := V·Xi'
    for (int j = 1; j <= n; ++j)
        for (int l = 1; l <= n; ++l) {
            double s = 0.0;
            for (int k = 1; k <= l; ++k) s += W(j, k) * xi(l + 1 - k);
            V(j, l) = s;
        }
    for (int j = 1; j <= n; ++j)
        for (int i = 1; i <= n; ++i) W(i, j) = V(i, j);
    // V := Xi·V
    for (int c = 1; c <= n; ++c)
        for (int r = 1; r <= n; ++r) {
            double s = 0.0;
            for (int k = 1; k <= c; ++k) s += xi(c + 1 - k) * W(k, r);
            V(c, r) = s;
        }
}

void CKF(common::MatRef<double> A, common::MatRef<double> P, common::VecRef<const double> y, int NY, int NX, int ND,
         int R, int ISTART, int IEND, common::VecRef<const double> delta, common::VecRef<const double> psi,
         double lambda, common::MatRef<double> S, int mode, int NDP) {
    const int p = NX + ND;
    common::Vec<double, kMaxCoefs> q, c, col;
    common::VecRef<double> K = last_gain;
    const int last = IEND < NY ? IEND : NY;
    for (int t = ISTART; t <= last; ++t) {
        // Innovations e = y - Z a (augmented columns observe 0) and F = P(1,1) + lambda.
        A(t, NDP + 1) = y(t) - A(IEND + 1, NDP + 1);
        for (int j = 1; j <= NDP; ++j) A(t, j) = -A(IEND + 1, j);
        const double F = P(1, 1) + lambda;
        A(t, NDP + 2) = F;

        if (mode == 1) {
            for (int k = 1; k <= R; ++k) S(t, k) = P(1, k);
            for (int j = 1; j <= NDP + 1; ++j) S(t, R + j) = A(IEND + 1, j) + P(1, 1) * A(t, j) / F;
            // Fixed-interval smoothing run forwards: the covariance of each
            // earlier signal with the prediction error moves on by (T - K Z)
            // with the previous step's gain, then the new innovation revises it.
            for (int i = 1; i <= t - 1; ++i) {
                for (int k = 1; k <= R; ++k) c(k) = S(i, k);
                const double n = c(1);
                const double cR = MULFVEC(delta, NX, ND, R, c) - n * K(R);
                for (int k = 1; k <= R - 1; ++k) c(k) = c(k + 1) - n * K(k);
                c(R) = cR;
                for (int k = 1; k <= R; ++k) S(i, k) = c(k);
                const double w = c(1) / F;
                for (int j = 1; j <= NDP + 1; ++j) S(i, R + j) += w * A(t, j);
            }
        }

        // Gain of the predicted state: K = T P Z' / F; q is the last row of T P.
        for (int k = 1; k <= R; ++k) {
            for (int i = 1; i <= R; ++i) col(i) = P(i, k);
            q(k) = MULFVEC(delta, NX, ND, R, col);
        }
        for (int k = 1; k <= R - 1; ++k) K(k) = P(k + 1, 1) / F;
        K(R) = q(1) / F;

        // a := T a + K e, for every column.
        for (int j = 1; j <= NDP + 1; ++j) {
            const double e = A(t, j);
            for (int k = 1; k <= R; ++k) c(k) = A(IEND + k, j);
            const double aR = MULFVEC(delta, NX, ND, R, c) + K(R) * e;
            for (int k = 1; k <= R - 1; ++k) A(IEND + k, j) = c(k + 1) + K(k) * e;
            A(IEND + R, j) = aR;
        }

        // P := T P T' - F K K' + psi psi', the upper triangle in place from
        // the old P(i+1, j+1), the old first column and q, then mirrored.
        for (int i = 1; i <= R; ++i) {
            for (int j = i; j <= R; ++j) {
                double v;
                if (j < R) {
                    v = P(i + 1, j + 1) - P(i + 1, 1) * P(j + 1, 1) / F;
                } else if (i < R) {
                    v = q(i + 1) - P(i + 1, 1) * q(1) / F;
                } else {
                    double s = 0.0;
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
