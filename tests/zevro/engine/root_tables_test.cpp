// Root tables: the inverse roots of the model polynomials, their printed rows,
// the unit-root counts and the block of the model's roots.
//
// Expected rows: written by gfortran with the same formats and values
// ((I3,5X,4(G11.5,1X),4X,A6), (I3,1X,5F12.7), (I3,1X,4F12.7,3X,A6)).
#include "zevro/engine/root_tables.hpp"

#include <gtest/gtest.h>

#include <complex>
#include <limits>
#include <string>
#include <vector>

#include "tests/zevro/engine/root_test_support.hpp"
#include "zevro/blocks/series.hpp"

namespace {

using common::Vec;
using Complex = std::complex<double>;
using Lines = std::vector<std::string>;
using zevro::MODELDIMS;
using zevro::MODELROOTS;
using zevro::PROOT;
using zevro::ROOTLIST;
using zevro::ROOTPR;

// The listing, with the sign of an imaginary part that prints as zero
// dropped: the search leaves real roots with imaginary parts of the order of
// 1e-17 of either sign, which F12.7 writes as 0.0000000 or -0.0000000.
Lines unsigned_zeros(Lines lines) {
    for (std::string& line : lines)
        if (line.size() >= 28 && line.compare(16, 12, "  -0.0000000") == 0) line.replace(16, 12, "   0.0000000");
    return lines;
}

const char* const kHeader = " NO.     REAL P.     IMAG.P.     MODULUS    ARGUMENT      PERIOD";

class RootTablesTest : public root_test::RootTest {
protected:
    void SetUp() override {
        RootTest::SetUp();
        MODELDIMS.IOUT = 1;
        MODELDIMS.IROOT = 1;
    }
    static void orders(int p, int bp, int q, int bq) {
        MODELDIMS.P = p, MODELDIMS.BP = bp, MODELDIMS.Q = q, MODELDIMS.BQ = bq;
        MODELDIMS.NPBP = p + bp, MODELDIMS.NQBQ = q + bq;
    }
};

// 1 - B + 0.5B^2: inverse roots 0.5 -+ 0.5i (roots of z^2 - z + 0.5), modulus
// sqrt(1/2), arguments -+45 degrees, periods -+8. The search from the first
// quadrant finds 0.5 + 0.5i first and stores it last; the pair keeps that
// order under the sort by modulus.
TEST_F(RootTablesTest, RowsOfAComplexPair) {
    const Vec<double, 64> a{{-1.0, 0.5}};
    zevro::ESTSWITCH.NROOTDEG = 17;
    int count = -1;
    double largest = 0.0;
    ROOTPR(a, 0, 2, count, 1, 0.0, largest);
    EXPECT_EQ(listing(), (Lines{"  1    0.5000000  -0.5000000   0.7071068 -45.0000000  -8.0000000",
                                "  2    0.5000000   0.5000000   0.7071068  45.0000000   8.0000000"}));
    EXPECT_EQ(count, 0);  // not near the real axis
    EXPECT_EQ(largest, -9999.0);
    EXPECT_NEAR(ROOTLIST(1).imag(), -0.5, 1e-15);
    EXPECT_EQ(zevro::ESTSWITCH.NROOTDEG, 17);  // the degree cell is restored
}

// 1 - 1.97B + 0.97B^2 = (1 - B)(1 - 0.97B): inverse roots 0.97 and 1.
TEST_F(RootTablesTest, UnitRootCounts) {
    const Vec<double, 64> a{{0.3, -1.97, 0.97}};
    int count = -1;
    double largest = 0.0;
    ROOTPR(a, 1, 2, count, 0, 0.96, largest);
    EXPECT_EQ(count, 2);
    EXPECT_EQ(largest, -9999.0);
    ROOTPR(a, 1, 2, count, 0, 0.99, largest);
    EXPECT_EQ(count, 1);
    EXPECT_NEAR(largest, 0.97, 1e-12);
    EXPECT_TRUE(listing().empty());

    // with the rows at full listing: real roots get a text in place of a period
    ROOTPR(a, 1, 2, count, 1, 0.99, largest);
    EXPECT_EQ(unsigned_zeros(listing()), (Lines{"  1    0.9700000   0.0000000   0.9700000   0.0000000      -  ",
                                "  2    1.0000000   0.0000000   1.0000000   0.0000000      -  "}));
}

TEST_F(RootTablesTest, CountsOfLowDegreesAndNegativeRoots) {
    int count = -1;
    double largest = 0.0;
    const Vec<double, 64> a{{-0.5, 0.8, 1.3, 0.4}};
    ROOTPR(a, 0, 1, count, 0, 0.4, largest);  // 1 - 0.5B: inverse root 0.5
    EXPECT_EQ(count, 1);
    EXPECT_EQ(ROOTLIST(1), Complex(0.5, 0.0));
    ROOTPR(a, 0, 1, count, 0, 0.6, largest);
    EXPECT_EQ(count, 0);
    EXPECT_EQ(largest, 0.5);
    ROOTPR(a, 1, 1, count, 0, 0.0, largest);  // 1 + 0.8B: a negative root is never counted
    EXPECT_EQ(count, 0);
    EXPECT_EQ(largest, -9999.0);
    ROOTPR(a, 2, 2, count, 1, 0.0, largest);  // (1 + 0.5B)(1 + 0.8B)
    EXPECT_EQ(count, 0);
    EXPECT_EQ(largest, -9999.0);
    EXPECT_EQ(unsigned_zeros(listing()), (Lines{"  1   -0.5000000   0.0000000   0.5000000 180.0000000     2.0 ",
                                "  2   -0.8000000   0.0000000   0.8000000 180.0000000     2.0 "}));
    ROOTPR(a, 0, 0, count, 1, 0.0, largest);
    EXPECT_EQ(count, 0);
    EXPECT_EQ(largest, -9999.0);
}

TEST_F(RootTablesTest, RootsNotFoundGiveNoCountAndNoRows) {
    const Vec<double, 64> a{{std::numeric_limits<double>::quiet_NaN(), 0.5}};
    int count = -1;
    double largest = 0.0;
    ROOTPR(a, 0, 2, count, 1, 0.0, largest);
    EXPECT_EQ(count, 0);
    EXPECT_EQ(largest, -9999.0);
    for (const std::string& line : listing()) EXPECT_EQ(line, " TOO MANY ITERATIONS IN HIBMN");
}

// Regular AR 1 - 0.5B, seasonal AR 1 + 0.5B^s, regular MA 1 - B + 0.5B^2,
// seasonal MA 1 + 0 B^s.
TEST_F(RootTablesTest, TablesOfAModel) {
    orders(1, 1, 2, 1);
    const Vec<double, 64> a{{-0.5, 0.5, -1.0, 0.5, 0.0}};
    PROOT(a, 1);
    const Lines want = {
        " ",
        " ",
        " REGULAR AR INVERSE ROOTS ARE ",
        kHeader,
        "  1     0.50000      0.0000     0.50000      0.0000            -  ",
        " ",
        " SEASONAL AR INVERSE ROOTS ARE ",
        kHeader,
        "  1     -.50000      0.0000     0.50000      180.00           2.0 ",
        " ",
        " REGULAR MA INVERSE ROOTS ARE ",
        kHeader,
        "  1    0.5000000  -0.5000000   0.7071068 -45.0000000  -8.0000000",
        "  2    0.5000000   0.5000000   0.7071068  45.0000000   8.0000000",
        " ",
        " SEASONAL MA INVERSE ROOTS ARE ",
        kHeader,
        "  1     -0.0000      0.0000      0.0000      90.000            -  ",
    };
    EXPECT_EQ(listing(), want);
    EXPECT_EQ(MODELROOTS(1), Complex(0.5, 0.0));
    EXPECT_EQ(MODELROOTS(2), Complex(-0.5, 0.0));
    EXPECT_NEAR(MODELROOTS(3).real(), 0.5, 1e-15);
    EXPECT_NEAR(MODELROOTS(3).imag(), -0.5, 1e-15);
    EXPECT_NEAR(MODELROOTS(4).imag(), 0.5, 1e-15);
    EXPECT_EQ(MODELROOTS(5), Complex(0.0, 0.0));
}

TEST_F(RootTablesTest, QuietTablesKeepTheirDegreeOneRows) {
    orders(2, 0, 1, 0);
    const Vec<double, 64> a{{-1.0, 0.5, -0.5}};
    PROOT(a, 0);
    const Lines want = {
        " ", " ", " REGULAR AR INVERSE ROOTS ARE ", kHeader,
        " ", " REGULAR MA INVERSE ROOTS ARE ", kHeader,
        "  1     0.50000      0.0000     0.50000      0.0000            -  ",
    };
    EXPECT_EQ(listing(), want);
    EXPECT_NEAR(MODELROOTS(2).imag(), 0.5, 1e-15);
    EXPECT_EQ(MODELROOTS(3), Complex(0.5, 0.0));
}

TEST_F(RootTablesTest, ReducedListingStillKeepsTheRoots) {
    MODELDIMS.IOUT = 0;
    orders(1, 0, 0, 0);
    const Vec<double, 64> a{{-0.25}};
    PROOT(a, 1);
    EXPECT_TRUE(listing().empty());
    EXPECT_EQ(MODELROOTS(1), Complex(0.25, 0.0));
}

TEST_F(RootTablesTest, NothingWithoutTheRootKeyOrWithoutPolynomials) {
    MODELROOTS(1) = Complex(7.0, 7.0);
    orders(1, 0, 0, 0);
    const Vec<double, 64> a{{-0.25}};
    for (int iroot : {2, 0, -1}) {
        MODELDIMS.IROOT = iroot;
        PROOT(a, 1);
    }
    EXPECT_TRUE(listing().empty());
    EXPECT_EQ(MODELROOTS(1), Complex(7.0, 7.0));

    MODELDIMS.IROOT = 1;
    orders(0, 0, 0, 0);
    PROOT(a, 1);
    EXPECT_EQ(listing(), Lines{" "});
    EXPECT_EQ(MODELROOTS(1), Complex(7.0, 7.0));
}

}  // namespace
