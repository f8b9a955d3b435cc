// Cholesky factor of the state covariance, the running determinant and the
// prediction variance of an aggregated observation.
#include "zevro/engine/cholesky.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "tests/support/listing_capture.hpp"
#include "zevro/blocks/model.hpp"
#include "zevro/blocks/reset_blocks.hpp"
#include "zevro/blocks/series.hpp"

namespace {

using zevro::ARMAPOLY;

const std::string kNotPd = " MATRIX U IS NOT POSITIVE DEFINITE";
const std::string kProblems = " PROBLEMS IN CHOLES";

class CholeskyTest : public ::testing::Test {
protected:
    void SetUp() override { zevro::reset_blocks(); }
    // The upper triangle of a symmetric matrix given by rows.
    static void load_upper(const std::vector<std::vector<double>>& p) {
        for (std::size_t i = 0; i < p.size(); ++i)
            for (std::size_t j = i; j < p.size(); ++j)
                ARMAPOLY.COV(static_cast<int>(i) + 1, static_cast<int>(j) + 1) = p[i][j];
    }
    test_support::ListingCapture cap_;
};

TEST_F(CholeskyTest, FactorsBySmallHandCases) {
    load_upper({{4}});
    EXPECT_EQ(zevro::CHOLES(1), zevro::kCholesOk);
    EXPECT_EQ(ARMAPOLY.COV(1, 1), 2.0);

    // [[4, 2], [2, 5]] = L L' with L = [[2, 0], [1, 2]]; the lower triangle is
    // not read (a value there is overwritten).
    ARMAPOLY.COV(2, 1) = -50.0;
    load_upper({{4, 2}, {2, 5}});
    EXPECT_EQ(zevro::CHOLES(2), zevro::kCholesOk);
    EXPECT_EQ(ARMAPOLY.COV(1, 1), 2.0);
    EXPECT_EQ(ARMAPOLY.COV(2, 1), 1.0);
    EXPECT_EQ(ARMAPOLY.COV(2, 2), 2.0);
    EXPECT_EQ(ARMAPOLY.COV(1, 2), 1.0);
    EXPECT_TRUE(cap_.listing().empty());
}

TEST_F(CholeskyTest, FactorOfTheLargestOrder) {
    // P = B B' + 64 I for a fixed B with entries (i*7 + j*3) mod 11 - 5: the
    // factor must reproduce P, and the copy above the diagonal is L'.
    const int n = 64;
    std::vector<std::vector<double>> p(n, std::vector<double>(n, 0.0));
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j) {
            double s = (i == j) ? 64.0 : 0.0;
            for (int k = 0; k < n; ++k) s += ((i * 7 + k * 3) % 11 - 5) * ((j * 7 + k * 3) % 11 - 5);
            p[i][j] = s;
        }
    load_upper(p);
    ASSERT_EQ(zevro::CHOLES(n), zevro::kCholesOk);
    for (int i = 1; i <= n; ++i)
        for (int j = 1; j <= n; ++j) {
            if (i < j) {
                EXPECT_EQ(ARMAPOLY.COV(i, j), ARMAPOLY.COV(j, i));
            }
            double s = 0.0;
            for (int k = 1; k <= std::min(i, j); ++k) s += ARMAPOLY.COV(i, k) * ARMAPOLY.COV(j, k);
            ASSERT_NEAR(s, p[i - 1][j - 1], 1e-10 * p[i - 1][i - 1]) << i << "," << j;
        }
}

TEST_F(CholeskyTest, SmallNegativePivotGoesOnWithItsModulus) {
    // [[1, 0], [0, -1e-12]]: the second pivot -1e-12 lies in [-1e-10, -1e-20].
    load_upper({{1, 3}, {3, 9 - 1e-12}});
    const double t = (9 - 1e-12) - 3.0 * 3.0;  // the pivot as the routine forms it
    ASSERT_LT(t, -1e-20);
    ASSERT_GT(t, -1e-10);
    EXPECT_EQ(zevro::CHOLES(2), zevro::kCholesOk);
    EXPECT_EQ(ARMAPOLY.COV(2, 2), std::sqrt(-t));
    EXPECT_EQ(ARMAPOLY.COV(1, 2), 3.0);
    const auto lines = cap_.listing();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0], kNotPd);
}

