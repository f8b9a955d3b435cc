// Householder least squares on the shared work matrix.
//
// The random systems come from a 64-bit linear congruential generator
// (x := x * 6364136223846793005 + 1442695040888963407 mod 2^64, value
// 2 * (x >> 11) / 2^53 - 1), filled column by column and then the right-hand
// side; the same generator in Python gave the numpy reference values
// (numpy 1.24.2: linalg.lstsq for x, abs(diag(linalg.qr(A, "r"))) for |R(j,j)|).
#include "zevro/engine/householder.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/listing_capture.hpp"
#include "zevro/blocks/model.hpp"
#include "zevro/blocks/outliers.hpp"
#include "zevro/blocks/reset_blocks.hpp"
#include "zevro/blocks/series.hpp"
#include "zevro/blocks/work_areas.hpp"
#include "zevro/modelling/concentrated_regression.hpp"

namespace {

using zevro::OUTLWORK;
using zevro::TVALUES;
using zevro::WORKMAT;

class Lcg {
public:
    explicit Lcg(std::uint64_t seed) : x_(seed) {}
    double next() {
        x_ = x_ * 6364136223846793005ULL + 1442695040888963407ULL;
        return 2.0 * (static_cast<double>(x_ >> 11) * (1.0 / 9007199254740992.0)) - 1.0;
    }

private:
    std::uint64_t x_;
};

// A dense m x n matrix by columns and a right-hand side.
struct System {
    int m = 0, n = 0;
    std::vector<double> a, b;
    double A(int i, int j) const { return a[(i - 1) + static_cast<std::size_t>(j - 1) * m]; }
    double& A(int i, int j) { return a[(i - 1) + static_cast<std::size_t>(j - 1) * m]; }
};

System random_system(int m, int n, std::uint64_t seed) {
    System s;
    s.m = m;
    s.n = n;
    s.a.resize(static_cast<std::size_t>(m) * n);
    Lcg g(seed);
    for (int j = 1; j <= n; ++j)
        for (int i = 1; i <= m; ++i) s.A(i, j) = g.next();
    for (int i = 1; i <= m; ++i) s.b.push_back(g.next());
    return s;
}

void load(const System& s) {
    for (int j = 1; j <= s.n; ++j)
        for (int i = 1; i <= s.m; ++i) WORKMAT(i, j) = s.A(i, j);
}

// R(i, j) of an n-column factor from the packed work vector.
double packed_R(int i, int j, int n) {
    if (i > j) return 0.0;
    if (i == j) return OUTLWORK.WORK(i);
    const int d = j - i;
    return OUTLWORK.WORK(i + d * n - d * (d - 1) / 2);
}

double max_abs_entry(const System& s) {
    double x = 0.0;
    for (double v : s.a) x = std::max(x, std::fabs(v));
    return x;
}

class HouseholderTest : public ::testing::Test {
protected:
    void SetUp() override { zevro::reset_blocks(); }

