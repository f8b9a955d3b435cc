#include "nerfa/numeric/zero_finder.hpp"

#include <algorithm>
#include <cmath>

#include "nerfa/numeric/error_exit.hpp"

namespace nerfa {

double TOLFLOOR() { return 4.4501477170273544e-307; }
double DEFLBIG() { return 9215.992187440394; }

void ZEROEVAL(common::VecRef<const double> a, int n, double tol) {
    static common::Vec<double, 101> b, c;  // b(i), c(i) for i = 1..n, index 0 of the recursions is 0
    RootWork& rw = ROOTWORK;
    const double x = rw.X, y = rw.Y;
    const double R = -2.0 * x, S = x * x + y * y, rho = std::sqrt(S);

    // Two divisions by z^2 + R z + S (the quadratic of z and its conjugate).
    b(1) = a(1);
    for (int i = 2; i <= n - 1; ++i) b(i) = a(i) - R * b(i - 1) - S * (i >= 3 ? b(i - 2) : 0.0);
    c(1) = b(1);
    for (int i = 2; i <= n - 2; ++i) c(i) = b(i) - R * c(i - 1) - S * (i >= 3 ? c(i - 2) : 0.0);

    rw.PRE = b(n - 1) * x + a(n) - S * b(n - 2);
    rw.PIM = b(n - 1) * y;
    rw.DPRE = b(n - 1) - 2.0 * c(n - 3) * y * y;
    rw.DPIM = 2.0 * y * (c(n - 2) - c(n - 3) * x);

    // Bound on the rounding error of the evaluation.
    double e = 0.8 * std::abs(b(1));
    for (int i = 2; i <= n - 2; ++i) e = rho * e + std::abs(b(i));
    e = std::abs(rw.PRE) + rho * (std::abs(b(n - 1)) + rho * e);
    const double bound =
        tol * (10.0 * e - 8.0 * (std::abs(rw.PRE) + rho * std::abs(b(n - 1))) + 2.0 * std::abs(x * b(n - 1)));
    rw.CONVERGED = std::sqrt(rw.PRE * rw.PRE + rw.PIM * rw.PIM) < bound;
}

namespace {

constexpr int kMaxHalvings = 2200;    // above the binary exponent range of a double
constexpr int kMaxNewtonSteps = 500;  // Newton steps (each with its halvings) for one zero

// The closed-form zeros of a(1) z^2 + a(2) z + a(3), scaled back by sc, in
// slots 1 and 2.
void quadratic_zeros(common::VecRef<const double> a, double sc, common::VecRef<double> re,
                     common::VecRef<double> im) {
    const double d = a(2) * a(2) - 4.0 * a(1) * a(3);
    if (d > 0.0) {
        // The root without cancellation first, the other from the product.
        double r1;
        if (a(2) < 0.0)
            r1 = (-a(2) + std::sqrt(d)) / (2.0 * a(1));
        else if (a(2) > 0.0)
            r1 = (-a(2) - std::sqrt(d)) / (2.0 * a(1));
        else
            r1 = -std::sqrt(d) / (2.0 * a(1));
        r1 *= sc;
        re(1) = r1;
        re(2) = a(3) / (r1 * a(1)) * sc * sc;
        im(1) = im(2) = 0.0;
    } else {
        re(1) = re(2) = -(a(2) / (2.0 * a(1))) * sc;
        im(2) = std::sqrt(-d) / (2.0 * a(1)) * sc;
        im(1) = -im(2);
    }
}

// Magnitude clamp of the backward deflation: once a value has exceeded big,
// it and every later backward value are big. The backward values run from the
// last index down; first_sound is the lowest index whose value was not
// clamped (n + 1 when even the last one was).
struct Clamp {
    double big;
    int first_sound;
    bool hit = false;
    double operator()(double v, int index) {
        if (hit || std::abs(v) > big) {
            hit = true;
            return big;
        }
        first_sound = index;
        return v;
    }
};

}  // namespace

void REALZEROS(common::VecRef<double> a, int& n, common::VecRef<double> re, common::VecRef<double> im,
               double& tol, int& ifail) {
    static common::Vec<double, 100> f, g, w;  // forward and backward quotients, the copy of the stability test
    RootWork& rw = ROOTWORK;
    const int mode = ifail;

    tol = std::max(tol, TOLFLOOR());
    const double big = std::sqrt(DEFLBIG());
    const double small = TOLFLOOR();
    const double tol15 = std::pow(tol, 1.5);
    double sc = 1.0;

    auto fail = [&](int code) {
        ifail = ERREXIT(mode, code, "RPQ", 0, nullptr);  // returns only in a soft mode
    };

    if (n > 100 || n < 2 || std::abs(a(1)) <= 1e-8) return fail(1);
    // A coefficient that is not a finite number has no zeros to find: the
    // stability test below would rescale it for ever.
    for (int i = 1; i <= n; ++i)
        if (!std::isfinite(a(i))) return fail(1);

    while (a(n) == 0.0) {  // zero roots
        re(n - 1) = 0.0;
        im(n - 1) = 0.0;
        --n;
    }

    for (;;) {
        // Scale the coefficients by a power of two to a geometric mean near 1.
        double s = 0.0;
        for (int i = 1; i <= n; ++i)
            if (std::abs(a(i)) >= 1e-5) s += std::log(std::abs(a(i)));
        const int k = static_cast<int>(s / (n * std::log(2.0)) + 0.5);
        for (int i = 1; i <= n; ++i) a(i) = std::ldexp(a(i), -k);

        if (n == 1) break;
        if (n == 2) {
            re(1) = -(a(2) / a(1)) * sc;
            im(1) = 0.0;
            n = 1;
            break;
        }
        if (n == 3) {
            quadratic_zeros(a, sc, re, im);
            n = 1;
            break;
        }

        // Halve the zeros (p(z) -> p(2z), exact) until the stability test
        // fails, that is, until at least one zero lies in the closed unit disc.
        // Each halving raises the scale by one power of two: more than the
        // exponent range of a double means the coefficients overflowed.
        for (int halvings = 0;; ++halvings) {
            if (halvings > kMaxHalvings) return fail(2);
            for (int i = 1; i <= n; ++i) w(i) = a(i);
            bool all_outside = true;
            for (int m = n; m >= 2; --m) {
                if (w(m) == 0.0) { all_outside = false; break; }
                const double r = w(1) / w(m);
                if (std::abs(r) >= 1.0) { all_outside = false; break; }
                for (int j = 1; j <= m - 1; ++j) g(j) = w(j + 1) - r * w(m - j);
                for (int j = 1; j <= m - 1; ++j) w(j) = g(j);
            }
            if (!all_outside) break;
            sc *= 2.0;
            for (int i = 1; i <= n - 1; ++i) a(i) = std::ldexp(a(i), n - i);
            for (int i = 1; i <= n - 1; ++i)
                if (!std::isfinite(a(i))) return fail(2);
        }

        // Damped Newton search from near the origin.
        rw.X = 0.001;
        rw.Y = 0.1;
        ZEROEVAL(a, n, tol);
        double fz = rw.PRE * rw.PRE + rw.PIM * rw.PIM;
        bool found = false;  // the starting point itself is not tested
        // The Newton steps converge quadratically at a simple zero and
        // linearly, halving the error, at a multiple one (a zero on the unit
        // circle of a model's polynomial is often double): a few hundred steps
        // reach the rounding bound of any zero, and a search that has not
        // reached it by then does not proceed.
        for (int steps = 0; !found; ++steps) {
            if (steps > kMaxNewtonSteps) return fail(2);
            const double dp2 = rw.DPRE * rw.DPRE + rw.DPIM * rw.DPIM;
            if (!(dp2 > 0.0) || fz * tol15 > dp2) return fail(2);  // derivative too small, or not a number
            // d = -p / p'
            double dr = -(rw.PRE * rw.DPRE + rw.PIM * rw.DPIM) / dp2;
            double di = -(rw.PIM * rw.DPRE - rw.PRE * rw.DPIM) / dp2;
            double c = 2e-4;
            const double ad = std::sqrt(dr * dr + di * di);
            if (ad > 1.0) {
                dr /= ad;
                di /= ad;
                c /= ad;
            }
            rw.X += dr;
            rw.Y += di;
            for (int backs = 0;; ++backs) {
                // Halving a finite step reaches the negligible-step test
                // within the exponent range.
                if (backs > kMaxHalvings) return fail(2);
                ZEROEVAL(a, n, tol);
                if (rw.CONVERGED) { found = true; break; }
                const double fnew = rw.PRE * rw.PRE + rw.PIM * rw.PIM;
                if (fz - fnew >= c * fz) {  // enough decrease: a new Newton step
                    fz = fnew;
                    break;
                }
                // Back halfway along the step.
                dr /= 2.0;
                di /= 2.0;
                if (std::abs(dr) <= std::abs(rw.X) * small && std::abs(di) <= std::abs(rw.Y) * small)
                    return fail(2);
                c /= 2.0;
                rw.X -= dr;
                rw.Y -= di;
            }
        }

        // A real zero or a conjugate pair: the real point is tried when the
        // imaginary part is small.
        const double x = rw.X, y = rw.Y;
        im(n - 1) = sc * y;
        bool real = false;
        if (std::abs(y) <= 0.1) {
            rw.Y = 0.0;
            ZEROEVAL(a, n, tol);
            real = rw.CONVERGED;
            rw.Y = y;
        }
        Clamp clamp{big, 0};
        if (real) {
            re(n - 1) = sc * x;
            im(n - 1) = 0.0;
            --n;
            clamp.first_sound = n + 1;
            f(1) = a(1);
            for (int i = 2; i <= n; ++i) f(i) = x * f(i - 1) + a(i);
            g(n) = clamp(-a(n + 1) / x, n);
            for (int j = n - 1; j >= 1; --j) g(j) = clamp((g(j + 1) - a(j + 1)) / x, j);
        } else {
            re(n - 1) = re(n - 2) = sc * x;
            im(n - 2) = -im(n - 1);
            n -= 2;
            clamp.first_sound = n + 1;
            // Quotients by z^2 - P z - Q.
            const double P = 2.0 * x, Q = -(x * x + y * y);
            f(1) = a(1);
            f(2) = P * f(1) + a(2);
            for (int i = 3; i <= n; ++i) f(i) = a(i) + P * f(i - 1) + Q * f(i - 2);
            g(n) = clamp(-a(n + 2) / Q, n);
            g(n - 1) = clamp(-(P * g(n) + a(n + 1)) / Q, n - 1);
            for (int j = n - 2; j >= 1; --j) g(j) = clamp(-(a(j + 2) - g(j + 2) + P * g(j + 1)) / Q, j);
        }

        // Composite deflation: forward quotient up to the index where the two
        // quotients agree best, backward quotient after it. A clamped backward
        // value is no quotient coefficient at all (the backward recurrence
        // divides by a small zero and grows past the clamp, while the forward
        // one is then the stable one): the join lies among the sound backward
        // values, and where there is none the forward quotient is taken whole.
        // Joining at a clamped index would put the clamp itself into the
        // deflated polynomial and make every later zero wrong.
        int join = clamp.first_sound;  // n + 1: the forward quotient whole
        double best = 1.0 / tol15;
        for (int i = clamp.first_sound; i <= n; ++i) {
            const double sum = std::abs(f(i)) + std::abs(g(i));
            if (sum > tol) {
                const double rel = std::abs(f(i) - g(i)) / sum;
                if (rel < best) {
                    best = rel;
                    join = i;
                }
            }
        }
        for (int i = 1; i < join && i <= n; ++i) a(i) = f(i);
        if (join <= n) a(join) = (f(join) + g(join)) / 2.0;
        for (int i = join + 1; i <= n; ++i) a(i) = g(i);
    }
    ifail = 0;
}

}  // namespace nerfa
