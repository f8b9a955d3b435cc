// The centring of ZEVRO's effects. Expected values for the AIRLINE series of
// ZEVRO's example run come from numpy (/usr/bin/python3): T = mean of the
// logarithms of the trading-day column over rows 1 .. 168 (14 complete
// years), Z(i) = exp(log z(i) + T); R (readLines, strsplit, mean(log(td)))
// gives the same numbers. The hand-made cases are computed by hand.
#include "nerfa/control/block_setup.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "nerfa/blocks/driver_state.hpp"
#include "nerfa/blocks/model.hpp"
#include "nerfa/blocks/reset_blocks.hpp"
#include "nerfa/blocks/run.hpp"
#include "nerfa/blocks/series.hpp"
#include "nerfa/control/input_block.hpp"
#include "nerfa/control/series_input.hpp"
#include "tests/nerfa/support/input_unit.hpp"
#include "tests/nerfa/support/nerfa_run.hpp"

namespace nerfa {
namespace {

// Reads the next series record and its block as the driver does.
void read_record() {
    int status = 0;
    GETSERIENAME(RUNKEYS.TITLE, SERIESINFO.NZ, SERIESINFO.YEAR0, SERIESINFO.PER0, SERIESINFO.NPERROW, status);
    ASSERT_EQ(status, 0);
    GETSERIE(DRIVER.Z, SERIESINFO.NZ, status);
    ASSERT_EQ(status, 0);
    NMLST(run_key_cells(), 0, status);
    NMLST(run_key_cells(), 1, status);
    ASSERT_EQ(status, 0);
}

TEST(NerfaCentring, TradingDayOfTheAirlineSeries) {
    test_support::TempFolder dir;
    nerfa_test::connect_input(dir, nerfa_test::fixture("series_NERFA.ITR"));
    reset_blocks();
    read_record();
    EXPECT_EQ(MODELSPEC.IMEAN, 0);
    read_zevro_effects();
    EXPECT_EQ(MODELSPEC.IMEAN, 1);  // T = 6.858377565929892e-05
    EXPECT_NEAR(DRIVER.Z(1), 110.72452825092647, 1e-12);
    EXPECT_NEAR(DRIVER.Z(144), 431.4078428531927, 1e-12);
    EXPECT_NEAR(ZEVROEFFECTS.TDEFF(1), 1.0115193238066074, 1e-14);
    double s = 0;
    for (int i = 1; i <= 168; ++i) s += std::log(ZEVROEFFECTS.TDEFF(i));
    EXPECT_NEAR(s / 168, 0.0, 1e-15);
    // NOUIR 1 but CENTERIR 0: the transitory-outlier column is not centred.
    EXPECT_EQ(ZEVROEFFECTS.TOEFF(1), 1.0);
    EXPECT_EQ(ZEVROEFFECTS.UNCORR(1), 112.0);

    // UKDRIVER has only a level shift: nothing is centred.
    MODELSPEC.IMEAN = 0;
    read_record();
    read_zevro_effects();
    EXPECT_EQ(MODELSPEC.IMEAN, 0);
    EXPECT_EQ(DRIVER.Z(1), 1687.0);
    CLOSEINFILE();
}

// A levels series of 3 observations from period 3 of a quarterly year:
// N = 3 + 8 = 11 rows; F = 4 - 3 + 2 = 3; Y = (11 - 3 + 1) div 4 = 2 years,
// rows 3 .. 10.
TEST(NerfaCentring, CompleteYearsFromTheFirstFullYear) {
    test_support::TempFolder dir;
    std::string text = "LEVELS\n 3 1990 3\n 10 20 30\n $INPUT LAM=1,MQ=4,ZEVRO=1,NEAST=1,NPATD=1 $\n";
    for (int i = 1; i <= 11; ++i)  // Easter i, trading day 1 in rows 3 .. 10, 100 elsewhere
        text += " 0 0 0 " + std::to_string(i) + (i >= 3 && i <= 10 ? " 1" : " 100") + "\n";
    nerfa_test::connect_input(dir, text);
    reset_blocks();
    read_record();
    MODELSPEC.IMEAN = 0;
    read_zevro_effects();
    // Easter: mean of 3 .. 10 = 6.5; trading day: mean 1.
    EXPECT_EQ(ZEVROEFFECTS.EASTEFF(1), 1.0 - 6.5);
    EXPECT_EQ(ZEVROEFFECTS.EASTEFF(11), 11.0 - 6.5);
    EXPECT_EQ(ZEVROEFFECTS.TDEFF(1), 99.0);
    EXPECT_EQ(ZEVROEFFECTS.TDEFF(5), 0.0);
    EXPECT_EQ(MODELSPEC.IMEAN, 1);
    EXPECT_EQ(DRIVER.Z(1), 10.0 + 7.5);
    EXPECT_EQ(DRIVER.Z(3), 30.0 + 7.5);
    CLOSEINFILE();
}

// Monthly from period 3 with 10 observations: N = 10 + 24 = 34 rows,
// F = 12 - 3 + 2 = 11, Y = (34 - 11 + 1) div 12 = 2 years: rows 11 .. 34,
// whose Easter values 11 .. 34 have the mean 22.5. A centred column whose
// mean is 0 leaves IMEAN alone.
TEST(NerfaCentring, MonthlyFromMarchAndAZeroMean) {
    for (const bool zero_mean : {false, true}) {
        test_support::TempFolder dir;
        std::string text = "MONTHLY\n 10 1990 3\n 1 2 3 4 5 6 7 8 9 10\n $INPUT LAM=1,ZEVRO=1,NEAST=1 $\n";
        for (int i = 1; i <= 34; ++i)
            text += " 0 0 0 " + std::to_string(zero_mean ? (i % 2 == 0 ? 1 : -1) : i) + " 0\n";
        nerfa_test::connect_input(dir, text);
        reset_blocks();
        read_record();
        MODELSPEC.IMEAN = 0;
        read_zevro_effects();
        if (zero_mean) {
            EXPECT_EQ(MODELSPEC.IMEAN, 0);
            EXPECT_EQ(ZEVROEFFECTS.EASTEFF(1), -1.0);
            EXPECT_EQ(DRIVER.Z(1), 1.0);
        } else {
            EXPECT_EQ(MODELSPEC.IMEAN, 1);
            EXPECT_EQ(ZEVROEFFECTS.EASTEFF(11), 11.0 - 22.5);
            EXPECT_EQ(DRIVER.Z(10), 10.0 + 22.5);
        }
        CLOSEINFILE();
    }
}

}  // namespace
}  // namespace nerfa