    // Factorises s in mode 1 and checks the thin QR: Q'Q = I and Q R = A.
    static void expect_thin_qr(const System& s, int band, double tol) {
        load(s);
        int flag = band;
        zevro::HOUS(s.m, s.n, 1, flag);
        ASSERT_EQ(flag, 0);
        for (int a = 1; a <= s.n; ++a)
            for (int b = 1; b <= s.n; ++b) {
                double q = 0.0;
                for (int i = 1; i <= s.m; ++i) q += WORKMAT(i, a) * WORKMAT(i, b);
                ASSERT_NEAR(q, a == b ? 1.0 : 0.0, tol) << "Q'Q(" << a << "," << b << ")";
            }
        const double scale = max_abs_entry(s);
        for (int j = 1; j <= s.n; ++j)
            for (int i = 1; i <= s.m; ++i) {
                double v = 0.0;
                for (int k = 1; k <= j; ++k) v += WORKMAT(i, k) * packed_R(k, j, s.n);
                ASSERT_NEAR(v, s.A(i, j), tol * scale) << "(QR)(" << i << "," << j << ")";
            }
    }
};

TEST_F(HouseholderTest, SolvesATallSystemAsNumpyDoes) {
    const System s = random_system(12, 5, 7);
    const double x[] = {0.18698594946664793, -0.20885871159254088, 0.18946610932483052,
                        -0.3214749307662075, 0.456860411239451};
    const double r[] = {1.9354087027173923, 2.2956534375078066, 1.7889117609556044,
                        2.1599826868684135, 1.903110743290477};
    load(s);
    int flag = s.m;
    zevro::HOUS(s.m, s.n, 1, flag);
    EXPECT_EQ(flag, 0);
    std::vector<double> b = s.b;
    zevro::SOLSAH(s.m, s.n, common::VecRef<double>(b.data(), s.m));
    for (int j = 1; j <= 5; ++j) {
        EXPECT_NEAR(b[j - 1], x[j - 1], 1e-12 * std::fabs(x[j - 1])) << j;
        EXPECT_NEAR(std::fabs(OUTLWORK.WORK(j)), r[j - 1], 1e-12 * r[j - 1]) << j;
    }
    for (int i = 6; i <= 12; ++i) EXPECT_EQ(b[i - 1], s.b[i - 1]);  // rows beyond n unchanged
}

TEST_F(HouseholderTest, SolvesTheLargestSystemAsNumpyDoes) {
    const char* dir = std::getenv("TEST_DATA_DIR");
    ASSERT_NE(dir, nullptr);
    std::ifstream in(std::string(dir) + "/householder_689x64.txt");
    ASSERT_TRUE(in.good());
    std::vector<double> x, r;
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#') continue;
        std::istringstream f(line);
        double xj = 0, rj = 0;
        f >> xj >> rj;
        x.push_back(xj);
        r.push_back(rj);
    }
    ASSERT_EQ(x.size(), 64u);

    const System s = random_system(689, 64, 2024);
    load(s);
    int flag = 689;
    zevro::HOUS(689, 64, 1, flag);
    EXPECT_EQ(flag, 0);
    std::vector<double> b = s.b;
    zevro::SOLSAH(689, 64, common::VecRef<double>(b.data(), 689));
    for (int j = 1; j <= 64; ++j) {
        EXPECT_NEAR(b[j - 1], x[j - 1], 1e-12 * std::fabs(x[j - 1]) + 1e-15) << j;
        EXPECT_NEAR(std::fabs(OUTLWORK.WORK(j)), r[j - 1], 1e-12 * r[j - 1]) << j;
    }
    // The solution satisfies the normal equations A'(b - A x) = 0.
    std::vector<double> res = s.b;
    for (int j = 1; j <= 64; ++j)
        for (int i = 1; i <= 689; ++i) res[i - 1] -= s.A(i, j) * b[j - 1];
    for (int j = 1; j <= 64; ++j) {
        double g = 0.0;
        for (int i = 1; i <= 689; ++i) g += s.A(i, j) * res[i - 1];
        EXPECT_NEAR(g, 0.0, 1e-11) << j;
    }
}

TEST_F(HouseholderTest, ModeOneBuildsTheThinOrthogonalFactor) {
    struct Case { int m, n; std::uint64_t seed; };
    const Case cases[] = {{1, 1, 3}, {2, 2, 4}, {7, 7, 5}, {9, 4, 6}, {64, 64, 8}, {300, 17, 9}};
    for (const Case& k : cases) {
        SCOPED_TRACE(testing::Message() << k.m << " x " << k.n);
        expect_thin_qr(random_system(k.m, k.n, k.seed), k.m, 1e-13);
    }
}

