// Every check by which MIKUV refuses or gives up a series, at its bound, just
// inside and just outside (both sides where there are two), each case a block
// between two good series of one SERIE.KUV. A refused block is named on the
// console with its reason and dated nowhere; an accepted one gets no console
// line; every good series around them is dated as the first one.
//
// The series is the cycle x(t) = 100 + 10 cos(2 pi (t - tau) / w) (w = 48
// months or 16 quarters), taken as detrended unless the case says otherwise;
// the expected values come from the rules of the hand-over file, by hand:
// - option codes: period 1 or 2, deviation, turn input and detrending 0 or 1,
//   not turn input 0 with detrending 1, print option 0 to 3, at least two
//   years; the first failing check, in that order, is the one named;
// - the year records: as many as the option card counts; at most 49 monthly
//   years fit the series tables (588 values), of which 540 observations
//   (monthly) or 172 (quarterly) are used; a zero in the last year before
//   its last non-zero value refuses the series, zeros after it shorten it;
// - the first trend, a 75-month moving average, needs 75 + 24 = 99 months;
// - the magnitude that single precision carries through the scaling into
//   [1e4, 1e5]: from 1.00001e-33 to 5.83337e33, both included. A numpy
//   float32 simulation of the steps of ten gives the edges: SCALE x MAX'
//   is finite up to 5.833373e33 (SCALE 58333.7, product 3.40282e38) and
//   infinite from the next float; DESCALE = MAX' / SCALE is a normal float
//   from 1.0000002e-33 (SCALE 10000.0, DESCALE 1.0e-37) and below 1.18e-38
//   for 1e-33 (SCALE 99999.99); the bounds are those edges taken inward to
//   six digits. 5.833371e33 and 1.0000099e-33 lie just outside them;
//   -2.916685e33 as the smallest of the cycle gives 110 + 5.83337e33 + 1 =
//   5.83337e33 in float32 (inside), -2.9166855e33 gives 5.833371e33;
// - input turning points: each later than the one before, on an observation
//   of the series: index ((yy - first year + 1900) p + period) s (p = 12,
//   s = 1 monthly; p = 4, s = 3 quarterly) from 1 to NOBS (3 NOBS);
// - the final trend has no date number for a turn before December 1899
//   (12 (year - 1900) + month < 0): from January 1898, a turn at t = 23 is
//   November 1899, refused; t = 24 is December 1899 (date 0, which ends the
//   list of phases) and t = 25 January 1900, both accepted;
// - the turning-point file gives a year in four places: the last year of
//   the series, first year + (observations - 1) div 12 (div 4 quarterly),
//   must not pass 9999;
// - a first year record with year 0 has no year.
#include <gtest/gtest.h>

#include <algorithm>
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

const double kPi = 3.141592653589793;

// The cycle of n observations (monthly, or quarterly with period 2) whose
// peaks fall on t = tau + k w.
KuvSeries cycle(const std::string& name, int n, int period = 1, int tau = 0) {
    KuvSeries s;
    s.name = name;
    s.period = period;
    const double w = period == 2 ? 16.0 : 48.0;
    s.values = mikuv_test::values_of(n, [=](int t) { return 100.0 + 10.0 * std::cos(2 * kPi * (t - tau) / w); });
    return s;
}

// A block of the cycle with turning points given (first trend estimated).
KuvSeries with_turns(const std::string& name, int n, int period, const std::vector<std::pair<int, int>>& pairs) {
    KuvSeries s = cycle(name, n, period);
    s.tpinput = 0;
    s.detrending = 0;
    s.turn_records = turn_record(pairs);
    return s;
}

struct Case {
    std::string what;
    std::string text;     // the block
    std::string name;     // its series name (files)
    std::string console;  // reason of the refusal; empty for an accepted block
    int cic_lines = -1;   // observations in its .CIC file (accepted blocks), -1: not checked
    bool dated = true;    // an accepted block that gets final turns
    std::string listing_text = "";  // a record its listing holds (accepted blocks)
};

