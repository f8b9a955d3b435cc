// Differencing of the series and regressors, and the least-squares starting
// values of the regression coefficients.
#include "zevro/engine/differenced_regression.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "tests/support/listing_capture.hpp"
#include "zevro/blocks/reset_blocks.hpp"
#include "zevro/blocks/series.hpp"
#include "zevro/engine/differencing.hpp"

namespace zevro {
namespace {

constexpr double kMissing = -99999.0;

// A fixed irregular sequence for the fixtures.
double wiggle(int t) { return std::sin(0.7 * t) + 0.01 * t * t + ((t * 7919) % 13) * 0.1; }

class DifresTest : public ::testing::Test {
protected:
    void SetUp() override {
        reset_blocks();
        MODELDIMS.IOUT = 1;
        MODELDIMS.IROOT = 2;
    }
    // The series y (and optionally one regressor r) in REGMAT and SERIESBLK.
    void series(int nz, int d, int bd, int imean, int ireg) {
        ModelDims& md = MODELDIMS;
        md.NZ = nz;
        md.NZEFF = nz;
        md.IMEAN = imean;
        md.IREG = ireg;
        md.NREGCOL = imean + ireg;
        DIFFSPEC.MQ = 12;
        DIFFSPEC.D = d;
        DIFFSPEC.BD = bd;
        for (int t = 1; t <= nz; ++t) {
            REGMAT(t, 1) = 100 + wiggle(t);
            SERIESBLK.XWORK(t) = REGMAT(t, 1);
            if (ireg > 0) REGMAT(t, imean + 2) = std::cos(0.3 * t) + 0.05 * t;
        }
    }
    test_support::ListingCapture capture;
    common::Vec<double, 64> x;
    double xmean = -7;
    int nrows = -7;
};

// The differenced values of the fixture: (1-B)(1-B^12) applied by its formula.
double dd(int col, int i) {
    return REGMAT(i + 13, col) - REGMAT(i + 12, col) - REGMAT(i + 1, col) + REGMAT(i, col);
}

TEST_F(DifresTest, AirlineDifferencingAndTheLeastSquaresEstimates) {
    series(100, 1, 1, 1, 1);
    int mode = 0;
    DIFRES(x, xmean, nrows, mode);
    EXPECT_EQ(MODELDIMS.NZEFF, 87);
    EXPECT_EQ(nrows, 87);
    EXPECT_EQ(mode, 0);
    for (int i = 1; i <= 87; ++i) {
        EXPECT_NEAR(REGMAT(i, 4), dd(1, i), 1e-9) << i;   // column NREGCOL + 2
        EXPECT_EQ(REGMAT(i, 5), 1.0);                      // the differenced mean column
        EXPECT_NEAR(REGMAT(i, 6), dd(3, i), 1e-12) << i;
    }
    // The normal equations of y = a + b r on the differenced data, solved by hand.
    double n = 87, sr = 0, srr = 0, sy = 0, sry = 0;
    for (int i = 1; i <= 87; ++i) {
        const double r = dd(3, i), y = dd(1, i);
        sr += r; srr += r * r; sy += y; sry += r * y;
    }
    const double det = n * srr - sr * sr;
    const double a = (srr * sy - sr * sry) / det, b = (n * sry - sr * sy) / det;
    EXPECT_NEAR(x(1), a, 1e-9 * std::fabs(a) + 1e-12);
    EXPECT_NEAR(x(2), b, 1e-9 * std::fabs(b) + 1e-12);
    EXPECT_EQ(xmean, x(1));
    // The working series leaves as REGMAT column 1.
    for (int t = 1; t <= 100; ++t) EXPECT_EQ(SERIESBLK.XWORK(t), REGMAT(t, 1));
    EXPECT_TRUE(capture.lines().empty());  // mode 0 prints nothing
}

TEST_F(DifresTest, EstimatesAfterTheArmaParametersAndTheirPrint) {
    series(40, 1, 0, 1, 0);
    MODELDIMS.NPBP = 1;
    MODELDIMS.NQBQ = 2;
    x(1) = 0.5; x(2) = -0.3; x(3) = -0.2;
    int mode = 1;
    DIFRES(x, xmean, nrows, mode);
    // With the mean alone the estimate is the mean of the first differences.
    const double expected = (REGMAT(40, 1) - REGMAT(1, 1)) / 39.0;
    EXPECT_NEAR(x(4), expected, 1e-12);
    EXPECT_EQ(x(1), 0.5);
    EXPECT_EQ(x(3), -0.2);
    auto lst = capture.lines();
    ASSERT_EQ(lst.size(), 4u);
    EXPECT_EQ(lst[0], " ");
    EXPECT_EQ(lst[1], " INITIAL ESTIMATES OF REGRESSION PARAMETERS: ");
    EXPECT_EQ(lst[3], " ");
}

TEST_F(DifresTest, AMissingValueSpreadsToEveryDifferenceItEnters) {
    series(60, 1, 1, 1, 0);
    REGMAT(30, 1) = kMissing;
    SERIESBLK.XWORK(30) = kMissing;
    int mode = 0;
    DIFRES(x, xmean, nrows, mode);
    // (1-B)(1-B^12) at i uses observations i, i+1, i+12, i+13: 30 enters i = 17, 18, 29, 30.
    for (int i = 1; i <= 47; ++i) {
        const bool missing = i == 17 || i == 18 || i == 29 || i == 30;
        EXPECT_EQ(REGMAT(i, 3) == kMissing, missing) << i;
    }
    EXPECT_EQ(nrows, 43);
    EXPECT_EQ(SERIESBLK.XWORK(30), kMissing);
}

TEST_F(DifresTest, TheComplexUnitRootPairRemovesItsFrequency) {
    series(48, 0, 0, 0, 0);
    for (int t = 1; t <= 48; ++t) REGMAT(t, 1) = SERIESBLK.XWORK(t) = 5 * std::cos(std::numbers::pi * t / 6 + 0.4);
    UNITROOT.IPAIR = 1;
    UNITROOT.CPAIR = -2 * std::cos(std::numbers::pi / 6);
    int mode = 0;
    DIFRES(x, xmean, nrows, mode);
    EXPECT_EQ(MODELDIMS.NZEFF, 46);
    for (int i = 1; i <= 46; ++i) EXPECT_NEAR(REGMAT(i, 2), 0.0, 1e-12) << i;
}

TEST_F(DifresTest, DifferencingOnlyModes) {
    series(50, 1, 0, 1, 1);
    x(1) = 11; x(2) = 12;
    MODELDIMS.IROOT = -1;
    int mode = 0;
    DIFRES(x, xmean, nrows, mode);
    EXPECT_EQ(nrows, -7);      // not set when IROOT is -1
    EXPECT_EQ(x(1), 11);
    EXPECT_EQ(xmean, -7);
    EXPECT_EQ(MODELDIMS.NZEFF, 49);

    MODELDIMS.IROOT = 2;
    MODELDIMS.NZEFF = 50;
    mode = 2;
    DIFRES(x, xmean, nrows, mode);
    EXPECT_EQ(nrows, 49);
    EXPECT_EQ(x(2), 12);
    EXPECT_EQ(mode, 2);
    EXPECT_TRUE(capture.lines().empty());
}

TEST_F(DifresTest, ASingularDesignLeavesTheEstimatesAndSaysSoAtFullListing) {
    series(30, 1, 0, 1, 1);
    for (int t = 1; t <= 30; ++t) REGMAT(t, 3) = 4.0;   // constant: its differences vanish
    x(1) = 1; x(2) = 2;
    int mode = 1;
    DIFRES(x, xmean, nrows, mode);
    EXPECT_EQ(mode, -1);
    EXPECT_EQ(x(1), 1);
    EXPECT_EQ(x(2), 2);
    auto lst = capture.listing();
    ASSERT_EQ(lst.size(), 5u);
    EXPECT_EQ(lst[1], " DESIGN MATRIX NOT OF FULL COLUMN RANK:");
    EXPECT_EQ(lst[2], " INITIAL ESTIMATES OF REGRESSION PARAMETERS");
    EXPECT_EQ(lst[3], " CANNOT BE OBTAINED");

    MODELDIMS.IOUT = 0;
    MODELDIMS.NZEFF = 30;
    mode = 0;
    DIFRES(x, xmean, nrows, mode);
    EXPECT_EQ(mode, -1);
    EXPECT_TRUE(capture.listing().empty());
}

}  // namespace
}  // namespace zevro
