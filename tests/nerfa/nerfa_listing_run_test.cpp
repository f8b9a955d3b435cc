// End-to-end: the head of NERFA's listings, its per-series files and lists,
// on ZEVRO's hand-over files (tests/data/nerfa) and on small inputs made by
// hand. Expected numbers: see NerfaCentring (numpy); the table fields are
// those values in F10.3.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/nerfa/support/nerfa_run.hpp"

namespace {

using Lines = std::vector<std::string>;
using nerfa_test::file_lines;
using nerfa_test::run_nerfa;
using test_support::TempFolder;
namespace fs = std::filesystem;

// Only blanks at the end go; leading blanks stay, because the expected records below count on
// them. The argument is a copy, so the caller's string is unchanged, and a line of blanks becomes
// empty.
std::string rtrim(std::string s) {
    while (!s.empty() && s.back() == ' ') s.pop_back();
    return s;
}

// Lets a test compare whole records without spelling out the blanks that pad them. The number and
// order of lines stay the same, so an index into the result is also an index into the file.
Lines trimmed(const Lines& lines) {
    Lines out;
    for (const auto& l : lines) out.push_back(rtrim(l));
    return out;
}

// The whole line must be equal, not just a part of it. The result is the zero-based index of the
// first match, or -1 when there is none, so tests ask for >= 0 to prove presence and compare two
// results to prove order.
long index_of(const Lines& lines, const std::string& line) {
    const auto it = std::find(lines.begin(), lines.end(), line);
    return it == lines.end() ? -1 : it - lines.begin();
}

// Counts lines that begin with the prefix. Searching backwards from position 0 can match only at
// position 0, so the same text further along a line is not counted.
long count(const Lines& lines, const std::string& prefix) {
    return std::count_if(lines.begin(), lines.end(), [&](const std::string& l) { return l.rfind(prefix, 0) == 0; });
}

// Builds the input of one series: title, a record with count and start (period 1 of 1990), one
// value a line, then the INPUT block. With n = 4 and the default base the values are 101.000000 to
// 104.000000. The text ends with a newline, so several series can be joined with + into one file.
std::string series(const std::string& title, int n, const std::string& block, double base = 100.0) {
    std::string s = title + "\n  " + std::to_string(n) + "  1990   1\n";
    for (int i = 1; i <= n; ++i) s += " " + std::to_string(base + i) + "\n";
    return s + " $INPUT " + block + " $\n";
}

TEST(NerfaListingRun, HandOverFileOfTwoSeries) {
    TempFolder dir;
    nerfa_test::create_nerfa_folders(dir);
    dir.write("NERFA.ITR", nerfa_test::fixture("series_NERFA.ITR"));
    // Written before the run so that the check of GRAPH.LST below can tell a replaced list from
    // one that was kept or appended to: the names here are in upper case, the expected ones in
    // lower case.
    dir.write("GRAPH/SERIES/GRAPH.LST", "AIRLINE .SER\nUKDRIVER.SER\n");  // ZEVRO's list
    ASSERT_EQ(run_nerfa({"-i", "NERFA.ITR"}).status, 0);

    const Lines a = trimmed(file_lines(dir, "OUTPUT/AIRLINE.NRF"));
    EXPECT_GE(index_of(a, " SERIES TITLE: AIRLINE"), 0);
    EXPECT_GE(index_of(a, " PREADJUSTED WITH ZEVRO :  YES"), 0);
    EXPECT_GE(index_of(a, " METHOD: MAXIMUM LIKELIHOOD"), 0);
    EXPECT_GE(index_of(a, " NO OF OBSERVATIONS =144"), 0);
    const long u = index_of(a, " ORIGINAL UNCORRECTED SERIES (from ZEVRO)");
    const long f = index_of(a, " PREADJUSTMENT FACTORS");
    const long z = index_of(a, " ORIGINAL SERIES (Corrected by ZEVRO)");
    // These must be ASSERTs: the three indices are cast to an unsigned type below, and the -1 of a
    // missing heading would become a huge subscript. The chain also fixes the order of the three
    // tables.
    ASSERT_GT(u, 0);
    ASSERT_GT(f, u);
    ASSERT_GT(z, f);
    // The first row of this table stands four lines below its heading; the factor table needs
    // seven.
    EXPECT_EQ(a[static_cast<std::size_t>(u + 4)].substr(0, 25), " 1949     112.000   118.0");
    // Factors 100 u / z: 101.15193243016853, 99.99314185761534, 99.13276901757347, ...
    EXPECT_EQ(a[static_cast<std::size_t>(f + 7)].substr(0, 37), " 1949     101.152    99.993    99.133");
    // 144 monthly values fill 12 rows, so the last row is 11 below the first: 7 + 11 = 18. A row
    // has a label of 7 columns and then fields of 10, so the twelfth field starts at column 117,
    // and its 7 characters, set to the right, at 120.
    EXPECT_EQ(a[static_cast<std::size_t>(f + 18)].substr(120), "100.137");  // f(144) = 100.13726156272241
    // The corrected series with the centring's mean: 110.72452825092647, ..., 431.4078428531927.
    EXPECT_EQ(a[static_cast<std::size_t>(z + 4)].substr(0, 17), " 1949     110.725");
    // Last row again: 4 + 11 = 15 lines below the heading.
    EXPECT_EQ(a[static_cast<std::size_t>(z + 15)].substr(120), "431.408");
    const long note = index_of(a, "    DETERMINISTIC EFFECTS ASSIGNED TO THE IRREGULAR COMPONENT");
    ASSERT_GT(note, z);
    EXPECT_EQ(a[static_cast<std::size_t>(note + 1)], "    HAVE NOT BEEN CENTERED.");
    EXPECT_EQ(count(a, "    OVERALL MEAN OF CENTERED VARIABLES"), 0);
    // The centring gave the model a mean.
    EXPECT_EQ(count(a, "  EPSPHI=   2.000  HS=   1.500  IMEAN= 1  INIT= 2  IQM= 24  LAM= 0  M=36"), 1);

    const Lines k = trimmed(file_lines(dir, "OUTPUT/UKDRIVER.NRF"));
    EXPECT_GE(index_of(k, " SERIES TITLE: UKDRIVER"), 0);
    EXPECT_EQ(count(k, "    DETERMINISTIC EFFECTS"), 0);
    // The counterpart of AIRLINE: no centring note, and IMEAN stays 0. The prefix stops there
    // because the rest of the record is not under test.
    EXPECT_EQ(count(k, "  EPSPHI=   2.000  HS=   1.500  IMEAN= 0"), 1);

    // NERFA's list replaces ZEVRO's; the final components with ZEVRO's
    // effects add their per-series SA series and trend-cycle.
    EXPECT_EQ(file_lines(dir, "GRAPH/SERIES/GRAPH.LST"),
              (Lines{"airline.ser ", "airline.sa  ", "airline.tre ", "ukdriver.ser", "ukdriver.sa ", "ukdriver.tre"}));
    const Lines ser = file_lines(dir, "GRAPH/SERIES/airline.ser");
    // Six header records come before one record for each observation, so the first value has index
    // 6 and the last index 149.
    ASSERT_EQ(ser.size(), 6u + 144u);
    EXPECT_EQ(ser[4], "  ORIGINAL SERIES FROM ZEVRO");
    // This file holds the uncorrected series: 112, not the corrected 110.725. The number 112 is
    // exact in binary, so plain equality will do.
    EXPECT_EQ(std::strtod(ser[6].c_str(), nullptr), 112.0);
    EXPECT_TRUE(fs::exists(dir.path() / "GRAPH/SERIES/ukdriver.ser"));
    // With ITER not 0 no SERIE.T.
    EXPECT_FALSE(fs::exists(dir.path() / "GRAPH/SERIES/serie.t"));
}

TEST(NerfaListingRun, SingleSeriesPlotFileAndRunTable) {
    TempFolder dir;
    nerfa_test::create_nerfa_folders(dir);
    dir.write("NERFA.ITR", nerfa_test::fixture("single_NERFA.ITR"));
    ASSERT_EQ(run_nerfa({"-i", "NERFA.ITR", "-t"}).status, 0);
    const Lines s = file_lines(dir, "GRAPH/SERIES/serie.t");
    ASSERT_EQ(s.size(), 6u + 144u);
    EXPECT_EQ(Lines(s.begin(), s.begin() + 6), (Lines{"144", "1", "     0.0000", "  AIRLINE ", "  ORIGINAL SERIES", " 12"}));
    // Here the values are those of the corrected series. The tolerance asks for about 15
    // significant digits in the file, far more than the three decimals of the listing.
    EXPECT_NEAR(std::strtod(s[6].c_str(), nullptr), 110.72452825092647, 1e-12);
    EXPECT_NEAR(std::strtod(s[149].c_str(), nullptr), 431.4078428531927, 1e-12);
    EXPECT_TRUE(fs::exists(dir.path() / "OUTPUT/TABLE.NRF"));
}

TEST(NerfaListingRun, OneListingAskedByTheKeyOut) {
    TempFolder dir;
    nerfa_test::create_nerfa_folders(dir);
    // ITER=3 stands only in the first block, yet both series are processed; OUT=2 is given in
    // both.
    dir.write("serie", series("FIRST", 12, "ITER=3,OUT=2,MQ=4") + series("SECOND", 12, "OUT=2,MQ=4"));
    ASSERT_EQ(run_nerfa({}).status, 0);
    EXPECT_TRUE(fs::exists(dir.path() / "OUTPUT/FIRST.CMP"));
    EXPECT_FALSE(fs::exists(dir.path() / "OUTPUT/SECOND.NRF"));
    // A listing opened under an empty series name would leave this file.
    EXPECT_FALSE(fs::exists(dir.path() / "OUTPUT/.NRF"));
    const Lines l = trimmed(file_lines(dir, "OUTPUT/FIRST.NRF"));
    // Both series must be found in the listing named after the first one, once each, so the second
    // neither replaced the first nor opened its own file.
    EXPECT_EQ(count(l, "FIRST    QUARTERLY   12  OBSERVATIONS"), 1);
    EXPECT_EQ(count(l, "SECOND    QUARTERLY   12  OBSERVATIONS"), 1);
    EXPECT_EQ(count(l, "          N E R F A"), 0);  // the compact listing has no banner
}

TEST(NerfaListingRun, OneListingOfTheCommandLineHasOneBanner) {
    TempFolder dir;
    nerfa_test::create_nerfa_folders(dir);
    dir.write("serie", series("FIRST", 8, "ITER=3,MQ=4") + series("SECOND", 8, "MQ=4"));
    ASSERT_EQ(run_nerfa({"-OF", "ALL"}).status, 0);
    const Lines l = trimmed(file_lines(dir, "OUTPUT/ALL.NRF"));
    EXPECT_EQ(count(l, "          N E R F A"), 1);
    // The prefix ends in a blank and the lines are trimmed, so a record counts only if a title
    // follows it.
    EXPECT_EQ(count(l, " SERIES TITLE: "), 2);
    EXPECT_TRUE(fs::exists(dir.path() / "OUTPUT/ALL.CMP"));
    EXPECT_FALSE(fs::exists(dir.path() / "OUTPUT/FIRST.NRF"));
}

TEST(NerfaListingRun, SeasonalMovingAverageOfAModelFromZevro) {
    struct Case {
        const char* coefficients;  // input form
        const char* changed;       // empty: the model stays
    };
    // The orders given are (0,1,1)(BP,0,1). BTH=0.2 alone gains a seasonal difference, BTH=-0.2
    // alone loses its seasonal MA, and with BPHI=-0.3 and BTH=-0.2 the model gains the difference
    // and keeps both seasonal factors. With BPHI and BTH both positive it stays.
    for (const Case& c : {Case{"BTH=0.2", "  ( 0,  1,  1, )    ( 0,  1,  1 )"},
                          Case{"BTH=-0.2", "  ( 0,  1,  1, )    ( 0,  0,  0 )"},
                          Case{"BP=1,BPHI=-0.3,BTH=-0.2", "  ( 0,  1,  1, )    ( 1,  1,  1 )"},
                          Case{"BP=1,BPHI=0.3,BTH=0.2", ""}}) {
        SCOPED_TRACE(c.coefficients);
        TempFolder dir;
        nerfa_test::create_nerfa_folders(dir);
        dir.write("serie", series("MODEL", 24, std::string("MQ=4,ZEVRO=-1,INIT=2,BD=0,BQ=1,TH=-0.4,") + c.coefficients));
        ASSERT_EQ(run_nerfa({}).status, 0);
        const Lines l = trimmed(file_lines(dir, "OUTPUT/MODEL.NRF"));
        const long m = index_of(l, "  MODEL CHANGED TO :");
        // The string is built so that the text is tested; comparing the pointer with "" would
        // compare addresses.
        if (std::string(c.changed).empty()) {
            EXPECT_EQ(m, -1);
            continue;
        }
        // A failure here leaves the whole test, not just this case, so the later cases and the
        // check after the loop do not run.
        ASSERT_GT(m, 0);
        EXPECT_EQ(l[static_cast<std::size_t>(m + 1)], c.changed);
    }
    // With a seasonal difference nothing changes, and the model from ZEVRO is
    // tried with the listing diverted.
    TempFolder dir;
    nerfa_test::create_nerfa_folders(dir);
    dir.write("serie", series("MODEL", 24, "MQ=4,ZEVRO=-1,INIT=2,BD=1,BQ=1,BTH=0.2"));
    ASSERT_EQ(run_nerfa({}).status, 0);
    EXPECT_EQ(count(file_lines(dir, "OUTPUT/MODEL.NRF"), "  MODEL CHANGED TO :"), 0);
}

TEST(NerfaListingRun, EstimationMethodOtherThan0Or1GivesUpItsSeries) {
    TempFolder dir;
    nerfa_test::create_nerfa_folders(dir);
    dir.write("serie", series("BADTYPE", 12, "ITER=3,TYPE=2,MQ=4") + series("NEXT", 12, "ITER=3,MQ=4"));
    const auto r = run_nerfa({});
    EXPECT_EQ(r.status, 0);
    // Giving up one series is not an error of the run: status 0 and the closing line are still
    // expected.
    EXPECT_EQ(rtrim(test_support::lines_of(r.output).back()), "PROCESSING COMPLETED");
    // The console names the reason and the series, and the run goes on.
    const Lines con = trimmed(test_support::lines_of(r.output));
    EXPECT_GE(index_of(con, "      TYPE SHOULD BE EITHER 0 OR 1 - SERIES GIVEN UP : BADTYPE"), 0) << r.output;
    const Lines l = file_lines(dir, "OUTPUT/BADTYPE.NRF");
    // The lines are not trimmed here, so the expected text keeps its trailing blank.
    EXPECT_GE(index_of(l, "  TYPE SHOULD BE EITHER 0 OR 1 "), 0);
    // Without OUT=2 each series has its own listing, so a filled NEXT.NRF shows that the run got
    // past the refused series.
    EXPECT_FALSE(file_lines(dir, "OUTPUT/NEXT.NRF").empty());
}

TEST(NerfaListingRun, CentringNotesAndRefusedEffects) {
    // Only Easter centred: IMEAN becomes 1, no note.
    {
        TempFolder dir;
        nerfa_test::create_nerfa_folders(dir);
        std::string text = series("EASTER", 4, "LAM=1,MQ=4,ZEVRO=1,NEAST=1,OUT=0");
        // Only the fourth column is filled. It runs from 1 to 12, so its mean is not 0 and
        // centring has something to move.
        for (int i = 1; i <= 12; ++i) text += " 0 0 0 " + std::to_string(i) + " 0\n";
        dir.write("serie", text);
        ASSERT_EQ(run_nerfa({}).status, 0);
        const Lines l = trimmed(file_lines(dir, "OUTPUT/EASTER.NRF"));
        EXPECT_EQ(count(l, "    DETERMINISTIC EFFECTS"), 0);
        EXPECT_GE(index_of(l, " PREADJUSTMENT COMPONENT"), 0);
        EXPECT_EQ(count(l, "  EPSPHI=   2.000  HS=   1.500  IMEAN= 1"), 1);
    }
    // Regression columns of the seasonal and irregular components, centred
    // with CENTERIR 1: two notes that say HAVE BEEN and the overall-mean note.
    {
        TempFolder dir;
        nerfa_test::create_nerfa_folders(dir);
        std::string text = series("REGS", 4, "LAM=1,MQ=4,ZEVRO=1,NPAREG=1,CENTERIR=1");
        for (int i = 1; i <= 12; ++i) text += " 0 0 0 0 0\n";
        // Of six columns the third and fourth are marked 1, and the rows below fill the same two:
        // one rises from 1 to 12, the other is constant.
        text += " 0 0 1 1 0 0\n";
        for (int i = 1; i <= 12; ++i) text += " 0 0 " + std::to_string(i) + " 1 0 0\n";
        dir.write("serie", text);
        ASSERT_EQ(run_nerfa({}).status, 0);
        const Lines l = trimmed(file_lines(dir, "OUTPUT/REGS.NRF"));
        EXPECT_GE(index_of(l, "    DETERMINISTIC EFFECTS ASSIGNED TO THE SEASONAL COMPONENT"), 0);
        EXPECT_GE(index_of(l, "    DETERMINISTIC EFFECTS ASSIGNED TO THE IRREGULAR COMPONENT"), 0);
        // One for each of the two components.
        EXPECT_EQ(count(l, "    HAVE BEEN CENTERED."), 2);
        EXPECT_EQ(count(l, "    OVERALL MEAN OF CENTERED VARIABLES HAS BEEN ADDED TO THE"), 1);
    }
    // A factor of 0 in logs has no logarithm: the series is given up with
    // the row and the value (row 5, fifth value), and the run goes on.
    {
        TempFolder dir;
        nerfa_test::create_nerfa_folders(dir);
        std::string text = series("FACTORS", 4, "MQ=4,ZEVRO=1,NPATD=1");
        // Row 5 lies past the four observations, so the check must cover the rows beyond the end
        // of the series too.
        for (int i = 1; i <= 12; ++i) text += i == 5 ? " 1 1 1 1 0\n" : " 1 1 1 1 1\n";
        dir.write("serie", text);
        const auto r = run_nerfa({"-s"});
        EXPECT_EQ(r.status, 0);
        EXPECT_NE(r.output.find("      EFFECT ROW 5 VALUE 5 = 0 IS NOT A POSITIVE FACTOR OF A DECOMPOSITION IN LOGS - "
                                "SERIES GIVEN UP : FACTORS"),
                  std::string::npos)
            << r.output;
    }
    // A start period beyond the year does not fit the rows: refused as an
    // unreadable block.
    for (const std::string& block : {std::string("MQ=4,ZEVRO=1,NPATD=1,LAM=1")}) {
        TempFolder dir;
        nerfa_test::create_nerfa_folders(dir);
        std::string text = series("FACTORS", 4, block);
        // Period 7 cannot exist with MQ=4. Old and new text are both 8 characters long, so the
        // record keeps its layout. LAM=1 means no logs, which keeps the factor of 0 from being the
        // reason for the refusal.
        if (block.find("LAM=1") != std::string::npos) text.replace(text.find("1990   1"), 8, "1990   7");
        for (int i = 1; i <= 12; ++i) text += i == 5 ? " 1 1 1 1 0\n" : " 1 1 1 1 1\n";
        dir.write("serie", text);
        const auto r = run_nerfa({"-s"});
        // Unlike a series given up, an unreadable block ends the run with status 1.
        EXPECT_EQ(r.status, 1) << block;
        EXPECT_NE(r.output.find("ERROR IN THE NAMELIST \"INPUT\""), std::string::npos) << block;
    }
}

TEST(NerfaListingRun, SeasonalOrdersOfAnnualSeriesAreSavedForLaterSeries) {
    TempFolder dir;
    nerfa_test::create_nerfa_folders(dir);
    // SECOND has no INPUT block of its own, so the orders in its listing can come only from what
    // the run kept after FIRST, whose block sets MQ=1 but no seasonal orders.
    dir.write("serie", series("FIRST", 10, "ITER=2,MQ=1") + "SECOND\n 10 1990 1\n 1 2 3 4 5 6 7 8 9 10\n");
    ASSERT_EQ(run_nerfa({}).status, 0);
    const Lines l = file_lines(dir, "OUTPUT/SECOND.NRF");
    EXPECT_EQ(count(l, "  BD= 0  BIAS= 1  BP= 0  BQ= 0"), 1);
}

}  // namespace
