#include "zevro/engine/householder.hpp"

#include <algorithm>
#include <cmath>

#include "common/free_write.hpp"
#include "common/units.hpp"
#include "zevro/blocks/model.hpp"
#include "zevro/blocks/outliers.hpp"
#include "zevro/blocks/results.hpp"
#include "zevro/blocks/series.hpp"
#include "zevro/blocks/work_areas.hpp"
#include "zevro/files/file_units.hpp"

namespace zevro {

namespace {
constexpr double kNegligible = 1e-30;

common::Vec<double, 150> solsah_qtb;

// Applies the reflection held in column a of the work matrix, rows lo .. hi,
// to its columns first .. last: t = s * sum_i W(i, a) W(i, c), summed row by
// row, then W(i, c) += t W(i, a), and done(c, t). The sums of four columns
// run side by side; each is still taken in row order, so every value is the
// one a column-by-column pass gives, without waiting on one sum at a time.
template <class Done>
void reflect_columns(int a, int lo, int hi, int first, int last, double s, Done done) {
    auto& W = WORKMAT;
    const int len = hi - lo + 1;
    if (len <= 0) {
        for (int c = first; c <= last; ++c) done(c, 0.0 * s);
        return;
    }
    const double* v = &W(lo, a);
    int c = first;
    for (; c + 3 <= last; c += 4) {
        double* x0 = &W(lo, c);
        double* x1 = &W(lo, c + 1);
        double* x2 = &W(lo, c + 2);
        double* x3 = &W(lo, c + 3);
        double g0 = 0.0, g1 = 0.0, g2 = 0.0, g3 = 0.0;
        for (int i = 0; i < len; ++i) {
            g0 += v[i] * x0[i];
            g1 += v[i] * x1[i];
            g2 += v[i] * x2[i];
            g3 += v[i] * x3[i];
        }
        g0 *= s;
        g1 *= s;
        g2 *= s;
        g3 *= s;
        for (int i = 0; i < len; ++i) {
            x0[i] += g0 * v[i];
            x1[i] += g1 * v[i];
            x2[i] += g2 * v[i];
            x3[i] += g3 * v[i];
        }
        done(c, g0);
        done(c + 1, g1);
        done(c + 2, g2);
        done(c + 3, g3);
    }
    if (c + 1 <= last) {
        double* x0 = &W(lo, c);
        double* x1 = &W(lo, c + 1);
        double g0 = 0.0, g1 = 0.0;
        for (int i = 0; i < len; ++i) {
            g0 += v[i] * x0[i];
            g1 += v[i] * x1[i];
        }
        g0 *= s;
        g1 *= s;
        for (int i = 0; i < len; ++i) {
            x0[i] += g0 * v[i];
            x1[i] += g1 * v[i];
        }
        done(c, g0);
        done(c + 1, g1);
        c += 2;
    }
    for (; c <= last; ++c) {
        double* x = &W(lo, c);
        double g = 0.0;
        for (int i = 0; i < len; ++i) g += v[i] * x[i];
        g *= s;
        for (int i = 0; i < len; ++i) x[i] += g * v[i];
        done(c, g);
    }
}

// The largest |x(i)| and the sum of x(i)^2, i = 1 .. n, summed in order. The
// maximum runs in two halves (the maximum of the two is the same value).
void column_scale(const double* x, int n, double& amax, double& sigma2) {
    double m0 = 0.0, m1 = 0.0, ss = 0.0;
    int i = 0;
    for (; i + 1 < n; i += 2) {
        m0 = std::max(m0, std::fabs(x[i]));
        m1 = std::max(m1, std::fabs(x[i + 1]));
        ss += x[i] * x[i];
        ss += x[i + 1] * x[i + 1];
    }
    if (i < n) {
        m0 = std::max(m0, std::fabs(x[i]));
        ss += x[i] * x[i];
    }
    amax = std::max(m0, m1);
    sigma2 = ss;
}

}  // namespace

void HOUS(int m, int n, int mode, int& band) {
    auto& W = WORKMAT;
    auto& R = OUTLWORK.WORK;
    auto& beta = TVALUES;
    if (n < 1 || n > 64) common::fixed_index_fault("HOUS columns", n, 64);
    if (m < n || m > 689) common::fixed_index_fault("HOUS rows", m, 689);

    const int K = band;
    band = 0;
    // The last column of a square system has nothing below its diagonal.
    const int nref = (m != n) ? n : n - 1;

    for (int j = 1; j <= nref; ++j) {
        const int L = std::min(j + K, m);
        // The largest magnitude and the sum of squares in one pass; the sum
        // serves only a column that passes the checks on the magnitude.
        double amax = 0.0, sigma2 = 0.0;
        column_scale(&W(j, j), L - j + 1, amax, sigma2);
        if (amax <= kNegligible) {
            R(j) = 0.0;
            beta(j) = 0.0;
            band = 1;
            continue;
        }
        if (amax >= kHousScaleLimit) {
            // A column that has overflowed has no scale to print.
            common::units().write_line(unit::listing,
                                       std::isfinite(amax)
                                           ? common::list_directed({"SCALE IN HOUSHOLDER: ", amax})
                                           : common::list_directed({"SCALE IN HOUSHOLDER: ", "NOT FINITE"}));
            band = 1;
            return;
        }
        const double a = W(j, j);
        // s takes the sign opposite to a, so that a - s does not cancel. A
        // pivot that is negligible against the column norm (zero in exact
        // arithmetic, as when a column is orthogonal to those before it and
        // zero in the pivot row) has no sign to go by: its round-off would
        // pick the reflection, and with it the basis of the orthogonal
        // complement, at random. Both choices are safe there, so take s < 0.
        const double norm = std::sqrt(sigma2);
        const double s = (a >= 0.0 || std::fabs(a) <= 1e-10 * norm) ? -norm : norm;
        const double bj = 1.0 / (s * a - sigma2);  // = -2 / (v'v)
        R(j) = s;
        beta(j) = bj;
        W(j, j) = a - s;
        reflect_columns(j, j, L, j + 1, n, bj, [](int, double) {});
    }

    // Strict upper triangle, superdiagonal by superdiagonal.
    int pos = n + 1;
    for (int d = 1; d <= n - 1; ++d)
        for (int i = 1; i <= n - d; ++i) R(pos++) = W(i, i + d);
    if (m == n) R(n) = W(n, n);
    if (mode == 0) return;

    // Q = H_1 H_2 ... H_nref, first n columns, accumulated from the last
    // reflection backwards over the rows its reflector occupies.
    int k0;
    if (m == n) {
        if (std::fabs(R(n)) <= kNegligible) {
            band = 1;
            R(n) = 0.0;
        }
        if (n == 1) {
            W(1, 1) = 1.0;
            return;
        }
        const double u1 = W(n - 1, n - 1), u2 = W(n, n - 1), b = beta(n - 1);
        W(n - 1, n - 1) = 1.0 + b * u1 * u1;
        W(n, n) = 1.0 + b * u2 * u2;
        W(n, n - 1) = W(n - 1, n) = b * u1 * u2;
        k0 = n - 2;
    } else {
        const double u1 = W(n, n), b = beta(n);
        W(n, n) = 1.0 + b * u1 * u1;
        for (int i = n + 1; i <= m; ++i) W(i, n) = b * u1 * W(i, n);
        k0 = n - 1;
    }
    for (int k = k0; k >= 1; --k) {
        const double u1 = W(k, k), b = beta(k);
        W(k, k) = 1.0 + b * u1 * u1;
        // Row k of the columns built so far is 0, so v_k' col needs rows k+1 on.
        reflect_columns(k, k + 1, m, k + 1, n, b, [&](int c, double t) { W(k, c) = t * u1; });
        for (int i = k + 1; i <= m; ++i) W(i, k) = b * u1 * W(i, k);
    }
}

double factor_column_norm(int j, int n) {
    const auto& R = OUTLWORK.WORK;
    double amax = 0.0;
    for (int k = 1; k <= j; ++k) amax = std::max(amax, std::fabs(R(packed_position(k, j, n))));
    if (!(amax > 0.0) || !std::isfinite(amax)) return amax;
    double s = 0.0;
    for (int k = 1; k <= j; ++k) {
        const double u = R(packed_position(k, j, n)) / amax;
        s += u * u;
    }
    return amax * std::sqrt(s);
}

bool negligible_pivot(int j, int n) {
    return !(std::fabs(OUTLWORK.WORK(j)) > kRankTolerance * factor_column_norm(j, n));
}

double factor_entry(int i, int j, int n) { return OUTLWORK.WORK(packed_position(i, j, n)); }

bool full_column_rank(int n) {
    for (int j = 1; j <= n; ++j)
        if (negligible_pivot(j, n)) return false;
    return true;
}

void SOLSAH(int m, int n, common::VecRef<double> b) {
    const auto& W = WORKMAT;
    const auto& R = OUTLWORK.WORK;
    auto& c = solsah_qtb;
    if (n < 1 || n > 64) common::fixed_index_fault("SOLSAH columns", n, 64);
    // Q'b, two columns side by side (each sum in row order).
    int k = 1;
    for (; k + 1 <= n; k += 2) {
        double s0 = 0.0, s1 = 0.0;
        for (int i = 1; i <= m; ++i) {
            s0 += W(i, k) * b(i);
            s1 += W(i, k + 1) * b(i);
        }
        c(k) = s0;
        c(k + 1) = s1;
    }
    for (; k <= n; ++k) {
        double s = 0.0;
        for (int i = 1; i <= m; ++i) s += W(i, k) * b(i);
        c(k) = s;
    }
    // Back substitution R x = Q'b.
    b(n) = c(n) / R(n);
    for (int k = n - 1; k >= 1; --k) {
        double t = c(k);
        for (int j = n; j >= k + 1; --j) t -= R(packed_position(k, j, n)) * b(j);
        b(k) = t / R(k);
    }
}

void MULAAT() {
    auto& W = WORKMAT;
    const ModelDims& md = MODELDIMS;
    int L = md.NZEFF - md.NSKIP - md.ICONCE;
    if (ESTSWITCH.IFILT == 4) L -= md.NARDEG;
    const int s = md.NSTATE;
    const int npar = ESTSWITCH.NPARM;
    const int c0 = std::max(npar, md.ICONCE + 1) + 1;
    const int K = npar - FIXEDPARS.NFIXED;
    for (int a = 1; a <= K; ++a) {
        for (int b = 1; b <= a; ++b) {
            double sum = 0.0;
            for (int i = s + 2; i <= s + 1 + L; ++i) sum += W(i, c0 + a - 1) * W(i, c0 + b - 1);
            W(a, b) = sum;
            W(b, a) = sum;
        }
    }
}

}  // namespace zevro