Case refused(const std::string& what, const KuvSeries& s, const std::string& reason) {
    return {what, s.text(), s.name, reason + " : SERIES " + s.name + " SKIPPED"};
}
Case accepted(const std::string& what, const KuvSeries& s, int cic_lines = -1, bool dated = true,
              const std::string& listing_text = "") {
    return {what, s.text(), s.name, "", cic_lines, dated, listing_text};
}
// An accepted block too short to be dated: its data table ends with the row
// of its last year.
Case undated(const std::string& what, const KuvSeries& s, const std::string& last_row) {
    return accepted(what, s, -1, false, last_row);
}

KuvSeries codes(const std::string& name, int period, int deviation, int tpinput, int detrending, int printopt) {
    KuvSeries s = cycle(name, period == 2 ? 80 : 240, period);
    s.deviation = deviation;
    s.tpinput = tpinput;
    s.detrending = detrending;
    s.printopt = printopt;
    if (tpinput == 0 && detrending == 0) s.turn_records = turn_record({{12, 71}, {12, 73}, {12, 75}, {12, 77}});
    return s;
}

std::vector<Case> option_cases() {
    return {
        refused("period 0", codes("PER0", 0, 1, 1, 1, 1), " Invalid period value 0"),
        accepted("period 1", codes("PER1", 1, 1, 1, 1, 1), 240),
        accepted("period 2", codes("PER2", 2, 1, 1, 1, 1), 80),
        refused("period 3", codes("PER3", 3, 1, 1, 1, 1), " Invalid period value 3"),
        accepted("deviation 0", codes("DEV0", 1, 0, 1, 1, 1)),
        refused("deviation 2", codes("DEV2", 1, 2, 1, 1, 1), " Invalid deviation from trend value 2"),
        accepted("turn input 0, detrending 0", codes("TP0DT0", 1, 1, 0, 0, 1)),
        accepted("turn input 1, detrending 0", codes("TP1DT0", 1, 1, 1, 0, 1)),
        refused("turn input 2", codes("TP2", 1, 1, 2, 1, 1), " Invalid turning point input value 2"),
        refused("detrending 2", codes("DT2", 1, 1, 1, 2, 1), " Invalid detrending value 2"),
        refused("turn input 0, detrending 1", codes("TP0DT1", 1, 1, 0, 1, 1),
                " If turning points input manually then detrending value must be 0"),
        accepted("print option 0", codes("PRT0", 1, 1, 1, 1, 0)),
        accepted("print option 3", codes("PRT3", 1, 1, 1, 1, 3)),
        refused("print option 4", codes("PRT4", 1, 1, 1, 1, 4), " Invalid print option 4"),
        // Several codes refused: the first check in order names the block.
        refused("period 3 and print option 9", codes("P3O9", 3, 1, 1, 1, 9), " Invalid period value 3"),
        refused("deviation 2 and turn input 2", codes("D2T2", 1, 2, 2, 1, 1), " Invalid deviation from trend value 2"),
        refused("turn input 2 and detrending 2", codes("T2R2", 1, 1, 2, 2, 1), " Invalid turning point input value 2"),
        refused("detrending 2 and print option 4", codes("R2O4", 1, 1, 1, 2, 4), " Invalid detrending value 2"),
        refused("turn input 0, detrending 1, print option 4", codes("T0R1O4", 1, 1, 0, 1, 4),
                " If turning points input manually then detrending value must be 0"),
    };
}

