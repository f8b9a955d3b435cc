// The pieces of the state-space form and the Kalman filter, worked by hand
// (random walk plus noise: F = 2, gain 1/2, next P 1.5; the smoothed first
// value of two observations of it from the normal equations of
// min (y1-s1)^2 + (y2-s2)^2 + s1^2/1 + (s2-s1)^2 with s0 = 0).
#include "golva/numerics/state_space.hpp"

#include <gtest/gtest.h>

namespace {

using common::Mat;
using common::Vec;

TEST(GolvaStateSpace, TransitionRowsAndStartingEffects) {
    Vec<double, 50> d1, d2, x;
    d1(1) = 1; d1(2) = -1;
    d2(1) = 1; d2(2) = -2; d2(3) = 1;
    x(1) = 3; x(2) = 5; x(3) = 9;
    EXPECT_EQ(golva::MULFVEC(d1, 0, 1, 3, x), 9.0);
    EXPECT_EQ(golva::MULFVEC(d2, 0, 2, 3, x), 2 * 9.0 - 5.0);
    EXPECT_EQ(golva::MULFVEC(d2, 1, 1, 3, x), 13.0);  // only na + nb matters

    Mat<double, 100, 50> B;
    golva::GENB(B, 3, d1, 1);
    for (int k = 1; k <= 3; ++k) EXPECT_EQ(B(k, 1), 1.0);
    golva::GENB(B, 2, d2, 2);
    EXPECT_EQ(B(1, 1), -1.0);
    EXPECT_EQ(B(1, 2), 2.0);
    EXPECT_EQ(B(2, 1), -2.0);
    EXPECT_EQ(B(2, 2), 3.0);
}

TEST(GolvaStateSpace, XiVXiTransposed) {
    Mat<double, 50, 50> W, V;
    Vec<double, 50> xi;
    V(1, 1) = 1; V(2, 2) = 1;
    xi(1) = 1; xi(2) = 1;
    golva::MCOVINXI(W, V, 2, xi);
    EXPECT_EQ(V(1, 1), 1.0);
    EXPECT_EQ(V(1, 2), 1.0);
    EXPECT_EQ(V(2, 1), 1.0);
    EXPECT_EQ(V(2, 2), 2.0);
    Vec<double, 50> unit;
    unit(1) = 1;
    golva::MCOVINXI(W, V, 2, unit);
    EXPECT_EQ(V(2, 2), 2.0);
}

TEST(GolvaStateSpace, RandomWalkPlusNoise) {
    Mat<double, 625, 64> A, S;
    Mat<double, 50, 50> P;
    Vec<double, 50> delta, psi;
    Vec<double, 625> y;
    delta(1) = 1; delta(2) = -1;
    psi(1) = 1;
    y(1) = 2; y(2) = 4;
    P(1, 1) = 1;
    A(3, 1) = 0;  // the predicted state below the innovations of steps 1..2
    golva::CKF(A, P, y, 2, 0, 1, 1, 1, 1, delta, psi, 1.0, S, 1, 0);
    // After one step (IEND 1, state in row 2): F = 2, filtered signal y1/2, P = 1 - 2/4 + 1.
    EXPECT_EQ(A(1, 2), 2.0);
    EXPECT_EQ(S(1, 2), 1.0);
    EXPECT_EQ(P(1, 1), 1.5);
    EXPECT_EQ(A(2, 1), 1.0);  // a = T a + K e = 0 + 2/2

    // Two steps in one call: the first value is revised by the second.
    // Normal equations: [[3, -1], [-1, 2]] s = (2, 4): s1 = 8/5, s2 = 14/5.
    Mat<double, 625, 64> A2, S2;
    Mat<double, 50, 50> P2;
    P2(1, 1) = 1;
    golva::CKF(A2, P2, y, 2, 0, 1, 1, 1, 2, delta, psi, 1.0, S2, 1, 0);
    EXPECT_NEAR(S2(1, 2), 8.0 / 5, 1e-15);
    EXPECT_NEAR(S2(2, 2), 14.0 / 5, 1e-15);
    EXPECT_EQ(A2(1, 2), 2.0);  // NDP 0: column 2 receives F
}

}  // namespace
