// End-to-end runs of NERFA's per-series stages on the airline passengers
// (R's AirPassengers, tests/data/nerfa/numeric_airline.txt): the given
// model's residuals, statistics and forecasts, the estimates by exact
// maximum likelihood and by conditional least squares, the limits that end
// a series, the resets of the seasonal part and the compact listing.
//
// Expected numbers come from R (tests/data/nerfa/airline_stages_reference.R):
// the residuals of the given model are the dense innovations M' Omega^-1 w
// of its MA(13) form, the forecasts the finite-sample predictions of the
// same model, the estimates those of arima(method "ML"/"CSS"); standard
// errors of skewness and kurtosis sqrt(6/144), sqrt(24/144) by hand. Record
// texts are the program's fixed texts.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/nerfa/support/nerfa_run.hpp"

namespace {

using nerfa_test::file_lines;
using nerfa_test::run_nerfa;
using test_support::lines_of;
using test_support::TempFolder;

std::vector<std::string> data_values(const std::string& name) {
    std::vector<std::string> v;
    std::istringstream in(nerfa_test::fixture(name));
    std::string line;
    while (std::getline(in, line))
        if (!line.empty() && line[0] != '#') v.push_back(line);
    return v;
}

// The first n airline values (all 144 by default) with the given block.
std::string airline(const std::string& block, int n = 144, int zero_at = 0) {
    const auto x = data_values("numeric_airline.txt");
    std::string s = "AIRPASS\n  " + std::to_string(n) + "  1949   1\n";
    for (int i = 1; i <= n; ++i) s += (i == zero_at ? std::string("0") : x[i - 1]) + (i % 12 == 0 || i == n ? "\n" : " ");
    return s + " $INPUT " + block + " $\n";
}

std::string rtrim(std::string s) {
    while (!s.empty() && s.back() == ' ') s.pop_back();
    return s;
}

struct RunOutput {
    int status = -1;
    std::vector<std::string> console, listing;
};

RunOutput run_airline(TempFolder& dir, const std::string& input) {
    nerfa_test::create_nerfa_folders(dir);
    dir.write("serie", input);
    const auto r = run_nerfa({});
    RunOutput out;
    out.status = r.status;
    for (const auto& l : lines_of(r.output)) out.console.push_back(rtrim(l));
    for (const auto& l : file_lines(dir, "OUTPUT/AIRPASS.NRF")) out.listing.push_back(rtrim(l));
    return out;
}

bool has(const std::vector<std::string>& lines, const std::string& line) {
    return std::find(lines.begin(), lines.end(), line) != lines.end();
}

long count(const std::vector<std::string>& lines, const std::string& prefix) {
    return std::count_if(lines.begin(), lines.end(), [&](const std::string& l) { return l.rfind(prefix, 0) == 0; });
}

// The last record that begins with prefix, "" when there is none.
std::string last_with(const std::vector<std::string>& lines, const std::string& prefix) {
    for (auto it = lines.rbegin(); it != lines.rend(); ++it)
        if (it->rfind(prefix, 0) == 0) return *it;
    return "";
}

std::vector<double> numbers(const std::string& text) {
    std::vector<double> v;
    std::istringstream in(text);
    std::string tok;
    while (in >> tok) {
        char* end = nullptr;
        const double x = std::strtod(tok.c_str(), &end);
        if (end != tok.c_str() && *end == '\0') v.push_back(x);
    }
    return v;
}

// The rows of three numbers that follow the heading of a forecast table.
std::vector<std::vector<double>> forecast_rows(const std::vector<std::string>& l, const std::string& heading) {
    std::vector<std::vector<double>> rows;
    auto it = std::find_if(l.begin(), l.end(), [&](const std::string& s) { return s.find(heading) != std::string::npos; });
    for (; it != l.end() && rows.size() < 12; ++it) {
        const auto v = numbers(*it);
        if (v.size() == 3 && it->size() == 82) rows.push_back(v);
    }
    return rows;
}

const char* kGivenAirline = "LAM=0,ITER=0,PG=0,MQ=12,D=1,BD=1,Q=1,BQ=1,INIT=2,TH=-0.4018268,BTH=-0.5569466,IMEAN=0";

TEST(NerfaStagesRun, GivenAirlineModelResidualsStatisticsAndForecasts) {
    TempFolder dir;
    const RunOutput r = run_airline(dir, airline(std::string(kGivenAirline) + ",L=12"));
    ASSERT_EQ(r.status, 0);
    const auto& l = r.listing;

    // resid.t: six header records, then the 144 residuals.
    const auto resid = file_lines(dir, "GRAPH/SERIES/resid.t");
    const auto ref = data_values("airline_given_residuals.txt");
    ASSERT_EQ(resid.size(), 150u);
    EXPECT_EQ(rtrim(resid[0]), "144");
    for (int i = 0; i < 144; ++i) EXPECT_NEAR(std::stod(resid[6 + i]), std::stod(ref[i]), 1e-9) << i + 1;

    // Given parameters: asterisks for every standard error, no correlations.
    EXPECT_TRUE(has(l, "           TH    =   -0.4018"));
    EXPECT_TRUE(has(l, "           BTH   =   -0.5569"));
    EXPECT_EQ(count(l, "           SE    =    *****"), 2);
    EXPECT_EQ(count(l, "          SE       = *******"), 1);
    EXPECT_EQ(count(l, "            CORRELATION MATRIX"), 0);

    // R: mean -4.22963753e-04, se of mean 2.91811256e-03, skewness 0.0449172,
    // kurtosis 3.7693095, normality 3.5994437, SSQ 0.176600699798, DW 1.9711977,
    // RSE 0.0369999685521, VA = RSE^2, Ljung-Box 25.86056 on 22 degrees of freedom.
    for (const char* line : {"           MEAN= -0.4230D-03", "        ST.DEV.=  0.2918D-02", "        T-VALUE= -0.1449",
                             " NORMALITY TEST=     3.599        ( CHI-SQUARED(2) )",
                             "       SKEWNESS=  0.0449          ( SE =  0.2041 )",
                             "       KURTOSIS=  3.7693          ( SE =  0.4082 )", " SUM OF SQUARES=  0.1766D+00",
                             "  DURBIN-WATSON=  1.9712", " STANDARD DEVI.=  0.3700D-01", "       VARIANCE=  0.1369D-02"})
        EXPECT_TRUE(has(l, line)) << line;
    const std::string q = last_with(l, " THE LJUNG-BOX Q VALUE IS      25.86");
    ASSERT_GT(q.size(), 4u);
    EXPECT_EQ(q.substr(q.size() - 4), "(22)");

    // Forecasts in logs and levels (R: the model's predictions, limits with
    // 1.9600000381469727 standard errors sqrt(VA sum psi^2)).
    const std::vector<double> fc = {6.110186, 6.053775, 6.171715, 6.199300, 6.232556, 6.368779,
                                    6.507294, 6.502906, 6.324698, 6.209008, 6.063487, 6.168025};
    const std::vector<double> lo = {6.037666, 5.969271, 6.076727, 6.094876, 6.119479, 6.247667,
                                    6.378648, 6.367143, 6.182173, 6.060027, 5.908320, 6.006908};
    const std::vector<double> hi = {6.182706, 6.138279, 6.266703, 6.303725, 6.345632, 6.489890,
                                    6.635940, 6.638669, 6.467223, 6.357988, 6.218655, 6.329142};
    const std::vector<double> lev = {450.422329, 425.717183, 479.006879, 492.404404, 509.054885, 583.344886,
                                     670.010647, 667.077522, 558.189300, 497.207709, 429.871923, 477.242513};
    const std::vector<double> levlo = {418.914027, 391.220471, 435.601162, 443.578956, 454.627996, 516.805657,
                                       589.130370, 582.391695, 484.042707, 428.387203, 368.087197, 406.225198};
    const std::vector<double> levhi = {484.300505, 463.255719, 526.737782, 546.604146, 569.997621, 658.451105,
                                       761.994780, 764.077551, 643.693811, 577.084245, 502.027432, 560.675254};
    const auto logs = forecast_rows(l, "FORECAST OF TRANSFORMED SERIES");
    const auto levels = forecast_rows(l, "FORECAST OF ACTUAL SERIES");
    ASSERT_EQ(logs.size(), 12u);
    ASSERT_EQ(levels.size(), 12u);
    for (int k = 0; k < 12; ++k) {
        EXPECT_NEAR(logs[k][0], lo[k], 1e-6) << k + 1;
        EXPECT_NEAR(logs[k][1], fc[k], 1e-6) << k + 1;
        EXPECT_NEAR(logs[k][2], hi[k], 1e-6) << k + 1;
        EXPECT_NEAR(levels[k][0], levlo[k], 1e-4) << k + 1;
        EXPECT_NEAR(levels[k][1], lev[k], 1e-4) << k + 1;
        EXPECT_NEAR(levels[k][2], levhi[k], 1e-4) << k + 1;
    }
    // Forecasts only: no backcasts, the listing ends with its banner.
    EXPECT_EQ(count(l, " BACKWARD RESIDUALS"), 0);
    EXPECT_EQ(l.back().rfind(" * * * * *", 0), 0u);
}

// The THETA and BTHETA records of an estimation.
std::vector<double> estimates(const std::vector<std::string>& l) {
    const auto th = numbers(last_with(l, "            THETA = "));
    const auto bth = numbers(last_with(l, "            BTHETA= "));
    if (th.size() != 1 || bth.size() != 1) return {};
    return {th[0], bth[0]};
}

TEST(NerfaStagesRun, EstimatesAgreeWithR) {
    struct Case {
        const char* block;
        double th, bth;  // R: arima(..., method = "ML" / "CSS"); IMEAN 1 on the centred w
    };
    const std::vector<Case> cases = {
        {"TYPE=0,IMEAN=0", -0.40182678, -0.55694664},
        {"TYPE=0,IMEAN=1", -0.39979299, -0.55445773},
        {"TYPE=1,IMEAN=0", -0.37716, -0.57238},
        {"TYPE=1,IMEAN=1", -0.37757, -0.57285},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.block);
        TempFolder dir;
        const RunOutput r = run_airline(dir, airline(std::string("LAM=0,PG=0,MQ=12,D=1,BD=1,Q=1,BQ=1,") + c.block));
        ASSERT_EQ(r.status, 0);
        const auto e = estimates(r.listing);
        ASSERT_EQ(e.size(), 2u);
        EXPECT_NEAR(e[0], c.th, 3e-3);
        EXPECT_NEAR(e[1], c.bth, 3e-3);
        EXPECT_EQ(count(r.listing, "            CORRELATION MATRIX"), 1);
        // The decomposition road: the backcasts follow the forecasts.
        EXPECT_EQ(count(r.listing, " BACKWARD RESIDUALS"), 1);
        if (std::string(c.block) == "TYPE=0,IMEAN=1") {
            // R: the standard error of the mean from the model's autocorrelations
            // at the estimates, 0.0011041.
            const auto se = numbers(last_with(r.listing, "          SE       ="));
            ASSERT_EQ(se.size(), 1u);
            EXPECT_NEAR(se[0], 0.0011041, 1e-5);
        }
    }
}