TEST_F(CholeskyTest, NotPositiveDefiniteStopsWithAFailure) {
    struct Case {
        const char* what;
        double pivot;  // P(2,2) of the 3 x 3 diag-like matrix below
    };
    const Case cases[] = {{"-1e-25", -1e-25}, {"0 before the last column", 0.0}, {"-1e-9", -1e-9}, {"-1", -1.0}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        zevro::reset_blocks();
        load_upper({{4, 0, 2}, {0, k.pivot, 5}, {2, 5, 6}});
        ARMAPOLY.COV(3, 2) = 123.0;  // the lower triangle beyond column 1 is not reached
        EXPECT_EQ(zevro::CHOLES(3), zevro::kCholesFailed);
        const auto lines = cap_.listing();
        ASSERT_EQ(lines.size(), 2u);
        EXPECT_EQ(lines[0], kNotPd);
        EXPECT_EQ(lines[1], kProblems);
        // Column 1 of L stands; the rest is as given, and no copy was made.
        EXPECT_EQ(ARMAPOLY.COV(1, 1), 2.0);
        EXPECT_EQ(ARMAPOLY.COV(2, 1), 0.0);
        EXPECT_EQ(ARMAPOLY.COV(3, 1), 1.0);
        EXPECT_EQ(ARMAPOLY.COV(3, 2), 123.0);
        EXPECT_EQ(ARMAPOLY.COV(1, 3), 2.0);
        EXPECT_EQ(ARMAPOLY.COV(2, 3), 5.0);
    }
}

TEST_F(CholeskyTest, SemidefiniteRowsGiveZeroColumnsOfTheFactor) {
    // A zero row and column inside: L = [[2, 0, 0], [0, 0, 0], [1, 0, 2]]
    // (by hand: 4 = 2^2, 2 = 2 x 1, 5 = 1 + 4). A rank-one matrix v v' with
    // v = (1, 0.3, 0.7) formed in floating point: L's first column is v and
    // the other pivots are zero to rounding. Neither is a failure; U'U gives
    // the matrix back. Only a last pivot at or below zero is still reported
    // (as for the zero last pivot below); a pivot inside is not.
    const std::vector<std::vector<double>> zero_row = {{4, 0, 2}, {0, 0, 0}, {2, 0, 5}};
    const double v[3] = {1.0, 0.3, 0.7};
    std::vector<std::vector<double>> rank_one(3, std::vector<double>(3));
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) rank_one[i][j] = v[i] * v[j];
    using Matrix = std::vector<std::vector<double>>;
    const Matrix* matrices[] = {&zero_row, &rank_one};
    for (const Matrix* m : matrices) {
        zevro::reset_blocks();
        load_upper(*m);
        const std::size_t before = cap_.listing().size();
        EXPECT_EQ(zevro::CHOLES(3), zevro::kCholesSingular);
        const auto lines = cap_.listing();
        if (m == &zero_row) EXPECT_EQ(lines.size(), before);
        EXPECT_LE(lines.size(), before + 1);
        for (std::size_t k = before; k < lines.size(); ++k) EXPECT_EQ(lines[k], kNotPd);
        for (int i = 1; i <= 3; ++i)
            for (int j = i; j <= 3; ++j) {
                double s = 0.0;
                for (int k = 1; k <= i; ++k) s += ARMAPOLY.COV(k, i) * ARMAPOLY.COV(k, j);
                EXPECT_NEAR(s, (*m)[i - 1][j - 1], 1e-15) << i << "," << j;
            }
    }
    load_upper(zero_row);
    zevro::CHOLES(3);
    EXPECT_EQ(ARMAPOLY.COV(1, 1), 2.0);
    EXPECT_EQ(ARMAPOLY.COV(2, 2), 0.0);
    EXPECT_EQ(ARMAPOLY.COV(3, 3), 2.0);
    EXPECT_EQ(ARMAPOLY.COV(1, 3), 1.0);
    EXPECT_EQ(ARMAPOLY.COV(2, 3), 0.0);
}

TEST_F(CholeskyTest, ZeroLastPivotCompletesASingularFactor) {
    // [[4, 2], [2, 1]] is positive semidefinite: L = [[2, 0], [1, 0]] with
    // L L' = P exactly.
    load_upper({{4, 2}, {2, 1}});
    EXPECT_EQ(zevro::CHOLES(2), zevro::kCholesSingular);
    EXPECT_EQ(ARMAPOLY.COV(1, 1), 2.0);
    EXPECT_EQ(ARMAPOLY.COV(2, 1), 1.0);
    EXPECT_EQ(ARMAPOLY.COV(2, 2), 0.0);
    EXPECT_EQ(ARMAPOLY.COV(1, 2), 1.0);
    const auto lines = cap_.listing();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0], kNotPd);
}

