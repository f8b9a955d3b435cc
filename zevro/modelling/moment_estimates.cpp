#include "zevro/modelling/moment_estimates.hpp"

#include <cmath>
#include <cstdlib>

#include "zevro/blocks/model.hpp"
#include "zevro/blocks/series.hpp"
#include "zevro/blocks/work_areas.hpp"
#include "zevro/engine/admissible_polynomials.hpp"
#include "zevro/engine/differencing.hpp"
#include "zevro/engine/householder.hpp"
#include "zevro/engine/polynomial_algebra.hpp"
#include "zevro/modelling/model_statistics.hpp"

namespace zevro {

namespace {

constexpr int kMaxNewtonSteps = 25;
constexpr double kNewtonTolerance = 0.0001;

// Invertible root theta of r = theta / (1 + theta^2), 0 in the limit r -> 0;
// +-0.9 where no real root inside the unit interval exists.
double ma1_from_acf(double r) {
    if (r >= 0.5) return 0.9;
    if (r <= -0.5) return -0.9;
    if (r == 0.0) return 0.0;
    return (1.0 - std::sqrt(1.0 - 4.0 * r * r)) / (2.0 * r);
}

// The seasonal parameter is moved towards the usual seasonal value: 0.4
// theta - 0.5 of the root above (-0.5 in the limit r -> 0).
double seasonal_ma1_from_acf(double r) {
    if (r >= 0.5) return 0.9;
    if (r <= -0.5) return -0.9;
    return 0.4 * ma1_from_acf(r) - 0.5;
}

}  // namespace

void ESTINM(double C0, common::VecRef<double> X, int& IFAIL) {
    const ModelDims& md = MODELDIMS;
    const int P = md.P, BP = md.BP, Q = md.Q, BQ = md.BQ;
    const int mq = DIFFSPEC.MQ;
    const int ardeg = md.NARDEG, madeg = md.NMADEG;
    auto& W = WORKMAT;

    // The autocovariances are copied: CONIN and the solver must not see a
    // change of them, and nothing here writes the work area.
    common::Vec<double, kCorrMaxLag> c;
    for (int k = 1; k <= kCorrMaxLag; ++k) c(k) = corr_column(kCorrAutocov)(k);
    const double r1 = corr_column(kCorrAcf)(1);
    const double rmq = mq >= 1 ? corr_column(kCorrAcf)(mq) : 0.0;
    auto cov = [&](int k) { return k == 0 ? C0 : c(std::abs(k)); };

    IFAIL = 0;
    const int npar = P + BP + Q + BQ;
    for (int k = 1; k <= npar; ++k) X(k) = 0.0;

    // AR part from the extended Yule-Walker equations
    //   sum_j c(MADEG + i - j) a(j) = -c(MADEG + i),  i = 1 .. ARDEG.
    if (ardeg == 1) {
        X(1) = madeg >= 1 ? -c(madeg + 1) / c(madeg) : -c(1) / C0;
    } else if (ardeg >= 2) {
        common::Vec<double, kMaxPolyCoef> a;
        for (int i = 1; i <= ardeg; ++i) {
            for (int j = 1; j <= ardeg; ++j) W(i, j) = cov(madeg + i - j);
            a(i) = -cov(madeg + i);
        }
        int singular = ardeg;
        HOUS(ardeg, ardeg, 1, singular);
        // A singular system has no solution to take: the AR part starts at 0.
        if (singular == 0) {
            SOLSAH(ardeg, ardeg, a);
            for (int i = 1; i <= P; ++i) X(i) = a(i);
            for (int k = 1; k <= BP; ++k) X(P + k) = a(k * mq);
        }
    }
    CONIN(0, P, X);
    CONIN(P, BP, X);
    if (madeg == 0) return;

    // The whole AR polynomial a(B) = phi(B) Phi(B^MQ) of the admissible
    // factors; the Yule-Walker solution itself is not multiplicative.
    common::Vec<double, kMaxPolyCoef> reg, seas, a;
    reg(1) = 1.0;
    for (int i = 1; i <= P; ++i) reg(i + 1) = X(i);
    seas.fill(0.0);
    seas(1) = 1.0;
    for (int k = 1; k <= BP; ++k) seas(k * mq + 1) = X(P + k);
    int na = 0;
    CONV(reg, P + 1, seas, BP * mq + 1, a, na);

    // Autocovariances g(0 .. MADEG) of w(t) = a(B) z(t):
    //   g(k) = A(0) c(k) + sum_d A(d) (c(k+d) + c(|k-d|)),
    //   A(d) = sum_i a(i) a(i+d); element k+1 holds lag k.
    common::Vec<double, kMaxPolyCoef + 1> g, A;
    for (int d = 0; d <= ardeg; ++d) {
        double s = 0.0;
        for (int i = 0; i <= ardeg - d; ++i) s += a(i + 1) * a(i + d + 1);
        A(d + 1) = s;
    }
    for (int k = 0; k <= madeg; ++k) {
        double s = A(1) * cov(k);
        for (int d = 1; d <= ardeg; ++d) s += A(d + 1) * (k == 0 ? 2.0 * cov(d) : cov(k + d) + cov(k - d));
        g(k + 1) = s;
    }
    // The multiplicative MA model has no autocovariance between the regular
    // lags around each seasonal lag.
    for (int s = 1; s <= BQ; ++s)
        for (int k = (s - 1) * mq + Q + 1; k <= s * mq - Q - 1; ++k) g(k + 1) = 0.0;

    // Newton's method on sum_i t(i) t(i+k) = g(k), k = 0 .. MADEG, from
    // t = (sqrt(g(0)), 0, ..., 0); element j+1 holds t(j).
    bool converged = false;
    common::Vec<double, kMaxPolyCoef + 1> t, f;
    const int n = madeg + 1;
    if (g(1) >= 0.0) {
        IFAIL = 1;
        t.fill(0.0);
        t(1) = std::sqrt(g(1));
        auto tt = [&](int i) { return i < 0 || i > madeg ? 0.0 : t(i + 1); };
        for (int step = 1; step <= kMaxNewtonSteps; ++step) {
            double norm2 = 0.0;
            for (int k = 0; k <= madeg; ++k) {
                double s = -g(k + 1);
                for (int i = 0; i <= madeg - k; ++i) s += t(i + 1) * t(i + k + 1);
                f(k + 1) = s;
                norm2 += s * s;
            }
            if (std::sqrt(norm2) <= kNewtonTolerance) {
                // A zero factor (all g zero) gives no MA parameters.
                converged = t(1) != 0.0;
                IFAIL = converged ? 0 : 1;
                break;
            }
            for (int k = 0; k <= madeg; ++k)
                for (int j = 0; j <= madeg; ++j) W(k + 1, j + 1) = tt(j + k) + tt(j - k);
            int singular = n;
            HOUS(n, n, 1, singular);
            if (singular == 1) break;
            SOLSAH(n, n, f);
            for (int i = 1; i <= n; ++i) t(i) -= f(i);
        }
    }

    const int ma = P + BP;
    if (converged) {
        for (int j = 1; j <= Q; ++j) X(ma + j) = t(j + 1) / t(1);
        CONIN(ma, Q, X);
        if (BQ >= 1) {
            for (int s = 1; s <= BQ; ++s) X(ma + Q + s) = t(s * mq + 1) / t(1);
            X(ma + Q + 1) = 0.75 * X(ma + Q + 1) - 0.2075;
        }
        CONIN(ma + Q, BQ, X);
        return;
    }

    for (int k = ma + 1; k <= npar; ++k) X(k) = -0.1;
    if (Q == 1) X(ma + 1) = ma1_from_acf(r1);
    if (BQ == 1) X(ma + Q + 1) = seasonal_ma1_from_acf(rmq);
}

}  // namespace zevro