TEST(NerfaStagesRun, LimitsEndTheSeriesOnly) {
    struct Case {
        const char* what;
        std::string input;
        std::vector<std::string> present;
        bool fitted;  // the model record follows
    };
    const std::vector<Case> cases = {
        {"P above 3", airline("P=4"), {"   P GREATER THAN  3"}, false},
        {"equal starting values", airline("P=1,Q=1,INIT=1,PHI=-0.3,TH=-0.3"),
         {"  THE INITIAL VALUES OF THETA AND PHI ARE EQUAL ; THE MODEL IS DEGENERATE"}, false},
        {"too short for the statistics", airline("", 14), {"    NOT ENOUGHT OBSERVATIONS"}, false},
        // NW 13, ARDEG 12, NPAR 3: no degrees of freedom are left for the fit.
        {"no residual degrees of freedom", airline("BP=1,M=36", 26), {"    NOT ENOUGHT OBSERVATIONS"}, false},
        {"full polynomial beyond its 27 lags", airline("MQ=14,BP=2,BD=0,M=30"),
         {"   MODEL TOO LARGE FOR MQ= 14", "   AR AND MA DEGREES UP TO 27, AR WITH DIFFERENCES UP TO 53, MQ UP TO 22"},
         false},
        // 3 + 2 x 12 + 3 + 2 x 12 = 54 lags of the AR side with its differences.
        {"differences beyond the forecast recursion", airline("P=3,D=3,BP=2,BD=2"), {"   MODEL TOO LARGE FOR MQ= 12"}, false},
        {"a zero with logarithms", airline("LAM=0", 144, 5),
         {"    LAM CHANGED TO 1 SERIES HAS NEGATIVE VALUES", " TRANSFORMATION: Z -> Z"}, true},
        {"noise model", airline("D=0,BD=0,IMEAN=1"),
         {"     NO DECOMPOSITION IS PERFORMED FOR A NOISE OR PURELY MOVING AVERAGE MODEL",
          "         P+D+BP+BD>0 IS REQUIRED"},
         true},
        {"positive seasonal AR without approximation", airline("BP=1,INIT=2,BPHI=0.3,TH=-0.4,BTH=-0.5,NOADMISS=0"),
         {"  **** BPHI IS POSITIVE, NO DECOMPOSITION IS PERFORMED ****"}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempFolder dir;
        const RunOutput r = run_airline(dir, c.input);
        EXPECT_EQ(r.status, 0);
        EXPECT_EQ(r.console.back(), "PROCESSING COMPLETED");
        for (const auto& line : c.present) EXPECT_TRUE(has(r.listing, line)) << line;
        EXPECT_EQ(count(r.listing, " MODEL FITTED") > 0, c.fitted);
        EXPECT_EQ(r.listing.back().rfind(" * * * * *", 0), 0u);
    }
    // The console warning of a short series.
    TempFolder dir;
    const RunOutput r = run_airline(dir, airline("", 14));
    EXPECT_TRUE(has(r.console, "    WARNING : POSSIBLE ERROR IN SERIES LENGTH"));
    EXPECT_TRUE(has(r.console, "              PLEASE CHECK SERIES LENGTH"));
    EXPECT_TRUE(has(r.console, "              FOR THE SERIES :"));
    EXPECT_TRUE(has(r.console, "              AIRPASS"));
}

TEST(NerfaStagesRun, CountsOfAShortMonthlySeries) {
    // NZ 30, D = BD = 1: n = 17 autocorrelations are possible, so M 36 becomes
    // 17 and IQM (999 -> 24) becomes 15; the residual Ljung-Box statistic then
    // has 15 - 2 - 1 degrees of freedom (two parameters and the default mean;
    // hand count).
    TempFolder dir;
    const RunOutput r = run_airline(dir, airline("M=36", 30));
    ASSERT_EQ(r.status, 0);
    const std::string q = last_with(r.listing, " THE LJUNG-BOX Q VALUE IS");
    ASSERT_FALSE(q.empty());
    EXPECT_EQ(q.substr(q.size() - 4), "(12)");
}

TEST(NerfaStagesRun, OnlyTheHighestRegularLagIsEstimated) {
    TempFolder dir;
    const RunOutput r = run_airline(dir, airline("P=3,INIT=1,PHI=0,0,-0.5"));
    ASSERT_EQ(r.status, 0);
    const auto phi = numbers(last_with(r.listing, "            PHI   = "));
    ASSERT_EQ(phi.size(), 3u);
    EXPECT_EQ(phi[0], 0.0);
    EXPECT_EQ(phi[1], 0.0);
    EXPECT_NE(phi[2], 0.0);
    // The two held parameters count as fixed ones of the search, so the
    // standard error of the mean is not given.
    EXPECT_TRUE(has(r.listing, "          SE       = *******"));
}

TEST(NerfaStagesRun, ForecastHorizonsSteerTheRoad) {
    {  // L 0: neither forecasts nor decomposition.
        TempFolder dir;
        const RunOutput r = run_airline(dir, airline(std::string(kGivenAirline) + ",L=0"));
        EXPECT_EQ(count(r.listing, " FORECAST OF"), 0);
        EXPECT_EQ(count(r.listing, "1"), 0);  // no table heading with its carriage-control 1
        EXPECT_EQ(count(r.listing, " BACKWARD RESIDUALS"), 0);
    }
    {  // L -2: no seasonal-sign check; the backcasts that the estimators
       // read are formed as with L -1.
        TempFolder dir;
        const RunOutput r = run_airline(dir, airline("BP=1,INIT=2,BPHI=0.3,TH=-0.4,BTH=-0.5,L=-2"));
        EXPECT_EQ(count(r.listing, "  **** BPHI IS POSITIVE"), 0);
        EXPECT_EQ(count(r.listing, "  THE FOLLOWING PARAMETER"), 0);
        EXPECT_EQ(count(r.listing, " BACKWARD RESIDUALS"), 1);
    }
}

TEST(NerfaStagesRun, PositiveSeasonalArIsResetAndEstimatedAgain) {
    TempFolder dir;
    const RunOutput r = run_airline(dir, airline("BP=1,INIT=2,BPHI=0.3,TH=-0.4,BTH=-0.5,NOADMISS=1"));
    ASSERT_EQ(r.status, 0);
    const auto& l = r.listing;
    const auto reset = std::find(l.begin(), l.end(), "  THE FOLLOWING PARAMETER IS RESET:");
    ASSERT_NE(reset, l.end());
    EXPECT_EQ(*(reset + 1), "  BP=0");
    EXPECT_EQ(*(reset + 4), "  WHEN BPHI > 0, THE SEASONAL COMPONENT CANNOT BE");
    // The second pass fits (0,1,1)(0,1,1) with a mean.
    EXPECT_EQ(count(l, " MODEL FITTED"), 2);
    EXPECT_EQ(last_with(l, "         SEASONAL"), "         SEASONAL    BP= 0    BD= 1    BQ= 1");
    EXPECT_EQ(estimates(l).size(), 2u);
}

TEST(NerfaStagesRun, SeasonalTrialKeepsTheSeasonalDifference) {
    // BD 0, BQ 1, BP 1 with f = 0.5 >= b + 0.1 = 0.4: (0,1,1) against
    // (0,1,1)(0,1,1). R: innovation variances 0.01071817 and 0.001348034, so
    // the seasonal difference stays. The trial models are not listed.
    TempFolder dir;
    const RunOutput r = run_airline(dir, airline("BP=1,BD=0,INIT=2,BPHI=0.5,BTH=0.3,TH=-0.4,NOADMISS=1"));
    ASSERT_EQ(r.status, 0);
    const auto& l = r.listing;
    EXPECT_EQ(count(l, " MODEL FITTED"), 2);  // the given model and the chosen one
    const auto reset = std::find(l.begin(), l.end(), "  THE FOLLOWING PARAMETER IS RESET:");
    ASSERT_NE(reset, l.end());
    EXPECT_EQ(*(reset + 1), "  BP=0, BD=1");
    EXPECT_EQ(count(l, "  BP=0, BQ=0"), 0);  // the first trial's note went to the scratch channel
    EXPECT_EQ(last_with(l, "         SEASONAL"), "         SEASONAL    BP= 0    BD= 1    BQ= 1");
}

TEST(NerfaStagesRun, CompactListingAndItsDiagnosis) {
    // Residuals of the given model (R): Ljung-Box 25.86 on 22 degrees of
    // freedom, below 22 + 3 sqrt(44); normality 3.6 < 9; squared residuals
    // Ljung-Box 24.03, QS 1.81: no evidence line at all.
    TempFolder dir;
    const RunOutput r = run_airline(dir, airline(std::string(kGivenAirline) + ",OUT=2"));
    ASSERT_EQ(r.status, 0);
    const auto& l = r.listing;
    for (const char* line : {"  PARAMETER ESTIMATES :", "           THETA =   -0.4018", "           BTHETA=   -0.5569",
                             "      MEAN OF DIFFERENCED SERIES :     0.000000",
                             "      RESIDUAL STANDARD ERROR :    0.3700D-01", "  DIAGNOSIS (*)",
                             "(*) EVIDENCE IS INTERPRETED AS VERY CLEAR EVIDENCE"})
        EXPECT_TRUE(has(l, line)) << line;
    EXPECT_EQ(count(l, "      EVIDENCE"), 0);
    EXPECT_EQ(count(l, " MODEL FITTED"), 0);
    EXPECT_EQ(count(l, " RESIDUALS"), 0);
}

TEST(NerfaStagesRun, SmootherTrendCycleChangesTheForecastModelOnce) {
    // Residuals of (1 - 0.2 B)(1 - 0.5569466 B^12), forecasts with the regular
    // factor lowered to 1 - 0.4 B (R, airline_stages_reference.R).
    const std::vector<double> fc = {6.110016, 6.052622, 6.168771, 6.186243, 6.231065, 6.367666,
                                    6.504069, 6.501691, 6.319550, 6.203436, 6.061551, 6.162470};
    TempFolder dir;
    const RunOutput r = run_airline(
        dir, airline("LAM=0,PG=0,MQ=12,D=1,BD=1,Q=1,BQ=1,INIT=2,TH=-0.2,BTH=-0.5569466,IMEAN=0,L=12,SMTR=1"));
    ASSERT_EQ(r.status, 0);
    EXPECT_TRUE(has(r.listing, "  THE TREND-CYCLE HAS BEEN MODIFIED TO BECOME SMOOTHER;"));
    const auto logs = forecast_rows(r.listing, "FORECAST OF TRANSFORMED SERIES");
    ASSERT_EQ(logs.size(), 12u);
    for (int k = 0; k < 12; ++k) EXPECT_NEAR(logs[k][1], fc[k], 1e-6) << k + 1;
}

TEST(NerfaStagesRun, AlternativeModelsListTheSettledModelOnce) {
    TempFolder dir;
    const RunOutput r = run_airline(dir, airline("RSA=1"));
    ASSERT_EQ(r.status, 0);
    EXPECT_EQ(count(r.listing, " MODEL FITTED"), 1);
    EXPECT_EQ(estimates(r.listing).size(), 2u);
}

}  // namespace

