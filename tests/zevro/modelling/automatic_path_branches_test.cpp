// Branches of the estimation loop and of the final stages of the automatic
// modelling path, driven stage by stage on a prepared series: the lowering
// of VA at the re-identification after the first pass, the mean test of the
// final model, the re-insertion of a significant mean, the rebuilding of the
// innovational-outlier columns from the psi-weights, the restart of a search
// whose model the unit-root fixing changed, and the pass over a model whose
// coefficients are given and held fixed. Also: too few residuals for their
// statistics must not let a stale t-value of the residual mean put a mean
// back (a fault found here).
//
// Where the searches only need to report a result, MODEL_SEARCH is replaced
// by a script. Reference numbers for the airline model (0,1,1)(0,1,1)12 with
// theta -0.4 and Theta -0.6 held fixed on log(AirPassengers) (the series of
// estimation_test::kAirline) come from numpy: the exact Gaussian likelihood
// of the 131 differenced values w = (1 - B)(1 - B^12) y, whose covariance
// is that of the MA(13) theta(B) Theta(B^12), by dense algebra: SSQ =
// w' G^-1 w with G the covariance over sigma2, the generalised least-squares
// estimates of the regression, and the forecasts and their standard errors
// from the conditional distribution of the next 12 values of w given the 131,
// summed back to levels. R 4 (stats::arima, method "ML", the same fixed
// coefficients; predict) agrees to its diffuse start (kappa 1e6): sigma2
// 0.00134260371918, forecasts within 3e-7, standard errors within 2e-6.
// Psi-weights from R's ARMAtoMA.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "common/fixed.hpp"
#include "tests/support/listing_capture.hpp"
#include "tests/zevro/engine/estimation_test_support.hpp"
#include "tests/zevro/modelling/path_fixture.hpp"
#include "tests/zevro/refusal_reason.hpp"
#include "zevro/blocks/model.hpp"
#include "zevro/blocks/outliers.hpp"
#include "zevro/blocks/reset_blocks.hpp"
#include "zevro/blocks/series.hpp"
#include "zevro/engine/differenced_regression.hpp"
#include "zevro/engine/differencing.hpp"
#include "zevro/engine/gauss_marquardt.hpp"
#include "zevro/engine/starting_values.hpp"
#include "zevro/engine/likelihood_driver.hpp"
#include "zevro/files/series_fault.hpp"
#include "zevro/modelling/automatic_path_state.hpp"
#include "zevro/modelling/model_statistics.hpp"

namespace zevro {
namespace {

using Lines = std::vector<std::string>;
using automatic_path::AutomaticPath;
using automatic_path::Stage;
using estimation_test::find_record;

// theta = -0.4, Theta = -0.6 of the airline model held fixed in the R fits.
constexpr double kTh = -0.4;
constexpr double kBth = -0.6;

class AutomaticPathBranches : public ::testing::Test, protected path_fixture::PathArguments {
protected:
    AutomaticPathBranches() : PathArguments(1949, 0, 1) {}
    void SetUp() override {
        reset_blocks();
        saved_search_ = MODEL_SEARCH;
        CHECKSET.TSIG = 1.0;
    }
    void TearDown() override { MODEL_SEARCH = saved_search_; }

    // The first n log airline values with the model of the given orders
    // prepared for the filter; IFILT 3 is the Kalman filter in levels with
    // the exact likelihood (INCON 0), as R's arima.
    void airline(int n, const estimation_test::Orders& o, int ifilt, bool mean) {
        std::vector<double> y = estimation_test::logs(estimation_test::kAirline);
        y.resize(n);
        estimation_test::prepare(o, y, ifilt, 0, mean);
        ESTSWITCH.LAM = 1;
        MODELDIMS.IESTIM = 1;
        OUTLOPTS.MQROW = o.mq;  // periods to a row of the series tables, as the driver sets it
    }

    // The path as the differencing stage and an estimated search with unit
    // variance leave it (the start switch noted as 3), the listing so far
    // discarded: ready for the results of the fit.
    void after_an_estimated_search(AutomaticPath& p) {
        automatic_path::set_differenced_start(p);
        p.inic0 = 3;
        p.estimated = true;
        p.variance = p.SE = 1.0;
        capture_.listing();
    }

