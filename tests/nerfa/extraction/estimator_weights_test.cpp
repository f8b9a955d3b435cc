// DECFB: the weights of the component estimators. Expected values: the
// numpy reference of tests/data/nerfa/extraction_reference.py (the product
// of the power series d ths/phis and ths phin/theta, 6000 terms), and, for
// the small cases, the same product of power series summed in the test.
#include "nerfa/extraction/estimator_weights.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "nerfa/blocks/reset_blocks.hpp"
#include "tests/nerfa/extraction/extraction_reference.hpp"
#include "tests/nerfa/support/nerfa_capture.hpp"

namespace nerfa {
namespace {

using nerfa_test::backshift;
using Poly = common::Vec<double, 64>;
constexpr int kL = 550;
using Weights = common::Vec<double, 1200>;

double lag(const Weights& w, int j) { return w(kL + 1 + j); }

struct AirlineWeights {
    Weights ep, es, ue;
    std::vector<double> model_psi;
};

// The three estimators of the airline model of period s, from the
// reference's component models.
AirlineWeights airline_weights(const char* label, int s) {
    const nerfa_test::Arrays r = nerfa_test::extraction_reference(label);
    Poly theta, phit, phis, tht, ths, phi, one;
    const int nth = backshift(theta, r.at("theta"));
    const int npt = backshift(phit, {1.0, -2.0, 1.0});
    const int nps = backshift(phis, std::vector<double>(static_cast<std::size_t>(s), 1.0));
    const int ntt = backshift(tht, r.at("tht"));
    const int nts = backshift(ths, r.at("ths"));
    const int nphi = backshift(phi, r.at("phi"));
    AirlineWeights w;
    DECFB(phit, theta, npt, nth, tht, phis, ntt, nps, kL, kL, r.at("vart")[0], w.ep, kL);
    DECFB(phis, theta, nps, nth, ths, phit, nts, npt, kL, kL, r.at("vars")[0], w.es, kL);
    DECFB(one, theta, 0, nth, one, phi, 0, nphi, kL, 0, r.at("virr")[0], w.ue, kL);
    w.model_psi = r.at("psi");
    return w;
}

TEST(NerfaEstimatorWeights, AirlineEstimatorsAgainstTheReferenceAtEveryPrintedLag) {
    reset_blocks();
    for (auto [label, s] : {std::pair{"monthly", 12}, std::pair{"quarterly", 4}}) {
        const AirlineWeights w = airline_weights(label, s);
        const nerfa_test::Arrays r = nerfa_test::extraction_reference(label);
        for (int j = -24; j <= 24; ++j) {
            const auto i = static_cast<std::size_t>(j + 24);
            EXPECT_NEAR(lag(w.ep, j), r.at("psiep")[i], 1e-8) << label << " PSIEP " << j;
            EXPECT_NEAR(lag(w.es, j), r.at("psies")[i], 1e-8) << label << " PSIES " << j;
            EXPECT_NEAR(lag(w.ue, j), r.at("psiue")[i], 1e-8) << label << " PSIUE " << j;
        }
        // Nothing beyond the backward lags asked for: the irregular has M = 0.
        EXPECT_EQ(lag(w.ue, 1), 0.0);
    }
    // A few values as the reference lists them.
    const AirlineWeights w = airline_weights("monthly", 12);
    EXPECT_NEAR(lag(w.ep, -2), 0.1642203776, 1e-9);
    EXPECT_NEAR(lag(w.ep, 12), 0.59375, 1e-9);
    EXPECT_NEAR(lag(w.ep, -12), -0.0297107681, 1e-9);
    EXPECT_NEAR(lag(w.es, 0), 0.1941325324, 1e-8);
    EXPECT_NEAR(lag(w.ue, 0), 0.4064208530, 1e-9);
}

TEST(NerfaEstimatorWeights, TheEstimatorsAddUpToTheModelPsiWeights) {
    // Sum rule: 0 at negative lags, 1 at lag 0, the model's psi weights
    // theta(B)/phi(B) at positive lags (numpy series of the reference).
    reset_blocks();
    for (auto [label, s] : {std::pair{"monthly", 12}, std::pair{"quarterly", 4}}) {
        const AirlineWeights w = airline_weights(label, s);
        for (int j = -24; j <= 24; ++j) {
            const double sum = lag(w.ep, j) + lag(w.es, j) + lag(w.ue, j);
            const double want = j < 0 ? 0.0 : w.model_psi[static_cast<std::size_t>(j)];
            EXPECT_NEAR(sum, want, 1e-8) << label << " lag " << j;
        }
    }
}

// xi(j) = d sum_k A(j + k) C(k), A = ths/phis in B and C = ths phin/theta in
// F, by brute force over long power series (ordinary coefficients).
std::vector<double> power_series(const std::vector<double>& num, const std::vector<double>& den, int n) {
    std::vector<double> out(static_cast<std::size_t>(n), 0.0);
    for (int k = 0; k < n; ++k) {
        double v = k < static_cast<int>(num.size()) ? num[static_cast<std::size_t>(k)] : 0.0;
        for (int i = 1; i < static_cast<int>(den.size()) && i <= k; ++i)
            v -= den[static_cast<std::size_t>(i)] * out[static_cast<std::size_t>(k - i)];
        out[static_cast<std::size_t>(k)] = v;
    }
    return out;
}

std::vector<double> times(const std::vector<double>& a, const std::vector<double>& b) {
    std::vector<double> c(a.size() + b.size() - 1, 0.0);
    for (std::size_t i = 0; i < a.size(); ++i)
        for (std::size_t j = 0; j < b.size(); ++j) c[i + j] += a[i] * b[j];
    return c;
}

TEST(NerfaEstimatorWeights, EveryBranchAgreesWithTheProductOfThePowerSeries) {
    // The branches of the split: r = 0, s = 0, and the general case with
    // 2m + n >= r + s and with 2m + n < r + s.
    struct Case {
        const char* what;
        std::vector<double> phis, theta, ths, phin;  // ordinary coefficients
        double d;
    };
    const std::vector<Case> cases = {
        {"no AR (r = 0)", {1.0}, {1.0, -0.6, 0.2}, {1.0, 0.4}, {1.0, -0.9}, 0.3},
        {"no model MA (s = 0)", {1.0, -0.7}, {1.0}, {1.0, 0.5}, {1.0, 0.3}, 0.8},
        {"2m+n >= r+s", {1.0, -1.2, 0.5}, {1.0, -0.4}, {1.0, 0.3, -0.2}, {1.0, 0.6}, 0.25},
        {"2m+n < r+s", {1.0, -0.6}, {1.0, -0.5, 0.3}, {1.0}, {1.0}, 0.4},
        {"unit root", {1.0, -1.0}, {1.0, -0.5}, {1.0, 0.2}, {1.0, 1.0}, 0.2},
    };
    constexpr int n = 3000, lags = 60;
    for (const Case& c : cases) {
        Poly phis, theta, ths, phin;
        const int r = backshift(phis, c.phis), s = backshift(theta, c.theta);
        const int m = backshift(ths, c.ths), nn = backshift(phin, c.phin);
        Weights psi;
        psi.fill(-99.0);
        DECFB(phis, theta, r, s, ths, phin, m, nn, kL, kL, c.d, psi, kL);
        const std::vector<double> back = power_series(c.ths, c.phis, n);
        const std::vector<double> fwd = power_series(times(c.ths, c.phin), c.theta, n);
        for (int j = -lags; j <= lags; ++j) {
            double want = 0.0;
            for (int k = std::max(0, -j); k + std::max(j, 0) < n - 5; ++k)
                want += back[static_cast<std::size_t>(j + k)] * fwd[static_cast<std::size_t>(k)];
            EXPECT_NEAR(lag(psi, j), c.d * want, 1e-10) << c.what << " lag " << j;
        }
        EXPECT_NE(psi(1), -99.0) << c.what << ": lag -L is written";
        EXPECT_EQ(psi(2 * kL + 2), -99.0) << c.what << ": nothing beyond lag M";
    }
}

TEST(NerfaEstimatorWeights, AComponentArWithSmallRootsAgreesWithTheProductOfThePowerSeries) {
    // The transitory of (1 + aB)(1 - B) x = (1 - 0.4B)(1 - 0.6B^12) a with a
    // small a: an MA of twelve lags (the canonical numerator of a = 0.09 to
    // four digits) over 1 + aB, the rest of the series 1 - B. The partial
    // fractions of the general case found these weights through a recursion
    // that divides by a, and lost them for a below 0.1 (the weights of the
    // components no longer added up to the series). Also two small roots,
    // 0.08 and 0.02. The reference: the product of the power series, as above.
    const std::vector<double> theta = times({1.0, -0.4}, {1.0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, -0.6});
    const std::vector<double> ths = {1.0,    0.5326, 0.5514, 0.5542, 0.5568, 0.5596, 0.5623,
                                     0.5642, 0.5646, 0.5623, 0.5519, 0.4977, -0.3474};
    struct Case {
        const char* what;
        std::vector<double> phis;
        double d;
    };
    const Case cases[] = {
        {"a = 0.09", {1.0, 0.09}, 0.69077},
        {"a = 0.01", {1.0, 0.01}, 0.63007},
        {"a = -0.05", {1.0, -0.05}, 0.6},
        {"roots 0.08 and 0.02", {1.0, -0.1, 0.0016}, 0.65641},
    };
    constexpr int n = 3000, lags = 60;
    for (const Case& c : cases) {
        Poly phis, th, ms, phin;
        const int r = backshift(phis, c.phis), s = backshift(th, theta);
        const int m = backshift(ms, ths), nn = backshift(phin, {1.0, -1.0});
        Weights psi;
        psi.fill(-99.0);
        DECFB(phis, th, r, s, ms, phin, m, nn, kL, kL, c.d, psi, kL);
        const std::vector<double> back = power_series(ths, c.phis, n);
        const std::vector<double> fwd = power_series(times(ths, {1.0, -1.0}), theta, n);
        for (int j = -lags; j <= lags; ++j) {
            double want = 0.0;
            for (int k = std::max(0, -j); k + std::max(j, 0) < n - 5; ++k)
                want += back[static_cast<std::size_t>(j + k)] * fwd[static_cast<std::size_t>(k)];
            EXPECT_NEAR(lag(psi, j), c.d * want, 1e-10) << c.what << " lag " << j;
        }
        for (int j = -kL; j <= kL; ++j) EXPECT_TRUE(std::isfinite(lag(psi, j))) << c.what << " lag " << j;
    }
}

TEST(NerfaEstimatorWeights, ATrendHasLinearlyGrowingWeightsAndNoARPartStopsAtLagM) {
    reset_blocks();
    const AirlineWeights w = airline_weights("monthly", 12);
    // (1 - B)^2 in the trend: the second differences of the positive-lag
    // weights vanish beyond the reach of the MA (here the step is 0.0125).
    for (int j = 14; j <= 500; ++j)
        EXPECT_NEAR(lag(w.ep, j + 1) - 2 * lag(w.ep, j) + lag(w.ep, j - 1), 0.0, 1e-9) << j;
    EXPECT_NEAR(lag(w.ep, 501) - lag(w.ep, 500), 0.0125, 1e-9);
    // r = 0: nothing above lag m = 1.
    Poly one, theta, ths, phin;
    backshift(theta, {1.0, -0.5});
    backshift(ths, {1.0, 0.5});
    Weights psi;
    DECFB(one, theta, 0, 1, ths, phin, 1, 0, kL, kL, 1.0, psi, kL);
    EXPECT_NE(lag(psi, 1), 0.0);
    for (int j = 2; j <= kL; ++j) EXPECT_EQ(lag(psi, j), 0.0) << j;
}

TEST(NerfaEstimatorWeights, MoreThanSixtyEquationsAreRefusedWithAMessage) {
    // 2m + n + 1 = 61 equations.
    reset_blocks();
    nerfa_test::Capture cap;
    Poly phis, theta, ths, phin;
    phis(1) = 0.5, theta(1) = 0.3;
    for (int i = 1; i <= 30; ++i) ths(i) = 0.01;
    Weights psi;
    psi.fill(7.0);
    DECFB(phis, theta, 1, 1, ths, phin, 30, 0, kL, kL, 1.0, psi, kL);
    for (int j = -kL; j <= kL; ++j) EXPECT_EQ(lag(psi, j), 0.0) << j;
    EXPECT_EQ(cap.listing().back(), " THE MODEL IS TOO LARGE FOR THE ESTIMATOR WEIGHTS: CHECK MEMORY CONSTRAINTS");
}

}  // namespace
}  // namespace nerfa