TEST_F(HouseholderTest, SquareSystemsReflectAllButTheLastColumn) {
    // A = [[3, 1], [4, 2]]: sigma2 = 25, s = -5, beta = 1/(-15 - 25) = -1/40,
    // W(1,1) = 8; column 2: g = -(8 + 8)/40 = -0.4, giving (1 - 3.2, 2 - 1.6)
    // = (-2.2, 0.4). R = [[-5, -2.2], [0, 0.4]]; Q = H1 =
    // [[1 - 64/40, -32/40], [-32/40, 1 - 16/40]] = [[-0.6, -0.8], [-0.8, 0.6]].
    WORKMAT(1, 1) = 3;
    WORKMAT(2, 1) = 4;
    WORKMAT(1, 2) = 1;
    WORKMAT(2, 2) = 2;
    TVALUES(2) = 77.0;
    int flag = 2;
    zevro::HOUS(2, 2, 1, flag);
    EXPECT_EQ(flag, 0);
    EXPECT_DOUBLE_EQ(OUTLWORK.WORK(1), -5.0);
    EXPECT_DOUBLE_EQ(OUTLWORK.WORK(2), 0.4);   // R(2,2), read before Q overwrites W(2,2)
    EXPECT_DOUBLE_EQ(OUTLWORK.WORK(3), -2.2);  // R(1,2)
    EXPECT_DOUBLE_EQ(TVALUES(1), -1.0 / 40.0);
    EXPECT_EQ(TVALUES(2), 77.0);               // one reflection only
    EXPECT_DOUBLE_EQ(WORKMAT(1, 1), -0.6);
    EXPECT_DOUBLE_EQ(WORKMAT(2, 1), -0.8);
    EXPECT_DOUBLE_EQ(WORKMAT(1, 2), -0.8);
    EXPECT_DOUBLE_EQ(WORKMAT(2, 2), 0.6);
    // 3x + y = 5, 4x + 2y = 8: x = 1, y = 2. Then a second right-hand side
    // with the same factor: 3x + y = 1, 4x + 2y = 0: x = 1, y = -2.
    double b[2] = {5, 8};
    zevro::SOLSAH(2, 2, common::VecRef<double>(b, 2));
    EXPECT_NEAR(b[0], 1.0, 1e-15);
    EXPECT_NEAR(b[1], 2.0, 1e-15);
    double c[2] = {1, 0};
    zevro::SOLSAH(2, 2, common::VecRef<double>(c, 2));
    EXPECT_NEAR(c[0], 1.0, 1e-15);
    EXPECT_NEAR(c[1], -2.0, 1e-15);
}

TEST_F(HouseholderTest, SingularSquareSystemsSetTheFlag) {
    // [[1, 2], [0, 0]]: beta = -1/2, v = (2, 0); column 2 becomes (-2, 0),
    // so R(2,2) = 0 exactly: flag 1 in mode 1. Q = H1 = diag(-1, 1).
    WORKMAT(1, 1) = 1;
    WORKMAT(1, 2) = 2;
    int flag = 2;
    zevro::HOUS(2, 2, 1, flag);
    EXPECT_EQ(flag, 1);
    EXPECT_EQ(OUTLWORK.WORK(2), 0.0);
    EXPECT_EQ(WORKMAT(1, 1), -1.0);
    EXPECT_EQ(WORKMAT(2, 2), 1.0);
    EXPECT_EQ(WORKMAT(1, 2), 0.0);

    // 1 x 1: W(1,1) becomes 1, R(1,1) is the element; a zero element sets
    // the flag. SOLSAH divides by R(1,1).
    zevro::reset_blocks();
    WORKMAT(1, 1) = -4;
    flag = 1;
    zevro::HOUS(1, 1, 1, flag);
    EXPECT_EQ(flag, 0);
    EXPECT_EQ(OUTLWORK.WORK(1), -4.0);
    EXPECT_EQ(WORKMAT(1, 1), 1.0);
    double b = 2;
    zevro::SOLSAH(1, 1, common::VecRef<double>(&b, 1));
    EXPECT_EQ(b, -0.5);
    WORKMAT(1, 1) = 1e-31;
    flag = 1;
    zevro::HOUS(1, 1, 1, flag);
    EXPECT_EQ(flag, 1);
    EXPECT_EQ(OUTLWORK.WORK(1), 0.0);

    // In mode 0 the last diagonal element of a square system is not tested.
    WORKMAT(1, 1) = 1;
    WORKMAT(2, 1) = 0;
    WORKMAT(1, 2) = 2;
    WORKMAT(2, 2) = 0;
    flag = 2;
    zevro::HOUS(2, 2, 0, flag);
    EXPECT_EQ(flag, 0);
}

