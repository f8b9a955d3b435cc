// Methods 3 and 4 on their own: the Kalman smoother of the signal-plus-noise
// model and the penalised least-squares smoother.
//
// References (python3): statsmodels.tsa.filters.hp_filter.hpfilter(y, 1600)
// of the US quarterly unemployment rate 1959Q1-2009Q3 (statsmodels macrodata,
// column unemp; the fixture golva/unemp_quarterly.txt) for (1-B)^2 with
// lambda 1600; numpy dense solves of (I + lambda D'Sigma^-1 D) s = y for the
// tangent design (D of (1-B)^2, Sigma the Toeplitz covariance of the moving
// average (1+B)^2, lambda = tan(0.05 pi)^-4; solved with mpmath at 50 digits) and of (I + 10 D'D) s = y for
// a random walk plus noise, on the first 60 values.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "golva/design/butterworth.hpp"
#include "golva/design/designed_filter.hpp"
#include "golva/methods/kalman_smoother.hpp"
#include "golva/methods/penalised_smoother.hpp"
#include "tests/golva/golva_run.hpp"

namespace {

using common::Vec;
using golva::Poly;

std::vector<double> unemployment() {
    std::ifstream f(std::string(std::getenv("TEST_DATA_DIR")) + "/golva/unemp_quarterly.txt");
    std::vector<double> v;
    for (double x; f >> x;) v.push_back(x);
    return v;
}

struct Smoother {
    Poly aux, the;
    int nthe = 0, nd = 0, type = 1;
    double q = 0;
    std::vector<double> kfsm(const std::vector<double>& y) const {
        Vec<double, 625> x;
        for (std::size_t i = 0; i < y.size(); ++i) x(static_cast<int>(i) + 1) = y[i];
        int status = -1;
        golva::KFSM(aux, the, nthe, nd, q * q, x, static_cast<int>(y.size()), status);
        EXPECT_EQ(status, 0);
        return std::vector<double>(x.data(), x.data() + y.size());
    }
    std::vector<double> opsm(const std::vector<double>& y) const {
        Vec<double, 300> x, scratch;
        for (std::size_t i = 0; i < y.size(); ++i) x(static_cast<int>(i) + 1) = y[i];
        int status = -1;
        golva::OPSM(aux, the, nthe, nd, q, scratch, x, static_cast<int>(y.size()), type, status);
        EXPECT_EQ(status, 0);
        return std::vector<double>(x.data(), x.data() + y.size());
    }
};

Smoother second_differences(double lambda) {
    Smoother s;
    s.aux(1) = 1; s.aux(2) = -2; s.aux(3) = 1;
    s.the(1) = 1;
    s.nd = 2;
    s.q = std::sqrt(lambda);
    return s;
}

void expect_relative(double got, double want, double tol) { EXPECT_NEAR(got, want, tol * std::fabs(want)); }

TEST(GolvaSmoothers, PenalisedSecondDifferences) {
    const auto y = unemployment();
    ASSERT_EQ(y.size(), 203u);
    const Smoother hp = second_differences(1600);
    const int at[] = {1, 2, 50, 100, 150, 203};
    const double want[] = {5.78866184374047, 5.80254798952722, 5.01085582533926,
                           8.18697052416921, 5.41531358424374, 7.39232624986779};
    const auto s4 = hp.opsm(y);
    const auto s3 = hp.kfsm(y);
    for (int i = 0; i < 6; ++i) {
        SCOPED_TRACE(at[i]);
        expect_relative(s4[at[i] - 1], want[i], 1e-9);
        expect_relative(s3[at[i] - 1], want[i], 1e-9);
    }
    for (std::size_t t = 0; t < y.size(); ++t) EXPECT_NEAR(s3[t], s4[t], 1e-9) << t;
}

TEST(GolvaSmoothers, TangentDesignAndRandomWalk) {
    const auto all = unemployment();
    const std::vector<double> y(all.begin(), all.begin() + 60);
    Smoother tan;
    common::Vec<double, 2> dd;
    double xp = 0, xs = 3.12, xc = 0.1;
    int di = 2;
    double g = 0;
    Poly theta;
    golva::DESBFTAN(2, dd, xp, xs, xc, di, tan.q, tan.the, theta, g, tan.aux);
    tan.nthe = 2;
    tan.nd = 2;
    tan.type = 2;
    EXPECT_NEAR(tan.q * tan.q, 1589.0952987910473, 1e-9);
    const int at[] = {1, 2, 30, 59, 60};
    // mpmath with 50 digits: Sigma of (1+B)^2 is near singular (a double
    // unit root), and a dense solve in double precision is off by 1e-9.
    const double want[] = {5.3156212656519233, 5.4047279789823006, 3.9982556352806083, 5.0107070843922532,
                           4.8665940958344229};
    const auto s4 = tan.opsm(y);
    const auto s3 = tan.kfsm(y);
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE(at[i]);
        expect_relative(s4[at[i] - 1], want[i], 1e-9);
        expect_relative(s3[at[i] - 1], want[i], 1e-9);
    }

