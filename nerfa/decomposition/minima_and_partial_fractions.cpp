#include "nerfa/decomposition/minima_and_partial_fractions.hpp"

#include <cmath>
#include <numbers>

#include "nerfa/blocks/components.hpp"
#include "nerfa/numeric/linear_system.hpp"
#include "nerfa/numeric/polynomial_algebra.hpp"

namespace nerfa {

namespace {

// The quotient of the two sums, a vanishing denominator kept away from 0.
double ratio(double sn, double sd) {
    if (std::abs(sd) < 1e-13) sd = sd < 0.0 ? -1e-13 : 1e-13;
    return sn / sd;
}

// The cosines of a plot grid, W_j = (pi/N) j: c(k, j) = cos((k-1) W_j) for the
// first kGridTerms terms, built as cosine_ratio builds them (the angle grows by
// W_j term after term), so that a value on the grid is cosine_ratio's to the
// last bit. The rows are filled as far as a series has needed them so far;
// angle(j) is the angle of the first row not yet filled. The plots of every
// series share the table.
constexpr int kGridTerms = 32;

template <int N>
struct GridCosines {
    common::Mat<double, kGridTerms, N> c;
    common::Vec<double, N> angle;
    int filled = 0;

    static double frequency(int j) { return std::numbers::pi / static_cast<double>(N) * j; }

    void extend(int terms) {
        if (terms <= filled) return;
        for (int j = 1; j <= N; ++j) {
            const double W = frequency(j);
            double a = angle(j);
            for (int k = filled + 1; k <= terms; ++k) {
                c(k, j) = std::cos(a);
                a += W;
            }
            angle(j) = a;
        }
        filled = terms;
    }