TEST_F(HouseholderTest, NegligibleColumnIsSkipped) {
    // Column 2 of a 5 x 3 system is zero but for 1e-31: flag 1, R(2,2) and
    // beta_2 are 0, the column is left as it is, and column 3 is still
    // reflected from its own diagonal row, so Q R = A and Q'Q = I hold with
    // Q = H1 H3.
    System s = random_system(5, 3, 11);
    for (int i = 1; i <= 5; ++i) s.A(i, 2) = 0.0;
    s.A(4, 2) = 1e-31;
    load(s);
    int flag = 5;
    zevro::HOUS(5, 3, 1, flag);
    EXPECT_EQ(flag, 1);
    EXPECT_EQ(OUTLWORK.WORK(2), 0.0);
    EXPECT_EQ(TVALUES(2), 0.0);
    EXPECT_NE(OUTLWORK.WORK(3), 0.0);
    for (int j = 1; j <= 3; ++j)
        for (int i = 1; i <= 5; ++i) {
            double v = 0.0;
            for (int k = 1; k <= j; ++k) v += WORKMAT(i, k) * packed_R(k, j, 3);
            EXPECT_NEAR(v, s.A(i, j), 1e-14) << i << "," << j;
        }
    for (int a = 1; a <= 3; ++a)
        for (int b = 1; b <= 3; ++b) {
            double q = 0.0;
            for (int i = 1; i <= 5; ++i) q += WORKMAT(i, a) * WORKMAT(i, b);
            EXPECT_NEAR(q, a == b ? 1.0 : 0.0, 1e-14);
        }

    // A negligible first column is left exactly as it is, and column 2 is
    // reflected from row 2 on, so its row 1 keeps the given value: R(1,2) = A(1,2).
    System t = random_system(5, 3, 11);
    for (int i = 1; i <= 5; ++i) t.A(i, 1) = 0.0;
    t.A(4, 1) = 1e-31;
    load(t);
    flag = 5;
    zevro::HOUS(5, 3, 0, flag);
    EXPECT_EQ(flag, 1);
    EXPECT_EQ(WORKMAT(4, 1), 1e-31);
    EXPECT_EQ(WORKMAT(1, 1), 0.0);
    EXPECT_EQ(OUTLWORK.WORK(1), 0.0);
    EXPECT_EQ(TVALUES(1), 0.0);
    EXPECT_EQ(packed_R(1, 2, 3), t.A(1, 2));
    EXPECT_EQ(packed_R(1, 3, 3), t.A(1, 3));
}

TEST_F(HouseholderTest, TooLargeColumnStopsAtOnce) {
    // Column 1 = (2, 0, 0, 0): its reflection is diag(-1, 1, 1, 1), so the
    // element -1e30 of column 2 reaches step 2 as it was given.
    test_support::ListingCapture cap;
    System s = random_system(4, 3, 12);
    for (int i = 1; i <= 4; ++i) s.A(i, 1) = (i == 1) ? 2.0 : 0.0;
    s.A(3, 2) = -1e30;
    load(s);
    OUTLWORK.WORK.fill(7.0);
    int flag = 4;
    zevro::HOUS(4, 3, 1, flag);
    EXPECT_EQ(flag, 1);
    const auto lines = cap.listing();
    ASSERT_EQ(lines.size(), 1u);
    const std::string head = " SCALE IN HOUSHOLDER: ";
    ASSERT_EQ(lines[0].substr(0, head.size()), head);
    EXPECT_EQ(std::stod(lines[0].substr(head.size())), 1e30);
    // Column 1 was factorised; columns 2 and 3 had only reflection 1 applied
    // (row 1 negated), and nothing else went into the packed factor.
    EXPECT_EQ(OUTLWORK.WORK(1), -2.0);
    for (int p = 2; p <= 6; ++p) EXPECT_EQ(OUTLWORK.WORK(p), 7.0) << p;
    for (int j = 2; j <= 3; ++j) {
        EXPECT_DOUBLE_EQ(WORKMAT(1, j), -s.A(1, j));
        for (int i = 2; i <= 4; ++i) EXPECT_EQ(WORKMAT(i, j), s.A(i, j));
    }

    // A column that has overflowed is reported in words, not as Infinity.
    System inf = s;
    inf.A(2, 1) = -HUGE_VAL;
    load(inf);
    flag = 4;
    zevro::HOUS(4, 3, 1, flag);
    EXPECT_EQ(flag, 1);
    EXPECT_EQ(cap.listing(), std::vector<std::string>{" SCALE IN HOUSHOLDER: NOT FINITE"});

    // Just below the bound the column is factorised and nothing is written.
    s.A(3, 2) = 9.9e29;
    load(s);
    flag = 4;
    zevro::HOUS(4, 3, 0, flag);
    EXPECT_EQ(flag, 0);
    EXPECT_TRUE(cap.listing().empty());
}

