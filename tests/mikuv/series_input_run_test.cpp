// Reading of SERIE.KUV, option checks, scaling and the per-series files, as
// a user sees them: the console, the listing and the files written.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>

#include "tests/mikuv/kuv_text.hpp"
#include "tests/mikuv/mikuv_test_support.hpp"
#include "tests/support/run_program.hpp"
#include "tests/support/temp_folder.hpp"

namespace {

namespace fs = std::filesystem;
using mikuv_test::contains;
using mikuv_test::file_lines;
using mikuv_test::KuvSeries;
using mikuv_test::run_mikuv;
using test_support::TempFolder;

const double kPi = 3.141592653589793;

// A detrended monthly cycle with a 48-month period: dated without trouble.
KuvSeries cycle_series(const std::string& name, int months = 240) {
    KuvSeries s;
    s.name = name;
    s.values = mikuv_test::values_of(months, [](int t) { return 100.0 + 10.0 * std::sin(2 * kPi * t / 48.0); });
    return s;
}

TEST(MikuvRun, MissingInputCreatesNothing) {
    TempFolder dir;
    fs::create_directories(dir.path() / "OUTKUV");
    fs::create_directories(dir.path() / "FDESC");
    const auto r = test_support::run_program(MIKUV_EXE);
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.output, " KUV \n");
    EXPECT_TRUE(fs::is_empty(dir.path() / "FDESC"));
    EXPECT_TRUE(fs::is_empty(dir.path() / "OUTKUV"));
}

TEST(MikuvRun, EmptyInputGivesAnEmptyRunList) {
    TempFolder dir;
    dir.write("FDESC/LISTA.DAT", "OLD CONTENT\n");
    const auto r = run_mikuv(dir, "");
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.output, " KUV \n");
    ASSERT_TRUE(fs::exists(dir.path() / "FDESC" / "LISTA.DAT"));
    EXPECT_EQ(dir.read("FDESC/LISTA.DAT"), "");
}

TEST(MikuvRun, OptionErrorsEndTheRunWithTheirText) {
    struct Case { int period, deviation, tpinput, detrending, printopt, nyears; const char* text; };
    const Case cases[] = {
        {3, 1, 1, 1, 1, 20, " Invalid period value 3"},
        {0, 1, 1, 1, 1, 20, " Invalid period value 0"},
        {1, 2, 1, 1, 1, 20, " Invalid deviation from trend value 2"},
        {1, 1, 5, 1, 1, 20, " Invalid turning point input value 5"},
        {1, 1, 1, 7, 1, 20, " Invalid detrending value 7"},
        {1, 1, 0, 1, 1, 20, " If turning points input manually then detrending value must be 0 "},
        {1, 1, 1, 1, 4, 20, " Invalid print option 4"},
    };
    for (const Case& c : cases) {
        TempFolder dir;
        KuvSeries bad = cycle_series("BAD");
        bad.period = c.period;
        bad.deviation = c.deviation;
        bad.tpinput = c.tpinput;
        bad.detrending = c.detrending;
        bad.printopt = c.printopt;
        bad.nyears = c.nyears;
        const auto r = run_mikuv(dir, bad.text() + cycle_series("NEXT").text());
        EXPECT_EQ(r.status, 0) << c.text;
        EXPECT_EQ(r.output, std::string(" KUV \n") + c.text + "\n");
        EXPECT_FALSE(fs::exists(dir.path() / "OUTKUV" / "NEXT.TXT")) << c.text;  // the run has ended
    }
}

TEST(MikuvRun, ASeriesOfFewerThanTwoYearsIsPassedOverAndTheRunGoesOn) {
    // One year of values (one record), no year at all, and one year with
    // input turning points (a turn record follows the title): each short
    // series is read past, named on the console and in its listing, and the
    // series after it is dated.
    struct Case { int years, tpinput, detrending; const char* turns; };
    const Case cases[] = {{1, 1, 1, ""}, {0, 1, 1, ""}, {1, 0, 0, "P/T  0370 0971\n"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.years * 10 + c.tpinput);
        TempFolder dir;
        KuvSeries shortest = cycle_series("SHORT");
        shortest.values.resize(static_cast<std::size_t>(12 * c.years));
        shortest.tpinput = c.tpinput;
        shortest.detrending = c.detrending;
        shortest.turn_records = c.turns;
        const auto r = run_mikuv(dir, cycle_series("FIRST").text() + shortest.text() + cycle_series("NEXT").text());
        EXPECT_EQ(r.status, 0);
        EXPECT_EQ(r.output, " KUV \n Insufficient data : SERIES SHORT SKIPPED\n");
        EXPECT_NE(dir.read("OUTKUV/SHORT.TXT").find(" Insufficient data : SERIES SHORT SKIPPED"), std::string::npos);
        EXPECT_EQ(dir.read("OUTKUV/NEXT.DAT"), dir.read("OUTKUV/FIRST.DAT")) << "the same series, dated alike";
        EXPECT_FALSE(dir.read("OUTKUV/NEXT.DAT").empty());
    }
}

