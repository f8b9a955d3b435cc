// Size guards: observations left for the Hannan-Rissanen step, the guards of
// the automatic procedures, and the work-array size check.
#include "zevro/modelling/size_guards.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/listing_capture.hpp"
#include "tests/zevro/engine/model_orders_support.hpp"
#include "zevro/blocks/reset_blocks.hpp"
#include "zevro/blocks/series.hpp"
#include "zevro/engine/differencing.hpp"
#include "zevro/files/series_fault.hpp"

namespace zevro {
namespace {

using Lines = std::vector<std::string>;

class SizeGuardsTest : public ::testing::Test {
protected:
    void SetUp() override {
        reset_blocks();
        GUARDTRIALS = GuardTrials{};
        MODELDIMS.IOUT = 1;
        DIFFSPEC.MQ = 12;
    }
    // The current model (P, D, Q)(BP, BD, BQ) with period 12.
    static void model(int nz, int p, int d, int q, int bp, int bd, int bq) {
        MODELDIMS.NZ = nz;
        orders_support::set_arma_orders(12, p, bp, q, bq);
        DIFFSPEC.D = d; DIFFSPEC.BD = bd; DIFFSPEC.NDEG = d + 12 * bd;
    }
    test_support::ListingCapture capture;
};

// Expected values by hand from n = NOBS - D - BD*MQ, lag = max(trunc(ln n^2),
// p, 2q) (n - n/4 once it reaches n, at most 150) and NLEFT = n - lag -
// max(p, q) - (P + BP + P*BP + Q + BQ + Q*BQ).
TEST_F(SizeGuardsTest, ObservationsLeftForTheLongAutoregression) {
    struct Case { int nobs, d, bd, p, bp, q, bq, mq, left; const char* why; };
    const Case cases[] = {
        // n 87, trunc(ln 7569) = 8, lag max(8, 0, 26) = 26: 87 - 26 - 13 - 3.
        {100, 1, 1, 0, 0, 1, 1, 12, 45, "airline on 100 observations"},
        // n 625, trunc(ln 390625) = 12, 2q = 168 capped at 150: 625 - 150 - 84 - 7.
        {625, 0, 0, 0, 0, 0, 7, 12, 384, "lag capped at 150"},
        // n 20, lag 26 >= 20 falls to 20 - 5 = 15: 20 - 15 - 13 - 3.
        {20, 0, 0, 0, 0, 1, 1, 12, -11, "lag reaching n"},
        // n 7, trunc(ln 49) = 3, lag 26 >= 7 falls to 7 - 1 = 6 (7/4 truncated): 7 - 6 - 13 - 3.
        {7, 0, 0, 0, 0, 1, 1, 12, -15, "n/4 truncated"},
        // (2,0,0)(1,0,0)_4: n 40, trunc(ln 1600) = 7, lag max(7, 6, 0) = 7;
        // 40 - 7 - 6 - (3*1 + 2) = 22.
        {40, 0, 0, 2, 1, 0, 0, 4, 22, "seasonal AR, period 4"},
    };
    for (const Case& c : cases) {
        int left = 999;
        AUTLAR(left, c.nobs, c.d, c.bd, c.p, c.bp, c.q, c.bq, c.mq);
        EXPECT_EQ(left, c.left) << c.why;
    }
}

// (0,0,1)(1,0,1)_12 on NZ values: the model leaves NZ - 26 - 13 - 4 = NZ - 43,
// the MA fit on NZ - 12 values NZ - 12 - 26 - 13 - 3 = NZ - 54 (by hand), so
// only the second evaluation decides between 50 and 54 observations.
TEST_F(SizeGuardsTest, InitialEstimationGuardTestsTheMaFitOfAMixedModel) {
    struct Case { int nz; int flag; };
    for (const Case c : {Case{50, 1}, Case{53, 1}, Case{54, 0}, Case{43, 1}}) {
        model(c.nz, 0, 0, 1, 1, 0, 1);
        int flag = 0;
        COMESTI(flag);
        EXPECT_EQ(flag, c.flag) << c.nz;
    }
    // A pure MA (0,0,1)(0,0,1): NZ - 26 - 13 - 3 = NZ - 42.
    model(41, 0, 0, 1, 0, 0, 1);
    int flag = 0;
    COMESTI(flag);
    EXPECT_EQ(flag, 1);
    model(42, 0, 0, 1, 0, 0, 1);
    flag = 7;  // left alone when the series is long enough
    COMESTI(flag);
    EXPECT_EQ(flag, 7);
}

TEST_F(SizeGuardsTest, OutlierSearchGuardSwitchesToExactLikelihoodOnce) {
    // Airline with D = BD = 1 on 50 values: n 37, NLEFT 37 - 26 - 13 - 3 < 0.
    model(50, 0, 1, 1, 0, 1, 1);
    int iatip = 1, imvx = 0;
    COMATIP(iatip, imvx);
    EXPECT_EQ(imvx, 1);
    EXPECT_EQ(iatip, 1);  // 50 > 13 + 0 + 7 + 12
    EXPECT_EQ(capture.listing(), (Lines{"", " TOO FEW OBSERVATIONS TO APPLY ", " HANNAN-RISSANEN'S METHOD FOR",
                                        " AUTOMATIC OUTLIER DETECTION.", " EXACT MAXIMUM LIKELIHOOD WILL BE ",
                                        " USED. IMVX CHANGED TO 1."}));

    // Already exact likelihood: nothing printed, IMVX as it was.
    imvx = 2;
    COMATIP(iatip, imvx);
    EXPECT_EQ(imvx, 2);
    EXPECT_TRUE(capture.listing().empty());

    // Reduced listing: the change without the records.
    MODELDIMS.IOUT = 0;
    imvx = 0;
    COMATIP(iatip, imvx);
    EXPECT_EQ(imvx, 1);
    EXPECT_TRUE(capture.listing().empty());

    // A long enough series changes nothing.
    MODELDIMS.IOUT = 1;
    model(120, 0, 1, 1, 0, 1, 1);
    imvx = 0;
    COMATIP(iatip, imvx);
    EXPECT_EQ(imvx, 0);
    EXPECT_EQ(iatip, 1);
    EXPECT_TRUE(capture.listing().empty());
}

TEST_F(SizeGuardsTest, OutlierSearchNeedsMoreThanTheMinimumLength) {
    // m = max(13, 0 + 13) + ICONCE + trunc(15 NZ / 100) + 12 (by hand).
    struct Case { int nz, iconce, iatip; };
    for (const Case c : {Case{33, 3, 1},     // m = 13 + 3 + 4 + 12 = 32 < 33
                         Case{32, 3, 0},     // m = 13 + 3 + 4 + 12 = 32
                         Case{30, 0, 1},     // m = 13 + 0 + 4 + 12 = 29
                         Case{29, 0, 0}}) {  // m = 13 + 0 + 4 + 12 = 29
        model(c.nz, 0, 1, 1, 0, 1, 1);
        MODELDIMS.ICONCE = c.iconce;
        int iatip = 1, imvx = 1;
        COMATIP(iatip, imvx);
        EXPECT_EQ(iatip, c.iatip) << c.nz;
    }
}

TEST_F(SizeGuardsTest, ArmaSearchGuardSetsItsTrialOrders) {
    model(100, 0, 1, 1, 0, 1, 1);
    int flag = 0;
    COMESPA(flag, 3);  // BD 1: no seasonal AR below the largest search
    EXPECT_EQ((std::vector<int>{GUARDTRIALS.P, GUARDTRIALS.BP, GUARDTRIALS.Q, GUARDTRIALS.BQ}),
              (std::vector<int>{3, 0, 3, 1}));
    COMESPA(flag, 4);
    EXPECT_EQ((std::vector<int>{GUARDTRIALS.P, GUARDTRIALS.BP, GUARDTRIALS.Q, GUARDTRIALS.BQ}),
              (std::vector<int>{3, 2, 3, 2}));
    COMESPA(flag, 7);  // another value keeps the orders of the call before
    EXPECT_EQ((std::vector<int>{GUARDTRIALS.P, GUARDTRIALS.BP, GUARDTRIALS.Q, GUARDTRIALS.BQ}),
              (std::vector<int>{3, 2, 3, 2}));
    DIFFSPEC.BD = 0;
    COMESPA(flag, 2);
    EXPECT_EQ((std::vector<int>{GUARDTRIALS.P, GUARDTRIALS.BP, GUARDTRIALS.Q, GUARDTRIALS.BQ}),
              (std::vector<int>{2, 1, 2, 1}));

    // (2,1,2)(0,1,1)_12: both evaluations leave NZ - 62 (by hand: n = NZ - 13,
    // lag 28, max degree 14, 7 coefficients; then n = NZ - 15, lag 28, 14, 5).
    DIFFSPEC.BD = 1;
    for (const int nz : {61, 62}) {
        MODELDIMS.NZ = nz;
        flag = 0;
        COMESPA(flag, 2);
        EXPECT_EQ(flag, nz == 61 ? 1 : 0) << nz;
    }
}

TEST_F(SizeGuardsTest, DifferencingGuardKeepsItsTrialModel) {
    // (2,2,0)(0,1,0)_12 on NZ values: n = NZ - 14, lag max(trunc(ln n^2), 2),
    // NLEFT n - lag - 4 (by hand): 20 gives 6 - 3 - 4 < 0, 21 gives 7 - 3 - 4 = 0.
    model(20, 0, 1, 1, 0, 1, 1);
    int flag = 0;
    COMESPD(flag, 5);
    EXPECT_EQ(flag, 1);
    EXPECT_EQ((std::vector<int>{GUARDTRIALS.DP, GUARDTRIALS.DD, GUARDTRIALS.DQ, GUARDTRIALS.DBP, GUARDTRIALS.DBD,
                                GUARDTRIALS.DBQ}),
              (std::vector<int>{2, 2, 0, 0, 1, 0}));
    flag = 0;
    COMESPD(flag, 0);  // keeps (2,2,0)(0,1,0)
    EXPECT_EQ(flag, 1);
    MODELDIMS.NZ = 21;
    flag = 0;
    COMESPD(flag, 0);
    EXPECT_EQ(flag, 0);

    // (0,2,0)(0,1,0) on 20 values: 6 - trunc(ln 36) = 3 left.
    MODELDIMS.NZ = 20;
    flag = 0;
    COMESPD(flag, 3);
    EXPECT_EQ(flag, 0);
    EXPECT_EQ(GUARDTRIALS.DP, 0);
    EXPECT_EQ(GUARDTRIALS.DD, 2);
}

// Sizes by hand from the key values; records in free layout (a blank before
// each item).
TEST_F(SizeGuardsTest, MemoryCheckOfTheFastRecursion) {
    model(100, 0, 1, 1, 0, 1, 1);
    ModelDims& md = MODELDIMS;
    ESTSWITCH.IFILT = 2;
    ESTSWITCH.NPARM = 2;
    md.IMEAN = 1;
    md.IREG = 31;
    md.NRDIM = 27;
    md.IOUT = 0;  // written whatever the switch
    int flag = 0;
    CHEMEM(flag);
    EXPECT_EQ(flag, 1);
    // ICON = (0 + 32) * min(0, 1) + 1 = 1; IR = max(0, 13 + 1) = 14.
    EXPECT_EQ(capture.listing(), (Lines{" CHECK MEMORY CONSTRAINTS ", " IMRTE  32", " ICON  1", " IR  14",
                                        " 2+2*IMRTE  66", " IR+2+ICON  17"}));
    EXPECT_EQ(md.NRDIM, 27);

    md.IREG = 30;  // 2 + 2*31 = 64 passes
    flag = 1;
    CHEMEM(flag);
    EXPECT_EQ(flag, 0);
    EXPECT_TRUE(capture.listing().empty());
}

TEST_F(SizeGuardsTest, MemoryCheckReportsEachFailedTest) {
    model(100, 0, 1, 1, 0, 1, 1);
    ModelDims& md = MODELDIMS;
    ESTSWITCH.IFILT = 3;
    ESTSWITCH.NPARM = 32;
    md.IMEAN = 1;
    md.IREG = 31;
    md.ICONCE = 5;
    md.NINIT = 0;
    int flag = 0;
    CHEMEM(flag);
    EXPECT_EQ(flag, 1);
    // ICON = 32 * 1 + 1 = 33; IR = max(0 + 13, 14) = 14; 1 + 64 + 0 = 65;
    // max(15, 33) + 33 = 66; max(33, 32) + 32 + 1 = 66.
    EXPECT_EQ(capture.listing(),
              (Lines{" CHECK MEMORY CONSTRAINTS ", " IMRTE  32", " IMISP  0", " ICON  33", " IR  14",
                     " 1+2*IMRTE+IMISP  65", " MAX0(IR+1,ICON)+ICON  66", " CHECK MEMORY CONSTRAINTS ", " N  32",
                     " ICON  33", " MAX0(N,ICON)+N+1  66"}));
}

// The refusal names the first failed test with its sizes (the same hand
// counts as above).
TEST_F(SizeGuardsTest, ARefusalForMemorySaysWhichTestFailed) {
    auto refusal = [] {
        try {
            require_memory();
        } catch (const SeriesFault& f) {
            return f.reason;
        }
        return std::string("no refusal");
    };
    model(100, 0, 1, 1, 0, 1, 1);
    ModelDims& md = MODELDIMS;
    ESTSWITCH.IFILT = 2;
    ESTSWITCH.NPARM = 2;
    md.IMEAN = 1;
    md.IREG = 31;
    md.IMISSR = 1;
    md.NMISSR = 29;
    EXPECT_EQ(refusal(),
              "CHECK MEMORY CONSTRAINTS: 32 REGRESSION VARIABLES (IMRTE, 29 OF THEM FOR MISSING OBSERVATIONS) NEED "
              "2+2*IMRTE = 66 COLUMNS; THE WORK ARRAYS HOLD 64");
    // Both tests of the Kalman filter fail and then the search: the first is named.
    md.IMISSR = 0;
    md.NMISSR = 0;
    ESTSWITCH.IFILT = 3;
    ESTSWITCH.NPARM = 32;
    md.ICONCE = 5;
    EXPECT_EQ(refusal(),
              "CHECK MEMORY CONSTRAINTS: 32 REGRESSION VARIABLES (IMRTE) AND 0 INITIAL MISSING OBSERVATIONS (IMISP) "
              "NEED 1+2*IMRTE+IMISP = 65 COLUMNS; THE WORK ARRAYS HOLD 64");
    // The search alone: ICON = 1 without concentration, max(1, 32) + 32 + 1 = 65.
    md.IREG = 0;
    md.ICONCE = 0;
    EXPECT_EQ(refusal(),
              "CHECK MEMORY CONSTRAINTS: 32 PARAMETERS TO ESTIMATE (N) AND THE CONCENTRATED REGRESSION (ICON 1) NEED "
              "MAX0(N,ICON)+N+1 = 65 COLUMNS; THE WORK ARRAYS HOLD 64");
    // A model that fits is not refused.
    ESTSWITCH.NPARM = 2;
    EXPECT_EQ(refusal(), "no refusal");
}

}  // namespace
}  // namespace zevro
