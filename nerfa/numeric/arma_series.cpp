#include "nerfa/numeric/arma_series.hpp"

#include <algorithm>
#include <cmath>

#include "nerfa/numeric/linear_system.hpp"
#include "nerfa/numeric/polynomial_algebra.hpp"

namespace nerfa {

namespace {
inline bool present(double v) { return v <= -1e-30 || v >= 1e-30; }
}  // namespace

void INPOL(Vec0Ref<const double> a, int na, int n, Vec0Ref<double> x) {
    // 1/A(B) = sum x(i) B^i with x(i) = -(sum over j = 1..min(i, na) of a(j) x(i-j))
    x(0) = 1.0;
    for (int i = 1; i <= n; ++i) x(i) = 0.0;
    for (int i = 1; i <= n; ++i) {
        if (i <= na) x(i) = -a(i);
        const int top = std::min(i - 1, na);
        for (int j = 1; j <= top; ++j)
            if (present(a(j)) && present(x(i - j))) x(i) -= a(j) * x(i - j);
    }
}

void DPSI(common::VecRef<const double> phi, common::VecRef<const double> theta, int np, int nq, int n,
          Vec0Ref<double> psi, double c) {
    static Vec0<double, 51> p, t;
    p(0) = 1.0;
    for (int k = 1; k <= np; ++k) p(k) = -phi(k);
    INPOL(p, np, n, psi);
    t(0) = c;
    for (int k = 1; k <= nq; ++k) t(k) = -theta(k) * c;
    MPB(t, psi, nq, n, psi);
}

void BFAC(common::VecRef<const double> phi, common::VecRef<const double> theta, int np, int nq, int nl,
          Vec0Ref<double> g, Vec0Ref<double> r, double& var, double sig, Vec0Ref<double> x, int nr) {
    static Vec0<double, 102> ph, th;
    static Vec0<double, 1000> w;
    static SystemMatrix sys;
    const bool nosig = std::abs(sig) < 1e-13;

    const int top = std::max(np, nq);
    for (int k = 0; k <= top + 1; ++k) ph(k) = th(k) = 0.0;
    ph(0) = th(0) = 1.0;
    for (int k = 1; k <= np; ++k) ph(k) = -phi(k);
    for (int k = 1; k <= nq; ++k) th(k) = -theta(k);

    // theta(z) theta(1/z): w(nq + k) = w(nq - k) = c(k) = sum over j of th(j) th(j+k).
    MPBF(th, th, nq, nq, w);

    if (np == 0) {
        for (int k = 0; k <= nq && k <= nl; ++k) g(k) = w(nq + k) * sig;
        for (int k = nq + 1; k <= nl; ++k) g(k) = 0.0;
        for (int k = 0; k <= std::min(nq, nr); ++k) r(k) = nosig ? 0.0 : g(k) / g(0);
        var = g(0);
        for (int k = nq + 1; k <= nr; ++k) r(k) = 0.0;
        return;
    }

    // Put c(n) in w(ns - 1 - n), n = 0..ns-1, the lags of the system below.
    const int ns = top + 1;
    if (nq < np) {
        for (int k = 0; k <= nq; ++k) w(np - k) = w(nq - k);
        for (int k = 0; k <= np - nq - 1; ++k) w(k) = 0.0;
    }

    // The coefficient equations of theta(z) theta(1/z) = x(z) phi(1/z) + x(1/z) phi(z)
    // at z^-n, n = ns - I for row I; column J holds the unknown x(ns - J).
    for (int j = 1; j <= ns + 1; ++j)
        for (int i = 1; i <= ns; ++i) sys(i, j) = 0.0;
    for (int i = 1; i <= ns; ++i) {
        for (int j = 1; j <= i; ++j) sys(i, j) = ph(i - j);
        for (int j = ns - i + 1; j <= ns; ++j) sys(i, j) += ph(2 * ns - i - j);
        sys(i, ns + 1) = w(i - 1);
    }
    MLTSOL(sys, ns, 1);
    for (int k = 0; k <= ns - 1; ++k) x(k) = sys(ns - k, ns + 1);

    // x(z)/phi(z) as a power series; lag 0 of the autocovariances is twice its
    // constant term, lag k its k-th coefficient (x(1/z)/phi(1/z) has no
    // positive powers).
    INPOL(ph, np, nl, w);
    MPB(x, w, ns - 1, nl, w);
    g(0) = 2.0 * w(0) * sig;
    var = g(0);
    if (nr >= 0) r(0) = nosig ? 0.0 : 1.0;
    for (int k = 1; k <= nl; ++k) {
        g(k) = w(k) * sig;
        if (k <= nr) r(k) = nosig ? 0.0 : g(k) / g(0);
    }
}

}  // namespace nerfa
