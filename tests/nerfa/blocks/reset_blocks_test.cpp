// reset_blocks gives every block its state at program start.
#include "nerfa/blocks/reset_blocks.hpp"

#include <gtest/gtest.h>

#include "nerfa/blocks/driver_state.hpp"
#include "nerfa/blocks/model.hpp"
#include "nerfa/blocks/run.hpp"
#include "nerfa/blocks/series.hpp"

namespace nerfa {
namespace {

// Puts values that differ from the start state into the global blocks, calls reset_blocks and
// checks that each one is back. High array indices are used so that a reset covering only part of
// an array is noticed. A member added here needs both a write before the call and a check after
// it, as the check alone could pass on a block nobody had touched.
TEST(NerfaBlocks, ResetClearsWhatASeriesLeft) {
    MODELSPEC.PHI(3) = 0.5;
    MODELSPEC.MAF(27) = 1.0;
    MODELSPEC.BQ = 2;
    DIFFSERIES.W(650) = 4.0;
    SERIESINFO.NZ = 144;
    SERIESINFO.SHORTTITLE = "AIRLINE";
    ZEVROEFFECTS.REGEFF(650, 6) = 2.0;
    ZEVROEFFECTS.REGFLAG[5] = 1;
    RUNKEYS.TITLE = "AIRLINE";
    RUNKEYS.ITER = 3;
    OUTCTL.LISTUNIT = 12;
    CMDLINE.OUTDIR = "out";
    CMDLINE.ONELIST = 1;
    RUNSTAMP = "stamp";
    APPROXSAVE.REENTRY = 1;
    DRIVER.Z(600) = 1.0;
    DRIVER.APPROXSTATE = 'B';
    DRIVER.SAVEDBLOCK = true;

    reset_blocks();

    EXPECT_EQ(MODELSPEC.PHI(3), 0.0);
    EXPECT_EQ(MODELSPEC.MAF(27), 0.0);
    EXPECT_EQ(MODELSPEC.BQ, 0);
    EXPECT_EQ(DIFFSERIES.W(650), 0.0);
    EXPECT_EQ(SERIESINFO.NZ, 0);
    EXPECT_TRUE(SERIESINFO.SHORTTITLE.blank());
    EXPECT_EQ(ZEVROEFFECTS.REGEFF(650, 6), 0.0);
    EXPECT_EQ(ZEVROEFFECTS.REGFLAG[5], 0);
    EXPECT_TRUE(RUNKEYS.TITLE.blank());
    EXPECT_EQ(RUNKEYS.ITER, 0);
    // The start state is not all zeros: this unit returns to 16, and APPROXSTATE below to 'Z'.
    EXPECT_EQ(OUTCTL.LISTUNIT, 16);
    EXPECT_TRUE(CMDLINE.OUTDIR.blank());
    EXPECT_EQ(CMDLINE.ONELIST, 0);
    EXPECT_TRUE(RUNSTAMP.blank());
    EXPECT_EQ(APPROXSAVE.REENTRY, 0);
    EXPECT_EQ(DRIVER.Z(600), 0.0);
    EXPECT_EQ(DRIVER.APPROXSTATE, 'Z');
    EXPECT_FALSE(DRIVER.SAVEDBLOCK);
}

}  // namespace
}  // namespace nerfa
