// End to end: after every kind of refusal, the next good series gets what it
// gets when it is run alone. For each kind a refused series is followed by a
// good one in one input file (ITER 3); the good series' listing, its
// plot-data and forecast files and the hand-over file NERFA.ITR are compared
// byte for byte with those of a run of the good series alone (the same
// title, so that nothing needs to be masked).
//
// Two good series, each after every refused one: the first 48 values
// (1949-1952) of R's datasets AirPassengers (tests/data/t01/airpassengers.txt)
// with the automatic procedure, its pretests and outlier search (RSA 4) and
// 12 forecasts handed over to NERFA; and the same values with observation 30
// missing and a user level shift at observation 40 (a REG block). The refused
// series carry forecasts and a hand-over request where their refusal allows,
// so that what they leave behind would show.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <ostream>
#include <string>
#include <vector>

#include "tests/support/run_program.hpp"
#include "tests/support/temp_folder.hpp"
#include "tests/zevro/t01_series.hpp"

namespace {

namespace fs = std::filesystem;

using zevro_t01::first;

std::vector<std::string> with_value(std::vector<std::string> v, int t, const std::string& x) {
    v[static_cast<std::size_t>(t - 1)] = x;
    return v;
}

// The 48 values with the first k set to 0.
std::vector<std::string> leading_zeros(int k) {
    std::vector<std::string> v = first(48);
    std::fill(v.begin(), v.begin() + k, "0");
    return v;
}

std::string record(const std::string& title, const std::vector<std::string>& v, int period, const std::string& keys,
                   const std::string& after = "") {
    const std::string s = title + "\n" + std::to_string(v.size()) + " 1949 " + std::to_string(period) + "\n" +
                          zevro_t01::value_lines(v);
    return s + " $INPUT ITER=3, " + keys + " $\n" + after;
}

constexpr const char* kFixed = "LAM=0, P=0, D=1, Q=1, BP=0, BD=1, BQ=1, IMEAN=0, INIC=0, IDIF=0, IATIP=0";
constexpr const char* kLevelShift = " $REG IUSER=2, NSER=1 $\n40 LS\n";

std::string good_series(int which) {
    if (which == 0) return record("NEXT", first(48), 1, "RSA=4, NPRED=12, NERFA=1");
    return record("NEXTM", with_value(first(48), 30, "-99999"), 1, "RSA=4, NPRED=12, NERFA=1, IREG=1", kLevelShift);
}

struct Kind {
    const char* name;
    std::string series;   // the refused series, whole
    const char* reason;   // the start of its reason on the console
};

void PrintTo(const Kind& k, std::ostream* os) { *os << k.name; }

std::string fixed(const std::string& more) { return std::string(kFixed) + ", " + more; }

const std::vector<Kind>& kinds() {
    static const std::vector<Kind> t = {
        {"KeyRange", record("BAD", first(48), 1, fixed("MQ=25, NPRED=24, NERFA=1")), "MQ = 25 OUTSIDE"},
        {"StartPeriod", record("BAD", first(48), 13, fixed("NPRED=24, NERFA=1")), "START PERIOD = 13 OUTSIDE"},
        {"Magnitude", record("BAD", with_value(first(48), 6, "1.1E70"), 1, fixed("NPRED=24, NERFA=1")),
         "OBSERVATION 6 = 1.1E+70 OUTSIDE"},
        {"CoefficientMagnitude", record("BAD", first(48), 1, fixed("P=1, PHI=1000.5, NPRED=24, NERFA=1")),
         "PHI(1) = 1000.5 OUTSIDE"},
        {"FixedFlag", record("BAD", first(48), 1, fixed("JQR=2, NPRED=24, NERFA=1")), "JQR(1) = 2 OUTSIDE"},
        {"TooLong", record("BAD", first(626), 1, fixed("NPRED=24, NERFA=1")), "SERIES LENGTH 626 SHOULD NOT"},
        {"TooLongWithAggregation", record("BAD", first(625), 1, fixed("AGGR=1, NPRED=24, NERFA=1")),
         "SERIES LENGTH 626 SHOULD NOT"},
        // A mostly-zero first series ends the run as a file with no series:
        // a good series of its own (fixed model, nothing handed over) leads.
        {"MostlyZero", record("LEAD", first(48), 1, kFixed) + record("BAD", leading_zeros(25), 1, "LAM=1, NPRED=24, NERFA=1"),
         "25 OF THE 48 VALUES LIE BETWEEN -1E-9 AND 1E-8"},
        // The same series first in the file: refused as a later one is.
        {"MostlyZeroFirst", record("BAD", leading_zeros(25), 1, "LAM=1, NPRED=24, NERFA=1"),
         "25 OF THE 48 VALUES LIE BETWEEN -1E-9 AND 1E-8"},
        // A letter O keyed for a zero: the series' own INPUT block closes its
        // 48 values, and the next series is read after that block.
        {"ValueNotANumber", record("BAD", with_value(first(48), 7, "1O8"), 1, fixed("NPRED=24, NERFA=1")),
         "THE VALUE \"1O8\" OF THE SERIES IS NOT A NUMBER"},
        // IREG 1 without a REG block: the next series is read from its title.
        {"RegBlockMissing", record("BAD", first(48), 1, fixed("IREG=1, NPRED=24, NERFA=1")),
         "A REG BLOCK IS MISSING: THE NEXT INPUT BLOCK COMES FIRST"},
        {"LengthWithForecasts", record("BAD", first(48), 1, fixed("NPRED=642, NERFA=1")),
         "SERIES LENGTH 48 PLUS NPRED 642"},
        {"TradingDayInterval", record("BAD", first(48), 1, fixed("ITRAD=1, INTD1=49, NPRED=24, NERFA=1")),
         "THE TRADING-DAY INTERVAL"},
        {"TooFewObservations", record("BAD", first(2), 1, "RSA=4, NPRED=24, NERFA=1"), "TOO FEW OBSERVATIONS"},
        {"NonStationaryGivenModel",
         record("BAD", first(48), 1, fixed("INIT=2, INIC=1, P=1, PHI=-1.0, TH=-0.4, BTH=-0.6, NPRED=24, NERFA=1")),
         "INIT = 2 WITH A NON-STATIONARY"},
        {"IdentificationKeys", record("BAD", first(48), 1, fixed("IDIF=3, INIC=1, NPRED=24, NERFA=1")),
         "IF IDIF>0, INIC SHOULD BE"},
        {"ExtendedSeries", record("BAD", first(48), 1, fixed("AGGR=2, ICONCE=0, NPRED=24, NERFA=1")),
         "ICONCE = 0 WITH AGGR = 2"},
        {"AllMissing", record("BAD", std::vector<std::string>(48, "-99999"), 1, "MQ=4, INTERP=1, ITRAD=7, NERFA=1"),
         "NO OBSERVATION IS PRESENT"},
        {"Title", record("A*B", first(48), 1, fixed("NPRED=24, NERFA=1")), "ERROR IN THE TITLE"},
        {"FixedRegressionCoefficients", record("BAD", first(48), 1, fixed("IREG=-1, RG=0.1, ITRAD=7, NERFA=1")),
         "IREG = -1 FIXES 1 REGRESSION COEFFICIENTS"},
        {"UserOutlierOutside",
         record("BAD", first(48), 1, fixed("IREG=1, NPRED=24, NERFA=1"), " $REG IUSER=2, NSER=1 $\n50 LS\n"),
         "THE USER OUTLIER AT OBSERVATION 50"},
        {"RegBlockReadPast", record("BAD", first(48), 1, fixed("MQ=25, IREG=1, NPRED=24, NERFA=1"), kLevelShift),
         "MQ = 25 OUTSIDE"},
        // Refused in the modelling, after its files were opened and its
        // regression set up: seven trading-day regressors on the last seven
        // months of 1952 (no February) are dependent.
        {"RankDeficientRegression",
         record("BAD", first(48), 1, fixed("ITRAD=7, INTD1=42, INTD2=48, NPRED=24, NERFA=1")),
         "DESIGN MATRIX NOT OF FULL COLUMN RANK"},
        // The same with a missing observation, Easter and a user level shift:
        // the refused series has set up missing-observation and user
        // regressors before it is refused.
        {"RankDeficientWithRegressors",
         record("BAD", with_value(first(48), 10, "-99999"), 1,
                fixed("ITRAD=7, INTD1=42, INTD2=48, IEAST=1, INTERP=2, IREG=1, NPRED=24, NERFA=1"), kLevelShift),
         "DESIGN MATRIX NOT OF FULL COLUMN RANK"},
        {"RankDeficientAutomatic",
         record("BAD", first(48), 1, "RSA=0, INIC=3, IDIF=3, ITRAD=7, INTD1=42, INTD2=48, NPRED=24, NERFA=1"),
         "DESIGN MATRIX NOT OF FULL COLUMN RANK"},
    };
    return t;
}

// The files of a run that belong to the series `name` (listing, plot-data
// and forecast files: their names start with the title's first word), and
// the hand-over file, by their paths.
std::map<std::string, std::string> files_of(const test_support::TempFolder& dir, const std::string& name) {
    std::map<std::string, std::string> r;
    for (const auto& e : fs::recursive_directory_iterator(dir.path())) {
        if (!e.is_regular_file()) continue;
        const std::string base = e.path().filename().string();
        const std::string rel = fs::relative(e.path(), dir.path()).string();
        const bool own = base.rfind(name, 0) == 0 &&
                         (base.size() == name.size() || base[name.size()] == ' ' || base[name.size()] == '.');
        if (own || base == "NERFA.ITR") r[rel] = dir.read(rel);
    }
    return r;
}

struct RunFiles {
    test_support::RunResult result;
    std::map<std::string, std::string> files;
};

RunFiles run(const std::string& input, const std::string& name) {
    test_support::TempFolder dir;
    dir.create_zevro_folders();
    dir.write("SERIE", input);
    RunFiles r;
    r.result = test_support::run_program(ZEVRO_EXE);
    r.files = files_of(dir, name);
    return r;
}

class ZevroAfterRefusal : public ::testing::TestWithParam<Kind> {};

TEST_P(ZevroAfterRefusal, TheNextSeriesGetsWhatItGetsAlone) {
    const Kind& k = GetParam();
    for (int which = 0; which < 2; ++which) {
        const std::string name = which == 0 ? "NEXT" : "NEXTM";
        const RunFiles alone = run(good_series(which), name);
        ASSERT_EQ(alone.result.status, 0) << alone.result.output;
        ASSERT_EQ(alone.result.output.find("NOT TREATED"), std::string::npos) << alone.result.output;
        ASSERT_TRUE(alone.files.count("OUTPUT/" + name + ".ZVR")) << name;
        ASSERT_TRUE(alone.files.count("NERFA.ITR")) << name;

        const RunFiles after = run(k.series + good_series(which), name);
        ASSERT_EQ(after.result.status, 0) << after.result.output;
        const std::vector<std::string> out = test_support::lines_of(after.result.output);
        // The bad series is refused with its reason ...
        const auto refused = std::find_if(out.begin(), out.end(), [](const std::string& l) {
            return l.rfind("      THE SERIES IS NOT TREATED : ", 0) == 0;
        });
        ASSERT_NE(refused, out.end()) << after.result.output;
        ASSERT_NE(refused, out.begin());
        EXPECT_EQ((refused - 1)->rfind("      " + std::string(k.reason), 0), 0u) << *(refused - 1);
        EXPECT_EQ(std::count_if(out.begin(), out.end(),
                                [](const std::string& l) { return l.find("NOT TREATED") != std::string::npos; }),
                  1)
            << after.result.output;
        // ... and the good series gets the same files, byte for byte.
        std::vector<std::string> names_alone, names_after;
        for (const auto& [path, text] : alone.files) names_alone.push_back(path);
        for (const auto& [path, text] : after.files) names_after.push_back(path);
        EXPECT_EQ(names_after, names_alone) << name;
        for (const auto& [path, text] : alone.files) {
            const auto it = after.files.find(path);
            if (it == after.files.end()) continue;
            EXPECT_TRUE(it->second == text) << name << ": " << path << " differs after the refused series";
        }
    }
}

INSTANTIATE_TEST_SUITE_P(EveryKind, ZevroAfterRefusal, ::testing::ValuesIn(kinds()),
                         [](const ::testing::TestParamInfo<Kind>& i) { return std::string(i.param.name); });

}  // namespace