TEST(MikuvRun, GoodSeriesWritesItsFilesAndRunList) {
    TempFolder dir;
    const auto r = run_mikuv(dir, cycle_series("FIRST").text() + cycle_series("SECOND").text());
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.output, " KUV \n");
    for (const char* f : {"OUTKUV/FIRST.TXT", "OUTKUV/FIRST.DAT", "FDESC/FIRST.FEK", "FDESC/FIRST.CIC",
                          "FDESC/FIRST.TAS", "OUTKUV/SECOND.TXT"})
        EXPECT_TRUE(fs::exists(dir.path() / f)) << f;
    EXPECT_EQ(dir.read("FDESC/LISTA.DAT"), "FIRST.CIC\nFIRST\n+\n1970\nSECOND.CIC\nSECOND\n+\n1970\n");
    EXPECT_EQ(file_lines(dir, "FDESC/FIRST.CIC").size(), 240u);
    const auto listing = file_lines(dir, "OUTKUV/FIRST.TXT");
    ASSERT_GE(listing.size(), 2u);
    EXPECT_EQ(listing[0], "FIRST         1 1 1 1 1 20");
    EXPECT_EQ(listing[1], "A TEST SERIES" + std::string(65, ' '));
}

TEST(MikuvRun, ZeroInsideTheLastYearSkipsTheSeries) {
    TempFolder dir;
    KuvSeries z = cycle_series("ZEROS", 120);
    z.values[110] = 0.0;  // March of the last year, with values after it
    const auto r = run_mikuv(dir, z.text() + cycle_series("AFTER").text());
    EXPECT_EQ(r.status, 0);
    const auto listing = file_lines(dir, "OUTKUV/ZEROS.TXT");
    EXPECT_TRUE(contains(listing, "   THIS SERIES HAS A CONTROL CODE Z"));
    EXPECT_FALSE(contains(listing, "TENTATIVE"));
    EXPECT_EQ(dir.read("FDESC/LISTA.DAT").substr(0, 26), "ZEROS.CIC\nZEROS\n+\n1970\nAFT");
    EXPECT_EQ(dir.read("FDESC/ZEROS.CIC"), "");
    EXPECT_TRUE(contains(file_lines(dir, "OUTKUV/AFTER.TXT"), "FINAL TURNING POINTS"));
}

TEST(MikuvRun, ZerosAfterTheLastValueShortenTheSeries) {
    TempFolder dir;
    KuvSeries s = cycle_series("SHORTER", 240);
    for (int i = 234; i < 240; ++i) s.values[static_cast<std::size_t>(i)] = 0.0;  // July to December
    run_mikuv(dir, s.text());
    EXPECT_EQ(file_lines(dir, "FDESC/SHORTER.CIC").size(), 234u);
    const auto listing = file_lines(dir, "OUTKUV/SHORTER.TXT");
    // The last row of the data table ends with June of 1989.
    bool found = false;
    for (const auto& l : listing)
        if (l.rfind("  1989   ", 0) == 0) {
            found = true;
            EXPECT_EQ(l.size(), 9u + 6u * 9u);
            break;
        }
    EXPECT_TRUE(found);
}

