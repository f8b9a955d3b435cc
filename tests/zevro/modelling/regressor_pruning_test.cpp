// Removal of non-significant calendar and mean regressors.
#include "zevro/modelling/regressor_pruning.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/listing_capture.hpp"
#include "zevro/blocks/outliers.hpp"
#include "zevro/blocks/reset_blocks.hpp"
#include "zevro/blocks/series.hpp"
#include "zevro/modelling/concentrated_regression.hpp"

namespace {

using namespace zevro;

class RegressorPruningTest : public ::testing::Test {
protected:
    // Mean, one user variable, 7 trading-day columns, Easter, one outlier:
    // NREGCOL 11, column j+1 holds the value 100 j + row, t-values 3.
    void SetUp() override {
        reset_blocks();
        ModelDims& md = MODELDIMS;
        md.NZ = 10;
        SERIESBLK.NPRED = 2;
        md.IMEAN = 1, md.NUSERREG = 1, md.ITRAD = 7, md.IEAST = 1, md.ITDTEST = 7, md.IEATEST = 1;
        md.IREG = 10, md.NREGCOL = 11, md.ICONCE = 11, md.IOUT = 1;
        OUTLIERS.NREGBEFORE = 9;
        OUTLIERS.IMEANOUT = 1;
        CHECKSET.TSIG = 1.0;
        for (int j = 1; j <= 11; ++j) {
            TVALUES(j) = 3.0;
            for (int i = 1; i <= 12; ++i) REGMAT(i, j + 1) = 100.0 * j + i;
        }
    }
    int run(int mode, int idif = 0) {
        int ndrop = 0;
        double ssq = 0;
        PASS0(ndrop, x_, 64, ssq, e_, 625, mode, meandone_, idif);
        return ndrop;
    }
    test_support::ListingCapture cap_;
    common::Vec<double, 64> x_;
    common::Vec<double, 625> e_;
    int meandone_ = 0;
};

TEST_F(RegressorPruningTest, AllThreeRemovedInOneCall) {
    for (int k = 3; k <= 9; ++k) TVALUES(k) = 1.9;
    TVALUES(10) = -1.9599;
    TVALUES(1) = 0.5;
    EXPECT_EQ(run(1), 3);
    const ModelDims& md = MODELDIMS;
    EXPECT_EQ(md.NREGCOL, 2);
    EXPECT_EQ(md.IREG, 2);
    EXPECT_EQ(md.ICONCE, 2);  // 11 - 7 - 1 - 1
    EXPECT_EQ(OUTLIERS.NREGBEFORE, 1);
    EXPECT_EQ(md.ITRAD, 0);
    EXPECT_EQ(md.IEAST, 0);
    EXPECT_EQ(md.IMEAN, 0);
    EXPECT_EQ(md.ITDTEST + md.IEATEST + OUTLIERS.IMEANOUT, 0);
    EXPECT_EQ(meandone_, 1);
    // Left: the user variable (value 200) and the outlier (1100), rows 1 .. 12.
    for (int i = 1; i <= 12; ++i) {
        EXPECT_EQ(REGMAT(i, 2), 200.0 + i);
        EXPECT_EQ(REGMAT(i, 3), 1100.0 + i);
    }
    const std::vector<std::string> expected = {"", " TRADING DAY EFFECT IS NOT SIGNIFICANT: ", " ITRAD CHANGED TO 0 ",
                                               "", " EASTER EFFECT IS NOT SIGNIFICANT: ", " IEAST CHANGED TO 0 ",
                                               "", " MEAN IS NOT SIGNIFICANT: ", " IMEAN CHANGED TO 0 "};
    EXPECT_EQ(cap_.lines(), expected);
}

TEST_F(RegressorPruningTest, ThresholdReachedExactlyStays) {
    for (int k = 3; k <= 9; ++k) TVALUES(k) = 0.1;
    TVALUES(6) = -1.96;
    TVALUES(10) = 1.96;
    TVALUES(1) = 1.96;
    EXPECT_EQ(run(0), 0);
    EXPECT_EQ(MODELDIMS.NREGCOL, 11);
    EXPECT_TRUE(cap_.lines().empty());
}

TEST_F(RegressorPruningTest, MeanRules) {
    // Only the mean below its threshold; the calendar effects stay.
    TVALUES(1) = 1.5;
    EXPECT_EQ(run(1), 0);  // MODE 1 uses TSIG 1.0
    EXPECT_EQ(run(0, 2), 0);  // IDIF 2 never removes the mean
    meandone_ = 1;
    CHECKSET.TSIG = 2.0;
    EXPECT_EQ(run(1), 0);  // tested already in this path
    EXPECT_EQ(MODELDIMS.IMEAN, 1);
    EXPECT_EQ(run(0), 1);  // 1.96
    EXPECT_EQ(MODELDIMS.IMEAN, 0);
    EXPECT_EQ(MODELDIMS.NREGCOL, 10);
    EXPECT_EQ(REGMAT(1, 2), 201.0);

    // The mean as the only concentrated parameter: ICONCE stays 1.
    reset_blocks();
    MODELDIMS.IMEAN = 1, MODELDIMS.NREGCOL = 1, MODELDIMS.ICONCE = 1, MODELDIMS.NZ = 10;
    TVALUES(1) = 0.0;
    meandone_ = 0;
    EXPECT_EQ(run(0), 1);
    EXPECT_EQ(MODELDIMS.ICONCE, 1);
    EXPECT_EQ(MODELDIMS.NREGCOL, 0);
}

}  // namespace
