// The modelling path of a series whose missing observations the Kalman filter
// skips: its size rules, the estimation, the interpolation of the skipped
// observations and the rebuild of the counts after a unit-root fix.
//
// Series: the log airline passengers (estimation_test_support.hpp) with
// chosen observations set to -99999, airline model (0,1,1)(0,1,1)12.
// Expected values:
//   - the messages and the counts of the size rules by hand from the rules
//     of the path (t0 = 3 MQ = 36 for a monthly series without extra states,
//     need = t0 + nm + npar + k; kmin = max(p* + q*, 2 q* - 1) = 25 for the
//     airline model), the records from their formats;
//   - the estimates and interpolations from R 4 (stats::arima with NA at
//     observations 30, 31, 100, method "ML", reltol 1e-12: TH -0.3896050,
//     BTH -0.5609235, sigma2 0.0013387991 over 128 residuals; the
//     interpolations from a fresh makeARIMA(numeric(0), theta, Delta, kappa =
//     1e9) on those coefficients followed by KalmanSmooth, the value Z'a and
//     the standard error sqrt(sigma2 Z'PZ) of the smoothed state):
//       30: 5.2368517127, se 0.0286066585;
//       31: 5.3206574843, se 0.0286066139;
//      100: 5.8532338527, se 0.0270370228.
#include "zevro/modelling/modelling_paths.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/listing_capture.hpp"
#include "tests/support/temp_folder.hpp"
#include "tests/zevro/engine/estimation_test_support.hpp"
#include "zevro/blocks/model.hpp"
#include "zevro/blocks/outliers.hpp"
#include "zevro/blocks/reset_blocks.hpp"
#include "zevro/blocks/series.hpp"
#include "zevro/engine/differencing.hpp"
#include "zevro/engine/gauss_marquardt.hpp"

namespace zevro {
namespace {

using Lines = std::vector<std::string>;
using estimation_test::find_record;
using estimation_test::field;

constexpr double kTh = -0.3896050, kBth = -0.5609235;

struct RValue {
    int t;
    double value, se;
};
const RValue kR[3] = {{30, 5.2368517127, 0.0286066585}, {31, 5.3206574843, 0.0286066139},
                      {100, 5.8532338527, 0.0270370228}};

// The arguments of MISS as the driver hands them over.
struct Args {
    common::Vec<double, 64> X, RG, PHI0, BPHI0, TH0, BTH0;
    common::Vec<double, 625> E;
    double V0 = 0, VA = 3.5, SSQ = 0, TOL = 1e-6;
    int INIC = 1, NPER = 1, NYEAR = 1949, IATIP = 0, IMVX = 0, IGRBAR = 0, NFE = 0, report = 0, nmiss = 0,
        FULL = 0, NERFA = 0;
};

class SkippingPathTest : public ::testing::Test {
protected:
    void SetUp() override {
        reset_blocks();
        saved_search_ = MODEL_SEARCH;
    }
    void TearDown() override { MODEL_SEARCH = saved_search_; }

    // The monthly series y with the `missing` observations set to -99999 and
    // the model of orders o set up for the Kalman filter in levels (exact
    // likelihood, estimation on, logs), the missing-observation map and
    // counts as the driver leaves them for INTERP 1.
    void load(const estimation_test::Orders& o, std::vector<double> y, const std::vector<int>& missing,
              bool mean = false) {
        for (int t : missing) y[t - 1] = kMissingValue;
        estimation_test::prepare(o, y, 3, 0, mean);
        ModelDims& md = MODELDIMS;
        md.INTERP = 1;
        md.IESTIM = 1;
        md.IDENSC = 0;
        md.IROOT = 1;
        ESTSWITCH.LAM = 0;
        AUTOSET.M = 36;
        AUTOSET.IQM = 24;
        OUTLOPTS.MQROW = 12;
        OUTLOPTS.NPERSTART = 1;
        for (int t = 1; t <= md.NZ; ++t) MISSREG.IMISSOBS(t) = 0;
        for (int t : missing) MISSREG.IMISSOBS(t) = ++md.NSKIP;
        a.nmiss = md.NSKIP;
    }