TEST_F(HouseholderTest, ModeZeroLeavesTheReflectionsForTheCaller) {
    // H_n ... H_1 b with beta_j from TVALUES and v_j from column j gives Q'b,
    // whose first n elements solved against R give the least-squares solution.
    const System s = random_system(12, 5, 7);
    load(s);
    int flag = 12;
    zevro::HOUS(12, 5, 0, flag);
    ASSERT_EQ(flag, 0);
    std::vector<double> c = s.b;
    for (int j = 1; j <= 5; ++j) {
        double g = 0.0;
        for (int i = j; i <= 12; ++i) g += WORKMAT(i, j) * c[i - 1];
        g *= TVALUES(j);
        for (int i = j; i <= 12; ++i) c[i - 1] += g * WORKMAT(i, j);
    }
    // R stands also in the strict upper part of W.
    for (int j = 2; j <= 5; ++j)
        for (int i = 1; i < j; ++i) EXPECT_EQ(WORKMAT(i, j), packed_R(i, j, 5));
    for (int k = 5; k >= 1; --k) {
        double t = c[k - 1];
        for (int j = k + 1; j <= 5; ++j) t -= packed_R(k, j, 5) * c[j - 1];
        c[k - 1] = t / packed_R(k, k, 5);
    }
    const double x[] = {0.18698594946664793, -0.20885871159254088, 0.18946610932483052,
                        -0.3214749307662075, 0.456860411239451};  // numpy, as above
    for (int j = 1; j <= 5; ++j) EXPECT_NEAR(c[j - 1], x[j - 1], 1e-12) << j;
}

TEST_F(HouseholderTest, BandOfOneSubdiagonal) {
    // An upper triangular matrix with one subdiagonal, factorised with band 1
    // and with band m, gives the same R up to rounding; with band 1 Q R = A.
    const int n = 8;
    System s = random_system(n, n, 13);
    for (int j = 1; j <= n; ++j)
        for (int i = j + 2; i <= n; ++i) s.A(i, j) = 0.0;
    load(s);
    int flag = 1;
    zevro::HOUS(n, n, 0, flag);
    EXPECT_EQ(flag, 0);
    std::vector<double> band1(OUTLWORK.WORK.data(), OUTLWORK.WORK.data() + n * (n + 1) / 2);
    load(s);
    flag = n;
    zevro::HOUS(n, n, 0, flag);
    for (int p = 1; p <= n * (n + 1) / 2; ++p) EXPECT_NEAR(OUTLWORK.WORK(p), band1[p - 1], 1e-14) << p;
    expect_thin_qr(s, 1, 1e-14);
}

