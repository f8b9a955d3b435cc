// End-to-end runs of the automatic modelling procedure on the log airline
// passengers (examples/SERIE, R's AirPassengers) through the built program:
// the model chosen, its estimates and forecasts, the test of the one-step-
// ahead forecasts of held-back observations, the outlier search over the last
// observations, the fall-back of the ARMA identification on a short series,
// and a series too short for the statistics of its residuals.
//
// Reference values come from R 4 (stats::arima, method "ML") on the model
// the procedure chooses, (0,1,1)(0,1,1)12 on log(AirPassengers) with the
// regressors of that model built in R from their definitions: the trading-day
// variable (Mondays to Fridays) - 2.5 x (Saturdays and Sundays) of each month,
// additive outliers (indicators) at 29, 135, 62 and a transitory change at 39
// (0.7^(t-39) from t = 39 on). The runs use TOL 1e-7 so that the search
// converges as tightly as R's optimiser.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/run_program.hpp"
#include "tests/support/temp_folder.hpp"
#include "tests/zevro/engine/estimation_test_support.hpp"

namespace {

using test_support::lines_of;
using Lines = std::vector<std::string>;

using estimation_test::kAirline;

// The automatic procedure on the log/level test and both calendar pretests.
const std::string kAutomatic = "LAM=-1, IDIF=3, INIC=3, IATIP=1, ITRAD=-1, IEAST=-1, NPRED=12, TOL=1.0E-7";

std::string series_file(int n, const std::string& keys) {
    std::string s = "AIRLINE PASSENGERS\n" + std::to_string(n) + " 1949 1\n";
    for (int t = 0; t < n; ++t) s += std::to_string(static_cast<int>(kAirline[t])) + ((t % 12 == 11) ? "\n" : " ");
    return s + "\n $INPUT " + keys + " $\n";
}

int find(const Lines& lines, const std::string& prefix, int from = 0) {
    for (int i = from; i < static_cast<int>(lines.size()); ++i)
        if (lines[i].compare(0, prefix.size(), prefix) == 0) return i;
    return -1;
}

int count(const Lines& lines, const std::string& prefix) {
    return static_cast<int>(std::count_if(lines.begin(), lines.end(), [&](const std::string& l) {
        return l.compare(0, prefix.size(), prefix) == 0;
    }));
}

// The blank-separated words of a record.
std::vector<std::string> words(const std::string& line) {
    std::istringstream in(line);
    std::vector<std::string> w;
    for (std::string s; in >> s;) w.push_back(s);
    return w;
}

// The estimate of a row of the concentrated regression table: the first
// number after the closing parenthesis of "OUT k (obs)", or the third word
// of the trading-day row.
double regression_estimate(const std::string& row) {
    if (row.compare(0, 5, " TRAD") == 0) return std::stod(words(row)[2]);
    return std::stod(words(row.substr(row.find(')') + 1))[0]);
}

class ZevroAutomaticRun : public ::testing::Test {
protected:
    ZevroAutomaticRun() {
        dir.create_zevro_folders();
    }
    Lines run(const std::string& input) {
        dir.write("SERIE", input);
        auto r = test_support::run_program(ZEVRO_EXE);
        EXPECT_EQ(r.status, 0) << r.output;
        EXPECT_EQ(lines_of(r.output).back(), "PROCESSING COMPLETED");
        return lines_of(dir.read("OUTPUT/AIRLINE.ZVR"));
    }
    test_support::TempFolder dir;
};

TEST_F(ZevroAutomaticRun, LogAirlineModelEstimatesAndForecastsAgreeWithR) {
    const Lines lst = run(series_file(144, kAutomatic));

    // The identification runs silently: the output switch is lowered from
    // its start to the final model, so none of its searches is listed.
    const int begins = find(lst, "  AUTOMATIC MODEL IDENTIFICATION BEGINS");
    const int chosen = find(lst, " MODEL FINALLY CHOSEN:");
    ASSERT_GT(begins, 0);
    ASSERT_GT(chosen, begins);
    EXPECT_EQ(count(lst, "  ARIMA MODEL ESTIMATION BEGINS"), 0);
    EXPECT_EQ(count(lst, " METHOD OF ESTIMATION"), 1);  // the reprint of the final model only

    EXPECT_EQ(lst[chosen + 2], "  (0,1,1)(0,1,1)");
    EXPECT_GT(find(lst, " WITHOUT MEAN", chosen), chosen);
    EXPECT_GT(find(lst, " WITH TRADING DAY CORRECTION", chosen), chosen);
    EXPECT_GT(find(lst, " WITHOUT EASTER CORRECTION", chosen), chosen);
    // The outlier list is printed at full listing only: the switch is back.
    const int outliers = find(lst, " OUTLIERS ", chosen);
    ASSERT_GT(outliers, chosen);
    EXPECT_EQ(Lines(lst.begin() + outliers + 2, lst.begin() + outliers + 6),
              Lines({"  29 AO    ( 5 1951)", "  39 TC    ( 3 1952)", " 135 AO    ( 3 1960)", "  62 AO    ( 2 1954)"}));

    // R: ma1 -0.115730385, sma1 -0.478604665 (columns 17-27 of the rows).
    const int ma1 = find(lst, " MA1  1", chosen), ma2 = find(lst, " MA2  1", chosen);
    ASSERT_GT(ma1, 0);
    ASSERT_GT(ma2, 0);
    EXPECT_NEAR(std::stod(lst[ma1].substr(16, 11)), -0.115730385, 5e-4);
    EXPECT_NEAR(std::stod(lst[ma2].substr(16, 11)), -0.478604665, 5e-4);

    // R: TD -0.002880311318, AO29 0.108125354, TC39 -0.097408611,
    // AO135 -0.088139242, AO62 -0.072358144.
    const int trad = find(lst, " TRAD     1", chosen);
    ASSERT_GT(trad, 0);
    EXPECT_NEAR(regression_estimate(lst[trad]), -0.002880311318, 2e-7);
    const double outlier_r[] = {0.108125354, -0.097408611, -0.088139242, -0.072358144};
    for (int k = 1; k <= 4; ++k) {
        const int row = find(lst, " OUT " + std::to_string(k) + " (", chosen);
        ASSERT_GT(row, 0) << k;
        EXPECT_NEAR(regression_estimate(lst[row]), outlier_r[k - 1], 2e-4) << k;
    }

    // R predict() with the regressors of 1961: the point forecasts of the
    // logs; the standard errors scaled by sqrt(131 / 124), since the
    // listing's residual variance divides by Neff - parameters (131 - 2 - 5)
    // and R's by the 131 observations used. The listing's standard errors
    // also carry the uncertainty of the concentrated regression estimates,
    // which R's predict leaves out: for this run that share is below 1% of
    // the standard error except at h = 3 (March 1961), where it need only
    // not be negative.
    const double pred[] = {6.096347840, 6.043533270, 6.192828179, 6.204647991, 6.211994950, 6.354924996,
                           6.508341345, 6.484921844, 6.321594445, 6.196493507, 6.046195485, 6.169086302};
    const double se[] = {0.027713236, 0.036994136, 0.044374641, 0.050691729, 0.056304476, 0.061406324,
                         0.066115651, 0.070511148, 0.074648273, 0.078567851, 0.082300971, 0.085871954};
    const int origin = find(lst, " ORIGIN:  144  NUMBER:  12");
    ASSERT_GT(origin, 0);
    for (int h = 1; h <= 12; ++h) {
        const int row = find(lst, " " + std::to_string(144 + h) + " ", origin);
        ASSERT_GT(row, origin) << h;
        const auto w = words(lst[row]);
        EXPECT_NEAR(std::stod(w[1]), pred[h - 1], 3e-4) << h;
        const double r_se = se[h - 1] * std::sqrt(131.0 / 124.0);
        if (h == 3)
            EXPECT_GT(std::stod(w[2]), 0.999 * r_se);
        else
            EXPECT_NEAR(std::stod(w[2]), r_se, 0.01 * r_se) << h;
    }
}

TEST_F(ZevroAutomaticRun, HeldBackObservationsGetTheOneStepForecastTest) {
    // NBACK -3: the model is fitted to 141 observations (Neff 128); R fits
    // the same model to y[1:141] (ma1 -0.11574, sma1 -0.47464) and, with
    // these coefficients fixed on the whole series, its one-step innovations
    // at 142..144 are 0.015759098, -0.012768654, -0.023372417, the forecasts
    // 6.1176389, 5.9789154, 6.0917980.
    const Lines lst = run(series_file(144, kAutomatic + ", NBACK=-3"));
    const int head = find(lst, " OUT OF SAMPLE ONE PERIOD AHEAD FORECASTS: ");
    ASSERT_GT(head, 0);
    // The heading is one free-layout record of four texts, which follow one
    // another without a blank (as gfortran writes the same list).
    EXPECT_EQ(lst[head + 2], " OBS      FORECAST           ACTUAL           RESIDUAL ");
    const double f_r[] = {6.1176389, 5.9789154, 6.0917980};
    const double e_r[] = {0.015759098, -0.012768654, -0.023372417};
    for (int i = 0; i < 3; ++i) {
        const auto w = words(lst[head + 3 + i]);
        ASSERT_EQ(w.size(), 4u) << lst[head + 3 + i];
        EXPECT_EQ(w[0], std::to_string(142 + i));
        EXPECT_NEAR(std::stod(w[1]), f_r[i], 2e-6);
        EXPECT_NEAR(std::stod(w[2]), std::log(kAirline[141 + i]), 1e-7);
        EXPECT_NEAR(std::stod(w[3]), e_r[i], 2e-6);
    }
    // Out of sample: mean(e^2) - mean(e)^2 = 2.7306e-4 (R). In sample: the
    // sum of squares of the 123 white-noise residuals, 0.099702 (R's
    // sigma2 x 128), over 123 less their squared mean (about 1e-8):
    // 8.106e-4. Counting the 5 entries of the concentrated regression among
    // the residuals would give about 7.79e-4.
    EXPECT_EQ(lst[find(lst, "OUT OF SAMPLE VARIANCE IS ")], "OUT OF SAMPLE VARIANCE IS 0.2731E-03");
    EXPECT_EQ(lst[find(lst, "IN SAMPLE VARIANCE IS ")], "IN SAMPLE VARIANCE IS 0.8106E-03");
    EXPECT_EQ(lst[find(lst, "F(")], "F(  3,128) IS      0.337");
    // The held-back span is searched for outliers afterwards, with the
    // ARMA parameters fixed.
    const int span = find(lst, "RESULTS OF THE SEARCH FOR OUTLIERS ");
    ASSERT_GT(span, head);
    EXPECT_EQ(lst[span + 1], "IN THE SPAN ( 142, 144)");
}

TEST_F(ZevroAutomaticRun, TheLastObservationsAreSearchedAfterTheModel) {
    // INT2 -12: the main search stops at 132, so the additive outlier at 135
    // of the whole-series run is not in the model; the span search over the
    // last twelve observations reports it and leaves the model as it was.
    const Lines lst = run(series_file(144, kAutomatic + ", INT2=-12"));
    const int chosen = find(lst, " MODEL FINALLY CHOSEN:");
    ASSERT_GT(chosen, 0);
    const int outliers = find(lst, " OUTLIERS ", chosen);
    EXPECT_EQ(Lines(lst.begin() + outliers + 2, lst.begin() + outliers + 5),
              Lines({"  29 AO    ( 5 1951)", "  39 TC    ( 3 1952)", "  62 AO    ( 2 1954)"}));
    EXPECT_EQ(lst[outliers + 5].find('('), std::string::npos) << lst[outliers + 5];
    const int span = find(lst, "RESULTS OF THE SEARCH FOR OUTLIERS ");
    ASSERT_GT(span, chosen);
    EXPECT_EQ(lst[span + 1], "IN THE SPAN ( 133, 144)");
    EXPECT_GT(find(lst, " 135 AO    ( 3 1960)", span), span);
}

TEST_F(ZevroAutomaticRun, AShortSeriesLowersInicStepByStep) {
    // 40 observations, D = BD = 1, MQ 12: 27 differenced values; the largest
    // trial models (3,0,3,1) of INIC 3 and (2,0,2,1) of INIC 2 each need a
    // long autoregression of 27 - 27/4 = 21 lags (by hand, from the rule of
    // the guard), which leaves fewer than none for the fit.
    const Lines lst = run(series_file(40, "LAM=0, IDIF=3, INIC=3"));
    const int first = find(lst, " TOO FEW OBSERVATIONS FOR");
    ASSERT_GT(first, 0);
    EXPECT_EQ(Lines(lst.begin() + first, lst.begin() + first + 8),
              Lines({" TOO FEW OBSERVATIONS FOR", " AUTOMATIC MODEL IDENTIFICATION.", " INIC CHANGED TO   2", "",
                     " TOO FEW OBSERVATIONS FOR", " AUTOMATIC MODEL IDENTIFICATION.", " INIC CHANGED TO   0",
                     " DEFAULT MODEL USED."}));
    const int chosen = find(lst, " MODEL FINALLY CHOSEN:");
    ASSERT_GT(chosen, first);
    EXPECT_EQ(lst[chosen + 2], "  (0,1,1)(0,1,1)");
}

TEST_F(ZevroAutomaticRun, TooFewResidualsForTheirStatisticsLeaveTheModelWithoutAMean) {
    // 30 observations: the final model (0,1,1)(0,1,1) leaves 30 - 13 = 17
    // residuals, fewer than 2 x 12, so the residual diagnostics compute no
    // statistics. The t-value of the residual mean that an earlier fit of
    // this series left (the log/level test) is no evidence for a mean: the
    // mean is not put back, and the run ends normally.
    const Lines lst = run(series_file(30, "LAM=-1, IDIF=3, INIC=3, IATIP=1, NPRED=12"));
    const int too_few = find(lst, "  TOO FEW RESIDUALS TO ");
    ASSERT_GT(too_few, 0);
    EXPECT_EQ(lst[too_few + 1], "  COMPUTE STATISTICS ON THEM");
    EXPECT_EQ(count(lst, " MEAN IS SIGNIFICANT: "), 0);
    EXPECT_EQ(count(lst, " IMEAN CHANGED TO 1 "), 0);
}

TEST_F(ZevroAutomaticRun, TheDifferencingIdentificationStartsWithoutTheMeanColumn) {
    // 30 observations with IMEAN 1: the outlier search is switched off for
    // too few observations, so the series is not freed of its outliers and
    // the mean column is still in the model when the differencing orders are
    // identified. That identification decides the mean itself; the mean
    // column taken out before it leaves the chosen model without mean and
    // without any regression column: no regression table, no stale column.
    const Lines lst = run(series_file(30, "LAM=-1, IDIF=3, INIC=3, IATIP=1, IMEAN=1, NPRED=12"));
    ASSERT_GT(find(lst, " IATIP CHANGED TO 0."), 0);
    const int chosen = find(lst, " MODEL FINALLY CHOSEN");
    ASSERT_GT(chosen, 0);
    EXPECT_GT(find(lst, " WITHOUT MEAN", chosen), chosen);
    EXPECT_EQ(count(lst, " CONCENTRATED OUT OF THE LIKELIHOOD "), 0);
    EXPECT_EQ(find(lst, " FORECASTS: ") > chosen, true);
}

}  // namespace

