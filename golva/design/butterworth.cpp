#include "golva/design/butterworth.hpp"

#include <cmath>

#include "golva/numerics/polynomials.hpp"

namespace golva {

namespace {

constexpr double kPi = 3.141592653589793;

// p := p · f, p holding n coefficients, f holding nf.
void times(common::VecRef<double> p, int& n, std::initializer_list<double> f) {
    common::Vec<double, 5> w;
    int nf = 0;
    for (double c : f) w(++nf) = c;
    CONV(w, nf, p, n, p, n);
}

// p := (f0 + f1·B + f2·B^2)^N, 2N+1 coefficients at most.
void power(common::VecRef<double> p, int N, std::initializer_list<double> f) {
    int n = 1;
    p(1) = 1.0;
    for (int k = 0; k < N; ++k) times(p, n, f);
}

// ln(d) - ln(1 - d): the log-odds of a tolerance.
double log_odds(double d) { return std::log(d) - std::log(1.0 - d); }

// Step A of the tangent prototype (low-pass and band-pass): the order N,
// the cut-off XC in radians and the scale q = sqrt(lambda). Modes 2 and 3
// take XC or lambda with the order DI; the tolerance design takes the
// tangents tp and ts of the half edges and sets DI.
double tangent_prototype(int mode, common::VecRef<const double> DD, double tp, double ts, double& XC, int& DI,
                         double lambda, int& N) {
    if (mode == 2) {
        XC *= kPi;
        N = DI;
        return 1.0 / std::pow(std::tan(XC / 2.0), N);
    }
    if (mode == 3) {
        N = DI;
        XC = 2.0 * std::atan(1.0 / std::exp(std::log(lambda) / (2.0 * N)));
        return std::sqrt(lambda);
    }
    const double S = log_odds(DD(1)) + log_odds(DD(2));
    N = design_order(S / (2.0 * (std::log(tp) - std::log(ts))));
    DI = N;
    const double e = std::exp(log_odds(DD(1)) / (2.0 * N));
    XC = 2.0 * std::atan(tp / e);
    return 1.0 / std::pow(std::tan(XC / 2.0), N);
}

// The second-degree factor [1, a1, a2] of the tangent prototype for the
// root pair j (odd) of order N with t = tan(XC/2); G takes its scale.
void tangent_factor(double t, int j, int N, double& G, double& a1, double& a2) {
    const double t2 = t * t;
    const double c = std::cos(j * kPi / N);
    const double e = t * std::sqrt(2.0 * (1.0 - c));
    G *= std::fabs(1.0 + t2 + e);
    a1 = 2.0 * (t2 - 1.0) / (1.0 + t2 + e);
    a2 = (1.0 + t2 - e) / (1.0 + t2 + e);
}

}  // namespace

int design_order(double quotient) {
    if (!std::isfinite(quotient) || std::fabs(quotient) > 1e6) return 0;
    return static_cast<int>(std::round(quotient));
}

void DESBFSIN(int mode, common::VecRef<const double> DD, double& XP, double& XS, double& XC, int& DI, double& lambda,
              common::VecRef<double> AUX, common::VecRef<double> THETA, double& G) {
    int N = 0;
    double q = 0.0;
    if (mode == 2) {
        XC *= kPi;
        N = DI;
        q = 1.0 / std::pow(2.0 * std::sin(XC / 2.0), N);
    } else if (mode == 3) {
        N = DI;
        XC = 2.0 * std::asin(1.0 / (2.0 * std::exp(std::log(lambda) / (2.0 * N))));
        q = std::sqrt(lambda);
    } else {
        const double S = log_odds(DD(1)) + log_odds(DD(2));
        XP *= kPi;
        XS *= kPi;
        const double tp = std::tan(XP / 2.0), ts = std::tan(XS / 2.0);
        const double R = 2.0 * (std::log(tp) - std::log(ts)) + std::log(1.0 + tp * tp) - std::log(1.0 + ts * ts);
        N = design_order(S / R);
        DI = N;
        // The cut-off where (sin(XP/2)/sin(XC/2))^(2N) = d1/(1 - d1).
        XC = 2.0 * std::atan(
                       1.0 / std::sqrt(std::exp(log_odds(DD(1)) / N + std::log(1.0 + tp * tp) - 2.0 * std::log(tp)) - 1.0));
        q = 1.0 / std::pow(2.0 * std::sin(XC / 2.0), N);
    }
    lambda = q;
    if (N < 1 || N > kMaxLowPassOrder) return;

    // Real second-degree factors of the conjugate root pairs, then the
    // first-degree factor of an odd order.
    int n = 1;
    THETA(1) = 1.0;
    G = q;
    const double s = std::sin(XC / 2.0), s2 = s * s;
    for (int j = 1; j <= N - 1; j += 2) {
        const double c = std::cos(j * kPi / N);
        const double r = std::sqrt(1.0 - 2.0 * s2 * c + s2 * s2);
        const double a = s2 + r, b = std::sqrt(a * a - 1.0);
        G *= std::fabs(a + b);
        times(THETA, n, {1.0, 2.0 * (s2 - r) / (a + b), (a - b) / (a + b)});
    }
    if (N % 2 != 0) {
        const double u = std::sqrt(1.0 + s2), v = std::sqrt(s2);
        G *= std::fabs(v + u);
        times(THETA, n, {1.0, (v - u) / (v + u)});
    }
    power(AUX, N, {1.0, -1.0});
}

void DESBFTAN(int mode, common::VecRef<const double> DD, double& XP, double& XS, double& XC, int& DI, double& lambda,
              common::VecRef<double> THE, common::VecRef<double> THETA, double& G, common::VecRef<double> AUX) {
    double tp = 0.0, ts = 0.0;
    if (mode != 2 && mode != 3) {
        XP *= kPi;
        XS *= kPi;
        tp = std::tan(XP / 2.0);
        ts = std::tan(XS / 2.0);
    }
    int N = 0;
    const double q = tangent_prototype(mode, DD, tp, ts, XC, DI, lambda, N);
    lambda = q;
    if (N < 1 || N > kMaxLowPassOrder) return;

    int n = 1;
    THETA(1) = 1.0;
    G = q;
    const double t = std::tan(XC / 2.0);
    for (int j = 1; j <= N - 1; j += 2) {
        double a1 = 0.0, a2 = 0.0;
        tangent_factor(t, j, N, G, a1, a2);
        times(THETA, n, {1.0, a1, a2});
    }
    if (N % 2 != 0) {
        G *= std::fabs(t + 1.0);
        times(THETA, n, {1.0, (t - 1.0) / (t + 1.0)});
    }
    power(AUX, N, {1.0, -1.0});
    power(THE, N, {1.0, 1.0});
}

void DESBFTBP(int mode, common::VecRef<const double> DD, double& XP, double& XP2, double& XS, double& XC, int& DI,
              double& lambda, common::VecRef<double> THE, common::VecRef<double> THETA, double& G, double& alpha,
              common::VecRef<double> AUX) {
    double tp = 0.0, ts = 0.0;
    if (mode != 2 && mode != 3) {
        // The prototype: pass-band edge the band width, stop-band edge the
        // distance from the lower band edge to XS.
        const double u1 = XP2 - XP, u2 = XS - XP;
        XS *= kPi;
        tp = std::tan(u1 * kPi / 2.0);
        ts = std::tan(u2 * kPi / 2.0);
    }
    // The band edges are fractions of pi in every mode, as the keys are
    // given; they leave in radians, as the gain files read them.
    XP *= kPi;
    XP2 *= kPi;
    int N = 0;
    const double q = tangent_prototype(mode, DD, tp, ts, XC, DI, lambda, N);
    lambda = q;
    alpha = std::cos((XP + XP2) / 2.0) / std::cos((XP2 - XP) / 2.0);
    if (N < 1 || N > kMaxBandPassOrder) return;

    // Each prototype factor after the substitution, times (1 - alpha·B)^2.
    int n = 1;
    THETA(1) = 1.0;
    G = q;
    const double t = std::tan(XC / 2.0);
    for (int j = 1; j <= N - 1; j += 2) {
        double a1 = 0.0, a2 = 0.0;
        tangent_factor(t, j, N, G, a1, a2);
        common::Vec<double, 5> f;
        f(1) = 1.0;
        f(2) = alpha * (a1 - 2.0);
        f(3) = alpha * alpha * (1.0 - a1 + a2) - a1;
        f(4) = alpha * (a1 - 2.0 * a2);
        f(5) = a2;
        CONV(f, 5, THETA, n, THETA, n);
    }
    if (N % 2 != 0) {
        G *= std::fabs(t + 1.0);
        const double a = (t - 1.0) / (t + 1.0);
        times(THETA, n, {1.0, alpha * (a - 1.0), -a});
    }
    power(THE, N, {1.0, 0.0, -1.0});
    power(AUX, N, {1.0, -2.0 * alpha, 1.0});
}

}  // namespace golva
