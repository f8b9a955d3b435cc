// Whole dating runs: the turns of constructed and real series, the first and
// final passes, and the run-level rules.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "tests/mikuv/kuv_text.hpp"
#include "tests/mikuv/mikuv_test_support.hpp"
#include "tests/support/temp_folder.hpp"

namespace {

using mikuv_test::contains;
using mikuv_test::file_lines;
using mikuv_test::KuvSeries;
using mikuv_test::run_mikuv;
using test_support::TempFolder;

const double kPi = 3.141592653589793;

std::string fixture(const std::string& name) {
    std::ifstream f(std::string(MIKUV_DATA_DIR) + "/" + name);
    return std::string(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
}

struct Turn { char kind; int k; };

// The turning-point lines of a .DAT file: kind and observation number.
std::vector<Turn> final_turns(const TempFolder& dir, const std::string& name) {
    std::vector<Turn> t;
    for (const auto& l : file_lines(dir, "OUTKUV/" + name + ".DAT"))
        if (l.size() > 3 && (l[2] == 'P' || l[2] == 'T') && l[0] == ' ') t.push_back({l[2], std::stoi(l.substr(14, 4))});
    return t;
}

// Tentative peaks listed for the 12-month average (the first pass).
std::vector<int> tentative_peaks(const std::vector<std::string>& listing) {
    std::vector<int> obs;
    bool in = false;
    for (const auto& l : listing) {
        if (l.find("TENTATIVE PEAKS") != std::string::npos) {
            if (!obs.empty()) break;
            in = true;
            continue;
        }
        if (l.find("TENTATIVE TROUGHS") != std::string::npos) break;
        if (in && l.size() > 45 && l.find("VALUE") == std::string::npos) obs.push_back(std::stoi(l.substr(40, 5)));
    }
    return obs;
}

TEST(DatingRun, DetrendedSineIsDatedOnceAtItsExtremes) {
    // 100 + 10 sin(2 pi t / 48) + 0.02 t and a small fixed irregular
    // (tests/data/mikuv/make_kuv.py): the discrete extrema of the sine are
    // peaks at 12 + 48j and troughs at 36 + 48j; the slope moves them by 0.12.
    TempFolder dir;
    run_mikuv(dir, fixture("sine_trend.kuv"));
    const auto turns = final_turns(dir, "SINETRND");
    ASSERT_EQ(turns.size(), 10u);
    for (int j = 0; j < 5; ++j) {
        EXPECT_EQ(turns[2 * j].kind, 'P');
        EXPECT_EQ(turns[2 * j].k, 12 + 48 * j);
        EXPECT_EQ(turns[2 * j + 1].kind, 'T');
        EXPECT_EQ(turns[2 * j + 1].k, 36 + 48 * j);
    }
    const auto listing = file_lines(dir, "OUTKUV/SINETRND.TXT");
    const auto peaks = tentative_peaks(listing);
    ASSERT_EQ(peaks.size(), 5u);
    for (int j = 0; j < 5; ++j) EXPECT_NEAR(peaks[static_cast<std::size_t>(j)], 12 + 48 * j, 1);
    EXPECT_EQ(mikuv_test::count_containing(listing, "FINAL TURNING POINTS OF THE RAW DATA"), 1);
    EXPECT_FALSE(contains(listing, "FINAL TREND"));
    // The .FEK marks sit at the turns.
    const auto fek = file_lines(dir, "FDESC/SINETRND.FEK");
    ASSERT_EQ(fek.size(), 240u);
    EXPECT_EQ(fek[11], " 1.0");
    EXPECT_EQ(fek[35], "-1.0");
}

// The sine-plus-trend fixture times a factor, under the name given: the
// values read from its year records, multiplied in double and written in
// exponent form with seven digits, as a user would give a series in other
// units.
std::string scaled_sine_trend(const std::string& name, double factor) {
    std::vector<std::string> records = test_support::lines_of(fixture("sine_trend.kuv"));
    std::string t = name;
    t.resize(13, ' ');
    t += records[0].substr(13) + "\n" + records[1] + "\n";
    for (std::size_t r = 2; r < records.size(); ++r) {
        t += records[r].substr(0, 6);
        for (std::size_t at = 6; at < records[r].size() && at < 6 + 12 * 15; at += 15) {
            char v[32];
            std::snprintf(v, sizeof v, "%15.6E", std::stod(records[r].substr(at, 15)) * factor);
            t += v;
        }
        t += "\n";
    }
    return t;
}

TEST(DatingRun, AScaledSeriesIsDatedAsTheSeriesItself) {
    // Dating does not depend on the units: the working series is the series
    // times a power of ten whatever its magnitude. Copies of the fixture in
    // units 1e20 and 1e28 times larger and 1e22 times smaller (beyond the
    // sixteen steps of ten that an earlier scaling took) get the same turns
    // (.FEK equal), the same listing layout (as many asterisks as the
    // fixture's, so no value overflows its field) and their own values in
    // .CIC to the 7 digits written (half a unit of the seventh digit and a
    // float rounding: 2e-7 relative).
    const struct Copy { const char* name; double factor; } copies[] = {
        {"SINEM20", 1e-20}, {"SINEP22", 1e22}, {"SINEM28", 1e-28}, {"SINEP30", 1e30}};
    std::string text = scaled_sine_trend("SINE1", 1.0);
    for (const Copy& c : copies) text += scaled_sine_trend(c.name, c.factor);
    TempFolder dir;
    const auto r = run_mikuv(dir, text);
    EXPECT_EQ(r.output, " KUV \n");
    const std::string fek = dir.read("FDESC/SINE1.FEK");
    ASSERT_EQ(file_lines(dir, "FDESC/SINE1.FEK").size(), 240u);
    ASSERT_EQ(final_turns(dir, "SINE1").size(), 10u);
    const std::string listing = dir.read("OUTKUV/SINE1.TXT");
    const auto stars = std::count(listing.begin(), listing.end(), '*');
    const auto cic = file_lines(dir, "FDESC/SINE1.CIC");
    for (const Copy& c : copies) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(dir.read(std::string("FDESC/") + c.name + ".FEK"), fek);
        const std::string l = dir.read(std::string("OUTKUV/") + c.name + ".TXT");
        EXPECT_EQ(std::count(l.begin(), l.end(), '*'), stars);
        for (const char* word : {"NaN", "nan", "Inf", "inf"}) EXPECT_EQ(l.find(word), std::string::npos) << word;
        const auto scaled = file_lines(dir, std::string("FDESC/") + c.name + ".CIC");
        ASSERT_EQ(scaled.size(), cic.size());
        for (std::size_t i = 0; i < cic.size(); ++i)
            EXPECT_NEAR(std::stod(scaled[i]) / c.factor, std::stod(cic[i]), 2e-7 * std::fabs(std::stod(cic[i]))) << i;
    }
}

TEST(DatingRun, GrowingSineIsDatedAgainstItsFinalTrend) {
    // e^(0.003 t) (100 + 10 sin(2 pi t / 48)): the same dates within a month.
    TempFolder dir;
    run_mikuv(dir, fixture("growth_sine.kuv"));
    const auto turns = final_turns(dir, "GROWSINE");
    ASSERT_EQ(turns.size(), 10u);
    for (int j = 0; j < 5; ++j) {
        EXPECT_EQ(turns[2 * j].kind, 'P');
        EXPECT_NEAR(turns[2 * j].k, 12 + 48 * j, 1);
        EXPECT_EQ(turns[2 * j + 1].kind, 'T');
        EXPECT_NEAR(turns[2 * j + 1].k, 36 + 48 * j, 1);
    }
    const auto listing = file_lines(dir, "OUTKUV/GROWSINE.TXT");
    EXPECT_TRUE(contains(listing, "TENTATIVE TURNING POINTS, 12 MONTH MOVING AVERAGE OF THE RATIO TO FIRST TREND"));
    EXPECT_TRUE(contains(listing, "FINAL TURNING POINTS OF THE RATIO TO FINAL TREND"));
    // The final trend in the .DAT file, in the units of the series (about
    // 100 e^(0.003 t)), then the turns.
    const auto dat = file_lines(dir, "OUTKUV/GROWSINE.DAT");
    ASSERT_EQ(dat.size(), 21u + 10u);
    EXPECT_EQ(dat[0].substr(0, 9), "  1970   ");
    const double jan1970 = std::stod(dat[0].substr(9, 9));
    EXPECT_GT(jan1970, 90.0);  // not the working scale of 10^4
    EXPECT_LT(jan1970, 115.0);
    EXPECT_EQ(dat[20].substr(0, 9), "  1990   ");  // 240 values and 6 more
    EXPECT_NEAR(std::stod(dat[19].substr(9 + 9 * 11, 9)), 100.0 * std::exp(0.003 * 240), 10.0);
}

TEST(DatingRun, RealQuarterlyCycleDatedByHand) {
    // UK gas consumption 1960-1986 (R datasets), the seasonal taken out of
    // the logs by a centred 2x4 average and the trend by a centred 2x20
    // average (tests/data/mikuv/make_kuv.py): the cycle 1963 Q1 .. 1983 Q4,
    // handed over as detrended (codes 1 1 1 1).
    //
    // Dated by hand from the table of the 84 quarterly values: the swings of
    // the four-quarter (12-month) average have their peaks in 1963 Q1,
    // 1965 Q4, 1967 Q4, 1970 Q3, 1972 Q4, 1974 Q3, 1979 Q1, 1980 Q4, 1981 Q4
    // and 1983 Q2 and their troughs in 1964 Q3, 1966 Q4, 1969 Q3, 1971 Q2,
    // 1973 Q3, 1976 Q3, 1980 Q2 and 1982 Q4. No trough separates 1980 Q4 and
    // 1981 Q4 on the average: the higher, 1980 Q4, stays. Each turn then
    // moves to the extreme quarter of the unsmoothed cycle nearby (within two
    // quarters): 1965 Q4 (100.07), 1967 Q4 (100.68), 1970 Q2 (101.35), 1972 Q3
    // (102.61), 1974 Q4 (103.53), 1978 Q4 (105.21), 1980 Q3 (101.56), 1983 Q1
    // (99.85); troughs 1964 Q2 (96.61), 1966 Q4 (98.73), 1969 Q4 (95.24),
    // 1971 Q1 (91.97), 1973 Q2 (99.45), 1976 Q3 (98.67), 1980 Q1 (98.07),
    // 1982 Q3 (98.11). Peaks and troughs of one kind are at least five
    // quarters (15 months) apart and no phase is shorter than two quarters,
    // so the cycle rules remove nothing. At the ends: the peak of 1963 Q1
    // lies within 6 months of the start and goes; the first trough, 1964 Q2,
    // is below every earlier value; the last peak, 1983 Q1, is above every
    // later value and 8 months from the end: both stay.
    TempFolder dir;
    run_mikuv(dir, fixture("ukgas_cycle.kuv"));
    const std::vector<std::string> expected = {
        "  T 1964   2     6       96.61", "  P 1965   4    12      100.07", "  T 1966   4    16       98.73",
        "  P 1967   4    20      100.68", "  T 1969   4    28       95.24", "  P 1970   2    30      101.35",
        "  T 1971   1    33       91.97", "  P 1972   3    39      102.61", "  T 1973   2    42       99.45",
        "  P 1974   4    48      103.53", "  T 1976   3    55       98.67", "  P 1978   4    64      105.21",
        "  T 1980   1    69       98.07", "  P 1980   3    71      101.56", "  T 1982   3    79       98.11",
        "  P 1983   1    81       99.85"};
    EXPECT_EQ(file_lines(dir, "OUTKUV/UKGASCYC.DAT"), expected);
    EXPECT_EQ(file_lines(dir, "FDESC/UKGASCYC.CIC").size(), 84u);
}

TEST(DatingRun, ConstantSeriesHasNoTurns) {
    TempFolder dir;
    KuvSeries s;
    s.name = "FLAT";
    s.deviation = 0;
    s.detrending = 0;
    s.values = mikuv_test::values_of(120, [](int) { return 500.0; });
    run_mikuv(dir, s.text());
    const auto listing = file_lines(dir, "OUTKUV/FLAT.TXT");
    EXPECT_TRUE(contains(listing, "0  NO PEAKS FOUND"));
    EXPECT_TRUE(contains(listing, "NOT ENOUGH TURNS LEFT "));
    // Every ratio to the first trend is 100.
    EXPECT_TRUE(contains(listing, "  1975      100.00   100.00   100.00   100.00   100.00   100.00   100.00   100.00"
                                  "   100.00   100.00   100.00   100.00"));
    EXPECT_EQ(dir.read("OUTKUV/FLAT.DAT"), "");
}

// A cycle with a fixed pseudo-random irregular of the given size.
KuvSeries noisy_cycle(const std::string& name, double noise) {
    KuvSeries s;
    s.name = name;
    unsigned state = 12345;
    s.values = mikuv_test::values_of(240, [&](int t) {
        state = state * 1103515245u + 12345u;
        const double u = static_cast<double>((state >> 8) & 0xFFFF) / 65536.0 - 0.5;
        return 100.0 + 10.0 * std::sin(2 * kPi * t / 48.0) + noise * u;
    });
    return s;
}

std::string span_line(const std::vector<std::string>& listing) {
    for (const auto& l : listing)
        if (l.rfind(std::string(26, ' ') + "TURNING POINTS,", 0) == 0) return l.substr(0, 45);
    return {};
}

TEST(DatingRun, EachSeriesChoosesItsOwnSpan) {
    TempFolder alone;
    run_mikuv(alone, noisy_cycle("SMOOTH", 0.02).text());
    const std::string own = span_line(file_lines(alone, "OUTKUV/SMOOTH.TXT"));
    TempFolder after;
    run_mikuv(after, noisy_cycle("NOISY", 30.0).text() + noisy_cycle("SMOOTH", 0.02).text());
    const std::string first = span_line(file_lines(after, "OUTKUV/NOISY.TXT"));
    ASSERT_FALSE(own.empty());
    ASSERT_FALSE(first.empty());
    EXPECT_NE(first, own);  // the two series have different spans
    EXPECT_EQ(span_line(file_lines(after, "OUTKUV/SMOOTH.TXT")), own);
}

KuvSeries with_input_turns(const std::string& name, const std::string& record) {
    KuvSeries s = noisy_cycle(name, 0.02);
    s.detrending = 0;
    s.tpinput = 0;
    s.deviation = 0;
    s.values = mikuv_test::values_of(240, [](int t) { return std::exp(0.003 * t) * (100.0 + 10.0 * std::sin(2 * kPi * t / 48.0)); });
    s.turn_records = record;
    return s;
}

TEST(DatingRun, InputTurningPointsGiveTheFinalTrend) {
    TempFolder dir;
    // Peaks December 1970 and 1974, troughs December 1972 and 1976.
    const std::string four = "P   12701272127412761278" + std::string(48, ' ') + "  \n";
    const std::string three = "T   127212741276" + std::string(56, ' ') + "  \n";
    run_mikuv(dir, with_input_turns("FOUR", four).text() + with_input_turns("THREE", three).text());
    const auto listing = file_lines(dir, "OUTKUV/FOUR.TXT");
    EXPECT_TRUE(contains(listing, " P   12701272127412761278"));
    EXPECT_TRUE(contains(listing, "  INPUT TURNING POINTS "));
    EXPECT_TRUE(contains(listing, "FINAL TURNING POINTS OF THE RATIO TO FINAL TREND"));
    EXPECT_GE(final_turns(dir, "FOUR").size(), 8u);
    const auto three_listing = file_lines(dir, "OUTKUV/THREE.TXT");
    EXPECT_TRUE(contains(three_listing, "THE NUMBER OF TURNING POINT LESS THAN 4. IMPOSSIBLE TO COMPUTE THE FINAL TREND."));
    EXPECT_EQ(dir.read("OUTKUV/THREE.DAT"), "");
}

TEST(DatingRun, ASeriesWithTurnsBefore1900IsGivenUpAndTheRunGoesOn) {
    // Three series; the second starts in January 1890, so that its turns of
    // the 1890s have no date number and it can get no final trend. The first
    // and the third are the detrended sine of period 48 with a tiny
    // irregular: by hand, peaks at 12 + 48j and troughs at 36 + 48j.
    TempFolder dir;
    KuvSeries old = noisy_cycle("OLD", 0.02);
    old.detrending = 0;
    old.deviation = 0;
    old.first_year = 1890;
    const auto r = run_mikuv(dir, noisy_cycle("FIRST", 0.02).text() + old.text() + noisy_cycle("THIRD", 0.02).text());
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.output, " KUV \n A TURNING POINT BEFORE 1900. NO FINAL TREND : SERIES OLD SKIPPED\n");
    const auto listing = file_lines(dir, "OUTKUV/OLD.TXT");
    EXPECT_TRUE(contains(listing, " ERROR IN COMPUTING NDATE OR LOG READIN IN TRIPLE"));
    EXPECT_TRUE(contains(listing, " A TURNING POINT BEFORE 1900. NO FINAL TREND : SERIES OLD SKIPPED"));
    EXPECT_FALSE(contains(listing, "FINAL TURNING POINTS"));
    EXPECT_EQ(dir.read("OUTKUV/OLD.DAT"), "");
    EXPECT_EQ(dir.read("FDESC/OLD.FEK"), "");
    for (const char* name : {"FIRST", "THIRD"}) {
        const auto turns = final_turns(dir, name);
        ASSERT_EQ(turns.size(), 10u) << name;
        for (int j = 0; j < 5; ++j) {
            EXPECT_EQ(turns[2 * j].kind, 'P') << name;
            EXPECT_EQ(turns[2 * j].k, 12 + 48 * j) << name;
            EXPECT_EQ(turns[2 * j + 1].kind, 'T') << name;
            EXPECT_EQ(turns[2 * j + 1].k, 36 + 48 * j) << name;
        }
    }
    EXPECT_EQ(file_lines(dir, "FDESC/LISTA.DAT").size(), 12u);
}

}  // namespace

