// Starting values. Expected values from the moment formulas by hand and
// numpy (the MA(2) solution reproduces the two autocorrelations).
#include "nerfa/model/starting_values.hpp"

#include <gtest/gtest.h>

#include <cmath>

#include "common/f32.hpp"
#include "nerfa/model/sample_statistics.hpp"
#include "tests/nerfa/model/model_fixture.hpp"

namespace nerfa {
namespace {

struct Blocks {
    common::Vec<double, 3> phi, th, bphi, bth;
    common::Vec<double, 50> r;
};

void run(Blocks& b, int P, int Q, int BP, int BQ, int MQ = 12) {
    STAVAL(P, Q, BP, BQ, b.phi, b.th, b.bphi, b.bth, b.r, MQ, 2 * MQ);
}

TEST(NerfaStartingValues, AirlineModel) {
    Blocks b;
    b.r(1) = -0.4;
    b.r(12) = -0.4;
    run(b, 0, 1, 0, 1);
    EXPECT_DOUBLE_EQ(b.th(1), 0.5);
    EXPECT_DOUBLE_EQ(b.bth(1), 0.7);

    // The autocorrelations of the log airline series (r(1) = -0.341100,
    // r(12) = -0.386645 in numpy) give these values in numpy.
    Blocks a;
    const std::vector<double> w = nerfa_test::airline_w();
    common::Vec<double, 700> wv;
    for (std::size_t t = 0; t < w.size(); ++t) wv(static_cast<int>(t) + 1) = w[t];
    AUTO(131, wv, 30, a.r, 0, 131, 0, 0, 12, 0, 0);
    EXPECT_NEAR(a.r(1), -0.341100, 5e-7);
    run(a, 0, 1, 0, 1);
    EXPECT_NEAR(a.th(1), 0.39407002, 1e-8);
    EXPECT_NEAR(a.bth(1), 0.68929345, 1e-8);
}

TEST(NerfaStartingValues, ClampsAndLimits) {
    const double rhos[] = {0.5, -0.5, 0.7};
    const double th1[] = {-0.9, 0.9, -0.9};
    for (int i = 0; i < 3; ++i) {
        Blocks b;
        b.r(1) = rhos[i];
        b.r(12) = rhos[i];
        run(b, 0, 1, 0, 1);
        EXPECT_EQ(b.th(1), th1[i]);
        EXPECT_EQ(b.bth(1), th1[i]);
    }
    // A zero autocorrelation: the limits of the formulas.
    Blocks z;
    run(z, 0, 1, 0, 1);
    EXPECT_EQ(z.th(1), 0.0);
    EXPECT_EQ(z.bth(1), 0.5);
    run(z, 0, 2, 1, 0);
    EXPECT_EQ(z.th(1), 0.0);
    EXPECT_EQ(z.th(2), 0.0);
    EXPECT_EQ(z.bphi(1), 0.0);
}

TEST(NerfaStartingValues, AutoregressiveBlocks) {
    // Ratios r(2)/r(1) = 0.5, r(3)/r(2) = 0.5 with r(1) = 0.6: mean (0.6 + 0.5 + 0.5) / 3.
    Blocks b;
    b.r(1) = 0.6;
    b.r(2) = 0.3;
    b.r(3) = 0.15;
    run(b, 2, 0, 2, 0);
    EXPECT_DOUBLE_EQ(b.phi(1), 1.6 / 3.0);
    EXPECT_DOUBLE_EQ(b.phi(2), 0.8 / 3.0);
    EXPECT_EQ(b.bphi(2), 0.25);
    // The autocorrelations of the series filtered with 1 - aB, a = 1.6/3.
    const double a = 1.6 / 3.0, c0 = 1 + a * a - 2 * a * 0.6;
    EXPECT_NEAR(b.r(1), ((1 + a * a) * 0.6 - a * 1.3) / c0, 1e-15);
    EXPECT_NEAR(b.r(2), ((1 + a * a) * 0.3 - a * 0.75) / c0, 1e-15);

    // Ratios of mixed sign: 0.2 in single precision.
    Blocks m;
    m.r(1) = 0.6;
    m.r(2) = -0.3;
    m.r(3) = 0.15;
    run(m, 3, 0, 0, 0);
    EXPECT_EQ(m.phi(1), 0.20000000298023224);
    EXPECT_EQ(m.phi(3), common::f32(0.2) / 4);
    // A mean of 1.3 is capped at 0.9, one of -1.3 is not.
    Blocks hi;
    hi.r(1) = 0.5;
    hi.r(2) = 0.5 * 1.7;
    hi.r(3) = 0.5 * 1.7 * 1.7;
    run(hi, 1, 0, 0, 0);
    EXPECT_EQ(hi.phi(1), 0.9);
    Blocks lo;
    lo.r(1) = -0.5;
    lo.r(2) = -0.5 * -1.7;
    lo.r(3) = -0.5 * -1.7 * -1.7;
    run(lo, 1, 0, 0, 0);
    EXPECT_DOUBLE_EQ(lo.phi(1), (-0.5 - 1.7 - 1.7) / 3.0);
    // A zero ratio denominator: 0.2.
    Blocks zero;
    zero.r(2) = 0.3;
    run(zero, 1, 1, 0, 0);
    EXPECT_EQ(zero.phi(1), common::f32(0.2));

    // The seasonal AR ratio r(24)/r(12) and its clamps.
    Blocks s;
    s.r(12) = 0.5;
    s.r(24) = 0.3;
    run(s, 0, 0, 1, 0);
    EXPECT_DOUBLE_EQ(s.bphi(1), 0.6);
    s.r(24) = 0.45;
    run(s, 0, 0, 1, 0);
    EXPECT_EQ(s.bphi(1), 0.8);
    s.r(24) = -0.1;
    run(s, 0, 0, 1, 0);
    EXPECT_EQ(s.bphi(1), 0.0);
}

TEST(NerfaStartingValues, MovingAverageOfOrderTwo) {
    Blocks b;
    b.r(1) = -0.4;
    b.r(2) = 0.1;
    run(b, 0, 2, 0, 0);
    EXPECT_NEAR(b.th(1), 0.4276972445, 1e-10);
    EXPECT_NEAR(b.th(2), -0.1197259230, 1e-10);
    // The solution reproduces the autocorrelations (internal sign: theta = -TH).
    const double t1 = -b.th(1), t2 = -b.th(2), g0 = 1 + t1 * t1 + t2 * t2;
    EXPECT_NEAR(t1 * (1 + t2) / g0, -0.4, 1e-12);
    EXPECT_NEAR(t2 / g0, 0.1, 1e-12);

    // Order 3: TH(3) = 0, and the clamps written back into R.
    Blocks c;
    c.r(1) = 0.9;
    c.r(2) = 0.6;
    c.th(3) = 5.0;
    run(c, 0, 3, 0, 0);
    EXPECT_EQ(c.r(2), 0.45);
    EXPECT_DOUBLE_EQ(c.r(1), 1.8 * std::sqrt(0.45 * 0.1));
    EXPECT_EQ(c.th(3), 0.0);

    // P > 0 with Q = 2: the MA values come from the filtered autocorrelations.
    Blocks f;
    f.r(1) = -0.4;
    f.r(2) = 0.1;
    f.r(3) = 0.05;
    f.r(4) = 0.02;
    f.r(5) = 0.01;
    Blocks g = f;
    run(f, 1, 2, 0, 0);
    const double a = f.phi(1);
    EXPECT_NE(f.r(1), -0.4);
    g.r(1) = ((1 + a * a) * -0.4 - a * 1.1) / (1 + a * a + 0.8 * a);
    g.r(2) = ((1 + a * a) * 0.1 - a * (-0.4 + 0.05)) / (1 + a * a + 0.8 * a);
    run(g, 0, 2, 0, 0);
    EXPECT_DOUBLE_EQ(f.th(1), g.th(1));
    EXPECT_DOUBLE_EQ(f.th(2), g.th(2));
}

}  // namespace
}  // namespace nerfa
