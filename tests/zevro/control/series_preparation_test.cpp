// Short-series rules and the treatment of missing observations.
#include "tests/zevro/refusal_reason.hpp"
#include "zevro/control/series_preparation.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "tests/support/listing_capture.hpp"
#include "zevro/blocks/reset_blocks.hpp"
#include "zevro/blocks/run_state.hpp"
#include "zevro/blocks/series.hpp"
#include "zevro/control/input_keys.hpp"
#include "zevro/control/key_checks.hpp"
#include "zevro/engine/differencing.hpp"
#include "zevro/files/series_fault.hpp"

namespace zevro {
namespace {

// The code that marks a missing observation. Tests store it straight in XLEV after series() has
// filled the block.
constexpr double kMissing = -99999.0;

// Compares whole records, so leading and trailing blanks in an expected line count.
bool contains(const std::vector<std::string>& lines, const std::string& line) {
    return std::find(lines.begin(), lines.end(), line) != lines.end();
}

// The routines under test pass their results on through global blocks, so each test starts from a
// reset and then follows the order of a run: series(), short_series_rules(),
// scan_missing_observations(), rules_of_missing_treatment(), treat_missing_observations(). A test
// stops at the step whose effect it checks.
class SeriesPreparation : public ::testing::Test {
protected:
    void SetUp() override { reset_blocks(); }

    // A series of nz values with the block defaults; `keys` adjusts the keys
    // before they are copied into the records.
    template <class F>
    void series(int nz, F keys) {
        // Defaults come first, then the test's own changes, then the copy into the records. With
        // keys() any earlier, NMLST and INITVAL could overwrite the changes; after the copy, a
        // changed key would no longer reach the records.
        MODELDIMS.NZ = nz;
        MODELDIMS.NZEFF = nz;
        SERIESID.NYEAR = 1990;
        SERIESID.NPER = 1;
        // The values rise by one per period, so each shows its own index (XLEV(25) is 125) and the
        // mean of two neighbours equals the value between them. All are positive, which leaves
        // logarithms possible.
        for (int t = 1; t <= nz; ++t) SERIESBLK.XLEV(t) = 100.0 + t;
        int status = 0;
        NMLST(DRIVER.keys, nz, 64, 0, status);
        INITVAL();
        MODELDIMS.IOUT = 1;
        OUTLOPTS.MQROW = 12;
        keys();
        copy_keys_into_records();
    }
    // Also empties the capture, so a test with several lines to look for keeps the result in a
    // variable.
    std::vector<std::string> listing() { return capture.listing(); }

