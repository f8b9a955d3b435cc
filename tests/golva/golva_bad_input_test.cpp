// Inputs that once broke GOLVA (tests/data/golva/bad_input, each a working
// folder as a user left it): every one ends with status 0 or 1, writes no
// NaN, infinity or field of asterisks into any file of its own, and names
// each series that it does not filter together with the fault.
//
// Expected values: transitory-absent imports NERFA's transitory component,
// whose listing gives the numerator 1 + B, no autoregressive part and the
// series in logs in GRAPH/SERIES/cycle.t; the comb filter of the period 1
// that the import sets is the identity (K = 1, THE = THETA = 1, by hand), so
// the filtered series is the exponential of cycle.t, read here directly.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

#include "tests/golva/golva_run.hpp"

namespace {

namespace fs = std::filesystem;
using golva_test::GolvaRun;

// Runs GOLVA in a copy of the fixture folder.
void run_in_copy(GolvaRun& g, const std::string& fixture) {
    const fs::path from = fs::path(std::getenv("TEST_DATA_DIR")) / "golva" / "bad_input" / fixture;
    fs::copy(from, g.dir.path(), fs::copy_options::recursive | fs::copy_options::overwrite_existing);
    g.result = test_support::run_program(GOLVA_EXE);
}

// The files GOLVA writes: its listings, data files, gain files and the two run files.
std::vector<fs::path> written_files(const GolvaRun& g) {
    std::vector<fs::path> out;
    for (const char* d : {"OUTPUT", "GNUPLOT", "gnuplot", "matlab"})
        for (const auto& e : fs::directory_iterator(g.dir.path() / d))
            if (e.path().extension() != ".NRF" && e.path().extension() != ".ZVR") out.push_back(e.path());
    out.push_back(g.dir.path() / "SERIE.KUV");
    out.push_back(g.dir.path() / "SERIE.YOX");
    return out;
}

void expect_clean_files(const GolvaRun& g) {
    const std::regex bad(R"((^|[^A-Za-z])(nan|inf|infinity)([^A-Za-z]|$)|\*\*)", std::regex::icase);
    for (const fs::path& p : written_files(g)) {
        SCOPED_TRACE(p.string());
        std::ifstream f(p);
        std::string line;
        int n = 0;
        while (std::getline(f, line)) {
            ++n;
            EXPECT_FALSE(std::regex_search(line, bad)) << n << ": " << line;
        }
    }
}

bool has(const std::vector<std::string>& lines, const std::string& text) {
    return golva_test::find(lines, text) >= 0;
}

TEST(GolvaBadInput, EveryFixtureEndsCleanly) {
    struct Case {
        const char* fixture;
        int status;
        std::vector<std::string> console;  // lines that must appear, in this order
        int kuv_records;                   // records of SERIE.KUV
    };
    const Case cases[] = {
        // Q = 65 is one past the 64 coefficients of TH (and the first series starts in period 7 of 4).
        {"q-past-capacity",
         0,
         {"      THE START PERIOD 7 IS NOT BETWEEN 1 AND 4.", "      THE SERIES IS NOT FILTERED (NO BLOCK IN SERIE.KUV) : SYN",
          "      Q=65: THE ORDERS OF THE MODEL MUST LIE BETWEEN 0 AND 64.",
          "      THE SERIES IS NOT FILTERED (NO BLOCK IN SERIE.KUV) : SECOND", "",
          "      2 SERIES WERE NOT FILTERED (SEE ABOVE).", "PROCESSING COMPLETED"},
         0},
        // The band-pass filter on ZEVRO's seasonally differenced model: filtered, bounded.
        {"bandpass-lambda", 0, {"PROCESSING COMPLETED"}, 2 + 12},
        // The transitory component: filtered by the comb filter of period 1.
        {"transitory-absent", 0, {"PROCESSING COMPLETED"}, 2 + 12},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fixture);
        GolvaRun g;
        run_in_copy(g, c.fixture);
        EXPECT_EQ(g.result.status, c.status) << g.result.output;
        EXPECT_EQ(g.result.output.find("runtime error"), std::string::npos) << g.result.output;
        EXPECT_EQ(g.result.output.find("Sanitizer"), std::string::npos) << g.result.output;
        EXPECT_EQ(g.result.output.find("fixed array"), std::string::npos) << g.result.output;
        const auto con = g.console();
        int at = 0;
        for (const std::string& l : c.console) {
            const int i = golva_test::find(con, l, at);
            EXPECT_GE(i, 0) << l << "\n" << g.result.output;
            if (i >= 0) at = i + 1;
        }
        EXPECT_EQ(static_cast<int>(g.lines("SERIE.KUV").size()), c.kuv_records);
        expect_clean_files(g);
    }
}

TEST(GolvaBadInput, BandPassOnTheSeasonalModelStaysBounded) {
    // Before the end system kept the seasonal differences, the last filtered
    // logs reached 1e10; the band-pass output of log AirPassengers (standard
    // deviation 0.44) stays well inside +-0.5.
    GolvaRun g;
    run_in_copy(g, "bandpass-lambda");
    const auto dat = g.lines("GNUPLOT/AIRLINE.DAT");
    ASSERT_EQ(dat.size(), 144u);
    for (const auto& l : dat) {
        const double v = std::stod(l.substr(l.find(' ', 1)));
        EXPECT_LT(std::fabs(std::log(v)), 0.5) << l;
    }
    EXPECT_TRUE(has(g.lines("OUTPUT/AIRLINE.GLV"), " ( 0, 1, 1)( 1, 1, 1)"));
}

TEST(GolvaBadInput, TransitoryComponentIsImportedAndFiltered) {
    GolvaRun g;
    run_in_copy(g, "transitory-absent");
    ASSERT_EQ(g.result.status, 0) << g.result.output;
    const auto glv = g.lines("OUTPUT/AIRLINE.GLV");
    EXPECT_TRUE(has(glv, " ( 0, 0, 1)"));
    const auto cycle = g.lines("GRAPH/SERIES/cycle.t");
    const auto dat = g.lines("GNUPLOT/AIRLINE.DAT");
    ASSERT_EQ(cycle.size(), 6u + 144);
    ASSERT_EQ(dat.size(), 144u);
    for (int i = 0; i < 144; ++i) {
        const double want = std::exp(std::stod(cycle[6 + i]));
        const std::string& l = dat[i];
        EXPECT_NEAR(std::stod(l.substr(0, l.find(' ', 1))), want, 1e-14 * want) << i;
        EXPECT_NEAR(std::stod(l.substr(l.find(' ', 1))), want, 1e-12 * want) << i;
    }
}

}  // namespace
