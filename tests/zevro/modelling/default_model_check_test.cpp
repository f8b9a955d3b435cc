// Tests of the check of the identified model against the default model.
#include "zevro/modelling/default_model_check.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/listing_capture.hpp"
#include "tests/zevro/engine/estimation_test_support.hpp"
#include "zevro/blocks/reset_blocks.hpp"
#include "zevro/blocks/series.hpp"
#include "zevro/engine/differencing.hpp"
#include "zevro/engine/gauss_marquardt.hpp"
#include "zevro/engine/mean_regressor.hpp"
#include "zevro/modelling/model_statistics.hpp"

namespace {

using namespace zevro;

class DefaultModelCheckTest : public ::testing::Test {
protected:
    void SetUp() override {
        reset_blocks();
        estimation_test::prepare({12, 0, 0, 2, 1, 1, 1}, estimation_test::logs(estimation_test::kAirline), 2, 0,
                                 true);
        MODELDIMS.NZEFF = MODELDIMS.NZ;
        for (int t = 1; t <= MODELDIMS.NZ; ++t) SERIESBLK.XLEV(t) = estimation_test::kAirline[t - 1];
        AUTOSET.M = 36;
        ESTSTATS.LBORD = 24;
        // Default-model statistics as the log/level pretest leaves them.
        ESTSTATS.TRAT1 = -4.48, ESTSTATS.TRAT2 = -7.62;
        ESTSTATS.RSD = 0.0367, ESTSTATS.PLBDEF = 0.5, ESTSTATS.TVM = 0.0;
    }
    common::Vec<double, 64> X;
    common::Vec<double, 625> E;
    test_support::ListingCapture capture;
};

// No significant MA estimate in the default model, or the default model
// itself: nothing is estimated, changed or listed.
TEST_F(DefaultModelCheckTest, NothingToCheck) {
    struct Case {
        double t1, t2;
        int mq, q, bq;
    };
    const std::vector<Case> cases = {{1.95, -1.95, 12, 2, 1}, {1.0, 3.0, 1, 2, 0}, {-3.0, -3.0, 12, 1, 1},
                                     {-3.0, 0.0, 1, 1, 0}};
    for (const Case& c : cases) {
        ESTSTATS.TRAT1 = c.t1, ESTSTATS.TRAT2 = c.t2;
        DIFFSPEC.MQ = c.mq;
        DIFFSPEC.BD = c.mq == 1 ? 0 : 1;
        MODELDIMS.Q = c.q, MODELDIMS.BQ = c.bq;
        X(1) = 0.77;
        TESTMOD1(X.ref(), 64, E.ref(), 625);
        EXPECT_EQ(MODELDIMS.Q, c.q);
        EXPECT_EQ(X(1), 0.77);
        EXPECT_TRUE(capture.listing().empty());
    }
}

// (0,1,2)(0,1,1) on the log airline series: the MA(2) coefficient is not
// significant (R arima, exact ML on the differenced series: t = -0.47, the
// other t-values -4.6 and -7.6), so it is dropped and the model becomes the
// default model. Record layout of the orders: the system's free layout (a
// leading blank, items separated by one blank, integers plainly).
TEST_F(DefaultModelCheckTest, DropsTheOneInsignificantTerm) {
    TESTMOD1(X.ref(), 64, E.ref(), 625);
    EXPECT_EQ(MODELDIMS.Q, 1);
    EXPECT_EQ(MODELDIMS.BQ, 1);
    EXPECT_EQ(MODELDIMS.NQBQ, 2);
    EXPECT_EQ(MODELDIMS.NMADEG, 13);
    const auto lines = capture.listing();
    const int at = estimation_test::find_record(lines, " MODEL CHANGED TO: ");
    ASSERT_GE(at, 1);
    EXPECT_EQ(lines[at - 1], "");
    EXPECT_EQ(lines[at + 1], " ( 0 , 1 , 1 )");
    EXPECT_EQ(lines[at + 2], " ( 0 , 1 , 1 )");
    // The caller's regression set-up comes back.
    EXPECT_EQ(MODELDIMS.IMEAN, 1);
    EXPECT_EQ(MODELDIMS.NREGCOL, 1);
    EXPECT_EQ(MODELDIMS.ICONCE, 1);
    EXPECT_EQ(ESTSWITCH.IFILT, 2);
}

// A search that fails: a singular system (code 1) gives "FAILURE IN MODEL
// TESTING.", the fourth "too many iterations" in a row "FAILURE IN MODEL
// TESTING"; either way the orders stand and the caller's set-up comes back.
TEST_F(DefaultModelCheckTest, AFailedSearchEndsTheCheckWithItsText) {
    const SearchFunction saved = MODEL_SEARCH;
    struct Case { int code; const char* text; int calls; };
    const Case cases[] = {{kSearchSingular, "FAILURE IN MODEL TESTING.", 1},
                          {kSearchTooManyIterations, "FAILURE IN MODEL TESTING", 4}};
    for (const Case& c : cases) {
        SetUp();
        capture.listing();
        int calls = 0;
        MODEL_SEARCH = [&](common::VecRef<double>, common::VecRef<double>, int&, double&, double&, int& code, int&,
                           double&, double&, double&, double&) {
            ++calls;
            code = c.code;
        };
        TESTMOD1(X.ref(), 64, E.ref(), 625);
        MODEL_SEARCH = saved;
        EXPECT_EQ(calls, c.calls) << c.text;
        const auto lines = capture.listing();
        EXPECT_GE(estimation_test::find_record(lines, c.text), 0) << c.text;
        EXPECT_LT(estimation_test::find_record(lines, " MODEL CHANGED TO DEFAULT: "), 0);
        EXPECT_EQ(MODELDIMS.Q, 2);
        EXPECT_EQ(MODELDIMS.IMEAN, 1);
        EXPECT_EQ(MODELDIMS.NREGCOL, 1);
        EXPECT_EQ(ESTSWITCH.IFILT, 2);
    }
}

}  // namespace

