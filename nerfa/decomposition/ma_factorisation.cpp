#include "nerfa/decomposition/ma_factorisation.hpp"

#include <algorithm>
#include <cmath>
#include <complex>
#include <numbers>
#include <utility>

#include "nerfa/files/file_units.hpp"
#include "nerfa/numeric/polynomial_algebra.hpp"
#include "nerfa/numeric/root_table.hpp"

namespace nerfa {

namespace {

constexpr int kMaxZRoots = 2 * (kMaxFactorTerms - 1);

// One root z of the factorisation with what the root table shows of it.
struct ZRoot {
    double re = 0, im = 0, mod = 0, arg = 0, per = 0;  // arg in radians, then degrees
    const char* tag = "    ";                          // period text of a real root
};

// Modulus and argument (radians) of a root.
void polar(ZRoot& z) {
    z.mod = std::sqrt(z.re * z.re + z.im * z.im);
    const double u = z.mod < 1e-8 ? 0.0 : z.re / z.mod;
    if (std::abs(u) <= 1.0)
        z.arg = z.im < 0.0 ? -std::acos(u) : std::acos(u);
    else  // |u| > 1 only through rounding
        z.arg = z.re < 0.0 ? std::numbers::pi : 0.0;
}

bool is_real(const ZRoot& z) { return std::abs(z.im) <= 1e-5; }

// Period of a complex root and period text of a real one; the argument in degrees.
void classify(ZRoot& z) {
    if (is_real(z))
        z.tag = z.re < 0.0 ? "2.0 " : " -  ";
    else
        z.per = 2.0 * std::numbers::pi / z.arg;
    z.arg = z.arg * 180.0 / std::numbers::pi;
}

// theta(B) = prod (1 - z_k B) over the n roots z; imaginary parts of the
// product are rounding.
void theta_of(const common::Vec<ZRoot, kMaxZRoots / 2>& sel, int n, VecRef<double> theta) {
    static Vec0<Complex, 2 * kMaxZRoots> prod;
    static Vec0<Complex, 2> lin;
    theta(1) = 1.0;
    if (n == 1) {
        theta(2) = -sel(1).re;
        return;
    }
    if (n < 2) return;
    prod.fill(Complex(0.0, 0.0));
    lin.fill(Complex(0.0, 0.0));
    prod(0) = 1.0;
    prod(1) = -Complex(sel(1).re, sel(1).im);
    lin(0) = 1.0;
    for (int k = 2; k <= n; ++k) {
        lin(1) = -Complex(sel(k).re, sel(k).im);
        MPBC(prod, lin, k - 1, 1, prod);
    }
    for (int i = 2; i <= n + 1; ++i) theta(i) = prod(i - 1).real();
}

// Squared error of sigma2 |theta|^2 against A(1..n), sigma2 = A(1) / sum theta^2.
double fit_error(VecRef<const double> A, int n, VecRef<const double> theta, int nq) {
    double ss = 0.0;
    for (int i = 1; i <= nq; ++i) ss += theta(i) * theta(i);
    const double s2 = A(1) / ss;
    double e = 0.0;
    for (int k = 0; k < std::max(n, nq); ++k) {
        double c = 0.0;
        for (int i = 1; i + k <= nq; ++i) c += theta(i) * theta(i + k);
        const double d = s2 * (k == 0 ? c : 2.0 * c) - (k < n ? A(k + 1) : 0.0);
        e += d * d;
    }
    return e;
}

// Newton steps for a root z of z^m times the Laurent polynomial
// A(1) + sum A(k+1) (z^k + z^-k) / 2, k = 1..m (the spectrum itself, not its
// form in z + 1/z, whose roots near x = +-2 give z only to the square root of
// their accuracy). Steps are taken while they reduce the polynomial's value.
void polish(VecRef<const double> A, int m, ZRoot& r) {
    auto eval = [&](Complex z, Complex& p, Complex& dp) {
        p = dp = 0.0;
        for (int j = 2 * m; j >= 0; --j) {  // coefficient of z^j: A(|j - m| + 1) (halved off the centre)
            const int k = std::abs(j - m);
            const double c = k == 0 ? A(1) : A(k + 1) / 2.0;
            dp = dp * z + p;
            p = p * z + c;
        }
    };
    Complex z(r.re, r.im), p, dp;
    eval(z, p, dp);
    for (int step = 0; step < 20; ++step) {
        if (std::abs(dp) == 0.0 || std::abs(p) == 0.0) break;
        const Complex zn = z - p / dp;
        Complex pn, dpn;
        eval(zn, pn, dpn);
        if (!(std::abs(pn) < std::abs(p))) break;
        z = zn;
        p = pn;
        dp = dpn;
    }
    r.re = z.real();
    r.im = std::abs(r.im) == 0.0 ? 0.0 : z.imag();
}

bool on_circle(const ZRoot& r) { return std::abs(r.mod - 1.0) <= 1e-13; }

// The roots on the unit circle that the invertible half takes, appended to
// sel(1 .. n) until n is half. Each x-root on [-2, 2] gives a root z on the
// circle and its mirror 1/z = conj z; a spectral zero on the circle is
// doubled, so each one shows as two x-roots: z, conj z and z', conj z' with
// z' = z up to rounding. The zero is taken once, as z and conj z'. Where the
// zero finder returns the two x-roots of a zero next to each other, z' and
// conj z' are the two entries after the mirror; but it may return another
// real x-root between them (its two real z-roots then stand there), so the
// mirror and the twin are looked for among the roots on the circle not yet
// used, the nearest to conj z and to z. A real root on the circle (+-1) is
// its own conjugate: it is taken once and its mirror left.
void take_unit_roots(const common::Vec<ZRoot, kMaxZRoots>& z, int nz, int half,
                     common::Vec<ZRoot, kMaxZRoots / 2>& sel, int& n) {
    static common::Vec<bool, kMaxZRoots> used;
    for (int i = 1; i <= nz; ++i) used(i) = !on_circle(z(i));
    // The unused root on the circle nearest to (re, im); 0 when none is left.
    auto nearest = [&](double re, double im) {
        int best = 0;
        double d = 0.0;
        for (int k = 1; k <= nz; ++k) {
            if (used(k)) continue;
            const double e = std::hypot(z(k).re - re, z(k).im - im);
            if (best == 0 || e < d) {
                best = k;
                d = e;
            }
        }
        return best;
    };
    for (int i = 1; i <= nz && n < half; ++i) {
        if (used(i)) continue;
        used(i) = true;
        sel(++n) = z(i);
        // Its mirror, the exact conjugate (for +-1 the same value).
        const int mirror = nearest(z(i).re, -z(i).im);
        if (mirror > 0) used(mirror) = true;
        if (n == half || std::abs(z(i).im) < 1e-13) continue;
        const int twin_conj = nearest(z(i).re, -z(i).im);
        if (twin_conj == 0) continue;
        used(twin_conj) = true;
        sel(++n) = z(twin_conj);
        const int twin = nearest(z(i).re, z(i).im);
        if (twin > 0) used(twin) = true;
    }
}

}  // namespace

void MAK1(VecRef<const double> A, int N, VecRef<double> THETA, int& NQ, double& SIGMA2, int IPR) {
    if (N < 1 || N > kMaxFactorTerms) common::fixed_index_fault("MAK1 series", N, kMaxFactorTerms);
    static common::Vec<double, kMaxFactorTerms + 1> b, p, xre, xim, xmod, xarg, xper;
    static common::Vec<ZRoot, kMaxZRoots> z;
    static common::Vec<ZRoot, kMaxZRoots / 2> sel;
    static Vec0<Complex, 2 * kMaxZRoots> prod;
    static Vec0<Complex, 2> lin;

    THETA(1) = 1.0;
    NQ = 1;

    // The zero finder refuses a polynomial whose leading coefficient is 1e-8
    // or less. The leading coefficient is the highest lag of the series; when
    // it is that small, the highest lags are usually negligible against the
    // rest (the numerator of a model with an AR root near 0, or with factors
    // whose products decay geometrically): their roots x are of modulus 1e8
    // and more, which are factors 1 - z B with |z| below 1e-8, that is 1 to
    // the precision of the factorisation. Such lags, below 1e-8 times the
    // largest coefficient, are left out; what is left is scaled by a power of
    // two (which moves no root) so that its largest coefficient is 1 to 2.
    int used = N;
    double scale = 1.0;
    if (N > 1 && std::abs(A(N)) <= 1e-8) {
        double big = 0.0;
        for (int i = 1; i <= N; ++i) big = std::max(big, std::abs(A(i)));
        while (used > 1 && std::abs(A(used)) <= 1e-8 * big) --used;
        int e = 0;
        std::frexp(big, &e);
        if (big > 0.0) scale = std::ldexp(1.0, 1 - e);  // big * scale in [1, 2): the kept top lag above 1e-8
    }
    if (used == 1) {
        SIGMA2 = A(1);
        return;
    }

    // 2 g(w) in terms of z^k + z^-k, highest k first, the constant last.
    for (int i = 1; i <= used - 1; ++i) b(i) = scale * A(used + 1 - i);
    b(used) = scale * 2.0 * A(1);

    // Roots of the polynomial in x = z + 1/z.
    int nx;
    if (used <= 2) {
        xre(1) = -b(2) / b(1);
        xim(1) = 0.0;
        nx = 1;
    } else {
        int np;
        SYMPOLY(b, used, p, np);
        RPQ(p, np, xre, xim, xmod, xarg, xper, 1);
        nx = np - 1;
        }

    // Each x-root r gives z and 1/z, the roots of z^2 - r z + 1.
    const int nz = 2 * nx;
    for (int i = 1; i <= nx; ++i) {
        Complex z1, z2;
        ROOTC(-xre(i), -xim(i), z1, z2);
        z(2 * i - 1) = ZRoot{z1.real(), z1.imag()};
        z(2 * i) = ZRoot{z2.real(), z2.imag()};
    }
    for (int i = 1; i <= nz; ++i) polar(z(i));
    for (int i = 1; i <= nz; ++i) classify(z(i));

    // Put each complex root next to its conjugate.
    for (int i = 1;;) {
        if (std::abs(z(i).im) <= 1e-30) {
            ++i;
            if (i >= nz - 1) break;
            continue;
        }
        int j = i + 1;
        while (j <= nz && !(std::abs(std::abs(z(j).im) - std::abs(z(i).im)) < 1e-30)) ++j;
        if (j > nz) break;
        std::swap(z(i + 1), z(j));
        i += 2;
        if (i >= nz - 2) break;
    }

    // The invertible half: the roots inside the unit circle, then those on it
    // (a doubled spectral zero lies in the list as z, conj z, z', conj z'), then
    // the conjugates of complex roots on the circle taken alone.
    const int half = nz / 2;
    int n = 0;
    for (int i = 1; i <= nz; ++i)
        if (z(i).mod + 1e-13 < 1.0) sel(++n) = z(i);
    if (n < half) take_unit_roots(z, nz, half, sel, n);
    if (n < half) {
        for (int j = 1; j <= n && n < half; ++j) {
            const ZRoot& s = sel(j);
            if (std::abs(s.im) > 1e-13 && std::abs(s.mod - 1.0) < 1e-13) {
                ZRoot c = s;
                c.im = -s.im;
                c.arg = -s.arg;
                c.per = -s.per;
                if (is_real(c)) c.tag = c.re < 0.0 ? "2.0 " : " -  ";
                sel(++n) = c;
            }
        }
    }

    // The roots taken, polished on the spectrum itself; the polished ones are
    // kept where they fit the series better (a root of a doubled spectral
    // zero converges only slowly, and there the found one may be the better).
    NQ = n + 1;
    theta_of(sel, n, THETA);
    if (n >= 1) {
        static common::Vec<ZRoot, kMaxZRoots / 2> polished;
        static common::Vec<double, kMaxFactorTerms + 1> other;
        for (int i = 1; i <= n; ++i) {
            polished(i) = sel(i);
            polish(A, used - 1, polished(i));
        }
        theta_of(polished, n, other);
        if (fit_error(A, used, other, NQ) < fit_error(A, used, THETA, NQ)) {
            for (int i = 1; i <= NQ; ++i) THETA(i) = other(i);
            for (int i = 1; i <= n; ++i) {
                polar(polished(i));
                classify(polished(i));
                sel(i) = polished(i);
            }
        }
    }

    if (IPR != 1) {
        write_listing("(3X,A,A,A,A,A/50X,A)", {" REAL PART   ", " IMAGINARY PART", "     MODULUS   ",
                                               "     ARGUMENT", "    PERIOD", " (DEG.) "});
        for (int i = 1; i <= n; ++i) {
            const ZRoot& s = sel(i);
            // One line for each conjugate pair. A real root is its own pair:
            // a root -1 whose imaginary part is a rounding -1e-9 has the
            // argument -180 degrees and is listed all the same, as 180.
            if (s.arg < -0.0001 && n != 1 && !is_real(s)) continue;
            if (is_real(s))
                write_listing("(2X,F11.3,4X,F11.3,5X,F11.3,4X,F11.3,5X,A4)",
                              {s.re, std::abs(s.im), s.mod, std::abs(s.arg), s.tag});
            else
                write_listing("(2X,F11.3,4X,F11.3,5X,F11.3,4X,F11.3,1X,F11.3)", {s.re, s.im, s.mod, s.arg, s.per});
        }
    }

    double ss = 0.0;
    for (int i = 1; i <= NQ; ++i) ss += THETA(i) * THETA(i);
    SIGMA2 = A(1) / ss;
}

}  // namespace nerfa