namespace {

TEST(DatingRun, ExampleOfTheMakeRun) {
    test_support::TempFolder dir;
    std::ifstream f(std::string(EXAMPLES_DIR) + "/MIKUV.KUV");
    const std::string text((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
    const auto r = mikuv_test::run_mikuv(dir, text);
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.output, " KUV \n");
    for (const char* name : {"SINETRND", "UKDRIVER", "UKGAS", "UKGASCYC"}) {
        const std::string n(name);
        EXPECT_FALSE(final_turns(dir, n).empty()) << n;
        EXPECT_FALSE(dir.read("FDESC/" + n + ".FEK").empty()) << n;
        EXPECT_EQ(dir.read("FDESC/" + n + ".CIC"), dir.read("FDESC/" + n + ".TAS")) << n;
    }
    EXPECT_EQ(mikuv_test::file_lines(dir, "FDESC/LISTA.DAT").size(), 16u);
    // The real monthly and quarterly series list every table of the first pass.
    for (const char* name : {"UKDRIVER", "UKGAS"}) {
        const auto listing = mikuv_test::file_lines(dir, "OUTKUV/" + std::string(name) + ".TXT");
        for (const char* title : {"TIME SERIES DATA", "75 MONTH MOVING AVERAGE (FIRST TREND)",
                                  "RATIO TO 75 MONTH MOVING AVERAGE (FIRST TREND)", "SPENCER CURVE (NO SUBSTITUTIONS)",
                                  "EXTREME OBSERVATIONS AND THEIR SUBSTITUTES", "12 MONTH MOVING AVERAGE OF THE RATIO",
                                  "TENTATIVE PEAKS", "TENTATIVE TROUGHS", "COMPUTED FINAL TREND"})
            EXPECT_TRUE(contains(listing, title)) << name << ": " << title;
    }
    EXPECT_TRUE(contains(mikuv_test::file_lines(dir, "OUTKUV/UKDRIVER.TXT"), "GROWTH RATE BEGINNING"));
}

}  // namespace