namespace zevro {
namespace {

// The rules of the switch to the default model, case by case at their
// boundaries (expected values worked out by hand from the rules).
TEST(DefaultModelRule, SwitchesAtTheBoundaries) {
    struct Case { ModelComparison m; bool to_default; const char* why; };
    const Case cases[] = {
        {{0, 1, 0, 1, 1, 1, -0.65, 0.5, 0.5, 1.0, 1.0}, true, "seasonal AR near a unit root, x at -0.65"},
        {{0, 1, 0, 1, 1, 1, -0.64, 0.5, 0.5, 1.0, 1.0}, false, "x above -0.65"},
        {{0, 1, 0, 1, 1, 2, -0.9, 0.5, 0.5, 1.0, 1.0}, false, "BQ above 1"},
        {{1, 0, 1, 0, 1, 1, -0.82, 0.5, 0.5, 1.0, 1.0}, true, "regular AR near a unit root, x at -0.82"},
        {{1, 0, 1, 0, 1, 1, -0.81, 0.5, 0.5, 1.0, 1.0}, false, "x above -0.82"},
        {{0, 1, 1, 0, 2, 1, 0.0, 0.95, 0.94, 1.01, 1.0}, true, "LB at 0.95, the default's below, s larger"},
        {{0, 1, 1, 0, 2, 1, 0.0, 0.95, 0.95, 1.01, 1.0}, false, "the default's LB at 0.95 too"},
        {{0, 1, 1, 0, 2, 1, 0.0, 0.94, 0.74, 1.01, 1.0}, true, "LB_def below 0.75, s larger"},
        {{0, 1, 1, 0, 2, 1, 0.0, 0.94, 0.75, 1.01, 1.0}, false, "LB_def at 0.75"},
        {{0, 1, 1, 0, 2, 1, 0.0, 0.80, 0.70, 0.99, 1.0}, true, "LB_def < LB < 0.95 and 1.025 s > s_def"},
        {{0, 1, 1, 0, 2, 1, 0.0, 0.80, 0.70, 0.97, 1.0}, false, "1.025 s below s_def"},
        {{0, 1, 1, 0, 2, 1, 0.0, 0.60, 0.70, 0.99, 1.0}, false, "the identified LB below the default's"},
    };
    for (const Case& c : cases) EXPECT_EQ(prefer_default_model(c.m), c.to_default) << c.why;
}

}  // namespace
}  // namespace zevro

