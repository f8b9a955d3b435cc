#include "nerfa/numeric/polynomial_algebra.hpp"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace nerfa {

namespace {
// A coefficient that the products MPB and INPOL treat as present.
inline bool present(double v) { return v <= -1e-30 || v >= 1e-30; }
}  // namespace

void CONV(VecRef<const double> a, int na, VecRef<const double> b, int nb, VecRef<double> c, int& nc) {
    static common::Vec<double, 300> bc;
    const int nbv = nb;  // read before nc, which may be the same variable
    nc = na + nbv - 1;
    for (int j = 1; j <= nbv; ++j) bc(j) = b(j);
    for (int k = 1; k <= nc; ++k) c(k) = 0.0;
    // c(k) = sum over i + j - 1 = k of a(i) b(j)
    for (int i = 1; i <= na; ++i)
        for (int j = 1; j <= nbv; ++j) c(i + j - 1) += a(i) * bc(j);
}

void CONJ(VecRef<const double> a, int na, VecRef<const double> b, int nb, VecRef<double> c, int& nc) {
    nc = std::max(na, nb);
    for (int k = 1; k <= nc; ++k) c(k) = 0.0;
    // A(z) B(1/z): the product a(i) b(j) falls on lag |i - j|.
    for (int i = 1; i <= na; ++i)
        for (int j = 1; j <= nb; ++j) c(std::abs(i - j) + 1) += a(i) * b(j);
}

void MULT(VecRef<const double> a, int na, VecRef<const double> b, int nb, VecRef<double> c, int& nc) {
    static common::Vec<double, 165> p, q;
    nc = na + nb - 1;
    for (int k = 1; k <= nc; ++k) q(k) = 0.0;
    int np = 0, nq = 0;
    CONV(a, na, b, nb, p, np);
    CONJ(a, na, b, nb, q, nq);
    for (int k = 1; k <= nc; ++k) c(k) = (p(k) + q(k)) / 2.0;
}

void DIV(VecRef<const double> a, int na, VecRef<const double> b, int nb, VecRef<double> q, int& nq,
         VecRef<double> r, int& nr) {
    static common::Vec<double, 100> w;
    nq = na - nb + 1;
    for (int i = 1; i <= na; ++i) w(i) = a(i);
    for (int i = 1; i <= nq; ++i) q(i) = 0.0;
    if (nq <= 0) {
        nq = 0;
    } else if (nb == 1) {
        for (int i = 1; i <= na; ++i) q(i) = a(i) / b(1);
        r(1) = 0.0;
        nr = 0;
        return;
    } else {
        // Take off the highest remaining lag of w, k = nq-1 down to 0: the term
        // 2t cos(kw) of the quotient times b(i) cos((i-1)w) contributes t b(i)
        // to lags k + i - 1 and |k - i + 1|.
        for (int j = 1; j <= nq; ++j) {
            const int k = nq - j;
            const double t = w(k + nb) / b(nb);
            q(k + 1) = k > 0 ? 2.0 * t : t;
            for (int i = 1; i <= nb; ++i) {
                w(i + k) -= t * b(i);
                if (k > 0) w(std::abs(i - k - 1) + 1) -= t * b(i);
            }
        }
    }
    nr = nb - 1;
    for (int i = 1; i <= nr; ++i) r(i) = i <= na ? w(i) : 0.0;
}

void CONVM(VecRef<const double> a, int na, VecRef<const double> b, int nb, MatRef<double> m, int k) {
    for (int i = 1; i <= na; ++i)
        for (int j = 1; j <= nb; ++j) m(i + j - 1, k + j) += a(i) * b(j);
}

void CONJM(VecRef<const double> a, int na, VecRef<const double> b, int nb, MatRef<double> m, int k) {
    for (int i = 1; i <= na; ++i)
        for (int j = 1; j <= nb; ++j) m(std::abs(i - j) + 1, k + j) += a(i) * b(j);
}

void MPBC(Vec0Ref<const Complex> a, Vec0Ref<const Complex> b, int na, int nb, Vec0Ref<Complex> c) {
    static Vec0<Complex, 101> ac, bc;
    for (int i = 0; i <= na; ++i) ac(i) = a(i);
    for (int j = 0; j <= nb; ++j) bc(j) = b(j);
    for (int k = 0; k <= na + nb; ++k) c(k) = Complex(0.0, 0.0);
    for (int i = 0; i <= na; ++i)
        for (int j = 0; j <= nb; ++j) c(i + j) += ac(i) * bc(j);
}