    test_support::ListingCapture capture;
};

// The number of observations must exceed the need, not just reach it. 15 fails against 16, fails
// again against 15 once the seasonal moving average is gone, and passes against 9 at period 6.
TEST_F(SeriesPreparation, AShortMonthlySeriesLosesItsSeasonalMaThenHalvesItsPeriod) {
    series(15, [] {});
    short_series_rules();
    auto lst = listing();
    EXPECT_TRUE(contains(lst, " THIS IS A SHORT SERIES. THE FOLLOWING "));
    EXPECT_TRUE(contains(lst, " PARAMETERS HAVE BEEN SET TO 0:"));
    EXPECT_TRUE(contains(lst, " ITRAD IEAST IREG IPS IQS IDIF INIC "));
    EXPECT_TRUE(contains(lst, " IN ADDITION VA HAS BEEN SET TO 2.5 "));
    EXPECT_TRUE(contains(lst, " FREQUENCY HAS BEEN CHANGED TO  6"));
    // need 16, then 15, then 9: (0,1,1)(0,1,0) with a seasonal difference of lag 6.
    EXPECT_EQ(DIFFSPEC.MQ, 6);
    // One regular difference plus one seasonal difference of lag 6 loses 1 + 6 = 7 observations;
    // at period 12 it would be 13.
    EXPECT_EQ(DIFFSPEC.NDEG, 7);
    EXPECT_EQ(MODELDIMS.BQ, 0);
    // Only the regular moving average is left to estimate: BQ is 0 and no mean is counted.
    EXPECT_EQ(ESTSWITCH.NPARM, 1);
    EXPECT_EQ(DRIVER.keys.VA, 2.5);
    EXPECT_EQ(DRIVER.keys.MQ, 12);  // the key keeps its value
}

TEST_F(SeriesPreparation, SixteenObservationsPassAfterTheFirstSimplification) {
    // One observation more than in the test above: 16 does not exceed the first need of 16, but
    // does exceed the 15 that remains without the seasonal moving average, so the period stays 12.
    series(16, [] {});
    short_series_rules();
    EXPECT_EQ(DIFFSPEC.MQ, 12);
    EXPECT_EQ(MODELDIMS.BQ, 0);
    EXPECT_FALSE(contains(listing(), " FREQUENCY HAS BEEN CHANGED TO  6"));
}

TEST_F(SeriesPreparation, AnAnnualSeriesDropsItsArPartThenItsMean) {
    // Dropping P alone is not enough for 3 observations. Without the mean as well, (0,1,1) needs
    // more than 2, and 3 passes.
    series(3, [] { DRIVER.keys.MQ = 1; DRIVER.keys.P = 1; });
    short_series_rules();
    auto lst = listing();
    EXPECT_TRUE(contains(lst, " THIS IS A SHORT SERIES. THE IPR "));
    EXPECT_TRUE(contains(lst, " THIS IS A SHORT SERIES. THE IMEAN "));
    EXPECT_TRUE(contains(lst, " PARAMETER HAS BEEN CHANGED TO  0"));
    EXPECT_EQ(MODELDIMS.P, 0);
    EXPECT_EQ(MODELDIMS.IMEAN, 0);
    EXPECT_EQ(ESTSWITCH.NPARM, 1);
}

TEST_F(SeriesPreparation, TooFewObservationsForAnyModelRefuseTheSeries) {
    // An annual series of 2 values with P 1: P, then the mean go, and (0,1,1)
    // still needs more than 2 observations.
    series(2, [] { DRIVER.keys.MQ = 1; DRIVER.keys.P = 1; });
    std::string reason = refusal_reason([&] { short_series_rules(); });
    EXPECT_EQ(reason, "TOO FEW OBSERVATIONS FOR ZEVRO: 2 OBSERVATIONS");
    // The text up to the colon is a listing record of its own, whereas the reason carries the
    // count as well.
    EXPECT_TRUE(contains(listing(), " TOO FEW OBSERVATIONS FOR ZEVRO: "));
}

TEST_F(SeriesPreparation, NerfaIsSwitchedOffForAShortSeries) {
    struct Case { int npred; int npred0; int raised; int after; };
    // NPRED goes back to NPRED0 only where it had been raised for NERFA: 30 not raised stays 30,
    // while a raised 24 returns to 10 or to 0.
    const Case cases[] = {{30, 0, 0, 30}, {24, 10, 1, 10}, {24, 0, 1, 0}};
    for (const Case& c : cases) {
        // SetUp resets the blocks once per test, so each round prepares its series anew; otherwise
        // it would start from the model already simplified in the round before. The forecast
        // settings follow, where series() can't overwrite them.
        series(15, [] {});
        SERIESID.NERFA = 1;
        SERIESBLK.NPRED = c.npred;
        SERIESID.NPRED0 = c.npred0;
        DRIVER.npred_raised_for_nerfa = c.raised;
        short_series_rules();
        EXPECT_EQ(SERIESID.NERFA, 0);
        EXPECT_EQ(SERIESBLK.NPRED, c.after) << c.npred;
        EXPECT_TRUE(contains(listing(), " THIS IS A SHORT SERIES. THE NERFA "));
    }
}

TEST_F(SeriesPreparation, ScanCountsInitialAndLaterMissingObservations) {
    series(40, [] {});
    SERIESBLK.XLEV(1) = kMissing;
    SERIESBLK.XLEV(20) = kMissing;
    short_series_rules();
    scan_missing_observations();
    EXPECT_EQ(MODELDIMS.NINIT, 1);
    EXPECT_EQ(MODELDIMS.NSKIP, 1);
    // At this stage both arrays are flags set to 1 at the place of the missing value. The
    // treatment later refills IMISSOBS as a list of observation numbers.
    EXPECT_EQ(MISSREG.IMISSMAP(1), 1);
    EXPECT_EQ(MISSREG.IMISSOBS(20), 1);
    EXPECT_EQ(DRIVER.nmiss, 2);
    // Two moving averages and the mean. Missing observations add no parameter during the scan.
    EXPECT_EQ(ESTSWITCH.NPARM, 3);
    auto lst = listing();
    EXPECT_TRUE(contains(lst, "INITIAL MISSING OBSERVATION NUMBER   1"));
    EXPECT_TRUE(contains(lst, "MISSING OBSERVATION NUMBER  20"));
    EXPECT_TRUE(contains(lst, " ORIGINAL SERIES "));
    EXPECT_TRUE(contains(lst, " NUMBER OF OBSERVATIONS:  40"));
}

TEST_F(SeriesPreparation, MissingObservationsBecomeRegressorsUnderInterp2) {
    series(40, [] {});
    SERIESBLK.XLEV(25) = kMissing;
    SERIESBLK.XLEV(29) = kMissing;
    short_series_rules();
    scan_missing_observations();
    rules_of_missing_treatment();
    ASSERT_EQ(treat_missing_observations(), Preparation::ready);
    // Neighbour means: (124 + 126) / 2 and (128 + 130) / 2.
    EXPECT_EQ(SERIESBLK.XLEV(25), 125.0);
    EXPECT_EQ(SERIESBLK.XLEV(29), 129.0);
    // Column 1 of REGMAT is the working series, so the provisional value has to go there as well
    // as into XLEV.
    EXPECT_EQ(REGMAT(29, 1), 129.0);
    // Column 3 holds observation 29, column 4 observation 25.
    for (int t = 1; t <= 40; ++t) {
        // Column 1 is the series and column 2 the mean, so the added variables begin at column 3.
        // Each is 1 only at its own observation, which lets its coefficient absorb the error of
        // the provisional value.
        EXPECT_EQ(REGMAT(t, 3), t == 29 ? 1.0 : 0.0) << t;
        EXPECT_EQ(REGMAT(t, 4), t == 25 ? 1.0 : 0.0) << t;
    }
    EXPECT_EQ(MODELDIMS.IREG, 2);
    EXPECT_EQ(MODELDIMS.IMISSR, 1);
    EXPECT_EQ(MODELDIMS.NSKIP, 0);
    EXPECT_EQ(DRIVER.nmiss, 0);
    // IMISSOBS is now a list ended by a zero, in rising order, while the columns run the other
    // way: entry 1 (observation 25) belongs to column 4 and entry 2 (observation 29) to column 3.
    EXPECT_EQ(MISSREG.IMISSOBS(1), 25);
    EXPECT_EQ(MISSREG.IMISSOBS(2), 29);
    EXPECT_EQ(MISSREG.IMISSOBS(3), 0);
    EXPECT_EQ(MODELDIMS.NRDIM, 14);  // max(13 + 1, 13 + 0)
    EXPECT_TRUE(contains(listing(), " MISSING OBSERVATIONS TREATED "));
}

TEST_F(SeriesPreparation, AMissingLastObservationTakesThePreviousValue) {
    series(40, [] {});
    SERIESBLK.XLEV(40) = kMissing;
    short_series_rules();
    scan_missing_observations();
    rules_of_missing_treatment();
    treat_missing_observations();
    // Observation 40 has no right-hand neighbour to average with, so XLEV(39) = 100 + 39 stands in
    // alone.
    EXPECT_EQ(SERIESBLK.XLEV(40), 139.0);
}

TEST_F(SeriesPreparation, TheSkippingApproachAllowsNoLogLevelTest) {
    // LAM -1 asks for the log/level test, which skipping rules out, so INTERP moves from 1 to 2.
    // With LAM fixed at 0 in the second half, INTERP stays 1.
    series(40, [] { MODELDIMS.INTERP = 1; DRIVER.keys.LAM = -1; });
    SERIESBLK.XLEV(20) = kMissing;
    short_series_rules();
    scan_missing_observations();
    rules_of_missing_treatment();
    EXPECT_EQ(MODELDIMS.INTERP, 2);
    auto lst = listing();
    EXPECT_TRUE(contains(lst, "WITH SKIPPING APPROACH, NO TEST FOR"));
    EXPECT_TRUE(contains(lst, "LOGARITHMIC TRANFORMATION IS ALLOWED."));

    series(40, [] { MODELDIMS.INTERP = 1; DRIVER.keys.LAM = 0; });
    SERIESBLK.XLEV(20) = kMissing;
    short_series_rules();
    scan_missing_observations();
    rules_of_missing_treatment();
    EXPECT_EQ(MODELDIMS.INTERP, 1);
    MODELDIMS.IMISSR = 1;  // as an earlier model of an ITER 1 run may leave it
    treat_missing_observations();
    EXPECT_EQ(ESTSWITCH.IFILT, 3);
    // Under skipping the observation still counts as missing, unlike the regressor treatment,
    // which brings nmiss to 0.
    EXPECT_EQ(DRIVER.nmiss, 1);
    EXPECT_EQ(MODELDIMS.IMISSR, 0);
}

TEST_F(SeriesPreparation, AutomaticIdentificationTurnsMissingObservationsIntoRegressors) {
    // LAM keeps its default of 0 here, so the change of INTERP comes from the identification keys
    // and not from the log/level rule.
    series(40, [] { MODELDIMS.INTERP = 1; DRIVER.keys.IDIF = 3; DRIVER.keys.INIC = 3; });
    SERIESBLK.XLEV(20) = kMissing;
    short_series_rules();
    scan_missing_observations();
    rules_of_missing_treatment();
    EXPECT_EQ(MODELDIMS.INTERP, 2);
    EXPECT_TRUE(contains(listing(), "  WITH AUTOMATIC MODEL IDENTIFICATION"));
}

TEST_F(SeriesPreparation, TooManyRegressorsDropTheSeries) {
    series(200, [] { MODELDIMS.IREG = 0; });
    for (int t = 20; t < 52; ++t) SERIESBLK.XLEV(t) = kMissing;   // 32 missing + the mean
    short_series_rules();
    scan_missing_observations();
    rules_of_missing_treatment();
    // 32 + 1 = 33 columns exceed the limit of 31. The result is a return value and not a refusal,
    // so the caller has to test it to move on to the next series.
    EXPECT_EQ(treat_missing_observations(), Preparation::next_series);
    auto lst = listing();
    EXPECT_TRUE(contains(lst, "CHECK MEMORY CONSTRAINTS "));
    EXPECT_TRUE(contains(lst, "CANNOT BE GREATER THAN  31"));
}

TEST_F(SeriesPreparation, AnExtendedSeriesSkipsItsAppendedPeriods) {
    series(40, [] { CHECKSET.AGGR = 3; MODELDIMS.INTERP = -3; });
    for (int t = 38; t <= 40; ++t) SERIESBLK.XLEV(t) = kMissing;
    short_series_rules();
    scan_missing_observations();
    rules_of_missing_treatment();
    EXPECT_EQ(MODELDIMS.INTERP, 1);
    EXPECT_EQ(MODELDIMS.NXSTATE, 2);
    EXPECT_EQ(ESTSWITCH.IFILT, 3);
    treat_missing_observations();
    EXPECT_EQ(MODELDIMS.IMISSR, 0);
    // The state vector grows by the NXSTATE extra elements.
    EXPECT_EQ(MODELDIMS.NSTATE, MODELDIMS.NRDIM + 2);
    // This is the first reading of the listing, so it covers all the steps: the appended periods
    // hold the missing code but are not reported.
    EXPECT_FALSE(contains(listing(), "MISSING OBSERVATION NUMBER  38"));
}

// The whole preparation of a complete series up to the model set-up.
class ModelSetUp : public SeriesPreparation {
protected:
    // Runs the steps in their fixed order and returns the result of the set-up alone.
    template <class F>
    Preparation prepare(int nz, F keys) {
        series(nz, keys);
        short_series_rules();
        scan_missing_observations();
        rules_of_missing_treatment();
        treat_missing_observations();
        capture.listing();  // only what the set-up writes is looked at
        return set_up_model();
    }
};

TEST_F(ModelSetUp, ModelParameterRecordsKeepTheColumnsThatReadersParse) {
    ASSERT_EQ(prepare(60, [] {}), Preparation::ready);
    auto lst = listing();
    auto it = std::find(lst.begin(), lst.end(), " MODEL PARAMETERS            ");
    ASSERT_NE(it, lst.end());
    // Guards the reads below, which go as far as it + 11.
    ASSERT_GE(std::distance(it, lst.end()), 13);
    EXPECT_EQ(*(it + 1), " ----------------");
    // Record 5 by the layout: 2X,'MQ=',I3,9X,'IMEAN=',I3,6X,'LAM=',I3,6X,'D=',I3,7X,'BD=',I3.
    const std::string r5 = *(it + 2);
    EXPECT_EQ(r5, "  MQ= 12         IMEAN=  1      LAM=  0      D=  1       BD=  1");
    EXPECT_EQ(r5.substr(5, 3), " 12");
    // By the layout, D starts after 2+3+3+9+6+3+6+4+3+6+2 = 47 characters, and BD after 47+3+7+3 =
    // 60.
    EXPECT_EQ(r5.substr(47, 3), "  1");
    EXPECT_EQ(r5.substr(60, 3), "  1");
    EXPECT_EQ(*(it + 3), "  P=  0          BP=  0         Q=  1        BQ=  1      IREG=  0");
    EXPECT_EQ(*(it + 8), "  AIO=  2        INT1=  1       INT2=  60    RSA=  0     NERFA=  0");
    EXPECT_EQ(*(it + 9), "  VA= 3.50       TOL=  0.100E-03             PC=  0.143E+00");
    EXPECT_EQ(*(it + 10), "  NOADMISS= 1    BIAS= 1        SMTR= 0");
    EXPECT_EQ(*(it + 11), "  THTR= -0.400   RMOD=  0.500   MAXBIAS=  0.500");
    EXPECT_TRUE(contains(lst, "TH = " + std::string("       -0.10")));
    EXPECT_TRUE(contains(lst, "NUMBER OF INITIAL OBS. =  13"));
    // The mean column: zero over the first 13 rows, then the cumulated constant.
    EXPECT_EQ(REGMAT(13, 2), 0.0);
    // Differencing the column must give 1 from row 14 on: x(14) - x(13) - x(2) + x(1) = 1, and the
    // other three are zero.
    EXPECT_EQ(REGMAT(14, 2), 1.0);
}

TEST_F(ModelSetUp, ConcentratedParameterCounts) {
    // ICONCE 1 with the mean and no other regressor: one concentrated parameter.
    prepare(60, [] {});
    EXPECT_EQ(MODELDIMS.NREGCOL, 1);
    EXPECT_EQ(MODELDIMS.ICONCE, 1);
    // Two moving averages and the mean make 3; the concentrated mean leaves the search, which
    // gives 2.
    EXPECT_EQ(ESTSWITCH.NPARM, 2);
    // No regression column and outlier detection: ICONCE 1, NPARM unchanged.
    prepare(60, [] { DRIVER.keys.IATIP = 1; MODELDIMS.IMEAN = 0; });
    EXPECT_EQ(MODELDIMS.ICONCE, 1);
    EXPECT_EQ(ESTSWITCH.NPARM, 2);
    // Nothing concentrated: the mean is a parameter of the search.
    prepare(60, [] { MODELDIMS.ICONCE = 0; });
    EXPECT_EQ(ESTSWITCH.NPARM, 3);
}

TEST_F(ModelSetUp, LogarithmsOnlyOfPositiveData) {
    prepare(60, [] {});
    EXPECT_DOUBLE_EQ(SERIESBLK.XWORK(1), std::log(101.0));
    EXPECT_DOUBLE_EQ(REGMAT(60, 1), std::log(160.0));
    EXPECT_TRUE(contains(listing(), "TRANSFORMED SERIES (LOGARITHMS OF THE DATA) "));

    // A zero value keeps the series in levels, with the message even in a reduced listing.
    series(60, [] {});
    // The steps are written out because prepare() leaves no place to change a value between
    // series() and the rules.
    SERIESBLK.XLEV(7) = 0.0;
    short_series_rules();
    scan_missing_observations();
    treat_missing_observations();
    MODELDIMS.IOUT = 0;
    capture.listing();
    set_up_model();
    EXPECT_EQ(ESTSWITCH.LAM, 1);
    auto lst = listing();
    EXPECT_TRUE(contains(lst, "    LAM CHANGED TO 1: SERIES HAS NEGATIVE OR ZERO VALUES"));
    EXPECT_FALSE(contains(lst, " MODEL PARAMETERS            "));
    EXPECT_EQ(SERIESBLK.XWORK(1), 101.0);

    // The test for a log/level choice transforms nothing here.
    prepare(60, [] { DRIVER.keys.LAM = -1; });
    // The choice is still open after the set-up, so LAM keeps -1 and the working series stays in
    // levels.
    EXPECT_EQ(ESTSWITCH.LAM, -1);
    EXPECT_EQ(SERIESBLK.XWORK(1), 101.0);
}

TEST_F(ModelSetUp, TradingDayColumnsAfterTheMeanAndOutsideTheirIntervalZero) {
    // Working days less 5/2 of the weekend days: January 1990 and 1991 have 23
    // weekdays and 8 weekend days (3), February 1991 20 and 8 (0); counted by hand.
    ASSERT_EQ(prepare(60, [] { MODELDIMS.ITRAD = 1; DRIVER.keys.INTD1 = 13; DRIVER.keys.INTD2 = 60; }),
              Preparation::ready);
    EXPECT_EQ(MODELDIMS.IREG, 1);
    EXPECT_EQ(MODELDIMS.NREGCOL, 2);
    // January 1990 would give 23 - 2.5 * 8 = 3 in row 1, so the zeros here come from the interval
    // starting at 13. Row 14 is inside it and is zero by its own count, 20 - 2.5 * 8.
    for (int t = 1; t <= 12; ++t) EXPECT_EQ(REGMAT(t, 3), 0.0) << t;
    EXPECT_EQ(REGMAT(13, 3), 3.0);
    EXPECT_EQ(REGMAT(14, 3), 0.0);
}

TEST_F(ModelSetUp, EasterDatesAreListedAtFullListing) {
    ASSERT_EQ(prepare(36, [] { MODELDIMS.IEAST = 1; DRIVER.keys.IDUR = 8; }), Preparation::ready);
    auto lst = listing();
    EXPECT_TRUE(contains(lst, "DATES OF EASTER DURING THE REQUESTED TIME SPAN "));
    EXPECT_TRUE(contains(lst, " YEAR MONTH  DAY "));
    EXPECT_TRUE(contains(lst, "   1990   APRIL   15"));   // Easter Sunday 1990: 15 April
    EXPECT_EQ(MODELDIMS.IREG, 1);
}

}  // namespace
}  // namespace zevro
