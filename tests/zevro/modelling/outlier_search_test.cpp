// The outlier search: its passes, limits, messages and exits.
//
// The series are white noise (no differencing, fast recursion), so that with
// IMVX 0 every pass is an evaluation by the likelihood filter and the
// concentrated regression, both in the tree; the expected outliers and the
// listing records come from:
//   - an independent numpy scan of the first forward searches (1.483 x the
//     median absolute deviation, lambda of each date and type from the
//     definitions), quoted where a scenario rests on it;
//   - least squares by hand for the regression t-values (indicator columns
//     of white noise: b = y(t0), s2 = sum of the other squares over
//     NZ - ICONCE, the divisor with IDENSC 1);
//   - the record layouts of the listing, and the dates by hand (observation
//     t of a monthly series from 2000/1 is period 1 + (t-1) mod 12 of year
//     2000 + (t-1) div 12).
// The scenarios that need the Gauss-Marquardt search (IMVX 1) drive the
// search through OUTLIER_ESTIMATOR: a scripted result code, or
// one evaluation at the current point (what the search does for a model with
// nothing to estimate). They go with the stand-in when the search lands.
#include "zevro/modelling/outlier_search.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "tests/support/listing_capture.hpp"
#include "tests/zevro/engine/estimation_test_support.hpp"
#include "zevro/blocks/model.hpp"
#include "zevro/blocks/outliers.hpp"
#include "zevro/blocks/reset_blocks.hpp"
#include "zevro/blocks/series.hpp"
#include "zevro/engine/differencing.hpp"
#include "zevro/engine/likelihood_driver.hpp"
#include "zevro/modelling/concentrated_regression.hpp"
#include "zevro/modelling/outlier_statistics.hpp"

namespace zevro {
namespace {

using Lines = std::vector<std::string>;

const Lines kNoOutliers = {"", "", " NO OUTLIERS DETECTED", ""};

Lines report(const Lines& rows) {
    Lines out = {"", "", " OUTLIERS ", ""};
    out.insert(out.end(), rows.begin(), rows.end());
    out.insert(out.end(), {"", "", ""});
    return out;
}

std::vector<double> sine_noise(int n, double amplitude) {
    std::vector<double> y(n);
    for (int t = 1; t <= n; ++t) y[t - 1] = amplitude * std::sin(1.7 * t);
    return y;
}

class OutlierSearchTest : public ::testing::Test {
protected:
    void SetUp() override {
        reset_blocks();
        ATIPSTATE = OutlierSearchState{};
        // No estimation: every argument but the result code stays as it is.
        OUTLIER_ESTIMATOR = [](common::VecRef<double>, common::VecRef<double>, int&, double&, double&, int& code,
                               int&, double&, double&, double&, double&) { code = 0; };
        ModelDims& md = MODELDIMS;
        md.IOUT = 1;
        md.NRDIM = 1;
        md.IROOT = 2;   // the caller's switches, to be found again on return
        md.IDENSC = 0;
        DIFFSPEC.MQ = 12;
        DIFFSPEC.COEF(1) = 1.0;
        ESTSWITCH.IFILT = 2;
        OUTLOPTS.NPERSTART = 1;
        OUTLOPTS.DELTATC = 0.7;
        AUTOSET.AIO = 2;
    }
    void TearDown() override { OUTLIER_ESTIMATOR = saved_estimator_; }
    const OutlierEstimator saved_estimator_ = OUTLIER_ESTIMATOR;

