// Householder least squares. References: numpy.linalg.lstsq and
// numpy.linalg.solve (python3), and the hand-worked cases of the
// factorisation's layout (a 3×1 column (3, 0, 4): s = -5, e = -40).
#include "golva/numerics/householder.hpp"

#include <gtest/gtest.h>

#include <cmath>

#include "common/units.hpp"
#include "tests/support/listing_capture.hpp"

namespace {

using common::Mat;
using common::Vec;

TEST(GolvaHous, LeastSquaresAndSquareSystems) {
    Mat<double, 625, 64> A;
    Vec<double, 64> e, d;
    Vec<double, 625> b;
    const double a[5][3] = {{2, 1, 0.5}, {1, 3, 1}, {0.5, 1, 4}, {1, 1, 1}, {0, 2, -1}};
    for (int i = 1; i <= 5; ++i) {
        for (int j = 1; j <= 3; ++j) A(i, j) = a[i - 1][j - 1];
        b(i) = i;
    }
    int flag = -1;
    golva::HOUS(A, 5, 3, e, d, flag);
    EXPECT_EQ(flag, 0);
    golva::SOLSAH(A, 5, 3, e, d, b);
    const double want[] = {-0.23904611406407142, 1.491596035052433, 0.259732797011924};  // numpy lstsq
    for (int j = 1; j <= 3; ++j) EXPECT_NEAR(b(j), want[j - 1], 1e-14);

    const double s[3][3] = {{4, 1, 2}, {1, 5, 3}, {2, 3, 6}};
    for (int i = 1; i <= 3; ++i)
        for (int j = 1; j <= 3; ++j) A(i, j) = s[i - 1][j - 1];
    b(1) = 1; b(2) = -2; b(3) = 3;
    golva::HOUS(A, 3, 3, e, d, flag);
    EXPECT_EQ(flag, 0);
    golva::SOLSAH(A, 3, 3, e, d, b);
    EXPECT_NEAR(b(1), 0.0, 1e-15);  // numpy solve: (0, -1, 1)
    EXPECT_NEAR(b(2), -1.0, 1e-15);
    EXPECT_NEAR(b(3), 1.0, 1e-15);

    // [[1, -0.5], [-1, 2]] x = (0, 1): x = (1/3, 2/3).
    A(1, 1) = 1; A(1, 2) = -0.5; A(2, 1) = -1; A(2, 2) = 2;
    b(1) = 0; b(2) = 1;
    golva::HOUS(A, 2, 2, e, d, flag);
    golva::SOLSAH(A, 2, 2, e, d, b);
    EXPECT_EQ(flag, 0);
    EXPECT_NEAR(b(1), 1.0 / 3, 1e-15);
    EXPECT_NEAR(b(2), 2.0 / 3, 1e-15);

    // The layout of one reflection: column (3, 0, 4).
    A(1, 1) = 3; A(2, 1) = 0; A(3, 1) = 4;
    b(1) = 6; b(2) = 0; b(3) = 8;
    golva::HOUS(A, 3, 1, e, d, flag);
    EXPECT_EQ(d(1), -5.0);
    EXPECT_EQ(e(1), -40.0);
    EXPECT_EQ(A(1, 1), 8.0);
    golva::SOLSAH(A, 3, 1, e, d, b);
    EXPECT_NEAR(b(1), 2.0, 1e-15);
    // A first element of exactly 0 takes s = -sqrt(sigma).
    A(1, 1) = 0; A(2, 1) = 3; A(3, 1) = 4;
    golva::HOUS(A, 3, 1, e, d, flag);
    EXPECT_EQ(d(1), -5.0);
}

TEST(GolvaHous, Flags) {
    Mat<double, 625, 64> A;
    Vec<double, 64> e, d;
    struct Case {
        double last;
        int flag;
        double dn;
    };
    // Diagonal systems: the last pivot is the value left in (2, 2).
    for (const Case c : {Case{1e-20, 2, 1e-20}, Case{0.0, 1, 0.0}, Case{1e-40, 1, 0.0}, Case{1e-10, 0, 1e-10}}) {
        SCOPED_TRACE(c.last);
        A(1, 1) = 2; A(2, 1) = 0; A(1, 2) = 0; A(2, 2) = c.last;
        int flag = -1;
        golva::HOUS(A, 2, 2, e, d, flag);
        EXPECT_EQ(flag, c.flag);
        EXPECT_EQ(std::fabs(d(2)), c.dn);
    }
    // A negligible column: flag 1, no reflection for it, the next column still reflected.
    for (int i = 1; i <= 3; ++i) { A(i, 1) = 1e-31; A(i, 2) = i; }
    int flag = 0;
    golva::HOUS(A, 3, 2, e, d, flag);
    EXPECT_EQ(flag, 1);
    EXPECT_EQ(e(1), 0.0);
    EXPECT_EQ(d(1), 0.0);
    EXPECT_NE(d(2), 0.0);
    // A huge entry: the console message and an immediate return with the matrix untouched.
    test_support::ListingCapture cap;
    A(1, 1) = 1e31; A(2, 1) = 1; A(1, 2) = 5; A(2, 2) = 6;
    golva::HOUS(A, 2, 2, e, d, flag);
    EXPECT_EQ(flag, 1);
    EXPECT_EQ(A(1, 1), 1e31);
    EXPECT_EQ(A(2, 2), 6.0);
    const auto con = cap.console();
    ASSERT_EQ(con.size(), 1u);
    EXPECT_EQ(con[0], " SCALE IN HOUSHOLDER:  9.9999999999999996E+30");  // 1e31 to 17 digits (python %.16E)
}

}  // namespace