namespace {

// The table of full residuals: the records from "FULL RESIDUALS " to the
// next empty record after the table.
Lines full_residual_table(const Lines& lst) {
    const int head = find(lst, " FULL RESIDUALS ");
    if (head < 0) return {};
    const int year = find(lst, " YEAR ", head);
    Lines rows;
    for (int i = year + 2; i >= 0 && i < static_cast<int>(lst.size()) && !lst[i].empty(); ++i) rows.push_back(lst[i]);
    return rows;
}

TEST_F(ZevroAutomaticRun, FullResidualsAreTheSameWithEveryFilter) {
    // Without forecasts the full residuals follow the searches directly. The
    // fast recursion's residuals (IFILT 2, its likelihood checked against R
    // and a dense Gaussian computation in the engine's tests) are the
    // reference; the filters in levels must start from the series less the
    // regression effect of the estimates (mean and Easter, whose effect
    // reaches into the initial span).
    const std::string keys = "LAM=0, IMEAN=1, IEAST=1, NPRED=0, FULL=1, IFILT=";
    const Lines reference = full_residual_table(run(series_file(144, keys + "2")));
    ASSERT_EQ(reference.size(), 11u);  // 1950 .. 1960: 131 residuals
    for (const char* ifilt : {"3", "1"}) {
        SCOPED_TRACE(ifilt);
        EXPECT_EQ(full_residual_table(run(series_file(144, keys + ifilt))), reference);
    }
}

}  // namespace
