// The minimiser of the polynomial modulus: the quartic-model minimiser, the
// polynomial evaluations, the line search and the minimiser itself.
#include "zevro/engine/modulus_minimiser.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "tests/zevro/engine/root_test_support.hpp"
#include "zevro/blocks/series.hpp"

namespace {

using common::Mat;
using common::Vec;
using zevro::ESTSWITCH;
using zevro::ROOTPOLY;

class ModulusMinimiserTest : public root_test::RootTest {};

// Expected values by hand from the derivative of each polynomial.
TEST_F(ModulusMinimiserTest, QuarticModelMinimiser) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        const char* what;
        Vec<double, 5> c;
        double ta, tb;
        int n, trimmed;
        double tmin;
    };
    const Case cases[] = {
        {"t^2 given as a quartic: trimmed, interior minimum", {{0, 0, 1, 0, 0}}, -1, 2, 4, 2, 0.0},
        {"t^4 - 2t^2: stationary points -1, 1, 0", {{0, 0, -2, 0, 1}}, 0, 3, 4, 4, 1.0},
        {"-t^2, equal ends, interior maximum: ta", {{0, 0, -1, 0, 0}}, 1, -1, 2, 2, 1.0},
        {"-t^4, equal ends, stationary point 0 a maximum: ta", {{0, 0, 0, 0, -1}}, 1, -1, 4, 4, 1.0},
        {"t + t^3, no stationary point: the lower end, here tb", {{0, 1, 0, 1, 0}}, 2, -1, 3, 3, -1.0},
        {"t^3 - 3t on [-2, 3]: the minimum 1 ties with the end -2", {{0, -3, 0, 1, 0}}, -2, 3, 3, 3, 1.0},
        {"t^4 + t: one real stationary point -(1/4)^(1/3)", {{0, 1, 0, 0, 1}}, -2, 2, 4, 4, -0.6299605249474366},
        {"a candidate that is not a number is not taken", {{0, nan, 1, 0, 0}}, -1, 1, 4, 2, 1.0},
        {"a linear polynomial: the better end", {{1, -1, 0, 0, 0}}, 0, 2, 4, 1, 2.0},
    };
    for (const Case& c : cases) {
        int n = c.n;
        double tmin = -99.0;
        zevro::MIPOL4(c.c, c.ta, c.tb, n, tmin);
        EXPECT_EQ(n, c.trimmed) << c.what;
        EXPECT_NEAR(tmin, c.tmin, 1e-15) << c.what;
    }
}

TEST_F(ModulusMinimiserTest, PolynomialEvaluation) {
    const Vec<double, 5> c{{1, -2, 0, 0.5, 0}};
    EXPECT_EQ(zevro::POL(c, 3, 2.0), 1.0 - 4.0 + 4.0);  // 1 - 2t + 0.5t^3 at 2
    EXPECT_EQ(zevro::POL(c, 0, 2.0), 1.0);
}

// P(z) = z^2 at 1 + i: P = 2i, P' = 2 + 2i (hand values).
TEST_F(ModulusMinimiserTest, ValueGradientAndJacobianOfTheModulus) {
    ROOTPOLY.RE(3) = 1.0;
    ESTSWITCH.NROOTDEG = 2;
    const Vec<double, 2> point{{1.0, 1.0}};
    double value = 0;
    Vec<double, 2> residual, gradient;
    Mat<double, 2, 2> J;
    zevro::FUPOMN(value, residual, point);
    EXPECT_EQ(value, 4.0);
    EXPECT_EQ(residual(1), 0.0);
    EXPECT_EQ(residual(2), 2.0);
    zevro::FUDPMN(gradient, J, point);
    EXPECT_EQ(J(1, 1), 2.0);
    EXPECT_EQ(J(2, 1), 2.0);
    EXPECT_EQ(J(1, 2), -2.0);
    EXPECT_EQ(J(2, 2), 2.0);
    EXPECT_EQ(gradient(1), 8.0);
    EXPECT_EQ(gradient(2), 8.0);
}

// The Newton step of a linear polynomial is exact: the first line search
// accepts the full step and the minimiser stops one iteration later.
TEST_F(ModulusMinimiserTest, MinimiserReachesTheRootOfALinearPolynomial) {
    ROOTPOLY.RE(1) = -0.5;
    ROOTPOLY.IM(1) = -0.5;
    ROOTPOLY.RE(2) = 1.0;
    ESTSWITCH.NROOTDEG = 1;
    Vec<double, 2> point{{0.7071067811865465, 0.7071067811855475}};
    int iterations = 0, status = -1;
    double value = -1.0;
    zevro::HIBMN(point, iterations, value, 1e-8, status);
    EXPECT_NEAR(point(1), 0.5, 1e-15);
    EXPECT_NEAR(point(2), 0.5, 1e-15);
    EXPECT_LT(value, 1e-20);
    EXPECT_EQ(status, 0);
    EXPECT_LE(iterations, 2);
    EXPECT_TRUE(listing().empty());
}

