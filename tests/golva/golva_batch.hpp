// A GOLVA input of many series in which each series that GOLVA cannot
// filter (or hand on to MIKUV) stands between two good ones, with the files
// it needs and the console lines it should give. Shared by the GOLVA batch
// test and the chain test that runs MIKUV on its SERIE.KUV.
#pragma once

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/golva/golva_run.hpp"
#include "tests/support/temp_folder.hpp"

namespace golva_test {

struct BatchSeries {
    std::string name;                  // the listing name (the first word of the title)
    std::string record;                // title, count line, values or file line, block
    std::vector<std::string> console;  // its console lines, the title line included
    bool handed_on = true;             // it gets a block in SERIE.KUV
    bool filtered = true;              // it is filtered (false: counted as not filtered)
    std::string listed = {};           // a line of its listing that gives the reason
};

inline std::string padded(const std::string& title) { return " " + title + std::string(72 - title.size(), ' '); }

// AirPassengers from `first` on, n values (past the end of the series it starts again).
inline std::string air_values(int n, int first = 0) {
    std::string s;
    for (int i = 0; i < n; ++i) {
        s += std::to_string(kAir[(first + i) % 144]);
        s += (i % 12 == 11 || i == n - 1) ? "\n" : " ";
    }
    return s;
}

inline const std::string kBatchGoodKeys = "ITER=3, LAM=1, METHOD=1, FILTER=2, XC=0.1, DI=4, MFREC=12";

// A good series: 144 months of a trend with a cycle of 48 months and a
// seasonal wave, 100 + 0.3 t + 10 sin(2 pi t / 48) + 3 sin(2 pi t / 12),
// t = 0..143, to 4 decimals (a cycle that MIKUV can date).
inline std::string cycle_values() {
    std::string s;
    char v[32];
    for (int t = 0; t < 144; ++t) {
        const double pi = 3.141592653589793;
        std::snprintf(v, sizeof v, "%.4f", 100 + 0.3 * t + 10 * std::sin(2 * pi * t / 48) + 3 * std::sin(2 * pi * t / 12));
        s += v;
        s += t % 12 == 11 ? "\n" : " ";
    }
    return s;
}

inline BatchSeries good_series(int k) {
    const std::string name = "GOOD" + std::to_string(k);
    return {name, name + "\n144 1949 1 1\n" + cycle_values() + " $INPUT " + kBatchGoodKeys + " $\n", {padded(name)}};
}

inline const std::string kNotFiltered = "      THE SERIES IS NOT FILTERED (NO BLOCK IN SERIE.KUV) : ";

// A series passed over: its title line, its reason, the line that says so.
inline BatchSeries passed_over(const std::string& name, const std::string& record, const std::string& reason,
                               std::vector<std::string> before = {}, std::string listed = {}) {
    BatchSeries b{name, record, before, false, false, listed.empty() ? " " + reason : listed};
    b.console.push_back(padded(name));
    b.console.push_back("      " + reason);
    b.console.push_back(kNotFiltered + name);
    return b;
}

inline std::vector<std::string> length_warning(const std::string& title, int nz) {
    std::vector<std::string> w;
    if (nz < 12) w = {"    TOO FEW OBSERVATIONS (MIN. 12)"};
    else w = {"", "", " SERIES LENGTH SHOULD NOT BE GREATER THAN ", "625", "", "", ""};
    for (const std::string& l : {std::string("    WARNING : POSSIBLE ERROR IN INPUT FILE"),
                                 std::string("              PLEASE CHECK SERIES LENGTH"),
                                 std::string("              FOR THE SERIES :"),
                                 "              " + title + std::string(72 - title.size(), ' ')})
        w.push_back(l);
    return w;
}

// The series that are not good, in the order of the file; each is preceded
// and followed by a good one.
inline std::vector<BatchSeries> batch_classes() {
    std::vector<BatchSeries> v;
    // A value keyed with a letter O for a zero ("1O4" for 104, the eleventh
    // value of the first record) where the 144 items up to the series' own
    // block bear out its count: the series alone is given up. It stands
    // first after GOOD0 (15 records), so its values begin in record 18.
    std::string letter_o = air_values(144);
    letter_o.replace(letter_o.find(" 104 "), 5, " 1O4 ");
    v.push_back(passed_over("BADVAL", "BADVAL airline with a letter O for a zero\n144 1949 1 1\n" + letter_o +
                                          " $INPUT " + kBatchGoodKeys + " $\n",
                            "THE INPUT FILE SERIE HOLDS A VALUE THAT CANNOT BE READ IN RECORD 18: 1O4."));
    // Years that do not fit the four columns of the tables and of
    // SERIE.KUV: a start year past 9999, and 144 months from January 9990,
    // whose last year is 9990 + 11 = 10001.
    v.push_back(passed_over("WIDEYEAR", "WIDEYEAR\n144 100000 1 1\n" + air_values(144) + " $INPUT " +
                                            kBatchGoodKeys + " $\n",
                            "THE START YEAR 100000 IS NOT BETWEEN -999 AND 9999, THE YEARS THAT FOUR COLUMNS HOLD."));
    v.push_back(passed_over("ENDYEAR", "ENDYEAR\n144 9990 1 1\n" + air_values(144) + " $INPUT " + kBatchGoodKeys +
                                           " $\n",
                            "THE SERIES ENDS IN THE YEAR 10001, AFTER 9999, THE LAST YEAR THAT FOUR COLUMNS HOLD."));
    // METHOD 4 with Butterworth orders whose result the program cannot
    // compute to its printed digits (order 12 by a low cut-off, measured;
    // order 25 from the tolerances, whose penalty system is singular in the
    // program's widest arithmetic).
    v.push_back(passed_over("M4ORD12",
                            "M4ORD12 PENALISED ORDER 12\n144 1949 1 1\n" + air_values(144) +
                                " $INPUT ITER=3, METHOD=4, FILTER=2, XC=0.02, DI=12, MFREC=12 $\n",
                            "METHOD 4 CANNOT FILTER THE SERIES: FOR A FILTER OF ORDER 12 OVER 144 OBSERVATIONS ITS "
                            "RESULT WOULD NOT BE EXACT IN THE PRINTED DIGITS. A LOWER ORDER OR A HIGHER CUT-OFF CAN "
                            "BE USED."));
    v.push_back(passed_over("M4TOL25",
                            "M4TOL25\n144 1949 1 1\n" + air_values(144) +
                                " $INPUT ITER=3, METHOD=4, FILTER=2, DD=0.01,0.01, XP=0.1, XS=0.12, MFREC=12 $\n",
                            "METHOD 4 CANNOT FILTER THE SERIES: FOR A FILTER OF DEGREE 25 OVER 144 OBSERVATIONS ITS "
                            "PENALTY SYSTEM CANNOT BE SOLVED IN THE PRECISION OF THE PROGRAM. A LOWER ORDER CAN BE "
                            "USED."));
    // Lengths outside 12 to 625: the values are read past.
    v.push_back(passed_over("SHORT", "SHORT eight values\n8 1949 1 1\n" + air_values(8) + " $INPUT " +
                                         kBatchGoodKeys + " $\n",
                            "THE SERIES HAS 8 OBSERVATIONS: GOLVA FILTERS 12 TO 625.",
                            length_warning("SHORT eight values", 8)));
    v.push_back(passed_over("LONG", "LONG 700 values\n700 1949 1 1\n" + air_values(700) + " $INPUT " +
                                        kBatchGoodKeys + " $\n",
                            "THE SERIES HAS 700 OBSERVATIONS: GOLVA FILTERS 12 TO 625.",
                            length_warning("LONG 700 values", 700)));
    // Transitory imports that leave nothing to filter (NERFA fixtures).
    v.push_back(passed_over("NOTRANS",
                            "NOTRANS\n144 1949 1 3\nnerfa_trend\n $INPUT ITER=3, READ='Y', COMP='TRANSITORY', "
                            "PATH='nerfa_trend\\TREND.NRF', FILTER=2, XC=0.1, DI=4, MFREC=12 $\n",
                            "THERE IS NO TRANSITORY COMPONENT IN THE NERFA OUTPUT nerfa_trend\\TREND.NRF.", {},
                            "THERE IS NO TRANSITORY COMPONENT IN THE"));
    v.push_back(passed_over("NONSTAT",
                            "NONSTAT\n144 1949 1 3\nnerfa_nonstationary\n $INPUT ITER=3, READ='Y', "
                            "COMP='TRANSITORY', PATH='nerfa_nonstationary\\YEARLY.NRF', FILTER=2, XC=0.1, DI=4, "
                            "MFREC=12 $\n",
                            "THE TRANSITORY COMPONENT HAS A NON-STATIONARY AUTOREGRESSIVE PART: GOLVA CANNOT "
                            "FORECAST IT.",
                            {}, "THERE IS A NON-STATIONARY AUTOREGRESSIVE"));
    // A plot-data file with a value written as asterisks (its sixth value).
    v.push_back(passed_over("STARS", "STARS\n24 1990 1 2\nSTARS.T\n $INPUT " + kBatchGoodKeys + " $\n",
                            "THE FILE STARS.T HOLDS A VALUE THAT CANNOT BE READ IN RECORD 12: ***********."));
    // Filtered, but MIKUV reads no series of 6 periods a year.
    v.push_back({"SIXTHS",
                 "SIXTHS\n144 1949 1 1\n" + air_values(144) +
                     " $INPUT ITER=3, LAM=1, METHOD=1, FILTER=2, XC=0.1, DI=4, MFREC=6 $\n",
                 {padded("SIXTHS"), "      NO BLOCK IN SERIE.KUV FOR SIXTHS: MFREC IS 6, MIKUV READS ONLY MONTHLY (12) "
                                    "AND QUARTERLY (4) SERIES."},
                 false,
                 true});
    // ZEVRO's model of a 30-month series (a full listing without test
    // statistics), and a plot-data file of values wider than their field:
    // both are filtered and handed on.
    v.push_back({"SHORTZVR",
                 "SHORTZVR\n30 1949 1 3\nzevro_short\n $INPUT ITER=3, READ='Y', COMP='AGGREGATE', "
                 "PATH='zevro_short\\AIRLINE.ZVR', FILTER=2, XC=0.1, DI=4, MFREC=12 $\n",
                 {padded("SHORTZVR")}});
    v.push_back({"WIDE", "WIDE\n24 1990 1 2\nWIDE.T\n $INPUT " + kBatchGoodKeys + " $\n", {padded("WIDE")}});
    return v;
}

// The values of WIDE.T: 1234567890123.45 plus the airline values.
inline double wide_value(int i) { return 1234567890123.45 + kAir[i]; }

// Writes the files the batch reads into the folder: the NERFA and ZEVRO
// fixture folders and the two plot-data files (six header records each).
inline void write_batch_files(const test_support::TempFolder& dir) {
    const std::filesystem::path data = std::filesystem::path(std::getenv("TEST_DATA_DIR")) / "golva" / "import";
    for (const char* s : {"nerfa_trend", "nerfa_nonstationary", "zevro_short"})
        std::filesystem::copy(data / s, dir.path() / s, std::filesystem::copy_options::recursive);
    const std::string header = "WIDE VALUES\nHEADER 2\n\nHEADER 4\nHEADER 5\n 24\n";
    std::string wide = header, stars = header;
    char field[64];
    for (int i = 0; i < 24; ++i) {
        std::snprintf(field, sizeof field, "%28.2f\n", wide_value(i));  // wider than any fixed field
        wide += field;
        stars += i == 5 ? "  ***********\n" : "  " + std::to_string(kAir[i]) + ".0000\n";
    }
    dir.write("WIDE.T", wide);
    dir.write("STARS.T", stars);
}

// The whole batch: good series 0, then each class followed by the next good series.
inline std::vector<BatchSeries> batch() {
    std::vector<BatchSeries> all = {good_series(0)};
    int k = 1;
    for (BatchSeries& b : batch_classes()) {
        all.push_back(b);
        all.push_back(good_series(k++));
    }
    return all;
}

inline std::string batch_input(const std::vector<BatchSeries>& all) {
    std::string s;
    for (const BatchSeries& b : all) s += b.record;
    return s;
}

}  // namespace golva_test
