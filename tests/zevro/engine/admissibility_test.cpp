// Admissibility of the ARMA polynomials by partial autocorrelations.
#include "zevro/engine/admissibility.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <limits>
#include <vector>

#include "zevro/blocks/model.hpp"
#include "zevro/blocks/reset_blocks.hpp"
#include "zevro/blocks/series.hpp"
#include "zevro/blocks/work_areas.hpp"

namespace {

using common::Vec;
using zevro::ARMAPOLY;
using zevro::MODELDIMS;

class AdmissibilityTest : public ::testing::Test {
protected:
    void SetUp() override { zevro::reset_blocks(); }
    static void orders(int p, int bp, int q, int bq) {
        MODELDIMS.P = p, MODELDIMS.BP = bp, MODELDIMS.Q = q, MODELDIMS.BQ = bq;
        MODELDIMS.NPBP = p + bp, MODELDIMS.NQBQ = q + bq;
    }
};

TEST_F(AdmissibilityTest, NoPolynomialsAreAdmissible) {
    ARMAPOLY.IADMIS = 1;
    orders(0, 0, 0, 0);
    Vec<double, 64> x;
    zevro::FIUT(x);
    EXPECT_EQ(ARMAPOLY.IADMIS, 0);
}

// Partial autocorrelations of P = 2, X = (1.2, 0.5) by hand: r2 = 0.5, then
// a1 = (1.2 - 0.5 * 1.2) / 0.75 = 0.8 = r1.
TEST_F(AdmissibilityTest, StepDownOfAnAdmissibleQuadratic) {
    orders(2, 0, 0, 0);
    Vec<double, 64> x;
    x(1) = 1.2, x(2) = 0.5;
    zevro::FIUT(x);
    EXPECT_EQ(ARMAPOLY.IADMIS, 0);
    EXPECT_DOUBLE_EQ(ARMAPOLY.THFULL(2), 0.5);
    EXPECT_DOUBLE_EQ(ARMAPOLY.THFULL(1), 0.8);
}

TEST_F(AdmissibilityTest, FailureStopsTheReductionOfThatPolynomial) {
    orders(2, 0, 0, 0);
    Vec<double, 64> x;
    x(1) = 0.5, x(2) = 1.2;
    ARMAPOLY.THFULL(1) = 99.0;
    zevro::FIUT(x);
    EXPECT_EQ(ARMAPOLY.IADMIS, 1);
    EXPECT_EQ(ARMAPOLY.THFULL(2), 1.2);
    EXPECT_EQ(ARMAPOLY.THFULL(1), 99.0);  // order 1 never reached
}

// A modulus of exactly 1 fails; a failing block does not stop the test of the
// later blocks (the regular MA block's r1 is stored after the AR failure).
TEST_F(AdmissibilityTest, EveryBlockIsTested) {
    for (double c : {-1.0, 1.0}) {
        orders(1, 0, 1, 0);
        Vec<double, 64> x;
        x(1) = c, x(2) = 0.3;
        zevro::FIUT(x);
        EXPECT_EQ(ARMAPOLY.IADMIS, 1) << c;
        EXPECT_EQ(ARMAPOLY.THFULL(1), 0.3) << c;
    }
    orders(1, 1, 1, 1);
    Vec<double, 64> x;
    x(1) = 0.5, x(2) = -1.2, x(3) = 0.4, x(4) = -0.6;  // only the seasonal AR fails
    zevro::FIUT(x);
    EXPECT_EQ(ARMAPOLY.IADMIS, 1);
    x(2) = -0.9;
    zevro::FIUT(x);
    EXPECT_EQ(ARMAPOLY.IADMIS, 0);
}

// FIUG leaves a set flag alone and tests the block at its offset.
TEST_F(AdmissibilityTest, SingleBlockTestDoesNotClearTheFlag) {
    Vec<double, 64> x;
    x(3) = 0.2;
    ARMAPOLY.IADMIS = 1;
    zevro::FIUG(x, 2, 1);
    EXPECT_EQ(ARMAPOLY.IADMIS, 1);
    ARMAPOLY.IADMIS = 0;
    zevro::FIUG(x, 2, 0);
    EXPECT_EQ(ARMAPOLY.IADMIS, 0);
}

TEST_F(AdmissibilityTest, CoefficientThatIsNotANumberFails) {
    Vec<double, 64> x;
    x(1) = std::numeric_limits<double>::quiet_NaN();
    zevro::FIUG(x, 0, 1);
    EXPECT_EQ(ARMAPOLY.IADMIS, 1);
}

TEST_F(AdmissibilityTest, ReversedCopy) {
    for (int k = 1; k <= 4; ++k) ARMAPOLY.PHIFULL(k) = k;
    zevro::POLYWORK(4) = 99.0;
    zevro::JFI(3);
    EXPECT_EQ(zevro::POLYWORK(1), 3.0);
    EXPECT_EQ(zevro::POLYWORK(2), 2.0);
    EXPECT_EQ(zevro::POLYWORK(3), 1.0);
    EXPECT_EQ(zevro::POLYWORK(4), 99.0);
}

// Polynomials built from their inverse roots: admissible exactly when every
// inverse root lies inside the unit circle (real roots and conjugate pairs,
// degrees 1 to 7, next to the circle on either side).
TEST_F(AdmissibilityTest, AgreesWithTheRootsOfThePolynomial) {
    using C = std::complex<double>;
    const std::vector<std::vector<C>> cases = {
        {0.99},
        {-1.01},
        {0.9, -0.8, 0.5},
        {0.9, -0.8, 1.02},
        {std::polar(0.98, 0.7), std::polar(0.98, -0.7)},
        {std::polar(1.01, 2.0), std::polar(1.01, -2.0), 0.3},
        {std::polar(0.95, 0.3), std::polar(0.95, -0.3), std::polar(0.9, 2.5), std::polar(0.9, -2.5), -0.97},
        {std::polar(0.95, 0.3), std::polar(0.95, -0.3), std::polar(1.005, 2.5), std::polar(1.005, -2.5), 0.2},
        {0.5, 0.5, 0.5, -0.5, 0.99, std::polar(0.8, 1.0), std::polar(0.8, -1.0)},
        {0.5, 0.5, 0.5, -0.5, 1.001, std::polar(0.8, 1.0), std::polar(0.8, -1.0)},
    };
    for (const auto& inverse_roots : cases) {
        // prod (1 - g z), expanded
        std::vector<C> p{1.0};
        bool admissible = true;
        for (const C& g : inverse_roots) {
            p.push_back(0.0);
            for (size_t k = p.size() - 1; k >= 1; --k) p[k] -= g * p[k - 1];
            admissible = admissible && std::abs(g) < 1.0;
        }
        const int n = static_cast<int>(inverse_roots.size());
        Vec<double, 64> x;
        for (int k = 1; k <= n; ++k) x(k) = p[k].real();
        orders(n, 0, 0, 0);
        zevro::FIUT(x);
        EXPECT_EQ(ARMAPOLY.IADMIS, admissible ? 0 : 1) << "degree " << n;
    }
}

}  // namespace
