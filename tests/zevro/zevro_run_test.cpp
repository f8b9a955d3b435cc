// End-to-end runs of the built program: the series loop under each ITER, the
// title check, the input errors and the stop texts, as a user sees them.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <regex>
#include <string>
#include <vector>

#include "tests/support/run_program.hpp"
#include "tests/support/temp_folder.hpp"

namespace {

namespace fs = std::filesystem;
using test_support::lines_of;

// A series record: title, count line, n values (100, 101, ...), then the block.
std::string record(const std::string& title, int n, const std::string& block = "", int year = 1990, int period = 1) {
    std::string s = title + "\n" + std::to_string(n) + " " + std::to_string(year) + " " + std::to_string(period) + "\n";
    for (int t = 0; t < n; ++t) s += std::to_string(100 + t % 17 + t / 3) + ((t % 10 == 9) ? "\n" : " ");
    s += "\n";
    if (!block.empty()) s += block + "\n";
    return s;
}

bool contains(const std::vector<std::string>& lines, const std::string& line) {
    return std::find(lines.begin(), lines.end(), line) != lines.end();
}

int count_of(const std::vector<std::string>& lines, const std::string& line) {
    return static_cast<int>(std::count(lines.begin(), lines.end(), line));
}

class ZevroRun : public ::testing::Test {
protected:
    ZevroRun() {
        dir.create_zevro_folders();
    }
    test_support::RunResult run(const std::string& input, const std::vector<std::string>& args = {}) {
        dir.write("SERIE", input);
        return test_support::run_program(ZEVRO_EXE, args);
    }
    std::vector<std::string> listing(const std::string& name) { return lines_of(dir.read("OUTPUT/" + name)); }
    bool exists(const std::string& name) { return fs::exists(dir.path() / name); }