TEST(MikuvRun, NegativeValuesAreScaledThenShifted) {
    TempFolder dir;
    KuvSeries s = cycle_series("NEGATIVE");
    s.values = mikuv_test::values_of(240, [](int t) { return 7.5 + 12.5 * std::sin(2 * kPi * t / 48.0); });
    s.values[5] = -5.0;
    s.values[6] = 20.0;
    run_mikuv(dir, s.text());
    const auto listing = file_lines(dir, "OUTKUV/NEGATIVE.TXT");
    // By hand: MAX' = 20 + 2*5 + 1 = 31, SCALE = 31000, shift (1 + 10) * 31000 / 31 = 11000.
    EXPECT_TRUE(contains(listing, " THIS SERIES HAS NEGATIVE NUMBERS "));
    EXPECT_TRUE(contains(listing, " ALL OBSERVATIONS HAVE BEEN INCREASED BY 2 X LARGEST  NEGATIVE NUMBER +1 " +
                                      std::string(5 + 12, ' ') + "11000.00"));
    EXPECT_TRUE(contains(listing, "  1970    "));
    EXPECT_TRUE(contains(listing, " -5000.00 20000.00"));  // June and July, scaled by 1000
    EXPECT_TRUE(contains(listing, "  6000.00 31000.00"));  // the same after the shift
}

TEST(MikuvRun, SmallValuesAreScaledIntoTheWorkingRange) {
    TempFolder dir;
    KuvSeries s = cycle_series("SMALL");
    s.values = mikuv_test::values_of(240, [](int t) { return 2.2 + 1.0 * std::sin(2 * kPi * t / 48.0); });
    s.values[0] = 3.2;
    run_mikuv(dir, s.text());
    // 3.2 is the largest value: scaled by 10^4.
    EXPECT_TRUE(contains(file_lines(dir, "OUTKUV/SMALL.TXT"), "  1970    32000.00"));
}

TEST(MikuvRun, InputTurningPointsOutOfOrderSkipTheSeries) {
    TempFolder dir;
    KuvSeries s = cycle_series("UNORDER");
    s.detrending = 0;
    s.tpinput = 0;
    s.turn_records = "P    672 372 675" + std::string(56, ' ') + " \n";
    run_mikuv(dir, s.text() + cycle_series("AFTER").text());
    const auto listing = file_lines(dir, "OUTKUV/UNORDER.TXT");
    EXPECT_TRUE(contains(listing, "********* ERROR INPUT TURNING POINTS NOT IN             CHRONOLOGICAL ORDER ********"));
    EXPECT_TRUE(contains(listing, " P    672 372 675"));
    EXPECT_TRUE(fs::exists(dir.path() / "OUTKUV" / "AFTER.TXT"));
}

TEST(MikuvRun, InputTurningPointsOutsideTheSeriesSkipTheSeries) {
    TempFolder dir;
    KuvSeries s = cycle_series("OUTSIDE");
    s.detrending = 0;
    s.tpinput = 0;
    s.turn_records = "P    672 676 6771295" + std::string(52, ' ') + " \n";  // December 1995 is beyond 1989
    run_mikuv(dir, s.text() + cycle_series("AFTER").text());
    EXPECT_TRUE(contains(file_lines(dir, "OUTKUV/OUTSIDE.TXT"), "ERROR INPUT TURNING POINTS OUTSIDE THE SERIES"));
    EXPECT_TRUE(contains(file_lines(dir, "OUTKUV/AFTER.TXT"), "FINAL TURNING POINTS"));
}

TEST(MikuvRun, BlankFirstYearEndsTheRun) {
    TempFolder dir;
    KuvSeries s = cycle_series("NOYEAR");
    std::string text = s.text();
    const auto at = text.find("\n 1970 ");
    text.replace(at + 2, 4, "    ");
    run_mikuv(dir, text + cycle_series("AFTER").text());
    EXPECT_TRUE(contains(file_lines(dir, "OUTKUV/NOYEAR.TXT"),
                         "X ERROR(S) IN THE OPTION CARD. SERIES: NOYEAR        EXIT."));
    EXPECT_FALSE(fs::exists(dir.path() / "OUTKUV" / "AFTER.TXT"));
}

TEST(MikuvRun, SeriesLongerThanTheTablesIsSkipped) {
    TempFolder dir;
    const auto r = run_mikuv(dir, cycle_series("LONG", 600).text() + cycle_series("AFTER").text());
    EXPECT_EQ(r.status, 0);
    EXPECT_TRUE(contains(file_lines(dir, "OUTKUV/LONG.TXT"), "THIS SERIES HAS MORE YEARS THAN THE SERIES TABLES HOLD"));
    EXPECT_EQ(dir.read("FDESC/LISTA.DAT").substr(0, 24), "LONG.CIC\nLONG\n+\n1970\nAFT");
    EXPECT_TRUE(contains(file_lines(dir, "OUTKUV/AFTER.TXT"), "FINAL TURNING POINTS"));
}