namespace {

using namespace zevro;

// After a switch to the default model, a significant mean of the default
// model is added as regression column 2, whatever the output switch; the
// columns already there move one to the right. The switch is forced by the
// default model's statistics: LB_def 0.1 below 0.75 and s_def 1e-6 below any
// real s, so the third rule holds when LB < 0.95 and the second when not.
TEST_F(DefaultModelCheckTest, SignificantMeanIsInsertedAfterTheSwitch) {
    for (int iout : {0, 1}) {
        SCOPED_TRACE(iout);
        SetUp();
        MODELDIMS.IOUT = iout;
        // One user regressor, a trend, in column 2; no mean.
        const int rows = MODELDIMS.NZ + SERIESBLK.NPRED;
        for (int t = 1; t <= rows; ++t) REGMAT(t, 2) = 0.01 * t;
        MODELDIMS.IMEAN = 0, MODELDIMS.NREGCOL = 1, MODELDIMS.IREG = 1, MODELDIMS.NUSERREG = 1;
        MODELDIMS.ICONCE = 1;
        ESTSTATS.PLBDEF = 0.1, ESTSTATS.RSD = 1e-6, ESTSTATS.TVM = 2.5;
        TESTMOD1(X.ref(), 64, E.ref(), 625);

        // The default model (0,1,1)(0,1,1): degree 13, MA degree 13.
        EXPECT_EQ(MODELDIMS.P, 0);
        EXPECT_EQ(MODELDIMS.Q, 1);
        EXPECT_EQ(MODELDIMS.BQ, 1);
        EXPECT_EQ(DIFFSPEC.NDEG, 13);
        EXPECT_EQ(MODELDIMS.NMADEG, 13);
        EXPECT_EQ(ESTSWITCH.NPARM, 2);
        const auto lines = capture.listing();
        const int at = estimation_test::find_record(lines, "  MEAN IS SIGNIFICANT: ");
        ASSERT_GE(at, 0);
        EXPECT_EQ(lines[at + 1], "  IMEAN CHANGED TO 1 ");
        EXPECT_EQ(estimation_test::find_record(lines, " MODEL CHANGED TO DEFAULT: ") >= 0, iout == 1);
        EXPECT_EQ(MODELDIMS.IMEAN, 1);
        EXPECT_EQ(MODELDIMS.NREGCOL, 2);
        EXPECT_EQ(MODELDIMS.ICONCE, 2);
        // Column 2 the mean regressor of (1-B)(1-B^12), by hand: 0 up to
        // t = 13, t - 13 for t = 14 .. 25, then (t - 13) + (t - 25).
        EXPECT_EQ(REGMAT(13, 2), 0.0);
        EXPECT_EQ(REGMAT(14, 2), 1.0);
        EXPECT_EQ(REGMAT(25, 2), 12.0);
        EXPECT_EQ(REGMAT(26, 2), 14.0);
        // The trend has moved to column 3, every row.
        for (int t = 1; t <= rows; ++t) ASSERT_EQ(REGMAT(t, 3), 0.01 * t) << t;
    }
}

// A mean that is not significant in the default model (|t| 1.95), or a mean
// already in the model, is not added after the switch.
TEST_F(DefaultModelCheckTest, NoMeanInsertedWhenNotSignificantOrPresent) {
    struct Case { int imean; double tvm; };
    for (const Case c : {Case{0, 1.95}, Case{1, 3.0}}) {
        SCOPED_TRACE(c.imean);
        SetUp();
        if (c.imean == 0) MODELDIMS.IMEAN = MODELDIMS.NREGCOL = MODELDIMS.ICONCE = 0;
        ESTSTATS.PLBDEF = 0.1, ESTSTATS.RSD = 1e-6, ESTSTATS.TVM = c.tvm;
        TESTMOD1(X.ref(), 64, E.ref(), 625);
        EXPECT_EQ(MODELDIMS.Q, 1);
        const auto lines = capture.listing();
        EXPECT_GE(estimation_test::find_record(lines, " MODEL CHANGED TO DEFAULT: "), 0);
        EXPECT_LT(estimation_test::find_record(lines, "  MEAN IS SIGNIFICANT: "), 0);
        EXPECT_EQ(MODELDIMS.IMEAN, c.imean);
        EXPECT_EQ(MODELDIMS.NREGCOL, c.imean);
    }
}

}  // namespace
