// Branches of the estimation loop and of the final stages of the automatic
// modelling path, driven stage by stage on a prepared series: the lowering
// of VA at the re-identification after the first pass, the mean test of the
// final model, the re-insertion of a significant mean, the rebuilding of the
// innovational-outlier columns from the psi-weights, the restart of a search
// whose model the unit-root fixing changed, and the pass over a model whose
// coefficients are given and held fixed.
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
#include "zevro/control/reset_blocks.hpp"
#include "zevro/control/shared_data.hpp"
#include "zevro/engine/differencing.hpp"
#include "zevro/engine/estimation_params.hpp"
#include "zevro/engine/gauss_marquardt.hpp"
#include "zevro/engine/starting_values.hpp"
#include "zevro/modelling/automatic_path_state.hpp"
#include "zevro/modelling/differenced_regression.hpp"
#include "zevro/modelling/model_statistics.hpp"
#include "zevro/modelling/outlier_list.hpp"

namespace zevro {
namespace {

using Lines = std::vector<std::string>;
using automatic_path::AutomaticPath;
using automatic_path::PathArgs;
using automatic_path::Stage;
using estimation_test::find_record;

// theta = -0.4, Theta = -0.6 of the airline model held fixed in the R fits.
constexpr double kTh = -0.4;
constexpr double kBth = -0.6;

class AutomaticPathBranches : public ::testing::Test {
protected:
    void SetUp() override {
        reset_blocks();
        saved_search_ = MODEL_SEARCH;
        CHECKSET.TSIG = 1.0;
    }
    void TearDown() override { MODEL_SEARCH = saved_search_; }

    PathArgs args() {
        return PathArgs{x_, xmean_, year_, period_, m_, c0_, e_, va_, iatip_, imvx_, idif_, igrbar_, inic_,
                        nfe_, ssq_, phi_, bphi_, th_, bth_, rg_, tol_, full_, nerfa_, rsa_};
    }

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
    common::Vec<double, 64> x_, phi_, bphi_, th_, bth_, rg_;
    common::Vec<double, 625> e_;
    double xmean_ = 0, c0_ = 0, va_ = 3.0, ssq_ = 0, tol_ = 1e-4;
    int year_ = 1949, period_ = 1, m_ = 24, iatip_ = 0, imvx_ = 0, idif_ = 0, igrbar_ = 0, inic_ = 1;
    int nfe_ = 0, full_ = 0, nerfa_ = 0, rsa_ = 0;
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

}  // namespace
}  // namespace zevro
