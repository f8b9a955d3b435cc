// Gauss-Jordan solver. Expected values by hand, and a residual check of a
// well-conditioned random system.
#include "nerfa/numeric/linear_system.hpp"

#include <gtest/gtest.h>

#include <cmath>

namespace nerfa {
namespace {

TEST(NerfaLinearSystem, SmallSystemsAndThePivotRules) {
    SystemMatrix a;
    a(1, 1) = 2.0;
    a(1, 2) = 4.0;
    MLTSOL(a, 1, 1);
    EXPECT_EQ(a(1, 2), 2.0);

    SystemMatrix id;
    id(1, 1) = id(2, 2) = 1.0;
    id(1, 3) = 3.0;
    id(2, 3) = 5.0;
    MLTSOL(id, 2, 1);
    EXPECT_EQ(id(1, 3), 3.0);
    EXPECT_EQ(id(2, 3), 5.0);

    // A pivot of 1e16 eliminates nothing: its variable comes back as 0.
    SystemMatrix big;
    big(1, 1) = 1e16;
    big(1, 2) = 4.0;
    MLTSOL(big, 1, 1);
    EXPECT_EQ(big(1, 2), 0.0);

    // Row 1 has no element above 1e-30 once column 1 is taken by row 2: its
    // variable (column 2) stays 0; the other is solved.
    SystemMatrix sing;
    sing(2, 1) = 2.0;
    sing(2, 3) = 6.0;
    sing(1, 3) = 1.0;
    MLTSOL(sing, 2, 1);
    EXPECT_EQ(sing(1, 3), 3.0);
    EXPECT_EQ(sing(2, 3), 0.0);
}

TEST(NerfaLinearSystem, RowsTakenFromTheLastNeedNoDiagonalPivot) {
    // The pivot of row 2 lies in column 1: the row order of the elimination
    // and the reordering of the solutions both show. x = (1, -2, 0.5) by hand.
    SystemMatrix a;
    const double m[3][3] = {{0.0, 1.0, 2.0}, {3.0, 0.0, 1.0}, {1.0, 1.0, 0.0}};
    const double x[3] = {1.0, -2.0, 0.5};
    for (int i = 1; i <= 3; ++i) {
        double b1 = 0.0, b2 = 0.0;
        for (int j = 1; j <= 3; ++j) {
            a(i, j) = m[i - 1][j - 1];
            b1 += m[i - 1][j - 1] * x[j - 1];
            b2 += m[i - 1][j - 1] * (j == 2 ? 1.0 : 0.0);
        }
        a(i, 4) = b1;
        a(i, 5) = b2;  // second right-hand side: x = e2
    }
    MLTSOL(a, 3, 2);
    for (int j = 1; j <= 3; ++j) {
        EXPECT_NEAR(a(j, 4), x[j - 1], 1e-15) << j;
        EXPECT_NEAR(a(j, 5), j == 2 ? 1.0 : 0.0, 1e-15) << j;
    }
}

TEST(NerfaLinearSystem, LargestSystemSolvesToRoundOff) {
    const int n = 60, m = 6;
    SystemMatrix a, keep;
    unsigned s = 12345;
    auto rnd = [&] { s = s * 1103515245u + 12345u; return ((s >> 8) & 0xffff) / 65536.0 - 0.5; };
    for (int i = 1; i <= n; ++i)
        for (int j = 1; j <= n + m; ++j) a(i, j) = rnd() + (i == j ? 8.0 : 0.0);
    keep = a;
    MLTSOL(a, n, m);
    for (int r = 1; r <= m; ++r)
        for (int i = 1; i <= n; ++i) {
            double lhs = 0.0;
            for (int j = 1; j <= n; ++j) lhs += keep(i, j) * a(j, n + r);
            EXPECT_NEAR(lhs, keep(i, n + r), 1e-13) << i << " " << r;
        }
}

}  // namespace
}  // namespace nerfa