TEST_F(ModulusMinimiserTest, MinimiserGivesUpAfterFiftyIterations) {
    zevro::MODELDIMS.IOUT = 0;  // the record is written whatever the output switch
    ROOTPOLY.RE(1) = 1.0;
    ROOTPOLY.RE(3) = 1.0;  // z^2 + 1
    ESTSWITCH.NROOTDEG = 2;
    Vec<double, 2> point{{0.7071067811865465, 0.7071067811855475}};
    int iterations = 0, status = 0;
    double value = -1.0;
    zevro::HIBMN(point, iterations, value, -1.0, status);  // no change of F is small enough
    EXPECT_EQ(status, 1);
    EXPECT_EQ(iterations, 50);
    EXPECT_EQ(listing(), std::vector<std::string>{" TOO MANY ITERATIONS IN HIBMN"});
    EXPECT_LT(value, 1e-20);  // the point has reached a root all the same
}

// A quadratic objective with linear residuals x - (1, 1), for the line
// search on its own; every evaluated point is noted.
std::vector<std::pair<double, double>> evaluated;

void quadratic_value(double& value, common::VecRef<double> r, common::VecRef<const double> x) {
    evaluated.emplace_back(x(1), x(2));
    r(1) = x(1) - 1.0;
    r(2) = x(2) - 1.0;
    value = r(1) * r(1) + r(2) * r(2);
}
void quadratic_derivatives(common::VecRef<double> g, common::MatRef<double> J, common::VecRef<const double> x) {
    g(1) = 2.0 * (x(1) - 1.0);
    g(2) = 2.0 * (x(2) - 1.0);
    J(1, 1) = 1.0, J(2, 1) = 0.0, J(1, 2) = 0.0, J(2, 2) = 1.0;
}
void flat_value(double& value, common::VecRef<double> r, common::VecRef<const double> x) {
    evaluated.emplace_back(x(1), x(2));
    r(1) = 1.0;
    r(2) = 0.0;
    value = 1.0;
}
void flat_derivatives(common::VecRef<double> g, common::MatRef<double> J, common::VecRef<const double>) {
    g(1) = g(2) = 0.0;
    J(1, 1) = J(2, 1) = J(1, 2) = J(2, 2) = 0.0;
}

// From (0, 0) towards (1, 1): slope -4, so the first trial is 2 * 0.5 / 4 =
// 0.25; the slope there is still -3, and the quartic model, exact for linear
// residuals, puts the next trial on the minimum at step 1, where F = 0.
TEST_F(ModulusMinimiserTest, LineSearchExtrapolatesToTheMinimum) {
    evaluated.clear();
    Vec<double, 2> point{{0.0, 0.0}};
    const Vec<double, 2> d{{1.0, 1.0}};
    double value = -1.0, step = -1.0;
    zevro::BULIMN(point, d, 0.5, value, step, 0.1, quadratic_value, quadratic_derivatives);
    EXPECT_NEAR(step, 1.0, 1e-14);
    EXPECT_NEAR(point(1), 1.0, 1e-14);
    EXPECT_NEAR(point(2), 1.0, 1e-14);
    EXPECT_LT(value, 1e-28);
    ASSERT_GE(evaluated.size(), 3u);
    EXPECT_EQ(evaluated[1], std::make_pair(0.25, 0.25));
}

// Along a direction in which F does not change the first trial step is 1;
// nothing can be gained, and the search returns the start point.
TEST_F(ModulusMinimiserTest, LineSearchWithoutSlopeTriesTheUnitStep) {
    evaluated.clear();
    Vec<double, 2> point{{0.5, 0.5}};
    const Vec<double, 2> d{{1.0, 0.0}};
    double value = -1.0, step = -1.0;
    zevro::BULIMN(point, d, 0.5, value, step, 0.1, flat_value, flat_derivatives);
    ASSERT_GE(evaluated.size(), 2u);
    EXPECT_EQ(evaluated[1], std::make_pair(1.5, 0.5));
    EXPECT_EQ(step, 0.0);
    EXPECT_EQ(point(1), 0.5);
    EXPECT_EQ(point(2), 0.5);
    EXPECT_EQ(value, 1.0);
}

}  // namespace