    void series(const std::vector<double>& y) {
        const int n = static_cast<int>(y.size());
        MODELDIMS.NZ = MODELDIMS.NZEFF = n;
        OUTLOPTS.INT1 = 1;
        OUTLOPTS.INT2 = n;
        for (int t = 1; t <= n; ++t) REGMAT(t, 1) = SERIESBLK.XWORK(t) = y[t - 1];
    }
    // A user-given outlier with its column, as the driver places it.
    void user_outlier(int t0, int type) {
        ModelDims& md = MODELDIMS;
        Outliers& ol = OUTLIERS;
        ++ol.NOUTL;
        ol.IOBS(ol.NOUTL) = t0;
        ol.ITYPE(ol.NOUTL) = outlier_code(type);
        outlier_regressor(type, t0, md.IMEAN + md.IREG + 2);
        ++md.IREG;
        ++md.NREGCOL;
        ++md.ICONCE;
        ++AUTOSET.NOUTUSER;
    }
    void run(int isearch = 1) {
        ATIP(x_, xmean_, c0_, e_, 625, 64, va_, imvx_, 0, neval_, ssq_, tol_, ierr_, 2000, isearch);
    }
    // Installs a stand-in search that evaluates the model once at x, with
    // the regression concentrated out, and gives code 0 unless code_of says
    // otherwise (given the number of the call).
    template <class CodeOf>
    void evaluating_search(CodeOf code_of) {
        OUTLIER_ESTIMATOR = [this, code_of](common::VecRef<double> x, common::VecRef<double> E, int&, double& F,
                                              double&, int& code, int&, double& SSQ, double&, double&, double& s) {
            ++calls_;
            ModelDims& md = MODELDIMS;
            const int nregcol = md.NREGCOL, nback = SERIESBLK.NBACK, npred = SERIESBLK.NPRED;
            if (md.ICONCE > 0) md.NREGCOL = 0;
            SERIESBLK.NBACK = SERIESBLK.NPRED = 0;
            double W = 0;
            EXPECT_TRUE(FRPRED(F, E, s, SSQ, x, W));
            md.NREGCOL = nregcol;
            SERIESBLK.NBACK = nback;
            SERIESBLK.NPRED = npred;
            code = code_of(calls_);
        };
    }