    test_support::TempFolder dir;
};

TEST_F(ZevroRun, Iter0TreatsTheFirstSeriesOnly) {
    auto r = run(record("FIRST SERIES", 36, " $INPUT $") + record("SECOND SERIES", 36, " $INPUT $"));
    EXPECT_EQ(r.status, 0);
    auto out = lines_of(r.output);
    EXPECT_TRUE(contains(out, " FIRST SERIES" + std::string(72 - 12, ' ')));
    EXPECT_EQ(r.output.find("SECOND"), std::string::npos);
    EXPECT_EQ(out.back(), "PROCESSING COMPLETED");
    auto lst = listing("FIRST.ZVR");
    EXPECT_TRUE(contains(lst, " ZEVRO: LINEAR MODELS WITH ARIMA NOISE FOR ECONOMIC TIME SERIES."));
    EXPECT_TRUE(contains(lst, " SERIES TITLE=FIRST SERIES" + std::string(60, ' ')));
    ASSERT_FALSE(lst.empty());
    EXPECT_EQ(lst.back().substr(0, 18), "  ELAPSED TIME IS ");
    EXPECT_EQ(lst.back().size(), 18u + 12u + 2u);
    EXPECT_FALSE(exists("OUTPUT/SECOND.ZVR"));
}

TEST_F(ZevroRun, Iter1WritesOneListingPerModel) {
    auto r = run(record("ONE SERIES", 36, " $INPUT ITER=1 $") + " $INPUT MQ=4 $\n $INPUT $\n");
    EXPECT_EQ(r.status, 0);
    for (const char* name : {"MODEL1.ZVR", "MODEL2.ZVR", "MODEL3.ZVR"}) EXPECT_TRUE(exists(std::string("OUTPUT/") + name)) << name;
    EXPECT_FALSE(exists("OUTPUT/MODEL4.ZVR"));
    EXPECT_TRUE(contains(listing("MODEL2.ZVR"), " SERIES TITLE=MODEL2" + std::string(66, ' ')));
    EXPECT_EQ(lines_of(r.output).back(), "PROCESSING COMPLETED");
}

TEST_F(ZevroRun, Iter2TreatsEverySeriesWithTheFirstBlockAsRead) {
    // RSA 2 with MQ 6 is mended (and reported) for each series anew.
    auto r = run(record("ALPHA", 36, " $INPUT ITER=2, MQ=6, RSA=2 $") + record("BETA", 36) + record("GAMMA", 36));
    EXPECT_EQ(r.status, 0);
    for (const char* name : {"ALPHA.ZVR", "BETA.ZVR", "GAMMA.ZVR"}) {
        auto lst = listing(name);
        EXPECT_TRUE(contains(lst, "   SERIES, RSA SET EQUAL TO 1")) << name;
        EXPECT_TRUE(contains(lst, " SERIES TITLE=" + std::string(name).substr(0, std::string(name).find('.')) +
                                      std::string(72 - std::string(name).find('.'), ' ')))
            << name;
    }
}

TEST_F(ZevroRun, Iter3KeepsIterWhenALaterBlockOmitsIt) {
    auto r = run(record("ALPHA", 36, " $INPUT ITER=3 $") + record("BETA", 36, " $INPUT $") + record("GAMMA", 36, " $INPUT $"));
    EXPECT_EQ(r.status, 0);
    for (const char* name : {"ALPHA.ZVR", "BETA.ZVR", "GAMMA.ZVR"}) EXPECT_TRUE(exists(std::string("OUTPUT/") + name)) << name;
    EXPECT_TRUE(exists("GRAPH/SERIES/GRAPH.LST"));
    EXPECT_TRUE(exists("GRAPH/FORECAST/GRAPH.LST"));
    EXPECT_TRUE(exists("NERFA.ITR"));
}

TEST_F(ZevroRun, OtherIterValuesEndAfterTheFirstSeries) {
    auto r = run(record("ALPHA", 36, " $INPUT ITER=5 $") + record("BETA", 36, " $INPUT $"));
    EXPECT_EQ(r.status, 0);
    EXPECT_TRUE(exists("OUTPUT/ALPHA.ZVR"));
    EXPECT_FALSE(exists("OUTPUT/BETA.ZVR"));
}

TEST_F(ZevroRun, TitleWordsNameTheListing) {
    auto r = run(record("  EXPORTSTOTAL OF GOODS", 36, " $INPUT $"));
    EXPECT_EQ(r.status, 0);
    EXPECT_TRUE(exists("OUTPUT/EXPORTST.ZVR"));
}

TEST_F(ZevroRun, AnInvalidTitleWordRefusesItsSeries) {
    for (const char* title : {"A/B SERIES", "AB/", "X:Y"}) {
        auto r = run(record(title, 36, " $INPUT ITER=3 $") + record("NEXT", 36, " $INPUT $"));
        EXPECT_EQ(r.status, 0) << title;
        auto out = lines_of(r.output);
        EXPECT_TRUE(contains(out, "      ERROR IN THE TITLE: THE FIRST 8 NON_BLANK CHARACTERS ARE NOT A VALID DOS "
                                  "FILENAME (THE CHARACTERS \"\\/[]<>+=;,*?: ARE INVALID)"))
            << title;
        EXPECT_TRUE(exists("OUTPUT/NEXT.ZVR"));
        EXPECT_EQ(out.back(), "PROCESSING COMPLETED");
    }
    // The slash as ninth character of the word is not part of the name.
    auto r = run(record("ABCDEFGH/", 36, " $INPUT $"));
    EXPECT_EQ(r.status, 0);
    EXPECT_TRUE(exists("OUTPUT/ABCDEFGH.ZVR"));
}

TEST_F(ZevroRun, ASeriesLongerThan625IsRefusedAndTheNextIsTreated) {
    auto r = run(record("LONG", 626, " $INPUT ITER=3 $") + record("NEXT", 36, " $INPUT $"));
    EXPECT_EQ(r.status, 0);
    auto out = lines_of(r.output);
    EXPECT_TRUE(contains(out, "      SERIES LENGTH 626 SHOULD NOT BE GREATER THAN 625"));
    EXPECT_TRUE(contains(out, "      THE SERIES IS NOT TREATED : LONG" + std::string(68, ' ')));
    EXPECT_TRUE(exists("OUTPUT/NEXT.ZVR"));
    EXPECT_EQ(out.back(), "PROCESSING COMPLETED");
    // 625 observations are accepted.
    EXPECT_EQ(run(record("LONG", 625, " $INPUT $")).status, 0);
}

TEST_F(ZevroRun, ARecordThatEndsTheInputIsReported) {
    // Ten values announced, five given: the input ends, with a warning.
    auto r = run(record("FIRST", 36, " $INPUT ITER=3 $") + "SHORT\n10 1990 1\n1 2 3 4 5\n");
    EXPECT_EQ(r.status, 0);
    auto out = lines_of(r.output);
    EXPECT_TRUE(contains(out, "    WARNING : POSSIBLE ERROR IN INPUT FILE"));
    EXPECT_TRUE(contains(out, "              SHORT" + std::string(67, ' ')));
    EXPECT_EQ(out.back(), "PROCESSING COMPLETED");
}

TEST_F(ZevroRun, AValueThatIsNotANumberInALaterSeriesStopsTheRunWithItsRecord) {
    // Ten values announced and nine before the block: the records after
    // "1 2 X 4 5" cannot be told apart (values, block or the next title), so
    // the run stops with status 1 and names the record and the series; the
    // series before it is treated.
    const std::string bad = "BADVAL\n10 1990 1\n1 2 X 4 5\n6 7 8 9\n $INPUT $\n";
    for (const std::string& first : {record("FIRST", 36, " $INPUT ITER=3 $"), std::string()}) {
        SCOPED_TRACE(first.empty() ? "first series" : "second series");
        auto r = run(first.empty() ? bad + record("NEXT", 36, " $INPUT $")
                                   : first + bad + record("NEXT", 36, " $INPUT $"));
        EXPECT_EQ(r.status, 1);
        auto out = lines_of(r.output);
        if (first.empty()) {
            EXPECT_TRUE(contains(out, " FIRST RECORD THAT COULD NOT BE READ: \"1 2 X 4 5\""));
            continue;
        }
        EXPECT_TRUE(contains(out, " INPUT ERROR: A VALUE OF THE SERIES IS NOT A NUMBER"));
        EXPECT_TRUE(contains(out, " RECORD: \"1 2 X 4 5\""));
        EXPECT_TRUE(contains(out, "      FOR THE SERIES : BADVAL" + std::string(66, ' ')));
        EXPECT_FALSE(contains(out, "              PLEASE CHECK SERIES LENGTH"));
        EXPECT_TRUE(exists("OUTPUT/FIRST.ZVR"));
        EXPECT_FALSE(exists("OUTPUT/NEXT.ZVR"));
    }
}

TEST_F(ZevroRun, AnUnreadableBlockAbortsTheRun) {
    auto r = run(record("ALPHA", 36, " $INPUT NOSERIE=1 $"));
    EXPECT_EQ(r.status, 1);
    auto out = lines_of(r.output);
    EXPECT_TRUE(contains(out, "      ERROR IN THE NAMELIST \"INPUT\" "));
    EXPECT_TRUE(contains(out, "      FOR THE SERIES : ALPHA" + std::string(67, ' ')));
    EXPECT_EQ(out.back(), "PROGRAM ABORTED");
}

TEST_F(ZevroRun, ABlockLeftOpenStopsAtTheMarkOfTheNextBlock) {
    // The first block is left open on its record; the block after an empty
    // record would otherwise be taken into it (ITER=3 lost, the series after
    // it never read). The run stops with the report of an unreadable block
    // that names the mark; the good series after it are not treated.
    auto r = run(record("ALPHA", 36, " $INPUT P=1,\n\n $INPUT ITER=3 $") + record("BETA", 36, " $INPUT ITER=3 $"));
    EXPECT_EQ(r.status, 1);
    auto out = lines_of(r.output);
    EXPECT_TRUE(contains(out, "      ERROR IN THE NAMELIST \"INPUT\" "));
    EXPECT_TRUE(contains(out, "      OPENING MARK OF A BLOCK BEFORE THE CLOSE \"$INPUT\""));
    EXPECT_TRUE(contains(out, "      FOR THE SERIES : ALPHA" + std::string(67, ' ')));
    EXPECT_EQ(out.back(), "PROGRAM ABORTED");
    EXPECT_FALSE(exists("OUTPUT/BETA.ZVR"));
}

TEST_F(ZevroRun, ARefusedFirstSeriesLeavesTheRegressionTableToTheNext) {
    // -t writes one VARTABLE.ZVR row per observation of each treated series
    // (NPRED 0). A first series refused as it is read (mostly zero, or a
    // value that is not a number) must not keep the table from opening: the
    // two good series after it get the rows they get without it, 36 + 40.
    const std::string goods = record("ALPHA", 36, " $INPUT ITER=3 $") + record("BETA", 40, " $INPUT ITER=3 $");
    ASSERT_EQ(run(goods, {"-t"}).status, 0);
    const std::vector<std::string> alone = listing("VARTABLE.ZVR");
    ASSERT_EQ(alone.size(), 36u + 40u);

    std::string zeros = "ZEROS\n12 1990 1\n0 0 0 0 0 0 0 0 1 2 3 4\n $INPUT ITER=3 $\n";
    std::string not_a_number = record("BADVAL", 36, " $INPUT ITER=3 $");
    not_a_number.replace(not_a_number.find("\n100 ") + 1, 3, "1O0");
    for (const std::string& bad : {zeros, not_a_number}) {
        SCOPED_TRACE(bad.substr(0, bad.find('\n')));
        fs::remove("OUTPUT/VARTABLE.ZVR");
        auto r = run(bad + goods, {"-t"});
        EXPECT_EQ(r.status, 0);
        EXPECT_NE(r.output.find("THE SERIES IS NOT TREATED"), std::string::npos);
        ASSERT_TRUE(exists("OUTPUT/VARTABLE.ZVR"));
        EXPECT_EQ(listing("VARTABLE.ZVR"), alone);
    }
}

TEST_F(ZevroRun, AMissingInputFileEndsTheRunWithoutAListing) {
    auto r = test_support::run_program(ZEVRO_EXE, {"-i", "NOSUCH"});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(lines_of(r.output).back(), "PROCESSING COMPLETED");
    EXPECT_TRUE(fs::is_empty("OUTPUT"));
    // The console says why nothing was treated.
    EXPECT_EQ(lines_of(r.output).front(), " THERE IS NO INPUT FILE NOSUCH");
}

TEST_F(ZevroRun, SwitchesNameTheFilesAndSilenceTheConsole) {
    fs::create_directories("OUT2");
    dir.write("MYDATA.TXT", record("ALPHA", 36, " $INPUT $"));
    auto r = test_support::run_program(ZEVRO_EXE, {"-i", "MYDATA.TXT", "-o", "OUT2", "-s"});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.output, "PROCESSING COMPLETED\n");
    EXPECT_TRUE(exists("OUT2/ALPHA.ZVR"));
}

