// End to end: files in which a series that the estimation cannot treat as it
// stands (a constant series, a short span whose calendar pretests are
// singular, a reference model the model check brought back with another
// model's coefficients, a search trial whose objective cannot be formed, missing
// observations that leave calendar regressors undetermined, a model check
// that brings back a reference model with another model's coefficients)
// stands between good ones (tests/data/zevro_numerics, README there). Every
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
#include <vector>

#include "tests/support/run_program.hpp"
#include "tests/support/temp_folder.hpp"

namespace {

namespace fs = std::filesystem;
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

// USAccDeaths as 24 quarterly sums: with IFILT=1, D=2, Q=2 some trials of the
// search fail (their objective cannot be formed), and the trace says so. The
// second series has 8 of 24 values missing and ITRAD=-7: seven trading-day
// regressors, eight missing-observation regressors and a mean on sixteen
// values present leave the calendar regressors undetermined in the pretest,
// which now drops them; the interpolations handed over are those of a direct
// generalised least-squares computation at the listed MA estimates (numpy,
// tests/data/zevro_numerics/missing_values_gls.py, output beside it).
TEST(ZevroNumericsBatch, RejectedTrialsAreMarkedAndMissingValuesAreInterpolatedSoundly) {
    BatchRun run;
    run_fixture(run, "trace-and-missing-values.SERIE", {"GOODA", "USACCQ", "GOODB", "USACCDEA", "GOODC"});
    const auto trace = lines_of(run.listing("USACCQ"));
    int marked = 0;
    for (const std::string& r : trace)
        if (r.rfind("  F0 FP ", 0) == 0 && holds(r, "  UNDEFINED")) ++marked;
    EXPECT_GE(marked, 1);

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
    const Value interpolated[] = {{2, 29347.00355058938},  {7, 29493.358103698905}, {9, 22844.354626931945},
                                  {11, 28476.49253387141}, {15, 28149.212068851302}, {16, 25175.79723089711},
                                  {22, 26692.045130081973}, {24, 26777.432601016706}};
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

}  // namespace