    // Runs the stages from `s` until `stop` or the end, and returns the
    // stage reached.
    Stage run(AutomaticPath& p, Stage s, Stage stop) {
        while (s != stop && s != Stage::done) {
            switch (s) {
            case Stage::estimation: s = automatic_path::estimation(p); break;
            case Stage::new_start: s = automatic_path::new_start(p); break;
            case Stage::given_start: s = automatic_path::given_start(p); break;
            case Stage::search: s = automatic_path::search(p); break;
            case Stage::model_check: s = automatic_path::model_check(p); break;
            case Stage::final_model: s = automatic_path::final_model(p); break;
            case Stage::results: s = automatic_path::results(p); break;
            case Stage::results_plain: s = automatic_path::results_plain(p); break;
            case Stage::forecasts: s = automatic_path::forecasts(p); break;
            case Stage::full_residuals: s = automatic_path::full_residuals(p); break;
            case Stage::span_search: s = automatic_path::span_search(p); break;
            default: ADD_FAILURE() << "stage not driven here"; return Stage::done;
            }
        }
        return s;
    }

    SearchFunction saved_search_;
    test_support::ListingCapture capture_;
};

// After the first pass with outliers, a search whose small and not
// significant terms TESTMOD2 drops (two flagged) sends the path back to the
// identification with VA lowered by PC, but not below 2.8.
TEST_F(AutomaticPathBranches, ReidentificationLowersVaByPcDownToTheFloor) {
    // VA - PC * VA by hand: 3 - 0.42858 = 2.57142 -> 2.8; 2.8 - 0.400008 ->
    // 2.8 again (no message); 4 - 0.57144 = 3.42856. The record is
    // (/A,1X,F12.3,/): an empty record, the text and the value, an empty
    // record; it is written while the output switch is lowered to 2.
    struct Case {
        double va, lowered;
        Lines records;
    };
    const Case cases[] = {
        {3.0, 2.8, {"", "VA CHANGED TO:        2.800", ""}},
        {2.8, 2.8, {}},
        {4.0, 3.42856, {"", "VA CHANGED TO:        3.429", ""}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.va);
        reset_blocks();
        CHECKSET.TSIG = 1.0;
        airline(48, {12, 1, 0, 1, 0, 1, 1}, 2, false);
        MODELDIMS.IOUT = 2;
        AUTOSET.PC = 0.14286;
        CHECKSET.IPASS = 1;
        va_ = c.va;
        iatip_ = 1;
        idif_ = 2;
        inic_ = 0;
        int searches = 0;
        // Both estimates 0.05 (below 0.15 for NZ <= 150) with t-values 0.5
        // and 0.8 below TSIG 1: both terms are flagged, the AR term dropped.
        MODEL_SEARCH = [&](common::VecRef<double> x, common::VecRef<double>, int&, double&, double&, int& code,
                           int&, double&, double&, double&, double&) {
            ++searches;
            x(1) = x(2) = 0.05;
            FIXEDPARS.TVAL(1) = 0.5;
            FIXEDPARS.TVAL(2) = 0.8;
            code = kSearchConverged;
        };
        AutomaticPath p(args());
        p.inic0 = 3;
        p.stage = 2;
        p.va0 = 9.0;
        p.ndeg_noted = DIFFSPEC.NDEG;
        capture_.listing();
        const Stage next = automatic_path::search(p);

        EXPECT_EQ(searches, 1);
        EXPECT_EQ(next, Stage::arma_orders);
        EXPECT_DOUBLE_EQ(va_, c.lowered);
        EXPECT_EQ(p.va0, c.va);  // the entry copy refreshed before the lowering
        EXPECT_EQ(capture_.listing(), c.records);
        EXPECT_EQ(CHECKSET.IPASS, 2);
        EXPECT_EQ(p.stage, 3);
        EXPECT_EQ(p.prev_stage, 3);
        EXPECT_EQ(inic_, 3);
        // The model of this pass, after the drop: (0,1,1)(0,1,0).
        EXPECT_EQ(MODELDIMS.P, 0);
        EXPECT_EQ(p.PREF, 0);
        EXPECT_EQ(p.QREF, 1);
        EXPECT_EQ(p.DREF, 1);
        EXPECT_EQ(p.BDREF, 1);
        EXPECT_EQ(p.IMEANREF, 0);
        // No regression column: one concentrated entry for the identification.
        EXPECT_EQ(MODELDIMS.ICONCE, 1);
    }
}

// The pass over given coefficients (estimation switch 0): one filter pass,
// the residual variance by IDENSC, the diagnostics and the forecasts.
TEST_F(AutomaticPathBranches, GivenCoefficientsArePassedOnceWithVarianceByIdensc) {
    // numpy (header): SSQ / 131 = 0.0013426670340482873; the variance
    // divides SSQ by 131 (IDENSC 0) or by 131 - 2 parameters (IDENSC 1).
    // The forecasts, and their standard errors with the variance of IDENSC
    // 0; with IDENSC 1 these times sqrt(131 / 129).
    const double sigma2 = 0.0013426670340482873;
    const double pred[] = {6.1100245809, 6.0552868421, 6.1766229381, 6.1990746853, 6.2315757574, 6.3689763201,
                           6.5054624234, 6.5018458949, 6.3256270993, 6.2083432977, 6.0642244755, 6.1695279652};
    const double se[] = {0.0366425598, 0.0427321751, 0.0480562211, 0.0528465891, 0.0572374316, 0.0613146408,
                         0.0651371382, 0.0687474245, 0.0721773508, 0.0754515180, 0.0785893960, 0.0816067078};
    for (int idensc : {0, 1}) {
        SCOPED_TRACE(idensc);
        reset_blocks();
        airline(144, {12, 0, 0, 1, 1, 1, 1}, 3, false);
        MODELDIMS.IESTIM = 0;
        MODELDIMS.IDENSC = idensc;
        MODELDIMS.ICONCE = 0;
        SERIESBLK.NPRED = OUTLIERS.NPREDOUT = 12;
        x_(1) = kTh;
        x_(2) = kBth;
        int searches = 0;
        MODEL_SEARCH = [&](common::VecRef<double>, common::VecRef<double>, int&, double&, double&, int&, int&,
                           double&, double&, double&, double&) { ++searches; };
        AutomaticPath p(args());
        automatic_path::set_differenced_start(p);  // as the differencing stage leaves it
        capture_.listing();
        ASSERT_EQ(run(p, Stage::estimation, Stage::results_plain), Stage::results_plain);
        const double dof = idensc == 0 ? 131.0 : 129.0;
        EXPECT_NEAR(ssq_, 131.0 * sigma2, 1e-9);
        EXPECT_NEAR(p.variance, 131.0 * sigma2 / dof, 1e-11);
        EXPECT_NEAR(p.SE, std::sqrt(131.0 * sigma2 / dof), 1e-9);
        EXPECT_FALSE(p.estimated);

        EXPECT_EQ(run(p, Stage::results_plain, Stage::done), Stage::done);
        EXPECT_EQ(searches, 0);
        const Lines lst = capture_.listing();
        // The residual diagnostics ran on this pass.
        EXPECT_GE(find_record(lst, " TEST-STATISTICS ON RESIDUALS"), 0);
        const int origin = find_record(lst, " ORIGIN:  144  NUMBER:  12");
        ASSERT_GT(origin, 0);
        for (int h = 1; h <= 12; ++h) {
            const int row = find_record(lst, " " + std::to_string(144 + h) + " ", origin);
            ASSERT_GT(row, origin) << h;
            double f = 0, s = 0;
            ASSERT_EQ(std::sscanf(lst[row].c_str(), "%*d %lf %lf", &f, &s), 2) << lst[row];
            // The listing's rows carry five decimals.
            EXPECT_NEAR(f, pred[h - 1], 5.1e-6) << h;
            EXPECT_NEAR(s, se[h - 1] * std::sqrt(131.0 / dof), 5.1e-6) << h;
        }
    }
}

TEST_F(AutomaticPathBranches, GivenCoefficientsAfterAnIdentificationAreNotPassedAtAll) {
    // With IDIF above 0 the identification ran and the path returns: no
    // filter pass, no record.
    airline(144, {12, 0, 0, 1, 1, 1, 1}, 3, false);
    MODELDIMS.IESTIM = 0;
    MODELDIMS.ICONCE = 0;
    x_(1) = kTh;
    x_(2) = kBth;
    idif_ = 3;
    ssq_ = -1.0;
    AutomaticPath p(args());
    capture_.listing();
    EXPECT_EQ(automatic_path::estimation(p), Stage::done);
    EXPECT_EQ(ssq_, -1.0);
    EXPECT_EQ(nfe_, 0);
    EXPECT_TRUE(capture_.listing().empty());
}

// The mean test of the final model: a mean that is not significant leaves
// the model for RSA 1, 2, 5 and 7 only. The pass over the given airline
// coefficients with a mean and an additive-outlier regressor at 29 gives
// the concentrated estimates first.
TEST_F(AutomaticPathBranches, ANonSignificantMeanLeavesTheModelForSomeRsaOnly) {
    // numpy (header), with the mean column built as the driver builds it (0
    // over the first 13, then x(t) = 1 + x(t-1) + x(t-12) - x(t-13), whose
    // differences are 1) and the indicator of 29: the estimates
    // -0.000185459692197 and 0.0847808653564, t-values -0.212 and 3.17 (-0.209
    // and 3.12 with 131 - 4 degrees of freedom); the mean is far below TSIG 1.
    // (R, same fixed coefficients and xreg: -0.000185916, 0.0847811.)
    const double kMeanR = -0.000185459692197, kOutlierR = 0.0847808653564;
    struct Case {
        int rsa;
        bool removed;
    };
    const Case cases[] = {{1, true}, {2, true}, {3, false}, {5, true}, {7, true}, {0, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rsa);
        reset_blocks();
        CHECKSET.TSIG = 1.0;
        airline(144, {12, 0, 0, 1, 1, 1, 1}, 3, true);
        ModelDims& md = MODELDIMS;
        for (int t = 1; t <= md.NZ; ++t) REGMAT(t, 3) = t == 29 ? 1.0 : 0.0;
        md.NREGCOL = 2;
        md.IREG = 1;
        md.ICONCE = 2;
        md.IESTIM = 0;
        md.NZEFF = md.NZ;
        {
            common::Vec<double, 64> scratch;
            double mean = 0;
            int rows = 0, mode = 2;
            DIFRES(scratch, mean, rows, mode);
        }
        GENREG();
        x_(1) = kTh;
        x_(2) = kBth;
        rsa_ = c.rsa;
        AutomaticPath p(args());
        ASSERT_EQ(automatic_path::estimation(p), Stage::results);
        EXPECT_NEAR(x_(3), kMeanR, 1e-9);
        EXPECT_NEAR(x_(4), kOutlierR, 1e-8);
        capture_.listing();

        const Stage next = automatic_path::final_model(p);
        const Lines lst = capture_.listing();
        if (c.removed) {
            EXPECT_EQ(next, Stage::search);
            // Then the initial estimates of the regression that the
            // differencing with mode 1 lists.
            ASSERT_GE(lst.size(), 3u);
            EXPECT_EQ(Lines(lst.begin(), lst.begin() + 3),
                      Lines({"", " MEAN IS NOT SIGNIFICANT: ", " IMEAN CHANGED TO 0 "}));
            EXPECT_EQ(md.IMEAN, 0);
            EXPECT_EQ(OUTLIERS.IMEANOUT, 0);
            EXPECT_EQ(md.NREGCOL, 1);
            EXPECT_EQ(md.ICONCE, 1);
            // The indicator moved into the place of the mean column.
            for (int t = 1; t <= md.NZ; ++t) EXPECT_EQ(REGMAT(t, 2), t == 29 ? 1.0 : 0.0) << t;
            EXPECT_TRUE(p.mean_removed);
        } else {
            EXPECT_EQ(next, Stage::results);
            EXPECT_EQ(find_record(lst, " MEAN IS NOT SIGNIFICANT: "), -1);
            EXPECT_EQ(md.IMEAN, 1);
            EXPECT_EQ(md.NREGCOL, 2);
            EXPECT_EQ(md.ICONCE, 2);
        }
    }
}

// A regressor whose column repeats the mean column lies in the span of the
// columns before it (the filters in levels refuse such a system themselves,
// naming the observations; the fast recursion leaves it to the regression). One the procedure chose (an outlier it found) is dropped
// with a note, and the model is estimated again without the model check; one
// of the user's leaves the printed model singular and refuses the series.
TEST_F(AutomaticPathBranches, ARegressorInTheSpanOfTheOthersIsDroppedOrTheSeriesRefused) {
    for (const bool outlier : {true, false}) {
        SCOPED_TRACE(outlier ? "outlier" : "user variable");
        reset_blocks();
        CHECKSET.TSIG = 1.0;
        airline(144, {12, 0, 0, 1, 1, 1, 1}, 2, true);
        ModelDims& md = MODELDIMS;
        for (int t = 1; t <= md.NZ + SERIESBLK.NPRED; ++t) REGMAT(t, 3) = REGMAT(t, 2);
        md.NREGCOL = 2;
        md.IREG = 1;
        md.ICONCE = 2;
        md.IESTIM = 0;
        md.NZEFF = md.NZ;
        if (outlier) {
            OUTLIERS.NOUTL = 1;
            OUTLIERS.IOBS(1) = 29;
            OUTLIERS.ITYPE(1) = "LS";
            OUTLIERS.IPER(1) = 5;
            OUTLIERS.IYEAR(1) = 1951;
        } else {
            md.NUSERREG = 1;
            OUTLIERS.NREGBEFORE = 1;
        }
        {
            common::Vec<double, 64> scratch;
            double mean = 0;
            int rows = 0, mode = 2;
            DIFRES(scratch, mean, rows, mode);
        }
        x_(1) = kTh;
        x_(2) = kBth;
        AutomaticPath p(args());
        // The pass over the given coefficients (the fast recursion), as the
        // fixed-parameter stage runs it, leaves the triangular system of the
        // regression.
        const int nreg = md.NREGCOL, imean = md.IMEAN;
        md.NREGCOL = md.IMEAN = 0;
        VALIN(x_, nfe_);
        (void)FRPRED(p.F, e_, p.S, ssq_, x_, va_);
        md.NREGCOL = nreg;
        md.IMEAN = imean;
        capture_.listing();

        if (outlier) {
            Stage next = Stage::done;
            try {
                next = automatic_path::final_model(p);
            } catch (const SeriesFault& f) {
                ADD_FAILURE() << f.reason;
            }
            EXPECT_EQ(next, Stage::search);
            const Lines lst = capture_.listing();
            ASSERT_GE(lst.size(), 3u);
            EXPECT_EQ(Lines(lst.begin(), lst.begin() + 3),
                      Lines({"", " OUTLIER LS ( 29) IS NOT DETERMINED BY THE DATA: ", " IT IS REMOVED "}));
            EXPECT_EQ(OUTLIERS.NOUTL, 0);
            EXPECT_EQ(md.NREGCOL, 1);
            EXPECT_EQ(md.IREG, 0);
            EXPECT_EQ(md.ICONCE, 1);
            EXPECT_EQ(md.IMEAN, 1);
            EXPECT_EQ(CHECKSET.IPASS, 3);
        } else {
            std::string reason = refusal_reason([&] { (void)automatic_path::final_model(p); });
            EXPECT_EQ(reason, "DESIGN MATRIX NOT OF FULL COLUMN RANK: REGRESSION VARIABLE 1 IS NOT DETERMINED BY THE DATA");
        }
    }
}

// The residuals after a search show a mean: it is put back into the model
// and the search repeated, once per call.
TEST_F(AutomaticPathBranches, ASignificantResidualMeanIsPutBackOnce) {
    airline(144, {12, 0, 0, 1, 1, 1, 1}, 3, false);
    ModelDims& md = MODELDIMS;
    md.ICONCE = 0;
    idif_ = 3;
    // E(t) = 0.5 + (-1)^t over the 131 residuals: mean 0.5 - 1/131, the
    // population variance 1 - 1/131^2, so the t-value of the mean is
    // (0.5 - 1/131) / sqrt((1 - 1/131^2) / 131) = 5.636 (by hand), above 2.5.
    for (int t = 1; t <= 131; ++t) e_(t) = 0.5 + (t % 2 == 0 ? 1.0 : -1.0);
    AutomaticPath p(args());
    after_an_estimated_search(p);
    EXPECT_EQ(automatic_path::results_plain(p), Stage::search);
    const Lines lst = capture_.listing();
    EXPECT_NEAR(ESTSTATS.TVM, (0.5 - 1.0 / 131) / std::sqrt((1.0 - 1.0 / (131.0 * 131.0)) / 131), 1e-12);
    const int i = find_record(lst, " MEAN IS SIGNIFICANT: ");
    ASSERT_GE(i, 1);
    EXPECT_EQ(lst[i - 1], "");
    EXPECT_EQ(lst[i + 1], " IMEAN CHANGED TO 1 ");
    EXPECT_EQ(lst[i + 2], "");
    EXPECT_EQ(md.IMEAN, 1);
    EXPECT_EQ(OUTLIERS.IMEANOUT, 1);
    EXPECT_EQ(md.NREGCOL, 1);
    EXPECT_EQ(md.ICONCE, 1);
    EXPECT_EQ(CHECKSET.IPASS, 3);
    EXPECT_EQ(md.NZEFF, 131);
    // The mean column for D = BD = 1 (by hand: 0 over the first 13, then
    // 1, 2, ..., 12, 14, 16, ... as in the mean column of the header).
    for (int t = 1; t <= 13; ++t) EXPECT_EQ(REGMAT(t, 2), 0.0) << t;
    for (int t = 14; t <= 25; ++t) EXPECT_EQ(REGMAT(t, 2), t - 13.0) << t;
    EXPECT_EQ(REGMAT(26, 2), 14.0);

    // Taken out again (as the mean test of the final model would), the same
    // residuals do not bring it back a second time.
    md.IMEAN = 0;
    md.NREGCOL = 0;
    md.ICONCE = 0;
    md.NZEFF = 131;
    EXPECT_EQ(automatic_path::results_plain(p), Stage::forecasts);
    EXPECT_EQ(find_record(capture_.listing(), " MEAN IS SIGNIFICANT: "), -1);
    EXPECT_EQ(md.IMEAN, 0);
}

// Missing observations handled as additive-outlier regressors, the model
// without concentrated parameters: each gets its interpolated value, in the
// order of the list, from the coefficient of its own indicator column (the
// indicators stand in reverse order of the list).
TEST_F(AutomaticPathBranches, InterpolatedValuesOfMissingObservationsHandledAsRegressors) {
    // Observations 10, 20, 30 with working values 4.5, 4.75, 5.0 and the
    // coefficients 0.3 (X(5), the third indicator: observation 10), 0.2
    // (X(4): 20), -0.1 (X(3): 30) after the two MA parameters: by hand
    // 4.2, 4.55, 5.1. The records (headings in free layout, whose texts
    // follow one another without a blank; rows (1X,I3,5X,F8.4,12X,F8.4) with
    // exp of the value under logs) are those gfortran writes for the same
    // WRITE statements.
    struct Case {
        int lam;
        Lines records;
    };
    const Case cases[] = {
        {0,
         {"", "INTERPOLATED VALUES ", "", " OBS INTERPOLATED VALUE                INTERPOLATED VALUE ",
          "    (TRANSFORMED SERIES)                (ORIGINAL SERIES)", "  10       4.2000             66.6863",
          "  20       4.5500             94.6324", "  30       5.1000            164.0219"}},
        {1,
         {"", "INTERPOLATED VALUES ", "", " OBS  INTERPOLATED VALUE", "  10       4.2000", "  20       4.5500",
          "  30       5.1000"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lam);
        reset_blocks();
        airline(144, {12, 0, 0, 1, 1, 1, 1}, 3, false);
        ESTSWITCH.LAM = c.lam;
        ModelDims& md = MODELDIMS;
        md.IOUT = 1;
        md.IMISSR = 1;
        md.NMISSR = 3;
        md.NREGCOL = md.IREG = 3;
        md.ICONCE = 0;
        const int obs[] = {10, 20, 30};
        const double level[] = {4.5, 4.75, 5.0};
        for (int k = 1; k <= 3; ++k) {
            MISSREG.IMISSOBS(k) = obs[k - 1];
            REGMAT(obs[k - 1], 1) = level[k - 1];
        }
        x_(3) = -0.1;
        x_(4) = 0.2;
        x_(5) = 0.3;
        for (int t = 1; t <= 131; ++t) e_(t) = 0.01 * (t % 7 - 3);
        AutomaticPath p(args());
        automatic_path::set_differenced_start(p);
        capture_.listing();
        EXPECT_EQ(automatic_path::results_plain(p), Stage::forecasts);
        const Lines lst = capture_.listing();
        const int i = find_record(lst, "INTERPOLATED VALUES ");
        ASSERT_GE(i, 1);
        ASSERT_GE(lst.size(), i - 1 + c.records.size());
        EXPECT_EQ(Lines(lst.begin() + i - 1, lst.begin() + i - 1 + c.records.size()), c.records);
    }
}

// Too few residuals for their statistics give no evidence for a mean: the
// t-value of the residual mean left by an earlier fit must not put a mean
// back into this model.
TEST_F(AutomaticPathBranches, TooFewResidualsDoNotPutAMeanBack) {
    // 30 observations, D = BD = 1: 17 residuals, fewer than 2 x 12.
    airline(30, {12, 0, 0, 1, 1, 1, 1}, 3, false);
    ModelDims& md = MODELDIMS;
    md.ICONCE = 0;
    idif_ = 3;
    ESTSTATS.TVM = 4.0;  // from the fit of an earlier model
    for (int t = 1; t <= 17; ++t) e_(t) = 0.01 * t;
    AutomaticPath p(args());
    after_an_estimated_search(p);
    EXPECT_EQ(automatic_path::results_plain(p), Stage::forecasts);
    const Lines lst = capture_.listing();
    EXPECT_GE(find_record(lst, "  TOO FEW RESIDUALS TO "), 0);
    EXPECT_EQ(find_record(lst, " MEAN IS SIGNIFICANT: "), -1);
    EXPECT_EQ(md.IMEAN, 0);
    EXPECT_EQ(md.NREGCOL, 0);
    EXPECT_FALSE(p.mean_reinserted);
}

// After each search the columns of the innovational outliers hold the
// psi-weights of theta(B) / (phi(B) (1 - B) (1 - B^12)) from the outlier on.
TEST_F(AutomaticPathBranches, InnovationalOutlierColumnsFollowThePsiWeights) {
    // (1,1,1)(0,1,0)12 with the search returning phi(B) = 1 - 0.5 B and
    // theta(B) = 1 - 0.3 B; an IO at 20 and an AO at 30 (whose indicator
    // column stays). R: c(1, ARMAtoMA(ar = -c(full AR polynomial)[-1],
    // ma = -0.3, lag.max = 40)) with the full AR polynomial the product
    // (1 - 0.5B)(1 - B)(1 - B^12).
    const double psi[] = {1, 1.2, 1.3, 1.35, 1.375, 1.3875, 1.39375, 1.396875, 1.3984375, 1.39921875,
                          1.399609375, 1.3998046875, 2.39990234375, 2.59995117187, 2.69997558594,
                          2.74998779297, 2.77499389648, 2.78749694824, 2.79374847412, 2.79687423706,
                          2.79843711853, 2.79921855927, 2.79960927963, 2.79980463982, 3.79990231991,
                          3.99995115995, 4.09997557998, 4.14998778999, 4.17499389499, 4.1874969475,
                          4.19374847375, 4.19687423687, 4.19843711844, 4.19921855922, 4.19960927961,
                          4.1998046398, 5.1999023199, 5.39995115995, 5.49997557998, 5.54998778999,
                          5.57499389499};
    airline(48, {12, 1, 0, 1, 0, 1, 1}, 2, false);
    ModelDims& md = MODELDIMS;
    Outliers& ol = OUTLIERS;
    SERIESBLK.NPRED = ol.NPREDOUT = 12;
    ol.NOUTL = 2;
    ol.NIO = 1;
    ol.ITYPE(1) = "IO";
    ol.IOBS(1) = 20;
    ol.ITYPE(2) = "AO";
    ol.IOBS(2) = 30;
    md.NREGCOL = md.IREG = 2;
    md.ICONCE = 2;
    for (int t = 1; t <= 60; ++t) {
        REGMAT(t, 2) = t == 20 ? 1.0 : 0.0;
        REGMAT(t, 3) = t == 30 ? 1.0 : 0.0;
    }
    int searches = 0;
    MODEL_SEARCH = [&](common::VecRef<double> x, common::VecRef<double>, int&, double&, double&, int& code, int&,
                       double&, double&, double&, double&) {
        ++searches;
        x(1) = -0.5;
        x(2) = -0.3;
        code = kSearchConverged;
    };
    AutomaticPath p(args());
    p.ndeg_noted = DIFFSPEC.NDEG;
    EXPECT_EQ(automatic_path::search(p), Stage::model_check);
    EXPECT_EQ(searches, 1);
    for (int t = 1; t <= 19; ++t) EXPECT_EQ(REGMAT(t, 2), 0.0) << t;
    for (int t = 20; t <= 60; ++t) EXPECT_NEAR(REGMAT(t, 2), psi[t - 20], 1e-10) << t;
    for (int t = 1; t <= 60; ++t) EXPECT_EQ(REGMAT(t, 3), t == 30 ? 1.0 : 0.0) << t;
    // The differenced columns for the next search, and the count of in-use
    // observations, rebuilt with them.
    EXPECT_EQ(md.NZEFF, 48 - 13);
    EXPECT_EQ(md.IROOT, 1);
}

// A search whose model the unit-root fixing changed (code 2): the regression
// counts are rebuilt from the outlier list and the model is estimated again
// from new starting values.
TEST_F(AutomaticPathBranches, AModelChangedDuringTheSearchIsEstimatedAgainFromNewStartingValues) {
    airline(144, {12, 1, 0, 1, 1, 1, 1}, 2, true);
    ModelDims& md = MODELDIMS;
    Outliers& ol = OUTLIERS;
    // The mean, one regressor before the outliers, two outliers.
    ol.NREGBEFORE = 1;
    ol.NOUTL = 2;
    ol.IMEANOUT = 1;
    for (int t = 1; t <= 144; ++t) {
        REGMAT(t, 3) = t == 40 ? 1.0 : 0.0;
        REGMAT(t, 4) = t == 60 ? 1.0 : 0.0;
        REGMAT(t, 5) = t == 80 ? 1.0 : 0.0;
    }
    md.NREGCOL = 4;
    md.IREG = 3;
    md.ICONCE = 4;
    ESTSWITCH.NPARM = 3;
    inic_ = 0;
    int searches = 0;
    double start[2][3] = {};
    MODEL_SEARCH = [&](common::VecRef<double> x, common::VecRef<double>, int&, double&, double&, int& code, int&,
                       double&, double&, double&, double&) {
        for (int i = 0; i < 3; ++i) start[searches][i] = x(i + 1);
        ++searches;
        if (searches == 1) {
            // What a changed model leaves behind: counts out of step with
            // the outlier list, and estimates of the old layout.
            md.NREGCOL = md.IREG = 0;
            x(1) = x(2) = x(3) = 0.987;
            code = kSearchModelChanged;
        } else {
            code = kSearchConverged;
        }
    };
    AutomaticPath p(args());
    automatic_path::difres(p, 0);  // the differenced columns, as the stages before leave them
    p.ndeg_noted = DIFFSPEC.NDEG;
    p.inic_noted = 0;
    EXPECT_EQ(run(p, Stage::new_start, Stage::model_check), Stage::model_check);
    ASSERT_EQ(searches, 2);
    // IREG = regressors before the outliers + outliers; NREGCOL = the mean
    // copy + IREG.
    EXPECT_EQ(md.IREG, 3);
    EXPECT_EQ(md.NREGCOL, 4);
    // The second search starts from the initial estimates again (the same
    // data and model give the first start), not from what the changed
    // search returned.
    for (int i = 0; i < 3; ++i) {
        EXPECT_NE(start[1][i], 0.987) << i;
        EXPECT_DOUBLE_EQ(start[1][i], start[0][i]) << i;
        EXPECT_NE(start[0][i], 0.0) << i;  // obtained by the initial estimation
        EXPECT_LT(std::fabs(start[0][i]), 1.0) << i;
    }
    EXPECT_EQ(CHECKSET.IMARQ, 2);
}

}  // namespace
}  // namespace zevro