TEST_F(ZevroRun, OneListingForTheRunWithOF) {
    auto r = run(record("ALPHA", 36, " $INPUT ITER=3 $") + record("BETA", 36, " $INPUT $"), {"-OF", "RUN1"});
    EXPECT_EQ(r.status, 0);
    EXPECT_TRUE(exists("OUTPUT/RUN1.ZVR"));
    EXPECT_TRUE(exists("OUTPUT/RUN1.CMP"));
    EXPECT_FALSE(exists("OUTPUT/ALPHA.ZVR"));
    auto lst = listing("RUN1.ZVR");
    EXPECT_EQ(count_of(lst, " ZEVRO: LINEAR MODELS WITH ARIMA NOISE FOR ECONOMIC TIME SERIES."), 1);
    EXPECT_TRUE(contains(lst, " SERIES TITLE=BETA" + std::string(68, ' ')));
}

TEST_F(ZevroRun, AListingThatCannotBeCreatedIsReported) {
    auto r = run(record("ALPHA", 36, " $INPUT $"), {"-o", "NOFOLDER"});
    EXPECT_EQ(r.status, 0);
    EXPECT_NE(r.output.find("WARNING: CANNOT OPEN FILE NOFOLDER\\ALPHA.ZVR"), std::string::npos);
    EXPECT_FALSE(exists("NOFOLDER"));
}