std::vector<Case> length_cases() {
    std::vector<Case> out;
    // Years: at least two; as many records as counted.
    out.push_back(refused("no year", cycle("NY0", 0), " Insufficient data"));
    out.push_back(refused("one year", cycle("NY1", 12), " Insufficient data"));
    out.push_back(undated("two years", cycle("NY2", 24), "  1971 "));
    out.push_back(refused("one year quarterly", cycle("NQ1", 4, 2), " Insufficient data"));
    out.push_back(undated("two years quarterly", cycle("NQ2", 8, 2), "  1971 "));
    KuvSeries more = cycle("YR21", 240);
    more.nyears = 21;
    out.push_back(refused("21 years counted, 20 records", more, " ONLY 20 OF ITS 21 YEAR RECORDS"));
    out.push_back(accepted("20 years counted, 20 records", cycle("YR20", 240), 240));
    // The series tables hold 49 monthly years; only 45 of them are used.
    out.push_back(accepted("49 monthly years", cycle("M49Y", 49 * 12), 540));
    out.push_back(refused("50 monthly years", cycle("M50Y", 50 * 12), " MORE YEARS THAN THE SERIES TABLES HOLD"));
    out.push_back(accepted("99 quarterly years", cycle("Q99Y", 99 * 4, 2), 172));
    // The observations used: zeros after the last value shorten the last year.
    auto ending = [](const std::string& name, int n, int period) {
        const int p = period == 2 ? 4 : 12;
        KuvSeries s = cycle(name, n, period);
        s.values.resize(static_cast<std::size_t>((n + p - 1) / p * p), 0.0);
        return s;
    };
    out.push_back(accepted("539 months", ending("M539", 539, 1), 539));
    out.push_back(accepted("540 months", ending("M540", 540, 1), 540));
    out.push_back(accepted("541 months", ending("M541", 541, 1), 540));
    out.push_back(accepted("171 quarters", ending("Q171", 171, 2), 171));
    out.push_back(accepted("172 quarters", ending("Q172", 172, 2), 172));
    out.push_back(accepted("173 quarters", ending("Q173", 173, 2), 172));
    // Zeros of the last year.
    KuvSeries z = cycle("ZDEC", 240);
    z.values[239] = 0.0;
    out.push_back(accepted("a zero in the last month", z, 239));
    z = cycle("ZNOV", 240);
    z.values[238] = 0.0;
    out.push_back(refused("a zero in the month before the last", z, " A ZERO INSIDE THE LAST YEAR (CONTROL CODE Z)"));
    z = cycle("ZJAN", 240);
    z.values[228] = 0.0;
    out.push_back(refused("a zero in the first month of the last year", z,
                          " A ZERO INSIDE THE LAST YEAR (CONTROL CODE Z)"));
    z = cycle("ZALL", 240);
    std::fill(z.values.begin() + 228, z.values.end(), 0.0);
    out.push_back(accepted("a last year of zeros", z, 228));
    z = cycle("ZPREV", 240);
    z.values[227] = 0.0;
    out.push_back(accepted("a zero in the last month of the year before the last", z, 240, true,
                           " THIS SERIES HAS NEGATIVE NUMBERS "));
    // A smallest value of 0 counts as one of 0 or below: with the largest
    // 9.5, MAX' = 9.5 - 0 + 1 = 10.5 is scaled to 10500 and the shift is
    // (1 - 0) x 10500 / 10.5 = 1000 (the largest alone, 9.5, would be scaled
    // to 95000 with a shift of 10000).
    z = cycle("ZERO95", 240);
    for (double& v : z.values) v *= 9.5 / 110.0;
    z.values[100] = 0.0;
    out.push_back(accepted("a smallest value of 0 with the largest 9.5", z, 240, true,
                           " ALL OBSERVATIONS HAVE BEEN INCREASED BY 2 X LARGEST  NEGATIVE NUMBER +1 " +
                               std::string(5 + 13, ' ') + "1000.00"));
    // The first trend: 99 months at least (33 quarters).
    auto trend = [&](const std::string& name, int n, int period) {
        KuvSeries s = ending(name, n, period);
        s.detrending = 0;
        return s;
    };
    out.push_back(undated("99 months with a first trend", trend("FT99", 99, 1), "  1978 "));
    out.push_back(refused("98 months with a first trend", trend("FT98", 98, 1),
                          " TOO FEW OBSERVATIONS FOR THE FIRST TREND"));
    out.push_back(undated("33 quarters with a first trend", trend("FTQ33", 33, 2), "  1978 "));
    out.push_back(refused("32 quarters with a first trend", trend("FTQ32", 32, 2),
                          " TOO FEW OBSERVATIONS FOR THE FIRST TREND"));
    return out;
}

