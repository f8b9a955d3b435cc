// Spectral factorisation. Expected polynomials are the ones the series were
// built from (theta with all roots outside the unit circle, by construction);
// the small cases by hand; the root-table records from their field layout.
#include "nerfa/decomposition/ma_factorisation.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <numbers>
#include <random>
#include <string>
#include <vector>

#include "common/record.hpp"
#include "nerfa/blocks/reset_blocks.hpp"
#include "nerfa/numeric/polynomial_algebra.hpp"
#include "tests/nerfa/support/nerfa_capture.hpp"

namespace nerfa {
namespace {

struct Factor {
    common::Vec<double, 64> theta;
    int nq = 0;
    double sigma2 = 0;
};

Factor factorise(const std::vector<double>& a, int ipr = 1) {
    common::Vec<double, 40> s;
    for (std::size_t i = 0; i < a.size(); ++i) s(static_cast<int>(i) + 1) = a[i];
    Factor f;
    MAK1(s, static_cast<int>(a.size()), f.theta, f.nq, f.sigma2, ipr);
    return f;
}

// The cosine series of sigma2 |theta|^2.
std::vector<double> series_of(const std::vector<double>& theta, double sigma2) {
    common::Vec<double, 40> t, c;
    for (std::size_t i = 0; i < theta.size(); ++i) t(static_cast<int>(i) + 1) = theta[i];
    int n;
    const int nt = static_cast<int>(theta.size());
    CONJ(t, nt, t, nt, c, n);
    std::vector<double> a;
    for (int k = 1; k <= n; ++k) a.push_back(sigma2 * c(k));
    return a;
}

// (1 + c1 B + ...) times (1 - z B).
std::vector<double> times(const std::vector<double>& p, std::vector<double> f) {
    std::vector<double> r(p.size() + f.size() - 1, 0.0);
    for (std::size_t i = 0; i < p.size(); ++i)
        for (std::size_t j = 0; j < f.size(); ++j) r[i + j] += p[i] * f[j];
    return r;
}

const std::string kHead1 = "    REAL PART    IMAGINARY PART     MODULUS        ARGUMENT    PERIOD";
const std::string kHead2 = std::string(50, ' ') + " (DEG.) ";

TEST(NerfaSpectralFactorisation, DoubleUnitRootAndFirstOrderCases) {
    reset_blocks();
    // (1 + B)(1 + F): the double root -1 on the circle, taken once.
    Factor f = factorise({2.0, 2.0});
    ASSERT_EQ(f.nq, 2);
    EXPECT_DOUBLE_EQ(f.theta(2), 1.0);
    EXPECT_DOUBLE_EQ(f.sigma2, 1.0);
    // 1 - 0.5B: x-root 2.5, z-roots 2 and 0.5; the one inside is taken.
    f = factorise({1.25, -1.0});
    ASSERT_EQ(f.nq, 2);
    EXPECT_DOUBLE_EQ(f.theta(2), -0.5);
    EXPECT_DOUBLE_EQ(f.sigma2, 1.0);
    // A constant: theta = (1).
    f = factorise({3.0});
    EXPECT_EQ(f.nq, 1);
    EXPECT_EQ(f.sigma2, 3.0);
}

// Numerators whose highest lags are negligible (a factor 1 - eps B with eps
// near 0, as the error models of a model with an MA near the unit circle and
// a seasonal AR build them): the zero finder refused their polynomial in
// z + 1/z (leading coefficient below 1e-8) and the series was lost. The
// factorisation leaves such lags out; what it gives is the factor of the
// series without them, an MA(1) whose coefficient solves
// t / (1 + t^2) = A(2) / (2 A(1)) (closed form), and that is the true factor
// (1 - 0.6 B) to about eps.
TEST(NerfaSpectralFactorisation, NegligibleHighestLagsAreLeftOut) {
    reset_blocks();
    for (double eps : {1e-9, 1e-11, 1e-14}) {
        for (double s2 : {1.0, 3e-9}) {  // also a series too small in scale for the zero finder's test
            SCOPED_TRACE(eps);
            SCOPED_TRACE(s2);
            const std::vector<double> a = series_of(times({1.0, -0.6}, {1.0, -eps}), s2);
            ASSERT_EQ(a.size(), 3u);
            const Factor f = factorise(a);
            ASSERT_EQ(f.nq, 2);
            const double r = a[1] / (2.0 * a[0]);
            const double t = (1.0 - std::sqrt(1.0 - 4.0 * r * r)) / (2.0 * r);
            EXPECT_NEAR(f.theta(2), t, 1e-14);
            EXPECT_NEAR(f.theta(2), -0.6, 2.0 * eps);
            EXPECT_NEAR(f.sigma2, a[0] / (1.0 + t * t), 1e-13 * s2);
            EXPECT_NEAR(f.sigma2, s2, 3.0 * eps * s2);
        }
    }
    // A numerator that is all negligible lags but the first: theta = (1).
    const Factor f = factorise({2.0, 1e-12, -1e-13});
    EXPECT_EQ(f.nq, 1);
    EXPECT_EQ(f.sigma2, 2.0);
}

TEST(NerfaSpectralFactorisation, RoundTripOfRandomInvertibleModels) {
    reset_blocks();
    std::mt19937 gen(20261226);
    std::uniform_real_distribution<double> mod(0.5, 1.0 / 1.1), jitter(-0.25, 0.25), sig(0.2, 3.0);
    for (int degree = 1; degree <= 20; ++degree) {
        // Conjugate pairs at separated frequencies and a real root for an odd
        // degree, each of modulus between 1/2 and 1/1.1 in z, that is roots of
        // theta(B) of modulus at least 1.1. (Clustered roots make the
        // polynomial in z + 1/z ill-conditioned whatever finds its roots.)
        std::vector<double> theta{1.0};
        const int pairs = degree / 2;
        for (int j = 1; j <= pairs; ++j) {
            const double m = mod(gen), a = std::numbers::pi * (j - 0.5 + jitter(gen)) / pairs;
            theta = times(theta, {1.0, -2.0 * m * std::cos(a), m * m});
        }
        if (degree % 2 == 1) theta = times(theta, {1.0, degree % 4 == 1 ? -mod(gen) : mod(gen)});
        const double s2 = sig(gen);
        const Factor f = factorise(series_of(theta, s2));
        SCOPED_TRACE(degree);
        ASSERT_EQ(f.nq, degree + 1);
        for (int k = 1; k <= degree + 1; ++k) EXPECT_NEAR(f.theta(k), theta[k - 1], 1e-9) << k;
        EXPECT_NEAR(f.sigma2, s2, 1e-9 * s2);
    }
}

TEST(NerfaSpectralFactorisation, DoubledSpectralZeroAtASeasonalFrequency) {
    reset_blocks();
    // (1 - 2 cos(pi/6) B + B^2)(1 - 0.5B): the zero at pi/6 is doubled in the
    // spectrum; the factor on the circle comes back once.
    const double c = std::cos(std::numbers::pi / 6.0);
    const std::vector<double> theta = times({1.0, -2.0 * c, 1.0}, {1.0, -0.5});
    const Factor f = factorise(series_of(theta, 0.7));
    ASSERT_EQ(f.nq, 4);
    for (int k = 1; k <= 4; ++k) EXPECT_NEAR(f.theta(k), theta[k - 1], 1e-6) << k;
    EXPECT_NEAR(f.sigma2, 0.7, 1e-6);
}

// Spectra whose zeros cluster near the unit circle, as seasonal components
// of short series have them. First, models built from theta with roots of
// modulus 0.94^(-1/12) and 0.99^(-1/12) at the twelve seasonal frequencies
// (the construction is the reference); then the seasonal numerator of a
// 37-value monthly series (3,1,1)(0,1,1) with both MA at -0.98, whose
// reference theta and variance come from numpy.roots of the Laurent
// polynomial (z^12 times the spectrum; the 12 zeros inside the circle,
// theta = numpy.poly of them; its squared error against the series 2e-28).
TEST(NerfaSpectralFactorisation, ZerosClusteredNearTheUnitCircle) {
    reset_blocks();
    struct Case {
        const char* what;
        std::vector<double> series;
        std::vector<double> theta;
        double sigma2;
        double tol;
    };
    std::vector<double> s94(13, 0.0), s99(13, 0.0);
    s94[0] = 1.0;
    s94[12] = -0.94;
    s99[0] = 1.0;
    s99[12] = -0.99;
    const std::vector<double> s99ar = times(s99, {1.0, -0.5});
    const std::vector<Case> cases = {
        {"1 - 0.94 B^12", series_of(s94, 0.3), s94, 0.3, 1e-9},
        {"(1 - 0.99 B^12)(1 - 0.5 B)", series_of(s99ar, 1.7), s99ar, 1.7, 1e-7},
        {"seasonal numerator of a short monthly series",
         {0.19235124009057891, 0.00074007569118883509, 0.00028927547847334978, 1.8656430382790745e-05,
          -0.00011744545409619889, -0.00020247365442571663, -0.00025731416736984869, -0.00027708725425235059,
          -0.00026211162654332654, -0.00021943635594601218, -0.0001570200667717625, -8.174067445831934e-05,
          -0.19182461843674095},
         {1.0, 0.020250533169011264, -0.0021626590373473586, -0.009885532507297512, -0.012720655929553348,
          -0.014537863195690615, -0.015304554905466672, -0.01463106616995724, -0.012902031048583895,
          -0.010299222025142218, -0.003190931879066383, 0.01870068963699212, -0.9433162680517598},
         0.1016756653804546,
         1e-8},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Factor f = factorise(c.series);
        ASSERT_EQ(f.nq, static_cast<int>(c.theta.size()));
        for (int k = 1; k <= f.nq; ++k) EXPECT_NEAR(f.theta(k), c.theta[k - 1], c.tol) << k;
        EXPECT_NEAR(f.sigma2, c.sigma2, c.tol * c.sigma2);
        // sigma2 |theta|^2 gives the series back.
        std::vector<double> th;
        for (int k = 1; k <= f.nq; ++k) th.push_back(f.theta(k));
        const std::vector<double> back = series_of(th, f.sigma2);
        double e = 0.0;
        for (std::size_t k = 0; k < c.series.size(); ++k) e += (back[k] - c.series[k]) * (back[k] - c.series[k]);
        EXPECT_LT(e, 1e-20);
    }
}

// The seasonal numerator of a monthly (0,0,2)(0,1,1) model of a batch
// series: its spectrum touches zero near 170 degrees (the canonical
// decomposition took its minimum out), so two of the eleven x-roots lie on
// [-2, 2] next to each other, and the zero finder returned the real x-root
// 2.176 (the z-roots 0.659 and 1.517) between them. The roots on the circle
// were taken by their places in the list, so 0.659 came in twice and the
// zero on the circle not at all: squared error 0.82, and the series was given
// up. Reference: numpy.roots of z^11 times the spectrum: the nine roots
// inside the circle, and the four on it (170.041 and 170.065 degrees, moduli
// 1 -+ 1e-13) taken once as 1 - 2 cos(l) B + B^2 at their mean angle l;
// theta = numpy.poly of them, sigma2 = A(1) / sum theta^2, fit error 1.6e-16.
TEST(NerfaSpectralFactorisation, ZeroOnTheCircleWhoseTwoRootsAreApartInTheList) {
    reset_blocks();
    const std::vector<double> series = {
        0.39332419939994723,   0.5554086393337675,    0.26913222923632585,  0.17544404833898203,
        0.10284269627544183,   0.048985192064171401,  0.011528554723637063, -0.011870196727694945,
        -0.023554043271358304, -0.025865965888886761, -0.021148945561814049, -0.011745963271673888};
    const std::vector<double> theta = {1.0,
                                       1.3545306337603003,
                                       0.5006454408279424,
                                       0.3242875073370718,
                                       0.242146162226254,
                                       0.11331553988478738,
                                       0.08301318443075056,
                                       -0.005538336471463873,
                                       0.001402474046734034,
                                       -0.05365695975261413,
                                       -0.02180788106311037,
                                       -0.04889678228316783};
    const Factor f = factorise(series);
    ASSERT_EQ(f.nq, 12);
    for (int k = 1; k <= 12; ++k) EXPECT_NEAR(f.theta(k), theta[k - 1], 1e-6) << k;
    EXPECT_NEAR(f.sigma2, 0.12010977326175373, 1e-6);
    std::vector<double> th;
    for (int k = 1; k <= f.nq; ++k) th.push_back(f.theta(k));
    const std::vector<double> back = series_of(th, f.sigma2);
    double e = 0.0;
    for (std::size_t k = 0; k < series.size(); ++k) e += (back[k] - series[k]) * (back[k] - series[k]);
    EXPECT_LT(e, 1e-12);
}

TEST(NerfaSpectralFactorisation, ARootAtMinusOneIsListedWhateverTheSignOfItsRounding) {
    // sigma2 |theta|^2 with theta = (1 + B)(1 - cB)(1 - 1.2B + 0.5B^2)
    // (1 + 0.8B^2): a doubled spectral zero at pi, as the canonical
    // transitory has it. The root -1 comes out of the zero finder with an
    // imaginary part of rounding, of either sign; with a negative one its
    // argument is -180 degrees, and the table took it for the second of a
    // conjugate pair and left it out. By construction the table has four
    // lines: the roots -1 and c, and the pairs 0.6 +- 0.374i and
    // +-0.894i.
    for (const double c : {0.4, -0.3, 0.25, 0.7, -0.6, 0.1, 0.55, -0.15, 0.35, 0.85}) {
        SCOPED_TRACE(c);
        reset_blocks();
        nerfa_test::Capture cap;
        const std::vector<double> theta = times(times(times({1.0, 1.0}, {1.0, -c}), {1.0, -1.2, 0.5}), {1.0, 0.0, 0.8});
        factorise(series_of(theta, 0.7), 0);
        const auto lines = cap.listing();
        ASSERT_EQ(lines.size(), 6u);
        int minus_one = 0;
        for (const std::string& l : lines)
            if (l == "       -1.000          0.000           1.000        180.000     2.0 ") ++minus_one;
        EXPECT_EQ(minus_one, 1);
    }
}

TEST(NerfaSpectralFactorisation, RootTableRecords) {
    reset_blocks();
    nerfa_test::Capture cap;
    factorise({1.25, -1.0}, 0);                  // one real root 0.5
    factorise(series_of({1.0, 0.5}, 1.0), 0);    // one real root -0.5: period text "2.0 "
    // 1 - 0.6B + 0.25B^2: the pair 0.3 +- 0.4i prints once (argument >= 0).
    const Factor f = factorise(series_of({1.0, -0.6, 0.25}, 1.0), 0);
    EXPECT_NEAR(f.theta(2), -0.6, 1e-12);
    EXPECT_NEAR(f.theta(3), 0.25, 1e-12);
    const double deg = std::atan2(0.4, 0.3) * 180.0 / std::numbers::pi;
    const double per = 360.0 / deg;
    common::Record pair;
    pair.X(2).F(11, 3, 0.3).X(4).F(11, 3, 0.4).X(5).F(11, 3, 0.5).X(4).F(11, 3, deg).X(1).F(11, 3, per);
    const std::vector<std::string> expected = {
        kHead1, kHead2,
        "        0.500          0.000           0.500          0.000      -  ",
        kHead1, kHead2,
        "       -0.500          0.000           0.500        180.000     2.0 ",
        kHead1, kHead2, pair.str(),
    };
    EXPECT_EQ(cap.listing(), expected);
    EXPECT_EQ(pair.str(), "        0.300          0.400           0.500         53.130       6.776");
}

}  // namespace
}  // namespace nerfa
