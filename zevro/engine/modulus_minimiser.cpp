#include "zevro/engine/modulus_minimiser.hpp"

#include <algorithm>
#include <cmath>
#include <complex>
#include <numbers>

#include "common/free_write.hpp"
#include "common/units.hpp"
#include "zevro/blocks/outliers.hpp"
#include "zevro/blocks/results.hpp"
#include "zevro/blocks/series.hpp"
#include "zevro/blocks/work_areas.hpp"
#include "zevro/engine/householder.hpp"
#include "zevro/engine/polynomial_algebra.hpp"
#include "zevro/files/file_units.hpp"

namespace zevro {

namespace {

using common::Mat;
using common::Vec;
using Complex = std::complex<double>;

Complex coefficient(int k) { return {ROOTPOLY.RE(k), ROOTPOLY.IM(k)}; }

double dot(const Vec<double, 2>& u, VecRef<const double> v) { return u(1) * v(1) + u(2) * v(2); }

// The derivative of the residual vector along d: J d.
void along(const Mat<double, 2, 2>& J, VecRef<const double> d, Vec<double, 2>& out) {
    out(1) = J(1, 1) * d(1) + J(1, 2) * d(2);
    out(2) = J(2, 1) * d(1) + J(2, 2) * d(2);
}

// Product of two real polynomials of three coefficients (five result
// coefficients), summed in the order of the general product routine.
// To be replaced by CONV once the polynomial algebra is in the tree.
// The quartic model of F(a + t D): each residual component is replaced by the
// quadratic that matches its value at a and at b = a + D and its derivative at
// a; the model is the sum of the squares of the two quadratics.
void quartic_model(const Vec<double, 2>& ra, const Vec<double, 2>& dra, const Vec<double, 2>& rb, double D,
                   Vec<double, 5>& c) {
    c.fill(0.0);
    for (int k = 1; k <= 2; ++k) {
        Vec<double, 3> q;
        q(1) = ra(k);
        q(2) = D * dra(k);
        q(3) = rb(k) - ra(k) - D * dra(k);
        Vec<double, 5> sq;
        int nsq = 0;
        CONV(q, 3, q, 3, sq, nsq);
        for (int i = 1; i <= 5; ++i) c(i) += sq(i);
    }
}

// The Newton direction d = -P/P' of HIBMN, through the real 2-by-2 system.
void newton_direction(const Mat<double, 2, 2>& J, const Vec<double, 2>& P, Vec<double, 2>& d, int& status) {
    for (int j = 1; j <= 2; ++j)
        for (int i = 1; i <= 2; ++i) WORKMAT(i, j) = J(i, j);
    d(1) = -P(1);
    d(2) = -P(2);
    status = 2;  // the band: every row of the 2-by-2 system takes part
    HOUS(2, 2, 1, status);
    SOLSAH(2, 2, d);
}

}  // namespace

double POL(VecRef<const double> c, int n, double t) {
    double p = c(n + 1);
    for (int i = n; i >= 1; --i) p = p * t + c(i);
    return p;
}

void MIPOL4(VecRef<const double> c, double ta, double tb, int& n, double& tmin) {
    const double lo = std::min(ta, tb);
    const double hi = std::max(ta, tb);
    // The better end point, ta on a tie, valued with the degree as passed.
    tmin = tb;
    if (POL(c, n, tb) >= POL(c, n, ta)) tmin = ta;
    double fmin = POL(c, n, tmin);

    while (n > 0 && std::abs(c(n + 1)) <= 1e-12) --n;
    if (n <= 1) return;

    // Every test below is false for a candidate that is not a number, so such
    // a candidate is never taken.
    auto inside = [&](double t) { return lo <= t && t <= hi; };
    auto better = [&](double t) { return POL(c, n, t) <= fmin; };

    if (n == 2) {
        const double t = -c(2) / (2.0 * c(3));
        if (inside(t) && better(t)) tmin = t;
        return;
    }

    if (n == 3) {
        // Stationary points of c1 + c2 t + c3 t^2 + c4 t^3, the larger root by
        // the stable form q/(3 c4) and the other as the quotient c2/q.
        const double disc = c(3) * c(3) - 3.0 * c(2) * c(4);
        if (disc < 0.0) return;
        const double s = c(3) < 0.0 ? -1.0 : 1.0;
        const double q = -(c(3) + s * std::sqrt(disc));
        const double t1 = q / (3.0 * c(4));
        if (inside(t1)) {
            if (better(t1)) tmin = t1;
            fmin = POL(c, n, tmin);
        }
        const double t2 = c(2) / q;
        if (inside(t2) && better(t2)) tmin = t2;
        return;
    }

    // n == 4: the stationary points are the real roots of the cubic derivative
    // a1 + a2 t + a3 t^2 + a4 t^3, by the trigonometric form when all three are
    // real and by Cardano's form when only one is.
    const double a1 = c(2), a2 = 2.0 * c(3), a3 = 3.0 * c(4), a4 = 4.0 * c(5);
    double Q = a3 * a3 - 3.0 * a2 * a4;
    if (std::abs(Q) <= 1e-12) Q = 0.0;
    double R = (2.0 * a3 * a3 * a3 - 9.0 * a2 * a3 * a4 + 27.0 * a4 * a4 * a1) / 2.0;
    if (std::abs(R) <= 1e-15) R = 0.0;
    if (Q * Q * Q - R * R >= 0.0) {
        const double root_q3 = std::sqrt(Q * Q * Q);
        const double theta = root_q3 == 0.0 ? 0.0 : std::acos(R / root_q3);
        for (int k = 0; k <= 2; ++k) {
            const double t =
                -(a3 + 2.0 * std::sqrt(Q) * std::cos((theta + 2.0 * std::numbers::pi * k) / 3.0)) / (3.0 * a4);
            if (!inside(t)) continue;
            if (better(t)) tmin = t;
            if (k < 2) fmin = POL(c, n, tmin);
        }
    } else {
        const double C = std::pow(std::abs(R) + std::sqrt(R * R - Q * Q * Q), 1.0 / 3.0);
        const double s = R < 0.0 ? -1.0 : 1.0;
        const double t = -(a3 + s * (C + Q / C)) / (3.0 * a4);
        if (inside(t) && better(t)) tmin = t;
    }
}

void FUPOMN(double& value, VecRef<double> residual, VecRef<const double> point) {
    const int m = ESTSWITCH.NROOTDEG;
    const Complex z(point(1), point(2));
    Complex p = coefficient(m + 1);
    for (int i = m; i >= 1; --i) p = p * z + coefficient(i);
    residual(1) = p.real();
    residual(2) = p.imag();
    value = p.real() * p.real() + p.imag() * p.imag();
}

void FUDPMN(VecRef<double> gradient, MatRef<double> jacobian, VecRef<const double> point) {
    const int m = ESTSWITCH.NROOTDEG;
    const Complex z(point(1), point(2));
    Complex p = coefficient(m + 1);
    Complex d = 0.0;
    for (int i = m; i >= 1; --i) {
        d = d * z + p;
        p = p * z + coefficient(i);
    }
    jacobian(1, 1) = d.real();
    jacobian(2, 1) = d.imag();
    jacobian(1, 2) = -d.imag();
    jacobian(2, 2) = d.real();
    gradient(1) = 2.0 * (p.real() * d.real() + p.imag() * d.imag());
    gradient(2) = 2.0 * (p.imag() * d.real() - p.real() * d.imag());
}

void BULIMN(VecRef<double> point, VecRef<const double> direction, double expected, double& value, double& step,
            double sigma, ObjectiveFn fun, DerivativeFn dfun) {
    constexpr double kRho = 0.01;      // sufficient decrease
    constexpr double kExtrap = 9.0;    // largest extrapolation, in bracket widths
    constexpr double kSectLo = 0.1;    // sectioning keeps the trial within
    constexpr double kSectHi = 0.5;    //   [a + 0.1 D, b - 0.5 D]
    constexpr double kEnd = 1e-8;      // smallest predicted change worth a trial
    constexpr int kMaxTrials = 100;

    // A point of the line x0 + alpha d: its step length, F, the slope of F
    // along d, the residual vector and its derivative along d.
    struct Trial {
        double alpha = 0.0, F = 0.0, slope = 0.0;
        Vec<double, 2> r, dr;
    };
    static Vec<double, 2> x0, grad;
    static Mat<double, 2, 2> J;
    static Vec<double, 5> model;
    static Trial start, prev, trial, a, b;

    const VecRef<const double> d = direction;
    auto move_to = [&](double alpha) {
        for (int k = 1; k <= 2; ++k) point(k) = x0(k) + alpha * d(k);
    };
    // The slope and the residual's derivative at the point just evaluated.
    auto derivatives = [&](Trial& t) {
        dfun(grad, J, point);
        t.slope = dot(grad, d);
        along(J, d, t.dr);
    };

    step = 0.0;
    x0(1) = point(1);
    x0(2) = point(2);
    start = Trial{};
    fun(start.F, start.r, x0);
    dfun(grad, J, x0);
    start.slope = dot(grad, d);
    along(J, d, start.dr);
    const double F0 = start.F;
    const double g0 = start.slope;

    double alpha = g0 == 0.0 ? 1.0 : std::min(1.0, -2.0 * expected / g0);

    // Bracketing: extrapolate until a trial fails the decrease test or the
    // slope turns non-negative, or a trial meets both acceptance tests.
    prev = start;
    bool bracketed = false;
    for (int i = 1; i <= kMaxTrials && !bracketed; ++i) {
        if (i >= 2) {
            // the point argument still holds the previous trial
            fun(prev.F, prev.r, point);
            derivatives(prev);
        }
        step = alpha;
        move_to(alpha);
        trial.alpha = alpha;
        fun(trial.F, trial.r, point);
        value = trial.F;
        if (trial.F <= 0.0) return;  // an exact root
        derivatives(trial);

        if (trial.F > F0 + kRho * alpha * g0 || trial.F >= prev.F) {
            a = prev;
            b = trial;
            bracketed = true;
        } else if (std::abs(trial.slope) <= -sigma * g0) {
            return;
        } else if (trial.slope >= 0.0) {
            a = trial;
            b = prev;
            bracketed = true;
        } else {
            // F is never negative: mu is the step at which the decrease line
            // reaches 0, beyond which no trial can be acceptable.
            const double mu = -F0 / (kRho * g0);
            double next;
            if (mu <= 2.0 * alpha - prev.alpha) {
                next = mu;
            } else {
                const double D = alpha - prev.alpha;
                quartic_model(prev.r, prev.dr, trial.r, D, model);
                const double upper = std::min(alpha + kExtrap * D, mu);
                int n = 4;
                double t = 0.0;
                MIPOL4(model, 2.0, (upper - prev.alpha) / D, n, t);
                next = prev.alpha + t * D;
            }
            prev.alpha = alpha;
            alpha = next;
        }
    }
    // Without a bracket after every trial: the last trial, the lowest value
    // met so far, is the result.
    if (!bracketed) return;

    // Sectioning of the bracket [a, b]; a is the end with the lower value.
    for (int it = 1; it <= kMaxTrials; ++it) {
        const double D = b.alpha - a.alpha;
        quartic_model(a.r, a.dr, b.r, D, model);
        int n = 4;
        double t = 0.0;
        MIPOL4(model, kSectLo, kSectHi, n, t);
        alpha = a.alpha + t * D;
        step = alpha;
        if ((a.alpha - alpha) * a.slope <= kEnd) {
            // Nothing more to gain inside the bracket: return its better end,
            // so that the point, its value and the step length agree.
            step = a.alpha;
            if (a.alpha == 0.0) {
                point(1) = x0(1);
                point(2) = x0(2);
            } else {
                move_to(a.alpha);
            }
            value = a.F;
            return;
        }
        move_to(alpha);
        trial.alpha = alpha;
        fun(trial.F, trial.r, point);
        value = trial.F;
        derivatives(trial);
        if (trial.F > F0 + kRho * alpha * g0 || trial.F >= a.F) {
            b = trial;
        } else {
            if (std::abs(trial.slope) <= -sigma * g0) return;
            const Trial old_a = a;
            a = trial;
            if ((b.alpha - alpha) * trial.slope >= 0.0) b = old_a;
        }
    }
}

void HIBMN(VecRef<double> point, int& iterations, double& value, double tolerance, int& status) {
    constexpr int kMaxIter = 50;
    static Vec<double, 2> P, g, y, z, d, s, w;
    static Mat<double, 2, 2> J, H;

    status = 0;
    double F = 0.0;
    FUPOMN(F, P, point);
    FUDPMN(g, J, point);
    // H starts as 2 J'J, the Gauss-Newton Hessian of F, although the BFGS
    // steps below update it as an approximation of the inverse Hessian; the
    // line search absorbs the scale, and the Newton steps do not use H.
    for (int j = 1; j <= 2; ++j)
        for (int i = 1; i <= 2; ++i) H(i, j) = 2.0 * (J(1, i) * J(1, j) + J(2, i) * J(2, j));
    double Fprev = F;
    newton_direction(J, P, d, status);

    for (int k = 1; k <= kMaxIter; ++k) {
        iterations = k;
        double expected = 0.5;
        if (k > 1) {
            expected = std::max(std::abs(Fprev - F), 10.0 * tolerance);
            Fprev = F;
        }
        double alpha = 0.0;
        BULIMN(point, d, expected, value, alpha, 0.1, FUPOMN, FUDPMN);
        const double F1 = value;
        s(1) = alpha * d(1);
        s(2) = alpha * d(2);
        if (std::abs(F - F1) <= tolerance) return;

        double unused = 0.0;
        if (std::abs(0.2 * F) <= std::abs(F - F1)) {
            // Good progress: stay with Newton's method for P.
            F = F1;
            FUPOMN(unused, P, point);
            FUDPMN(g, J, point);
            newton_direction(J, P, d, status);
        } else {
            // Slow progress: BFGS update of the inverse Hessian approximation.
            F = F1;
            y = g;
            FUPOMN(unused, P, point);
            FUDPMN(g, J, point);
            for (int i = 1; i <= 2; ++i) y(i) = g(i) - y(i);
            for (int i = 1; i <= 2; ++i) z(i) = H(i, 1) * y(1) + H(i, 2) * y(2);
            const double ya = y(1) * s(1) + y(2) * s(2);
            const double yb = y(1) * z(1) + y(2) * z(2);
            for (int i = 1; i <= 2; ++i) w(i) = s(i) / ya - z(i) / yb;
            for (int j = 1; j <= 2; ++j)
                for (int i = 1; i <= 2; ++i)
                    H(i, j) = H(i, j) + s(i) * s(j) / ya - z(i) * z(j) / yb + yb * w(i) * w(j);
            for (int i = 1; i <= 2; ++i) d(i) = -(H(i, 1) * g(1) + H(i, 2) * g(2));
        }
    }
    status = 1;
    common::write_list(common::units().unit(unit::listing), {"TOO MANY ITERATIONS IN HIBMN"});
}

}  // namespace zevro
