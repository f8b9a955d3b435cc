// Reading of SERIE.KUV, option checks, scaling and the per-series files, as
// a user sees them: the console, the listing and the files written.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "mikuv/series_input.hpp"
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

// A good series is dated as it is when it stands alone: its final turns and
// marks are those of a run of its own.
void expect_dated_alike(const TempFolder& dir, const std::string& name, const std::string& like) {
    EXPECT_FALSE(dir.read("FDESC/" + name + ".FEK").empty()) << name;
    EXPECT_EQ(dir.read("FDESC/" + name + ".FEK"), dir.read("FDESC/" + like + ".FEK")) << name;
    EXPECT_EQ(dir.read("OUTKUV/" + name + ".DAT"), dir.read("OUTKUV/" + like + ".DAT")) << name;
}

TEST(MikuvRun, RefusedOptionsSkipTheBlockAndTheRunGoesOn) {
    // Each refused block stands between two good series. Its records are
    // read past up to the next option card, whatever its codes say about
    // them: a turn record with detrending 1, twelve values per record under
    // period code 3, a year count that disagrees with the records.
    struct Case { int period, deviation, tpinput, detrending, printopt, nyears; const char* turns; const char* text; };
    const char* turns = "P   12701272127412761278                                                    \n";
    const Case cases[] = {
        {3, 1, 1, 1, 1, 20, "", " Invalid period value 3"},
        {0, 1, 1, 1, 1, 20, "", " Invalid period value 0"},
        {3, 1, 1, 1, 1, 7, "", " Invalid period value 3"},
        {1, 2, 1, 1, 1, 20, "", " Invalid deviation from trend value 2"},
        {1, 1, 5, 1, 1, 20, "", " Invalid turning point input value 5"},
        {1, 1, 1, 7, 1, 20, "", " Invalid detrending value 7"},
        {1, 1, 0, 1, 1, 20, "", " If turning points input manually then detrending value must be 0"},
        {1, 1, 0, 1, 1, 20, turns, " If turning points input manually then detrending value must be 0"},
        {1, 1, 1, 1, 4, 20, "", " Invalid print option 4"},
        {1, 1, 1, 1, 7, 20, "", " Invalid print option 7"},
        {1, 1, 0, 0, 7, 30, turns, " Invalid print option 7"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        TempFolder dir;
        KuvSeries bad = cycle_series("BAD");
        bad.period = c.period;
        bad.deviation = c.deviation;
        bad.tpinput = c.tpinput;
        bad.detrending = c.detrending;
        bad.printopt = c.printopt;
        bad.nyears = c.nyears;
        bad.turn_records = c.turns;
        const auto r = run_mikuv(dir, cycle_series("FIRST").text() + bad.text() + cycle_series("NEXT").text());
        const std::string line = std::string(c.text) + " : SERIES BAD SKIPPED";
        EXPECT_EQ(r.status, 0);
        EXPECT_EQ(r.output, " KUV \n" + line + "\n");
        EXPECT_EQ(dir.read("OUTKUV/BAD.TXT"), line + "\n");
        EXPECT_EQ(dir.read("FDESC/BAD.FEK"), "");
        expect_dated_alike(dir, "NEXT", "FIRST");
        // A refused block has read nothing: no run-list lines.
        EXPECT_EQ(dir.read("FDESC/LISTA.DAT"), "FIRST.CIC\nFIRST\n+\n1970\nNEXT.CIC\nNEXT\n+\n1970\n");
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

TEST(MikuvRun, ASeriesWhoseFirstTrendSinglePrecisionCannotKeepPositiveIsDropped) {
    // The cycle with one value of 1e12 (ten orders above the others): once
    // it has left the 75-month window, the running sum of the moving average
    // in single precision has lost the small values. A numpy float32
    // simulation of the scaling and the running sum gives a trend of
    // -3.2e-7 at month 156 where the exact mean is at least 9.8e-6: the ratio
    // to the first trend is not defined and the series is dropped. As a
    // difference from the trend it stays finite and is dated.
    struct Case { int deviation; const char* console; };
    const Case cases[] = {
        {0, " NO POSITIVE FIRST TREND (VALUES TOO FAR APART FOR SINGLE PRECISION) : SERIES SPIKE SKIPPED\n"},
        {1, ""},
    };
    for (const Case& c : cases) {
        TempFolder dir;
        KuvSeries spike = cycle_series("SPIKE");
        spike.detrending = 0;
        spike.deviation = c.deviation;
        spike.values[100] = 1e12;
        spike.value_format = "%15.6g";
        const auto r = run_mikuv(dir, cycle_series("FIRST").text() + spike.text() + cycle_series("NEXT").text());
        EXPECT_EQ(r.output, std::string(" KUV \n") + c.console);
        EXPECT_EQ(dir.read("FDESC/SPIKE.FEK").empty(), c.deviation == 0);
        expect_dated_alike(dir, "NEXT", "FIRST");
        for (const char* f : {"OUTKUV/SPIKE.TXT", "OUTKUV/SPIKE.DAT"}) {
            EXPECT_EQ(dir.read(f).find("NaN"), std::string::npos) << f;
            EXPECT_EQ(dir.read(f).find("Inf"), std::string::npos) << f;
        }
    }
}

TEST(MikuvRun, StatisticsBeyondSinglePrecisionAreWrittenInFull) {
    // The cycle at level 10 with 9.99999e20 in April of its first year, as
    // a difference from its first trend: the growth rate from the first two
    // 75-month means, one with the spike and one without, extrapolates the
    // trend's first values to about 1e19 in the scaled units (1e5 for the
    // spike), so the sum of squared deviations (1e38 and more per term, by
    // hand) overflows the largest float, 3.4e38. The mean and standard
    // deviation of the differences are written in full, each with a blank
    // before it; they are checked against the mean and population standard
    // deviation of the 240 differences of the listing's table, formed here
    // in long double.
    TempFolder dir;
    KuvSeries spike = cycle_series("SPIKE");
    spike.detrending = 0;
    spike.printopt = 1;
    for (double& v : spike.values) v /= 10.0;
    spike.values[3] = 9.99999e20;
    spike.value_format = "%15.6g";
    const auto r = run_mikuv(dir, cycle_series("FIRST").text() + spike.text() + cycle_series("NEXT").text());
    EXPECT_EQ(r.status, 0);
    const auto lines = file_lines(dir, "OUTKUV/SPIKE.TXT");
    std::vector<long double> diff;
    std::vector<std::string> stats;
    bool in_table = false;
    for (const std::string& line : lines) {
        if (line.find("DIFFERENCE FROM 75 MONTH MOVING AVERAGE (FIRST TREND)") != std::string::npos) in_table = true;
        if (in_table && line.size() > 7 && line.substr(0, 3) == "  1") {
            std::istringstream row(line.substr(7));
            for (std::string v; row >> v;) diff.push_back(std::stold(v));
        }
        if (line.empty() && !diff.empty()) in_table = false;
        if (line.rfind("          RATIO DATA ", 0) == 0) {
            std::istringstream row(line.substr(20));
            for (std::string v; row >> v;) stats.push_back(v);
        }
    }
    ASSERT_EQ(diff.size(), 240u);
    ASSERT_EQ(stats.size(), 2u);
    long double mean = 0, ss = 0;
    for (long double d : diff) mean += d;
    mean /= diff.size();
    for (long double d : diff) ss += (d - mean) * (d - mean);
    const long double sd = std::sqrt(ss / diff.size());
    EXPECT_GT(ss, 3.40282e38L);  // the sum of squares passes the largest float
    EXPECT_NEAR(std::stold(stats[0]) / mean, 1.0L, 1e-6L) << stats[0];
    EXPECT_NEAR(std::stold(stats[1]) / sd, 1.0L, 1e-6L) << stats[1];
    for (const char* f : {"OUTKUV/SPIKE.TXT", "OUTKUV/SPIKE.DAT"}) {
        EXPECT_EQ(dir.read(f).find("NaN"), std::string::npos) << f;
        EXPECT_EQ(dir.read(f).find("Inf"), std::string::npos) << f;
        EXPECT_EQ(dir.read(f).find("**"), std::string::npos) << f;
    }
    expect_dated_alike(dir, "NEXT", "FIRST");
}

TEST(MikuvRun, BlankFirstYearSkipsTheSeries) {
    TempFolder dir;
    KuvSeries s = cycle_series("NOYEAR");
    std::string text = s.text();
    const auto at = text.find("\n 1970 ");
    text.replace(at + 2, 4, "    ");
    const auto r = run_mikuv(dir, cycle_series("FIRST").text() + text + cycle_series("AFTER").text());
    EXPECT_EQ(r.output, " KUV \n NO YEAR IN THE FIRST YEAR RECORD : SERIES NOYEAR SKIPPED\n");
    EXPECT_TRUE(contains(file_lines(dir, "OUTKUV/NOYEAR.TXT"),
                         "X ERROR(S) IN THE OPTION CARD. SERIES: NOYEAR        EXIT."));
    expect_dated_alike(dir, "AFTER", "FIRST");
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

// Year records as GOLVA writes them for a series of six periods a year: no
// option card, no title.
std::string six_period_records() {
    std::string t;
    for (int y = 0; y < 10; ++y) {
        char rec[16];
        std::snprintf(rec, sizeof rec, " %4d ", 1970 + y);
        t += rec;
        for (int k = 0; k < 6; ++k) t += "     100.000000";
        t += "\n";
    }
    return t;
}

TEST(MikuvRun, BrokenBlocksAreSkippedAndTheBlocksAfterThemRead) {
    // FIRST holds records 1 to 22 (option card, title, 20 year records); the
    // broken block starts at record 23. Each broken block is named on the
    // console, and the block after it is found again by its option card.
    const std::string first = cycle_series("FIRST").text();
    const std::string good = cycle_series("BAD").text();
    auto with = [&](std::size_t at, std::size_t n, const std::string& by) {
        std::string t = good;
        t.replace(at, n, by);
        return t;
    };
    KuvSeries fewer = cycle_series("BAD");
    fewer.nyears = 25;
    KuvSeries more = cycle_series("BAD");
    more.nyears = 15;
    KuvSeries bad_turns = cycle_series("BAD");
    bad_turns.tpinput = 0;
    bad_turns.detrending = 0;
    bad_turns.turn_records = "P   12701x72" + std::string(64, ' ') + "\n";
    KuvSeries no_turns = cycle_series("BAD");  // turn code 0, but no turn record
    no_turns.tpinput = 0;
    no_turns.detrending = 0;
    struct Case { const char* what; std::string block; std::string console; bool bad_dated; };
    const Case cases[] = {
        {"a value that is not a number", with(good.find("101.305262"), 10, "1O1.305262"),
         " READ ERROR IN SERIE.KUV, RECORD 25 : SERIES BAD SKIPPED\n", false},
        {"a value beyond single precision", with(good.find("  101.305262"), 12, "     1.0E+39"),
         " READ ERROR IN SERIE.KUV, RECORD 25 : SERIES BAD SKIPPED\n", false},
        {"an option code that is not a digit", with(14, 1, "x"),
         " RECORD 23 OF SERIE.KUV IS NOT AN OPTION CARD : RECORDS 23 TO 44 SKIPPED\n", false},
        {"a year count of asterisks", with(24, 2, "**"),
         " READ ERROR IN SERIE.KUV, RECORD 23 : SERIES BAD SKIPPED\n", false},
        {"fewer year records than counted", fewer.text(), " ONLY 20 OF ITS 25 YEAR RECORDS : SERIES BAD SKIPPED\n",
         false},
        {"more year records than counted", more.text(),
         " RECORD 40 OF SERIE.KUV IS NOT AN OPTION CARD : RECORDS 40 TO 44 SKIPPED\n", true},
        {"year records without option card and title", six_period_records(),
         " RECORD 23 OF SERIE.KUV IS NOT AN OPTION CARD : RECORDS 23 TO 32 SKIPPED\n", false},
        {"an unreadable turn record", bad_turns.text(), " READ ERROR IN SERIE.KUV, RECORD 25 : SERIES BAD SKIPPED\n",
         false},
        // The first year record read as the turn record: columns 15-16 hold
        // ".3" of its first value.
        {"a missing turn record", no_turns.text(), " READ ERROR IN SERIE.KUV, RECORD 25 : SERIES BAD SKIPPED\n",
         false},
        {"a refused option card without its records", "BAD           3 1 1 1 1 20\n",
         " Invalid period value 3 : SERIES BAD SKIPPED\n", false},
        // Empty records where an option card may stand hold nothing to lose.
        {"empty records between blocks", "\n   \n", "", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempFolder dir;
        const auto r = run_mikuv(dir, first + c.block + cycle_series("NEXT").text());
        EXPECT_EQ(r.status, 0);
        EXPECT_EQ(r.output, " KUV \n" + c.console);
        EXPECT_EQ(dir.read("FDESC/BAD.FEK").empty(), !c.bad_dated);
        expect_dated_alike(dir, "NEXT", "FIRST");
    }
}

TEST(MikuvRun, ARecordPutBackIsNotCountedTwice) {
    // A block that ends early ends where the reader meets the option card
    // after it, and that card is put back; the records named afterwards are
    // counted by hand. FEWER counts 25 years but holds 20: records 1 to 22;
    // the card of MORE (record 23) is met as its 21st year and put back.
    // MORE counts 15 years of its 20: card 23, title 24, years 25 to 39, so
    // records 40 to 44 stand where a card should; the card of BAD (45) ends
    // them and is put back. BAD: card 45, title 46, its first year record 47
    // unreadable; read past to its end (66), the card of NEXT put back.
    KuvSeries fewer = cycle_series("FEWER");
    fewer.nyears = 25;
    KuvSeries more = cycle_series("MORE");
    more.nyears = 15;
    std::string bad = cycle_series("BAD").text();
    bad.replace(bad.find("101.305262"), 10, "1O1.305262");
    TempFolder dir;
    const auto r = run_mikuv(dir, fewer.text() + more.text() + bad + cycle_series("NEXT").text() +
                                      cycle_series("LAST").text());
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.output,
              " KUV \n"
              " ONLY 20 OF ITS 25 YEAR RECORDS : SERIES FEWER SKIPPED\n"
              " RECORD 40 OF SERIE.KUV IS NOT AN OPTION CARD : RECORDS 40 TO 44 SKIPPED\n"
              " READ ERROR IN SERIE.KUV, RECORD 47 : SERIES BAD SKIPPED\n");
    expect_dated_alike(dir, "LAST", "NEXT");
}

TEST(MikuvRun, AnInputCutShortNamesTheSeriesItCuts) {
    // The option card takes 27 characters with its line end, the title 14,
    // a year record 187: a cut inside the eighth year record leaves eight
    // records begun (the cut one reads as blanks after the cut).
    const std::string good = cycle_series("CUT").text();
    struct Case { std::size_t cut; const char* output; };
    const Case cases[] = {
        {5, " KUV \n RECORD 1 OF SERIE.KUV IS NOT AN OPTION CARD : RECORD 1 SKIPPED\n"},
        {27, " KUV \n NO TITLE RECORD : SERIES CUT SKIPPED\n"},
        {30, " KUV \n ONLY 0 OF ITS 20 YEAR RECORDS : SERIES CUT SKIPPED\n"},
        {27 + 14 + 7 * 187 + 50, " KUV \n ONLY 8 OF ITS 20 YEAR RECORDS : SERIES CUT SKIPPED\n"},
    };
    for (const Case& c : cases) {
        TempFolder dir;
        const auto r = run_mikuv(dir, good.substr(0, c.cut));
        EXPECT_EQ(r.status, 0);
        EXPECT_EQ(r.output, c.output) << c.cut;
    }
}

TEST(MikuvRun, OptionCardLayout) {
    struct Case { const char* record; bool card; };
    const Case cases[] = {
        {"AIRPASS       1 1 1 1 1 12", true},
        {"              2 1 1 1 1  9", true},  // blank name, one-digit year count
        {"A NAME OF 13X 1 0 0 0 3 **", true},  // years above 99 as GOLVA writes them
        {"AIRPASS       1 1 1 1 1 12 TRAILING TEXT", true},
        {"AIRPASS       1 1 1 1 1", false},   // no year count
        {"AIRPASS       x 1 1 1 1 12", false},
        {"AIRPASS      1 1 1 1 1 12", false},  // one column to the left
        {" 1970     101.305262     102.588190", false},
        {" 1970       1 2 3 4 5 6 7 8 9", false},
        {"P   12701272127412761278", false},
        {"", false},
    };
    for (const Case& c : cases) EXPECT_EQ(mikuv::is_option_card(c.record), c.card) << c.record;
}

TEST(MikuvRun, MagnitudesBeyondTheScalingAreRefused) {
    // Single precision carries the scaling from a largest value of
    // 1.00001e-33 to 5.83337e33 (a numpy float32 simulation of the steps of
    // ten: beyond 5.833373e33 SCALE times the largest value overflows, below
    // 1.0000002e-33 DESCALE is no longer a normal float). A series of the
    // 48-month cycle at any magnitude between is dated as the cycle itself;
    // beyond, it is refused with the bounds.
    struct Case { double factor, largest; const char* format; const char* console; };
    const Case cases[] = {
        {5e31, 5.83337e33, "%15.6e", ""},
        {5e31, 5.833371e33, "%15.6e",
         " LARGEST VALUE = 5.833371E+33 OUTSIDE THE ALLOWED MAGNITUDES 1.00001E-33 TO 5.83337E+33 : SERIES SCALED "
         "SKIPPED\n"},
        {9e-36, 1.00001e-33, "%15.6e", ""},
        {9e-36, 1.0e-33, "%15.6e",
         " LARGEST VALUE = 1E-33 OUTSIDE THE ALLOWED MAGNITUDES 1.00001E-33 TO 5.83337E+33 : SERIES SCALED SKIPPED\n"},
        {1e18, 1e21, "%15.6e", ""},
        {1e-15, 1e-12, "%15.6e", ""},
        {1e27, 2.34e30, "%15.6e", ""},
        {1e33, 2.34e36, "%15.6e",
         " LARGEST VALUE = 2.34E+36 OUTSIDE THE ALLOWED MAGNITUDES 1.00001E-33 TO 5.83337E+33 : SERIES SCALED SKIPPED\n"},
        // MAX - 2 MIN + 1 = 110 + 1e34 + 1 (110 is the cycle's largest value).
        {1.0, -5e33, "%15.6e",
         " LARGEST VALUE - 2 X SMALLEST + 1 = 1E+34 OUTSIDE THE ALLOWED MAGNITUDES 1.00001E-33 TO 5.83337E+33 : SERIES "
         "SCALED SKIPPED\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.largest);
        TempFolder dir;
        KuvSeries s = cycle_series("SCALED");
        for (double& v : s.values) v *= c.factor;
        s.values[100] = c.largest;
        s.value_format = c.format;
        KuvSeries plain = cycle_series("PLAIN");
        if (*c.console == '\0') plain.values[100] = c.largest / c.factor;
        const auto r = run_mikuv(dir, plain.text() + s.text() + cycle_series("NEXT").text());
        EXPECT_EQ(r.status, 0);
        EXPECT_EQ(r.output, std::string(" KUV \n") + c.console);
        if (*c.console == '\0') {
            EXPECT_FALSE(dir.read("FDESC/SCALED.FEK").empty());
            EXPECT_EQ(dir.read("FDESC/SCALED.FEK"), dir.read("FDESC/PLAIN.FEK"));
        } else {
            EXPECT_EQ(dir.read("FDESC/SCALED.FEK"), "");
        }
        for (const auto& entry : fs::recursive_directory_iterator(dir.path())) {
            if (!entry.is_regular_file() || entry.path().filename() == "SERIE.KUV") continue;
            const std::string text = dir.read(fs::relative(entry.path(), dir.path()).string());
            EXPECT_EQ(text.find("NaN"), std::string::npos) << entry.path();
            EXPECT_EQ(text.find("Inf"), std::string::npos) << entry.path();
        }
        EXPECT_FALSE(dir.read("FDESC/NEXT.FEK").empty());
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