namespace {

TEST(NerfaStagesRun, SeriesEndingDuringTheSeasonalTrialLeavesNoTrialBehind) {
    // 24 observations: (0,1,1)(1,0,1) and the first trial model fit, the
    // second trial model (0,1,1)(0,1,1) leaves 11 differenced values, fewer
    // than MQ, and the series ends inside the trial. The next series is
    // treated on its own.
    const std::string first = airline("ITER=3,BP=1,BD=0,INIT=2,BPHI=0.5,BTH=0.3,TH=-0.4,NOADMISS=1", 24);
    std::string second = airline("ITER=3");
    second.replace(0, 7, "SECOND ");
    TempFolder dir;
    nerfa_test::create_nerfa_folders(dir);
    dir.write("serie", first + second);
    const auto r = run_nerfa({});
    EXPECT_EQ(r.status, 0);
    EXPECT_NE(r.output.find("WARNING : POSSIBLE ERROR IN SERIES LENGTH"), std::string::npos);
    std::vector<std::string> l;
    for (const auto& s : file_lines(dir, "OUTPUT/SECOND.NRF")) l.push_back(rtrim(s));
    EXPECT_EQ(count(l, "  THE FOLLOWING PARAMETER"), 0);
    EXPECT_EQ(count(l, " MODEL FITTED"), 1);
    EXPECT_EQ(last_with(l, "         SEASONAL"), "         SEASONAL    BP= 0    BD= 1    BQ= 1");
    EXPECT_EQ(estimates(l).size(), 2u);
}

}  // namespace