    double value(VecRef<const double> num, int nnum, VecRef<const double> den, int nden, int j) {
        const int n = nnum > nden ? nnum : nden;
        extend(n < kGridTerms ? n : kGridTerms);
        double sn = 0.0, sd = 0.0;
        int k = 1;
        for (; k <= n && k <= kGridTerms; ++k) {
            const double ck = c(k, j);
            if (k <= nnum) sn += num(k) * ck;
            if (k <= nden) sd += den(k) * ck;
        }
        // Longer series go on from the last angle of the table.
        const double W = frequency(j);
        for (double a = angle(j); k <= n; ++k) {
            const double ck = std::cos(a);
            if (k <= nnum) sn += num(k) * ck;
            if (k <= nden) sd += den(k) * ck;
            a += W;
        }
        return ratio(sn, sd);
    }
};

GridCosines<120> grid120;
GridCosines<300> grid300;
GridCosines<720> grid720;

}  // namespace

double cosine_ratio(VecRef<const double> num, int nnum, VecRef<const double> den, int nden, double W) {
    const int n = nnum > nden ? nnum : nden;
    double sn = 0.0, sd = 0.0, a = 0.0;
    for (int k = 1; k <= n; ++k) {
        const double c = std::cos(a);
        if (k <= nnum) sn += num(k) * c;
        if (k <= nden) sd += den(k) * c;
        a += W;
    }
    return ratio(sn, sd);
}

double grid_cosine_ratio(VecRef<const double> num, int nnum, VecRef<const double> den, int nden, int N, int j) {
    switch (N) {
        case 120: return grid120.value(num, nnum, den, nden, j);
        case 300: return grid300.value(num, nnum, den, nden, j);
        case 720: return grid720.value(num, nnum, den, nden, j);
        default: return cosine_ratio(num, nnum, den, nden, std::numbers::pi / static_cast<double>(N) * j);
    }
}

double grid_spectrum_ratio(int N, int j) {
    const CompSpectra& s = COMPSPECTRA;
    switch (s.KSPEC) {
        case 1: return grid_cosine_ratio(s.SNUM, s.NSNUM, s.SDEN, s.NSDEN, N, j);
        case 3: return grid_cosine_ratio(s.CNUM, s.NCNUM, s.CDEN, s.NCDEN, N, j);
        case 4: return grid_cosine_ratio(s.XNUM, s.NXNUM, s.XDEN, s.NXDEN, N, j);
        case 5: return grid_cosine_ratio(s.GNUM, s.NGNUM, s.GDEN, s.NGDEN, N, j);
        default: return grid_cosine_ratio(s.TNUM, s.NTNUM, s.TDEN, s.NTDEN, N, j);
    }
}

double spectrum_ratio(double W) {
    const CompSpectra& s = COMPSPECTRA;
    switch (s.KSPEC) {
        case 1: return cosine_ratio(s.SNUM, s.NSNUM, s.SDEN, s.NSDEN, W);
        case 3: return cosine_ratio(s.CNUM, s.NCNUM, s.CDEN, s.NCDEN, W);
        case 4: return cosine_ratio(s.XNUM, s.NXNUM, s.XDEN, s.NXDEN, W);
        case 5: return cosine_ratio(s.GNUM, s.NGNUM, s.GDEN, s.NGDEN, W);
        default: return cosine_ratio(s.TNUM, s.NTNUM, s.TDEN, s.NTDEN, W);
    }
}

double spectrum_denominator(double W) {
    const CompSpectra& s = COMPSPECTRA;
    auto sum = [W](VecRef<const double> c, int n) {
        double v = 0.0;
        for (int k = 1; k <= n; ++k) v += c(k) * std::cos((k - 1) * W);
        return v;
    };
    switch (s.KSPEC) {
        case 1: return sum(s.SDEN, s.NSDEN);
        case 3: return sum(s.CDEN, s.NCDEN);
        case 4: return sum(s.XDEN, s.NXDEN);
        case 5: return sum(s.GDEN, s.NGDEN);
        default: return sum(s.TDEN, s.NTDEN);
    }
}

void MINIM(double& FMIN, double& WMIN, int& IFAIL) {
    constexpr double pi = std::numbers::pi;
    const double h = COMPSPECTRA.WSTEP, tol = COMPSPECTRA.WTOL;
    IFAIL = 0;
    int it = 0;  // counted evaluations; the bracket's own points are not counted
    double x2 = COMPSPECTRA.WSTART, x1 = x2 - h, x3 = x2 + h;
    double f1 = spectrum_ratio(x1), f2 = spectrum_ratio(x2), f3 = spectrum_ratio(x3);
    double x = x2, fx = f2;
    auto done = [&](int fail) {
        IFAIL = fail;
        FMIN = fx;
        WMIN = x;
    };

    for (;;) {
        if (it > 20 || std::abs(x1 - x2) < 1e-12 || std::abs(x3 - x2) < 1e-12) return done(1);
        const double s1 = (f2 - f1) / (x2 - x1);
        const double s2 = (f3 - f2) / (x3 - x2);

        if (s2 <= s1) {
            // Not a convex bracket: widen it towards the lower side, or to the
            // right from the left end of the range.
            if (x3 <= pi && (x1 <= 0.0 || f1 >= f3)) {
                x = x3 + 25.0 * h;
                if (x > pi) x = (x3 + pi) / 2.0;
                for (;;) {
                    fx = spectrum_ratio(x);
                    ++it;
                    if (fx <= f2) break;
                    x = (x + x3) / 2.0;
                    if (it > 40) return done(1);
                }
                x1 = x2, f1 = f2;
                x2 = x3, f2 = f3;
                x3 = x, f3 = fx;
            } else {
                x = x1 - 25.0 * h;
                if (x < 0.0) x = x1 / 2.0;
                for (;;) {
                    fx = spectrum_ratio(x);
                    ++it;
                    if (fx <= f2) break;
                    x = (x + x1) / 2.0;
                    if (it > 40) return done(1);
                }
                x3 = x2, f3 = f2;
                x2 = x1, f2 = f1;
                x1 = x, f1 = fx;
            }
            continue;
        }

        // Vertex of the parabola through the three points.
        x = x2 - ((x3 - x2) * s1 + (x2 - x1) * s2) / (2.0 * (s2 - s1));
        if (x < x1 - 10.0 * h) {
            if (x < 0.0) x = x1 / 2.0;
            fx = spectrum_ratio(x);
            ++it;
            x3 = x1, f3 = f1;
            if (fx >= f3) {
                x1 = x, f1 = fx;
                x2 = (x1 + x3) / 2.0;
                f2 = spectrum_ratio(x2);
            } else {
                x2 = x, f2 = fx;
                x1 = x - 10.0 * h;
                f1 = spectrum_ratio(x1);
            }
            continue;
        }
        if (x > x3 + 10.0 * h) {
            if (x > pi) x = (x3 + pi) / 2.0;
            fx = spectrum_ratio(x);
            ++it;
            x1 = x3, f1 = f3;
            if (fx >= f1) {
                x3 = x, f3 = fx;
                x2 = (x1 + x3) / 2.0;
                f2 = spectrum_ratio(x2);
            } else {
                x2 = x, f2 = fx;
                x3 = x + 10.0 * h;
                f3 = spectrum_ratio(x3);
            }
            continue;
        }
        // A vertex near pi is taken at pi, where the spectra of the model
        // often have their minimum.
        if (std::abs(x - pi) < 1e-4) x = pi;
        fx = spectrum_ratio(x);
        ++it;
        if (std::abs(x - x2) < tol || std::abs(x - x1) < tol || std::abs(x - x3) < tol) return done(0);
        if (x >= x2) {
            x1 = x2, f1 = f2;
            if (x > x3) {
                x2 = x3, f2 = f3;
                x3 = x, f3 = fx;
            } else {
                x2 = x, f2 = fx;
            }
        } else {
            x3 = x2, f3 = f2;
            if (x < x1) {
                x2 = x1, f2 = f1;
                x1 = x, f1 = fx;
            } else {
                x2 = x, f2 = fx;
            }
        }
    }
}

void PARFRA(VecRef<const double> C, int /*NC*/, VecRef<const double> A, int NA, VecRef<const double> B, int NB,
            VecRef<double> X1, int& NX1, VecRef<double> X2, int& NX2) {
    static SystemMatrix m;
    static common::Vec<double, kSysRows> ones;
    const int n1 = NA - 1, n2 = NB - 1, n = n1 + n2;
    NX1 = n1;
    NX2 = n2;
    if (n <= 0) return;
    m.fill(0.0);
    ones.fill(1.0);

    // Column j of the first group: the cosine series of B cos((j-1) w), of the
    // second group that of A cos((j-1) w) (the product rule of cosine series).
    CONVM(B, NB, ones, n1, m, 0);
    CONJM(B, NB, ones, n1, m, 0);
    CONVM(A, NA, ones, n2, m, n1);
    CONJM(A, NA, ones, n2, m, n1);
    for (int j = 1; j <= n; ++j)
        for (int i = 1; i <= n; ++i) m(i, j) /= 2.0;
    for (int i = 1; i <= n; ++i) m(i, n + 1) = C(i);
    MLTSOL(m, n, 1);
    for (int i = 1; i <= n1; ++i) X1(i) = m(i, n + 1);
    for (int i = n1 + 1; i <= n; ++i) X2(i - n1) = m(i, n + 1);
}

}  // namespace nerfa