    common::Vec<double, 64> x_;
    common::Vec<double, 625> e_;
    double xmean_ = 0, c0_ = 0, ssq_ = 0, tol_ = 1e-3, va_ = 3.5;
    int imvx_ = 0, neval_ = 0, ierr_ = 0, calls_ = 0;
    test_support::ListingCapture capture_;
};

TEST_F(OutlierSearchTest, VaOfExactlyOneBecomesThreeAndAHalf) {
    // numpy: the largest statistic of 0.5 sin(1.7 t), t = 1 .. 60, is 0.964.
    series(sine_noise(60, 0.5));
    va_ = 1.0;
    run();
    EXPECT_EQ(va_, 3.5);
    Lines want = {" VA HAS BEEN CHANGED TO  3.5000000000000000"};
    want.insert(want.end(), kNoOutliers.begin(), kNoOutliers.end());
    EXPECT_EQ(capture_.listing(), want);
    EXPECT_EQ(OUTLIERS.NOUTL, 0);
    EXPECT_EQ(MODELDIMS.NREGCOL, 0);

    // Any other value stands, even one that lets the noise through (0.96 is
    // below the largest statistic, 0.964), and no change is reported.
    reset_blocks();
    SetUp();
    series(sine_noise(60, 0.5));
    va_ = 0.96;
    run();
    EXPECT_EQ(va_, 0.96);
    EXPECT_GT(OUTLIERS.NOUTL, 0);
    for (const std::string& line : capture_.listing()) EXPECT_EQ(line.find("VA HAS BEEN"), std::string::npos);
}

TEST_F(OutlierSearchTest, SpikeBecomesAnAdditiveOutlier) {
    // numpy: the first search finds AO 37 (15.10), the second nothing above
    // 0.97.
    std::vector<double> y = sine_noise(60, 0.5);
    y[36] += 8.0;
    series(y);
    run();
    EXPECT_EQ(capture_.listing(), report({"  37 AO    ( 1 2003)"}));

    const Outliers& ol = OUTLIERS;
    ASSERT_EQ(ol.NOUTL, 1);
    EXPECT_EQ(ol.IOBS(1), 37);
    EXPECT_EQ(ol.ITYPE(1).view(), "AO");
    EXPECT_EQ(ol.IPER(1), 1);
    EXPECT_EQ(ol.IYEAR(1), 2003);
    EXPECT_EQ(ol.NIO, 0);
    const ModelDims& md = MODELDIMS;
    EXPECT_EQ(md.NREGCOL, 1);
    EXPECT_EQ(md.IREG, 1);
    EXPECT_EQ(md.ICONCE, 1);
    for (int t = 1; t <= 60; ++t) EXPECT_EQ(REGMAT(t, 2), t == 37 ? 1.0 : 0.0) << t;
    // The coefficient of an indicator of white noise is the value itself,
    // its t-value y(37) / s with s2 the other squares over 60 - 1.
    EXPECT_NEAR(x_(1), y[36], 1e-10);
    double others = 0;
    for (int t = 1; t <= 60; ++t)
        if (t != 37) others += y[t - 1] * y[t - 1];
    EXPECT_NEAR(TVALUES(1), y[36] / std::sqrt(others / 59), 1e-8);
    EXPECT_EQ(neval_, 1);
    EXPECT_EQ(imvx_, 0);
    EXPECT_EQ(md.IROOT, 2);
    EXPECT_EQ(md.IDENSC, 0);
}

// The search with its real estimation, MARQMN, on the log airline series
// 1949/1 .. 1960/12 with 0.3 added at observation 60 (1953/12), in the
// airline model (0,1,1)(0,1,1)12 by exact maximum likelihood. Expected values
// from R 4.2: arima(y, order = c(0,1,1), seasonal = c(0,1,1), xreg = AO at
// 60, method = "ML"): theta -0.402, Theta -0.557, AO 0.2974 with t 10.94.
// The row of the report by the layout (I4,1X,A2,4X,'(',I2,1X,I4,')').
TEST_F(OutlierSearchTest, PlantedAdditiveOutlierInTheAirlineSeries) {
    OUTLIER_ESTIMATOR = saved_estimator_;
    std::vector<double> y = estimation_test::logs(estimation_test::kAirline);
    y[59] += 0.3;
    estimation_test::prepare({12, 0, 0, 1, 1, 1, 1}, y, 2, 0);
    OUTLOPTS.INT1 = 1;
    OUTLOPTS.INT2 = MODELDIMS.NZ;
    x_(1) = -0.4, x_(2) = -0.56;
    imvx_ = 1;
    // A tight tolerance, so that the last estimates are R's optimum to the
    // accuracy of the forward-difference Jacobian.
    tol_ = 1e-10;
    ATIP(x_, xmean_, c0_, e_, 625, 64, va_, imvx_, 0, neval_, ssq_, tol_, ierr_, 1949, 1);
    EXPECT_EQ(ierr_, 0);
    EXPECT_EQ(capture_.listing(), report({"  60 AO    (12 1953)"}));
    const Outliers& ol = OUTLIERS;
    ASSERT_EQ(ol.NOUTL, 1);
    EXPECT_EQ(ol.IOBS(1), 60);
    EXPECT_EQ(ol.ITYPE(1).view(), "AO");
    EXPECT_EQ(ol.IPER(1), 12);
    EXPECT_EQ(ol.IYEAR(1), 1953);
    const ModelDims& md = MODELDIMS;
    EXPECT_EQ(md.NREGCOL, 1);
    EXPECT_EQ(md.IREG, 1);
    for (int t = 1; t <= md.NZ; ++t) ASSERT_EQ(REGMAT(t, 2), t == 60 ? 1.0 : 0.0) << t;
    EXPECT_NEAR(x_(1), -0.402, 2e-3);
    EXPECT_NEAR(x_(2), -0.557, 2e-3);
    EXPECT_NEAR(x_(3), 0.2974, 2e-3);
    EXPECT_NEAR(TVALUES(1), 10.94, 0.3);
    EXPECT_EQ(imvx_, 1);
}

TEST_F(OutlierSearchTest, UserOutliersAreNeverRemoved) {
    // A user AO at 10 where nothing happens, and a spike at 37. numpy: the
    // t-value of the user AO is -1.35 once AO 37 is in (far below VA),
    // nothing qualifies in the second search.
    std::vector<double> y = sine_noise(60, 0.5);
    y[36] += 8.0;
    series(y);
    user_outlier(10, kOutlierAO);
    run();
    EXPECT_EQ(capture_.listing(), report({"  10 AO    (10 2000)", "  37 AO    ( 1 2003)"}));
    EXPECT_LT(std::abs(TVALUES(1)), va_);
    EXPECT_EQ(MODELDIMS.NREGCOL, 2);
}

TEST_F(OutlierSearchTest, CandidateAtADateInTheListEndsTheForwardSearch) {
    // A user LS at 37, spikes +8 at 37 and +5 at 15. numpy, on the
    // residuals of the LS fit: the best candidate is AO 37 (15.41), and AO
    // 15 (10.39) would pass VA too; the date 37 is taken, so the search ends
    // and AO 15 never enters. The user LS (t 1.35) stays.
    std::vector<double> y = sine_noise(60, 0.5);
    y[36] += 8.0;
    y[14] += 5.0;
    series(y);
    user_outlier(37, kOutlierLS);
    run();
    EXPECT_EQ(capture_.listing(), report({"  37 LS    ( 1 2003)"}));
    EXPECT_EQ(OUTLIERS.NOUTL, 1);
    EXPECT_EQ(MODELDIMS.NREGCOL, 1);
}

TEST_F(OutlierSearchTest, SameOutlierRemovedTwiceInARowEndsTheSearch) {
    // Twelve spikes of +-5 every 8 observations over 0.3 sin(1.7 t), NZ 100.
    // numpy: the first search takes AO 8 (15.75; every spike is above 14),
    // whose t-value is only 3.14 with the other spikes in the residuals. So
    // AO 8 is added, removed, added again and removed again; entries 149 and
    // 150 then hold the same outlier and the search ends.
    std::vector<double> y = sine_noise(100, 0.3);
    for (int k = 0; k < 12; ++k) y[8 * (k + 1) - 1] += k % 2 == 0 ? 5.0 : -5.0;
    series(y);
    run();
    EXPECT_EQ(capture_.listing(), kNoOutliers);
    const Outliers& ol = OUTLIERS;
    EXPECT_EQ(ol.NOUTL, 0);
    EXPECT_EQ(ol.IOBS(kPreviousRemovedOutlier), 8);
    EXPECT_EQ(ol.IOBS(kLastRemovedOutlier), 8);
    EXPECT_EQ(ol.ITYPE(kLastRemovedOutlier).view(), "AO");
    EXPECT_EQ(MODELDIMS.NREGCOL, 0);
    EXPECT_EQ(MODELDIMS.ICONCE, 0);
}

TEST_F(OutlierSearchTest, ThirtyRegressionColumnsStopTheSearch) {
    // Thirty user AOs at 1 .. 30; the spike at 45 would be the 31st column.
    std::vector<double> y = sine_noise(60, 0.5);
    y[44] += 8.0;
    series(y);
    for (int t = 1; t <= 30; ++t) user_outlier(t, kOutlierAO);
    run();
    Lines rows;
    for (int t = 1; t <= 30; ++t) {
        char buf[32];
        std::snprintf(buf, sizeof buf, "%4d AO    (%2d %4d)", t, (t - 1) % 12 + 1, 2000 + (t - 1) / 12);
        rows.push_back(buf);
    }
    Lines want = {"    NUMBER OF REGRESSION VARIABLES TOO LARGE,", "    PROGRAM ADJUST TO MAXIMUM", ""};
    const Lines tail = report(rows);
    want.insert(want.end(), tail.begin(), tail.end());
    EXPECT_EQ(capture_.listing(), want);
    EXPECT_EQ(OUTLIERS.NOUTL, 30);
    EXPECT_EQ(MODELDIMS.NREGCOL, 30);
    EXPECT_EQ(MODELDIMS.ICONCE, 30);
}

TEST_F(OutlierSearchTest, WithoutSearchTheListIsOnlyDated) {
    // Quarterly from period 3 of 2000: observation 2 is period 4 of 2000
    // (not period 0 of 2001), observation 7 period 1 of 2002.
    DIFFSPEC.MQ = 4;
    OUTLOPTS.NPERSTART = 3;
    std::vector<double> y = sine_noise(20, 0.5);
    y[6] += 50.0;  // ignored: no search
    series(y);
    user_outlier(2, kOutlierTC);
    user_outlier(7, kOutlierAO);
    run(0);
    EXPECT_EQ(capture_.listing(), report({"   2 TC    ( 4 2000)", "   7 AO    ( 1 2002)"}));
    const Outliers& ol = OUTLIERS;
    EXPECT_EQ(ol.NOUTL, 2);
    EXPECT_EQ(ol.IPER(1), 4);
    EXPECT_EQ(ol.IYEAR(1), 2000);
    EXPECT_EQ(ol.IPER(2), 1);
    EXPECT_EQ(ol.IYEAR(2), 2002);
    EXPECT_EQ(x_(1), 0.0);

    // Reduced listing: dated all the same, only the three empty records.
    MODELDIMS.IOUT = 0;
    OUTLIERS.IPER.fill(0);
    run(0);
    EXPECT_EQ(capture_.listing(), (Lines{"", "", ""}));
    EXPECT_EQ(OUTLIERS.IPER(1), 4);
}

TEST_F(OutlierSearchTest, ImvxThreeIsTakenAsOneAndReturnedAsOne) {
    series(sine_noise(60, 0.5));
    evaluating_search([](int) { return 0; });
    imvx_ = 3;
    run();
    EXPECT_EQ(imvx_, 1);
    EXPECT_EQ(calls_, 1);  // exact maximum likelihood in the one pass
    EXPECT_EQ(capture_.listing(), kNoOutliers);
}

TEST_F(OutlierSearchTest, NonconvergenceTurnsImvxToZeroForTheRestOfTheSearch) {
    // The first estimation takes no step (code 1): the pass goes on with the
    // estimates as they stand, and the later passes only evaluate.
    std::vector<double> y = sine_noise(60, 0.5);
    y[36] += 8.0;
    series(y);
    evaluating_search([](int) { return 1; });
    imvx_ = 1;
    run();
    EXPECT_EQ(imvx_, 0);
    EXPECT_EQ(calls_, 1);
    Lines want = {"FAILURE IN OUTLIER DETECTION", "", "DUE TO NONCONVERGENCE IN THE", "OPTIMIZATION ALGORITHM, ",
                  "IMVX CHANGED TO   0", "IN THIS SEARCH FOR OUTLIERS."};
    const Lines tail = report({"  37 AO    ( 1 2003)"});
    want.insert(want.end(), tail.begin(), tail.end());
    EXPECT_EQ(capture_.listing(), want);
}

TEST_F(OutlierSearchTest, FourEstimationsOutOfIterationsEndTheSearch) {
    series(sine_noise(60, 0.5));
    std::vector<double> tols;
    std::vector<int> incons;
    OUTLIER_ESTIMATOR = [&](common::VecRef<double>, common::VecRef<double>, int&, double&, double& TOL, int& code,
                              int&, double&, double&, double&, double&) {
        tols.push_back(TOL);
        incons.push_back(ESTSWITCH.INCON);
        code = 3;
    };
    imvx_ = 1;
    SERIESBLK.NPRED = 2;
    run();
    // Each retry by least squares with the tolerance ten times larger; after
    // the fourth the tolerance has grown by 10^4.
    ASSERT_EQ(tols.size(), 4u);
    EXPECT_EQ(incons, (std::vector<int>{0, 1, 1, 1}));
    EXPECT_DOUBLE_EQ(tols[3], 1e-3 * 10 * 10 * 10);
    EXPECT_DOUBLE_EQ(tol_, 1e-3 * 10 * 10 * 10 * 10);
    EXPECT_EQ(capture_.listing(), (Lines{"FAILURE IN OUTLIER DETECTION"}));
    EXPECT_EQ(ESTSWITCH.INCON, 0);
    EXPECT_EQ(ESTSWITCH.IFILT, 2);
    EXPECT_EQ(imvx_, 1);
    // Restored on this exit too, so that later estimates and root tables run
    // with the caller's switches.
    EXPECT_EQ(MODELDIMS.IROOT, 2);
    EXPECT_EQ(MODELDIMS.IDENSC, 0);
    EXPECT_EQ(SERIESBLK.NPRED, 2);
}

TEST_F(OutlierSearchTest, LeastSquaresAfterARetryStaysOnANormalReturn) {
    series(sine_noise(60, 0.5));
    evaluating_search([](int call) { return call == 1 ? 3 : 0; });
    imvx_ = 1;
    run();
    EXPECT_EQ(calls_, 2);
    EXPECT_EQ(ESTSWITCH.INCON, 1);
    EXPECT_DOUBLE_EQ(tol_, 1e-2);
    EXPECT_EQ(capture_.listing(), kNoOutliers);
}

TEST_F(OutlierSearchTest, ModelChangedDuringTheEstimationLetsThePassGoOn) {
    // Code 2 (the search changed the model by fixing a unit root) is neither
    // a retry nor a failure: one estimation per pass, the tolerance, INCON
    // and IMVX as they were, no failure lines. Expected: the two passes of
    // the spike at 37 (the numpy scan of SpikeBecomesAnAdditiveOutlier), and
    // the t-value of the indicator by hand, y(37) / s with s2 the other
    // squares over 60 - 1 (22.349 by a Python sum).
    std::vector<double> y = sine_noise(60, 0.5);
    y[36] += 8.0;
    series(y);
    evaluating_search([](int) { return 2; });
    imvx_ = 1;
    run();
    EXPECT_EQ(calls_, 2);
    EXPECT_EQ(tol_, 1e-3);
    EXPECT_EQ(ESTSWITCH.INCON, 0);
    EXPECT_EQ(imvx_, 1);
    EXPECT_EQ(capture_.listing(), report({"  37 AO    ( 1 2003)"}));
    EXPECT_NEAR(TVALUES(1), 22.349276, 1e-5);
}

TEST_F(OutlierSearchTest, LaterPassesEstimateTheModelThatTheUnitRootFixingLeft) {
    // An AR(2) without differencing whose first estimation turns the second
    // AR root into a regular difference (as the unit-root fixing does: P 2 ->
    // 1, D 0 -> 1, the polynomial 1 - B) and returns code 2. The next pass
    // estimates the new model: its state dimension is max(pd + d, qd + 1) =
    // max(1 + 1, 0 + 1) = 2 with the new degree d = 1, by hand.
    std::vector<double> y = sine_noise(60, 0.5);
    y[36] += 8.0;
    series(y);
    ModelDims& md = MODELDIMS;
    md.P = md.NPBP = md.NARDEG = 2;
    ESTSWITCH.NPARM = 2;
    x_(1) = -0.5, x_(2) = 0.1;
    evaluating_search([](int) { return 0; });
    auto evaluate = OUTLIER_ESTIMATOR;
    std::vector<int> nrdim, nstate, ndeg;
    OUTLIER_ESTIMATOR = [&](common::VecRef<double> x, common::VecRef<double> E, int& it, double& F, double& TOL,
                            int& code, int& count, double& SSQ, double& var, double& dev, double& s) {
        nrdim.push_back(md.NRDIM);
        nstate.push_back(md.NSTATE);
        ndeg.push_back(DIFFSPEC.NDEG);
        if (nrdim.size() == 1) {
            md.P = md.NPBP = md.NARDEG = 1;
            ESTSWITCH.NPARM = 1;
            DIFFSPEC.D = DIFFSPEC.NDEG = 1;
            md.NZEFF = md.NZ;
            md.NRDIM = std::max(DIFFSPEC.NDEG + md.NARDEG, md.NMADEG + 1);
            md.NSTATE = md.NRDIM + md.NXSTATE;
            FIUNI();
            x(1) = -0.3;
            x(2) = 0.0;
        }
        evaluate(x, E, it, F, TOL, code, count, SSQ, var, dev, s);
        if (nrdim.size() == 1) code = 2;
    };
    imvx_ = 1;
    run();
    ASSERT_GE(nrdim.size(), 2u);
    EXPECT_EQ(nrdim[0], 2);  // max(2 + 0, 0 + 1)
    EXPECT_EQ(ndeg[1], 1);
    EXPECT_EQ(nrdim[1], 2);
    EXPECT_EQ(nstate[1], 2);
    EXPECT_EQ(DIFFSPEC.COEF(2), -1.0);
}

TEST_F(OutlierSearchTest, InadmissibleInitialEstimatesFallBackToThoseOfTheLastAddition) {
    // An AR(1) fitted to y(t) = 1.03 y(t-1) + 0.5 sin(1.7 t), y(0) = 1,
    // t = 1 .. 60, with +8 at 37, IMVX 0. The initial estimate is the
    // least-squares regression of y(t) on -y(t-1), t = 2 .. 60 (Python sums):
    // on the series as given -0.9595795 (admissible), so the first pass only
    // evaluates and adds AO 37 with omega = (e37 - phi e38) / (1 + phi2) =
    // 7.7729984 from the AR(1) residuals e; on the series less omega at 37 it
    // is -1.0270831 (not admissible). The second pass therefore takes the AR
    // estimate of the last addition, -0.9595795, and only evaluates it: the
    // estimation is never called. The t-value of AO 37 at that AR estimate,
    // by generalised least squares in Python (Prais-Winsten rows, s2 = SSR /
    // (60 - NPARM - ICONCE)): 24.510496.
    std::vector<double> y(60);
    double level = 1.0;
    for (int t = 1; t <= 60; ++t) y[t - 1] = level = 1.03 * level + 0.5 * std::sin(1.7 * t);
    y[36] += 8.0;
    series(y);
    ModelDims& md = MODELDIMS;
    md.P = md.NPBP = md.NARDEG = 1;
    md.NRDIM = 1;
    ESTSWITCH.NPARM = 1;
    OUTLIER_ESTIMATOR = [this](common::VecRef<double>, common::VecRef<double>, int&, double&, double&, int& code,
                               int&, double&, double&, double&, double&) {
        ++calls_;
        code = 0;
    };
    run();
    EXPECT_EQ(calls_, 0);
    EXPECT_NEAR(x_(1), -0.9595795148, 1e-9);
    EXPECT_NEAR(ATIPSTATE.XBACKUP(1), -0.9595795148, 1e-9);
    EXPECT_NEAR(x_(2), 7.7729984470, 1e-8);
    EXPECT_NEAR(TVALUES(1), 24.510496, 1e-5);
    EXPECT_EQ(capture_.listing(), report({"  37 AO    ( 1 2003)"}));

    // With IMVX 1 there is no fall-back: the inadmissible estimate goes to
    // the estimation of the second pass.
    reset_blocks();
    SetUp();
    series(y);
    md.P = md.NPBP = md.NARDEG = 1;
    md.NRDIM = 1;
    ESTSWITCH.NPARM = 1;
    x_.fill(0.0);
    std::vector<double> started_at;
    OUTLIER_ESTIMATOR = [&](common::VecRef<double> x, common::VecRef<double>, int&, double&, double&, int& code,
                            int&, double&, double&, double&, double&) {
        started_at.push_back(x(1));
        // Lands on the admissible estimate of the first pass every time.
        x(1) = -0.9595795147924494;
        code = 0;
    };
    imvx_ = 1;
    run();
    ASSERT_GE(started_at.size(), 2u);
    EXPECT_NEAR(started_at[0], -0.9595795148, 1e-9);
    EXPECT_NEAR(started_at[1], -1.0270831172, 1e-9);
}

TEST_F(OutlierSearchTest, OutliersThatLoseSignificanceAreRemovedOneAtATime) {
    // The list on entry: a user AO at 10 and AOs at 20 and 30 kept by an
    // earlier search (none of the three dates carries an effect), with a
    // spike of +8 at 37. t-values of indicators of white noise by hand
    // (Python sums): t(t0) = y(t0) / s, s2 = the squares outside the
    // indicator dates over 60 - (number of indicators).
    //   pass 1: 10, 20, 30 in: -0.43, 0.24, 0.30; AO 37 is added (numpy scan
    //           of SpikeBecomesAnAdditiveOutlier);
    //   pass 2: t(20) 0.74, t(30) 0.93, t(37) 22.4: the in-search deletion
    //           takes the smallest, AO 20, and records it in entry 150;
    //   pass 3: t(30) 0.94, t(37) 22.5, nothing new: the final deletion takes
    //           AO 30, without recording it (entry 149 stays empty);
    //   pass 4: t(10) -1.3464, t(37) 22.5027: nothing left to remove.
    // The user AO is never a candidate, although |t| is the smallest.
    std::vector<double> y = sine_noise(60, 0.5);
    y[36] += 8.0;
    series(y);
    user_outlier(10, kOutlierAO);
    user_outlier(20, kOutlierAO);
    user_outlier(30, kOutlierAO);
    AUTOSET.NOUTUSER = 1;
    run();
    EXPECT_EQ(capture_.listing(), report({"  10 AO    (10 2000)", "  37 AO    ( 1 2003)"}));
    const Outliers& ol = OUTLIERS;
    ASSERT_EQ(ol.NOUTL, 2);
    EXPECT_EQ(ol.IOBS(1), 10);
    EXPECT_EQ(ol.IOBS(2), 37);
    EXPECT_EQ(ol.ITYPE(2).view(), "AO");
    EXPECT_EQ(ol.IPER(2), 1);
    EXPECT_EQ(ol.IYEAR(2), 2003);
    EXPECT_EQ(ol.IOBS(kLastRemovedOutlier), 20);
    EXPECT_EQ(ol.ITYPE(kLastRemovedOutlier).view(), "AO");
    EXPECT_EQ(ol.IOBS(kPreviousRemovedOutlier), 0);
    const ModelDims& md = MODELDIMS;
    EXPECT_EQ(md.NREGCOL, 2);
    EXPECT_EQ(md.IREG, 2);
    EXPECT_EQ(md.ICONCE, 2);
    for (int t = 1; t <= 60; ++t) {
        ASSERT_EQ(REGMAT(t, 2), t == 10 ? 1.0 : 0.0) << t;
        ASSERT_EQ(REGMAT(t, 3), t == 37 ? 1.0 : 0.0) << t;
    }
    EXPECT_NEAR(TVALUES(1), -1.3463968372, 1e-8);
    EXPECT_NEAR(TVALUES(2), 22.502691537, 1e-7);
    EXPECT_NEAR(x_(1), y[9], 1e-10);
    EXPECT_NEAR(x_(2), y[36], 1e-10);
}

// Every way out of the search gives the caller back IROOT, IDENSC and NPRED.
TEST_F(OutlierSearchTest, EveryExitRestoresTheSwitches) {
    struct Case {
        const char* what;
        void (*setup)();
        int imvx, ierr;
        bool reported;
    };
    const Case cases[] = {
        {"normal end", [] {}, 0, 0, true},
        // Too many parameters for the work arrays (CHEMEM): before the
        // estimation of a model with a regressor.
        {"model does not fit the estimation", [] { ESTSWITCH.NPARM = 40; }, 0, 1, false},
        // The same with an initial missing observation, already at the
        // initial estimates.
        {"model does not fit the initial estimates",
         [] {
             ModelDims& md = MODELDIMS;
             md.Q = md.NQBQ = md.NMADEG = 1;
             md.NINIT = 1;
             DIFFSPEC.D = DIFFSPEC.NDEG = 1;
             DIFFSPEC.COEF(2) = -1.0;
             MISSREG.IMISSMAP(1) = 1;
             REGMAT(1, 1) = SERIESBLK.XWORK(1) = kMissingValue;
             ESTSWITCH.NPARM = 40;
         },
         0, 0, false},
        {"estimation out of iterations",
         [] {
             OUTLIER_ESTIMATOR = [](common::VecRef<double>, common::VecRef<double>, int&, double&, double&,
                                      int& code, int&, double&, double&, double&, double&) { code = 3; };
         },
         1, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        reset_blocks();
        SetUp();
        series(sine_noise(60, 0.5));
        user_outlier(10, kOutlierAO);
        SERIESBLK.NPRED = 2;
        c.setup();
        imvx_ = c.imvx;
        ierr_ = 7;
        run();
        EXPECT_EQ(MODELDIMS.IROOT, 2);
        EXPECT_EQ(MODELDIMS.IDENSC, 0);
        EXPECT_EQ(SERIESBLK.NPRED, 2);
        EXPECT_EQ(ierr_, c.ierr);
        const Lines got = capture_.listing();
        const bool reported = !got.empty() && got.back().empty() && got.size() >= 3 && got[got.size() - 3].empty();
        EXPECT_EQ(reported, c.reported);
    }
}

TEST_F(OutlierSearchTest, ThirtyThirdSearchThatAddsStopsTheSearch) {
    // 34 spikes of 1000 x 0.9^k, alternating in sign, every 5 observations
    // over 0.5 sin(1.7 t), NZ 200. numpy: each forward search takes the
    // largest spike left (as an AO) and every t-value stays above 8 with
    // the spikes so far in the model. The scripted search inflates the
    // residual sum of squares (so every t-value falls below VA) the first
    // time it sees 5, 12 and 20 outliers: the newest one is removed and found
    // again by the next search. So the 33rd search adds the 30th outlier (at
    // observation 150), and the search stops there, keeping it.
    std::vector<double> y = sine_noise(200, 0.5);
    for (int k = 0; k < 34; ++k) y[5 * (k + 1) - 1] += 1000.0 * std::pow(0.9, k) * (k % 2 == 0 ? 1 : -1);
    series(y);
    std::set<int> scripted = {5, 12, 20};
    evaluating_search([](int) { return 0; });
    auto evaluate = OUTLIER_ESTIMATOR;
    std::vector<int> removed_at;
    OUTLIER_ESTIMATOR = [&](common::VecRef<double> x, common::VecRef<double> E, int& it, double& F, double& TOL,
                              int& code, int& count, double& SSQ, double& var, double& dev, double& s) {
        evaluate(x, E, it, F, TOL, code, count, SSQ, var, dev, s);
        if (scripted.erase(OUTLIERS.NOUTL) == 1) {
            SSQ *= 1e6;
            removed_at.push_back(OUTLIERS.NOUTL);
        }
    };
    imvx_ = 1;
    run();
    EXPECT_EQ(removed_at, (std::vector<int>{5, 12, 20}));
    const Lines got = capture_.listing();
    ASSERT_GE(got.size(), 4u);
    EXPECT_EQ(Lines(got.begin(), got.begin() + 4),
              (Lines{"", "", "  TOO MANY ITERATIONS   TO FIND OUTLIERS:     32", "  SEARCH STOPPED"}));
    const Outliers& ol = OUTLIERS;
    ASSERT_EQ(ol.NOUTL, 30);
    for (int i = 1; i <= 30; ++i) EXPECT_EQ(ol.IOBS(i), 5 * i) << i;
    EXPECT_EQ(MODELDIMS.NREGCOL, 30);
    EXPECT_EQ(got.size(), 4u + 4u + 30u + 3u);
    // The removals went through the reserved entries: 12 before 20.
    EXPECT_EQ(ol.IOBS(kPreviousRemovedOutlier), 60);
    EXPECT_EQ(ol.IOBS(kLastRemovedOutlier), 100);
}

}  // namespace
}  // namespace zevro
