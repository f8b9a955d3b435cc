// Parameter blocks: the maps between coefficients and search parameters.
// Expected values by hand (the map formulas), inverse roots from numpy.roots
// of x^3 - c1 x^2 - c2 x - c3, and standard errors against central
// differences of the map.
#include "nerfa/model/parameter_blocks.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "common/f32.hpp"
#include "nerfa/blocks/reset_blocks.hpp"
#include "tests/nerfa/support/nerfa_capture.hpp"

namespace nerfa {
namespace {

using V10 = common::Vec<double, 10>;

V10 bounds(double b) {
    V10 v;
    v.fill(b);
    return v;
}

TEST(NerfaParameterBlocks, MapsAreInverseForEveryOrder) {
    reset_blocks();
    nerfa_test::Capture cap;
    const V10 bl = bounds(-0.99), bu = bounds(0.99);
    const double cases[][3] = {{0.35, 0, 0}, {0.65, -0.3, 0}, {0.272, -0.512, 0.4}, {-0.2, 0.1, -0.3}};
    const int order[] = {1, 2, 3, 3};
    for (int c = 0; c < 4; ++c) {
        common::Vec<double, 3> coef, back, r;
        for (int i = 1; i <= 3; ++i) coef(i) = cases[c][i - 1];
        V10 x;
        const int n = order[c];
        TRANS1(coef, n, x, bl, bu, 3, 2 + n);  // the block at positions 3..
        int nr = -1;
        TRANSC(x, 2, 2 + n, back, nr, r);
        for (int i = 1; i <= n; ++i) EXPECT_NEAR(back(i), coef(i), 1e-14) << c << " " << i;
    }
    EXPECT_TRUE(cap.listing().empty());
}

TEST(NerfaParameterBlocks, TranscOrdersTwoAndThreeWithTheirRoots) {
    reset_blocks();
    V10 x;
    common::Vec<double, 3> c, r;
    int nr = -1;
    x(1) = 0.3;
    x(2) = 0.2;
    x(3) = 0.4;
    TRANSC(x, 0, 3, c, nr, r);
    EXPECT_NEAR(c(1), 0.272, 1e-15);
    EXPECT_NEAR(c(2), -0.512, 1e-15);
    EXPECT_EQ(c(3), 0.4);
    EXPECT_EQ(nr, 1);                     // one real inverse root (numpy: 0.5795260, -0.1537630 +- 0.8164412i)
    EXPECT_NEAR(r(1), 0.5795260, 5e-5);   // the Newton steps stop at a step of 5e-5

    // A complex pair of order 2: NR = 0 and R untouched.
    r(1) = 7.0;
    x(1) = 0.5;
    x(2) = -0.3;
    TRANSC(x, 0, 2, c, nr, r);
    EXPECT_DOUBLE_EQ(c(1), 0.65);
    EXPECT_EQ(c(2), -0.3);
    EXPECT_EQ(nr, 0);
    EXPECT_EQ(r(1), 7.0);
    // Real pair: 1 - 0.5B - ... with c = (0.1, 0.2): roots of x^2 - 0.1x - 0.2 = 0.5, -0.4.
    x(1) = 0.1 / 0.8;
    x(2) = 0.2;
    TRANSC(x, 0, 2, c, nr, r);
    EXPECT_EQ(nr, 2);
    EXPECT_NEAR(r(1), 0.5, 1e-15);
    EXPECT_NEAR(r(2), -0.4, 1e-15);

    // Three real roots 0.5, -0.3, 0.2: c = (0.4, 0.11, -0.03) (x^3 - 0.4x^2 - 0.11x + 0.03).
    common::Vec<double, 3> c3;
    c3(1) = 0.4;
    c3(2) = 0.11;
    c3(3) = -0.03;
    TRANS1(c3, 3, x, bounds(-0.99), bounds(0.99), 1, 3);
    TRANSC(x, 0, 3, c, nr, r);
    EXPECT_EQ(nr, 3);
    double roots[3] = {r(1), r(2), r(3)};
    std::sort(roots, roots + 3);
    EXPECT_NEAR(roots[0], -0.3, 1e-9);
    EXPECT_NEAR(roots[1], 0.2, 1e-9);
    EXPECT_NEAR(roots[2], 0.5, 1e-9);

    // x3 = -1: c1 = c2 = 2 x1 - 1.
    x(1) = 0.3;
    x(2) = 0.7;
    x(3) = -1.0;
    TRANSC(x, 0, 3, c, nr, r);
    EXPECT_DOUBLE_EQ(c(1), -0.4);
    EXPECT_DOUBLE_EQ(c(2), -0.4);
}

TEST(NerfaParameterBlocks, GuardsAndMessages) {
    reset_blocks();
    nerfa_test::Capture cap;
    V10 x;
    common::Vec<double, 3> c, r;
    // Order 2 with c2 = 1: 0.9999999 written back.
    c(1) = 0.5;
    c(2) = 1.0;
    TRANS1(c, 2, x, bounds(-1e9), bounds(1e9), 1, 2);
    EXPECT_EQ(c(2), 0.9999999);
    EXPECT_DOUBLE_EQ(x(1), 0.5 / (1.0 - 0.9999999));

    // Order 3 with c3 = -1 and c1 = c2 (1 + B - B^2 - B^3 in the internal
    // form, the start values PHI = (-1, -1, 1) of the INPUT block): the second
    // map divides c1 - c2 = 0 by 1 + c3 = 0 and gave NaN, which no bound
    // catches. c3 is moved to -0.9999999 as c3 = 1 is moved inside; then, by
    // hand, a = ((1 + 1) / 1.9999999 + 1) / 2 and b = 0 / 1e-7 + 1 = 1.
    c(1) = 1.0;
    c(2) = 1.0;
    c(3) = -1.0;
    TRANS1(c, 3, x, bounds(-1e9), bounds(1e9), 1, 3);
    EXPECT_EQ(c(3), -0.9999999);
    const double a = (2.0 / 1.9999999 + 1.0) / 2.0;
    EXPECT_DOUBLE_EQ(x(1), a);
    EXPECT_DOUBLE_EQ(x(2), 1.0 / (a + 1.0) - 1.0);
    EXPECT_EQ(x(3), -0.9999999);

    // The window [0.95 BL + 0.05 BU, 0.05 BL + 0.95 BU]: low side with a line, high side silent.
    const double lo = common::f32(0.95) * -0.99 + common::f32(0.05) * 0.99;
    c(1) = -0.98;
    TRANS1(c, 1, x, bounds(-0.99), bounds(0.99), 4, 4);
    EXPECT_EQ(x(4), lo);
    c(1) = 0.98;
    TRANS1(c, 1, x, bounds(-0.99), bounds(0.99), 5, 5);
    EXPECT_EQ(x(5), common::f32(0.05) * -0.99 + common::f32(0.95) * 0.99);
    EXPECT_EQ(cap.listing(), (std::vector<std::string>{" PARAMETER SET AWAY FROM BOUNDARY,I= 4"}));

    // Order 3 from all-zero coefficients: the search parameters of TRANS1
    // give back coefficients of round-off size, p and q nearly 0, and the
    // Newton steps on y^3 converge only linearly (y shrinks by 2/3 a step).
    common::Vec<double, 3> zero;
    TRANS1(zero, 3, x, bounds(-0.99), bounds(0.99), 1, 3);
    int nr = 0;
    TRANSC(x, 0, 3, c, nr, r);
    EXPECT_NEAR(c(1), 0.0, 1e-15);
    EXPECT_NEAR(c(2), 0.0, 1e-15);
    EXPECT_EQ(c(3), 0.0);
    EXPECT_EQ(nr, 3);
    const double y11 = std::pow(2.0 / 3.0, 11);  // eleven steps y := 2y/3 from y = -1
    EXPECT_NEAR(r(1), -y11, 1e-15);
    EXPECT_NEAR(r(2), y11, 1e-15);  // y^2 + y1 y with q = 0: roots -y1 and 0
    EXPECT_EQ(r(3), 0.0);
    const auto lines = cap.listing();
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[1], "");
    EXPECT_EQ(lines[2], "  CUBIC ITERATIONS EXCEEDED");
}

// The coefficients of a block as a function of its search parameters.
common::Vec<double, 3> coef_at(const V10& x, int n) {
    common::Vec<double, 3> c, r;
    int nr = 0;
    TRANSC(x, 0, n, c, nr, r);
    return c;
}

TEST(NerfaParameterBlocks, StandardErrorsUseTheGradientOfTheMap) {
    reset_blocks();
    nerfa_test::Capture cap;
    common::Mat<double, 10, 10> cov;
    const double v[3][3] = {{0.04, 0.01, -0.005}, {0.01, 0.09, 0.002}, {-0.005, 0.002, 0.01}};
    for (int n = 1; n <= 3; ++n) {
        V10 x;
        x(1) = 0.3;
        x(2) = n == 2 ? 0.4 : 0.2;
        x(3) = 0.4;
        for (int i = 1; i <= 3; ++i)
            for (int j = 1; j <= 3; ++j) cov(i, j) = v[i - 1][j - 1];
        common::Vec<double, 10> se;
        VAR(x, cov, n, se, 1, n);
        for (int k = 1; k <= n; ++k) {
            // Gradient of c(k) by central differences of the map.
            double g[3] = {0, 0, 0};
            for (int j = 1; j <= n; ++j) {
                V10 xp = x, xm = x;
                xp(j) += 1e-6;
                xm(j) -= 1e-6;
                g[j - 1] = (coef_at(xp, n)(k) - coef_at(xm, n)(k)) / 2e-6;
            }
            double s = 0.0;
            for (int i = 0; i < n; ++i)
                for (int j = 0; j < n; ++j) s += g[i] * v[i][j] * g[j];
            EXPECT_NEAR(se(k), std::sqrt(s), 1e-8) << n << " " << k;
        }
    }
    // The order-3 gradients at (0.3, 0.2, 0.4) by hand: (1.44, 0.91, 0.48) and (-0.24, -0.91, -0.08).
    V10 x;
    x(1) = 0.3;
    x(2) = 0.2;
    x(3) = 0.4;
    common::Mat<double, 10, 10> unit;
    unit(1, 1) = 1.0;  // picks the first weight
    common::Vec<double, 10> se;
    VAR(x, unit, 3, se, 1, 3);
    EXPECT_NEAR(se(1), 1.44, 1e-15);
    EXPECT_NEAR(se(2), 0.24, 1e-15);
}

TEST(NerfaParameterBlocks, StandardErrorsReadTheLowerTriangleOfTheCovariance) {
    // The driver turns the search's correlations into covariances below the
    // diagonal; above it the correlations may stand. Order 2 at positions
    // 3..4 with x = (0.5, 0.2): weights (1 - x2, -x1) = (0.8, -0.5), so by hand
    // var(c1) = 0.64 * 0.04 + 0.25 * 0.09 - 2 * 0.8 * 0.5 * 0.012 = 0.0385.
    common::Mat<double, 10, 10> cov;
    cov(3, 3) = 0.04;
    cov(4, 4) = 0.09;
    cov(4, 3) = 0.012;
    cov(3, 4) = 0.5;  // a correlation, not a covariance
    V10 x;
    x(3) = 0.5;
    x(4) = 0.2;
    common::Vec<double, 10> se;
    VAR(x, cov, 2, se, 3, 4);
    EXPECT_NEAR(se(1), std::sqrt(0.0385), 1e-15);
    EXPECT_NEAR(se(2), 0.3, 1e-15);

    // Order 3: correlations above the diagonal give the errors of the
    // symmetric covariance.
    const double v[3][3] = {{0.04, 0.01, -0.005}, {0.01, 0.09, 0.002}, {-0.005, 0.002, 0.01}};
    common::Mat<double, 10, 10> sym, lower;
    for (int i = 1; i <= 3; ++i)
        for (int j = 1; j <= 3; ++j) {
            sym(i, j) = v[i - 1][j - 1];
            lower(i, j) = i >= j ? v[i - 1][j - 1] : 0.7;
        }
    V10 x3;
    x3(1) = 0.3;
    x3(2) = 0.2;
    x3(3) = 0.4;
    common::Vec<double, 10> a, b;
    VAR(x3, sym, 3, a, 1, 3);
    VAR(x3, lower, 3, b, 1, 3);
    for (int k = 1; k <= 3; ++k) EXPECT_EQ(a(k), b(k)) << k;
}

// A parameter held by the search keeps the marker 100 in SE and in its row
// and column of CORR. It is known, not estimated: its covariances are 0 and
// the errors of its block's coefficients come from the free parameters. By
// hand from the gradients of the map (order 2: (1 - x2, -x1) and (0, 1);
// order 3 at (0.3, 0.2, 0.4): (1.44, 0.91, 0.48) and (-0.24, -0.91, -0.08)).
TEST(NerfaParameterBlocks, HeldParametersHaveNoCovariance) {
    struct Case {
        int n;
        double x[3];
        int ifix[3];
        double se[3];    // the search's standard errors (100: held)
        double corr12;   // the search's correlation of parameters 1 and 2
        double want[3];  // standard errors of the coefficients
        bool held[3];
    };
    const Case cases[] = {
        {1, {0.4, 0, 0}, {1, 0, 0}, {100, 0, 0}, 100, {0.0, 0, 0}, {true, false, false}},
        {2, {0.5, 0.2, 0}, {0, 1, 0}, {0.2, 100, 0}, 100, {0.8 * 0.2, 0.0, 0}, {false, true, false}},
        {2, {0.5, 0.2, 0}, {1, 0, 0}, {100, 0.3, 0}, 100, {0.5 * 0.3, 0.3, 0}, {false, false, false}},
        {2, {0.5, 0.2, 0}, {1, 1, 0}, {100, 100, 0}, 100, {0.0, 0.0, 0}, {true, true, false}},
        // var(c1) = 1.44^2 0.04 + 2 1.44 0.91 0.03 + 0.91^2 0.09 = 0.236097,
        // var(c2) = 0.24^2 0.04 + 2 0.24 0.91 0.03 + 0.91^2 0.09 = 0.089937.
        {3, {0.3, 0.2, 0.4}, {0, 0, 1}, {0.2, 0.3, 100}, 0.5, {std::sqrt(0.236097), std::sqrt(0.089937), 0.0},
         {false, false, true}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("order " + std::to_string(c.n) + " held " + std::to_string(c.ifix[0]) +
                     std::to_string(c.ifix[1]) + std::to_string(c.ifix[2]));
        V10 x, se;
        common::Vec<int, 10> ifix;
        common::Mat<double, 10, 10> corr;
        corr.fill(100.0);
        for (int i = 1; i <= c.n; ++i) {
            x(i) = c.x[i - 1];
            ifix(i) = c.ifix[i - 1];
            se(i) = c.se[i - 1];
            if (ifix(i) == 0) corr(i, i) = 1.0;
        }
        if (c.ifix[0] == 0 && c.ifix[1] == 0) corr(1, 2) = corr(2, 1) = c.corr12;
        covariance_of_estimates(c.n, ifix, se, corr);
        common::Vec<double, 10> out;
        VAR(x, corr, c.n, out, 1, c.n);
        for (int k = 1; k <= c.n; ++k) {
            EXPECT_NEAR(out(k), c.want[k - 1], 1e-14) << k;
            EXPECT_EQ(coefficient_held(ifix, c.n, 1, k), c.held[k - 1]) << k;
        }
    }
}

}  // namespace
}  // namespace nerfa
