// The further forecasts held in the final state vector of a filter pass.
#include "zevro/engine/original_forecasts.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "tests/support/listing_capture.hpp"
#include "zevro/blocks/model.hpp"
#include "zevro/blocks/reset_blocks.hpp"
#include "zevro/blocks/series.hpp"
#include "zevro/blocks/work_areas.hpp"
#include "zevro/engine/differencing.hpp"

namespace {

using zevro::MODELDIMS;
using zevro::POLYWORK;

class OriginalForecastsTest : public ::testing::Test {
protected:
    void SetUp() override {
        zevro::reset_blocks();
        // 18 observations, d = 2, 16 effective; 2 forecasts; r = 4: the
        // further forecasts are for t = 16 + 2 + 0 + 2 + i = 21, 22, 23.
        MODELDIMS.NZ = 18;
        MODELDIMS.NZEFF = 16;
        MODELDIMS.NRDIM = 4;
        MODELDIMS.IOUT = 1;
        zevro::DIFFSPEC.NDEG = 2;
        zevro::SERIESBLK.NPRED = 2;
        zevro::ESTSWITCH.LAM = 1;
        POLYWORK(1) = 0.0;
        POLYWORK(2) = 12.5;
        POLYWORK(3) = 1.0;
        POLYWORK(4) = -0.25;
        POLYWORK(5) = 77.0;
        x_.fill(0.0);
    }
    common::Vec<double, 64> x_;
    test_support::ListingCapture cap_;
};

// Expected records from gfortran: write(*,'(1X,I3,2X,G16.6,2X,54X,G16.6)').
TEST_F(OriginalForecastsTest, LevelsAndLogs) {
    zevro::RESPRE(x_);
    std::vector<std::string> want = {
        "  21       12.5000                                                                 12.5000    ",
        "  22       1.00000                                                                 1.00000    ",
        "  23     -0.250000                                                               -0.250000    ",
    };
    EXPECT_EQ(cap_.listing(), want);

    zevro::ESTSWITCH.LAM = 0;
    zevro::RESPRE(x_);
    want = {
        "  21       12.5000                                                                 268337.    ",
        "  22       1.00000                                                                 2.71828    ",
        "  23     -0.250000                                                                0.778801    ",
    };
    EXPECT_EQ(cap_.listing(), want);
    EXPECT_EQ(POLYWORK(2), 12.5);  // without regression the state is not rewritten
}

TEST_F(OriginalForecastsTest, NothingToDo) {
    struct Case { const char* what; int npred, nback, r; };
    const Case cases[] = {{"no forecasts", 0, 0, 4}, {"held-back observations", 2, 3, 4}, {"r = 1", 2, 0, 1}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        zevro::SERIESBLK.NPRED = k.npred;
        zevro::SERIESBLK.NBACK = k.nback;
        MODELDIMS.NRDIM = k.r;
        zevro::RESPRE(x_);
        EXPECT_TRUE(cap_.listing().empty());
    }
}

TEST_F(OriginalForecastsTest, RegressionEffectsAreAddedAndStored) {
    // One regression column with coefficient 2 after one ARMA coefficient;
    // REGMAT(row, 2) = row, row = 16 + 2 + 2 + i = t. Quiet listing: the
    // values are formed all the same.
    MODELDIMS.NZ = 30;
    MODELDIMS.NREGCOL = 1;
    MODELDIMS.NPBP = 1;
    MODELDIMS.IOUT = 0;
    x_(1) = -0.9;
    x_(2) = 2.0;
    for (int t = 1; t <= 40; ++t) zevro::REGMAT(t, 2) = t;
    zevro::RESPRE(x_);
    EXPECT_EQ(POLYWORK(2), 12.5 + 42);
    EXPECT_EQ(POLYWORK(3), 1.0 + 44);
    EXPECT_EQ(POLYWORK(4), -0.25 + 46);
    EXPECT_EQ(POLYWORK(5), 77.0);
    EXPECT_TRUE(cap_.listing().empty());
}

TEST_F(OriginalForecastsTest, ExtraStatesShiftTheStateAndTheRows) {
    // Three extra states, d = 2: forecast i is state element 4 + i, for
    // t = 16 + 2 + 3 + 3 + i, with the regression row 16 + 2 + 2 + 3 + i = t - 1.
    MODELDIMS.NXSTATE = 3;
    MODELDIMS.NZ = 40;
    MODELDIMS.NREGCOL = 1;
    MODELDIMS.NRDIM = 3;
    x_(1) = 1.0;
    for (int t = 1; t <= 40; ++t) zevro::REGMAT(t, 2) = 1000.0 * t;
    POLYWORK(5) = 0.5;
    POLYWORK(6) = 0.25;
    zevro::RESPRE(x_);
    EXPECT_EQ(POLYWORK(5), 0.5 + 24000);
    EXPECT_EQ(POLYWORK(6), 0.25 + 25000);
    const auto lines = cap_.listing();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].substr(0, 4), "  25");
    EXPECT_EQ(lines[1].substr(0, 4), "  26");
}

TEST_F(OriginalForecastsTest, StopsWhereTheRegressionMatrixEnds) {
    // With regression columns the first t = 21 lies beyond NZ + NPRED = 20:
    // nothing is written and the state is unchanged.
    MODELDIMS.NREGCOL = 1;
    x_(1) = 3.0;
    zevro::RESPRE(x_);
    EXPECT_TRUE(cap_.listing().empty());
    EXPECT_EQ(POLYWORK(2), 12.5);

    // Without them the rows end at 689: t = 685 + i for i = 1 .. 4 only.
    MODELDIMS.NREGCOL = 0;
    MODELDIMS.NZ = 680;
    MODELDIMS.NZEFF = 680;
    zevro::DIFFSPEC.NDEG = 0;
    zevro::SERIESBLK.NPRED = 5;
    MODELDIMS.NRDIM = 10;
    zevro::RESPRE(x_);
    const auto lines = cap_.listing();
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[0].substr(0, 4), " 686");
    EXPECT_EQ(lines[3].substr(0, 4), " 689");
}

}  // namespace
