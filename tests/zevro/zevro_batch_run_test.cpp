// End to end: in a file of several series, a series that ZEVRO cannot treat
// ends only itself. Each bad series of tests/data/zevro_batch stands between
// two good ones (AirPassengers, R's datasets, under RSA 4 with a hand-over to
// NERFA); both good ones get their listing and their hand-over record, the bad
// one is named on the console with its reason, the run ends normally, and no
// file written holds NaN or Infinity.
//
// The reasons are counted by hand from the fixtures: "mostly-zero" holds 48
// counts of which 30 are 0; "trading-day-interval" leaves observations 31 to
// 36 (6) for the 7 trading-day regressors; "outlier-outside" places an outlier
// at 40 in 36 observations.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/run_program.hpp"
#include "tests/support/temp_folder.hpp"
#include "tests/zevro/engine/estimation_test_support.hpp"

namespace {

using test_support::lines_of;

std::string data_dir() {
    const char* d = std::getenv("TEST_DATA_DIR");
    return std::string(d ? d : "data") + "/zevro_batch/";
}

std::string file_text(const std::string& path) {
    std::ifstream f(path, std::ios::binary);
    std::stringstream s;
    s << f.rdbuf();
    return s.str();
}

// AirPassengers under the given title, with the hand-over to NERFA.
std::string good_series(const std::string& title) {
    std::string s = title + "\n144 1949 1\n";
    for (int t = 0; t < 144; ++t)
        s += std::to_string(static_cast<int>(estimation_test::kAirline[t])) + (t % 12 == 11 ? "\n" : " ");
    return s + " $INPUT ITER=3, RSA=4, NERFA=1 $\n";
}

bool has_line(const std::vector<std::string>& lines, const std::string& text) {
    for (const auto& l : lines)
        if (l.find(text) != std::string::npos) return true;
    return false;
}

// The files of the folder (but the input) that hold NaN or Infinity as a word.
std::vector<std::string> files_with_nonfinite(const std::filesystem::path& root) {
    static const std::regex word(R"((^|[^A-Za-z])(NaN|nan|-?Infinity|-?inf)([^A-Za-z]|$))");
    std::vector<std::string> found;
    for (const auto& e : std::filesystem::recursive_directory_iterator(root)) {
        if (!e.is_regular_file() || e.path().filename() == "SERIE") continue;
        std::ifstream f(e.path());
        std::string line;
        while (std::getline(f, line))
            if (std::regex_search(line, word)) {
                found.push_back(e.path().lexically_relative(root).string() + ": " + line);
                break;
            }
    }
    return found;
}

struct BadSeries {
    const char* fixture;
    const char* title;   // the title as the console names it (with ITER 3, its first word)
    const char* reason;  // the reason on the console
};

// Runs the input (the bad series c and the good series GOODA and GOODB):
// the run ends normally, with no word that no series could be read, the bad
// series is named on the console with its reason, both good series are
// modelled and handed over (the bad one is not), and no file holds NaN or
// Infinity.
void expect_only_the_bad_series_refused(const BadSeries& c, const std::string& input) {
    test_support::TempFolder dir;
    dir.create_zevro_folders();
    dir.write("SERIE", input);
    const auto r = test_support::run_program(ZEVRO_EXE, {"-t"});
    EXPECT_EQ(r.status, 0) << r.output;
    const auto out = lines_of(r.output);
    ASSERT_FALSE(out.empty());
    EXPECT_EQ(out.back(), "PROCESSING COMPLETED");
    EXPECT_FALSE(has_line(out, "NO SERIES COULD BE READ")) << r.output;
    EXPECT_TRUE(has_line(out, "      " + std::string(c.reason))) << r.output;
    EXPECT_TRUE(has_line(out, "      THE SERIES IS NOT TREATED : " + std::string(c.title))) << r.output;
    for (const char* good : {"GOODA", "GOODB"}) {
        const auto lst = lines_of(dir.read(std::string("OUTPUT/") + good + ".ZVR"));
        EXPECT_TRUE(has_line(lst, " METHOD OF ESTIMATION: EXACT MAXIMUM LIKELIHOOD")) << good;
    }
    const auto handover = lines_of(dir.read("NERFA.ITR"));
    int titles = 0;
    for (const auto& l : handover) titles += l.rfind("GOODA", 0) == 0 || l.rfind("GOODB", 0) == 0 ? 1 : 0;
    EXPECT_EQ(titles, 2);
    EXPECT_FALSE(has_line(handover, "LAM=-1"));
    EXPECT_EQ(files_with_nonfinite(dir.path()), std::vector<std::string>{});
}

TEST(ZevroBatch, ABadSeriesBetweenTwoGoodOnesEndsOnlyItself) {
    const char* kAustresMemory =
        "CHECK MEMORY CONSTRAINTS: 32 REGRESSION VARIABLES (IMRTE, 29 OF THEM FOR MISSING OBSERVATIONS) NEED "
        "2+2*IMRTE = 66 COLUMNS; THE WORK ARRAYS HOLD 64";
    const BadSeries cases[] = {
        {"short", "SHORT", "TOO FEW OBSERVATIONS FOR ZEVRO: 2 OBSERVATIONS"},
        // Its two REG blocks are read past, though the first places an
        // outlier outside the series.
        {"short-with-reg-blocks", "SHORT", "TOO FEW OBSERVATIONS FOR ZEVRO: 2 OBSERVATIONS"},
        {"mostly-zero", "ZEROS",
         "30 OF THE 48 VALUES LIE BETWEEN -1E-9 AND 1E-8: MORE THAN HALF OF THE SERIES IS ZERO"},
        // 700 values and a REG block of 700 values after them, both read past.
        {"too-long", "LONG", "SERIES LENGTH 700 SHOULD NOT BE GREATER THAN 625"},
        {"too-many-forecasts", "FORECAST",
         "SERIES LENGTH 600 PLUS NPRED 90 SHOULD NOT BE GREATER THAN 689"},
        {"keys", "KEYS", "IF INIT = 2, INIC SHOULD BE ONE"},
        {"outlier-outside", "OUTLIER", "THE USER OUTLIER AT OBSERVATION 40 LIES OUTSIDE THE 36 OBSERVATIONS"},
        {"ilong-missing", "ILONG", "IF IUSER=-1, ILONG SHOULD BE > 0"},
        // IREG -2 fixes the mean and one user variable, whose REG block
        // (25 inline values) is read past.
        {"ireg-negative-skipping", "REG", "WITH IREG < 0 INTERP SHOULD BE 1"},
        {"invalid-title", "A/B",
         "ERROR IN THE TITLE: THE FIRST 8 NON_BLANK CHARACTERS ARE NOT A VALID DOS FILENAME"},
        {"trading-day-interval", "TRADING",
         "THE TRADING-DAY INTERVAL (INTD1, INTD2) FROM OBSERVATION 31 TO 36 LEAVES 6 OBSERVATIONS PRESENT FOR THE 7 "
         "TRADING-DAY REGRESSORS: AT LEAST 7 ARE NEEDED"},
        // austres with 29 missing values in a row, with and without the
        // hand-over: the pretests' regression holds their mean, the 29
        // indicators of the missing values and the trading-day and Easter
        // columns of RSA 4, 32 variables, and 2 + 2 * 32 = 66 columns exceed
        // the 64 of the work arrays; the series is refused with that reason
        // before a transformation is chosen.
        {"austres-29-missing", "AUSTRES", kAustresMemory},
        {"austres-29-missing-no-nerfa", "AUSTRES", kAustresMemory},
        // AirPassengers 1949-1952 times 1e30 in levels under the airline
        // model: the residuals' derivatives grow with the data past the 1e30
        // that the Householder step takes (the MA derivatives of the first
        // step are of the order of the differenced values, 6e30 and more).
        {"scaled-1e30-levels", "SCALED", "THE SERIES IS TOO LARGE FOR THE ESTIMATION: THE DERIVATIVES OF ITS RESIDUALS REACH "},
        // The same in units of 1e-29, just past the limit: the differenced
        // values (1-B)(1-B^12) x reach 29 x 1e29 (numpy), so the derivatives
        // lie between 1e30 and ten times that.
        {"scaled-1e29-levels", "SCALED", "THE SERIES IS TOO LARGE FOR THE ESTIMATION: THE DERIVATIVES OF ITS RESIDUALS REACH "},
        // IREG 1 and no REG block: the search for it meets the next series'
        // INPUT block, and the next series is read from its title. With IREG
        // 2 and one block (a user outlier, which does not count as a
        // variable), the second block is the one missing.
        {"reg-block-missing", "REGMISS", "A REG BLOCK IS MISSING: THE NEXT INPUT BLOCK COMES FIRST"},
        {"reg-block-second-missing", "REGMISS", "A REG BLOCK IS MISSING: THE NEXT INPUT BLOCK COMES FIRST"},
        // Refused before its REG blocks are read; the one announced is
        // missing where they are read past.
        {"short-without-reg-block", "SHORT", "TOO FEW OBSERVATIONS FOR ZEVRO: 2 OBSERVATIONS"},
        // "12S" among the 36 values, which the series' INPUT block closes.
        {"value-not-a-number", "BADVALUE",
         "THE VALUE \"12S\" OF THE SERIES IS NOT A NUMBER, IN THE RECORD "
         "\"115 126 141 135 12S 149 170 170 158 133 114 140\""},
    };
    for (const BadSeries& c : cases) {
        SCOPED_TRACE(c.fixture);
        expect_only_the_bad_series_refused(
            c, good_series("GOODA first") + file_text(data_dir() + c.fixture + ".SERIE") + good_series("GOODB last"));
    }
}

// The same where the bad series is the first of the file: it is refused as
// a later one is, and the two good series after it are treated.
TEST(ZevroBatch, ABadFirstSeriesEndsOnlyItself) {
    const BadSeries cases[] = {
        {"mostly-zero", "ZEROS",
         "30 OF THE 48 VALUES LIE BETWEEN -1E-9 AND 1E-8: MORE THAN HALF OF THE SERIES IS ZERO"},
        {"value-not-a-number", "BADVALUE",
         "THE VALUE \"12S\" OF THE SERIES IS NOT A NUMBER, IN THE RECORD "
         "\"115 126 141 135 12S 149 170 170 158 133 114 140\""},
        {"reg-block-missing", "REGMISS", "A REG BLOCK IS MISSING: THE NEXT INPUT BLOCK COMES FIRST"},
    };
    for (const BadSeries& c : cases) {
        SCOPED_TRACE(c.fixture);
        expect_only_the_bad_series_refused(
            c, file_text(data_dir() + c.fixture + ".SERIE") + good_series("GOODA second") + good_series("GOODB last"));
    }
}

// ITER 1: a model whose REG block is missing (the next model's block follows
// at once) is refused, and the next model of the series is estimated.
TEST(ZevroBatch, AModelWithoutItsRegBlockLeavesTheNextModel) {
    test_support::TempFolder dir;
    dir.create_zevro_folders();
    std::string s = "ONE airline\n36 1949 1\n";
    for (int t = 0; t < 36; ++t)
        s += std::to_string(static_cast<int>(estimation_test::kAirline[t])) + (t % 12 == 11 ? "\n" : " ");
    dir.write("SERIE", s + " $INPUT ITER=1, IREG=1 $\n $INPUT IREG=0 $\n");
    const auto r = test_support::run_program(ZEVRO_EXE, {});
    ASSERT_EQ(r.status, 0) << r.output;
    const auto out = lines_of(r.output);
    EXPECT_TRUE(has_line(out, "      A REG BLOCK IS MISSING: THE NEXT INPUT BLOCK COMES FIRST")) << r.output;
    EXPECT_TRUE(has_line(out, "      THE SERIES IS NOT TREATED : MODEL1")) << r.output;
    EXPECT_TRUE(has_line(lines_of(dir.read("OUTPUT/MODEL2.ZVR")), " METHOD OF ESTIMATION: EXACT MAXIMUM LIKELIHOOD"));
    EXPECT_EQ(out.back(), "PROCESSING COMPLETED");
}

// A series of 1E9 and more (AirPassengers counted in units): its values do
// not fit F18.8 and are written in full in the plot-data files, each reading
// back to the series value.
TEST(ZevroBatch, PlotDataValuesTooWideForTheirFieldAreWrittenInFull) {
    test_support::TempFolder dir;
    dir.create_zevro_folders();
    std::string s = "UNITS airline in units\n144 1949 1\n";
    for (int t = 0; t < 144; ++t)
        s += std::to_string(static_cast<long long>(estimation_test::kAirline[t]) * 10000000LL) +
             (t % 12 == 11 ? "\n" : " ");
    dir.write("SERIE", s + " $INPUT RSA=4 $\n");
    const auto r = test_support::run_program(ZEVRO_EXE, {});
    ASSERT_EQ(r.status, 0) << r.output;
    const auto lines = lines_of(dir.read("GRAPH/SERIES/XORIGT.T"));
    ASSERT_EQ(lines.size(), 6u + 144u);
    for (int t = 0; t < 144; ++t) {
        const std::string& v = lines[6 + t];
        EXPECT_EQ(v.find('*'), std::string::npos) << v;
        EXPECT_EQ(std::strtod(v.c_str(), nullptr), estimation_test::kAirline[t] * 1e7) << v;
    }
}

// The first 11 values of UKDriverDeaths (R's datasets, January to November
// 1969) with the trading-day and Easter pretests: the short-series rules set
// the calendar keys to 0 before the trading-day interval is judged, so the
// series is simplified and modelled, not refused.
TEST(ZevroBatch, AShortSeriesLosesItsCalendarKeysBeforeTheTradingDayIntervalIsJudged) {
    test_support::TempFolder dir;
    dir.create_zevro_folders();
    dir.write("SERIE", "UKDRIVER eleven months\n11 1969 1\n1687 1508 1507 1385 1632 1511 1559 1630 1579 1653 2152\n"
                       " $INPUT ITRAD=-1, IEAST=-1 $\n");
    const auto r = test_support::run_program(ZEVRO_EXE, {});
    ASSERT_EQ(r.status, 0) << r.output;
    EXPECT_EQ(r.output.find("NOT TREATED"), std::string::npos) << r.output;
    const auto lst = lines_of(dir.read("OUTPUT/UKDRIVER.ZVR"));
    EXPECT_TRUE(has_line(lst, " THIS IS A SHORT SERIES. THE FOLLOWING "));
    EXPECT_TRUE(has_line(lst, " ITRAD IEAST IREG IPS IQS IDIF INIC "));
    EXPECT_TRUE(has_line(lst, " METHOD OF ESTIMATION: EXACT MAXIMUM LIKELIHOOD"));
}

// ITER 1: a model that is refused (INIT 2 with INIC 3; a user outlier at 50
// in 36 observations, its REG block read past) leaves the next models of the
// series to be estimated.
TEST(ZevroBatch, ARefusedModelOfAnIter1RunLeavesTheNextModels) {
    test_support::TempFolder dir;
    dir.create_zevro_folders();
    std::string s = "ONE airline\n36 1949 1\n";
    for (int t = 0; t < 36; ++t)
        s += std::to_string(static_cast<int>(estimation_test::kAirline[t])) + (t % 12 == 11 ? "\n" : " ");
    s += " $INPUT ITER=1, INIT=2, INIC=3 $\n $INPUT $\n $INPUT IREG=1 $\n $REG IUSER=2, NSER=1 $\n50 LS\n"
         " $INPUT RSA=4 $\n";
    dir.write("SERIE", s);
    const auto r = test_support::run_program(ZEVRO_EXE, {});
    ASSERT_EQ(r.status, 0) << r.output;
    const auto out = lines_of(r.output);
    EXPECT_TRUE(has_line(out, "      IF INIT = 2, INIC SHOULD BE ONE"));
    EXPECT_TRUE(has_line(out, "      THE SERIES IS NOT TREATED : MODEL1"));
    EXPECT_TRUE(has_line(out, "      THE USER OUTLIER AT OBSERVATION 50 LIES OUTSIDE THE 36 OBSERVATIONS"));
    EXPECT_TRUE(has_line(out, "      THE SERIES IS NOT TREATED : MODEL3"));
    for (const char* model : {"MODEL2", "MODEL4"})
        EXPECT_TRUE(has_line(lines_of(dir.read(std::string("OUTPUT/") + model + ".ZVR")),
                             " METHOD OF ESTIMATION: EXACT MAXIMUM LIKELIHOOD"))
            << model;
    EXPECT_EQ(out.back(), "PROCESSING COMPLETED");
}

}  // namespace