TEST(MikuvRun, OnlyFortyFiveYearsOfAMonthlySeriesAreUsed) {
    TempFolder dir;
    run_mikuv(dir, cycle_series("YEARS47", 47 * 12).text());
    EXPECT_EQ(file_lines(dir, "FDESC/YEARS47.CIC").size(), 540u);
}

TEST(MikuvRun, UnreadableInputEndsTheRunWithAReport) {
    struct Case { const char* what; std::string text; };
    const std::string good = cycle_series("GOOD").text();
    std::string bad_value = good;
    bad_value.replace(bad_value.find("100.000000"), 10, "  1O0.0000");
    std::string bad_card = good;
    bad_card[14] = 'x';
    const Case cases[] = {{"value", bad_value}, {"card", bad_card}};
    for (const Case& c : cases) {
        TempFolder dir;
        const auto r = run_mikuv(dir, c.text);
        EXPECT_EQ(r.status, 0) << c.what;
        EXPECT_TRUE(r.output.find(" READ ERROR IN SERIE.KUV, RECORD ") != std::string::npos) << c.what << r.output;
    }
}

TEST(MikuvRun, TruncatedInputEndsQuietly) {
    const std::string good = cycle_series("CUT").text();
    // A record cut short reads as blanks (a period code of 0); an input that
    // ends before the title or inside the year records ends the run quietly.
    struct Case { std::size_t cut; const char* output; };
    const Case cases[] = {{5, " KUV \n Invalid period value 0\n"}, {30, " KUV \n"}, {good.size() / 2, " KUV \n"}};
    for (const Case& c : cases) {
        TempFolder dir;
        const auto r = run_mikuv(dir, good.substr(0, c.cut));
        EXPECT_EQ(r.status, 0);
        EXPECT_EQ(r.output, c.output) << c.cut;
    }
}

TEST(MikuvRun, FilesStayInTheirFolders) {
    TempFolder dir;
    const auto r = run_mikuv(dir, cycle_series("../ESCAPE").text() + cycle_series("").text());
    EXPECT_EQ(r.status, 0);
    EXPECT_TRUE(fs::exists(dir.path() / "OUTKUV" / "___ESCAPE.TXT"));
    EXPECT_FALSE(fs::exists(dir.path() / "ESCAPE.TXT"));
    // An all-blank name: the file names are the folder and the extension.
    EXPECT_TRUE(fs::exists(dir.path() / "OUTKUV" / ".TXT"));
    EXPECT_TRUE(contains(file_lines(dir, "FDESC/LISTA.DAT"), ".CIC"));
}

TEST(MikuvRun, MissingOutputFolderIsReported) {
    TempFolder dir;
    fs::create_directories(dir.path() / "FDESC");
    const auto r = run_mikuv(dir, cycle_series("NOFOLDER").text(), false);
    EXPECT_EQ(r.status, 0);
    EXPECT_NE(r.output.find("CANNOT OPEN THE OUTPUT FILE OUTKUV\\NOFOLDER.TXT"), std::string::npos) << r.output;
}

}  // namespace

namespace {

TEST(MikuvRun, SeriesOfTheSameNameReplacesTheFilesOfTheOneBefore) {
    test_support::TempFolder dir;
    KuvSeries first = cycle_series("TWICE");
    first.title = "FIRST OF TWO";
    KuvSeries second = cycle_series("TWICE", 120);
    second.title = "SECOND OF TWO";
    // An earlier run's file that this run writes nothing into is emptied too.
    std::filesystem::create_directories(dir.path() / "OUTKUV");
    dir.write("OUTKUV/TWICE.DAT", "OLD RECORD\n");
    mikuv_test::run_mikuv(dir, first.text() + second.text());
    const std::string listing = dir.read("OUTKUV/TWICE.TXT");
    EXPECT_EQ(listing.find("FIRST OF TWO"), std::string::npos);
    EXPECT_NE(listing.find("SECOND OF TWO"), std::string::npos);
    EXPECT_EQ(listing.find('\0'), std::string::npos);
    EXPECT_EQ(mikuv_test::file_lines(dir, "FDESC/TWICE.CIC").size(), 120u);
    EXPECT_EQ(dir.read("OUTKUV/TWICE.DAT").find("OLD RECORD"), std::string::npos);
}

}  // namespace
