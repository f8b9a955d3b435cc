// End-to-end runs of the path with skipped observations (INTERP 1) when the
// coefficients are given and held fixed (INIT 2) and missing values lie both
// among the first d observations (their values are concentrated parameters)
// and later (the filter skips them). Once the concentrated pass has estimated
// the initial values, the forecast and interpolation passes must take them
// as known; the residual variance takes no degree of freedom for the given
// coefficients (IDENSC 1: 129 residuals in the first case, not 127).
//
// Fixtures (tests/data): R's AirPassengers in logs with values 1 and 73
// missing, airline model theta 1 - 0.4 B, Theta 1 - 0.6 B^12; R's
// USAccDeaths in levels with values 1, 3, 4, 30, 31 and 50 missing, model
// (1,1,1)(0,1,1)12 with phi 1 - 0.3 B, theta 1 - 0.5 B, Theta 1 - 0.6 B^12.
//
// References from R 4 (tests/data/z19_reference.R prints them all):
//   - the interpolated values and their standard errors: KalmanSmooth on a
//     fresh makeARIMA(phi, theta, Delta, kappa = 1e9), value Z'a(t|n),
//     standard error sqrt(sigma2 Z'P(t|n)Z) with sigma2 of arima(..., fixed =
//     the coefficients, method "ML", kappa = 1e9) (129 and 53 residuals). The
//     exact generalised least squares of the differenced series in R gives
//     the same values to 1e-8 and standard errors that differ from those of
//     kappa 1e9 by up to 8.4e-7 relative (the diffuse prior approximated);
//   - the forecasts: predict() on that fit;
//   - their standard errors: KalmanForecast after KalmanRun on the series
//     whose initial missing values hold their smoothed values. The filter
//     adds no term for the uncertainty of concentrated estimates when the
//     coefficients are fixed, so the initial values enter the forecasts as
//     known; predict()'s standard errors, which carry that uncertainty, are
//     larger by up to 1.1e-6 (first series) and 8.4e-4 (second) relative.
//
// Values of full precision come from the plot-data files (XINT.T, the
// completed series in levels; PRED.T6, forecasts and standard errors) and
// from the table of concentrated estimates (F12.5); the interpolation and
// forecast tables of the listing carry 4 and 6 significant digits.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "tests/support/run_program.hpp"
#include "tests/support/temp_folder.hpp"
#include "tests/zevro/engine/estimation_test_support.hpp"

