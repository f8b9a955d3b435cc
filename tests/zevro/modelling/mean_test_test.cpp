// Test of the mean of the differenced series.
#include "zevro/modelling/mean_test.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "tests/support/listing_capture.hpp"
#include "zevro/blocks/reset_blocks.hpp"
#include "zevro/blocks/series.hpp"
#include "zevro/engine/differencing.hpp"

namespace {

using namespace zevro;

class MeanTestTest : public ::testing::Test {
protected:
    void SetUp() override { reset_blocks(); }
    static void model(int d, int bd, int mq, int nz) {
        DIFFSPEC.D = d;
        DIFFSPEC.BD = bd;
        DIFFSPEC.MQ = mq;
        MODELDIMS.NZ = nz;
        MODELDIMS.NZEFF = nz;
        MODELDIMS.NREGCOL = 1;  // spare column 3
    }
    test_support::ListingCapture listing_;
};

// The working series y whose (1-B)(1-B^12) differences are 1.5, -1.0, 1.5, ...
// (100 values): y = 0 over 13 rows, then y(t) = y(t-1) + y(t-12) - y(t-13) + c(t-13).
// All values are multiples of 0.25, so every sum below is exact: mean 0.25,
// deviations +-1.25, SSD 100 x 1.5625 = 156.25, s = 1.25, t = 10 x 0.25 / 1.25 = 2.
void airline_fixture() {
    const int nz = 113;
    for (int t = 1; t <= 13; ++t) REGMAT(t, 1) = 0.0;
    for (int t = 14; t <= nz; ++t) {
        const double c = (t - 13) % 2 == 1 ? 1.5 : -1.0;
        REGMAT(t, 1) = REGMAT(t - 1, 1) + REGMAT(t - 12, 1) - REGMAT(t - 13, 1) + c;
    }
}

TEST_F(MeanTestTest, ThresholdReachedExactlyIsSignificant) {
    // NZ 113 uses the threshold 2.0; |t| = 2.0 is not below it.
    airline_fixture();
    model(1, 1, 12, 113);
    MODELDIMS.IOUT = 1;
    double mean = 0, sd = 0, ssd = 0;
    int mode = 7;
    DIF(mean, sd, mode, ssd);
    EXPECT_EQ(mode, 0);
    EXPECT_EQ(MODELDIMS.NZEFF, 100);
    EXPECT_EQ(mean, 0.25);
    EXPECT_EQ(sd, 1.25);
    EXPECT_EQ(ssd, 156.25);
    for (int i = 1; i <= 100; ++i) EXPECT_EQ(REGMAT(i, 3), i % 2 == 1 ? 1.5 : -1.0) << i;
    EXPECT_EQ(REGMAT(1, 1), 0.0);  // the working series itself is not changed
    const std::vector<std::string> expected = {
        " ", " D BD  1 1", "          MEAN     -    STD. DEV.     -     TVAL ",
        "        0.250000         1.250000         2.000000"};
    EXPECT_EQ(listing_.lines(), expected);

    // MODE -4: the same test, nothing printed
    reset_blocks();
    airline_fixture();
    model(1, 1, 12, 113);
    MODELDIMS.IOUT = 1;
    mode = -4;
    DIF(mean, sd, mode, ssd);
    EXPECT_EQ(mode, 0);
    EXPECT_EQ(listing_.lines().size(), 4u);
}

TEST_F(MeanTestTest, ThresholdGrowsWithSeriesLength) {
    // No differencing: y = mu + z, z = -1, +1, ... (0 last for odd NZ), so the
    // mean is mu, s = sqrt(m/NZ) with m the count of +-1, and
    // t = sqrt(NZ) mu / s; mu is chosen for the t-value of each case.
    struct Case { int nz; double t; int mode; };
    const Case cases[] = {
        {80, 1.98, 0}, {81, 1.98, 1},   // 1.96 up to 80, 2.0 from 81
        {80, 1.90, 1}, {200, 1.98, 1},
        {200, 2.30, 0}, {201, 2.30, 1},  // 2.55 above 200
        {201, 2.60, 0}, {150, -2.10, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.nz * 100 + c.t);
        reset_blocks();
        model(0, 0, 12, c.nz);
        const int m = c.nz % 2 == 0 ? c.nz : c.nz - 1;
        const double s = std::sqrt(static_cast<double>(m) / c.nz);
        const double mu = c.t * s / std::sqrt(static_cast<double>(c.nz));
        for (int i = 1; i <= c.nz; ++i) REGMAT(i, 1) = mu + (i <= m ? (i % 2 == 0 ? 1.0 : -1.0) : 0.0);
        double mean = 0, sd = 0, ssd = 0;
        int mode = 0;
        DIF(mean, sd, mode, ssd);
        EXPECT_EQ(mode, c.mode);
        EXPECT_NEAR(mean, mu, 1e-14);
        EXPECT_NEAR(sd, s, 1e-14);
        EXPECT_NEAR(ssd, m, 1e-11);
        EXPECT_EQ(MODELDIMS.NZEFF, c.nz);
    }
}

TEST_F(MeanTestTest, CopyAndDifferenceOnly) {
    // y = t^2: (1-B^4) t^2 = 8t - 16, then (1-B) gives 8 everywhere.
    model(1, 1, 4, 20);
    for (int t = 1; t <= 20; ++t) REGMAT(t, 1) = t * t;
    double mean = -1, sd = -1, ssd = -1;

    int mode = -2;  // copy only
    DIF(mean, sd, mode, ssd);
    EXPECT_EQ(mode, -2);
    EXPECT_EQ(MODELDIMS.NZEFF, 20);
    for (int t = 1; t <= 20; ++t) EXPECT_EQ(REGMAT(t, 3), t * t) << t;

    mode = -3;  // copy and difference
    DIF(mean, sd, mode, ssd);
    EXPECT_EQ(mode, -3);
    EXPECT_EQ(MODELDIMS.NZEFF, 15);
    for (int i = 1; i <= 15; ++i) EXPECT_EQ(REGMAT(i, 3), 8.0) << i;
    EXPECT_EQ(mean, -1);
    EXPECT_EQ(sd, -1);
    EXPECT_EQ(ssd, -1);
    EXPECT_TRUE(listing_.lines().empty());

    // A constant differenced series: s = 0, t undefined, the mean counts as
    // significant.
    MODELDIMS.NZEFF = 20;
    mode = 3;
    DIF(mean, sd, mode, ssd);
    EXPECT_EQ(mode, 0);
    EXPECT_EQ(mean, 8.0);
    EXPECT_EQ(sd, 0.0);
    EXPECT_EQ(ssd, 0.0);
}

}  // namespace