TEST_F(ZevroRun, EveryModelOfAnIter1RunStartsFromTheSeriesAsRead) {
    // NBACK -1 holds back one observation of the 36 for each model, never two.
    auto r = run(record("ONE", 36, " $INPUT ITER=1, NBACK=-1 $") + " $INPUT NBACK=-1 $\n $INPUT NBACK=-1 $\n");
    EXPECT_EQ(r.status, 0);
    for (const char* name : {"MODEL1.ZVR", "MODEL2.ZVR", "MODEL3.ZVR"})
        EXPECT_TRUE(contains(listing(name), " NUMBER OF OBSERVATIONS CHANGED TO:  35")) << name;
}

TEST_F(ZevroRun, KeyCombinationsThatCannotBeMendedRefuseOnlyTheirSeries) {
    // INIT 2 with IDIF 0 asks for INIC 1; the series gets no model, the next one does.
    auto r = run(record("ALPHA", 36, " $INPUT ITER=3, INIT=2, INIC=3 $") + record("BETA", 36, " $INPUT $"));
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(lines_of(r.output).back(), "PROCESSING COMPLETED");
    EXPECT_TRUE(contains(lines_of(r.output), "      IF INIT = 2, INIC SHOULD BE ONE"));
    auto lst = listing("ALPHA.ZVR");
    EXPECT_TRUE(contains(lst, "IF INIT = 2, INIC SHOULD BE ONE"));
    EXPECT_TRUE(exists("OUTPUT/BETA.ZVR"));
}

