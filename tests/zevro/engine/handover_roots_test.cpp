// The root parameterisation of the hand-over coefficients: the bounded
// parameters of a block and the coefficients they give back.
//
// Expected values by hand from the maps: one coefficient r1 = a1; two,
// r1 = a1/(1 - a2), r2 = a2 and back a1 = (1 - r2) r1; three,
// r1 = ((a1 + a2)/(1 - a3) + 1)/2, r2 = ((a1 - a2)/(1 + a3) + 1)/(r1 + 1) - 1,
// r3 = a3 and back through u = (1 - r3)(2 r1 - 1), v = (r1 + 1)(r2 + 1) - 1,
// a1 = (u + v (r3 + 1))/2, a2 = (u - v (r3 + 1))/2; a_j = -c_j. With the
// default keys a parameter beyond 0.98 XL = 0.9604 in modulus goes to its bound.
#include "zevro/engine/handover_roots.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/zevro/engine/root_test_support.hpp"
#include "zevro/blocks/series.hpp"
#include "zevro/files/file_units.hpp"

namespace {

using common::Vec;
using zevro::AUTOSET;
using zevro::MODELDIMS;
using zevro::TRANS1;
using zevro::TRANSC;

class HandoverRootsTest : public root_test::RootTest {
protected:
    void SetUp() override {
        RootTest::SetUp();
        AUTOSET.XL = 0.98;
        AUTOSET.UR = 1.0;
    }
    // The result-file stage's pair of calls on the block first .. last of x;
    // the parameters are left in y.
    static void round_trip(Vec<double, 64>& x, Vec<double, 64>& y, int first, int last) {
        TRANS1(x, 64, y, first, last);
        TRANSC(x, 64, y, first - 1, last);
    }
};

TEST_F(HandoverRootsTest, BlocksComeBackOrOnTheirBounds) {
    struct Case {
        const char* what;
        int npbp;  // autoregressive positions
        std::vector<double> block, params, back;
    };
    const Case cases[] = {
        {"AR 1 - 0.99z: r1 = 0.99 to UR", 1, {-0.99}, {1.0}, {-1.0}},
        {"MA 1 + 0.97z: r1 = -0.97 to -XL", 0, {0.97}, {-0.98}, {0.98}},
        {"AR 1 - 0.95z: inside the bounds", 1, {-0.95}, {0.95}, {-0.95}},
        {"AR 1 - 1.2z + 0.3z^2: inside", 2, {-1.2, 0.3}, {1.2 / 1.3, -0.3}, {-1.2, 0.3}},
        {"MA (1 - 0.7z)(1 - 0.8z): r1 = 1.5/1.56 to XL", 0, {-1.5, 0.56}, {0.98, -0.56}, {-1.56 * 0.98, 0.56}},
        {"AR with a2 = 1: r1 infinite, to UR", 2, {-0.5, -1.0}, {1.0, 1.0}, {0.0, -1.0}},
        {"AR (1 - 0.99z)(1 - 0.5z)(1 + 0.3z): r1 = 0.997170 to UR", 3, {-1.19, 0.048, 0.1485},
         {1.0, (1.238 / 0.8515 + 1.0) / ((1.142 / 1.1485 + 1.0) / 2.0 + 1.0) - 1.0, -0.1485},
         {-1.194730, 0.046230, 0.1485}},
    };
    for (const Case& c : cases) {
        MODELDIMS.NPBP = c.npbp == 0 ? 0 : 5;  // the block starts at position 3
        const int n = static_cast<int>(c.block.size());
        Vec<double, 64> x, y;
        y.fill(7.0);
        x(2) = 0.25;
        for (int k = 1; k <= n; ++k) x(2 + k) = c.block[k - 1];
        round_trip(x, y, 3, 2 + n);
        for (int k = 1; k <= n; ++k) {
            EXPECT_NEAR(y(2 + k), c.params[k - 1], 1e-14) << c.what << ": r" << k;
            EXPECT_NEAR(x(2 + k), c.back[k - 1], 1e-6) << c.what << ": c" << k;
        }
        EXPECT_EQ(y(2), 7.0) << c.what;
        EXPECT_EQ(y(3 + n), 7.0) << c.what;
        EXPECT_EQ(x(2), 0.25) << c.what;
    }
}

// A block is autoregressive while its positions are at most P + BP.
TEST_F(HandoverRootsTest, BoundsFollowTheKindOfEachPosition) {
    AUTOSET.XL = 0.9;
    AUTOSET.UR = 0.95;
    MODELDIMS.NPBP = 1;
    Vec<double, 64> x, y;
    x(1) = -0.99;  // AR: u = (0.99 + 0.9)/1.8 > 0.99, to UR
    x(2) = -0.99;  // MA: to XL
    x(3) = 0.99;   // MA: to -XL
    TRANS1(x, 64, y, 1, 1);
    TRANS1(x, 64, y, 2, 2);
    TRANS1(x, 64, y, 3, 3);
    EXPECT_EQ(y(1), 0.95);
    EXPECT_EQ(y(2), 0.9);
    EXPECT_EQ(y(3), -0.9);
}

TEST_F(HandoverRootsTest, BlockMayBeMappedInPlace) {
    MODELDIMS.NPBP = 2;
    Vec<double, 64> v;
    v(1) = -1.2, v(2) = 0.3;
    TRANS1(v, 64, v, 1, 2);
    EXPECT_DOUBLE_EQ(v(1), 1.2 / 1.3);
    EXPECT_DOUBLE_EQ(v(2), -0.3);
    TRANSC(v, 64, v, 0, 2);
    EXPECT_DOUBLE_EQ(v(1), -1.2);
    EXPECT_DOUBLE_EQ(v(2), 0.3);
}

// y = (1, 1, 1) gives 1 - 3z + 3z^2 - z^3 = (1 - z)^3, and (1, 1, -2) gives
// 1 - 3z^2 + 2z^3, whose check cubic z^3 - 3z + 2 has the double root 1: the
// first cubic is depressed to t^3, where Newton's steps shrink by a third
// only, the second starts on the stationary point t = -1, where the step is
// infinite. Both are reported on the console, also with the silent switch.
TEST_F(HandoverRootsTest, CubicCheckReportsOnTheConsole) {
    zevro::COMLINE.silent = 1;
    MODELDIMS.NPBP = 3;
    Vec<double, 64> x, y;
    y(1) = 1.0, y(2) = 1.0, y(3) = 1.0;
    TRANSC(x, 64, y, 0, 3);
    EXPECT_EQ(x(1), -3.0);
    EXPECT_EQ(x(2), 3.0);
    EXPECT_EQ(x(3), -1.0);
    EXPECT_EQ(console(), (std::vector<std::string>{"", "  CUBIC ITERATIONS EXCEEDED"}));

    y(3) = -2.0;
    TRANSC(x, 64, y, 0, 3);
    EXPECT_EQ(x(1), -0.0);
    EXPECT_EQ(x(2), -3.0);
    EXPECT_EQ(x(3), 2.0);
    EXPECT_EQ(console().size(), 4u);
    EXPECT_TRUE(listing().empty());
}

TEST_F(HandoverRootsTest, SettledCubicCheckIsSilent) {
    MODELDIMS.NPBP = 3;
    Vec<double, 64> x, y;
    x(1) = -1.19, x(2) = 0.048, x(3) = 0.1485;
    y(1) = 0.5, y(2) = -0.2, y(3) = 0.3;
    TRANSC(x, 64, y, 0, 3);
    x(1) = -1.19, x(2) = 0.048, x(3) = 0.1485;
    round_trip(x, y, 1, 3);
    EXPECT_TRUE(console().empty());
}

}  // namespace