std::vector<Case> magnitude_cases() {
    struct M { const char* name; double factor, largest; const char* reason; };
    const M ms[] = {
        {"UP583337", 5e31, 5.83337e33, ""},
        {"UP5833371", 5e31, 5.833371e33, " LARGEST VALUE = 5.833371E+33"},
        {"UP1E34", 5e31, 1e34, " LARGEST VALUE = 1E+34"},
        {"LO100001", 9e-36, 1.00001e-33, ""},
        {"LO10000099", 9e-36, 1.0000099e-33, " LARGEST VALUE = 1.0000099E-33"},
        {"LO1E33", 9e-36, 1e-33, " LARGEST VALUE = 1E-33"},
        // Far beyond what sixteen steps of ten bring into range, far inside
        // what single precision carries: dated as the cycle itself.
        {"MID1E22", 9e19, 1e22, ""},
        {"MID1E28", 9e-31, 1e-28, ""},
        // Accepted, but at this magnitude the cycle is lost in single
        // precision: no turns.
        {"SH2916685", 1.0, -2.916685e33, ""},
        {"SH29166855", 1.0, -2.9166855e33, " LARGEST VALUE - 2 X SMALLEST + 1 = 5.833371E+33"},
        // Every value negative, the cycle times -4e31 with -4.4e33 as its
        // smallest: MAX' = -3.6e33 + 8.8e33 + 1 = 5.2e33 (inside), SCALE
        // 52000, and (1 - 2 MIN) x SCALE = 4.6e38 passes the largest float
        // (3.4e38) though the shift, 88000, does not.
        {"NEG4E31", -4e31, -4.4e33, ""},
    };
    std::vector<Case> out;
    for (const M& m : ms) {
        KuvSeries s = cycle(m.name, 240);
        for (double& v : s.values) v *= m.factor;
        s.values[100] = m.largest;
        s.value_format = "%15.7e";
        if (*m.name == 'N')
            out.push_back(accepted(m.name, s, 240, true, " THIS SERIES HAS NEGATIVE NUMBERS "));
        else if (*m.name == 'S' && *m.reason == '\0')
            out.push_back(accepted(m.name, s, -1, false, " THIS SERIES HAS NEGATIVE NUMBERS "));
        else if (*m.reason == '\0')
            out.push_back(accepted(m.name, s, 240));
        else
            out.push_back(refused(m.name, s, std::string(m.reason) + " OUTSIDE THE ALLOWED MAGNITUDES 1.00001E-33 TO 5.83337E+33"));
    }
    return out;
}