TEST_F(HouseholderTest, SolveWithFewerRowsThanFactorised) {
    // The search factorises its system with damping rows appended and solves
    // with m equal to the residual count: the right-hand side is zero in the
    // rows beyond. The solution must satisfy A'(b0 - A x) = 0, b0 being b
    // padded with zeros.
    const System s = random_system(15, 4, 17);
    load(s);
    int flag = 15;
    zevro::HOUS(15, 4, 1, flag);
    std::vector<double> b(s.b.begin(), s.b.begin() + 11);
    zevro::SOLSAH(11, 4, common::VecRef<double>(b.data(), 11));
    std::vector<double> res(15, 0.0);
    for (int i = 1; i <= 11; ++i) res[i - 1] = s.b[i - 1];
    for (int j = 1; j <= 4; ++j)
        for (int i = 1; i <= 15; ++i) res[i - 1] -= s.A(i, j) * b[j - 1];
    for (int j = 1; j <= 4; ++j) {
        double g = 0.0;
        for (int i = 1; i <= 15; ++i) g += s.A(i, j) * res[i - 1];
        EXPECT_NEAR(g, 0.0, 1e-14) << j;
    }
    for (int i = 5; i <= 11; ++i) EXPECT_EQ(b[i - 1], s.b[i - 1]);
}

TEST_F(HouseholderTest, CrossProductOfTheJacobian) {
    // Two parameters, none fixed, no concentration: c0 = max(2, 1) + 1 = 3.
    // Five effective observations and state dimension 3: Jacobian rows 5 .. 9.
    auto& md = zevro::MODELDIMS;
    md.NZEFF = 5;
    md.NSTATE = 3;
    zevro::ESTSWITCH.NPARM = 2;
    const double j1[] = {1, 2, 0, -1, 3};
    const double j2[] = {0, 1, 1, 2, -2};
    for (int i = 1; i <= 5; ++i) {
        WORKMAT(4 + i, 3) = j1[i - 1];
        WORKMAT(4 + i, 4) = j2[i - 1];
    }
    WORKMAT(4, 3) = WORKMAT(10, 3) = 100.0;  // outside the Jacobian rows
    zevro::MULAAT();
    EXPECT_EQ(WORKMAT(1, 1), 15.0);  // 1 + 4 + 0 + 1 + 9
    EXPECT_EQ(WORKMAT(2, 2), 10.0);  // 0 + 1 + 1 + 4 + 4
    EXPECT_EQ(WORKMAT(1, 2), -6.0);  // 0 + 2 + 0 - 2 - 6
    EXPECT_EQ(WORKMAT(2, 1), -6.0);

    // One of the two fixed: K = 1, the sum of squares of the first column.
    zevro::FIXEDPARS.NFIXED = 1;
    WORKMAT(2, 2) = 55.0;
    zevro::MULAAT();
    EXPECT_EQ(WORKMAT(1, 1), 15.0);
    EXPECT_EQ(WORKMAT(2, 2), 55.0);

    // All fixed: nothing written.
    zevro::FIXEDPARS.NFIXED = 2;
    WORKMAT(1, 1) = 0.5;
    zevro::MULAAT();
    EXPECT_EQ(WORKMAT(1, 1), 0.5);

    // IFILT 4 drops the AR degree from the rows; concentration moves c0.
    zevro::FIXEDPARS.NFIXED = 1;
    md.NARDEG = 2;
    zevro::ESTSWITCH.IFILT = 4;
    zevro::MULAAT();
    EXPECT_EQ(WORKMAT(1, 1), 5.0);  // rows 5 .. 7: 1 + 4 + 0
    md.ICONCE = 2;
    md.NZEFF = 7;  // L = 7 - 2 - 2 = 3 again; c0 = max(2, 3) + 1 = 4
    zevro::MULAAT();
    EXPECT_EQ(WORKMAT(1, 1), 2.0);  // column 4, rows 5 .. 7: 0 + 1 + 1
}

