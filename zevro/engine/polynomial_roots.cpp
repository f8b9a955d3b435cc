#include "zevro/engine/polynomial_roots.hpp"

#include <cmath>

#include "common/free_write.hpp"
#include "common/units.hpp"
#include "zevro/blocks/series.hpp"
#include "zevro/files/file_units.hpp"

namespace zevro {

namespace {

using common::Vec;
using Complex = std::complex<double>;

constexpr int kMaxProduct = 300;
constexpr int kMaxRejected = 10;

// The fixed start of the first minimisation. The two parts differ from each
// other and from sqrt(1/2) in their last digits; they are used as they stand.
constexpr Complex kFixedStart(0.7071067811865465, 0.7071067811855475);
// Each minimisation, accepted or not, moves the start point on by this factor:
// the same radius, about 36.87 degrees further round.
constexpr Complex kRotation(0.8, 0.6);

double modulus(const Complex& z) { return std::sqrt(z.real() * z.real() + z.imag() * z.imag()); }

}  // namespace

void CONVC(VecRef<const Complex> A, int na, VecRef<const Complex> B, int nb, VecRef<Complex> C, int& nc) {
    static Vec<Complex, kMaxProduct> work;
    const int n = na + nb - 1;
    for (int k = 1; k <= n; ++k) work(k) = 0.0;
    for (int i = 1; i <= na; ++i) {
        for (int j = 1; j <= nb; ++j) {
            const Complex& a = A(i);
            const Complex& b = B(j);
            work(i + j - 1) += Complex(a.real() * b.real() - a.imag() * b.imag(),
                                       a.real() * b.imag() + a.imag() * b.real());
        }
    }
    for (int k = 1; k <= n; ++k) C(k) = work(k);
    nc = n;
}

void NEWRAP(VecRef<const Complex> coef, int m, Complex& z, double tolerance, int& status) {
    constexpr int kMaxIter = 25;
    status = 0;
    Complex z0 = z;
    for (int it = 1; it <= kMaxIter; ++it) {
        Complex p = coef(m + 1);
        Complex d = 0.0;
        for (int i = m; i >= 1; --i) {
            d = d * z0 + p;
            p = p * z0 + coef(i);
        }
        if (modulus(d) <= 1e-12) {
            common::UnitTable& u = common::units();
            common::write_list(u.unit(unit::listing), {"DERIVATIVE SHOULD NOT BE ZERO IN NEWRAP"});
            common::write_list(u.unit(unit::listing), {"ITERATIONS = ", it});
            status = 1;
            return;
        }
        const Complex z1 = z0 - p / d;
        z = z1;
        if (modulus(z1 - z0) <= tolerance) return;
        z0 = z1;
    }
    status = 2;
}

void NERAMU(VecRef<const Complex> coef, int m, Complex& z, double tolerance, int& status) {
    constexpr int kMaxIter = 300;
    status = 0;
    Complex z0 = z;
    for (int it = 1; it <= kMaxIter; ++it) {
        Complex p = coef(m + 1);
        Complex d = 0.0;
        Complex h = 0.0;  // P''/2
        for (int i = m; i >= 1; --i) {
            h = h * z0 + d;
            d = d * z0 + p;
            p = p * z0 + coef(i);
        }
        if (modulus(d) <= 1e-15) status = 1;
        Complex z1;
        if (d == 0.0) {
            // Halley's step p/d / (1 - p h/d^2) is undefined at a stationary
            // point of P; step instead to a root of p + h dz^2.
            z1 = (p == 0.0 || h == 0.0) ? z0 : z0 + std::sqrt(-p / h);
        } else {
            const Complex u = p * h / (d * d);
            z1 = z0 - (p / d) / (1.0 - u);
        }
        z = z1;
        if (modulus(z1 - z0) <= tolerance) return;
        z0 = z1;
    }
    status = 2;
}

void ZROOTS(bool polish, bool start, Complex& point, double tolerance, VecRef<Complex> roots, int mode, int& fail) {
    static Vec<Complex, kMaxRootCoef> undivided;
    static Vec<Complex, kMaxRootCoef + 1> product;
    static Complex s;
    static int rejected;
    static Vec<double, 2> x;

    fail = 0;
    const int m = ESTSWITCH.NROOTDEG;
    auto& RE = ROOTPOLY.RE;
    auto& IM = ROOTPOLY.IM;

    if (m == 1) {
        if (mode != 2) return;
        // 1 + c z: its root -1/c is moved outside the unit circle directly.
        double& c = RE(2);
        if (std::abs(std::abs(c) - 1.0) <= 0.01) {
            c = c < 0.0 ? -0.985 : 0.985;
        } else if (std::abs(c) > 1.0) {
            c = 1.0 / c;
        }
        return;
    }
    if (m < 1) return;

    for (int k = 1; k <= m + 1; ++k) undivided(k) = Complex(RE(k), IM(k));
    if (!start) point = kFixedStart;
    s = point;
    rejected = 0;

    for (int j = m; j >= 1; --j) {
        for (;;) {
            x(1) = point.real();
            x(2) = point.imag();
            int iterations = 0, status = 0;
            double F = 0.0;
            HIBMN(x, iterations, F, 1e-8, status);
            point = Complex(x(1), x(2));
            s *= kRotation;
            if (F <= tolerance) {  // false for a value that is not a number
                const Complex r = point;
                roots(j) = r;
                point = s;
                // Synthetic division of the current polynomial of degree j by
                // (z - r); the remainder is dropped.
                const int deg = ESTSWITCH.NROOTDEG;
                ESTSWITCH.NROOTDEG = deg - 1;
                Complex b(RE(deg + 1), IM(deg + 1));
                for (int i = deg; i >= 1; --i) {
                    const Complex t(RE(i), IM(i));
                    RE(i) = b.real();
                    IM(i) = b.imag();
                    b = r * b + t;
                }
                break;
            }
            point = s;
            if (++rejected == kMaxRejected) {
                fail = 1;
                return;
            }
        }
    }

    if (polish) {
        for (int k = 1; k <= m; ++k) {
            int status = 0;
            NEWRAP(undivided, m, roots(k), 1e-8, status);
            if (status != 0) NERAMU(undivided, m, roots(k), 1e-8, status);
        }
    }

    // Straight insertion by modulus; a root moves only past roots of strictly
    // larger modulus, so conjugate pairs keep the order in which they stand.
    for (int k = 2; k <= m; ++k) {
        const Complex r = roots(k);
        const double q = modulus(r);
        int i = k - 1;
        while (i >= 1 && modulus(roots(i)) > q) {
            roots(i + 1) = roots(i);
            --i;
        }
        roots(i + 1) = r;
    }
    if (mode != 2) return;

    // Reflect: every root ends strictly inside the unit circle, so that the
    // rebuilt product (1 - r1 z) ... (1 - rm z) has its roots 1/r outside.
    for (int k = 1; k <= m; ++k) {
        Complex& r = roots(k);
        const double q = modulus(r);
        if (std::abs(q - 1.0) <= 0.01) {
            r = Complex(0.985 * r.real() / q, 0.985 * r.imag() / q);
        } else if (q > 1.0) {
            r = 1.0 / r;
        }
    }
    product(1) = 1.0;
    product(2) = -roots(1);
    int n = 2;
    for (int k = 2; k <= m; ++k) {
        const Complex factor[2] = {1.0, -roots(k)};
        CONVC(product, n, VecRef<const Complex>(factor, 2), 2, product, n);
    }
    for (int k = 1; k <= m + 1; ++k) RE(k) = product(k).real();
}

}  // namespace zevro
