// Polynomial and cosine-series algebra. Expected values are hand products,
// the product rule of cosines checked on a frequency grid, and the Chebyshev
// identity z^k + z^-k = 2 T_k(x/2).
#include "nerfa/numeric/polynomial_algebra.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

namespace nerfa {
namespace {

template <int N = 400>
common::Vec<double, N> vec(std::initializer_list<double> v) {
    common::Vec<double, N> out;
    int i = 1;
    for (double x : v) out(i++) = x;
    return out;
}

// Value of the cosine series c(1..n) at frequency w.
double cosine_series(const common::Vec<double, 400>& c, int n, double w) {
    double s = 0.0;
    for (int k = 1; k <= n; ++k) s += c(k) * std::cos((k - 1) * w);
    return s;
}

TEST(NerfaPolyAlgebra, ConvProductsAndInPlace) {
    auto a = vec({1.0, -0.5});
    auto b = vec({1.0, 2.0, 3.0});
    common::Vec<double, 400> c;
    int nc = 0;
    CONV(a, 2, b, 3, c, nc);  // (1 - 0.5z)(1 + 2z + 3z^2) by hand
    ASSERT_EQ(nc, 4);
    EXPECT_DOUBLE_EQ(c(1), 1.0);
    EXPECT_DOUBLE_EQ(c(2), 1.5);
    EXPECT_DOUBLE_EQ(c(3), 2.0);
    EXPECT_DOUBLE_EQ(c(4), -1.5);

    // The result into b with b's own count variable: the same product.
    int nb = 3;
    CONV(a, 2, b, nb, b, nb);
    ASSERT_EQ(nb, 4);
    for (int k = 1; k <= 4; ++k) EXPECT_EQ(b(k), c(k)) << k;

    // na = 0: nc = nb - 1, cleared.
    auto d = vec({7.0, 7.0, 7.0});
    CONV(a, 0, vec({1.0, 2.0, 3.0}), 3, d, nc);
    EXPECT_EQ(nc, 2);
    EXPECT_EQ(d(1), 0.0);
    EXPECT_EQ(d(2), 0.0);
    EXPECT_EQ(d(3), 7.0);
}

TEST(NerfaPolyAlgebra, ConjMultAndDiv) {
    common::Vec<double, 400> c;
    int nc = 0;
    auto a = vec({1.0, -0.5});
    CONJ(a, 2, a, 2, c, nc);  // 1 + 0.25, twice -0.5
    ASSERT_EQ(nc, 2);
    EXPECT_DOUBLE_EQ(c(1), 1.25);
    EXPECT_DOUBLE_EQ(c(2), -1.0);

    auto one = vec({1.0, 1.0});
    MULT(one, 2, one, 2, c, nc);  // (1 + cos w)^2 = 1.5 + 2 cos w + 0.5 cos 2w
    ASSERT_EQ(nc, 3);
    EXPECT_DOUBLE_EQ(c(1), 1.5);
    EXPECT_DOUBLE_EQ(c(2), 2.0);
    EXPECT_DOUBLE_EQ(c(3), 0.5);

    common::Vec<double, 400> q, r;
    int nq = -1, nr = -1;
    DIV(c, 3, one, 2, q, nq, r, nr);
    ASSERT_EQ(nq, 2);
    ASSERT_EQ(nr, 1);
    EXPECT_DOUBLE_EQ(q(1), 1.0);
    EXPECT_DOUBLE_EQ(q(2), 1.0);
    EXPECT_EQ(r(1), 0.0);

    // A one-term divisor halves; no remainder lags.
    r(1) = 9.0;
    DIV(c, 3, vec({2.0}), 1, q, nq, r, nr);
    EXPECT_EQ(nq, 3);
    EXPECT_EQ(nr, 0);
    EXPECT_EQ(r(1), 0.0);
    EXPECT_DOUBLE_EQ(q(1), 0.75);
    EXPECT_DOUBLE_EQ(q(2), 1.0);
    EXPECT_DOUBLE_EQ(q(3), 0.25);

    // na < nb: no quotient, the remainder is a padded with zeros.
    r.fill(9.0);
    DIV(vec({1.0, 2.0}), 2, vec({1.0, 0.5, 0.2, 0.1}), 4, q, nq, r, nr);
    EXPECT_EQ(nq, 0);
    ASSERT_EQ(nr, 3);
    EXPECT_EQ(r(1), 1.0);
    EXPECT_EQ(r(2), 2.0);
    EXPECT_EQ(r(3), 0.0);
}

TEST(NerfaPolyAlgebra, MultAndDivAgreeWithTheSeriesOnAFrequencyGrid) {
    auto a = vec({1.3, -0.4, 0.25, 0.1});
    auto b = vec({0.9, 0.3, -0.2});
    common::Vec<double, 400> c, q, r, back;
    int nc = 0, nq = 0, nr = 0, nback = 0;
    MULT(a, 4, b, 3, c, nc);
    ASSERT_EQ(nc, 6);
    for (int j = 0; j <= 40; ++j) {
        const double w = std::numbers::pi * j / 40.0;
        EXPECT_NEAR(cosine_series(c, nc, w), cosine_series(a, 4, w) * cosine_series(b, 3, w), 1e-14) << j;
    }
    // (a*b + rem) / b gives back a and rem.
    auto rem = vec({0.05, -0.02});
    for (int k = 1; k <= 2; ++k) c(k) += rem(k);
    DIV(c, nc, b, 3, q, nq, r, nr);
    ASSERT_EQ(nq, 4);
    ASSERT_EQ(nr, 2);
    for (int k = 1; k <= 4; ++k) EXPECT_NEAR(q(k), a(k), 1e-14) << k;
    for (int k = 1; k <= 2; ++k) EXPECT_NEAR(r(k), rem(k), 1e-14) << k;
    MULT(q, nq, b, 3, back, nback);
    for (int j = 0; j <= 40; ++j) {
        const double w = std::numbers::pi * j / 40.0;
        EXPECT_NEAR(cosine_series(back, nback, w) + cosine_series(r, nr, w), cosine_series(c, nc, w), 1e-13);
    }
}

TEST(NerfaPolyAlgebra, ConvmAndConjmAccumulateIntoTheSystem) {
    common::Mat<double, 60, 66> m;
    auto a = vec({1.0, -0.5});
    auto b = vec({2.0, 3.0});
    m(1, 3) = 10.0;  // not cleared
    CONVM(a, 2, b, 2, m, 2);
    EXPECT_EQ(m(1, 3), 12.0);  // a(1) b(1)
    EXPECT_EQ(m(2, 3), -1.0);  // a(2) b(1)
    EXPECT_EQ(m(2, 4), 3.0);   // a(1) b(2), row i + j - 1 = 2
    EXPECT_EQ(m(3, 4), -1.5);
    common::Mat<double, 60, 66> f;
    CONJM(a, 2, b, 2, f, 0);
    EXPECT_EQ(f(1, 1), 2.0);   // i = j = 1
    EXPECT_EQ(f(2, 1), -1.0);  // i = 2, j = 1
    EXPECT_EQ(f(2, 2), 3.0);   // i = 1, j = 2
    EXPECT_EQ(f(1, 2), -1.5);  // i = j = 2
}

TEST(NerfaPolyAlgebra, ComplexProductInPlace) {
    Vec0<Complex, 10> a, b;
    a(0) = {1.0, 1.0};
    a(1) = {0.0, -2.0};
    b(0) = {2.0, 0.0};
    b(1) = {1.0, 1.0};
    // (1+i + -2i z)(2 + (1+i) z) = (2+2i) + ((1+i)^2 - 4i) z + (-2i)(1+i) z^2 by hand
    MPBC(a, b, 1, 1, a);
    EXPECT_EQ(a(0), Complex(2.0, 2.0));
    EXPECT_EQ(a(1), Complex(0.0, -2.0));
    EXPECT_EQ(a(2), Complex(2.0, -2.0));
}

TEST(NerfaPolyAlgebra, SympolyFollowsTheChebyshevIdentity) {
    common::Vec<double, 400> p;
    int np = 0;
    SYMPOLY(vec({1.0, 0.0, 0.0}), 3, p, np);  // z^2 + z^-2 = x^2 - 2
    ASSERT_EQ(np, 3);
    EXPECT_EQ(p(1), 1.0);
    EXPECT_EQ(p(2), 0.0);
    EXPECT_EQ(p(3), -2.0);
    SYMPOLY(vec({0.0, 1.0}), 2, p, np);  // the constant 1
    EXPECT_EQ(p(1), 0.0);
    EXPECT_EQ(p(2), 1.0);

    // A general series: a(n) + sum a(n-k) (z^k + z^-k) at z = e^(iw) is
    // a(n) + sum a(n-k) 2 cos(kw), and x = 2 cos w.
    const int n = 8;
    auto a = vec({0.3, -0.2, 0.5, 1.0, -0.7, 0.25, 0.4, 2.0});
    SYMPOLY(a, n, p, np);
    for (double w : {0.1, 0.7, 1.3, 2.9}) {
        double series = a(n);
        for (int k = 1; k <= n - 1; ++k) series += a(n - k) * 2.0 * std::cos(k * w);
        const double x = 2.0 * std::cos(w);
        double poly = 0.0;
        for (int i = 1; i <= np; ++i) poly = poly * x + p(i);
        EXPECT_NEAR(poly, series, 1e-12) << w;
    }
}

TEST(NerfaPolyAlgebra, ComplexSquareRootAndQuadraticRoots) {
    struct Case { double xr, xi, yr, yi; };
    const Case cases[] = {
        {-4.0, 0.0, 0.0, -2.0},  // negative real axis: negative imaginary part
        {0.0, 2.0, 1.0, 1.0},
        {4.0, 0.0, 2.0, 0.0},
        {0.0, 1e-17, 2.2360679774997897e-09, 0.0},  // sqrt(5e-18); imaginary part flushed
        {-3.0, 4.0, 1.0, 2.0},
    };
    for (const Case& c : cases) {
        double yr = -9, yi = -9;
        SQROOTC(c.xr, c.xi, yr, yi);
        EXPECT_DOUBLE_EQ(yr, c.yr) << c.xr << " " << c.xi;
        EXPECT_DOUBLE_EQ(yi, c.yi) << c.xr << " " << c.xi;
    }
    Complex z1, z2;
    ROOTC(2.0, 0.0, z1, z2);
    EXPECT_EQ(z1, Complex(-1.0, 0.0));
    EXPECT_EQ(z2, Complex(-1.0, 0.0));
    ROOTC(0.0, 0.0, z1, z2);
    EXPECT_EQ(z1, Complex(0.0, -1.0));
    EXPECT_EQ(z2, Complex(0.0, 1.0));
    ROOTC(0.5, -1.5, z1, z2);
    const Complex x(0.5, -1.5);
    EXPECT_NEAR(std::abs(z1 * z1 + x * z1 + 1.0), 0.0, 1e-14);
    EXPECT_NEAR(std::abs(z1 * z2 - 1.0), 0.0, 1e-14);
}

TEST(NerfaPolyAlgebra, ZeroBasedProducts) {
    Vec0<double, 60> b;
    CHBJB(vec({0.5, -0.2}), 2, b);
    EXPECT_EQ(b(0), 1.0);
    EXPECT_EQ(b(1), -0.5);
    EXPECT_EQ(b(2), 0.2);

    Vec0<double, 60> x, y, c;
    x(0) = 1.0;
    x(1) = -0.5;
    y(0) = 2.0;
    y(1) = 1.0;
    y(2) = 4.0;
    MPB(x, y, 1, 2, y);  // (1 - 0.5z)(2 + z + 4z^2) into the second operand
    EXPECT_EQ(y(0), 2.0);
    EXPECT_EQ(y(1), 0.0);
    EXPECT_EQ(y(2), 3.5);
    EXPECT_EQ(y(3), -2.0);

    x(0) = 1e-31;
    y(0) = 1.0;
    MPB(x, y, 0, 0, c);
    EXPECT_EQ(c(0), 0.0);

    common::Vec<double, 60> cb;
    MPBBJ(vec({0.5}), vec({0.5}), 1, 1, cb);  // (1 - 0.5B)^2 = 1 - B + 0.25 B^2
    EXPECT_EQ(cb(1), 1.0);
    EXPECT_EQ(cb(2), -0.25);

    // (1) times (1 + 0.5F): c(0) the coefficient of F, c(1) lag 0.
    Vec0<double, 60> a1, b1, cf;
    a1(0) = 1.0;
    b1(0) = 1.0;
    b1(1) = 0.5;
    MPBF(a1, b1, 0, 1, cf);
    EXPECT_EQ(cf(0), 0.5);
    EXPECT_EQ(cf(1), 1.0);
    // (1 - 0.4B)(1 + 0.3F + 0.2F^2) into a: lags -2..1 = 0.2, 0.3 - 0.08, 1 - 0.12, -0.4
    Vec0<double, 60> a2, b2;
    a2(0) = 1.0;
    a2(1) = -0.4;
    b2(0) = 1.0;
    b2(1) = 0.3;
    b2(2) = 0.2;
    MPBF(a2, b2, 1, 2, a2);
    EXPECT_DOUBLE_EQ(a2(0), 0.2);
    EXPECT_DOUBLE_EQ(a2(1), 0.22);
    EXPECT_DOUBLE_EQ(a2(2), 0.88);
    EXPECT_DOUBLE_EQ(a2(3), -0.4);
}

}  // namespace
}  // namespace nerfa
