// Bringing the ARMA blocks of a parameter vector into the admissible region.
#include "zevro/engine/admissible_polynomials.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/zevro/engine/root_test_support.hpp"
#include "zevro/blocks/model.hpp"
#include "zevro/blocks/series.hpp"

namespace {

using common::Vec;
using zevro::ARMAPOLY;
using zevro::CONIN;
using zevro::CONPRE;
using zevro::MODELDIMS;

class AdmissiblePolynomialsTest : public root_test::RootTest {
protected:
    void SetUp() override {
        RootTest::SetUp();
        MODELDIMS.IOUT = 1;
    }
    static void orders(int p, int bp, int q, int bq) {
        MODELDIMS.P = p, MODELDIMS.BP = bp, MODELDIMS.Q = q, MODELDIMS.BQ = bq;
        MODELDIMS.NPBP = p + bp, MODELDIMS.NQBQ = q + bq;
    }
    static Vec<double, 64> vector(std::initializer_list<double> values) {
        Vec<double, 64> x;
        int k = 0;
        for (double v : values) x(++k) = v;
        return x;
    }
};

TEST_F(AdmissiblePolynomialsTest, AdmissibleVectorIsLeftAsItIs) {
    orders(2, 1, 1, 1);
    Vec<double, 64> x = vector({-0.3, 0.2, -0.5, 0.4, -0.6, 12.5, -7.25});
    const Vec<double, 64> given = x;
    CONPRE(x);
    EXPECT_TRUE(x == given);
    EXPECT_EQ(ARMAPOLY.IADMIS, 0);
    EXPECT_TRUE(listing().empty());
}

TEST_F(AdmissiblePolynomialsTest, EmptyBlockClearsTheFlag) {
    Vec<double, 64> x = vector({-1.5});
    ARMAPOLY.IADMIS = 1;
    CONIN(0, 0, x);
    EXPECT_EQ(ARMAPOLY.IADMIS, 0);
    EXPECT_EQ(x(1), -1.5);
}

// Hand values: 1 - 1.5B has its root 2/3 inside the circle and becomes
// 1 - B/1.5; a unit root moves to 1/0.985; the MA block 1 - 1.5B + 0.5B^2
// (roots 1 and 2) becomes (1 - 0.985B)(1 - 0.5B); the pair of inverse roots
// 1.2 exp(+-i pi/3), 1 - 1.2B + 1.44B^2, is reflected to
// 1 - (1/1.2)B + (1/1.44)B^2.
TEST_F(AdmissiblePolynomialsTest, BlocksAreReflected) {
    orders(1, 0, 0, 0);
    Vec<double, 64> x = vector({-1.5});
    CONIN(0, 1, x);
    EXPECT_DOUBLE_EQ(x(1), -1.0 / 1.5);
    EXPECT_EQ(ARMAPOLY.IADMIS, 1);  // the block needed a correction

    x = vector({-1.0});
    CONPRE(x);
    EXPECT_DOUBLE_EQ(x(1), -0.985);

    orders(1, 0, 2, 0);
    x = vector({0.5, -1.5, 0.5, 3.0});
    CONPRE(x);
    EXPECT_EQ(x(1), 0.5);
    EXPECT_NEAR(x(2), -1.485, 1e-14);
    EXPECT_NEAR(x(3), 0.4925, 1e-14);
    EXPECT_EQ(x(4), 3.0);

    orders(0, 2, 0, 0);
    x = vector({-1.2, 1.44});
    CONPRE(x);
    EXPECT_NEAR(x(1), -1.0 / 1.2, 1e-14);
    EXPECT_NEAR(x(2), 1.0 / 1.44, 1e-14);
    EXPECT_TRUE(listing().empty());
}

// Random and near-circle blocks; the expected blocks are rebuilt from the
// roots of numpy.roots, and R's polyroot puts every root of each above 1.01 in
// modulus (tests/data/conin_reference.py).
TEST_F(AdmissiblePolynomialsTest, CorrectedBlocksMatchTheReference) {
    const char* dir = std::getenv("TEST_DATA_DIR");
    std::ifstream in(std::string(dir ? dir : "data") + "/conin_reference.txt");
    ASSERT_TRUE(in);
    std::string line;
    int blocks = 0;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#') continue;
        const int n = std::stoi(line.substr(6));
        std::vector<double> given(n), want(n);
        std::getline(in, line);
        std::istringstream g(line);
        for (double& v : given) g >> v;
        std::getline(in, line);
        std::istringstream w(line);
        for (double& v : want) w >> v;

        // the block as the seasonal MA block, behind the others
        orders(1, 0, 1, n);
        Vec<double, 64> x;
        x(1) = 0.4, x(2) = -0.3;
        for (int k = 1; k <= n; ++k) x(2 + k) = given[k - 1];
        x(3 + n) = 5.0;
        CONPRE(x);
        EXPECT_EQ(x(1), 0.4);
        EXPECT_EQ(x(2), -0.3);
        for (int k = 1; k <= n; ++k) EXPECT_NEAR(x(2 + k), want[k - 1], 1e-10) << "block " << blocks + 1 << " c" << k;
        EXPECT_EQ(x(3 + n), 5.0);
        ++blocks;
    }
    EXPECT_EQ(blocks, 16);
}

// 1 - 1.5B + 0 B^2: after the root 2/3 is divided out the constant -1.5 is
// left, which has no root, so every search fails. All four blocks get the
// defaults, the blocks after it are then tested with them.
TEST_F(AdmissiblePolynomialsTest, DefaultsWhenTheRootsCannotBeFound) {
    orders(2, 0, 1, 1);
    Vec<double, 64> x = vector({-1.5, 0.0, 1.7, 0.3, 9.0});
    CONPRE(x);
    EXPECT_EQ(x(1), -0.1);
    EXPECT_EQ(x(2), -0.1);
    EXPECT_EQ(x(3), -0.2);
    EXPECT_EQ(x(4), -0.2);
    EXPECT_EQ(x(5), 9.0);
    const std::vector<std::string> lines = listing();
    const std::vector<std::string> message = {"", " SOME INITIAL VALUES CANNOT BE OBTAINED", "    DEFAULT VALUES USED  ",
                                              ""};
    const auto at = std::search(lines.begin(), lines.end(), message.begin(), message.end());
    ASSERT_NE(at, lines.end());
    EXPECT_EQ(std::count(lines.begin(), lines.end(), message[1]), 1);

    // reduced listing: the same defaults, no message
    common::units().open_scratch(7);
    MODELDIMS.IOUT = 0;
    x = vector({-1.5, 0.0, 1.7, 0.3});
    CONPRE(x);
    EXPECT_EQ(x(3), -0.2);
    const std::vector<std::string> reduced = listing();
    EXPECT_EQ(std::count(reduced.begin(), reduced.end(), message[1]), 0);
}

}  // namespace