TEST_F(CholeskyTest, OrderBeyondItsCapacity) {
    // The routine holds 64 reciprocals; the state covariance has room for 150.
    for (int i = 1; i <= 65; ++i) ARMAPOLY.COV(i, i) = 1.0;
    EXPECT_EQ(zevro::CHOLES(65), zevro::kCholesTooLarge);
    const auto lines = cap_.listing();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], " CHECK MEMORY CONSTRAINTS ");
    EXPECT_EQ(lines[1], " N IN CHOLES= 65  GT  64");
    EXPECT_EQ(ARMAPOLY.COV(65, 65), 1.0);
    EXPECT_EQ(ARMAPOLY.COV(1, 1), 1.0);
}

TEST_F(CholeskyTest, UpdateRenormalises) {
    struct Case {
        double f, d, e;  // factor on (1, 0) and the expected mantissa and exponent
    };
    // Hand calculation: 3/16 = 0.1875 with 2^4; 0.001 * 256 = 0.256 with 2^-8;
    // 1 is not below 1, so 1/16 with 2^4; -2/16 with 2^4.
    const Case cases[] = {{3, 0.1875, 4}, {0.001, 0.256, -8}, {1, 0.0625, 4}, {-2, -0.125, 4}, {0.0625, 0.0625, 0}};
    for (const Case& k : cases) {
        double d = 1.0, e = 0.0;
        EXPECT_TRUE(zevro::UPDATE(d, e, k.f));
        EXPECT_DOUBLE_EQ(d, k.d) << k.f;
        EXPECT_EQ(e, k.e) << k.f;
    }
}

TEST_F(CholeskyTest, UpdateKeepsProductsBeyondTheRangeOfDoubles) {
    // 60 factors of 1e-20: the product 1e-1200 underflows a double, but
    // log2(D) + E = -1200 log2(10).
    double d = 1.0, e = 0.0;
    for (int i = 0; i < 60; ++i) ASSERT_TRUE(zevro::UPDATE(d, e, 1e-20));
    EXPECT_GE(std::fabs(d), 0.0625);
    EXPECT_LT(std::fabs(d), 1.0);
    EXPECT_EQ(std::fmod(e, 4.0), 0.0);
    EXPECT_NEAR(std::log2(d) + e, -1200.0 * std::log2(10.0), 1e-9);
    for (int i = 0; i < 120; ++i) ASSERT_TRUE(zevro::UPDATE(d, e, 1e20));
    EXPECT_NEAR(std::log2(d) + e, 1200.0 * std::log2(10.0), 1e-9);
}

TEST_F(CholeskyTest, UpdateRefusesAZeroOrNonFiniteProduct) {
    const double inf = std::numeric_limits<double>::infinity();
    for (double f : {0.0, -0.0, inf, -inf, std::numeric_limits<double>::quiet_NaN(), 5e-324}) {
        // 5e-324 (the least subnormal) times 1/16 underflows to 0.
        double d = 0.0625, e = 12.0;
        EXPECT_FALSE(zevro::UPDATE(d, e, f)) << f;
        EXPECT_EQ(d, 0.0625);
        EXPECT_EQ(e, 12.0);
    }
}

TEST_F(CholeskyTest, HtsighSumsTheLeadingBlock) {
    for (int j = 1; j <= 4; ++j)
        for (int i = 1; i <= 4; ++i) ARMAPOLY.COV(i, j) = i * 10 + j;
    EXPECT_EQ(zevro::HTSIGH(), 11.0);
    zevro::MODELDIMS.NXSTATE = 2;
    // 11+12+13 + 21+22+23 + 31+32+33
    EXPECT_EQ(zevro::HTSIGH(), 198.0);
}

// U'U = P to rounding for the factor that semidefinite_factor leaves: U upper
// triangular with a non-negative diagonal, U' in the strict lower triangle.
void expect_factor_of(const std::vector<std::vector<double>>& p, double tol) {
    const int n = static_cast<int>(p.size());
    const auto& U = ARMAPOLY.COV;
    for (int i = 1; i <= n; ++i) {
        EXPECT_GE(U(i, i), 0.0) << i;
        for (int j = 1; j < i; ++j) EXPECT_EQ(U(i, j), U(j, i)) << i << "," << j;
    }
    for (int i = 1; i <= n; ++i)
        for (int j = 1; j <= n; ++j) {
            double s = 0.0;
            for (int k = 1; k <= std::min(i, j); ++k) s += U(k, i) * U(k, j);
            EXPECT_NEAR(s, p[i - 1][j - 1], tol) << i << "," << j;
        }
}

// The state covariance of the differenced airline model, a pure moving
// average theta(B) Theta(B^12) of degree 13 (r = 14 states): P(i,j) =
// sum_k theta(i-1+k) theta(j-1+k), the Hankel matrix H(i,k) = theta(i-1+k)
// times its transpose. For a small theta its Cholesky pivots are of the order
// theta^(2k) and lost to rounding.
std::vector<std::vector<double>> airline_state_covariance(double th, double bth) {
    std::vector<double> c(14, 0.0);
    c[0] = 1.0, c[1] = th, c[12] = bth, c[13] = th * bth;
    std::vector<std::vector<double>> p(14, std::vector<double>(14, 0.0));
    for (int i = 0; i < 14; ++i)
        for (int j = 0; j < 14; ++j)
            for (int k = 0; i + k < 14 && j + k < 14; ++k) p[i][j] += c[i + k] * c[j + k];
    return p;
}

