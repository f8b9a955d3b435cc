// A series that MIKUV refuses, gives up or cannot date leaves nothing behind:
// the good series after it gets, byte for byte, the listing and files it
// gets when it is run alone (OUTKUV\NEXT.TXT and .DAT; FDESC\NEXT.FEK, .CIC
// and .TAS; its four lines of FDESC\LISTA.DAT). MIKUV's files carry no run
// stamp, so the whole of each file is compared.
//
// The good series are chosen to show what a block before them may leave:
// shorter than most bad blocks (values beyond their end would show in the
// tables and the trend ends), one monthly with a first trend and a ratio
// deviation at the fullest listing, one quarterly with turning points given
// (a later block with fewer pairs, or none, would show earlier ones).
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "tests/mikuv/kuv_text.hpp"
#include "tests/mikuv/kuv_turn_record.hpp"
#include "tests/mikuv/mikuv_test_support.hpp"
#include "tests/support/temp_folder.hpp"

namespace {

using mikuv_test::KuvSeries;
using mikuv_test::turn_record;
using mikuv_test::values_of;

const double kPi = 3.141592653589793;

// 180 months from 1970 of a growing series with a 40-month cycle and a
// little irregular movement; its turns are computed against a first trend.
KuvSeries monthly_next() {
    KuvSeries s;
    s.name = "NEXT";
    s.deviation = 0;
    s.detrending = 0;
    s.printopt = 3;
    s.title = "MONTHLY SERIES AFTER THE BLOCK";
    s.values = values_of(180, [](int t) {
        return (100.0 + 0.5 * t) * (1.0 + 0.08 * std::cos(2 * kPi * (t - 10) / 40.0)) + 3.0 * std::sin(1.7 * t);
    });
    s.value_format = "%15.4f";
    return s;
}

// 60 quarters from 1970 of a 16-quarter cycle on a slope, with its seven
// turns (the fourth quarters of 1970, 1972, ..., 1982) given.
KuvSeries quarterly_next() {
    KuvSeries s;
    s.name = "NEXT";
    s.period = 2;
    s.tpinput = 0;
    s.detrending = 0;
    s.printopt = 2;
    s.title = "QUARTERLY SERIES AFTER THE BLOCK";
    s.turn_records = turn_record({{4, 70}, {4, 72}, {4, 74}, {4, 76}, {4, 78}, {4, 80}, {4, 82}});
    s.values = values_of(60, [](int q) { return 50.0 + 8.0 * std::cos(2 * kPi * (q - 4) / 16.0) + 0.2 * q; });
    s.value_format = "%15.5f";
    return s;
}

// 240 months from 1970 of a 24-month cycle with its first seventeen turns
// (the Decembers of 1970 to 1986) given on one record: as many pairs as the
// record holds, no continuation (the pairs 18 to 34 of a block before it
// must not join them).
KuvSeries seventeen_turns_next() {
    KuvSeries s;
    s.name = "NEXT";
    s.tpinput = 0;
    s.detrending = 0;
    s.printopt = 1;
    s.title = "SERIES WITH SEVENTEEN TURNS GIVEN";
    std::vector<std::pair<int, int>> pairs;
    for (int y = 70; y <= 86; ++y) pairs.emplace_back(12, y);
    s.turn_records = turn_record(pairs);
    s.values = values_of(240, [](int t) { return 200.0 + 0.3 * t + 15.0 * std::cos(2 * kPi * (t - 12) / 24.0); });
    return s;
}

// The monthly cycle of 240 months (20 years) from 1960, detrended, that the
// bad blocks are made of.
KuvSeries bad(int months = 240) {
    KuvSeries s;
    s.name = "BAD";
    s.first_year = 1960;
    s.values = values_of(months, [](int t) { return 100.0 + 10.0 * std::sin(2 * kPi * t / 48.0); });
    return s;
}

KuvSeries with(KuvSeries s, void (*change)(KuvSeries&)) {
    change(s);
    return s;
}

std::string replaced(std::string text, const std::string& what, const std::string& by) {
    text.replace(text.find(what), what.size(), by);
    return text;
}

struct Kind {
    const char* what;
    std::string block;
    std::string console = "";  // the console line of the block; empty for none
};

std::vector<Kind> kinds() {
    const std::string turns4 = turn_record({{12, 61}, {12, 63}, {12, 65}, {12, 67}});
    std::vector<Kind> out;
    // Series that are read and treated.
    out.push_back({"a dated series with a first trend", with(bad(300), [](KuvSeries& s) {
                       s.detrending = 0;
                       s.deviation = 0;
                       s.printopt = 3;
                   }).text()});
    out.push_back({"a dated quarterly series with more turns given", with(bad(), [](KuvSeries& s) {
                       s.period = 2;
                       s.tpinput = 0;
                       s.detrending = 0;
                       s.values.resize(160);
                       s.turn_records = turn_record({{4, 61}, {4, 63}, {4, 65}, {4, 67}, {4, 69}, {4, 71}, {4, 73},
                                                     {4, 75}, {4, 77}, {4, 79}, {4, 81}, {4, 83}, {4, 85}, {4, 87},
                                                     {4, 89}, {4, 91}, {4, 93}},
                                                    '&') +
                                        " " + std::string(" 495 497 499") + std::string(60, ' ') + "\n";
                   }).text()});
    out.push_back({"a series with negative values", with(bad(), [](KuvSeries& s) {
                       for (double& v : s.values) v -= 105.0;
                   }).text()});
    out.push_back({"a series of 49 years", bad(49 * 12).text()});
    out.push_back({"a series too short for turns", bad(24).text()});
    out.push_back({"fewer than four turns given", with(bad(), [](KuvSeries& s) {
                       s.tpinput = 0;
                       s.detrending = 0;
                       s.turn_records = turn_record({{12, 61}, {12, 63}, {12, 65}});
                   }).text(),
                   " ONLY 3 INPUT TURNING POINTS (THE LIST ENDS WITH A PERIOD OF 0). NO FINAL TREND : SERIES BAD "
                   "SKIPPED"});
    // Refused option cards.
    out.push_back({"period 3", with(bad(), [](KuvSeries& s) { s.period = 3; }).text(),
                   " Invalid period value 3 : SERIES BAD SKIPPED"});
    out.push_back({"deviation 2", with(bad(), [](KuvSeries& s) { s.deviation = 2; }).text(),
                   " Invalid deviation from trend value 2 : SERIES BAD SKIPPED"});
    out.push_back({"turn input 2", with(bad(), [](KuvSeries& s) { s.tpinput = 2; }).text(),
                   " Invalid turning point input value 2 : SERIES BAD SKIPPED"});
    out.push_back({"detrending 2", with(bad(), [](KuvSeries& s) { s.detrending = 2; }).text(),
                   " Invalid detrending value 2 : SERIES BAD SKIPPED"});
    KuvSeries tp0 = bad();
    tp0.tpinput = 0;
    tp0.turn_records = turns4;
    out.push_back({"turn input 0 with detrending 1", tp0.text(),
                   " If turning points input manually then detrending value must be 0 : SERIES BAD SKIPPED"});
    out.push_back({"print option 7", with(bad(), [](KuvSeries& s) { s.printopt = 7; }).text(),
                   " Invalid print option 7 : SERIES BAD SKIPPED"});
    out.push_back({"one year", bad(12).text(), " Insufficient data : SERIES BAD SKIPPED"});
    // Broken blocks.
    out.push_back({"a year count that is not a number", replaced(bad().text(), " 20\n", " **\n"),
                   " READ ERROR IN SERIE.KUV, RECORD 1 : SERIES BAD SKIPPED"});
    out.push_back({"a card that is not an option card", replaced(bad().text(), "BAD           1", "BAD           x"),
                   " RECORD 1 OF SERIE.KUV IS NOT AN OPTION CARD : RECORDS 1 TO 22 SKIPPED"});
    out.push_back({"empty records", "\n  \n"});
    out.push_back({"no turn record", "BAD           1 1 0 0 1 20\nA TEST SERIES\n",
                   " NO INPUT TURNING-POINT RECORD : SERIES BAD SKIPPED"});
    KuvSeries t = bad();
    t.tpinput = 0;
    t.detrending = 0;
    t.turn_records = replaced(turns4, "1263", "12x3");
    out.push_back({"an unreadable turn record", t.text(), " READ ERROR IN SERIE.KUV, RECORD 3 : SERIES BAD SKIPPED"});
    out.push_back({"no continuation record",
                   "BAD           1 1 0 0 1 20\nA TEST SERIES\n" + turn_record({{12, 61}, {12, 63}}, '&'),
                   " NO CONTINUATION RECORD OF THE INPUT TURNING POINTS : SERIES BAD SKIPPED"});
    t.turn_records = turn_record({{12, 61}, {12, 63}}, '&') + " 12x5\n";
    out.push_back({"an unreadable continuation record", t.text(),
                   " READ ERROR IN SERIE.KUV, RECORD 4 : SERIES BAD SKIPPED"});
    out.push_back({"a value that is not a number", replaced(bad().text(), "101.305262", "1O1.305262"),
                   " READ ERROR IN SERIE.KUV, RECORD 3 : SERIES BAD SKIPPED"});
    out.push_back({"fewer year records than counted", with(bad(), [](KuvSeries& s) { s.nyears = 25; }).text(),
                   " ONLY 20 OF ITS 25 YEAR RECORDS : SERIES BAD SKIPPED"});
    out.push_back({"more year records than counted", with(bad(), [](KuvSeries& s) { s.nyears = 15; }).text(),
                   " RECORD 18 OF SERIE.KUV IS NOT AN OPTION CARD : RECORDS 18 TO 22 SKIPPED"});
    out.push_back({"more years than the tables hold", bad(50 * 12).text(),
                   " MORE YEARS THAN THE SERIES TABLES HOLD : SERIES BAD SKIPPED"});
    // Series that FETCH or the dating gives up.
    out.push_back({"a zero inside the last year", with(bad(), [](KuvSeries& s) { s.values[230] = 0.0; }).text(),
                   " A ZERO INSIDE THE LAST YEAR (CONTROL CODE Z) : SERIES BAD SKIPPED"});
    out.push_back({"a magnitude beyond the scaling", with(bad(), [](KuvSeries& s) {
                       s.values[100] = 1e35;
                       s.value_format = "%15.6e";
                   }).text(),
                   " LARGEST VALUE = 1E+35 OUTSIDE THE ALLOWED MAGNITUDES 1.00001E-33 TO 5.83337E+33 : SERIES BAD "
                   "SKIPPED"});
    t.turn_records = turn_record({{12, 61}, {12, 61}, {12, 65}, {12, 67}});
    out.push_back({"input turns out of order", t.text(),
                   " INPUT TURNING POINTS NOT IN CHRONOLOGICAL ORDER : SERIES BAD SKIPPED"});
    t.turn_records = turn_record({{12, 61}, {12, 63}, {12, 65}, {12, 85}});
    out.push_back({"input turns outside the series", t.text(),
                   " INPUT TURNING POINT 4 (12 85) OUTSIDE THE SERIES : SERIES BAD SKIPPED"});
    t.turn_records = turn_record({{12, 61}, {13, 63}, {12, 65}, {12, 67}});
    out.push_back({"an input turn in month 13", t.text(),
                   " INPUT TURNING POINT 2 (13 63): MONTH 13 OUTSIDE 1 TO 12 : SERIES BAD SKIPPED"});

    out.push_back({"no year in the first year record", replaced(bad().text(), " 1960 ", "      "),
                   " NO YEAR IN THE FIRST YEAR RECORD : SERIES BAD SKIPPED"});
    out.push_back({"too few observations for a first trend", with(bad(98), [](KuvSeries& s) {
                       s.detrending = 0;
                   }).text(), " TOO FEW OBSERVATIONS FOR THE FIRST TREND : SERIES BAD SKIPPED"});
    out.push_back({"no positive first trend", with(bad(), [](KuvSeries& s) {
                       s.detrending = 0;
                       s.deviation = 0;
                       s.values[100] = 1e12;
                       s.value_format = "%15.6g";
                   }).text(),
                   " NO POSITIVE FIRST TREND (VALUES TOO FAR APART FOR SINGLE PRECISION) : SERIES BAD SKIPPED"});
    out.push_back({"a turn before 1900", with(bad(), [](KuvSeries& s) {
                       s.detrending = 0;
                       s.first_year = 1890;
                   }).text(), " A TURNING POINT BEFORE 1900. NO FINAL TREND : SERIES BAD SKIPPED"});
    // An irregular series chooses a 6-month span (the series after it, 3)
    // before its turns before 1900 give it up.
    out.push_back({"an irregular series with a turn before 1900", with(bad(), [](KuvSeries& s) {
                       s.detrending = 0;
                       s.first_year = 1890;
                       s.values = values_of(240, [](int t) {
                           return 100.0 + 10.0 * std::sin(2 * kPi * t / 48.0) + 6.0 * std::sin(2.9 * t) +
                                  4.0 * std::cos(1.3 * t * t);
                       });
                   }).text(),
                   " A TURNING POINT BEFORE 1900. NO FINAL TREND : SERIES BAD SKIPPED"});
    return out;
}

struct Files {
    std::vector<std::string> contents;
    std::string lista_tail;  // the last four lines of FDESC\LISTA.DAT
};

const char* const kFiles[] = {"OUTKUV/NEXT.TXT", "OUTKUV/NEXT.DAT", "FDESC/NEXT.FEK", "FDESC/NEXT.CIC",
                              "FDESC/NEXT.TAS"};

Files files_of(const test_support::TempFolder& dir) {
    Files f;
    for (const char* name : kFiles) f.contents.push_back(dir.read(name));
    const auto lines = mikuv_test::file_lines(dir, "FDESC/LISTA.DAT");
    for (std::size_t i = lines.size() >= 4 ? lines.size() - 4 : 0; i < lines.size(); ++i)
        f.lista_tail += lines[i] + "\n";
    return f;
}

TEST(MikuvAfterSkip, TheSeriesAfterEveryKindOfSkipIsTreatedAsAlone) {
    for (const KuvSeries& next : {monthly_next(), quarterly_next(), seventeen_turns_next()}) {
        SCOPED_TRACE(next.title);
        test_support::TempFolder alone_dir;
        const auto alone = mikuv_test::run_mikuv(alone_dir, next.text());
        ASSERT_EQ(alone.output, " KUV \n");
        const Files expected = files_of(alone_dir);
        ASSERT_NE(expected.contents[0].find("FINAL TURNING POINTS"), std::string::npos) << "the series is dated";
        for (const Kind& k : kinds()) {
            SCOPED_TRACE(k.what);
            test_support::TempFolder dir;
            const auto r = mikuv_test::run_mikuv(dir, k.block + next.text());
            EXPECT_EQ(r.status, 0);
            EXPECT_EQ(r.output, " KUV \n" + (k.console.empty() ? "" : k.console + "\n"));
            const Files got = files_of(dir);
            for (std::size_t i = 0; i < got.contents.size(); ++i)
                EXPECT_EQ(got.contents[i], expected.contents[i]) << kFiles[i];
            EXPECT_EQ(got.lista_tail, expected.lista_tail);
        }
    }
}

// The run list names every series that reaches its year records, with the
// year of its first record: a block that ends before its first year record
// lists year 0, not the year of the series before it.
TEST(MikuvAfterSkip, ABlockWithoutYearRecordsListsNoYearOfTheSeriesBefore) {
    KuvSeries before = monthly_next();
    before.name = "BEFORE";
    test_support::TempFolder dir;
    const auto r = mikuv_test::run_mikuv(dir, before.text() + "BAD           1 1 1 1 1 20\nA TEST SERIES\n" +
                                                  quarterly_next().text());
    EXPECT_EQ(r.output, " KUV \n ONLY 0 OF ITS 20 YEAR RECORDS : SERIES BAD SKIPPED\n");
    EXPECT_EQ(dir.read("FDESC/LISTA.DAT"),
              "BEFORE.CIC\nBEFORE\n+\n1970\nBAD.CIC\nBAD\n+\n   0\nNEXT.CIC\nNEXT\n+\n1970\n");
}

}  // namespace