// A pivot that is zero in exact arithmetic (here the second column is
// orthogonal to the first and has a zero in row 2) may come out as +-1e-17
// of round-off. The reflection must not depend on that sign: otherwise the
// coordinates of a residual in the orthogonal complement jump, and the
// finite-difference Jacobian of a search built on them is garbage.
// A = [1 0; 1 delta; 1 1; 1 -1], e = (0, 0, 1, 0). Hand calculation: the
// least-squares fit of e is (1/4, 1/4, 3/4, -1/4), its residual
// (-1/4, -1/4, 1/4, 1/4), sum of squares 1/4.
TEST_F(HouseholderTest, ComplementCoordinatesDoNotFollowTheSignOfAZeroPivot) {
    double rows_3_4[2][2];
    int k = 0;
    for (double delta : {1e-17, -1e-17}) {
        zevro::reset_blocks();
        const double a[4][2] = {{1, 0}, {1, delta}, {1, 1}, {1, -1}};
        for (int i = 1; i <= 4; ++i)
            for (int j = 1; j <= 2; ++j) WORKMAT(i, j) = a[i - 1][j - 1];
        double e[5] = {0, 0, 0, 1, 0};
        int flag = 4;
        zevro::HOUS(4, 2, 0, flag);
        ASSERT_EQ(flag, 0);
        for (int j = 1; j <= 2; ++j) {
            double s = 0.0;
            for (int i = j; i <= 4; ++i) s += WORKMAT(i, j) * e[i];
            s *= TVALUES(j);
            for (int i = j; i <= 4; ++i) e[i] += s * WORKMAT(i, j);
        }
        EXPECT_NEAR(e[3] * e[3] + e[4] * e[4], 0.25, 1e-15);
        rows_3_4[k][0] = e[3];
        rows_3_4[k][1] = e[4];
        ++k;
    }
    EXPECT_NEAR(rows_3_4[0][0], rows_3_4[1][0], 1e-12);
    EXPECT_NEAR(rows_3_4[0][1], rows_3_4[1][1], 1e-12);
}

}  // namespace

// The rank test after a factorisation: pivot j against the norm of column j.
// Column 3 of a 6 x 3 design is u (v + rho w), v a unit vector in the span of
// columns 1 and 2, w a unit vector orthogonal to it (Gram-Schmidt on random
// columns), so that the sine of its angle with that span is rho / sqrt(1 +
// rho^2), rho to 1e-20: the pivot is negligible just below 1e-10 and not
// just above, whatever the units u of column 3 and the scales of the others
// (rounding moves the ratio by about 1e-16, a millionth of the margin).
TEST_F(HouseholderTest, RankTestJudgesEachPivotAgainstItsOwnColumn) {
    struct Case {
        double scale1, scale2, unit, rho;
        bool negligible;
    };
    const Case cases[] = {
        {1, 1, 1, 1.001e-10, false},       {1, 1, 1, 0.999e-10, true},
        {1, 1, 1e-12, 1.001e-10, false},   {1, 1, 1e-12, 0.999e-10, true},
        {1, 1, 1e14, 1.001e-10, false},    {1, 1, 1e14, 0.999e-10, true},
        {1e14, 1, 1e-12, 1.001e-10, false}, {1e14, 1, 1e-12, 0.999e-10, true},
        {1e-12, 1e6, 1e14, 1.001e-10, false}, {1e-12, 1e6, 1e14, 0.999e-10, true},
        {1e14, 1e-12, 1, 1e-3, false},     {1, 1, 1, 0.0, true},
    };
    const int m = 6;
    System base = random_system(m, 3, 21);
    auto dot = [&](const std::vector<double>& a, const std::vector<double>& b) {
        double s = 0.0;
        for (int i = 0; i < m; ++i) s += a[i] * b[i];
        return s;
    };
    std::vector<double> c1(m), c2(m), w(m), v(m);
    for (int i = 0; i < m; ++i) c1[i] = base.A(i + 1, 1), c2[i] = base.A(i + 1, 2), w[i] = base.A(i + 1, 3);
    // An orthonormal basis q1, q2 of the span; w orthogonal to it, unit norm.
    std::vector<double> q1 = c1, q2 = c2;
    double n1 = std::sqrt(dot(q1, q1));
    for (double& x : q1) x /= n1;
    for (int pass = 0; pass < 2; ++pass) {
        const double p = dot(q2, q1);
        for (int i = 0; i < m; ++i) q2[i] -= p * q1[i];
    }
    double n2 = std::sqrt(dot(q2, q2));
    for (double& x : q2) x /= n2;
    for (int pass = 0; pass < 2; ++pass) {
        const double p1 = dot(w, q1), p2 = dot(w, q2);
        for (int i = 0; i < m; ++i) w[i] -= p1 * q1[i] + p2 * q2[i];
    }
    const double nw = std::sqrt(dot(w, w));
    for (double& x : w) x /= nw;
    for (int i = 0; i < m; ++i) v[i] = 0.6 * q1[i] - 0.8 * q2[i];

    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.scale1 << " " << c.scale2 << " " << c.unit << " " << c.rho);
        zevro::reset_blocks();
        for (int i = 1; i <= m; ++i) {
            WORKMAT(i, 1) = c.scale1 * c1[i - 1];
            WORKMAT(i, 2) = c.scale2 * c2[i - 1];
            WORKMAT(i, 3) = c.unit * (v[i - 1] + c.rho * w[i - 1]);
        }
        int flag = m;
        zevro::HOUS(m, 3, 1, flag);
        EXPECT_FALSE(zevro::negligible_pivot(1, 3));
        EXPECT_FALSE(zevro::negligible_pivot(2, 3));
        EXPECT_EQ(zevro::negligible_pivot(3, 3), c.negligible);
        // The column norm read from R is that of the column given.
        EXPECT_NEAR(zevro::factor_column_norm(3, 3), c.unit * std::sqrt(1.0 + c.rho * c.rho), 1e-14 * c.unit);
        EXPECT_NEAR(zevro::factor_column_norm(1, 3), c.scale1 * n1, 1e-14 * c.scale1 * n1);
    }
}

