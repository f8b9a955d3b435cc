// End to end: files in which a series that the estimation cannot treat as it
// stands (a constant series, a short span whose calendar pretests are
// singular, a reference model the model check brought back with another
// model's coefficients, a search trial whose objective cannot be formed, missing
// observations that leave calendar regressors undetermined, a model check
// that brings back a reference model with another model's coefficients)
// stands between good ones, and files whose series the likelihood must treat
// alike whichever way it is formed (tests/data/zevro_numerics, README there). Every
// good series is treated; the bad one is treated soundly or refused with its
// reason; the run ends normally and no file holds NaN or Infinity.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <utility>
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

struct BatchRun {
    test_support::TempFolder dir;
    test_support::RunResult result;
    std::string listing(const std::string& name) const { return read_file(dir.path() / "OUTPUT" / (name + ".ZVR")); }
};

// Runs ZEVRO on a fixture and checks what every such run must show.
void run_fixture(BatchRun& run, const std::string& fixture, const std::vector<std::string>& good) {
    const char* data = std::getenv("TEST_DATA_DIR");
    ASSERT_NE(data, nullptr);
    const fs::path input = fs::path(data) / "zevro_numerics" / fixture;
    ASSERT_TRUE(fs::exists(input)) << input;
    run.dir.create_zevro_folders();
    run.dir.write("SERIE", read_file(input));
    run.result = test_support::run_program(ZEVRO_EXE, {"-t"});
    const std::string& out = run.result.output;
    EXPECT_EQ(run.result.status, 0) << out;
    for (const char* bad : {"runtime error", "AddressSanitizer", "INTERNAL ERROR", "format error"})
        EXPECT_FALSE(holds(out, bad)) << bad << "\n" << out;
    EXPECT_TRUE(holds(out, "PROCESSING COMPLETED")) << out;
    for (const std::string& name : good) {
        SCOPED_TRACE(name);
        const std::string lst = run.listing(name);
        EXPECT_TRUE(holds(lst, " METHOD OF ESTIMATION: ")) << "not estimated";
        EXPECT_FALSE(holds(lst, "THE SERIES IS NOT TREATED")) << "refused";
    }
    // The formatters write a non-finite value as NaN, Infinity or Inf.
    for (const auto& e : fs::recursive_directory_iterator(run.dir.path())) {
        if (!e.is_regular_file() || e.path().filename() == "SERIE") continue;
        const std::string text = read_file(e.path());
        for (const char* bad : {"NaN", "nan", "Infinity", "Inf "})
            EXPECT_FALSE(holds(text, bad)) << bad << " in " << e.path().filename();
    }
}

// A constant series: the likelihood depends on no parameter. It is refused
// with that reason and the series after it is treated.
TEST(ZevroNumericsBatch, AConstantSeriesIsRefusedAndTheNextIsTreated) {
    BatchRun run;
    run_fixture(run, "constant-between-good.SERIE", {"AIRPASS", "UKDRIVER"});
    const std::string& out = run.result.output;
    EXPECT_TRUE(holds(out, "      THE LIKELIHOOD DOES NOT DEPEND ON PARAMETER NUMBER 1, 2\n")) << out;
    EXPECT_TRUE(holds(out, "      THE SERIES IS NOT TREATED : CONST")) << out;
    const std::string lst = run.listing("CONST");
    EXPECT_TRUE(holds(lst, "   THE LIKELIHOOD DOES NOT \n   DEPEND ON PARAMETER \n   NUMBER  1\n"));
    EXPECT_TRUE(holds(lst, " THE SERIES IS NOT TREATED."));
}

// ldeaths' last 36 values (1977-1979, no 29 February: the leap-year column
// vanishes) with RSA=8 and AirPassengers' last 20 values with RSA=4 (the
// Easter column vanishes on the differenced span June-December): the quiet
// pretests find the undetermined effects not significant and the series are
// modelled. The trading-day coefficient of AirPassengers is determined and
// stays; its estimate in the final model is that of a direct generalised
// least-squares computation at the listed MA estimate (numpy,
// tests/data/zevro_numerics/airpassengers20_trading_day.py, output beside
// it): -0.0027468292, standard error 0.0010490, t -2.618. Series: R's
// datasets ldeaths and AirPassengers.
TEST(ZevroNumericsBatch, ShortSpansWithSingularCalendarPretestsAreModelled) {
    BatchRun run;
    run_fixture(run, "short-calendar-pretests.SERIE", {"GOODA", "LDEATHS3", "GOODB", "AIRP20", "GOODC"});
    EXPECT_FALSE(holds(run.result.output, "NOT OF FULL COLUMN RANK")) << run.result.output;
    const std::string ld = run.listing("LDEATHS3");
    EXPECT_TRUE(holds(ld, " TRADING DAY CORRECTION IS NOT SIGNIFICANT: \n ITRAD CHANGED TO 0 "));
    EXPECT_TRUE(holds(ld, " EASTER CORRECTION IS NOT SIGNIFICANT: \n IEAST CHANGED TO 0 "));
    const std::string ap = run.listing("AIRP20");
    EXPECT_TRUE(holds(ap, " EASTER CORRECTION IS NOT SIGNIFICANT: \n IEAST CHANGED TO 0 "));
    const auto lst = lines_of(ap);
    std::string trad;
    for (const std::string& r : lst)
        if (r.rfind(" TRAD     1", 0) == 0) trad = r;
    ASSERT_FALSE(trad.empty());
    EXPECT_NEAR(std::stod(trad.substr(19, 12)), -0.0027468292, 6e-8) << trad;  // G11.5: five digits
    EXPECT_NEAR(std::stod(trad.substr(38, 10)), 0.0010490, 6e-6) << trad;
    EXPECT_NEAR(std::stod(trad.substr(49)), -2.618, 0.006) << trad;
}