    // The first nz log airline values with `missing` observations set to
    // -99999, the airline model loaded as above, the series in levels, and
    // the given coefficients TH0 and BTH0 from R.
    void airline(int nz, const std::vector<int>& missing, bool mean = false) {
        std::vector<double> y = estimation_test::logs(estimation_test::kAirline);
        y.resize(nz);
        for (int t : missing) y[t - 1] = kMissingValue;
        load({12, 0, 0, 1, 1, 1, 1}, y, missing, mean);
        for (int t = 1; t <= nz; ++t) SERIESBLK.XLEV(t) = y[t - 1] == kMissingValue ? y[t - 1] : std::exp(y[t - 1]);
        a.TH0(1) = kTh;
        a.BTH0(1) = kBth;
    }

    void run() {
        MISS(a.X, AUTOSET.M, a.V0, a.E, a.RG, a.INIC, a.VA, a.NPER, a.NYEAR, a.IATIP, SERIESBLK.NPRED, a.IMVX,
             a.IGRBAR, a.NFE, a.SSQ, a.PHI0, a.BPHI0, a.TH0, a.BTH0, a.report, a.nmiss, a.TOL, a.FULL, a.NERFA);
    }

    Args a;
    SearchFunction saved_search_;
    test_support::TempFolder dir_;
    test_support::ListingCapture capture_;
};

// The interpolation records: value (columns 10-24), standard error (27-41)
// and exp(value) (44-58) of observation t, layout (1X,I3,5X,G15.4,2X,G15.4,
// 2X,G15.4).
struct Row {
    double value, se, level;
};
Row interpolation_row(const Lines& lst, int t) {
    const int head = find_record(lst, "INTERPOLATED VALUES ");
    EXPECT_GE(head, 0);
    char obs[8];
    std::snprintf(obs, sizeof obs, " %3d ", t);
    const int i = find_record(lst, obs, head);
    EXPECT_GE(i, 0) << t;
    if (i < 0) return {};
    return {field(lst[i], 10, 24), field(lst[i], 27, 41), field(lst[i], 44, 58)};
}

TEST_F(SkippingPathTest, TooFewObservationsEndThePathWithItsMessage) {
    // A mean concentrated out (k 1), npar 2, nm 0: need = 36 + 0 + 2 + 1 = 39,
    // so 39 observations are too few and 40 are the minimum.
    airline(39, {20}, true);
    run();
    const Lines lst = capture_.listing();
    const Lines expected = {"",
                            " TOO FEW OBSERVATIONS TO",
                            " ESTIMATE MODEL PARAMETERS.",
                            " MINIMUM NUMBER OF OBSERVATIONS",
                            " REQUIRED IS  40",
                            ""};
    EXPECT_EQ(lst, expected);
    EXPECT_EQ(MODELDIMS.NZEFF, 39 - 13);  // untouched: prepare() left the differenced length

    reset_blocks();
    airline(40, {20}, true);
    MODELDIMS.IESTIM = 0;  // fixed coefficients: no search needed to pass the check
    run();
    EXPECT_EQ(find_record(capture_.listing(), " TOO FEW OBSERVATIONS TO"), -1);
}

TEST_F(SkippingPathTest, LagsAndStartingValuesFollowTheCountOfDifferencedValues) {
    // Fixed coefficients (INIT 2), so M and INIC are those of the rules.
    // kmin = 25; need = 38, and NZ 45 > 38 + 4 leaves only the lag rule to
    // switch the outlier search off. n counts the present values of the 32
    // differences y(t) - y(t-1) - y(t-12) + y(t-13): a missing y(15) takes
    // t = 15, 16, 27, 28 away (n 28), y(18) as well 18, 19, 30, 31 (n 24).
    struct Case {
        int nz, skipped, M, INIC, IATIP;
        int M_out, INIC_out, IATIP_out;
    };
    const Case cases[] = {
        {45, 1, 36, 0, 0, 29, 0, 0},  // n 28: M >= n lowers it by 28/4
        {45, 1, 20, 0, 0, 25, 0, 0},  // raised to kmin with INIC 0, below n
        {45, 1, 20, 3, 0, 20, 1, 0},  // not raised with INIC 3, below kmin: INIC 1
        {45, 2, 20, 0, 1, 19, 1, 0},  // n 24: raised to 25, lowered to 19 < kmin: INIC 1, no outlier search
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.M);
        reset_blocks();
        a = Args{};
        std::vector<int> missing;
        for (int k = 0; k < c.skipped; ++k) missing.push_back(15 + 3 * k);
        airline(c.nz, missing);
        MODELDIMS.IESTIM = 0;
        AUTOSET.M = c.M;
        a.INIC = c.INIC;
        a.IATIP = c.IATIP;
        run();
        EXPECT_EQ(AUTOSET.M, c.M_out);
        EXPECT_EQ(a.INIC, c.INIC_out);
        EXPECT_EQ(a.IATIP, c.IATIP_out);
        const Lines lst = capture_.listing();
        EXPECT_EQ(find_record(lst, " TOO FEW OBSERVATIONS FOR") >= 0, c.IATIP == 1 && c.IATIP_out == 0);
    }
}

TEST_F(SkippingPathTest, OutlierSearchNeedsTenPercentMoreThanTheModel) {
    // need 38: NZ 42 <= 38 + 4 switches the search off, NZ 43 > 38 + 4 keeps
    // it. The search is scripted to change nothing.
    MODEL_SEARCH = [](common::VecRef<double>, common::VecRef<double>, int&, double&, double&, int& code, int&,
                      double&, double&, double&, double&) { code = 0; };
    for (int nz : {42, 43}) {
        SCOPED_TRACE(nz);
        reset_blocks();
        a = Args{};
        airline(nz, {20});
        MODELDIMS.IESTIM = 0;
        a.IATIP = 1;
        run();
        const Lines lst = capture_.listing();
        const int i = find_record(lst, " TOO FEW OBSERVATIONS FOR");
        if (nz == 42) {
            ASSERT_GE(i, 1);
            EXPECT_EQ(lst[i - 1], "");
            EXPECT_EQ(lst[i + 1], " AUTOMATIC OUTLIER DETECTION.");
            EXPECT_EQ(lst[i + 2], " IATIP CHANGED TO 0.");
            EXPECT_EQ(a.IATIP, 0);
        } else {
            EXPECT_EQ(i, -1);
            EXPECT_EQ(a.IATIP, 1);
        }
    }
}

TEST_F(SkippingPathTest, TooFewDifferencedValuesUseTheGivenCoefficients) {
    // 45 observations, 32 differenced values; 25 of them missing leaves n 7 <
    // 32 / 4: the message at full listing and INIC 1, so the search starts
    // from TH0 and BTH0. The search is scripted to record its start.
    std::vector<int> missing;
    for (int t = 15; t <= 39; ++t) missing.push_back(t);
    airline(45, missing);
    double start[2] = {0, 0};
    MODEL_SEARCH = [&](common::VecRef<double> x, common::VecRef<double>, int&, double&, double&, int& code, int&,
                       double&, double&, double&, double&) {
        start[0] = x(1);
        start[1] = x(2);
        code = 0;
    };
    a.INIC = 0;
    AUTOSET.M = 5;
    run();
    const Lines lst = capture_.listing();
    const int i = find_record(lst, "  TOO FEW DATA TO COMPUTE SAMPLE");
    ASSERT_GE(i, 1);
    EXPECT_EQ(lst[i - 1], "");
    EXPECT_EQ(lst[i + 1], "  AUTOCORRELATIONS AND PARTIAL ");
    EXPECT_EQ(lst[i + 2], "  AUTOCORRELATIONS. DEFAULT ");
    EXPECT_EQ(lst[i + 3], "  VALUES USED ");
    EXPECT_EQ(lst[i + 4], "");
    EXPECT_EQ(a.INIC, 1);
    EXPECT_EQ(start[0], kTh);
    EXPECT_EQ(start[1], kBth);
    EXPECT_EQ(find_record(lst, " AUTOCORRELATIONS"), -1);
}

TEST_F(SkippingPathTest, AirlineEstimatesAndInterpolationsAgreeWithR) {
    airline(144, {30, 31, 100});
    MODELDIMS.IOUT = 1;
    a.INIC = 0;
    run();
    const Lines lst = capture_.listing();
    // The search stops within its tolerance of R's optimum.
    EXPECT_NEAR(a.X(1), kTh, 2e-3);
    EXPECT_NEAR(a.X(2), kBth, 3e-3);
    EXPECT_GE(find_record(lst, " METHOD OF ESTIMATION"), 0);
    EXPECT_GE(find_record(lst, " TEST-STATISTICS ON RESIDUALS"), 0);
    for (const RValue& r : kR) {
        SCOPED_TRACE(r.t);
        const Row row = interpolation_row(lst, r.t);
        EXPECT_NEAR(row.value, r.value, 1e-3);
        EXPECT_NEAR(row.se, r.se, 2e-4);
        // The series in levels: exp of the value, 4 significant digits (G15.4).
        EXPECT_NEAR(row.level, std::exp(r.value), 0.051);
        EXPECT_NEAR(REGMAT(r.t, 1), r.value, 1e-3);
    }
}

TEST_F(SkippingPathTest, FixedCoefficientsInterpolateWithoutEstimation) {
    // INIT 2 with R's estimates: no search and no diagnostics; the variance
    // is SSQ / (131 - 3). Its reference is R's KalmanRun on makeARIMA(...,
    // kappa = 1e9) with those coefficients: the sum of the squared
    // standardised innovations of t = 14 .. 144 over 128 is 0.0013388621581
    // (arima's sigma2 differs by 5e-5 relatively: its default kappa 1e6);
    // the standard errors sqrt(that x Z'PZ) of the smoothed state.
    airline(144, {30, 31, 100});
    MODELDIMS.IOUT = 1;
    MODELDIMS.IESTIM = 0;
    bool searched = false;
    MODEL_SEARCH = [&](common::VecRef<double>, common::VecRef<double>, int&, double&, double&, int&, int&, double&,
                       double&, double&, double&) { searched = true; };
    run();
    const Lines lst = capture_.listing();
    EXPECT_FALSE(searched);
    EXPECT_EQ(a.X(1), kTh);
    EXPECT_EQ(a.X(2), kBth);
    EXPECT_EQ(find_record(lst, " ARIMA MODEL ESTIMATION BEGINS"), -1);
    EXPECT_EQ(find_record(lst, " TEST-STATISTICS ON RESIDUALS"), -1);
    EXPECT_NEAR(a.SSQ / 128, 0.0013388621581, 1e-10);  // kappa 1e9: about 5e-8 relatively
    // The header of a series in logs: (/,A,/) and two free-layout records of
    // texts, written one after the other after the leading blank (as
    // gfortran's list-directed WRITE of the same texts).
    const int head = find_record(lst, "INTERPOLATED VALUES ");
    ASSERT_GE(head, 1);
    EXPECT_EQ(lst[head - 1], "");
    EXPECT_EQ(lst[head + 1], "");
    EXPECT_EQ(lst[head + 2], " OBS INTERPOLATED VALUE       STD ERROR INTERPOLATED VALUE ");
    EXPECT_EQ(lst[head + 3], "    (TRANSFORMED SERIES)                (ORIGINAL SERIES)");
    const double se[3] = {0.02860733214, 0.02860728752, 0.02703765948};
    for (int k = 0; k < 3; ++k) {
        const RValue& r = kR[k];
        SCOPED_TRACE(r.t);
        // R's start with kappa 1e9 approximates the exact one to about 1e-8.
        EXPECT_NEAR(REGMAT(r.t, 1), r.value, 1e-7);
        const Row row = interpolation_row(lst, r.t);
        EXPECT_NEAR(row.se, se[k], 5e-6);  // G15.4: 4 significant digits
        EXPECT_NEAR(row.level, std::exp(r.value), 0.051);
    }
}

TEST_F(SkippingPathTest, ReducedListingStoresTheInterpolationsWithoutRecords) {
    airline(144, {30, 31, 100});
    MODELDIMS.IOUT = 0;
    MODELDIMS.IESTIM = 0;
    run();
    const Lines lst = capture_.listing();
    EXPECT_EQ(find_record(lst, "INTERPOLATED VALUES "), -1);
    for (const RValue& r : kR) EXPECT_NEAR(REGMAT(r.t, 1), r.value, 1e-7) << r.t;
}

TEST_F(SkippingPathTest, LevelsListTheValueAndItsStandardErrorOnly) {
    // LAM 1: the record (1X,I3,5X,G15.4,1X,G15.4) and the header of two
    // columns; the same series and coefficients as for the logs.
    airline(144, {30, 31, 100});
    MODELDIMS.IOUT = 1;
    MODELDIMS.IESTIM = 0;
    ESTSWITCH.LAM = 1;
    run();
    const Lines lst = capture_.listing();
    const int head = find_record(lst, "INTERPOLATED VALUES ");
    ASSERT_GE(head, 0);
    // A free-layout record of texts: one leading blank, then "OBS",
    // "  INTERPOLATED VALUE" and "     STD ERROR" with nothing between them
    // (gfortran's list-directed WRITE of the three texts gives the same).
    EXPECT_EQ(lst[head + 2], " OBS  INTERPOLATED VALUE     STD ERROR");
    const std::string& row = lst[head + 3];
    EXPECT_EQ(row.size(), 40u);
    EXPECT_EQ(row.substr(0, 24), "  30           5.237    ");
    EXPECT_NEAR(field(row, 26, 40), kR[0].se, 5e-6);
}

TEST_F(SkippingPathTest, ModelChangedBySearchRebuildsTheMissingCountsAndTheSkipList) {
    // The first search turns (1,1,0)(0,1,1) into (0,2,0)(0,1,1), as the unit-
    // root fixing does, and returns code 2: d becomes 14, so observation 14,
    // skipped until then, becomes an initial missing observation, concentrated
    // out (k = nreg + nm = 1). SKIPLIST(1) must then be 14: the filters take
    // REGMAT(SKIPLIST(1), 1) as its value (row 0, out of range, when stale).
    load({12, 1, 0, 0, 1, 1, 1}, estimation_test::logs(estimation_test::kAirline), {14, 30, 100});
    ModelDims& md = MODELDIMS;
    md.IOUT = 1;
    a.INIC = 1;
    a.PHI0(1) = -0.9;
    a.BTH0(1) = kBth;
    int calls = 0;
    MODEL_SEARCH = [&](common::VecRef<double> x, common::VecRef<double> E, int& it, double& F, double& tol,
                       int& code, int& count, double& ssq, double& var, double& dev, double& s) {
        if (++calls == 1) {
            DiffSpec& ds = DIFFSPEC;
            ds.D = 2;
            ds.NDEG = 14;
            md.P = 0, md.NPBP = 0, md.NARDEG = 0;
            ESTSWITCH.NPARM = 1;
            x(1) = x(2);
            md.NRDIM = std::max(ds.NDEG + md.NARDEG, md.NMADEG + 1);
            FIUNI();
            code = 2;
            return;
        }
        MARQMN(x, E, it, F, tol, code, count, ssq, var, dev, s);
    };
    run();
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(md.NSKIP, 2);
    EXPECT_EQ(SERIESID.NINITSAVE, 1);
    EXPECT_EQ(SKIPLIST(1), 14);
    EXPECT_EQ(SERIESID.IMISSMAPCOPY(14), 1);
    EXPECT_EQ(MISSREG.IMISSOBS(14), 0);
    EXPECT_EQ(MISSREG.IMISSOBS(30), 1);
    EXPECT_EQ(MISSREG.IMISSOBS(100), 2);
    EXPECT_EQ(a.nmiss, 3);
    const Lines lst = capture_.listing();
    // The initial missing observation is listed with its estimate, which is
    // close to the log of the observed 115 passengers.
    const int head = find_record(lst, "INTERPOLATED VALUES ");
    ASSERT_GE(head, 0);
    const int i = find_record(lst, "  14 ", head);
    ASSERT_GE(i, 0);
    EXPECT_NEAR(REGMAT(14, 1), std::log(115.0), 0.1);
}

TEST_F(SkippingPathTest, NegativeNbackForecastsFromTheHeldOutSpan) {
    // The driver has lowered NZ to 142 for NBACK -2; observations 143 and 144
    // stay in REGMAT. The forecast pass runs over NZ 144 with NBACK 2, so its
    // forecasts start at 143; afterwards NZ, NZEFF and NBACK are back (0).
    // Reference: R 4, predict(arima(log(AirPassengers)[1:142] with NA at 30,
    // 31, 100, (0,1,1)(0,1,1)12, fixed = c(-0.3896050, -0.5609235), kappa =
    // 1e9), n.ahead = 3): 5.9935447042, 6.0999571619, 6.1356634297.
    airline(144, {30, 31, 100});
    MODELDIMS.IOUT = 1;
    MODELDIMS.IESTIM = 0;
    MODELDIMS.NZ = 142;
    SERIESBLK.NBACK = -2;
    SERIESBLK.NPRED = 3;
    run();
    EXPECT_EQ(SERIESBLK.NBACK, 0);
    EXPECT_EQ(MODELDIMS.NZ, 142);
    EXPECT_EQ(MODELDIMS.NZEFF, 142 - 13);
    const Lines lst = capture_.listing();
    const int fc = find_record(lst, " FORECASTS: ");
    ASSERT_GE(fc, 0);
    EXPECT_EQ(lst[fc + 2], " ORIGIN:  142  NUMBER:  3");
    // Rows: observation, forecast, standard error, and for the held-out
    // observations the actual value (the log of the passengers).
    const double forecast[3] = {5.9935447042, 6.0999571619, 6.1356634297};
    const std::vector<double> y = estimation_test::logs(estimation_test::kAirline);
    for (int h = 0; h < 3; ++h) {
        SCOPED_TRACE(h);
        std::istringstream row(lst[fc + 6 + h]);
        int t = 0;
        double f = 0, se = 0, actual = 0;
        row >> t >> f >> se >> actual;
        EXPECT_EQ(t, 143 + h);
        EXPECT_NEAR(f, forecast[h], 1e-5);
        if (h < 2) {
            EXPECT_NEAR(actual, y[142 + h], 1e-5);
        }
    }
}

TEST_F(SkippingPathTest, InnovationalOutlierColumnFollowsTheEstimatedModel) {
    // (1,1,0)(0,1,1)12 with a user IO outlier at 130, concentrated out. The
    // search is scripted to return phi(B) = 1 - 0.3B, Theta(B^12) = 1 -
    // 0.56B^12 wherever it runs (the outlier set-up and the estimation).
    // The column from 130 on: the psi-weights of Theta / (phi (1 - B)(1 -
    // B^12)), from R 4: c(1, ARMAtoMA(ar = -(coefficients after the first of
    // the product polynomial), ma = c(rep(0, 11), -0.56), lag.max = 14)).
    const double psi[15] = {1.0,         1.3,         1.39,        1.417,          1.4251,
                            1.42753,     1.428259,    1.4284777,   1.42854331,     1.428562993,
                            1.4285688979, 1.42857066937, 1.868571200811, 2.000571360243, 2.040171408073};
    load({12, 1, 0, 0, 1, 1, 1}, estimation_test::logs(estimation_test::kAirline), {30, 100});
    MODELDIMS.IOUT = 0;
    Outliers& ol = OUTLIERS;
    ol.NOUTL = 1;
    ol.NIO = 1;
    ol.IOBS(1) = 130;
    ol.ITYPE(1) = "IO";
    ol.IPER(1) = 10;
    ol.IYEAR(1) = 1959;
    for (int t = 1; t <= 144; ++t) REGMAT(t, 2) = 0.0;
    a.PHI0(1) = -0.3;
    a.BTH0(1) = -0.56;
    MODEL_SEARCH = [](common::VecRef<double> x, common::VecRef<double>, int&, double&, double&, int& code, int&,
                      double&, double&, double&, double&) {
        x(1) = -0.3;
        x(2) = -0.56;
        code = 0;
    };
    run();
    ASSERT_EQ(ol.NOUTL, 1);
    const int c = ol.NREGBEFORE + ol.IMEANOUT + 1 + 1;
    EXPECT_EQ(c, 2);
    for (int t = 130; t <= 144; ++t) EXPECT_NEAR(REGMAT(t, c), psi[t - 130], 1e-12) << t;
}

TEST_F(SkippingPathTest, CumulatedSeriesIsDecumulatedAtTheEnd) {
    // AGGR 1 as the driver leaves it: the running sums of the present values
    // of x (a missing x(30) adds nothing), moved down a row behind a 0, so NZ
    // 61, D raised to 2; the sum at 31 missing and skipped. At the end NZ is
    // 60 and column 1 holds the differences of the completed sums (by hand):
    // x(t) where x(t) and x(t-1) are present, and at 30 and 31 two values
    // whose sum is x(31), the first the interpolated sum less the sum to 29.
    std::vector<double> x = estimation_test::logs(estimation_test::kAirline);
    x.resize(60);
    x[29] = kMissingValue;
    std::vector<double> c(61, 0.0);
    double sum = 0.0;
    for (int t = 1; t <= 60; ++t) {
        if (x[t - 1] == kMissingValue) {
            c[t] = kMissingValue;
            continue;
        }
        sum += x[t - 1];
        c[t] = sum;
    }
    load({12, 0, 0, 1, 1, 2, 1}, c, {31});
    ModelDims& md = MODELDIMS;
    md.IESTIM = 0;
    md.IOUT = 1;
    ESTSWITCH.LAM = 1;
    AUTOSET.M = 12;
    AUTOSET.IQM = 12;
    OUTLIERS.ICUMUL = -1;
    a.TH0(1) = kTh;
    a.BTH0(1) = kBth;
    run();
    EXPECT_EQ(md.NZ, 60);
    for (int t = 1; t <= 60; ++t)
        if (t != 30 && t != 31) {
            EXPECT_NEAR(REGMAT(t, 1), x[t - 1], 1e-9) << t;
        }
    EXPECT_NEAR(REGMAT(30, 1) + REGMAT(31, 1), x[30], 1e-9);
    const Lines lst = capture_.listing();
    const int head = find_record(lst, "INTERPOLATED VALUES ");
    ASSERT_GE(head, 0);
    const int i = find_record(lst, "  31 ", head);
    ASSERT_GE(i, 0);
    double s29 = 0.0;
    for (int t = 1; t <= 29; ++t) s29 += x[t - 1];
    EXPECT_NEAR(REGMAT(30, 1), field(lst[i], 10, 24) - s29, 0.05);  // G15.4 of a sum near 150
}

}  // namespace
}  // namespace zevro
