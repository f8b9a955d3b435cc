// Power series and ARMA autocovariances. The autocovariances come from numpy:
// sig * sum psi(j) psi(j+k) over 20000 psi weights of the model (the psi
// recursion written from the model equation); the small cases by hand.
#include "nerfa/numeric/arma_series.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "nerfa/numeric/polynomial_algebra.hpp"

namespace nerfa {
namespace {

common::Vec<double, 120> vec(const std::vector<double>& v) {
    common::Vec<double, 120> out;
    for (std::size_t i = 0; i < v.size(); ++i) out(static_cast<int>(i) + 1) = v[i];
    return out;
}

TEST(NerfaArmaSeries, InpolAndDpsi) {
    Vec0<double, 20> a, x;
    a(0) = 99.0;  // not read
    a(1) = -0.5;
    INPOL(a, 1, 3, x);  // 1 / (1 - 0.5B)
    EXPECT_EQ(x(0), 1.0);
    EXPECT_EQ(x(1), 0.5);
    EXPECT_EQ(x(2), 0.25);
    EXPECT_EQ(x(3), 0.125);

    // n below na: only n + 1 terms.
    a(1) = 0.2;
    a(2) = 0.3;
    a(3) = 0.4;
    x(2) = 7.0;
    INPOL(a, 3, 1, x);
    EXPECT_EQ(x(1), -0.2);
    EXPECT_EQ(x(2), 7.0);

    Vec0<double, 20> psi;
    psi.fill(9.0);
    DPSI(vec({}), vec({0.4}), 0, 1, 2, psi, 1.0);
    EXPECT_EQ(psi(0), 1.0);
    EXPECT_EQ(psi(1), -0.4);
    EXPECT_EQ(psi(2), 0.0);
    EXPECT_EQ(psi(3), 0.0);
    EXPECT_EQ(psi(4), 9.0);

    // (1 - 0.3B) / (1 - 0.5B), scaled by 2: psi(k) = 2 (0.5 - 0.3) 0.5^(k-1), k >= 1.
    DPSI(vec({0.5}), vec({0.3}), 1, 1, 5, psi, 2.0);
    EXPECT_DOUBLE_EQ(psi(0), 2.0);
    for (int k = 1; k <= 5; ++k) EXPECT_NEAR(psi(k), 0.4 * std::pow(0.5, k - 1), 1e-15) << k;
}

TEST(NerfaArmaSeries, BfacSmallModelsByHand) {
    Vec0<double, 101> g, r, x;
    double var = 0.0;

    // White noise with sig 2.
    BFAC(vec({}), vec({}), 0, 0, 5, g, r, var, 2.0, x, 5);
    EXPECT_EQ(var, 2.0);
    EXPECT_EQ(r(0), 1.0);
    for (int k = 1; k <= 5; ++k) {
        EXPECT_EQ(g(k), 0.0);
        EXPECT_EQ(r(k), 0.0);
    }

    // MA(1) 0.5: 1.25, -0.5, nothing beyond lag 1.
    g.fill(9.0);
    BFAC(vec({}), vec({0.5}), 0, 1, 4, g, r, var, 1.0, x, 4);
    EXPECT_EQ(g(0), 1.25);
    EXPECT_EQ(g(1), -0.5);
    EXPECT_DOUBLE_EQ(r(1), -0.4);
    for (int k = 2; k <= 4; ++k) {
        EXPECT_EQ(g(k), 0.0) << k;
        EXPECT_EQ(r(k), 0.0) << k;
    }

    // AR(1) 0.5: x = (2/3, 1/3), g(k) = (4/3) 0.5^k.
    BFAC(vec({0.5}), vec({}), 1, 0, 3, g, r, var, 1.0, x, 3);
    EXPECT_NEAR(x(0), 2.0 / 3.0, 1e-15);
    EXPECT_NEAR(x(1), 1.0 / 3.0, 1e-15);
    EXPECT_NEAR(var, 4.0 / 3.0, 1e-15);
    EXPECT_EQ(r(0), 1.0);
    for (int k = 1; k <= 3; ++k) {
        EXPECT_NEAR(g(k), 4.0 / 3.0 * std::pow(0.5, k), 1e-15);
        EXPECT_NEAR(r(k), std::pow(0.5, k), 1e-15);
    }

    // sig = 0: zeros everywhere.
    BFAC(vec({0.5}), vec({0.3}), 1, 1, 3, g, r, var, 0.0, x, 3);
    EXPECT_EQ(var, 0.0);
    for (int k = 0; k <= 3; ++k) {
        EXPECT_EQ(g(k), 0.0);
        EXPECT_EQ(r(k), 0.0);
    }
    BFAC(vec({}), vec({0.3}), 0, 1, 3, g, r, var, 0.0, x, 3);
    for (int k = 0; k <= 3; ++k) EXPECT_EQ(r(k), 0.0);
}

TEST(NerfaArmaSeries, BfacMatchesLongPsiExpansions) {
    // (1 - 0.5B)(1 - 0.6B^12) and (1 - 0.4B)(1 - 0.7B^12) in backshift form.
    std::vector<double> sar(13, 0.0), sma(13, 0.0);
    sar[0] = 0.5; sar[11] = 0.6; sar[12] = -0.3;
    sma[0] = 0.4; sma[11] = 0.7; sma[12] = -0.28;
    struct Case {
        std::vector<double> phi, theta;
        double g0;
        int lag1, lag2;
        double r1, r2;
    };
    const Case cases[] = {
        {{0.5}, {0.3}, 1.0533333333333335, 1, 2, 0.21518987341772153, 0.10759493670886076},
        {{1.2, -0.5}, {}, 3.7037037037037037, 1, 2, 0.8, 0.4600000000000001},
        {{0.6, 0.2}, {0.4, -0.3, 0.2}, 1.6619047619047613, 1, 12, 0.40100286532951274, 0.07346993289315762},
        {sar, sma, 1.02915722517947, 1, 12, 0.10525265608026722, -0.08918294265542896},
    };
    for (const Case& c : cases) {
        Vec0<double, 101> g, r, x;
        double var = 0.0;
        const int np = static_cast<int>(c.phi.size()), nq = static_cast<int>(c.theta.size());
        BFAC(vec(c.phi), vec(c.theta), np, nq, 14, g, r, var, 1.0, x, 14);
        EXPECT_NEAR(var, c.g0, 1e-12 * c.g0) << np << " " << nq;
        EXPECT_NEAR(r(c.lag1), c.r1, 1e-12) << np << " " << nq;
        EXPECT_NEAR(r(c.lag2), c.r2, 1e-12) << np << " " << nq;
    }
}

TEST(NerfaArmaSeries, BfacOfAPureMaOfDegree59To60Lags) {
    // theta(k) = 0.9^k / 10: the autocovariances by hand are
    // g(k) = sum over j of th(j) th(j+k) with th(0) = 1, th(j) = -theta(j).
    std::vector<double> theta(59);
    for (int k = 1; k <= 59; ++k) theta[k - 1] = std::pow(0.9, k) / 10.0;
    Vec0<double, 101> g, r, x;
    g.fill(7.0);
    double var = 0.0;
    BFAC(vec({}), vec(theta), 0, 59, 60, g, r, var, 1.5, x, 60);
    std::vector<double> th(60);
    th[0] = 1.0;
    for (int j = 1; j <= 59; ++j) th[j] = -theta[j - 1];
    for (int k = 0; k <= 59; ++k) {
        double s = 0.0;
        for (int j = 0; j + k <= 59; ++j) s += th[j] * th[j + k];
        EXPECT_NEAR(g(k), 1.5 * s, 1e-15) << k;
    }
    EXPECT_EQ(g(60), 0.0);
    EXPECT_EQ(r(60), 0.0);
}

}  // namespace
}  // namespace nerfa