    Smoother rw;
    rw.aux(1) = 1; rw.aux(2) = -1;
    rw.the(1) = 1;
    rw.nd = 1;
    rw.q = std::sqrt(10.0);
    const double level[] = {5.5459898595991843, 5.5205888455591028, 4.0620657676959864, 5.0757304335311,
                            5.0506640304828183};
    const auto r3 = rw.kfsm(y);
    const auto r4 = rw.opsm(y);
    for (int i = 0; i < 5; ++i) {
        expect_relative(r3[at[i] - 1], level[i], 1e-9);
        expect_relative(r4[at[i] - 1], level[i], 1e-9);
    }
}

TEST(GolvaSmoothers, WhatTheyLeaveUnchanged) {
    std::vector<double> constant(40, 7.5), line(40);
    for (int t = 0; t < 40; ++t) line[t] = 3.0 - 0.25 * t;
    const Smoother hp = second_differences(1600);
    for (const auto& y : {constant, line}) {
        const auto a = hp.kfsm(y), b = hp.opsm(y);
        for (int t = 0; t < 40; ++t) {
            EXPECT_NEAR(a[t], y[t], 1e-9);
            EXPECT_NEAR(b[t], y[t], 1e-9);
        }
    }
    Smoother none = second_differences(0);  // q = 0: s = y
    std::vector<double> y(30);
    for (int t = 0; t < 30; ++t) y[t] = std::sin(t);
    const auto s = none.opsm(y);
    for (int t = 0; t < 30; ++t) EXPECT_NEAR(s[t], y[t], 1e-13);
    // NZ = d: no difference rows.
    const Smoother hp2 = second_differences(1600);
    const auto two = hp2.opsm({1.0, 5.0});
    EXPECT_NEAR(two[0], 1.0, 1e-15);
    EXPECT_NEAR(two[1], 5.0, 1e-15);
}

TEST(GolvaSmoothers, Capacities) {
    EXPECT_TRUE(golva::opsm_fits(0, 2, 298));
    EXPECT_FALSE(golva::opsm_fits(0, 2, 299));
    EXPECT_FALSE(golva::opsm_fits(49, 2, 290));  // 2 NZ - d + N rows
    EXPECT_TRUE(golva::kfsm_fits(0, 2, 623));
    EXPECT_FALSE(golva::kfsm_fits(0, 2, 624));
    EXPECT_FALSE(golva::kfsm_fits(50, 2, 100));
}

}  // namespace

