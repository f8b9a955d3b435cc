// Every refusal of a length, a key or a value that GOLVA applies, tried at
// its bound, just inside and just outside (both sides where there are two).
// Each case stands between two good series in one input file; the good
// series must all be filtered and handed on, and each case must be either
// taken (filtered, or only designed with METHOD 0) or named on the console
// with its reason and passed over.
//
// Where the bounds come from:
// - lengths 12 to 625 and the 64 elements of the coefficient keys: the
//   documented limits of the series reader and of the INPUT block;
// - the 50 coefficients of a filter polynomial: DI of the Butterworth
//   filters at most 49 (DI+1 coefficients), of the band-pass filter 24 (2DI+1),
//   MS of the airline filter 48 (MS+2), MQ of the comb filter 48, the product
//   of two filters at most 50 coefficients (k1 + k2 - 1);
// - the work areas of the methods, from their 625 rows (METHOD 1 and 3), 64
//   columns (METHOD 3) and 300 columns and 600 rows (METHOD 4): METHOD 1
//   needs NZ + DI + 1 <= 625 (sine) and NZ + 2 DI <= 625 (tangent) and DI <=
//   25; METHOD 2 with the airline model (0,1,1)(0,1,1)12 and the tangent
//   filter of order 4 needs NZ + 2*4 + 13 <= 625; METHOD 3 needs NZ +
//   max(NTHE+1, DI) <= 625 and max(NTHE+1, DI) + DI + 1 <= 64; METHOD 4 NZ + 2
//   <= 300;
// - the orders that the tolerance design computes, N = round(S / R) with the
//   formulas of the design (python3, math module): tangent, d1 = d2 = 0.4,
//   XP = 0.1, XS = 0.3 gives S/R = 0.347 (order 0), d = 0.35 gives 0.530
//   (order 1); d = 0.0085, XP = 0.1, XS = 0.11 gives 49.03 (order 49);
// - LAMBDA of the sine version in design mode 3 needs lambda^(1/(2 DI)) >=
//   1/2 (the cut-off 2 asin(1 / (2 lambda^(1/(2N))))): DI = 2 gives the bound
//   0.5^4 = 0.0625, by hand;
// - the airline filter of period 2 with T1 = 0: h = 8 TS / (1 + TS)^2 - 1
//   must not exceed 1/2 (the square root of 1 - 2h); TS = 3 gives h = 1/2
//   exactly, TS = 2.99 gives h = 0.5006, TS = 3.01 h = 0.4994, by hand;
// - CNOT of the comb filter of period 12: its powers up to CNOT^11 overflow
//   a double above 1.8e308^(1/11) = 1.05e28;
// - SERIE.KUV: MIKUV reads only monthly and quarterly series of at most 49
//   and 99 years (its year counts of two digits with those limits).
// The good series: AirPassengers (R's datasets).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/golva/golva_batch.hpp"
#include "tests/golva/golva_run.hpp"