std::vector<Case> turn_cases() {
    const char* order = " INPUT TURNING POINTS NOT IN CHRONOLOGICAL ORDER";
    auto outside = [](const char* pair) { return " INPUT TURNING POINT " + std::string(pair) + " OUTSIDE THE SERIES"; };
    auto period = [](const char* pair, const char* what) {
        return " INPUT TURNING POINT " + std::string(pair) + ": " + what;
    };
    // 240 months, or 80 quarters, from 1970: the last observation is in 1989.
    std::vector<Case> out = {
        refused("two turns in one month", with_turns("TSAME", 240, 1, {{12, 71}, {12, 71}, {12, 75}, {12, 77}}), order),
        refused("a turn a month before the one before", with_turns("TBACK", 240, 1, {{12, 71}, {11, 71}, {12, 75}}),
                order),
        accepted("a turn a month after the one before",
                 with_turns("TNEXT", 240, 1, {{12, 71}, {1, 72}, {12, 75}, {12, 77}})),
        refused("out of order and outside", with_turns("TBOTH", 240, 1, {{12, 69}, {12, 69}}), order),
        refused("a turn at index 0", with_turns("TIDX0", 240, 1, {{12, 69}, {12, 71}, {12, 73}, {12, 75}}), outside("1 (12 69)")),
        accepted("a turn at index 1", with_turns("TIDX1", 240, 1, {{1, 70}, {12, 71}, {12, 73}, {12, 75}})),
        accepted("a turn at the last month", with_turns("TIDX240", 240, 1, {{12, 81}, {12, 83}, {12, 85}, {12, 89}})),
        refused("a turn after the last month", with_turns("TIDX241", 240, 1, {{12, 81}, {12, 83}, {12, 85}, {1, 90}}),
                outside("4 (1 90)")),
        refused("a quarterly turn at index 0", with_turns("QIDX0", 80, 2, {{4, 69}, {4, 71}, {4, 73}, {4, 75}}),
                outside("1 (4 69)")),
        accepted("a quarterly turn at index 3", with_turns("QIDX3", 80, 2, {{1, 70}, {4, 71}, {4, 73}, {4, 75}})),
        accepted("a quarterly turn at the last quarter",
                 with_turns("QIDX240", 80, 2, {{4, 81}, {4, 83}, {4, 85}, {4, 89}})),
        refused("a quarterly turn after the last quarter",
                with_turns("QIDX243", 80, 2, {{4, 81}, {4, 83}, {4, 85}, {1, 90}}), outside("4 (1 90)")),
        // Periods: 1 to 12 (1 to 4 quarterly); month 13 is no January of the
        // next year, and a period of 0 ends the list only after its last pair.
        refused("month 13", with_turns("TM13", 240, 1, {{12, 71}, {13, 73}, {12, 75}, {12, 77}}),
                period("2 (13 73)", "MONTH 13 OUTSIDE 1 TO 12")),
        refused("month 99", with_turns("TM99", 240, 1, {{12, 71}, {99, 73}, {12, 75}, {12, 77}}),
                period("2 (99 73)", "MONTH 99 OUTSIDE 1 TO 12")),
        refused("month -1", with_turns("TMNEG", 240, 1, {{12, 71}, {-1, 73}, {12, 75}, {12, 77}}),
                period("2 (-1 73)", "MONTH -1 OUTSIDE 1 TO 12")),
        refused("month 0 before the last pair",
                with_turns("TM0MID", 240, 1, {{12, 71}, {12, 73}, {0, 75}, {12, 77}, {12, 79}}),
                period("3 (0 75)", "MONTH 0 OUTSIDE 1 TO 12")),
        refused("quarter 5", with_turns("TQ5", 80, 2, {{4, 71}, {5, 73}, {4, 75}, {4, 77}}),
                period("2 (5 73)", "QUARTER 5 OUTSIDE 1 TO 4")),
        refused("quarter 0 before the last pair", with_turns("TQ0", 80, 2, {{4, 71}, {0, 73}, {4, 75}, {4, 77}}),
                period("2 (0 73)", "QUARTER 0 OUTSIDE 1 TO 4")),
        // A period that exists, in a year after the series (1970 to 1989).
        refused("a turn in 1995", with_turns("TY95", 240, 1, {{12, 71}, {12, 73}, {12, 75}, {6, 95}}),
                outside("4 (6 95)")),
        // Three pairs, then blanks: the list ends with its third turn, too
        // few for a final trend, and the console says so.
        refused("three input turns", with_turns("TTHREE", 240, 1, {{12, 71}, {12, 73}, {12, 75}}),
                " ONLY 3 INPUT TURNING POINTS (THE LIST ENDS WITH A PERIOD OF 0). NO FINAL TREND"),
    };
    // The first year and the turns of the final trend.
    auto from = [](const std::string& name, int first_year, int tau) {
        KuvSeries s = cycle(name, 240, 1, tau);
        s.first_year = first_year;
        s.detrending = 0;
        return s;
    };
    out.push_back(refused("a turn in November 1899", from("NOV1899", 1898, 23),
                          " A TURNING POINT BEFORE 1900. NO FINAL TREND"));
    out.push_back(accepted("a turn in December 1899", from("DEC1899", 1898, 24), 240));
    out.push_back(accepted("a turn in January 1900", from("JAN1900", 1898, 25), 240));
    out.push_back(refused("first year 0", from("YEAR0", 0, 0), " NO YEAR IN THE FIRST YEAR RECORD"));
    // The turning-point file writes the year in four places: 240 months
    // from 9980 end in 9999, from 9981 in 10000; 80 quarters likewise.
    out.push_back(accepted("last year 9999", from("Y9980", 9980, 0), 240, true, "  9999 "));
    out.push_back(refused("last year 10000", from("Y9981", 9981, 0),
                          " LAST YEAR 10000 PAST 9999, THE LAST YEAR THE FILES HOLD"));
    KuvSeries q = cycle("Q9980", 80, 2);
    q.first_year = 9980;
    out.push_back(accepted("last quarterly year 9999", q, 80, true, "  9999 "));
    q = cycle("Q9981", 80, 2);
    q.first_year = 9981;
    out.push_back(refused("last quarterly year 10000", q, " LAST YEAR 10000 PAST 9999, THE LAST YEAR THE FILES HOLD"));
    KuvSeries late = cycle("Y9999", 240);
    late.first_year = 9999;
    out.push_back(refused("first year 9999", late, " LAST YEAR 10018 PAST 9999, THE LAST YEAR THE FILES HOLD"));
    out.push_back(refused("first year 1", from("YEAR1", 1, 0), " A TURNING POINT BEFORE 1900. NO FINAL TREND"));
    return out;
}