// Exact dependencies among columns of very different norms are found, and a
// column that vanishes; a column in small units beside a large one is not
// negligible (a test against the largest pivot called it so).
TEST_F(HouseholderTest, RankTestFindsDependenciesWhateverTheNormsOfTheColumns) {
    struct Case {
        const char* name;
        double s1, s2;      // scales of columns 1 and 2
        double a1, a2;      // column 3 = a1 column 1 + a2 column 2, or
        double own;         // plus `own` x a random column of its own
        bool negligible;
    };
    const Case cases[] = {
        {"2 x column 1 - 5 x column 2, columns at 1e-12 and 1e14", 1e-12, 1e14, 2.0, -5.0, 0.0, true},
        {"column 1 at 1e14, column 3 = 3e-26 x column 1", 1e14, 1.0, 3e-26, 0.0, 0.0, true},
        {"a zero column", 1.0, 1.0, 0.0, 0.0, 0.0, true},
        {"an independent column at 1e-12 beside one at 1e14", 1e14, 1.0, 0.0, 0.0, 1e-12, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        zevro::reset_blocks();
        System s = random_system(7, 3, 33);
        for (int i = 1; i <= 7; ++i) {
            const double x1 = c.s1 * s.A(i, 1), x2 = c.s2 * s.A(i, 2);
            WORKMAT(i, 1) = x1;
            WORKMAT(i, 2) = x2;
            WORKMAT(i, 3) = c.a1 * x1 + c.a2 * x2 + c.own * s.A(i, 3);
        }
        int flag = 7;
        zevro::HOUS(7, 3, 1, flag);
        EXPECT_FALSE(zevro::negligible_pivot(1, 3));
        EXPECT_FALSE(zevro::negligible_pivot(2, 3));
        EXPECT_EQ(zevro::negligible_pivot(3, 3), c.negligible);
    }
    // The norm of a column in large units does not overflow: (3, 4) x 1e200.
    zevro::reset_blocks();
    OUTLWORK.WORK(1) = 1.0;
    OUTLWORK.WORK(2) = 4e200;  // R(2,2)
    OUTLWORK.WORK(3) = 3e200;  // R(1,2)
    EXPECT_DOUBLE_EQ(zevro::factor_column_norm(2, 2), 5e200);
    EXPECT_FALSE(zevro::negligible_pivot(2, 2));
}
