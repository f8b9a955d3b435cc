// The Butterworth, band-pass, airline trend-cycle and comb designs.
//
// References: scipy.signal.butter (denominator a and numerator b = THE/G)
// for the tangent and band-pass designs, printed with 17 digits; the closed
// forms of the squared gains on the unit circle for the sine design
// (|THETA(e^-iw)|^2 / sigma^2 = 1 + lambda (2 sin(w/2))^(2N)); numpy for the
// tolerance quotients and the airline constants; hand calculation for the
// comb and the small airline cases.
#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <vector>

#include "golva/design/airline_comb.hpp"
#include "golva/design/butterworth.hpp"
#include "golva/design/designed_filter.hpp"

namespace {

using golva::Poly;
constexpr double kPi = 3.141592653589793;

double sum(const Poly& p, int n) {
    double s = 0;
    for (int i = 1; i <= n; ++i) s += p(i);
    return s;
}

std::complex<double> at(const Poly& p, int n, double w) {
    std::complex<double> z = std::polar(1.0, -w), v = 0;
    for (int i = n; i >= 1; --i) v = v * z + p(i);
    return v;
}

void expect_poly(const Poly& p, const std::vector<double>& want, double tol) {
    for (std::size_t i = 0; i < want.size(); ++i) EXPECT_NEAR(p(static_cast<int>(i) + 1), want[i], tol) << i;
}

struct Design {
    Poly THE, THETA, AUX;
    common::Vec<double, 2> DD;
    double XP = 0, XP2 = 0, XS = 3.12, XC = 0, lambda = 0, G = 0, alpha = 0;
    int DI = -1;
};

TEST(GolvaButterworth, TangentMatchesScipy) {
    struct Case {
        int N;
        double xc;
        std::vector<double> a, b;
    };
    const Case cases[] = {
        {4, 0.1, {1.0, -3.180638548874719, 3.8611943489942133, -2.1121553551109686, 0.43826514226197977},
         {0.00041659920440659937, 0.0016663968176263975, 0.002499595226439596, 0.0016663968176263975,
          0.00041659920440659937}},
        {5, 0.23, {1.0, -2.6745154759157135, 3.1847111488483675, -2.0077562777212377, 0.6620241158911007,
                   -0.09035809927204042},
         {0.0023157941197023964, 0.011578970598511982, 0.023157941197023964, 0.023157941197023964,
          0.011578970598511982, 0.0023157941197023964}},
        {1, 0.3, {1.0, -0.32491969623290634}, {0.33754015188354686, 0.33754015188354686}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.N);
        Design d;
        d.DI = c.N;
        d.XC = c.xc;
        golva::DESBFTAN(2, d.DD, d.XP, d.XS, d.XC, d.DI, d.lambda, d.THE, d.THETA, d.G, d.AUX);
        EXPECT_DOUBLE_EQ(d.XC, c.xc * kPi);
        EXPECT_NEAR(d.lambda, 1.0 / std::pow(std::tan(d.XC / 2), c.N), 1e-9 * d.lambda);
        expect_poly(d.THETA, c.a, 1e-12);
        Poly kthe;
        for (int i = 1; i <= c.N + 1; ++i) kthe(i) = d.THE(i) / d.G;
        expect_poly(kthe, c.b, 1e-14);
        EXPECT_NEAR(d.G, std::pow(2.0, c.N) / sum(d.THETA, c.N + 1), 1e-9 * d.G);
        // AUX = (1 - B)^N: alternating binomial coefficients summing to 0.
        EXPECT_EQ(d.AUX(1), 1.0);
        EXPECT_EQ(d.AUX(2), -static_cast<double>(c.N));
        EXPECT_NEAR(sum(d.AUX, c.N + 1), 0.0, 1e-12);
    }
}

TEST(GolvaButterworth, SineSquaredGainIsTheClosedForm) {
    // Mode 3, lambda 1600, N = 2 (numpy: XC = 0.15827905, THETA, K = 0.02235291).
    Design d;
    d.DI = 2;
    d.lambda = 1600;
    golva::DESBFSIN(3, d.DD, d.XP, d.XS, d.XC, d.DI, d.lambda, d.AUX, d.THETA, d.G);
    EXPECT_NEAR(d.XC, 0.15827905, 1e-8);
    EXPECT_DOUBLE_EQ(d.lambda, 40.0);
    expect_poly(d.THETA, {1.0, -1.77709088, 0.79944378}, 1e-8);
    EXPECT_NEAR(1.0 / d.G, 0.02235291, 1e-8);
    // For N = 1..5, mode 2 and mode 3 alike, the identity on the unit circle.
    for (int N = 1; N <= 5; ++N) {
        for (int mode : {2, 3}) {
            Design e;
            e.DI = N;
            e.XC = 0.12;
            e.lambda = 1000;
            golva::DESBFSIN(mode, e.DD, e.XP, e.XS, e.XC, e.DI, e.lambda, e.AUX, e.THETA, e.G);
            const double lam = e.lambda * e.lambda;
            const double sigma = sum(e.THETA, N + 1);
            EXPECT_NEAR(e.G, 1.0 / sigma, 1e-9 * e.G);
            for (double w : {0.05, 0.4, 1.3, 2.9}) {
                const double lhs = std::norm(at(e.THETA, N + 1, w)) / (sigma * sigma);
                const double rhs = 1 + lam * std::pow(2 * std::sin(w / 2), 2 * N);
                EXPECT_NEAR(lhs / rhs, 1.0, 1e-10) << N << " " << mode << " " << w;
            }
            if (mode == 3) EXPECT_NEAR(e.XC, 2 * std::asin(1 / (2 * std::pow(1000.0, 1.0 / (2 * N)))), 1e-14);
        }
    }
}

TEST(GolvaButterworth, ToleranceDesignOrders) {
    // numpy: S/R = 2.1371 (sine) and 2.2855 (tangent), so N = 2 for both.
    Design s;
    s.DD(1) = s.DD(2) = 0.1;
    s.XP = 0.1;
    s.XS = 0.25;
    golva::DESBFSIN(1, s.DD, s.XP, s.XS, s.XC, s.DI, s.lambda, s.AUX, s.THETA, s.G);
    EXPECT_EQ(s.DI, 2);
    EXPECT_DOUBLE_EQ(s.XP, 0.1 * kPi);
    // The gain of the symmetric filter at XP is 1 - d1.
    const double H = 1 / (1 + std::pow(std::sin(s.XP / 2) / std::sin(s.XC / 2), 4));
    EXPECT_NEAR(H, 0.9, 1e-12);

    Design t = Design{};
    t.DD(1) = t.DD(2) = 0.1;
    t.XP = 0.1;
    t.XS = 0.25;
    golva::DESBFTAN(0, t.DD, t.XP, t.XS, t.XC, t.DI, t.lambda, t.THE, t.THETA, t.G, t.AUX);
    EXPECT_EQ(t.DI, 2);
    EXPECT_NEAR(1 / (1 + std::pow(std::tan(t.XP / 2) / std::tan(t.XC / 2), 4)), 0.9, 1e-12);

    // Rounding: halves away from zero, not the ceiling; no order from a non-finite quotient.
    EXPECT_EQ(golva::design_order(2.5), 3);
    EXPECT_EQ(golva::design_order(2.4999), 2);
    EXPECT_EQ(golva::design_order(-2.5), -3);
    EXPECT_EQ(golva::design_order(std::nan("")), 0);
    EXPECT_EQ(golva::design_order(1e300), 0);
}

TEST(GolvaBandPass, MatchesScipy) {
    struct Case {
        int N;
        double xc, w1, w2;
        std::vector<double> a, b;
    };
    const Case cases[] = {
        {2, 0.2, 0.1, 0.3,
         {1.0, -2.673578905120267, 2.9923618041278957, -1.6745773146352605, 0.41280159809618844},
         {0.06745527388907191, 0.0, -0.13491054777814382, 0.0, 0.06745527388907191}},
        {3, 0.3, 0.2, 0.5,
         {1.0, -2.1206028766265614, 2.7247492027684794, -2.2895181180768027, 1.466246533170347,
          -0.5651792123082663, 0.13776130125989286},
         {0.04953299635725318, 0.0, -0.14859898907175956, 0.0, 0.14859898907175956, 0.0, -0.04953299635725318}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.N);
        Design d;
        d.DI = c.N;
        d.XC = c.xc;
        d.XP = c.w1;  // fractions of pi in every mode
        d.XP2 = c.w2;
        golva::DESBFTBP(2, d.DD, d.XP, d.XP2, d.XS, d.XC, d.DI, d.lambda, d.THE, d.THETA, d.G, d.alpha, d.AUX);
        EXPECT_NEAR(d.alpha, std::cos((c.w1 + c.w2) * kPi / 2) / std::cos((c.w2 - c.w1) * kPi / 2), 1e-15);
        expect_poly(d.THETA, c.a, 1e-12);
        Poly kthe;
        for (int i = 1; i <= 2 * c.N + 1; ++i) kthe(i) = d.THE(i) / d.G;
        expect_poly(kthe, c.b, 1e-13);
    }
    // Tolerance design: numpy S/(2 (ln tp - ln ts)) = 3.4631, N = 3; alpha = cos(0.2 pi)/cos(0.1 pi).
    Design t;
    t.DD(1) = t.DD(2) = 0.1;
    t.XP = 0.1;
    t.XP2 = 0.3;
    t.XS = 0.45;
    golva::DESBFTBP(1, t.DD, t.XP, t.XP2, t.XS, t.XC, t.DI, t.lambda, t.THE, t.THETA, t.G, t.alpha, t.AUX);
    EXPECT_EQ(t.DI, 3);
    EXPECT_NEAR(t.alpha, 0.85065080835203993, 1e-15);
    EXPECT_DOUBLE_EQ(t.XS, 0.45 * kPi);
    // alpha = 0 (a band symmetric about pi/2): AUX = (1 + B^2)^N.
    Design z;
    z.DI = 2;
    z.XC = 0.2;
    z.XP = 0.4;
    z.XP2 = 0.6;
    golva::DESBFTBP(2, z.DD, z.XP, z.XP2, z.XS, z.XC, z.DI, z.lambda, z.THE, z.THETA, z.G, z.alpha, z.AUX);
    EXPECT_NEAR(z.alpha, 0.0, 1e-15);
    expect_poly(z.AUX, {1, 0, 2, 0, 1}, 1e-14);
    expect_poly(z.THE, {1, 0, -2, 0, 1}, 0);
}

TEST(GolvaBandPass, BandEdgesAreFractionsOfPiInEveryMode) {
    // XP = 0.1, XP2 = 0.3 (fractions of pi): alpha = cos(0.2 pi)/cos(0.1 pi)
    // = 0.85065080835204 (numpy), band centre acos(alpha) = 0.17620819 pi,
    // where the gain is 1; the squared gain of (1/G) THE/THETA is
    // sin(w)^2N / (sin(w)^2N + lambda (cos(w) - alpha)^2N) at every
    // frequency, lambda the square of the design's lambda slot.
    struct Case {
        int mode;
        double xc, lambda;
    };
    const Case cases[] = {{2, 0.1, 0}, {2, 0.25, 0}, {3, 0, 1600}, {3, 0, 20}};
    for (const Case& c : cases) {
        for (const int N : {1, 2, 3}) {
            SCOPED_TRACE(std::to_string(c.mode) + " " + std::to_string(N));
            Design d;
            d.DI = N;
            d.XC = c.xc;
            d.lambda = c.lambda;
            d.XP = 0.1;
            d.XP2 = 0.3;
            golva::DESBFTBP(c.mode, d.DD, d.XP, d.XP2, d.XS, d.XC, d.DI, d.lambda, d.THE, d.THETA, d.G, d.alpha,
                            d.AUX);
            EXPECT_NEAR(d.alpha, 0.85065080835204, 1e-14);
            EXPECT_NEAR(std::acos(d.alpha) / kPi, 0.1762081911747833, 1e-13);
            EXPECT_DOUBLE_EQ(d.XP, 0.1 * kPi);  // radians on return, for the gain files
            EXPECT_DOUBLE_EQ(d.XP2, 0.3 * kPi);
            EXPECT_DOUBLE_EQ(d.XS, 3.12);
            const double lam = d.lambda * d.lambda;
            for (int k = 1; k <= 60; ++k) {
                const double w = k * kPi / 60;
                const double a = std::pow(std::sin(w), 2 * N), b = std::pow(std::cos(w) - d.alpha, 2 * N);
                EXPECT_NEAR(std::norm(at(d.THE, 2 * N + 1, w) / at(d.THETA, 2 * N + 1, w)) / (d.G * d.G),
                            a / (a + lam * b), 1e-10)
                    << w;
            }
            EXPECT_NEAR(std::norm(at(d.THE, 2 * N + 1, std::acos(d.alpha)) / at(d.THETA, 2 * N + 1, std::acos(d.alpha))) /
                            (d.G * d.G),
                        1.0, 1e-12);
        }
    }
}

TEST(GolvaAirline, ConstantsAndPolynomials) {
    // s = 12, T1 = -0.4, TS = -0.6 (numpy: h = -1106.5556, b = -0.95838045, K = 0.24027171).
    Poly THE, THETA, AUX;
    double K = 0;
    EXPECT_NEAR(golva::airline_h(12, -0.4, -0.6), -1106.5555555555552, 1e-9);
    golva::DESALF(12, -0.4, -0.6, K, THE, THETA, AUX);
    EXPECT_NEAR(K, 0.2402717105343895, 1e-14);
    EXPECT_NEAR(THE(2), 1.0 + (1.0 - 0.9583804519568327), 1e-12);
    EXPECT_NEAR(K * sum(THE, 14) / sum(THETA, 14), 1.0, 1e-13);
    EXPECT_EQ(THETA(2), -0.4);
    EXPECT_EQ(THETA(13), -0.6);
    EXPECT_NEAR(THETA(14), 0.24, 1e-16);
    expect_poly(AUX, {1, -1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, -1, 1}, 0);
    // s = 1: b = 0, THE = [1, 1], THETA = [1, T1 + TS, T1·TS], AUX = [1, -2, 1], K = (1 + T1)(1 + TS)/2.
    Poly a, b, c;
    golva::DESALF(1, -0.4, -0.6, K, a, b, c);
    expect_poly(a, {1, 1, 0}, 0);
    expect_poly(b, {1, -1.0, 0.24}, 1e-16);
    expect_poly(c, {1, -2, 1}, 0);
    EXPECT_NEAR(K, 0.6 * 0.4 / 2, 1e-16);
}

TEST(GolvaComb, ConstantsAndPolynomials) {
    Poly THE, THETA, AUX;
    double K = 0;
    golva::DENOTCHF(4, 0.9, K, THE, THETA, AUX);
    expect_poly(THE, {1, 1, 1, 1}, 0);
    expect_poly(THETA, {1, 0.9, 0.81, 0.729}, 1e-15);
    EXPECT_NEAR(K, 3.439 / 4, 1e-15);
    expect_poly(AUX, {1, -1, 0, 0, -1, 1}, 0);
    Poly t2, th2, a2;
    golva::DENOTCHF(6, 0.0, K, t2, th2, a2);
    EXPECT_EQ(K, 1.0 / 6);
    expect_poly(th2, {1, 0, 0, 0, 0, 0}, 0);
    Poly t3, th3, a3;
    golva::DENOTCHF(1, 0.9, K, t3, th3, a3);
    EXPECT_EQ(K, 1.0);
    expect_poly(a3, {1, -2, 1}, 0);
    EXPECT_EQ(th3(2), 0.0);
}

}  // namespace