namespace {

TEST(NerfaStagesRun, DifferencingAndCentringRecords) {
    // Means of w = (1-B)(1-B^12) log x by numpy: 2.909e-04 over the 131
    // values of the whole series, 2.8275e-04 over the first 48 of the 50
    // values of the first 63 observations.
    struct Case {
        const char* what;
        std::string input;
        std::vector<std::string> present, absent;
        bool differ_file;
    };
    const std::vector<Case> cases = {
        {"differenced and centred", airline("LAM=0,PG=0"),
         {" DIFFERENCED SERIES", " SERIES HAS BEEN MEAN CORRECTED", " DIFFERENCED AND CENTERED SERIES",
          " MEAN OF DIFFERENCED SERIES   0.2909D-03", " VARIANCE OF DIFFERENCED SERIES ="},
         {" MEAN SET EQUAL TO ZERO"}, true},
        {"seasonal difference only, no mean", airline("LAM=0,PG=0,D=0,IMEAN=0"),
         {" MEAN SET EQUAL TO ZERO", " MEAN OF DIFFERENCED SERIES"},
         {" DIFFERENCED SERIES", " SERIES HAS BEEN MEAN CORRECTED"}, false},
        {"no difference, centred", airline("LAM=0,PG=0,D=0,BD=0,P=1,Q=0,BQ=0,IMEAN=1"),
         {" SERIES HAS BEEN MEAN CORRECTED"},
         {" DIFFERENCED SERIES", " DIFFERENCED AND CENTERED SERIES", " VARIANCE OF DIFFERENCED SERIES ="}, false},
        {"complete years only", airline("LAM=0,PG=0,CRMEAN=1", 63), {" MEAN OF DIFFERENCED SERIES   0.2828D-03"}, {},
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempFolder dir;
        const RunOutput r = run_airline(dir, c.input);
        ASSERT_EQ(r.status, 0);
        const std::string t = last_with(r.listing, " TRANSFORMATION");
        ASSERT_GE(t.size(), 25u);
        EXPECT_EQ(t.substr(22, 3), "LOG");  // where GOLVA reads it
        for (const auto& line : c.present) EXPECT_GT(count(r.listing, line), 0) << line;
        for (const auto& line : c.absent) EXPECT_EQ(count(r.listing, line), 0) << line;
        EXPECT_EQ(std::filesystem::exists(dir.path() / "GRAPH/SERIES/differ.t"), c.differ_file);
    }
}

TEST(NerfaStagesRun, ReducedListing) {
    TempFolder dir;
    const RunOutput r = run_airline(dir, airline("LAM=0,OUT=1"));
    ASSERT_EQ(r.status, 0);
    const auto& l = r.listing;
    EXPECT_EQ(last_with(l, "  TYPE OF ESTIMATION :"), "  TYPE OF ESTIMATION :  MAXIMUM LIKELIHOOD");
    EXPECT_TRUE(has(l, "  RESIDUALS STATISTICS"));
    EXPECT_EQ(count(l, "  TEST-STATISTICS ON RESIDUALS"), 0);
    EXPECT_EQ(count(l, " AUTOCORRELATIONS OF STATIONARY SERIES"), 0);
    EXPECT_EQ(count(l, " APPROXIMATE TEST OF RUNS"), 0);
}

}  // namespace
