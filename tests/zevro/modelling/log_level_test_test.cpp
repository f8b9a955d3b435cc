// Tests of the log/level choice: the range rules of TESTLOG and the
// levels/logs comparison of the default model in TESTLTE.
//
// Reference values: R 4.x, arima(w, order = c(0,0,1), seasonal = c(0,0,1),
// include.mean = TRUE, method = "ML") on w = diff(diff(x, 12)) and on the
// same for log(x) (the exact likelihood of the differenced series, which the
// fast recursion computes), F = n sigma2 |V|^(1/n) with
// log|V| = -2 loglik - n log(2 pi sigma2) - n, gm = exp(mean(log(x))):
//   AirPassengers: ratio F_lev / (gm^2 F_log) = 1.490405188  (logs at FCT 1)
//   USAccDeaths:   ratio = 0.9941109304                     (levels at FCT 1)
// The series are modelled in levels exactly when ratio < FCT.
#include "zevro/modelling/log_level_test.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "tests/support/listing_capture.hpp"
#include "tests/zevro/engine/estimation_test_support.hpp"
#include "zevro/blocks/model.hpp"
#include "zevro/blocks/reset_blocks.hpp"
#include "zevro/blocks/series.hpp"
#include "zevro/engine/differencing.hpp"
#include "zevro/engine/mean_regressor.hpp"
#include "zevro/modelling/model_statistics.hpp"

namespace {

using namespace zevro;
using estimation_test::kAirline;

const std::vector<double> kUsAccDeaths = {
    9007, 8106, 8928, 9137, 10017, 10826, 11317, 10744, 9713, 9938, 9161, 8927, 7750, 6981, 8038,
    8422, 8714, 9512, 10120, 9823, 8743, 9129, 8710, 8680, 8162, 7306, 8124, 7870, 9387, 9556,
    10093, 9620, 8285, 8466, 8160, 8034, 7717, 7461, 7767, 7925, 8623, 8945, 10078, 9179, 8037,
    8488, 7874, 8647, 7792, 6957, 7726, 8106, 8890, 9299, 10625, 9302, 8314, 8850, 8265, 8796,
    7836, 6892, 7791, 8192, 9115, 9434, 10484, 9827, 9110, 9070, 8633, 9240};

class LogLevelTest : public ::testing::Test {
protected:
    void SetUp() override { reset_blocks(); }

    // A monthly series in levels under LAM -1, with the mean of the caller's
    // (0,1,1)(0,1,1) model as its only regressor.
    void load(const std::vector<double>& y, int lam = -1, int mean = 1) {
        ModelDims& md = MODELDIMS;
        md.NZ = md.NZEFF = static_cast<int>(y.size());
        md.IOUT = 1;
        md.IROOT = 1;
        md.IDENSC = 0;
        md.IMEAN = mean;
        md.NREGCOL = md.ICONCE = mean;
        md.P = 0, md.BP = 0, md.Q = 1, md.BQ = 1;
        md.NPBP = 0, md.NQBQ = 2, md.NARDEG = 0, md.NMADEG = 13;
        DIFFSPEC.MQ = 12, DIFFSPEC.D = 1, DIFFSPEC.BD = 1, DIFFSPEC.NDEG = 13;
        md.NRDIM = 14;
        FIUNI();
        ESTSWITCH.LAM = lam;
        ESTSWITCH.IFILT = 2;
        ESTSWITCH.INCON = 0;
        ESTSWITCH.NPARM = 2;
        AUTOSET.M = 36;
        AUTOSET.FCT = 1.0;
        ESTSTATS.LBORD = 24;
        OUTLOPTS.MQROW = 12;
        for (int t = 1; t <= md.NZ; ++t) REGMAT(t, 1) = SERIESBLK.XLEV(t) = SERIESBLK.XWORK(t) = y[t - 1];
        GENMED();
    }

    void run_testlte(int second = 0, int idif = 2, int iatip = 0) {
        TESTLTE(X.ref(), 64, RES.ref(), 625, second, idif, iatip);
    }