namespace {

TEST(GolvaSmoothers, BandPassWithItsWholeDifferencingPolynomial) {
    // Methods 3 and 4 solve one problem: with AUX of degree 2N they agree.
    const auto all = unemployment();
    const std::vector<double> y(all.begin(), all.begin() + 80);
    Smoother bp;
    common::Vec<double, 2> dd;
    double xp = 0.1 * 3.141592653589793, xp2 = 0.3 * 3.141592653589793, xs = 3.12, xc = 0.2, g = 0, alpha = 0;
    int di = 2;
    Poly theta;
    golva::DESBFTBP(2, dd, xp, xp2, xs, xc, di, bp.q, bp.the, theta, g, alpha, bp.aux);
    bp.nthe = 4;
    bp.nd = 4;
    bp.type = 3;
    const auto s3 = bp.kfsm(y), s4 = bp.opsm(y);
    for (int t = 0; t < 80; ++t) EXPECT_NEAR(s3[t], s4[t], 1e-8) << t;
}

}  // namespace

namespace {

// The tangent design of order 7 and cut-off 0.1 pi on the logarithms of the
// first n airline passengers (R's AirPassengers).
struct Order7 {
    Smoother tan;
    std::vector<double> y;
    explicit Order7(int n) {
        common::Vec<double, 2> dd;
        double xp = 0, xs = 3.12, xc = 0.1, g = 0;
        int di = 7;
        Poly theta;
        golva::DESBFTAN(2, dd, xp, xs, xc, di, tan.q, tan.the, theta, g, tan.aux);
        tan.nthe = 7;
        tan.nd = 7;
        tan.type = 2;
        for (int i = 0; i < n; ++i) y.push_back(std::log(double(golva_test::kAir[i])));
    }
};

TEST(GolvaSmoothers, HighOrderPenaltySystemIsSolvedOrReported) {
    // References: mpmath at 80 digits (tests/data/golva/trend_reference.py,
    // its trend() on the logarithms) of (I + q^2 D' Sigma^-1 D) s = y, D of
    // (1-B)^7, Sigma the Toeplitz covariance of (1+B)^7, q = tan(0.05 pi)^-7
    // (399956.16912867591); over 40 values the same as mpmath at 60 digits
    // of the dense system. Sigma is ill-conditioned (about 1e14 over 40
    // values; over 144 its smallest eigenvalue is about 1e-19 of the
    // largest, below the rounding of its entries in double), so double
    // precision alone gives these to 1e-4 and then not at all; the wider
    // arithmetic gives them exactly.
    Order7 short_one(40);
    EXPECT_NEAR(short_one.tan.q, 399956.16912867591, 1e-6);
    const auto s = short_one.tan.opsm(short_one.y);
    const int at[] = {1, 2, 20, 39, 40};
    const double want[] = {4.6918182109596565, 4.8060008289721886, 4.9526092228225264, 5.1782868668031269,
                           5.2462817225539127};
    for (int i = 0; i < 5; ++i) EXPECT_NEAR(s[at[i] - 1], want[i], 1e-12) << at[i];

    Order7 whole(144);
    const auto w = whole.tan.opsm(whole.y);
    const int at144[] = {1, 2, 72, 143, 144};
    const double want144[] = {4.6939279601903799, 4.8016951769886731, 5.539804179054286, 6.1333467029480679,
                              5.9454607936034011};
    for (int i = 0; i < 5; ++i) EXPECT_NEAR(w[at144[i] - 1], want144[i], 1e-12) << at144[i];

    // Order 25 over 144: the covariance of the 119 differences is singular
    // even in 113 bits, and the innovation variances of the whitening fall
    // below 1: status 2, the series unchanged.
    common::Vec<double, 2> dd;
    double xp = 0, xs = 3.12, xc = 0.1, g = 0, q = 0;
    int di = 25;
    Poly theta, the, aux;
    golva::DESBFTAN(2, dd, xp, xs, xc, di, q, the, theta, g, aux);
    Vec<double, 300> x, scratch;
    for (int i = 0; i < 144; ++i) x(i + 1) = whole.y[i];
    int status = -1;
    golva::OPSM(aux, the, 25, 25, q, scratch, x, 144, 2, status);
    EXPECT_EQ(status, 2);
    for (int i = 0; i < 144; ++i) EXPECT_EQ(x(i + 1), whole.y[i]);
}

}  // namespace