TEST_F(ZevroRun, TooManyForecastsForTheArraysRefuseTheSeries) {
    auto r = run(record("ALPHA", 600, " $INPUT ITER=3, NPRED=90 $") + record("BETA", 36, " $INPUT $"));
    EXPECT_EQ(r.status, 0);
    auto lst = listing("ALPHA.ZVR");
    EXPECT_TRUE(contains(lst, " SERIES LENGTH PLUS NPRED SHOULD NOT BE GREATER THAN "));
    EXPECT_TRUE(contains(lst, "689"));
    EXPECT_TRUE(contains(lines_of(r.output), "      SERIES LENGTH 600 PLUS NPRED 90 SHOULD NOT BE GREATER THAN 689"));
    EXPECT_TRUE(exists("OUTPUT/BETA.ZVR"));
}

TEST_F(ZevroRun, RegBlocksOfASeriesWithoutRegressorsDoNotEndUpAsTheNextTitle) {
    // A short series loses its regressors; a series with too many missing
    // values is dropped. Their REG blocks must not be read as the next record.
    const std::string reg = " $REG ISEQ=1 $\n 3 2\n";
    std::string missing = "MISSING\n60 1990 1\n";
    for (int t = 1; t <= 60; ++t) missing += (t >= 10 && t < 41) ? "-99999 " : "100 ";
    missing += "\n $INPUT IREG=1 $\n" + reg;
    auto r = run(record("ALPHA", 36, " $INPUT ITER=3 $") + record("SHORT", 15, " $INPUT IREG=1 $") + reg +
                 missing + record("BETA", 36, " $INPUT $"));
    EXPECT_EQ(r.status, 0) << r.output;
    EXPECT_TRUE(contains(listing("SHORT.ZVR"), " THIS IS A SHORT SERIES. THE FOLLOWING "));
    EXPECT_TRUE(contains(listing("MISSING.ZVR"), "CANNOT BE GREATER THAN  31"));
    EXPECT_TRUE(exists("OUTPUT/BETA.ZVR"));
    EXPECT_EQ(lines_of(r.output).back(), "PROCESSING COMPLETED");
}

TEST_F(ZevroRun, RegBlocksAnnouncedByANegativeIregArePassedOverToo) {
    // IREG -32 fixes 32 coefficients (RG, 0.1 each): with IMEAN 0 and INTERP 2
    // those of the 31 missing-observation regressors and of one user variable,
    // whose REG block follows. The series is dropped for too many missing
    // values; its REG block must still not be read as the next title.
    std::string missing = "MISSING\n60 1990 1\n";
    for (int t = 1; t <= 60; ++t) missing += (t >= 10 && t < 41) ? "-99999 " : "100 ";
    missing += "\n $INPUT IREG=-32, IMEAN=0, INTERP=2 $\n $REG ISEQ=1 $\n 3 2\n";
    auto r = run(record("ALPHA", 36, " $INPUT ITER=3 $") + missing + record("BETA", 36, " $INPUT $"));
    EXPECT_EQ(r.status, 0) << r.output;
    EXPECT_TRUE(contains(listing("MISSING.ZVR"), "CANNOT BE GREATER THAN  31"));
    // The console says why the series was dropped.
    EXPECT_TRUE(contains(lines_of(r.output), "CANNOT BE GREATER THAN  31"));
    EXPECT_TRUE(exists("OUTPUT/BETA.ZVR"));
    EXPECT_EQ(r.output.find(" $REG"), std::string::npos);
    EXPECT_EQ(lines_of(r.output).back(), "PROCESSING COMPLETED");
}

