// The built GOLVA on models and series imported from ZEVRO and NERFA
// listings (the fixtures of tests/data/golva/import).
//
// Reference of the filtered values: import/import_chain_reference.py
// (python3, numpy/scipy): the linearised series of the ZEVRO run in logs,
// extended by 300 forecasts and backcasts of the imported model (0,1,1)(0,1,1)
// with MA1 -0.11817 and MA2 -0.48308, then the tangent filter of order 4 and
// cut-off 0.1 pi (scipy.signal.butter) forward and backward. The imported
// orders and coefficients are those the fixture listings print.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/golva/golva_run.hpp"

namespace {

using golva_test::find;
using golva_test::GolvaRun;

// A run folder with copies of the fixture folders named.
struct ImportRun : GolvaRun {
    explicit ImportRun(std::initializer_list<const char*> sets) {
        const std::filesystem::path data = std::filesystem::path(std::getenv("TEST_DATA_DIR")) / "golva" / "import";
        for (const char* s : sets)
            std::filesystem::copy(data / s, dir.path() / s, std::filesystem::copy_options::recursive);
    }
    // The first record that begins with text, or -1.
    int starting(const std::string& file, const std::string& text) const {
        const auto l = lines(file);
        for (int i = 0; i < static_cast<int>(l.size()); ++i)
            if (l[i].starts_with(text)) return i;
        return -1;
    }
};

// A series whose values come from an import (READMODE 3 and its folder line).
std::string imported(const std::string& title, const std::string& folder, const std::string& keys) {
    return title + "\n144 1949 1 3\n" + folder + "\n $INPUT " + keys + " $\n";
}

const std::string kTangent = "FILTER=2, XC=0.1, DI=4, MFREC=12, METHOD=1";

TEST(GolvaImportRun, ZevroAggregateModelFiltersTheLinearisedSeries) {
    ImportRun g({"zevro_auto"});
    const auto& r = g.run(imported("AIRLINE FROM ZEVRO", "zevro_auto",
                                   "READ='Y', COMP='AGGREGATE', PATH='zevro_auto\\AIRLINE.ZVR', LAM=0, " + kTangent));
    ASSERT_EQ(r.status, 0) << r.output;
    const auto glv = g.lines("OUTPUT/AIRLINE.GLV");
    const int model = find(glv, " ( 0, 1, 1)( 0, 1, 1)");
    ASSERT_GT(model, 0);
    EXPECT_EQ(glv[model + 3], " 1.0000000000000000 -0.11817000000000000");
    EXPECT_GT(find(glv, "TRANSFORMED SERIES (LOGARITHMS OF THE DATA) "), 0);
    const int seasonal = find(glv, "SEASONAL MA POLYNOMIAL:");
    ASSERT_GT(seasonal, 0);
    // The doubles nearest -0.11817 and -0.48308 to 17 digits (python "%.17g").
    EXPECT_EQ(glv[seasonal + 1], " 1.0000000000000000 -0.48308000000000001");

    const double want[] = {121.595759329904, 122.504565347114, 123.369411518239, 254.393293236298,
                           483.906985361586, 485.762224363265, 487.89951996259};
    const int at[] = {1, 2, 3, 72, 142, 143, 144};
    const auto dat = g.lines("GNUPLOT/AIRLINE.DAT");
    ASSERT_EQ(dat.size(), 144u);
    for (int i = 0; i < 7; ++i) {
        SCOPED_TRACE(at[i]);
        const std::string& l = dat[at[i] - 1];
        EXPECT_NEAR(std::log(std::stod(l.substr(l.find(' ', 1)))), std::log(want[i]), 1e-9);
    }
    // The first column is the imported series as read.
    EXPECT_NEAR(std::stod(dat[0]), 110.71693460512434, 1e-12);
    EXPECT_EQ(g.lines("SERIE.KUV")[0].substr(0, 8), "AIRLINE ");
}

TEST(GolvaImportRun, EveryBlockOfASeriesImportsAgainFromTheSameFolderLine) {
    ImportRun g({"zevro_auto"});
    const std::string keys = "READ='Y', COMP='AGGREGATE', PATH='zevro_auto\\AIRLINE.ZVR', LAM=0, " + kTangent;
    const auto& r = g.run(imported("AIRLINE", "zevro_auto", "ITER=1, " + keys) + " $INPUT " + keys + " $\n");
    ASSERT_EQ(r.status, 0) << r.output;
    // The folder line still names the folder for the second block: the
    // header records of the series file are not left in it.
    const auto first = g.lines("GNUPLOT/FILTER1.DAT");
    const auto second = g.lines("GNUPLOT/FILTER2.DAT");
    ASSERT_EQ(first.size(), 144u);
    EXPECT_EQ(second, first);
}

TEST(GolvaImportRun, AFailedImportIsReportedAndItsSeriesPassedOver) {
    ImportRun g({"zevro_reduced", "zevro_auto"});
    const std::string keys = ", LAM=0, ITER=3, " + kTangent;
    const auto& r = g.run(imported("MISSING", "zevro_auto",
                                   "READ='Y', COMP='AGGREGATE', PATH='NOSUCH.ZVR'" + keys) +
                          imported("REDUCED", "zevro_reduced",
                                   "READ='Y', COMP='AGGREGATE', PATH='zevro_reduced\\AIRLINE.ZVR'" + keys) +
                          imported("COMPLETE", "zevro_auto",
                                   "READ='Y', COMP='AGGREGATE', PATH='zevro_auto\\AIRLINE.ZVR'" + keys));
    ASSERT_EQ(r.status, 0) << r.output;
    const auto console = g.console();
    // What each listing lacks, on the console and in the series' listing.
    const std::string nosuch = "THE MODEL CANNOT BE IMPORTED FROM THE ZEVRO LISTING NOSUCH.ZVR: IT IS MISSING OR EMPTY.";
    const std::string reduced =
        "THE MODEL CANNOT BE IMPORTED FROM THE ZEVRO LISTING zevro_reduced\\AIRLINE.ZVR: IT ENDS BEFORE A RECORD "
        "BEGINNING \" MODEL PARAMETERS\". (ZEVRO WRITES IT ONLY IN ITS FULL LISTING, OUT=0, -1 OR -2.)";
    EXPECT_GE(find(console, "      " + nosuch), 0) << r.output;
    EXPECT_GE(find(console, "      " + reduced), 0) << r.output;
    const auto missing = g.lines("OUTPUT/MISSING.GLV");
    const int at = find(missing, " " + nosuch);
    ASSERT_GT(at, 0);
    EXPECT_EQ(missing[at + 1], " THE SERIES IS NOT FILTERED.");
    EXPECT_GT(find(g.lines("OUTPUT/REDUCED.GLV"), " " + reduced), 0);
    EXPECT_EQ(find(missing, " ORIGINAL SERIES "), -1);
    EXPECT_TRUE(g.lines("GNUPLOT/MISSING.DAT").empty());
    EXPECT_TRUE(g.lines("GNUPLOT/REDUCED.DAT").empty());
    // Only the third series reaches SERIE.KUV and SERIE.YOX.
    const auto kuv = g.lines("SERIE.KUV");
    ASSERT_FALSE(kuv.empty());
    EXPECT_EQ(kuv[0].substr(0, 8), "COMPLETE");
    for (const auto& l : kuv) {
        EXPECT_FALSE(l.starts_with("MISSING"));
        EXPECT_FALSE(l.starts_with("REDUCED"));
    }
    EXPECT_EQ(g.lines("SERIE.YOX").size(), 1u);
    EXPECT_EQ(g.lines("GNUPLOT/COMPLETE.DAT").size(), 144u);
}

TEST(GolvaImportRun, NerfaTrendCycleModelWithoutSeasonalPart) {
    ImportRun g({"nerfa_trend", "zevro_auto"});
    // NERFA's run does not write the component series yet: the observed
    // series of the ZEVRO run stands in for TRFIN.T (both have six header
    // records).
    std::filesystem::create_directory(g.dir.path() / "nerfa_trend" / "SERIES");
    std::filesystem::copy_file(g.dir.path() / "zevro_auto" / "SERIES" / "XORIGT.T",
                               g.dir.path() / "nerfa_trend" / "SERIES" / "TRFIN.T");
    const auto& r = g.run(imported("TREND FROM NERFA", "nerfa_trend",
                                   "READ='y', COMP='trend', PATH='nerfa_trend\\TREND.NRF', MQ=12, BD=1, BQ=1, " +
                                       kTangent));
    ASSERT_EQ(r.status, 0) << r.output;
    const auto glv = g.lines("OUTPUT/TREND.GLV");
    // MQ 1: no seasonal orders; the whole numerator of the listing.
    const int model = find(glv, " ( 1, 2, 3)");
    ASSERT_GT(model, 0) << r.output;
    EXPECT_EQ(glv[model + 3], " 1.0000000000000000 -0.69999999999999996");
    EXPECT_EQ(glv[model + 5],
              " 1.0000000000000000 -0.39695255256378181 -0.97660694448402796 0.42034560807975335");
    EXPECT_EQ(find(glv, "SEASONAL MA POLYNOMIAL:"), -1);
    EXPECT_EQ(g.lines("GNUPLOT/TREND.DAT").size(), 144u);
    EXPECT_FALSE(g.lines("SERIE.KUV").empty());
}

TEST(GolvaImportRun, NerfaTransitoryThatCannotBeFilteredIsPassedOver) {
    struct Case {
        const char* set;
        const char* path;
        std::vector<std::string> lines;
        std::string reason;  // its console line
    };
    const Case cases[] = {
        {"nerfa_trend", "nerfa_trend\\TREND.NRF",
         {"THERE IS NO TRANSITORY COMPONENT IN THE", "NERFA OUTPUT nerfa_trend\\TREND.NRF"},
         "      THERE IS NO TRANSITORY COMPONENT IN THE NERFA OUTPUT nerfa_trend\\TREND.NRF."},
        {"nerfa_nonstationary", "nerfa_nonstationary\\YEARLY.NRF",
         {"THERE IS A NON-STATIONARY AUTOREGRESSIVE", "PART IN THE TRANSITORY COMPONENT:       ",
          "FORECASTS CANNOT BE COMPUTED BY GOLVA"},
         "      THE TRANSITORY COMPONENT HAS A NON-STATIONARY AUTOREGRESSIVE PART: GOLVA CANNOT FORECAST IT."},
    };
    // The series after it: the airline passengers given directly.
    std::string next = "NEXT\n144 1949 1 1\n";
    for (int v : golva_test::kAir) next += std::to_string(v) + "\n";
    next += " $INPUT ITER=3, " + kTangent + " $\n";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.set);
        ImportRun g({c.set});
        const auto& r = g.run(imported("CYCLE", c.set,
                                       std::string("ITER=3, READ='Y', COMP='TRANSITORY', PATH='") + c.path + "', " +
                                           kTangent) +
                              next);
        EXPECT_EQ(r.status, 0);
        const int at = g.starting("OUTPUT/CYCLE.GLV", c.lines[0]);
        ASSERT_GT(at, 0);
        const auto glv = g.lines("OUTPUT/CYCLE.GLV");
        for (std::size_t i = 1; i < c.lines.size(); ++i) EXPECT_TRUE(glv[at + i].starts_with(c.lines[i])) << i;
        EXPECT_EQ(glv[at + c.lines.size()], " THE SERIES IS NOT FILTERED.");
        const std::vector<std::string> want = {" CYCLE" + std::string(67, ' '),
                                               c.reason,
                                               "      THE SERIES IS NOT FILTERED (NO BLOCK IN SERIE.KUV) : CYCLE",
                                               " NEXT" + std::string(68, ' '),
                                               "",
                                               "      1 SERIES WAS NOT FILTERED (SEE ABOVE).",
                                               "PROCESSING COMPLETED"};
        EXPECT_EQ(g.console(), want);
        // The series after it is filtered and handed on: its 12 years alone.
        const auto kuv = g.lines("SERIE.KUV");
        ASSERT_EQ(kuv.size(), 14u);
        EXPECT_TRUE(kuv[0].starts_with("NEXT    "));
    }
}

}  // namespace
