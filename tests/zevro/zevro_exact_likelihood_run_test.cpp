// End to end: the likelihood of the observed values whichever way the
// program reaches it.
//   - Missing values with a mean: with the missing values as regressors
//     (INTERP 2) the determinant must be corrected by the indicators' own
//     block, not by the mean's column that stands before them; the estimates
//     and the objective must then be those of the skipped missing values
//     (INTERP 1, IFILT 3) and of the exact likelihood.
//   - Small regular moving averages beside a seasonal one under fixed
//     coefficients: the square-root filter (IFILT 1) must start from a
//     factor of the nearly singular state covariance and give the sum of
//     squares of the fast recursion (IFILT 2) and the Kalman filter (IFILT 3).
//
// Fixtures and references: tests/data/zevro_numerics/exact_likelihood.py
// writes both SERIE files and prints the references (exact_likelihood.txt):
// the exact Gaussian likelihood of the observed values, their covariance from
// the ARMA autocovariances of the differenced series (statsmodels'
// arma_acovf) factored by Cholesky in numpy, the mean by generalised least
// squares, the maximum by Nelder-Mead (scipy). R 4's arima(method = "ML")
// agrees with those maxima to 6e-4 (Nile: ar 0.8605, ma -0.5235 in R's signs)
// and 1e-5 (AirPassengers: ma -0.38922, sma -0.55991, with t^2/24 as the
// regressor whose second difference is the mean).
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "tests/support/run_program.hpp"
#include "tests/support/temp_folder.hpp"
#include "tests/zevro/engine/estimation_test_support.hpp"

namespace {

namespace fs = std::filesystem;
using estimation_test::find_record;
using test_support::lines_of;

std::string read_file(const fs::path& p) {
    std::ifstream f(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
}

bool holds(const std::string& text, const std::string& what) { return text.find(what) != std::string::npos; }

// Runs ZEVRO on a fixture of tests/data/zevro_numerics; the listings by name.
struct FixtureRun {
    test_support::TempFolder dir;
    test_support::RunResult result;
    std::vector<std::string> listing(const std::string& name) const {
        return lines_of(read_file(dir.path() / "OUTPUT" / (name + ".ZVR")));
    }
};

void run_fixture(FixtureRun& run, const std::string& fixture) {
    const char* data = std::getenv("TEST_DATA_DIR");
    ASSERT_NE(data, nullptr);
    const fs::path input = fs::path(data) / "zevro_numerics" / fixture;
    ASSERT_TRUE(fs::exists(input)) << input;
    run.dir.create_zevro_folders();
    run.dir.write("SERIE", read_file(input));
    run.result = test_support::run_program(ZEVRO_EXE, {"-t"});
    EXPECT_EQ(run.result.status, 0) << run.result.output;
    EXPECT_TRUE(holds(run.result.output, "PROCESSING COMPLETED")) << run.result.output;
}

// The number after `prefix` in the first record that begins with it.
double value_after(const std::vector<std::string>& lst, const std::string& prefix) {
    const int row = find_record(lst, prefix);
    if (row < 0) {
        ADD_FAILURE() << "no record " << prefix;
        return NAN;
    }
    return std::stod(lst[row].substr(prefix.size()));
}

struct MissingMeanCase {
    const char* regressors;  // INTERP 2
    const char* skipped;     // INTERP 1, IFILT 3
    const char* first;       // the estimate records
    const char* second;
    double ml1, ml2, objective;  // exact_likelihood.txt
};

// The objective is written in E12.5, the estimates in F-format with five
// decimals. The search stops at its tolerance: the estimates are within 0.01
// of the maximum and the objective within 5e-5 of it besides the rounding.
TEST(ExactLikelihoodRun, MissingValuesWithAMeanGiveTheLikelihoodOfTheObservedValues) {
    const MissingMeanCase cases[] = {
        {"NILEREG", "NILESKIP", " AR1  1", " MA1  1", -0.860903, -0.524093, 1996438.924},
        {"AIRREG", "AIRSKIP", " MA1  1", " MA2  1", -0.389219, -0.559903, 0.1796789016},
    };
    FixtureRun run;
    ASSERT_NO_FATAL_FAILURE(run_fixture(run, "missing-values-with-mean.SERIE"));
    for (const MissingMeanCase& c : cases) {
        SCOPED_TRACE(c.regressors);
        double est[2][2];
        int k = 0;
        for (const char* name : {c.regressors, c.skipped}) {
            SCOPED_TRACE(name);
            const auto lst = run.listing(name);
            est[k][0] = value_after(lst, c.first);
            est[k][1] = value_after(lst, c.second);
            EXPECT_NEAR(est[k][0], c.ml1, 0.01);
            EXPECT_NEAR(est[k][1], c.ml2, 0.01);
            const int row = find_record(lst, " FINAL VALUE OF OBJECTIVE FUNCTION");
            ASSERT_GE(row, 0);
            const double f = std::stod(lst.at(row + 1));
            const double unit = std::pow(10.0, std::floor(std::log10(c.objective)) - 4);
            EXPECT_NEAR(f, c.objective, 0.5 * unit + 5e-5 * c.objective);
            ++k;
        }
        EXPECT_NEAR(est[0][0], est[1][0], 0.005);
        EXPECT_NEAR(est[0][1], est[1][1], 0.005);
    }
}

// The sum of squares is written in G15.7.
TEST(ExactLikelihoodRun, EveryFilterGivesTheSumOfSquaresOfSmallMovingAverages) {
    struct Case {
        const char* stem;
        double ssq;  // exact_likelihood.txt
    };
    const Case cases[] = {
        {"SQA", 0.2221806915},  // theta 1 - 0.02 B, Theta 1 - 0.3 B^12
        {"SQB", 0.3654255412},  // 1 + 0.02 B, 1 + 0.3 B^12
        {"SQC", 0.202630874},   // 1 + 0.01 B, 1 - 0.6 B^12
        {"SQD", 0.3204618017},  // (3,1,3)(1,1,1), theta 1 + 0.02 B + 0.01 B^2 + 0.005 B^3
    };
    FixtureRun run;
    ASSERT_NO_FATAL_FAILURE(run_fixture(run, "sqrt-filter-small-ma.SERIE"));
    for (const Case& c : cases)
        for (int ifilt : {1, 2, 3}) {
            const std::string name = c.stem + std::to_string(ifilt);
            SCOPED_TRACE(name);
            const auto lst = run.listing(name);
            for (const std::string& l : lst) {
                EXPECT_FALSE(holds(l, "CHOLES") || holds(l, "NOT POSITIVE DEFINITE")) << l;
                EXPECT_FALSE(holds(l, "Infinity") || holds(l, "NaN")) << l;
            }
            EXPECT_NEAR(value_after(lst, " SUM OF SQUARES="), c.ssq, 5e-8 + 1e-9);
        }
}

}  // namespace
