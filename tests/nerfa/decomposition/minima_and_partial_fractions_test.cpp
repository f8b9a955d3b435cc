// Spectrum ratio, minimum search and partial fractions. Expected values by
// hand (the spectrum of 1 - 0.5B is 1/(1.25 - cos w)), from scipy's bounded
// minimiser for the interior minimum, and by multiplying the split back.
#include "nerfa/decomposition/minima_and_partial_fractions.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "nerfa/blocks/components.hpp"
#include "nerfa/blocks/reset_blocks.hpp"
#include "nerfa/numeric/polynomial_algebra.hpp"

namespace nerfa {
namespace {

constexpr double pi = std::numbers::pi;

// The model pair XNUM/XDEN, selected.
void set_model(std::initializer_list<double> num, std::initializer_list<double> den) {
    CompSpectra& c = COMPSPECTRA;
    c.NXNUM = c.NXDEN = 0;
    for (double v : num) c.XNUM(++c.NXNUM) = v;
    for (double v : den) c.XDEN(++c.NXDEN) = v;
    c.KSPEC = 4;
    c.WSTEP = 0.01;
    c.WTOL = 0.0005;
}

struct Min {
    double f, w;
    int fail;
};
Min search_from(double w0) {
    COMPSPECTRA.WSTART = w0;
    Min m{};
    MINIM(m.f, m.w, m.fail);
    return m;
}

TEST(NerfaSpectrumRatio, SelectsThePairAndGuardsTheDenominator) {
    reset_blocks();
    set_model({1.0}, {1.25, -1.0});
    EXPECT_DOUBLE_EQ(spectrum_ratio(0.0), 4.0);
    EXPECT_DOUBLE_EQ(spectrum_ratio(pi), 1.0 / 2.25);
    // KSPEC 0 or 7 evaluate the trend-cycle pair; its denominator (1 - B)^2 is 0 at 0.
    CompSpectra& c = COMPSPECTRA;
    c.TNUM(1) = 2.0, c.NTNUM = 1;
    c.TDEN(1) = 6.0, c.TDEN(2) = -8.0, c.TDEN(3) = 2.0, c.NTDEN = 3;
    for (int k : {0, 2, 7}) {
        c.KSPEC = k;
        EXPECT_DOUBLE_EQ(spectrum_ratio(0.0), 2.0 / 1e-13);
        EXPECT_DOUBLE_EQ(spectrum_ratio(pi), 2.0 / 16.0);
    }
    // A negative denominator below 1e-13 in magnitude becomes -1e-13.
    c.TDEN(1) = -1e-14, c.NTDEN = 1;
    c.KSPEC = 2;
    EXPECT_DOUBLE_EQ(spectrum_ratio(1.0), -2.0 / 1e-13);
}

// The plot grids take their cosines from a table shared by every plot; a grid
// value must be the value at W_j = (pi/N) j to the last bit, whether the table
// was filled by a shorter series first, by this one, or is too short for it.
TEST(NerfaSpectrumRatio, GridValuesAreTheValuesAtTheGridFrequencies) {
    reset_blocks();
    // 1 - 0.5B: 1/(1.25 - cos w), by hand.
    common::Vec<double, 80> num, den;
    num(1) = 1.0;
    den(1) = 1.25, den(2) = -1.0;
    for (int N : {120, 300, 720, 7})
        for (int j = 1; j <= N; ++j) {
            const double w = pi / static_cast<double>(N) * j;
            EXPECT_NEAR(grid_cosine_ratio(num, 1, den, 2, N, j), 1.0 / (1.25 - std::cos(w)), 1e-13) << N << " " << j;
        }
    // Series of 5, 40 and 20 terms in turn (the table holds 32), against the
    // angle accumulated term by term.
    for (int n : {5, 40, 20}) {
        for (int k = 1; k <= n; ++k) {
            num(k) = 1.0 / k;
            den(k) = k == 1 ? 100.0 : std::sin(k);
        }
        for (int N : {120, 300, 720})
            for (int j = 1; j <= N; ++j) {
                const double w = pi / static_cast<double>(N) * j;
                EXPECT_EQ(grid_cosine_ratio(num, n, den, n - 1, N, j), cosine_ratio(num, n, den, n - 1, w))
                    << n << " " << N << " " << j;
            }
    }
    // The pair that KSPEC selects, on the grid.
    set_model({1.0, 0.3}, {1.25, -1.0});
    for (int j = 1; j <= 300; ++j) EXPECT_EQ(grid_spectrum_ratio(300, j), spectrum_ratio(pi / 300.0 * j)) << j;
}

TEST(NerfaMinimumSearch, MinimumAtPiFromPiAndFromTheMiddle) {
    reset_blocks();
    set_model({1.0}, {1.25, -1.0});
    const Min a = search_from(pi);
    EXPECT_EQ(a.fail, 0);
    EXPECT_EQ(a.w, pi);
    EXPECT_DOUBLE_EQ(a.f, 1.0 / 2.25);
    const Min b = search_from(pi / 2.0);
    EXPECT_EQ(b.fail, 0);
    EXPECT_EQ(b.w, pi);  // the vertex near pi is taken at pi
    EXPECT_DOUBLE_EQ(b.f, 1.0 / 2.25);
}

TEST(NerfaMinimumSearch, InteriorMinimumWithinTheTolerance) {
    reset_blocks();
    // |1 - 1.8 cos(1) B + 0.81 B^2|^2: scipy gives the minimum 0.02556145039967561
    // at 0.9964287175944303.
    set_model({2.601942124793629, -3.5206098250367983, 1.62}, {1.0});
    for (double w0 : {0.0, pi / 2.0}) {
        const Min m = search_from(w0);
        EXPECT_EQ(m.fail, 0);
        EXPECT_NEAR(m.w, 0.9964287175944303, 5e-4);
        EXPECT_NEAR(m.f, 0.02556145039967561, 1e-6);
    }
}

TEST(NerfaMinimumSearch, FlatSpectrumFails) {
    reset_blocks();
    set_model({1.0}, {1.0});
    // From pi: one step to the left, one onto pi itself; the bracket collapses.
    const Min a = search_from(pi);
    EXPECT_EQ(a.fail, 1);
    EXPECT_EQ(a.w, pi);
    EXPECT_EQ(a.f, 1.0);
    // From pi/2: six steps of 0.25 to the right, then halving the way to pi,
    // until more than 20 evaluations: pi - (pi - (pi/2 + 1.51)) / 2^15.
    const Min b = search_from(pi / 2.0);
    EXPECT_EQ(b.fail, 1);
    EXPECT_NEAR(b.w, pi - (pi - (pi / 2.0 + 1.51)) / 32768.0, 1e-12);
}

TEST(NerfaPartialFractions, ConstantDenominatorsAndTheSplitMultipliedBack) {
    reset_blocks();
    common::Vec<double, 60> x1, x2;
    int n1 = -1, n2 = -1;
    common::Vec<double, 4> two, one, ar1, c3;
    two(1) = 2.0, one(1) = 1.0, c3(1) = 3.0;
    ar1(1) = 1.25, ar1(2) = -1.0;
    // A constant A = (2): X1 empty, X2 = C / 2.
    PARFRA(c3, 1, two, 1, ar1, 2, x1, n1, x2, n2);
    EXPECT_EQ(n1, 0);
    ASSERT_EQ(n2, 1);
    EXPECT_DOUBLE_EQ(x2(1), 1.5);
    // A = (1.25, -1), B = (1), C = (2): X1 = (2), X2 empty.
    PARFRA(two, 1, ar1, 2, one, 1, x1, n1, x2, n2);
    ASSERT_EQ(n1, 1);
    EXPECT_EQ(n2, 0);
    EXPECT_DOUBLE_EQ(x1(1), 2.0);

    // The trend-cycle and seasonal denominators of a monthly model,
    // |1 - B|^4 and |1 + B + ... + B^11|^2, and an arbitrary C of 13 lags.
    common::Vec<double, 3> phit;
    phit(1) = 1.0, phit(2) = -2.0, phit(3) = 1.0;
    common::Vec<double, 12> phis;
    phis.fill(1.0);
    common::Vec<double, 12> t, s;
    int nt, ns;
    CONJ(phit, 3, phit, 3, t, nt);
    CONJ(phis, 12, phis, 12, s, ns);
    common::Vec<double, 13> c;
    for (int k = 1; k <= 13; ++k) c(k) = std::sin(0.7 * k) + 0.1 * k;
    PARFRA(c, 13, t, nt, s, ns, x1, n1, x2, n2);
    ASSERT_EQ(n1, 2);
    ASSERT_EQ(n2, 11);
    common::Vec<double, 30> p1, p2;
    int m1, m2;
    MULT(x1, n1, s, ns, p1, m1);
    MULT(x2, n2, t, nt, p2, m2);
    for (int k = 1; k <= 13; ++k) EXPECT_NEAR(p1(k) + p2(k), c(k), 1e-11) << k;
}

}  // namespace
}  // namespace nerfa