// Two noisy copies of co2, which the automatic procedure gave up with "DESIGN
// MATRIX NOT OF FULL COLUMN RANK": the model check had brought back a
// reference (an ARMA(2,2) with a mean) with the coefficients of another
// model, whose filter pass failed and left the mean undetermined. The
// reference is estimated again and both series are modelled.
TEST(ZevroNumericsBatch, TheAutomaticProcedureModelsTheSeriesItGaveUpOnItsOwnRegressors) {
    BatchRun run;
    run_fixture(run, "rank-deficient-automatic.SERIE", {"GOODA", "CO009972", "GOODB", "CO006752", "GOODC"});
    EXPECT_FALSE(holds(run.result.output, "NOT OF FULL COLUMN RANK")) << run.result.output;
    for (const char* name : {"CO009972", "CO006752"}) {
        SCOPED_TRACE(name);
        EXPECT_TRUE(holds(run.listing(name), " MODEL FINALLY CHOSEN:"));
    }
}

// USAccDeaths as 24 quarterly sums: with IFILT=1, D=2, Q=2 the square-root
// filter once failed to factor the start of some trials (a pure moving
// average's state covariance, semidefinite), and the trace marked them
// undefined; every trial is now formed, and the final objective is the exact
// likelihood at the listed estimates. The second series has 8 of 24 values
// missing and ITRAD=-7: seven trading-day regressors, eight
// missing-observation regressors and a mean on sixteen values present leave
// the calendar regressors undetermined in the pretest, which now drops them;
// the interpolations handed over are those of a direct generalised
// least-squares computation at the listed MA estimates (numpy,
// tests/data/zevro_numerics/missing_values_gls.py, output beside it), and the
// objective is the exact likelihood of the observed values there (the
// indicators' determinant behind the mean). Exact likelihoods:
// tests/data/zevro_numerics/exact_likelihood.py, output beside it.
TEST(ZevroNumericsBatch, EveryTrialIsFormedAndMissingValuesAreInterpolatedSoundly) {
    BatchRun run;
    run_fixture(run, "trace-and-missing-values.SERIE", {"GOODA", "USACCQ", "GOODB", "USACCDEA", "GOODC"});
    const auto trace = lines_of(run.listing("USACCQ"));
    int marked = 0;
    for (const std::string& r : trace)
        if (r.rfind("  F0 FP ", 0) == 0 && holds(r, "  UNDEFINED")) ++marked;
    EXPECT_EQ(marked, 0);
    // E12.5 objectives: half a unit of the fifth digit, and the estimates
    // enter the references with five digits.
    for (auto [name, objective] : {std::pair{"USACCQ", 0.02732041821}, std::pair{"USACCDEA", 0.01468631794}}) {
        SCOPED_TRACE(name);
        const auto lst = lines_of(run.listing(name));
        const int row = find_record(lst, " FINAL VALUE OF OBJECTIVE FUNCTION");
        ASSERT_GE(row, 0);
        EXPECT_NEAR(std::stod(lst.at(row + 1)), objective, 5e-7 + 1e-5 * objective);
    }

    EXPECT_TRUE(holds(run.listing("USACCDEA"), " TRADING DAY CORRECTION IS NOT SIGNIFICANT: "));
    // The hand-over file: the series with its interpolated values.
    const auto itr = lines_of(read_file(run.dir.path() / "NERFA.ITR"));
    int head = -1;
    for (int i = 0; i < static_cast<int>(itr.size()); ++i)
        if (itr[i] == "   24  1973   1   4") head = i;
    ASSERT_GE(head, 0);
    struct Value {
        int t;
        double level;
    };
    const Value interpolated[] = {{2, 29320.043058007643},  {7, 29515.089629622977}, {9, 22843.506767585157},
                                  {11, 28472.64412778245},  {15, 28139.177890071252}, {16, 25158.755920755077},
                                  {22, 26701.08028553134},  {24, 26781.191428537884}};
    for (const Value& v : interpolated) {
        SCOPED_TRACE(v.t);
        // The MA estimates enter the reference with five digits: 1e-6 relative.
        EXPECT_NEAR(std::stod(itr[head + v.t]), v.level, 1e-6 * v.level);
    }
    EXPECT_NEAR(std::stod(itr[head + 1]), 26301.95, 1e-6);
}

