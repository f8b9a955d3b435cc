// Polynomial products, Laurent products, shifts and power-series expansions.
// Expected coefficients are worked out by hand from the definitions
// (binomial coefficients, geometric series, MA(1) autocovariances).
#include "golva/numerics/polynomials.hpp"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using common::Vec;

TEST(GolvaConv, ProductsWithSeparateAndSharedStorage) {
    Vec<double, 50> a, b, c;
    int nc = 0;
    a(1) = 3.0;
    b(1) = -2.0;
    golva::CONV(a, 1, b, 1, c, nc);  // one coefficient each
    EXPECT_EQ(nc, 1);
    EXPECT_EQ(c(1), -6.0);

    // (1 + 2B)(1 - B + B^2) = 1 + B - B^2 + 2B^3
    a(1) = 1; a(2) = 2;
    b(1) = 1; b(2) = -1; b(3) = 1;
    golva::CONV(a, 2, b, 3, c, nc);
    ASSERT_EQ(nc, 4);
    const double want[] = {1, 1, -1, 2};
    for (int i = 1; i <= 4; ++i) EXPECT_EQ(c(i), want[i - 1]) << i;

    // In place, count shared: b := a·b with the result in b's storage.
    int nb = 3;
    golva::CONV(a, 2, b, nb, b, nb);
    ASSERT_EQ(nb, 4);
    for (int i = 1; i <= 4; ++i) EXPECT_EQ(b(i), want[i - 1]) << i;

    // (1 - B)^4 by repeated in-place products: 1, -4, 6, -4, 1.
    Vec<double, 50> p, f;
    p(1) = 1;
    f(1) = 1; f(2) = -1;
    int np = 1;
    for (int k = 0; k < 4; ++k) golva::CONV(f, 2, p, np, p, np);
    ASSERT_EQ(np, 5);
    const double binom[] = {1, -4, 6, -4, 1};
    for (int i = 1; i <= 5; ++i) EXPECT_EQ(p(i), binom[i - 1]) << i;
}

TEST(GolvaMpziz, LaurentProducts) {
    Vec<double, 50> a, b, c;
    const double th = -0.4;
    a(1) = 1; a(2) = th;
    golva::MPZIZ(a, 1, a, 1, c);  // MA(1) autocovariances of lags -1, 0, 1
    EXPECT_DOUBLE_EQ(c(1), th);
    EXPECT_DOUBLE_EQ(c(2), 1 + th * th);
    EXPECT_DOUBLE_EQ(c(3), th);

    a(1) = 1; a(2) = 2; a(3) = 3;
    b(1) = 2;
    golva::MPZIZ(a, 2, b, 0, c);  // nb = 0: a times b(1)
    for (int i = 1; i <= 3; ++i) EXPECT_EQ(c(i), 2.0 * i);
    golva::MPZIZ(b, 0, a, 2, c);  // na = 0: b reversed times a(1)
    EXPECT_EQ(c(1), 6.0);
    EXPECT_EQ(c(2), 4.0);
    EXPECT_EQ(c(3), 2.0);
}

TEST(GolvaBshift, DropsLeadingCoefficients) {
    Vec<double, 50> a, d;
    for (int i = 1; i <= 5; ++i) a(i) = i;
    d.fill(-7);
    golva::BSHIFT(a, 5, 2, d);
    EXPECT_EQ(d(1), 3.0);
    EXPECT_EQ(d(3), 5.0);
    EXPECT_EQ(d(4), -7.0);
    golva::BSHIFT(a, 5, 5, d);  // k >= n writes nothing
    golva::BSHIFT(a, 5, 7, d);
    EXPECT_EQ(d(1), 3.0);
}

TEST(GolvaDesrac, PowerSeriesOfRatios) {
    Vec<double, 50> a, b, c;
    const double phi = 0.7;
    a(1) = 1;
    b(1) = 1; b(2) = -phi;
    golva::DESRAC(a, 50, 0, b, 1, c, 10);  // 1/(1 - phi B): phi^j
    for (int j = 0; j <= 10; ++j) EXPECT_NEAR(c(j + 1), std::pow(phi, j), 1e-15) << j;

    // (1 + 0.5B)/(1 - B): psi weights 1, 1.5, 1.5, ...
    a(2) = 0.5;
    b(2) = -1;
    golva::DESRAC(a, 50, 1, b, 1, c, 5);
    EXPECT_EQ(c(1), 1.0);
    for (int j = 2; j <= 6; ++j) EXPECT_EQ(c(j), 1.5) << j;

    // nb = 0: the numerator followed by zeros; b(1) is never used.
    b(1) = 4.0;
    c.fill(9);
    golva::DESRAC(a, 50, 1, b, 0, c, 4);
    EXPECT_EQ(c(1), 1.0);
    EXPECT_EQ(c(2), 0.5);
    EXPECT_EQ(c(3), 0.0);
    EXPECT_EQ(c(5), 0.0);
    EXPECT_EQ(c(6), 9.0);
    // nc = 0: only c(1) = a(1), even with b(1) other than 1.
    b(2) = 3.0;
    golva::DESRAC(a, 50, 1, b, 1, c, 0);
    EXPECT_EQ(c(1), 1.0);
    // Result in the numerator's storage.
    a(1) = 1; a(2) = 0;
    b(1) = 1; b(2) = -phi;
    golva::DESRAC(a, 50, 0, b, 1, a, 3);
    EXPECT_NEAR(a(4), phi * phi * phi, 1e-15);
}

}  // namespace