TEST_F(ZevroRun, OutMinus1WritesTheRunTables) {
    // One search of the key-default model (0,1,1)(0,1,1), VA 3.00 for a monthly
    // series of at most 50 observations. 23 differenced values are too few
    // residuals for the diagnostics (at most 2 MQ - 1), so the statistics stay
    // zero and both p-values 1. The estimates themselves are tested with the
    // estimation; here only the layout of their row matters.
    auto r = run(record("ALPHA", 36, " $INPUT OUT=-1 $"));
    EXPECT_EQ(r.status, 0);
    for (const char* name : {"TABLE.ZVR", "NUMRES1.ZVR", "NUMRES2.ZVR"}) EXPECT_TRUE(exists(std::string("OUTPUT/") + name)) << name;
    auto table = listing("TABLE.ZVR");
    ASSERT_EQ(table.size(), 6u);
    EXPECT_EQ(table[0].substr(0, 28), "ALPHA (0,1,1)(0,1,1) REG=  0");
    EXPECT_EQ(table[1], "    1 PLBOX= 1.000 PNT= 1.000 TVM=  0.00 DW=  0.00 RSD=     0.0000000");
    EXPECT_EQ(table[2], "      NZ= 36 MQ= 12 VA=   3.00 IPASS=  0 IMARQ=  1");
    EXPECT_EQ(table[3], "NUMBER OF SERIES TREATED:    1");
    EXPECT_EQ(table[4], "");
    EXPECT_EQ(table[5].substr(0, 18), "  ELAPSED TIME IS ");
    EXPECT_EQ(table[5].size(), 18u + 12u + 2u);
    EXPECT_EQ(table[5].substr(30), " \"");
    auto numres1 = listing("NUMRES1.ZVR");
    ASSERT_EQ(numres1.size(), 1u);
    EXPECT_EQ(numres1[0].substr(0, 5), "    1");
    EXPECT_EQ(numres1[0].substr(13, 5), "   36");
    EXPECT_EQ(numres1[0].substr(numres1[0].size() - 30), "    0.0000    1.0000    1.0000");
    auto numres2 = listing("NUMRES2.ZVR");
    ASSERT_EQ(numres2.size(), 1u);
    // I5 and eight F9.4 fields: no AR coefficients, the two MA estimates.
    EXPECT_TRUE(std::regex_match(numres2[0], std::regex("    1(   0\\.0000){4}  -?0\\.\\d{4}(   0\\.0000){2}  -?0\\.\\d{4}")))
        << numres2[0];
    EXPECT_FALSE(exists("OUTPUT/MATRIX.M"));
    EXPECT_FALSE(exists("OUTPUT/VARTABLE.ZVR"));
}

TEST_F(ZevroRun, EverySeriesAddsItsRowsToTheRunTables) {
    // Two series under ITER 3, SIMUL 1 in both blocks, -t: one block of rows
    // per series; MATRIX.M shows NZ as read, VARTABLE.ZVR a row per observation.
    auto r = run(record("ALPHA", 36, " $INPUT ITER=3, OUT=-1, SIMUL=1 $") + record("BETA", 40, " $INPUT SIMUL=1 $"), {"-t"});
    EXPECT_EQ(r.status, 0);
    auto table = listing("TABLE.ZVR");
    ASSERT_EQ(table.size(), 9u);
    EXPECT_EQ(table[3].substr(0, 27), "BETA (0,1,1)(0,1,1) REG=  0");
    EXPECT_EQ(table[4].substr(0, 5), "    2");
    EXPECT_EQ(table[6], "NUMBER OF SERIES TREATED:    2");
    EXPECT_EQ(listing("NUMRES1.ZVR").size(), 2u);
    EXPECT_EQ(listing("NUMRES2.ZVR").size(), 2u);
    auto matrix = listing("MATRIX.M");
    ASSERT_EQ(matrix.size(), 2u);
    EXPECT_EQ(matrix[0].substr(12, 5), "   36");
    EXPECT_EQ(matrix[1].substr(12, 5), "   40");
    EXPECT_EQ(listing("VARTABLE.ZVR").size(), 36u + 40u);
}

TEST_F(ZevroRun, TheForecastErrorTestEndsWithItsReport) {
    // KLUDAR 1: every series with the saved first block, the last observation
    // of each held back and forecast: two standardised errors under the
    // thresholds of the default SENS 1, headed by the input file name.
    auto r = run(record("ALPHA", 36, " $INPUT KLUDAR=1 $") + record("BETA", 40));
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(lines_of(r.output).back(), "PROCESSING COMPLETED");
    auto report = listing("LIST.ZVR");
    ASSERT_GE(report.size(), 20u);
    EXPECT_EQ(report[0], "  SERIE" + std::string(75, ' '));
    EXPECT_EQ(report[1], "     2  K1=         3.900      K2=         4.420    ");
    EXPECT_EQ(report[4], "  Likely = ");
    EXPECT_TRUE(contains(report, "  NDP Exception = "));
}

}  // namespace
