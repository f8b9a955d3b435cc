// Products, reversed products, power series of ratios and shifts of
// coefficient vectors. Expected values are hand calculations unless a case
// says otherwise.
#include "zevro/engine/polynomial_algebra.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "common/fixed.hpp"
#include "zevro/blocks/reset_blocks.hpp"

namespace {

using common::Vec;
using common::VecRef;

class PolynomialAlgebraTest : public ::testing::Test {
protected:
    void SetUp() override { zevro::reset_blocks(); }

    // A 150-coefficient vector holding the values, then the sentinel 99.
    static Vec<double, 150> poly(std::vector<double> v) {
        Vec<double, 150> p;
        p.fill(99.0);
        for (std::size_t i = 0; i < v.size(); ++i) p(static_cast<int>(i) + 1) = v[i];
        return p;
    }
};

TEST_F(PolynomialAlgebraTest, ConvMultipliesAndMayOverwriteAnOperand) {
    // (1 - B)^2 = 1 - 2B + B^2.
    auto a = poly({1, -1});
    auto b = poly({1, -1});
    auto c = poly({});
    int nc = 0;
    zevro::CONV(a, 2, b, 2, c, nc);
    EXPECT_EQ(nc, 3);
    EXPECT_EQ(c(1), 1.0);
    EXPECT_EQ(c(2), -2.0);
    EXPECT_EQ(c(3), 1.0);
    EXPECT_EQ(c(4), 99.0);  // beyond the product: not touched

    // The result over the first operand, then over the second.
    zevro::CONV(a, 2, b, 2, a, nc);
    EXPECT_EQ(nc, 3);
    EXPECT_EQ(a(2), -2.0);
    EXPECT_EQ(a(3), 1.0);
    auto d = poly({1, 0.5, 0.25});
    auto e = poly({2, -1});
    // (2 - B)(1 + 0.5B + 0.25B^2) = 2 + 0 B + 0 B^2 - 0.25 B^3
    zevro::CONV(e, 2, d, 3, d, nc);
    EXPECT_EQ(nc, 4);
    EXPECT_EQ(d(1), 2.0);
    EXPECT_EQ(d(2), 0.0);
    EXPECT_EQ(d(3), 0.0);
    EXPECT_EQ(d(4), -0.25);

    // One coefficient: a scalar multiple.
    auto s = poly({3});
    auto t = poly({1, -2, 4});
    zevro::CONV(s, 1, t, 3, c, nc);
    EXPECT_EQ(nc, 3);
    EXPECT_EQ(c(1), 3.0);
    EXPECT_EQ(c(2), -6.0);
    EXPECT_EQ(c(3), 12.0);
}

TEST_F(PolynomialAlgebraTest, ConvTakesTheLargestProduct) {
    // (1 + B)^299 has 300 coefficients, the capacity of the product: the
    // binomial coefficients C(299, k), whose sum is 2^299.
    Vec<double, 300> p;
    p(1) = 1.0;
    int n = 1;
    Vec<double, 2> f;
    f(1) = 1.0;
    f(2) = 1.0;
    for (int k = 1; k <= 299; ++k) zevro::CONV(p, n, f, 2, p, n);
    EXPECT_EQ(n, 300);
    EXPECT_EQ(p(2), 299.0);
    EXPECT_EQ(p(299), 299.0);
    double sum = 0.0;
    for (int i = 1; i <= 300; ++i) sum += p(i);
    EXPECT_NEAR(sum / std::ldexp(1.0, 299), 1.0, 1e-13);
    EXPECT_EQ(p(3), 299.0 * 298.0 / 2.0);
}

TEST_F(PolynomialAlgebraTest, MpzizIsTheProductWithTheReversedPolynomial) {
    // (1 + 0.5z)(1 + 0.5/z) z = 0.5 + 1.25 z + 0.5 z^2; element db+1 is the
    // lag-0 value 1 + 0.5^2. a, b and c are one array.
    auto a = poly({1, 0.5});
    zevro::MPZIZ(a, 1, a, 1, a);
    EXPECT_EQ(a(1), 0.5);
    EXPECT_EQ(a(2), 1.25);
    EXPECT_EQ(a(3), 0.5);
    EXPECT_EQ(a(4), 99.0);

    // Degrees 2 and 1: (1 + 2z + 3z^2)(4 + 5/z) z = 5 + 14z + 23z^2 + 12z^3.
    auto x = poly({1, 2, 3});
    auto y = poly({4, 5});
    auto c = poly({});
    zevro::MPZIZ(x, 2, y, 1, c);
    EXPECT_EQ(c(1), 5.0);
    EXPECT_EQ(c(2), 14.0);
    EXPECT_EQ(c(3), 23.0);
    EXPECT_EQ(c(4), 12.0);
    EXPECT_EQ(c(5), 99.0);

    // db 0: b(1) times a.
    auto k = poly({-2});
    zevro::MPZIZ(x, 2, k, 0, c);
    EXPECT_EQ(c(1), -2.0);
    EXPECT_EQ(c(2), -4.0);
    EXPECT_EQ(c(3), -6.0);
}

TEST_F(PolynomialAlgebraTest, DesracExpandsARatio) {
    struct Case {
        const char* what;
        std::vector<double> a;
        int da;
        std::vector<double> b;
        int db;
        int nc;
        std::vector<double> want;  // c(1) .. c(nc+1)
    };
    const Case cases[] = {
        {"1/(1 - 0.5z)", {1}, 0, {1, -0.5}, 1, 3, {1, 0.5, 0.25, 0.125}},
        // the denominator's constant term counts as 1 whatever is stored
        {"constant term ignored", {1}, 0, {2, -0.5}, 1, 3, {1, 0.5, 0.25, 0.125}},
        // nor is the numerator divided by it
        {"numerator not divided", {3}, 0, {2, -0.5}, 1, 2, {3, 1.5, 0.75}},
        {"db 0, nc below da", {1, 2, 3, 4}, 3, {1}, 0, 2, {1, 2, 3}},
        {"db 0, nc above da", {1, 2}, 1, {1}, 0, 4, {1, 2, 0, 0, 0}},
        {"nc 0", {5, 7}, 1, {1, -0.9}, 1, 0, {5}},
        // (1 + 0.3z)/(1 - 0.5z) = 1 + 0.8z + 0.4z^2 + 0.2z^3 (psi-weights)
        {"psi weights", {1, 0.3}, 1, {1, -0.5}, 1, 3, {1, 0.8, 0.4, 0.2}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        auto a = poly(k.a);
        auto b = poly(k.b);
        auto c = poly({});
        zevro::DESRAC(a, k.da, b, k.db, c, k.nc);
        for (int i = 1; i <= k.nc + 1; ++i) EXPECT_DOUBLE_EQ(c(i), k.want[i - 1]) << "c(" << i << ")";
        EXPECT_EQ(c(k.nc + 2), 99.0);
    }
}

TEST_F(PolynomialAlgebraTest, DesracOverItsOperandAndFarBeyondThem) {
    // The result over the numerator: 1/(1 - 0.5z) written into a.
    auto a = poly({1});
    auto b = poly({1, -0.5});
    zevro::DESRAC(a, 0, b, 1, a, 3);
    EXPECT_EQ(a(2), 0.5);
    EXPECT_EQ(a(4), 0.125);
    // Over the denominator.
    auto n = poly({1});
    auto d = poly({1, -0.5});
    zevro::DESRAC(n, 0, d, 1, d, 2);
    EXPECT_EQ(d(1), 1.0);
    EXPECT_EQ(d(2), 0.5);
    EXPECT_EQ(d(3), 0.25);

    // 400 terms of 1/(1 - z) into a long array: the numerator counts as 0
    // beyond its degree however far the series goes.
    Vec<double, 689> w;
    auto one = poly({1});
    auto unit_root = poly({1, -1});
    zevro::DESRAC(one, 0, unit_root, 1, w, 400);
    for (int i = 1; i <= 401; ++i) ASSERT_EQ(w(i), 1.0) << i;
    EXPECT_EQ(w(402), 0.0);
}

TEST_F(PolynomialAlgebraTest, BshiftDropsLeadingCoefficients) {
    auto a = poly({1, 2, 3, 4});
    auto b = poly({});
    zevro::BSHIFT(a, 4, 1, b);
    EXPECT_EQ(b(1), 2.0);
    EXPECT_EQ(b(3), 4.0);
    EXPECT_EQ(b(4), 99.0);
    zevro::BSHIFT(a, 4, 0, b);
    EXPECT_EQ(b(1), 1.0);
    EXPECT_EQ(b(4), 4.0);
    auto untouched = poly({});
    zevro::BSHIFT(a, 4, 4, untouched);
    zevro::BSHIFT(a, 4, 6, untouched);
    EXPECT_EQ(untouched(1), 99.0);
}

}  // namespace