void SYMPOLY(VecRef<const double> a, int n, VecRef<double> p, int& np) {
    // Column m of t holds, in increasing powers of x, the polynomial equal to
    // z^(m-1) + z^-(m-1) (the constant 1 for m = 1): P_k = x P_(k-1) - P_(k-2)
    // from P_0 = 2 and P_1 = x, the Chebyshev relation z^k + z^-k = 2 T_k(x/2).
    static common::Mat<double, 34, 34> t;
    static common::Vec<double, 34> w;
    t.fill(0.0);
    if (n >= 1) t(1, 1) = 1.0;
    if (n >= 2) t(2, 2) = 1.0;
    for (int m = 3; m <= n; ++m) {
        for (int i = 2; i <= m; ++i) t(i, m) = t(i - 1, m - 1);
        if (m == 3)
            t(1, 3) -= 2.0;  // P_0 = 2, not the lag-0 column
        else
            for (int i = 1; i <= m - 2; ++i) t(i, m) -= t(i, m - 2);
    }
    for (int j = 1; j <= n; ++j) w(j) = a(n - j + 1);  // w(j): coefficient of lag j-1
    for (int i = 1; i <= n; ++i) {
        double s = 0.0;
        for (int j = 1; j <= n; ++j) s += t(i, j) * w(j);
        p(n - i + 1) = s;
    }
    np = n;
}

void SQROOTC(double xr, double xi, double& yr, double& yi) {
    const double r = std::sqrt(xr * xr + xi * xi);
    if (xr >= 0.0) {
        yr = std::sqrt((r + xr) / 2.0);
        yi = std::abs(yr) < 1e-8 ? 0.0 : xi / (2.0 * yr);
    } else {
        const double s = std::sqrt((std::abs(xr) + r) / 2.0);
        yi = xi > 0.0 ? s : -s;
        yr = std::abs(yi) < 1e-8 ? 0.0 : xi / (2.0 * yi);
    }
}

void ROOTC(double xr, double xi, Complex& z1, Complex& z2) {
    // x^2 - 4, then its root by SQROOTC
    const double dr = xr * xr - xi * xi - 4.0;
    const double di = 2.0 * xr * xi;
    double sr = 0.0, si = 0.0;
    SQROOTC(dr, di, sr, si);
    z1 = Complex((-xr + sr) / 2.0, (-xi + si) / 2.0);
    z2 = Complex((-xr - sr) / 2.0, (-xi - si) / 2.0);
}

void CHBJB(VecRef<const double> a, int n, Vec0Ref<double> b) {
    b(0) = 1.0;
    for (int k = 1; k <= n; ++k) b(k) = -a(k);
}

void MPB(Vec0Ref<const double> a, Vec0Ref<const double> b, int na, int nb, Vec0Ref<double> c) {
    static Vec0<double, 1101> ac, bc;
    const int top = std::max(na, nb);
    for (int k = 0; k <= top; ++k) ac(k) = bc(k) = 0.0;
    for (int k = 0; k <= nb; ++k)
        if (present(b(k))) bc(k) = b(k);
    for (int k = 0; k <= na; ++k)
        if (present(a(k))) ac(k) = a(k);
    for (int k = 0; k <= na + nb; ++k) c(k) = 0.0;
    for (int i = 0; i <= na; ++i)
        for (int j = 0; j <= nb; ++j) c(i + j) += ac(i) * bc(j);
}

void MPBBJ(VecRef<const double> a, VecRef<const double> b, int na, int nb, VecRef<double> c) {
    static Vec0<double, 51> wa, wb;
    wa.fill(0.0);
    wb.fill(0.0);
    wa(0) = wb(0) = 1.0;
    for (int k = 1; k <= na + nb; ++k) c(k) = 0.0;
    for (int k = 1; k <= na; ++k) wa(k) = -a(k);
    for (int k = 1; k <= nb; ++k) wb(k) = -b(k);
    MPB(wa, wb, na, nb, wa);
    for (int k = 1; k <= na + nb; ++k) c(k) = -wa(k);
}

void MPBF(Vec0Ref<const double> a, Vec0Ref<const double> b, int na, int nb, Vec0Ref<double> c) {
    static Vec0<double, 1101> ac, br;
    for (int k = 0; k <= na; ++k) ac(k) = a(k);
    // B(F) = sum b(j) B^-j: reversed, b(nb - k) is the coefficient of B^(k - nb).
    for (int k = 0; k <= nb; ++k) c(nb - k) = b(k);
    for (int k = 0; k <= nb; ++k) br(k) = c(k);
    MPB(ac, br, na, nb, c);
}

}  // namespace nerfa