namespace {

using golva_test::air_values;
using golva_test::GolvaRun;
using golva_test::kNotFiltered;
using golva_test::length_warning;
using golva_test::padded;

enum class Outcome {
    handed_on,  // filtered, with a block in SERIE.KUV
    no_kuv,     // filtered, no block in SERIE.KUV (the console says why)
    designed,   // METHOD 0: the filter is designed and described, nothing is filtered
    refused,    // named on the console with its reason and passed over
};

struct Bound {
    std::string name;  // the title, and the listing's name
    int nz;
    std::string keys;  // the block's keys after ITER=3
    Outcome outcome;
    std::string reason = {};  // the console's reason (refused), or the SERIE.KUV line (no_kuv)
    int period = 1;
    int readmode = 1;
    std::string data = {};  // the line after the count line for READMODE 0, 2, 3 (values for 1 when not empty)
    long long year = 1990;  // the start year
};

const std::string kGoodKeys = "LAM=1, MFREC=4, METHOD=1, FILTER=1, XC=0.1, DI=2";

std::string record(const std::string& name, int nz, int period, int readmode, const std::string& data,
                   const std::string& keys, long long year = 1990) {
    std::string r = name + "\n" + std::to_string(nz) + " " + std::to_string(year) + " " + std::to_string(period) +
                    " " + std::to_string(readmode) + "\n";
    if (readmode == 1)
        r += data.empty() ? air_values(nz) : data + "\n";
    else if (readmode != -1 && readmode != 4)
        r += data + "\n";
    return r + " $INPUT ITER=3, " + keys + " $\n";
}

// The option card of a good series: the title's first 8 characters, the
// quarterly period code 2, the fixed options and its 6 years.
std::string quarterly_card(const std::string& name) {
    return (name + std::string(8, ' ')).substr(0, 8) + "      2 1 1 1 1  6";
}

// Runs the cases, each between two good series, and checks the console
// line by line, SERIE.KUV's option cards and SERIE.YOX.
void run_bounds(const std::vector<Bound>& cases, GolvaRun& g) {
    std::string serie = record("GOOD0", 24, 1, 1, "", kGoodKeys);
    std::vector<std::string> console = {padded("GOOD0")};
    std::vector<std::string> cards = {quarterly_card("GOOD0")};
    std::vector<std::string> yox = {"GNUPLOT\\GOOD0.DAT"};
    int refused = 0;
    for (std::size_t i = 0; i < cases.size(); ++i) {
        const Bound& c = cases[i];
        serie += record(c.name, c.nz, c.period, c.readmode, c.data, c.keys, c.year);
        if (c.outcome == Outcome::refused && (c.nz < 12 || c.nz > 625)) {
            for (const std::string& l : length_warning(c.name, c.nz)) console.push_back(l);
        }
        console.push_back(padded(c.name));
        switch (c.outcome) {
            case Outcome::handed_on:
                cards.push_back(c.name);  // its option card starts with the name (checked by prefix)
                yox.push_back("GNUPLOT\\" + c.name + ".DAT");
                break;
            case Outcome::no_kuv:
                console.push_back("      NO BLOCK IN SERIE.KUV FOR " + c.name + ": " + c.reason + ".");
                yox.push_back("GNUPLOT\\" + c.name + ".DAT");
                break;
            case Outcome::designed:
                break;
            case Outcome::refused:
                console.push_back("      " + c.reason);
                console.push_back(kNotFiltered + c.name);
                ++refused;
                break;
        }
        const std::string good = "GOOD" + std::to_string(i + 1);
        serie += record(good, 24, 1, 1, "", kGoodKeys);
        console.push_back(padded(good));
        cards.push_back(quarterly_card(good));
        yox.push_back("GNUPLOT\\" + good + ".DAT");
    }
    if (refused > 0) {
        console.push_back("");
        console.push_back("      " + std::to_string(refused) + (refused == 1 ? " SERIES WAS" : " SERIES WERE") +
                          " NOT FILTERED (SEE ABOVE).");
    }
    console.push_back("PROCESSING COMPLETED");

    const auto& r = g.run(serie);
    ASSERT_EQ(r.status, 0) << r.output;
    const std::vector<std::string> got = g.console();
    // Line by line, so that a failure names the first series that differs.
    for (std::size_t k = 0; k < std::max(got.size(), console.size()); ++k) {
        ASSERT_LT(k, got.size()) << "missing from the console: " << console[k];
        ASSERT_LT(k, console.size()) << "more on the console: " << got[k];
        ASSERT_EQ(got[k], console[k]) << "console line " << k;
    }
    EXPECT_EQ(g.lines("SERIE.YOX"), yox);
    // The option cards of SERIE.KUV: the records that begin in column 1
    // (title and year records begin with a blank).
    std::vector<std::string> got_cards;
    for (const std::string& l : g.lines("SERIE.KUV"))
        if (!l.empty() && l[0] != ' ') got_cards.push_back(l);
    ASSERT_EQ(got_cards.size(), cards.size());
    for (std::size_t k = 0; k < cards.size(); ++k) EXPECT_TRUE(got_cards[k].starts_with(cards[k])) << got_cards[k];
}

const std::string kLengths = "THE SERIES HAS ";

TEST(GolvaRefusalBounds, LengthsAndReadModes) {
    GolvaRun g;
    const std::string air24 = air_values(24);
    std::string data23 = air_values(23);
    g.dir.write("DATA24.TXT", air24);
    g.dir.write("DATA23.TXT", data23);
    g.dir.write("PLOT6.T", "H1\nH2\nH3\nH4\nH5\nH6\n" + air24);
    g.dir.write("PLOT5.T", "H1\nH2\nH3\nH4\nH5\n");
    const std::string designed = "LAM=1, METHOD=0, FILTER=1, XC=0.1, DI=2";
    const std::string m3 = "LAM=1, MFREC=0, METHOD=3, FILTER=1, XC=0.1, DI=1";
    const std::string len = "OBSERVATIONS: GOLVA FILTERS 12 TO 625.";
    run_bounds(
        {
            {"L11", 11, kGoodKeys, Outcome::refused, kLengths + "11 " + len},
            {"L12", 12, kGoodKeys, Outcome::handed_on},
            {"L625", 625, designed, Outcome::designed},
            {"L626", 626, designed, Outcome::refused, kLengths + "626 " + len},
            // Lengths refused with their data in a file: the file line is read past.
            {"L11F", 11, kGoodKeys, Outcome::refused, kLengths + "11 " + len, 1, 0, "DATA24.TXT"},
            {"L626P", 626, kGoodKeys, Outcome::refused, kLengths + "626 " + len, 1, 2, "PLOT6.T"},
            {"L0", 0, kGoodKeys, Outcome::refused, kLengths + "0 " + len, 1, 1, " "},
            // The longest series a method can filter: METHOD 3 needs NZ + 1 rows.
            {"L624M3", 624, m3, Outcome::no_kuv, "MFREC IS NOT GREATER THAN ZERO"},
            {"L625M3", 625, m3, Outcome::refused,
             "THE SERIES AND THE FILTER DO NOT FIT THE WORK AREA OF METHOD 3 (NZ + 1 AT MOST 625)."},
            // READMODE: 0 to 2 read values, 3 and others none (without an import).
            {"RMM1", 24, kGoodKeys, Outcome::refused,
             "THE SERIES HAS NO VALUES: READMODE -1 READS NONE UNLESS A MODEL IS IMPORTED (READ='Y').", 1, -1},
            {"RM0", 24, kGoodKeys, Outcome::handed_on, "", 1, 0, "DATA24.TXT"},
            {"RM2", 24, kGoodKeys, Outcome::handed_on, "", 1, 2, "PLOT6.T"},
            {"RM3", 24, kGoodKeys, Outcome::refused,
             "THE SERIES HAS NO VALUES: READMODE 3 READS NONE UNLESS A MODEL IS IMPORTED (READ='Y').", 1, 3, "afolder"},
            {"RM4", 24, kGoodKeys, Outcome::refused,
             "THE SERIES HAS NO VALUES: READMODE 4 READS NONE UNLESS A MODEL IS IMPORTED (READ='Y').", 1, 4},
            // A data file of NZ values, and one of NZ - 1; a plot file with six
            // header records and one with five.
            {"RM0SHORT", 24, kGoodKeys, Outcome::refused, "THE FILE DATA23.TXT ENDS BEFORE 24 VALUES.", 1, 0,
             "DATA23.TXT"},
            {"RM0NONE", 24, kGoodKeys, Outcome::refused, "THE FILE NOSUCH.TXT IS MISSING OR EMPTY.", 1, 0,
             "NOSUCH.TXT"},
            {"RM2HEAD5", 24, kGoodKeys, Outcome::refused,
             "THE FILE PLOT5.T IS MISSING OR HAS FEWER THAN 6 HEADER RECORDS.", 1, 2, "PLOT5.T"},
        },
        g);
}

TEST(GolvaRefusalBounds, StartPeriodsAndTheOutputPeriods) {
    GolvaRun g;
    auto keys = [](int mfrec) {
        return "LAM=1, MFREC=" + std::to_string(mfrec) + ", METHOD=1, FILTER=1, XC=0.1, DI=2";
    };
    auto mikuv = [](int m) {
        return "MFREC IS " + std::to_string(m) + ", MIKUV READS ONLY MONTHLY (12) AND QUARTERLY (4) SERIES";
    };
    auto period = [](int p, int n) {
        return "THE START PERIOD " + std::to_string(p) + " IS NOT BETWEEN 1 AND " + std::to_string(n) + ".";
    };
    auto start = [](long long y) {
        return "THE START YEAR " + std::to_string(y) + " IS NOT BETWEEN -999 AND 9999, THE YEARS THAT FOUR COLUMNS HOLD.";
    };
    auto ends = [](long long y) {
        return "THE SERIES ENDS IN THE YEAR " + std::to_string(y) + ", AFTER 9999, THE LAST YEAR THAT FOUR COLUMNS HOLD.";
    };
    run_bounds(
        {
            // The start period lies in 1..MFREC (1..4 when MFREC is 0 or less).
            {"PM1", 24, keys(4), Outcome::refused, period(-1, 4), -1},
            {"P0", 24, keys(4), Outcome::refused, period(0, 4), 0},
            {"P1", 24, keys(4), Outcome::handed_on, "", 1},
            {"P4", 24, keys(4), Outcome::handed_on, "", 4},
            {"P5", 24, keys(4), Outcome::refused, period(5, 4), 5},
            {"P4MF0", 24, keys(0), Outcome::no_kuv, "MFREC IS NOT GREATER THAN ZERO", 4},
            {"P5MF0", 24, keys(0), Outcome::refused, period(5, 4), 5},
            {"P12", 24, keys(12), Outcome::handed_on, "", 12},
            {"P13", 24, keys(12), Outcome::refused, period(13, 12), 13},
            // MFREC: only 12 and 4 give SERIE.KUV blocks; at most 625.
            {"MFM1", 24, keys(-1), Outcome::no_kuv, "MFREC IS NOT GREATER THAN ZERO"},
            {"MF3", 24, keys(3), Outcome::no_kuv, mikuv(3)},
            {"MF4", 24, keys(4), Outcome::handed_on},
            {"MF5", 24, keys(5), Outcome::no_kuv, mikuv(5)},
            {"MF11", 24, keys(11), Outcome::no_kuv, mikuv(11)},
            {"MF12", 24, keys(12), Outcome::handed_on},
            {"MF13", 24, keys(13), Outcome::no_kuv, mikuv(13)},
            {"MF625", 24, keys(625), Outcome::no_kuv, mikuv(625)},
            {"MF626", 24, keys(626), Outcome::refused, "MFREC 626 IS GREATER THAN 625."},
            // The years that MIKUV reads: 49 of 12 months, 99 of 4 quarters.
            {"Y49", 588, keys(12), Outcome::handed_on},
            {"Y50", 589, keys(12), Outcome::no_kuv, "THE SERIES SPANS 50 YEARS, MORE THAN THE 49 THAT MIKUV READS"},
            {"Q99", 396, keys(4), Outcome::handed_on},
            {"Q100", 397, keys(4), Outcome::no_kuv, "THE SERIES SPANS 100 YEARS, MORE THAN THE 99 THAT MIKUV READS"},
            // The years of the tables and of SERIE.KUV have four columns:
            // -999 to 9999. 24 quarters from 9994 end in 9999, from 9995 in
            // 10000; from the second quarter of 9994 they reach the first
            // quarter of 10000 (7 rows).
            {"Y9994", 24, keys(4), Outcome::handed_on, "", 1, 1, "", 9994},
            {"Y9995", 24, keys(4), Outcome::refused, ends(10000), 1, 1, "", 9995},
            {"Y9994Q2", 24, keys(4), Outcome::refused, ends(10000), 2, 1, "", 9994},
            {"Y100000", 24, keys(4), Outcome::refused, start(100000), 1, 1, "", 100000},
            {"YMAXINT", 24, keys(4), Outcome::refused, start(2147483647), 1, 1, "", 2147483647},
            {"YM999", 24, keys(4), Outcome::handed_on, "", 1, 1, "", -999},
            {"YM1000", 24, keys(4), Outcome::refused, start(-1000), 1, 1, "", -1000},
        },
        g);
    // The option cards count the years of the accepted long series.
    const auto kuv = g.lines("SERIE.KUV");
    EXPECT_GE(golva_test::find(kuv, "Y49           1 1 1 1 1 49"), 0);
    EXPECT_GE(golva_test::find(kuv, "Q99           2 1 1 1 1 99"), 0);
}

TEST(GolvaRefusalBounds, InlineValuesThatAreNotNumbers) {
    // A value of the input file that is not a number, where the items up to
    // the series' own block bear out its count: that series alone is given
    // up, with the value and its record. GOOD0 takes records 1 to 5 (title,
    // count line, two records of values, block) and each case with the good
    // series after it 10 records, so case i (from 0) has its two records of
    // values at 8 + 10i and 9 + 10i (by hand).
    GolvaRun g;
    const std::string a = "112 118 132 129 121 135 148 148 136 119 104 118";  // air_values(24), first record
    const std::string b = "115 126 141 135 125 149 170 170 158 133 114 140";  // its second
    auto with = [](std::string r, const std::string& from, const std::string& to) {
        return r.replace(r.find(from), from.size(), to);
    };
    auto bad = [](int record, const std::string& token) {
        return "THE INPUT FILE SERIE HOLDS A VALUE THAT CANNOT BE READ IN RECORD " + std::to_string(record) + ": " +
               token + ".";
    };
    run_bounds(
        {
            {"V1O4", 24, kGoodKeys, Outcome::refused, bad(8, "1O4"), 1, 1, with(a, "104", "1O4") + "\n" + b},
            // a repeat stands for its count of items: 2*1O4 for 104 118
            {"VREPEAT", 24, kGoodKeys, Outcome::refused, bad(18, "2*1O4"), 1, 1,
             with(a, "104 118", "2*1O4") + "\n" + b},
            // the last value, in the record before the block
            {"VLAST", 24, kGoodKeys, Outcome::refused, bad(29, "14O"), 1, 1, a + "\n" + with(b, "140", "14O")},
            // two values: the first is named
            {"VTWO", 24, kGoodKeys, Outcome::refused, bad(38, "1O4"), 1, 1,
             with(a, "104", "1O4") + "\n" + with(b, "170", "I70")},
            // commas separate the values
            {"VCOMMAS", 24, kGoodKeys, Outcome::refused, bad(49, "l49"), 1, 1,
             a + "\n" + with("115,126,141,135,125,149,170,170,158,133,114,140", "149", "l49")},
            {"VNAN", 24, kGoodKeys, Outcome::refused, bad(58, "NaN"), 1, 1, with(a, "104", "NaN") + "\n" + b},
        },
        g);
}

TEST(GolvaRefusalBounds, DesignKeys) {
    GolvaRun g;
    const std::string lvl = "LAM=1, MFREC=4, ";
    const std::string di = "DI MUST LIE BETWEEN 1 AND ";
    const std::string band = "THE BAND-PASS FILTER NEEDS 0 <= XP < XP2 <= 1 (FRACTIONS OF PI).";
    const std::string tol = "THE TOLERANCE DESIGN NEEDS 0 < XP < XS < 1 (FRACTIONS OF PI).";
    const std::string dd = "THE TOLERANCE DESIGN NEEDS 0 < DD(1) < 1 AND 0 < DD(2) < 1.";
    const std::string nofilter = ": NO FILTER HAS THIS NUMBER (1 TO 11).";
    run_bounds(
        {
            // FILTER: 1 to 11 (0 is refused by the check of METHOD above 0).
            {"FM1", 24, lvl + "METHOD=1, FILTER=-1, XC=0.1, DI=2", Outcome::refused, "FILTER=-1" + nofilter},
            {"F0", 24, lvl + "METHOD=1, FILTER=0", Outcome::refused,
             "FILTER CANNOT BE ZERO IF METHOD IS GREATER THAN ZERO."},
            {"F0M0", 24, lvl + "METHOD=0, FILTER=0", Outcome::designed},
            {"F11", 24, lvl + "METHOD=2, FILTER=11, XC=0.5, DI=2, XP=0.2, XP2=0.4, MQ=4", Outcome::handed_on},
            {"F12", 24, lvl + "METHOD=2, FILTER=12, XC=0.1, DI=2", Outcome::refused, "FILTER=12" + nofilter},
            // DI given (design modes 2 and 3): 1 to 49, the band-pass filter 1 to 24.
            {"DI0", 24, lvl + "METHOD=1, FILTER=1, XC=0.1, DI=0", Outcome::refused, di + "49 FOR THIS FILTER."},
            {"DI1", 24, lvl + "METHOD=1, FILTER=1, XC=0.1, DI=1", Outcome::handed_on},
            {"DI49", 24, lvl + "METHOD=0, FILTER=1, XC=0.5, DI=49", Outcome::designed},
            {"DI50", 24, lvl + "METHOD=0, FILTER=1, XC=0.5, DI=50", Outcome::refused, di + "49 FOR THIS FILTER."},
            {"BPDI24", 24, lvl + "METHOD=0, FILTER=3, XC=0.5, DI=24, XP=0.2, XP2=0.4", Outcome::designed},
            {"BPDI25", 24, lvl + "METHOD=0, FILTER=3, XC=0.5, DI=25, XP=0.2, XP2=0.4", Outcome::refused,
             di + "24 FOR THIS FILTER."},
            // XC in (0, 1); LAMBDA of the sine version of order 2 at least 0.0625.
            {"XC0999", 24, lvl + "METHOD=1, FILTER=1, XC=0.999, DI=2", Outcome::handed_on},
            {"XC1", 24, lvl + "METHOD=1, FILTER=1, XC=1, DI=2", Outcome::refused,
             "XC MUST LIE BETWEEN 0 AND 1 (A FRACTION OF PI)."},
            {"LBD0625", 24, lvl + "METHOD=1, FILTER=1, LAMBDA=0.0625, DI=2", Outcome::handed_on},
            {"LBD0624", 24, lvl + "METHOD=1, FILTER=1, LAMBDA=0.0624, DI=2", Outcome::refused,
             "LAMBDA IS TOO SMALL FOR THE SINE VERSION OF THIS ORDER: NO CUT-OFF EXISTS."},
            // The band edges of modes 2 and 3: 0 <= XP < XP2 <= 1.
            {"XPM001", 24, lvl + "METHOD=3, FILTER=3, XC=0.5, DI=2, XP=-0.01, XP2=0.4", Outcome::refused, band},
            {"XP0", 24, lvl + "METHOD=3, FILTER=3, XC=0.5, DI=2, XP=0, XP2=0.4", Outcome::handed_on},
            {"XPEQXP2", 24, lvl + "METHOD=3, FILTER=3, XC=0.5, DI=2, XP=0.4, XP2=0.4", Outcome::refused, band},
            {"XP21", 24, lvl + "METHOD=2, FILTER=3, XC=0.5, DI=2, XP=0.2, XP2=1", Outcome::handed_on},
            {"XP2101", 24, lvl + "METHOD=2, FILTER=3, XC=0.5, DI=2, XP=0.2, XP2=1.01", Outcome::refused, band},
            // The tolerance design: 0 < DD < 1, 0 < XP < (XP2 <) XS < 1, and
            // the order it computes from 1 to 49.
            {"DD0", 24, lvl + "METHOD=1, FILTER=1, DD=0,0.1, XP=0.1, XS=0.3", Outcome::refused, dd},
            {"DD1", 24, lvl + "METHOD=1, FILTER=1, DD=1,0.1, XP=0.1, XS=0.3", Outcome::refused, dd},
            {"DDOK", 24, lvl + "METHOD=1, FILTER=1, DD=0.1,0.1, XP=0.1, XS=0.3", Outcome::handed_on},
            {"TOLXP0", 24, lvl + "METHOD=1, FILTER=1, DD=0.1,0.1, XP=0, XS=0.3", Outcome::refused, tol},
            {"TOLXPXS", 24, lvl + "METHOD=1, FILTER=1, DD=0.1,0.1, XP=0.3, XS=0.3", Outcome::refused, tol},
            {"TOLXS1", 24, lvl + "METHOD=1, FILTER=1, DD=0.1,0.1, XP=0.1, XS=1", Outcome::refused, tol},
            {"TOLBP", 24, lvl + "METHOD=2, FILTER=3, DD=0.1,0.1, XP=0.2, XP2=0.4, XS=0.6", Outcome::handed_on},
            {"TOLBPEQ", 24, lvl + "METHOD=2, FILTER=3, DD=0.1,0.1, XP=0.2, XP2=0.6, XS=0.6", Outcome::refused,
             "THE TOLERANCE DESIGN NEEDS 0 < XP < XP2 < XS < 1 (FRACTIONS OF PI)."},
            {"TOLO0", 24, lvl + "METHOD=1, FILTER=2, DD=0.4,0.4, XP=0.1, XS=0.3", Outcome::refused,
             "THE TOLERANCES GIVE THE ORDER 0, NOT ONE FROM 1 TO 49."},
            {"TOLO1", 24, lvl + "METHOD=1, FILTER=2, DD=0.35,0.35, XP=0.1, XS=0.3", Outcome::handed_on},
            {"TOLO49", 24, lvl + "METHOD=0, FILTER=2, DD=0.0085,0.0085, XP=0.1, XS=0.11", Outcome::designed},
            // One past: the order is refused before any polynomial is built
            // (the designs wrote past the 50 coefficients). Orders by python
            // from the design formulas: tangent 49.663 -> 50, sine 69.29 -> 69,
            // band-pass prototype (edges 0.2, 0.22) 44.79 -> 45.
            {"TOLO50", 24, lvl + "METHOD=0, FILTER=2, DD=0.008,0.008, XP=0.1, XS=0.11", Outcome::refused,
             "THE TOLERANCES GIVE THE ORDER 50, NOT ONE FROM 1 TO 49."},
            {"TOLSIN69", 24, lvl + "METHOD=0, FILTER=1, DD=0.001,0.001, XP=0.1, XS=0.11", Outcome::refused,
             "THE TOLERANCES GIVE THE ORDER 69, NOT ONE FROM 1 TO 49."},
            {"TOLBP45", 24, lvl + "METHOD=0, FILTER=3, DD=0.01,0.01, XP=0.1, XP2=0.3, XS=0.32", Outcome::refused,
             "THE TOLERANCES GIVE THE ORDER 45, NOT ONE FROM 1 TO 24."},
            // The airline filter: MS 1 to 48, T1 and TS not -1, h at most 1/2.
            {"MS0", 24, lvl + "METHOD=1, FILTER=4, MS=0", Outcome::refused,
             "MS MUST LIE BETWEEN 1 AND 48 FOR THE AIRLINE FILTER."},
            {"MS1", 24, lvl + "METHOD=1, FILTER=4, MS=1", Outcome::handed_on},
            {"MS48", 24, lvl + "METHOD=0, FILTER=4, MS=48", Outcome::designed},
            {"MS49", 24, lvl + "METHOD=0, FILTER=4, MS=49", Outcome::refused,
             "MS MUST LIE BETWEEN 1 AND 48 FOR THE AIRLINE FILTER."},
            {"T1M1", 24, lvl + "METHOD=1, FILTER=4, MS=4, T1=-1", Outcome::refused,
             "T1 AND TS CANNOT BE -1 FOR THE AIRLINE FILTER."},
            {"TSM1", 24, lvl + "METHOD=1, FILTER=4, MS=4, TS=-1", Outcome::refused,
             "T1 AND TS CANNOT BE -1 FOR THE AIRLINE FILTER."},
            {"T1M099", 24, lvl + "METHOD=1, FILTER=4, MS=4, T1=-0.99", Outcome::handed_on},
            {"TS299", 24, lvl + "METHOD=1, FILTER=4, MS=2, TS=2.99", Outcome::refused,
             "T1 AND TS GIVE NO REAL AIRLINE FILTER."},
            {"TS3", 24, lvl + "METHOD=1, FILTER=4, MS=2, TS=3", Outcome::handed_on},
            {"TS301", 24, lvl + "METHOD=1, FILTER=4, MS=2, TS=3.01", Outcome::handed_on},
            // The comb filter: MQ 1 to 48, CNOT whose powers stay finite.
            {"CMQ0", 24, lvl + "METHOD=3, FILTER=8, MQ=0, LAMBDA=1", Outcome::refused,
             "MQ MUST LIE BETWEEN 1 AND 48 FOR THE COMB FILTER."},
            {"CMQ1", 24, lvl + "METHOD=3, FILTER=8, MQ=1, LAMBDA=1", Outcome::handed_on},
            {"CMQ48", 24, lvl + "METHOD=0, FILTER=8, MQ=48", Outcome::designed},
            {"CMQ49", 24, lvl + "METHOD=0, FILTER=8, MQ=49", Outcome::refused,
             "MQ MUST LIE BETWEEN 1 AND 48 FOR THE COMB FILTER."},
            {"CNOT27", 24, lvl + "METHOD=0, FILTER=8, MQ=12, CNOT=1e27", Outcome::designed},
            {"CNOT29", 24, lvl + "METHOD=0, FILTER=8, MQ=12, CNOT=1e29", Outcome::refused,
             "THE DESIGN KEYS GIVE A FILTER WHOSE COEFFICIENTS ARE NOT FINITE."},
            // Products for METHOD 2: 50 coefficients pass to the work-area
            // check of the method, 51 are refused. Tangent of order 4 (5
            // coefficients) times the airline filter of MS 44 (46) or 45 (47),
            // times the comb filter of MQ 46 or 47.
            {"PRA50", 24, lvl + "METHOD=2, FILTER=6, XC=0.1, DI=4, MS=44", Outcome::refused,
             "THE SERIES, ITS MODEL AND THE FILTER DO NOT FIT THE WORK AREA OF METHOD 2."},
            {"PRA51", 24, lvl + "METHOD=2, FILTER=6, XC=0.1, DI=4, MS=45", Outcome::refused,
             "THE PRODUCT OF THE TWO FILTERS HAS MORE THAN 50 COEFFICIENTS."},
            {"PRC50", 24, lvl + "METHOD=2, FILTER=10, XC=0.1, DI=4, MQ=46", Outcome::refused,
             "THE SERIES, ITS MODEL AND THE FILTER DO NOT FIT THE WORK AREA OF METHOD 2."},
            {"PRC51", 24, lvl + "METHOD=2, FILTER=10, XC=0.1, DI=4, MQ=47", Outcome::refused,
             "THE PRODUCT OF THE TWO FILTERS HAS MORE THAN 50 COEFFICIENTS."},
            // The methods a product or the band-pass filter can go with.
            {"F5M2", 24, lvl + "METHOD=2, FILTER=5, XC=0.1, DI=2, MS=4", Outcome::handed_on},
            {"F5M3", 24, lvl + "METHOD=3, FILTER=5, XC=0.1, DI=2, MS=4", Outcome::refused,
             "FILTER CANNOT BE GREATER THAN OR EQUAL TO FOUR IF METHOD NONEQUAL ONE AND METHOD NONEQUAL TWO."},
            {"F9M3", 24, lvl + "METHOD=3, FILTER=9, XC=0.1, DI=2, MQ=4", Outcome::refused,
             "FILTER CANNOT BE GREATER THAN OR EQUAL TO EIGHT IF METHOD NONEQUAL ONE AND METHOD NONEQUAL TWO."},
            {"F3M1", 24, lvl + "METHOD=1, FILTER=3, XC=0.5, DI=2, XP=0.2, XP2=0.4", Outcome::refused,
             "BAND-PASS FILTERS CANNOT BE APPLIED WITHOUT A MODEL FOR THE INPUT SERIES."},
        },
        g);
}

TEST(GolvaRefusalBounds, ModelOrdersAndTheMethodsWorkAreas) {
    GolvaRun g;
    const std::string lvl = "LAM=1, MFREC=4, ";
    const std::string m2 = lvl + "METHOD=2, FILTER=1, XC=0.1, DI=2, ";
    const std::string orders = ": THE ORDERS OF THE MODEL MUST LIE BETWEEN 0 AND 64.";
    const std::string w1 =
        "THE SERIES AND THE FILTER DO NOT FIT THE WORK AREA OF METHOD 1 (ORDER AT MOST 25, NZ + 2*ORDER AT MOST 625).";
    const std::string w2 = "THE SERIES, ITS MODEL AND THE FILTER DO NOT FIT THE WORK AREA OF METHOD 2.";
    const std::string w4 =
        "THE SERIES AND THE FILTER DO NOT FIT THE WORK AREA OF METHOD 4 (AT MOST 298 OBSERVATIONS, FEWER FOR LONG "
        "FILTERS).";
    const std::string no_mfrec = "MFREC IS NOT GREATER THAN ZERO";
    run_bounds(
        {
            // The orders of the series model: 0 to 64 (64 coefficients a key);
            // 64 passes the key check and meets the work area of METHOD 2.
            {"QM1", 24, m2 + "Q=-1", Outcome::refused, "Q=-1" + orders},
            {"Q0", 24, m2 + "Q=0", Outcome::handed_on},
            {"Q64", 24, m2 + "Q=64", Outcome::refused, w2},
            {"Q65", 24, m2 + "Q=65", Outcome::refused, "Q=65" + orders},
            {"DM1", 24, m2 + "D=-1", Outcome::refused, "D=-1" + orders},
            {"P65", 24, m2 + "P=65", Outcome::refused, "P=65" + orders},
            {"BQ65", 24, m2 + "MQ=4, BQ=65", Outcome::refused, "BQ=65" + orders},
            {"MQ0", 24, m2 + "MQ=0", Outcome::refused, "MQ=0: THE MODEL NEEDS MQ OF AT LEAST 1."},
            {"MQ1", 24, m2 + "MQ=1", Outcome::handed_on},
            // METHOD 1: order at most 25; NZ + DI + 1 (sine) or NZ + 2 DI
            // (tangent) at most 625.
            // At order 25 the series fits the work area, but the filter's
            // recursions cannot carry it to the printed digits (in double it
            // was off by 1e15 of its values).
            {"W1D25", 60, lvl + "METHOD=1, FILTER=1, XC=0.5, DI=25", Outcome::refused,
             "METHOD 1 CANNOT FILTER THE SERIES: FOR A FILTER OF ORDER 25 OVER 60 OBSERVATIONS ITS RESULT WOULD NOT "
             "BE EXACT IN THE PRINTED DIGITS. A LOWER ORDER OR A HIGHER CUT-OFF CAN BE USED."},
            {"W1D26", 60, lvl + "METHOD=1, FILTER=1, XC=0.5, DI=26", Outcome::refused, w1},
            {"W1S620", 620, "LAM=1, MFREC=0, METHOD=1, FILTER=1, XC=0.1, DI=4", Outcome::no_kuv, no_mfrec},
            {"W1S621", 621, "LAM=1, MFREC=0, METHOD=1, FILTER=1, XC=0.1, DI=4", Outcome::refused, w1},
            {"W1T617", 617, "LAM=1, MFREC=0, METHOD=1, FILTER=2, XC=0.1, DI=4", Outcome::no_kuv, no_mfrec},
            {"W1T618", 618, "LAM=1, MFREC=0, METHOD=1, FILTER=2, XC=0.1, DI=4", Outcome::refused, w1},
            // METHOD 2 with the airline model of period 12 and the tangent
            // filter of order 4: NZ at most 604.
            {"W2N604", 604, "LAM=1, MFREC=0, METHOD=2, FILTER=2, XC=0.1, DI=4, MQ=12", Outcome::no_kuv, no_mfrec},
            {"W2N605", 605, "LAM=1, MFREC=0, METHOD=2, FILTER=2, XC=0.1, DI=4, MQ=12", Outcome::refused, w2},
            // METHOD 3: 64 columns hold DI + 1 + DI + 1 (the tangent filter of
            // order 31, which the method then cannot start), NZ + DI + 1 rows.
            {"W3D31", 60, lvl + "METHOD=3, FILTER=2, XC=0.5, DI=31", Outcome::refused,
             "METHOD 3 FAILED: THE STARTING VALUES OF THE SIGNAL CANNOT BE ESTIMATED."},
            {"W3D32", 60, lvl + "METHOD=3, FILTER=2, XC=0.5, DI=32", Outcome::refused,
             "THE SERIES AND THE FILTER DO NOT FIT THE WORK AREA OF METHOD 3 (NZ + 33 AT MOST 625)."},
            {"W3N620", 620, "LAM=1, MFREC=0, METHOD=3, FILTER=2, XC=0.1, DI=4", Outcome::no_kuv, no_mfrec},
            {"W3N621", 621, "LAM=1, MFREC=0, METHOD=3, FILTER=2, XC=0.1, DI=4", Outcome::refused,
             "THE SERIES AND THE FILTER DO NOT FIT THE WORK AREA OF METHOD 3 (NZ + 5 AT MOST 625)."},
            // METHOD 4: at most 298 observations; the tangent filter of order
            // 7 is solved, that of order 25 has a penalty system that is
            // singular in the program's widest arithmetic.
            {"W4N298", 298, "LAM=1, MFREC=0, METHOD=4, FILTER=1, LAMBDA=1600, DI=2", Outcome::no_kuv, no_mfrec},
            {"W4N299", 299, "LAM=1, MFREC=0, METHOD=4, FILTER=1, LAMBDA=1600, DI=2", Outcome::refused, w4},
            {"W4D7", 144, "LAM=1, MFREC=12, METHOD=4, FILTER=2, XC=0.1, DI=7", Outcome::handed_on},
            {"W4D25", 144, "LAM=1, MFREC=12, METHOD=4, FILTER=2, XC=0.1, DI=25", Outcome::refused,
             "METHOD 4 CANNOT FILTER THE SERIES: FOR A FILTER OF DEGREE 25 OVER 144 OBSERVATIONS ITS PENALTY SYSTEM "
             "CANNOT BE SOLVED IN THE PRECISION OF THE PROGRAM. A LOWER ORDER CAN BE USED."},
        },
        g);
}

// The element numbers of the coefficient keys (64) and of DD (2): at the
// bound the block is read and the series filtered; past it the block cannot
// be read, which ends the run after the series before it.
TEST(GolvaRefusalBounds, ElementNumbersOfTheBlock) {
    struct Case {
        std::string keys;
        bool read;
        std::string fault;
    };
    const Case cases[] = {
        {"TH(64)=0.5", true, ""},   {"TH(65)=0.5", false, "      KEY TH(65): ELEMENT NUMBER OUT OF RANGE"},
        {"BPHI(64)=0.5", true, ""}, {"BPHI(65)=0.5", false, "      KEY BPHI(65): ELEMENT NUMBER OUT OF RANGE"},
        {"DD(2)=0", true, ""},      {"DD(3)=0", false, "      KEY DD(3): ELEMENT NUMBER OUT OF RANGE"},
        {"PHI=64*0.01", true, ""},  {"PHI=65*0.01", false, "      KEY PHI: TOO MANY VALUES FOR KEY"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keys);
        GolvaRun g;
        const auto& r =
            g.run(record("GOOD0", 24, 1, 1, "", kGoodKeys) + record("MID", 24, 1, 1, "", kGoodKeys + ", " + c.keys) +
                  record("GOOD1", 24, 1, 1, "", kGoodKeys));
        std::vector<std::string> want = {padded("GOOD0")};
        if (c.read) {
            ASSERT_EQ(r.status, 0) << r.output;
            for (const std::string& l : {padded("MID"), padded("GOOD1"), std::string("PROCESSING COMPLETED")})
                want.push_back(l);
            EXPECT_EQ(g.lines("SERIE.YOX"),
                      (std::vector<std::string>{"GNUPLOT\\GOOD0.DAT", "GNUPLOT\\MID.DAT", "GNUPLOT\\GOOD1.DAT"}));
        } else {
            EXPECT_EQ(r.status, 1);
            for (const std::string& l :
                 {std::string(""), std::string(""), std::string("      ERROR IN THE NAMELIST \"INPUT\" "), c.fault,
                  "      FOR THE SERIES : MID" + std::string(69, ' '), std::string(""), std::string(""),
                  std::string("PROGRAM ABORTED")})
                want.push_back(l);
            EXPECT_EQ(g.lines("SERIE.YOX"), (std::vector<std::string>{"GNUPLOT\\GOOD0.DAT"}));
        }
        EXPECT_EQ(g.console(), want);
    }
}

}  // namespace