void run_table(const std::vector<Case>& cases) {
    const auto good = [](int i) { return cycle("GOOD" + std::to_string(i), 240); };
    std::string text = good(0).text();
    std::vector<std::string> expected = {" KUV "};
    for (std::size_t i = 0; i < cases.size(); ++i) {
        text += cases[i].text + good(static_cast<int>(i) + 1).text();
        if (!cases[i].console.empty()) expected.push_back(cases[i].console);
    }
    test_support::TempFolder dir;
    const auto r = mikuv_test::run_mikuv(dir, text);
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(test_support::lines_of(r.output), expected);

    const std::string fek0 = dir.read("FDESC/GOOD0.FEK");
    ASSERT_EQ(mikuv_test::file_lines(dir, "FDESC/GOOD0.FEK").size(), 240u);
    for (std::size_t i = 0; i < cases.size(); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(c.what);
        const std::string after = "GOOD" + std::to_string(i + 1);
        EXPECT_EQ(dir.read("FDESC/" + after + ".FEK"), fek0) << after;
        EXPECT_EQ(dir.read("OUTKUV/" + after + ".DAT"), dir.read("OUTKUV/GOOD0.DAT")) << after;
        const std::string listing = dir.read("OUTKUV/" + c.name + ".TXT");
        if (!c.console.empty()) {
            // The listing names the refusal, and nothing of the series
            // follows it.
            const std::string last = c.console + "\n";
            const std::size_t tail = std::min(listing.size(), last.size());
            EXPECT_EQ(listing.substr(listing.size() - tail), last);
            EXPECT_EQ(dir.read("FDESC/" + c.name + ".FEK"), "");
            continue;
        }
        EXPECT_EQ(listing.find("SKIPPED"), std::string::npos);
        EXPECT_FALSE(listing.empty());
        if (!c.listing_text.empty()) {
            EXPECT_NE(listing.find(c.listing_text), std::string::npos) << c.listing_text;
        }
        if (c.cic_lines >= 0) {
            EXPECT_EQ(mikuv_test::file_lines(dir, "FDESC/" + c.name + ".CIC").size(),
                      static_cast<std::size_t>(c.cic_lines));
        }
        if (c.dated) {
            EXPECT_FALSE(dir.read("FDESC/" + c.name + ".FEK").empty()) << "final turns";
        }
        for (const char* word : {"NaN", "nan", "Inf", "inf"}) {
            EXPECT_EQ(listing.find(word), std::string::npos) << word;
            EXPECT_EQ(dir.read("OUTKUV/" + c.name + ".DAT").find(word), std::string::npos) << word;
        }
    }
}

TEST(MikuvRefusalBounds, OptionCodesAtTheirBoundsAndInTheirOrder) { run_table(option_cases()); }

TEST(MikuvRefusalBounds, YearsRecordsAndObservationsAtTheirBounds) { run_table(length_cases()); }

TEST(MikuvRefusalBounds, MagnitudesAtTheBoundsOfTheScaling) { run_table(magnitude_cases()); }

TEST(MikuvRefusalBounds, InputTurnsAndTheYear1900AtTheirBounds) { run_table(turn_cases()); }

}  // namespace
