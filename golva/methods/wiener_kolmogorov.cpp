#include "golva/methods/wiener_kolmogorov.hpp"

#include <algorithm>
#include <limits>
#include <type_traits>

#include "golva/methods/series_extension.hpp"
#include "golva/methods/wide_evaluation.hpp"
#include "golva/numerics/householder.hpp"
#include "golva/numerics/polynomials.hpp"

namespace golva {

namespace {

constexpr int kRows = 625;
constexpr int kCols = 64;

// Work storage of both methods, the same for every series, one set for
// each real type the methods run in.
template <class T>
struct Work {
    common::Mat<T, kRows, kCols> W;
    common::Mat<T, kMaxCoefs, kMaxCoefs> Pcov, V;
    common::Mat<T, 2 * kMaxCoefs, kMaxCoefs> B;
    common::Vec<T, kCols> e, dg;
    ExtendedSeriesOf<T> XE;
};
template <class T>
Work<T> work;

Work<double>& dwork = work<double>;
auto& W = dwork.W;
auto& Pcov = dwork.Pcov;
auto& V = dwork.V;
auto& B = dwork.B;
auto& XE = dwork.XE;

// The m+n values U of the system
//   rows r = 1..m:      sum_k THETA(k) U(r+k-1) = rhs(r)        (k = 1..n+1)
//   rows r = m+1..m+n:  sum_j A(r-j+1) U(j) = 0                 (j = r-m..r)
// by Householder; returns the flag of the triangularisation.
template <class T, class Rhs>
int solve_system(VecRef<const T> THETA, int n, VecRef<const T> A, int m, Rhs rhs, common::Vec<T, kCols>& U) {
    Work<T>& w = work<T>;
    const int size = m + n;
    // No end values to find (a filter of degree 0 on a model without
    // autoregressive part or differences).
    if (size == 0) return 0;
    for (int r = 1; r <= size; ++r)
        for (int c = 1; c <= size + 1; ++c) w.W(r, c) = 0.0;
    for (int r = 1; r <= m; ++r) {
        for (int k = 1; k <= n + 1; ++k) w.W(r, r + k - 1) = THETA(k);
        w.W(r, size + 1) = rhs(r);
    }
    for (int r = m + 1; r <= size; ++r)
        for (int j = r - m; j <= r; ++j) w.W(r, j) = A(r - j + 1);
    int flag = 0;
    HOUS<T>(w.W, size, size, w.e, w.dg, flag);
    if (flag == 1) return flag;
    common::VecRef<T> b = w.W.col(size + 1);
    SOLSAH<T>(w.W, size, size, w.e, w.dg, b);
    for (int j = 1; j <= size; ++j) U(j) = b(j);
    return flag;
}

// p := a·b in the polynomial's own storage.
void times(common::Vec<double, kMaxCoefs>& p, int& np, const common::Vec<double, kMaxCoefs>& f, int nf) {
    int n = np + 1;
    CONV(f, nf + 1, p, n, p, n);
    np = n - 1;
}

// 1 + c(1) B^s + ... + c(k) B^(ks).
void seasonal_factor(common::Vec<double, kMaxCoefs>& f, VecRef<const double> c, int k, int s) {
    f.fill(0.0);
    f(1) = 1.0;
    for (int i = 1; i <= k; ++i) f(i * s + 1) = c(i);
}

// The ARIMA model of the series from the keys.
void series_model(ExtensionModel& m, int D, int BD, int P, int BP, int Q, int BQ, int MQ, VecRef<const double> TH,
                  VecRef<const double> BTH, VecRef<const double> PHI, VecRef<const double> BPHI) {
    common::Vec<double, kMaxCoefs> f;
    m.phi.fill(0.0);
    m.delta.fill(0.0);
    m.theta.fill(0.0);
    m.phi(1) = m.delta(1) = m.theta(1) = 1.0;
    m.p = m.d = m.q = 0;
    seasonal_factor(f, PHI, P, 1);
    times(m.phi, m.p, f, P);
    seasonal_factor(f, BPHI, BP, MQ);
    times(m.phi, m.p, f, BP * MQ);
    f.fill(0.0);
    f(1) = 1.0;
    f(2) = -1.0;
    for (int i = 0; i < D; ++i) times(m.delta, m.d, f, 1);
    f.fill(0.0);
    f(1) = 1.0;
    f(MQ + 1) = -1.0;
    for (int i = 0; i < BD; ++i) times(m.delta, m.d, f, MQ);
    seasonal_factor(f, TH, Q, 1);
    times(m.theta, m.q, f, Q);
    seasonal_factor(f, BTH, BQ, MQ);
    times(m.theta, m.q, f, BQ * MQ);
    complete_model(m);
}

// A singular system gives no filtered values: the series is marked so that
// the caller refuses it.
void unusable(VecRef<double> X, int NZ) {
    for (int t = 1; t <= NZ; ++t) X(t) = std::numeric_limits<double>::quiet_NaN();
}

// The filter's coefficients in 113 bits. The design gives them
// rounded to double, and at high orders and low cut-offs that rounding alone
// moves the filter (its gain at frequency zero by up to 1e-4 at order 8 and
// cut-off 0.02 pi). Where they are the factor of
//   G^2 THETA(z) THETA(1/z) = THE(z) THE(1/z) + lambda AUX(z) AUX(1/z)
// (the Butterworth designs; lambda follows from the coefficients of lag d),
// c = G·THETA is taken back to that identity by Newton's iteration
// (Wilson's): J(c) dc = gamma - f(c), f_k(c) = sum_i c(i) c(i+k),
// J(k, j) = c(j+k) + c(j-k). Other filters keep their coefficients. False
// where the iteration does not settle: the filter cannot then be computed
// beyond the rounding of its coefficients.
bool exact_coefficients_quad(VecRef<const double> AUX, VecRef<const double> THE, VecRef<const double> THETA, int d,
                             double G, int type, common::Vec<quad, kMaxCoefs>& theta, quad& g) {
    using T = quad;
    common::Vec<T, kMaxCoefs> c, gamma;
    for (int j = 1; j <= d + 1; ++j) c(j) = T(G) * T(THETA(j));
    auto the = [&](int i) { return type == 2 ? T(THE(i)) : T(i == 1 ? 1.0 : 0.0); };
    auto aux = [&](int i) { return T(AUX(i)); };
    auto cc = [&](int i) { return c(i); };
    auto size = [&](int i) { return abs_of(c(i)); };
    auto lag = [&](auto&& a, int k) {
        T s = 0.0;
        for (int i = 1; i + k <= d + 1; ++i) s += a(i) * a(i + k);
        return s;
    };
    const T top = lag(aux, d);
    if (top == 0) return true;
    const T lambda = (lag(cc, d) - lag(the, d)) / top;
    // The residual of the identity, measured on the sizes of the products it
    // sums.
    auto residual = [&]() {
        T worst = 0.0;
        for (int k = 0; k <= d; ++k)
            worst = std::max(worst, abs_of(lag(cc, k) - gamma(k + 1)) / (lag(size, k) + abs_of(gamma(k + 1))));
        return worst;
    };
    for (int k = 0; k <= d; ++k) gamma(k + 1) = lag(the, k) + lambda * lag(aux, k);
    const T start = residual();
    // Far from the identity: a filter of another kind, which keeps its
    // coefficients.
    if (!(start <= 1e-10)) return true;
    // Near it, but further than double's rounding of a factor that the
    // iteration below can take back to it: the filter cannot be computed
    // beyond the rounding of its coefficients.
    if (!(start <= 1e-14)) return false;
    common::Mat<T, kMaxCoefs, kMaxCoefs + 1> J;
    common::Vec<T, kMaxCoefs + 1> e, dg;
    for (int iteration = 0; iteration < 3; ++iteration) {
        for (int k = 0; k <= d; ++k) {
            for (int j = 0; j <= d; ++j) {
                T v = 0.0;
                if (j + k <= d) v += c(j + k + 1);
                if (j - k >= 0) v += c(j - k + 1);
                J(k + 1, j + 1) = v;
            }
            J(k + 1, d + 2) = gamma(k + 1) - lag(cc, k);
        }
        int flag = 0;
        HOUS<T>(J, d + 1, d + 1, e, dg, flag);
        if (flag == 1) return false;
        common::VecRef<T> dc = J.col(d + 2);
        SOLSAH<T>(J, d + 1, d + 1, e, dg, dc);
        for (int j = 1; j <= d + 1; ++j) c(j) += dc(j);
    }
    // The iteration must have settled near the rounding of 113 bits (it
    // does not where the factor is too close to a unit root).
    if (!(residual() <= 1e-22)) return false;
    g = c(1);
    for (int j = 1; j <= d + 1; ++j) theta(j) = c(j) / c(1);
    return true;
}

// The coefficients of the filter in the real type T: those that the
// iteration finds in 113 bits, rounded to T (so that a narrower run measures
// their rounding as well); double and float keep the design's own.
template <class T>
bool exact_coefficients(VecRef<const double> AUX, VecRef<const double> THE, VecRef<const double> THETA, int d,
                        double G, int type, common::Vec<T, kMaxCoefs>& theta, T& g) {
    if constexpr (std::is_same_v<T, double> || std::is_same_v<T, float>) {
        return true;
    } else {
        common::Vec<quad, kMaxCoefs> tq;
        quad gq = G;
        for (int j = 1; j <= d + 1; ++j) tq(j) = THETA(j);
        if (!exact_coefficients_quad(AUX, THE, THETA, d, G, type, tq, gq)) return false;
        g = static_cast<T>(gq);
        for (int j = 1; j <= d + 1; ++j) theta(j) = static_cast<T>(tq(j));
        return true;
    }
}

// The filter of WKF in the real type T; X holds NZ + 2d places.
template <class T>
void wkf_in(VecRef<const double> AUX, VecRef<const double> THE, VecRef<const double> THETA, int ntheta, int d,
            VecRef<T> X, int NZ, double G, int type, int& status) {
    status = 0;
    Work<T>& w = work<T>;
    ExtendedSeriesOf<T>& XE = w.XE;
    common::Vec<T, kMaxCoefs> aux, the, theta;
    for (int i = 1; i <= d + 1; ++i) {
        aux(i) = AUX(i);
        the(i) = THE(i);
        theta(i) = THETA(i);
    }
    T g = G;
    if (!exact_coefficients<T>(AUX, THE, THETA, d, G, type, theta, g)) {
        status = kBeyondPrecision;
        return;
    }
    // The model the filter implies: AUX(B) x = THETA(B) a.
    ExtensionModelOf<T> m;
    m.phi(1) = 1.0;
    for (int i = 1; i <= d + 1; ++i) m.delta(i) = aux(i);
    for (int i = 1; i <= ntheta + 1; ++i) m.theta(i) = theta(i);
    m.d = d;
    m.q = ntheta;
    complete_model<T>(m);
    if (type == 2) {
        extend_series<T>(m, X, NZ, 2 * d, 2 * d, XE, w.W, w.Pcov, w.V, w.B);
        for (int t = NZ + 1; t <= NZ + 2 * d; ++t) X(t) = XE(t);
    } else {
        extend_series<T>(m, X, NZ, 0, -1, XE, w.W, w.Pcov, w.V, w.B);
    }
    for (int t = 1; t <= NZ; ++t) XE(t) = X(t);

    // z = THE(B) x, from the top down so that every right-hand side is still x.
    if (type == 2)
        for (int t = NZ + 2 * d; t >= 1 - d; --t)
            for (int k = 1; k <= d; ++k) XE(t) += the(k + 1) * XE(t - k);

    // Start values u(0), ..., u(1-2d): THETA(B) u = z/G for t = 0..1-d and
    // AUX(F) u = 0 for t = -d..1-2d.
    common::Vec<T, kCols> U;
    if (solve_system<T>(theta, d, aux, d, [&](int r) { return XE(1 - r) / g; }, U) == 1) {
        status = 1;
        return;
    }
    for (int j = 1; j <= 2 * d; ++j) XE(1 - j) = U(j);
    // u(t) = z(t)/G - sum_k THETA(k+1) u(t-k)
    const int T1 = type == 2 ? NZ + 2 * d : NZ;
    for (int t = 1; t <= T1; ++t) {
        T s = XE(t) / g;
        for (int k = 1; k <= d; ++k) s -= theta(k + 1) * XE(t - k);
        XE(t) = s;
    }
    // v = THE(F) u, from the bottom up.
    if (type == 2)
        for (int t = 1; t <= NZ + d; ++t)
            for (int k = 1; k <= d; ++k) XE(t) += the(k + 1) * XE(t + k);

    // End values s(b+1..b+2d): THETA(F) s = v/G for t = b+1..b+d and
    // AUX(B) s = 0 for t = b+d+1..b+2d.
    const int b = type == 2 ? NZ : NZ - d;
    if (solve_system<T>(theta, d, aux, d, [&](int r) { return XE(b + r) / g; }, U) == 1) {
        status = 1;
        return;
    }
    for (int j = 1; j <= 2 * d; ++j) X(b + j) = U(j);
    // s(t) = v(t)/G - sum_k THETA(k+1) s(t+k)
    for (int t = b; t >= 1; --t) {
        T s = XE(t) / g;
        for (int k = 1; k <= d; ++k) s -= theta(k + 1) * X(t + k);
        X(t) = s;
    }
}

}  // namespace

bool wkf_fits(int ntheta, int d, int NZ, int type) {
    const int N = std::max(ntheta + 1, d);
    return d >= 1 && d <= 25 && ntheta >= 0 && ntheta <= kMaxCoefs - 1 && N <= kMaxCoefs && d < NZ &&
           NZ + N <= kRows && NZ + (type == 2 ? 2 * d : d) <= kRows;
}

void WKF(VecRef<const double> AUX, VecRef<const double> THE, VecRef<const double> THETA, int ntheta, int d,
         VecRef<double> X, int NZ, double G, int type, int& status) {
    double gap = 0.0;
    const int n_out = NZ + (type == 2 ? 2 * d : d);
    status = evaluate_precisely(
        [&](auto x) {
            int st = 0;
            wkf_in(AUX, THE, THETA, ntheta, d, x, NZ, G, type, st);
            return st;
        },
        X, NZ, n_out, NZ, gap);
}

bool wkfmod_fits(int nthe, int n, int NZ, int type, int D, int BD, int P, int BP, int Q, int BQ, int MQ) {
    if (D < 0 || BD < 0 || P < 0 || BP < 0 || Q < 0 || BQ < 0 || MQ < 1 || n < 0 || nthe < 0) return false;
    if (P > 64 || Q > 64 || BP > 64 || BQ > 64 || D > 49 || BD > 49 || MQ > 49) return false;
    const long long p = P + static_cast<long long>(BP) * MQ, d = D + static_cast<long long>(BD) * MQ,
                    q = Q + static_cast<long long>(BQ) * MQ;
    if (p + 1 > kMaxCoefs || q + 1 > kMaxCoefs || d + 1 > kMaxCoefs) return false;
    const long long N = std::max(p + d, q + 1);
    long long m = n + p + d, nt = nthe;
    if (type == 3 && D > 0 && nthe >= 2 * D) {
        m = n + p + static_cast<long long>(BD) * MQ;
        nt = nthe - D;
    }
    const long long NF = 2LL * nthe + q;
    return N <= kMaxCoefs && q + n <= 51 && nthe + q <= 50 && NZ + NF <= kRows && NZ + N <= kRows &&
           2LL * n + p + d <= 63 && n + p + d + 1 <= kMaxCoefs && d < NZ && NZ + q + nt - m >= 0 &&
           NZ + q + nthe + n <= kRows;
}

void WKFMOD(VecRef<const double> THE, VecRef<const double> THETA, int& nthe, int n, VecRef<double> X, int NZ,
            double G, int type, int D, int BD, int P, int BP, int Q, int BQ, int MQ, VecRef<const double> TH,
            VecRef<const double> BTH, VecRef<const double> PHI, VecRef<const double> BPHI, int& flag) {
    flag = 0;
    ExtensionModel m;
    series_model(m, D, BD, P, BP, Q, BQ, MQ, TH, BTH, PHI, BPHI);
    const int q = m.q;
    const int NB = nthe + q, NF = 2 * nthe + q;
    extend_series(m, X, NZ, NB, NF, XE, W, Pcov, V, B);
    for (int t = NZ + 1; t <= NZ + NF; ++t) X(t) = XE(t);
    for (int t = 1; t <= NZ; ++t) XE(t) = X(t);

    // z = THE(B) x with the degree n of THETA (types 2 and 3 have nthe = n).
    if (type >= 2)
        for (int t = NZ + NF; t >= 1 - q; --t)
            for (int k = 1; k <= n; ++k) XE(t) += THE(k + 1) * XE(t - k);

    // Start values u(mp-q), ..., u(1-q-n) with A = phi·delta.
    int mp = m.p + m.d;
    common::Vec<double, kCols> U;
    const int f1 = solve_system<double>(THETA, n, m.phidelta, mp, [&](int r) { return XE(mp - q + 1 - r) / G; }, U);
    if (f1 != 0) flag = 1;
    if (f1 == 1) return unusable(X, NZ);
    for (int j = 1; j <= mp + n; ++j) XE(mp - q + 1 - j) = U(j);
    for (int t = mp - q + 1; t <= NZ + q + nthe + n; ++t) {
        double s = XE(t) / G;
        for (int k = 1; k <= n; ++k) s -= THETA(k + 1) * XE(t - k);
        XE(t) = s;
    }
    if (type >= 2)
        for (int t = 1; t <= NZ + q + nthe; ++t)
            for (int k = 1; k <= nthe; ++k) XE(t) += THE(k + 1) * XE(t + k);

    // End values with A = THETA·phi·delta. For the band-pass filter on a
    // model with regular differences, A leaves out (1-B)^D, which its
    // numerator (1-B^2)^N cancels; the seasonal differences stay in A: the
    // numerator does not cancel them, and without them the end values
    // follow a path that grows without bound over the last observations.
    common::Vec<double, kMaxCoefs> A;
    int na = 0;
    if (type == 3 && D > 0 && nthe >= 2 * D) {
        common::Vec<double, kMaxCoefs> phis, f;
        int np = m.p;
        phis = m.phi;
        f.fill(0.0);
        f(1) = 1.0;
        f(MQ + 1) = -1.0;
        for (int i = 0; i < BD; ++i) times(phis, np, f, MQ);
        CONV(THETA, n + 1, phis, np + 1, A, na);
        nthe -= D;
    } else {
        CONV(THETA, n + 1, m.phidelta, m.p + m.d + 1, A, na);
    }
    mp = na - 1;
    const int b = NZ + q + nthe - mp;
    const int f2 = solve_system<double>(THETA, n, A, mp, [&](int r) { return XE(b + r) / G; }, U);
    if (f2 != 0) flag = 1;
    if (f2 == 1) return unusable(X, NZ);
    for (int j = 1; j <= mp + n; ++j) X(b + j) = U(j);
    for (int t = b; t >= 1; --t) {
        double s = XE(t) / G;
        for (int k = 1; k <= n; ++k) s -= THETA(k + 1) * X(t + k);
        X(t) = s;
    }
}

}  // namespace golva