// The inverse roots of a table headed by `heading` in a listing.
std::vector<double> moduli(const std::vector<std::string>& lst, const std::string& heading) {
    std::vector<double> out;
    for (std::size_t i = 0; i < lst.size(); ++i) {
        if (lst[i] != heading) continue;
        for (std::size_t j = i + 2; j < lst.size() && !lst[j].empty() && lst[j] != " "; ++j) {
            std::istringstream in(lst[j]);
            double no = 0, re = 0, im = 0, mod = 0;
            if (in >> no >> re >> im >> mod) out.push_back(mod);
        }
    }
    return out;
}

// Three series of a large noisy batch and co2 with 2 % noise: the model check
// brought back a reference whose orders had been noted without estimates,
// with the coefficients of another model (a regular MA inverse root of
// modulus 1.437 for SB008195, coefficients at exactly 0 with standard error 0
// and NaN correlations for the others). The model is estimated again: every
// MA inverse root lies inside the unit circle and every correlation is a
// number.
TEST(ZevroNumericsBatch, AReferenceModelWithoutItsOwnEstimatesIsEstimatedAgain) {
    BatchRun run;
    run_fixture(run, "stale-reference-models.SERIE",
                {"GOODA", "Z2A93", "GOODB", "CO000816", "SB008195", "CO025736", "GOODC"});
    for (const char* name : {"Z2A93", "CO000816", "SB008195", "CO025736"}) {
        SCOPED_TRACE(name);
        const auto lst = lines_of(run.listing(name));
        for (const char* table : {" REGULAR MA INVERSE ROOTS ARE ", " SEASONAL MA INVERSE ROOTS ARE "})
            for (double m : moduli(lst, table)) EXPECT_LT(m, 1.0) << table;
    }
    EXPECT_TRUE(holds(run.listing("SB008195"),
                      " THE MODEL IS ESTIMATED AGAIN: ITS REFERENCE COEFFICIENTS BELONG TO ANOTHER MODEL"));
}

// The likelihood of the observed values whichever way the program reaches it.
//   - Missing values with a mean: with the missing values as regressors
//     (INTERP 2) the determinant must be corrected by the indicators' own
//     block, not by the mean's column that stands before them; the estimates
//     and the objective must then be those of the skipped missing values
//     (INTERP 1, IFILT 3) and of the exact likelihood.
//   - Small regular moving averages beside a seasonal one under fixed
//     coefficients: the square-root filter (IFILT 1) must start from a
//     factor of the nearly singular state covariance and give the sum of
//     squares of the fast recursion (IFILT 2) and the Kalman filter (IFILT 3).
// Fixtures and references: tests/data/zevro_numerics/exact_likelihood.py
// writes both SERIE files and prints the references (exact_likelihood.txt):
// the exact Gaussian likelihood of the observed values, their covariance from
// the ARMA autocovariances of the differenced series (statsmodels'
// arma_acovf) factored by Cholesky in numpy, the mean by generalised least
// squares, the maximum by Nelder-Mead (scipy). R 4's arima(method = "ML")
// agrees with those maxima to 6e-4 (Nile: ar 0.8605, ma -0.5235 in R's signs)
// and 1e-5 (AirPassengers: ma -0.38922, sma -0.55991, with t^2/24 as the
// regressor whose second difference is the mean).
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
TEST(ZevroNumericsBatch, MissingValuesWithAMeanGiveTheLikelihoodOfTheObservedValues) {
    const MissingMeanCase cases[] = {
        {"NILEREG", "NILESKIP", " AR1  1", " MA1  1", -0.860903, -0.524093, 1996438.924},
        {"AIRREG", "AIRSKIP", " MA1  1", " MA2  1", -0.389219, -0.559903, 0.1796789016},
    };
    BatchRun run;
    ASSERT_NO_FATAL_FAILURE(run_fixture(run, "missing-values-with-mean.SERIE", {"NILEREG", "NILESKIP", "AIRREG", "AIRSKIP"}));
    for (const MissingMeanCase& c : cases) {
        SCOPED_TRACE(c.regressors);
        double est[2][2];
        int k = 0;
        for (const char* name : {c.regressors, c.skipped}) {
            SCOPED_TRACE(name);
            const auto lst = lines_of(run.listing(name));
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
TEST(ZevroNumericsBatch, EveryFilterGivesTheSumOfSquaresOfSmallMovingAverages) {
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
    BatchRun run;
    ASSERT_NO_FATAL_FAILURE(run_fixture(run, "sqrt-filter-small-ma.SERIE", {}));
    for (const Case& c : cases)
        for (int ifilt : {1, 2, 3}) {
            const std::string name = c.stem + std::to_string(ifilt);
            SCOPED_TRACE(name);
            const auto lst = lines_of(run.listing(name));
            for (const std::string& l : lst) EXPECT_FALSE(holds(l, "CHOLES") || holds(l, "NOT POSITIVE DEFINITE")) << l;
            EXPECT_NEAR(value_after(lst, " SUM OF SQUARES="), c.ssq, 5e-8 + 1e-9);
        }
}

}  // namespace