TEST_F(CholeskyTest, SemidefiniteFactorOfSmallMovingAverages) {
    // The coefficient pairs under which CHOLES stops (the square-root
    // filter then had no start): the factor holds to rounding of P's scale.
    for (auto [th, bth] : {std::pair{-0.02, -0.3}, std::pair{0.02, 0.3}, std::pair{0.01, -0.6}}) {
        SCOPED_TRACE(testing::Message() << th << ", " << bth);
        const auto p = airline_state_covariance(th, bth);
        load_upper(p);
        EXPECT_EQ(zevro::CHOLES(14), zevro::kCholesFailed);
        (void)cap_.listing();
        load_upper(p);
        EXPECT_NE(zevro::semidefinite_factor(14), zevro::kCholesFailed);
        expect_factor_of(p, 8 * 14 * std::numeric_limits<double>::epsilon() * p[0][0]);
        EXPECT_TRUE(cap_.listing().empty());
    }
}

TEST_F(CholeskyTest, SemidefiniteFactorByCases) {
    struct Case {
        const char* what;
        std::vector<std::vector<double>> p;
        int result;
        std::vector<std::vector<double>> u;  // the factor where it is unique
    };
    const double s2 = std::sqrt(2.0);
    const Case cases[] = {
        // Hand factors: [[4, 2], [2, 5]] = U'U, U = [[2, 1], [0, 2]] (the
        // pivot order, 5 first, does not change the unique factor).
        {"definite", {{4, 2}, {2, 5}}, zevro::kCholesOk, {{2, 1}, {0, 2}}},
        // a a' + b b', a = (1, 1, 0), b = (1, -1, 0): 2 on the leading
        // diagonal, the third state without variance: U = [[s2, 0, 0],
        // [0, s2, 0], 0].
        {"rank 2 of 3", {{2, 0, 0}, {0, 2, 0}, {0, 0, 0}}, zevro::kCholesSingular, {{s2, 0, 0}, {0, s2, 0}, {0, 0, 0}}},
        // a a', a = (1, 2, 0, 1) plus b b', b = (0, 1, 1, -1): rank 2 of 4.
        {"rank 2 of 4", {{1, 2, 0, 1}, {2, 5, 1, 1}, {0, 1, 1, -1}, {1, 1, -1, 2}}, zevro::kCholesSingular, {}},
        {"zero", {{0, 0}, {0, 0}}, zevro::kCholesSingular, {{0, 0}, {0, 0}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        zevro::reset_blocks();
        load_upper(c.p);
        const int n = static_cast<int>(c.p.size());
        EXPECT_EQ(zevro::semidefinite_factor(n), c.result);
        expect_factor_of(c.p, 1e-14);
        for (std::size_t i = 0; i < c.u.size(); ++i)
            for (std::size_t j = i; j < c.u.size(); ++j)
                EXPECT_NEAR(ARMAPOLY.COV(static_cast<int>(i) + 1, static_cast<int>(j) + 1), c.u[i][j], 4e-15);
        // The rows beyond the rank are zero: here the last one.
        if (c.result == zevro::kCholesSingular) {
            EXPECT_EQ(ARMAPOLY.COV(n, n), 0.0);
        }
    }
    EXPECT_TRUE(cap_.listing().empty());
}

TEST_F(CholeskyTest, SemidefiniteFactorRefusesAnIndefiniteMatrix) {
    // Eigenvalues 3 and -1 (an inadmissible model's "covariance"): the
    // messages of CHOLES, and no factor. A negative diagonal alone too.
    for (const auto& p : {std::vector<std::vector<double>>{{1, 2}, {2, 1}},
                          std::vector<std::vector<double>>{{1, 0}, {0, -1e-6}}}) {
        (void)cap_.listing();
        zevro::reset_blocks();
        load_upper(p);
        EXPECT_EQ(zevro::semidefinite_factor(2), zevro::kCholesFailed);
        EXPECT_EQ(cap_.listing(), (std::vector<std::string>{kNotPd, kProblems}));
    }
    (void)cap_.listing();
    EXPECT_EQ(zevro::semidefinite_factor(65), zevro::kCholesTooLarge);
    const auto lines = cap_.listing();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[1], " N IN CHOLES= 65  GT  64");
}

}  // namespace