namespace {

using estimation_test::field;
using estimation_test::find_record;
using test_support::lines_of;

struct Missing {
    int t;
    double value, se;  // KalmanSmooth, kappa 1e9
};

struct Forecast {
    double value, se;  // predict(); KalmanForecast with the initial values known
};

struct Case {
    const char* fixture;
    const char* listing;
    bool logs;
    int nz, d, npred;
    std::vector<Missing> missing;       // in increasing t
    std::vector<Forecast> forecasts;    // every horizon the listing shows (the
                                        // standard errors of the first npred)
};

const Case kCases[] = {
    {"z19_airpassengers_missing.txt", "OUTPUT/AIRPASS.ZVR", true, 144, 13, 3,
     {{1, 4.716928137501, 0.03683197293106}, {73, 5.465424802312, 0.02758833229749}},
     {{6.109289825807, 0.03683196606161}, {6.055288038753, 0.04294134398048}, {6.176624134841, 0.04829145056026},
      {6.199075881991, 0}, {6.231576954169, 0}, {6.368977516847, 0}, {6.505463620130, 0}, {6.501847091645, 0},
      {6.325628296075, 0}, {6.208344494502, 0}, {6.064225672344, 0}, {6.169529162118, 0}, {6.206586391725, 0},
      {6.152584604671, 0}, {6.273920700760, 0}, {6.296372447909, 0}}},
    {"z19_usaccdeaths_missing.txt", "OUTPUT/USACCDEA.ZVR", false, 72, 13, 12,
     {{1, 8850.554327501, 334.6377915962},
      {3, 8990.780042467, 288.6217054989},
      {4, 9222.751807103, 287.4353555687},
      {30, 9685.380542359, 260.1874945830},
      {31, 10426.722851334, 260.1739567993},
      {50, 7034.161269383, 240.5953542839}},
     {{8385.034315022, 331.7634673478}, {7602.659117669, 428.6610963096}, {8360.603619640, 490.3822637917},
      {8648.482098423, 545.6331214161}, {9513.078972335, 595.0655981463}, {9907.044001054, 640.9448247121},
      {10951.766718425, 683.2726780526}, {10110.010840524, 722.7215076045}, {9167.850918128, 760.4957354166},
      {9401.378187169, 796.4800301941}, {8898.551789940, 830.9097105249}, {9361.069062060, 863.9766493486},
      {8535.832716384, 0}, {7762.376320822, 0}, {8522.996463330, 0}, {8811.677634274, 0}, {9676.515315835, 0},
      {10070.552586848, 0}, {11115.296976907, 0}, {10273.547600813, 0}, {9331.389628960, 0}, {9564.917483163, 0},
      {9062.091261482, 0}, {9524.608586267, 0}, {8699.372256391, 0}}},
};

constexpr double kRel = 1e-6;

// A value printed with `digits` significant digits against its reference:
// half a unit of the last digit besides the relative tolerance.
void expect_printed(double printed, double ref, int digits) {
    const double unit = std::pow(10.0, std::floor(std::log10(std::fabs(ref))) - digits + 1);
    EXPECT_NEAR(printed, ref, 0.5 * unit + kRel * std::fabs(ref));
}

void expect_relative(double got, double ref) { EXPECT_NEAR(got, ref, kRel * std::fabs(ref)); }

// The numbers of a plot-data file after its header: the last `n` records,
// each of `per_record` numbers.
std::vector<std::vector<double>> last_records(const std::string& text, int n) {
    const auto lines = lines_of(text);
    std::vector<std::vector<double>> out;
    for (int i = static_cast<int>(lines.size()) - n; i < static_cast<int>(lines.size()); ++i) {
        std::vector<double> row;
        std::size_t pos = 0;
        const std::string& l = lines[i];
        while (pos < l.size()) {
            std::size_t used = 0;
            if (l.find_first_not_of(' ', pos) == std::string::npos) break;
            row.push_back(std::stod(l.substr(pos), &used));
            pos += used;
        }
        out.push_back(row);
    }
    return out;
}

std::string read_fixture(const std::string& name) {
    const char* dir = std::getenv("TEST_DATA_DIR");
    std::ifstream f((dir ? std::string(dir) : std::string(EXAMPLES_DIR) + "/../tests/data") + "/" + name);
    return std::string(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
}

// One run; an assertion that fails ends the checks of this case only.
void check_run(const Case& c) {
    const std::string input = read_fixture(c.fixture);
    ASSERT_FALSE(input.empty());
    test_support::TempFolder dir;
    dir.create_zevro_folders();
    dir.write("SERIE", input);
    const auto r = test_support::run_program(ZEVRO_EXE, {});
    ASSERT_EQ(r.status, 0) << r.output;
    const auto lst = lines_of(dir.read(c.listing));

    // The initial missing values in the table of concentrated estimates:
    // " ZJ" t, the value in G11.5, the standard error in F12.5.
    for (const Missing& m : c.missing) {
        if (m.t > c.d) continue;
        SCOPED_TRACE(m.t);
        const std::string prefix = " ZJ      " + std::string(m.t < 10 ? " " : "") + std::to_string(m.t);
        const int row = find_record(lst, prefix);
        ASSERT_GE(row, 0);
        expect_printed(field(lst[row], 21, 31), m.value, 5);
        expect_printed(field(lst[row], 37, 48), m.se, static_cast<int>(std::floor(std::log10(m.se))) + 6);
    }

    // The interpolation table, initial missing values first: value and
    // standard error in G15.4, for logs exp(value) beside them.
    const int head = find_record(lst, "INTERPOLATED VALUES ");
    ASSERT_GE(head, 0);
    for (std::size_t k = 0; k < c.missing.size(); ++k) {
        const Missing& m = c.missing[k];
        SCOPED_TRACE(m.t);
        const std::string& row = lst.at(head + (c.logs ? 4 : 3) + k);
        if (row.find('*') != std::string::npos) {
            ADD_FAILURE() << "a field too narrow: " << row;
            continue;
        }
        EXPECT_EQ(std::stoi(row.substr(1, 3)), m.t);
        expect_printed(field(row, 10, 24), m.value, 4);
        if (c.logs) {
            expect_printed(field(row, 27, 41), m.se, 4);
            expect_printed(field(row, 44, 58), std::exp(m.value), 4);
        } else {
            expect_printed(field(row, 26, 40), m.se, 4);
        }
    }

    // The completed series in levels: the interpolated values in place,
    // the observed ones unchanged.
    const auto series = last_records(dir.read("GRAPH/SERIES/XINT.T"), c.nz);
    const auto given = lines_of(input);
    std::vector<double> observed;
    for (std::size_t i = 2; i < given.size() && given[i].find('$') == std::string::npos; ++i) {
        const auto values = last_records(given[i], 1);
        observed.insert(observed.end(), values[0].begin(), values[0].end());
    }
    ASSERT_EQ(static_cast<int>(observed.size()), c.nz);
    for (int t = 1; t <= c.nz; ++t) {
        SCOPED_TRACE(t);
        ASSERT_EQ(series[t - 1].size(), 1u);
        double want = observed[t - 1];
        for (const Missing& m : c.missing)
            if (m.t == t) want = c.logs ? std::exp(m.value) : m.value;
        expect_relative(series[t - 1][0], want);
    }

    // The forecasts and their standard errors (PRED.T6: f, se, value in
    // levels), then every horizon of the listing's table in G16.6 (NPRED
    // + d of them), which ends with an empty record.
    const auto pred = last_records(dir.read("GRAPH/FORECAST/PRED.T6"), c.npred);
    for (int h = 1; h <= c.npred; ++h) {
        SCOPED_TRACE(h);
        const Forecast& f = c.forecasts[h - 1];
        ASSERT_EQ(pred[h - 1].size(), 3u);
        expect_relative(pred[h - 1][0], f.value);
        expect_relative(pred[h - 1][1], f.se);
        // In logs the level forecast is the mean of the lognormal law.
        expect_relative(pred[h - 1][2], c.logs ? std::exp(f.value + f.se * f.se / 2) : f.value);
    }
    const int fc = find_record(lst, " FORECASTS: ");
    ASSERT_GE(fc, 0);
    const int first = find_record(lst, "OBS       FORECAST", fc) + 2;
    ASSERT_GE(first, 2);
    for (std::size_t h = 1; h <= c.forecasts.size(); ++h) {
        SCOPED_TRACE(h);
        const std::string& row = lst.at(first + h - 1);
        EXPECT_EQ(std::stoi(row.substr(1, 3)), c.nz + static_cast<int>(h));
        expect_printed(field(row, 7, 22), c.forecasts[h - 1].value, 6);
    }
    EXPECT_TRUE(lst.at(first + c.forecasts.size()).find_first_not_of(' ') == std::string::npos);
}

TEST(ZevroFixedSkippingRun, InitialAndLaterMissingValuesAndForecastsMatchTheFixedModel) {
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.fixture);
        check_run(c);
    }
}

}  // namespace