    common::Vec<double, 64> X;
    common::Vec<double, 625> RES;
    test_support::ListingCapture capture;
};

std::vector<std::string> nonblank(const std::vector<std::string>& lines) {
    std::vector<std::string> out;
    for (const auto& l : lines)
        if (l.find_first_not_of(' ') != std::string::npos) out.push_back(l);
    return out;
}

// The range rules of TESTLOG (texts of the system, character for character).
TEST_F(LogLevelTest, TestlogRangeRules) {
    struct Case {
        std::vector<double> y;
        int iout;
        int lam;
        std::vector<std::string> lines;
    };
    const std::vector<Case> cases = {
        // No value of 99999 or more: nothing happens, even with a small value.
        {{5, 6, 0.15, 7}, 1, -1, {}},
        {{5, 100000, 0.1, 7}, 1, 1,
         {"    LAM SET TO 0: SERIES HAS VALUES GREATER THAT 99999.",
          "    LAM CHANGED TO 1: SERIES HAS VALUES CLOSE TO 0", "SERIES IS NOT TRANSFORMED "}},
        // The LAM lines whatever the output switch; the last line up to IOUT 1.
        {{5, 100000, -3, 7}, 0, 1,
         {"    LAM SET TO 0: SERIES HAS VALUES GREATER THAT 99999.",
          "    LAM CHANGED TO 1: SERIES HAS NEGATIVE OR ZERO VALUES", "SERIES IS NOT TRANSFORMED "}},
        {{5, 100000, 0, 7}, 2, 1,
         {"    LAM SET TO 0: SERIES HAS VALUES GREATER THAT 99999.",
          "    LAM CHANGED TO 1: SERIES HAS NEGATIVE OR ZERO VALUES"}},
        // The first offending observation decides.
        {{5, 100000, 0.1, -2}, 0, 1,
         {"    LAM SET TO 0: SERIES HAS VALUES GREATER THAT 99999.",
          "    LAM CHANGED TO 1: SERIES HAS VALUES CLOSE TO 0", "SERIES IS NOT TRANSFORMED "}},
    };
    for (const Case& c : cases) {
        reset_blocks();
        load(c.y);
        MODELDIMS.IOUT = c.iout;
        TESTLOG(X.ref(), 64, RES.ref(), 625, 1990, 1, 0);
        EXPECT_EQ(ESTSWITCH.LAM, c.lam);
        EXPECT_EQ(nonblank(capture.listing()), c.lines);
        EXPECT_EQ(REGMAT(2, 1), c.y[1]) << "no logarithms with LAM 1";
    }
}

TEST_F(LogLevelTest, TestlogTakesLogsOfLargeSeries) {
    load({100000, 200000, 150000, 120000});
    TESTLOG(X.ref(), 64, RES.ref(), 625, 1990, 1, 0);
    EXPECT_EQ(ESTSWITCH.LAM, 0);
    EXPECT_DOUBLE_EQ(REGMAT(2, 1), std::log(200000.0));
    EXPECT_DOUBLE_EQ(SERIESBLK.XWORK(4), std::log(120000.0));
    const auto lines = capture.listing();
    ASSERT_GE(lines.size(), 5u);
    EXPECT_EQ(lines[1], "    LAM SET TO 0: SERIES HAS VALUES GREATER THAT 99999.");
    EXPECT_EQ(lines[4], "TRANSFORMED SERIES (LOGARITHMS OF THE DATA) ");
    EXPECT_EQ(estimation_test::find_record(lines, "SERIES IS NOT TRANSFORMED"), -1);
}

// The decision FCT gm^2 F_log > F_lev on two real series, with FCT on
// either side of the R ratio: this checks gm and both objectives.
TEST_F(LogLevelTest, LevelsOrLogsByTheScaledObjectives) {
    struct Case {
        const std::vector<double>* y;
        double fct;
        int lam;
    };
    const double air = 1.490405188, acc = 0.9941109304;
    const std::vector<Case> cases = {{&kAirline, 1.0, 0},          {&kAirline, air * 0.995, 0},
                                     {&kAirline, air * 1.005, 1},  {&kUsAccDeaths, 1.0, 1},
                                     {&kUsAccDeaths, acc * 0.995, 0}, {&kUsAccDeaths, acc * 1.005, 1}};
    for (const Case& c : cases) {
        reset_blocks();
        load(*c.y);
        AUTOSET.FCT = c.fct;
        run_testlte();
        EXPECT_EQ(ESTSWITCH.LAM, c.lam) << "FCT " << c.fct;
        // The series comes back in levels; the caller takes the logarithms.
        for (int t : {1, 50, static_cast<int>(c.y->size())}) {
            EXPECT_EQ(REGMAT(t, 1), (*c.y)[t - 1]);
            EXPECT_EQ(SERIESBLK.XWORK(t), (*c.y)[t - 1]);
            EXPECT_EQ(SERIESBLK.XLEV(t), (*c.y)[t - 1]);
        }
        // The caller's model and switches are given back.
        EXPECT_EQ(MODELDIMS.IMEAN, 1);
        EXPECT_EQ(MODELDIMS.NREGCOL, 1);
        EXPECT_EQ(MODELDIMS.IROOT, 1);
        EXPECT_EQ(MODELDIMS.IDENSC, 0);
        EXPECT_EQ(ESTSWITCH.IFILT, 2);
        EXPECT_EQ(ESTSWITCH.INCON, 0);
        EXPECT_EQ(MODELDIMS.NZEFF, MODELDIMS.NZ);
        capture.listing();
    }
}

// The statistics of the chosen fit. Estimates: R (above). t-values: R's
// estimate over sqrt(diag(var.coef)); the engine's covariance comes from its
// own Jacobian, so only sign and size (within 25 per cent) are compared with
// R, and after a choice of levels they must equal those of a fit made in
// levels alone (LAM 1), which shows that the pass-1 values were put back.
TEST_F(LogLevelTest, DefaultModelStatisticsOfTheChosenFit) {
    load(kAirline);
    run_testlte();
    ASSERT_EQ(ESTSWITCH.LAM, 0);
    EXPECT_NEAR(X(1), -0.4020563, 0.02);  // R, logs
    EXPECT_NEAR(X(2), -0.5577151, 0.02);
    EXPECT_NEAR(ESTSTATS.TRAT1, -4.4823688, 0.25 * 4.48);
    EXPECT_NEAR(ESTSTATS.TRAT2, -7.6221209, 0.25 * 7.62);
    EXPECT_EQ(ESTSTATS.PLBDEF, ESTSTATS.PLBOX);

    reset_blocks();
    load(kUsAccDeaths);
    run_testlte();
    ASSERT_EQ(ESTSWITCH.LAM, 1);
    EXPECT_NEAR(X(1), -0.5016313, 0.02);  // R, levels: the pass-1 estimates come back
    EXPECT_NEAR(X(2), -0.6087846, 0.02);
    const double t1 = ESTSTATS.TRAT1, t2 = ESTSTATS.TRAT2, s = ESTSTATS.RSD, lb = ESTSTATS.PLBDEF;
    EXPECT_NEAR(t1, -3.707461, 0.25 * 3.71);
    EXPECT_NEAR(t2, -3.166662, 0.25 * 3.17);

    reset_blocks();
    load(kUsAccDeaths, 1);
    run_testlte();
    EXPECT_EQ(ESTSWITCH.LAM, 1);
    EXPECT_DOUBLE_EQ(ESTSTATS.TRAT1, t1);
    EXPECT_DOUBLE_EQ(ESTSTATS.TRAT2, t2);
    EXPECT_DOUBLE_EQ(ESTSTATS.RSD, s);
    EXPECT_DOUBLE_EQ(ESTSTATS.PLBDEF, lb);
    EXPECT_DOUBLE_EQ(ESTSTATS.PLBOX, lb);
    // s_def: sqrt(SSQ / (n - 3)) of the levels fit, n = 59. R gives F / n =
    // 6064842.615 / 59 = 102794 = sigma2 |V|^(1/n), so s is of the order of
    // sqrt(102794) = 320.6; only that order is checked.
    EXPECT_GT(s, 250.0);
    EXPECT_LT(s, 420.0);
}

TEST_F(LogLevelTest, RangeRulesDecideWithOneFit) {
    struct Case {
        double value;
        const char* line;
    };
    const std::vector<Case> cases = {{0.15, "    LAM CHANGED TO 1: SERIES HAS VALUES CLOSE TO 0"},
                                     {-99999, "    LAM CHANGED TO 1: SERIES HAS NEGATIVE OR ZERO VALUES"},
                                     {0.0, "    LAM CHANGED TO 1: SERIES HAS NEGATIVE OR ZERO VALUES"}};
    for (const Case& c : cases) {
        for (int iout : {1, 0}) {
            reset_blocks();
            std::vector<double> y = kUsAccDeaths;
            y[30] = c.value;
            load(y);
            MODELDIMS.IOUT = iout;
            run_testlte();
            EXPECT_EQ(ESTSWITCH.LAM, 1);
            const auto lines = capture.listing();
            ASSERT_GE(lines.size(), 3u);
            EXPECT_EQ(lines[0], "");
            EXPECT_EQ(lines[1], c.line);
            EXPECT_EQ(lines[2], "");
            EXPECT_EQ(REGMAT(31, 1), c.value);
            EXPECT_EQ(SERIESBLK.XLEV(31), c.value);
            EXPECT_EQ(REGMAT(5, 1), y[4]);
        }
    }
    // 99999 or more: logs by the rule, one fit in logs, the levels handed back.
    reset_blocks();
    std::vector<double> big = kUsAccDeaths;
    for (double& v : big) v *= 20.0;
    load(big);
    run_testlte();
    EXPECT_EQ(ESTSWITCH.LAM, 0);
    EXPECT_EQ(capture.listing()[1], "    LAM SET TO 0: SERIES HAS VALUES GREATER THAT 99999.");
    EXPECT_EQ(REGMAT(3, 1), big[2]);
    EXPECT_NEAR(X(1), -0.58633840, 0.02);  // R, log(USAccDeaths): scaling leaves the log fit's MA alone
}

// A decided LAM on the second call: no fit, the series untouched.
TEST_F(LogLevelTest, SecondCallWithDecidedLamDoesNotFit) {
    load(estimation_test::logs(kAirline), 0);
    for (int t = 1; t <= MODELDIMS.NZ; ++t) SERIESBLK.XLEV(t) = kAirline[t - 1];
    X(1) = 0.123;
    run_testlte(1);
    EXPECT_EQ(X(1), 0.123);
    EXPECT_EQ(ESTSWITCH.LAM, 0);
    EXPECT_DOUBLE_EQ(REGMAT(10, 1), std::log(kAirline[9]));
    EXPECT_EQ(SERIESBLK.XLEV(10), kAirline[9]);
    EXPECT_TRUE(nonblank(capture.listing()).empty());
}

// The saved series must survive a model with many regression columns, whose
// differenced block reaches the last columns of REGMAT.
TEST_F(LogLevelTest, SeriesSurvivesWideRegression) {
    load(estimation_test::logs(kAirline), 0);
    for (int t = 1; t <= MODELDIMS.NZ; ++t) SERIESBLK.XLEV(t) = kAirline[t - 1];
    // 31 regression columns: the mean and 30 smooth regressors, all
    // concentrated out, and an Easter pretest so that the differencing runs.
    const int n = MODELDIMS.NZ;
    MODELDIMS.IREG = 30;
    MODELDIMS.NREGCOL = MODELDIMS.ICONCE = 31;
    MODELDIMS.NUSERREG = 29;
    MODELDIMS.IEAST = 1;
    MODELDIMS.IEATEST = 1;
    for (int j = 3; j <= 32; ++j)
        for (int t = 1; t <= n; ++t) REGMAT(t, j) = std::sin(0.01 * j * t + j) + (t == j ? 0.5 : 0.0);
    X(1) = -0.4, X(2) = -0.55;
    run_testlte(1, 2, 0);
    for (int t : {1, 72, n}) {
        EXPECT_DOUBLE_EQ(REGMAT(t, 1), std::log(kAirline[t - 1]));
        EXPECT_DOUBLE_EQ(SERIESBLK.XWORK(t), std::log(kAirline[t - 1]));
        EXPECT_EQ(SERIESBLK.XLEV(t), kAirline[t - 1]);
    }
}

}  // namespace
