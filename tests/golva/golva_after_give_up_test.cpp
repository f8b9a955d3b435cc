// After every kind of series or block that GOLVA gives up (or filters but
// does not hand on), the good series that follow get exactly the listing
// and the files they get when they are run alone: nothing of the series
// given up (its values, logarithms, keys, designed filter, first filter of a
// product, import, method work areas) reaches them.
//
// Each kind is followed by four good series, one for each method (the
// first filter of a product, logarithms and the gain files among them), so
// that what a kind could leave in the state of one method meets a series of
// that method. The expected files are those of each good series run alone
// (the program's own output, but the property tested is the equality of
// the two runs, not the values). Under ITER 1 the same holds for the blocks
// of one series after a block given up, apart from the block's title.
// AirPassengers: R's datasets.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "tests/golva/golva_batch.hpp"
#include "tests/golva/golva_run.hpp"

namespace {

namespace fs = std::filesystem;
using golva_test::air_values;
using golva_test::GolvaRun;

// The four good series: METHOD 1 with the tangent filter; METHOD 2 with the
// product of the sine and the airline filter, in logs; METHOD 3 with the
// sine filter of weight 1600, in logs; METHOD 4 with the tangent filter. All
// write their gain files.
const std::vector<std::pair<std::string, std::string>> kGood = {
    {"NEXTA", "LAM=1, MFREC=12, METHOD=1, FILTER=2, XC=0.1, DI=4, GRAPH=1"},
    {"NEXTB", "LAM=0, MFREC=12, METHOD=2, FILTER=5, XC=0.1, DI=2, MS=12, MQ=12, GRAPH=1"},
    {"NEXTC", "LAM=0, MFREC=12, METHOD=3, FILTER=1, LAMBDA=1600, DI=2, GRAPH=1"},
    {"NEXTD", "LAM=1, MFREC=12, METHOD=4, FILTER=2, XC=0.1, DI=4, GRAPH=1"},
};

std::string series(const std::string& name, const std::string& count, const std::string& data,
                   const std::string& keys) {
    return name + "\n" + count + "\n" + data + " $INPUT ITER=3, " + keys + " $\n";
}

std::string good_series(std::size_t k) {
    return series(kGood[k].first, "144 1949 1 1", air_values(144), kGood[k].second);
}

struct Kind {
    std::string what;
    std::string reason;     // the part of its console line that names why
    std::string record;     // the whole series; its keys give the block tried under ITER 1
    bool block = false;     // a block's refusal, tried under ITER 1 as well
    bool filtered = false;  // filtered but not handed on: it has its record in SERIE.YOX
};

// A series of AirPassengers with the keys (ITER 3), or the keys alone for ITER 1.
Kind keys(const std::string& what, const std::string& reason, const std::string& k, bool filtered = false) {
    return {what, reason, "AIRBAD\n144 1949 1 1\n" + air_values(144) + " $INPUT ITER=3, " + k + " $\n", true, filtered};
}

std::vector<Kind> kinds() {
    std::string step;
    for (int i = 0; i < 24; ++i) step += i < 12 ? "1e-300 " : "1.7e308 ";
    const std::string m12 = "LAM=0, MFREC=12, ";
    // 104, the eleventh value of the first record of values (record 3),
    // keyed with a letter O.
    std::string letter_o = air_values(144);
    letter_o.replace(letter_o.find(" 104 "), 5, " 1O4 ");
    return {
        {"too few values", "THE SERIES HAS 8 OBSERVATIONS",
         series("BAD", "8 1949 1 1", air_values(8), m12 + "METHOD=1, FILTER=2, XC=0.1, DI=4")},
        {"too many values", "THE SERIES HAS 626 OBSERVATIONS",
         series("BAD", "626 1949 1 1", air_values(626), m12 + "METHOD=1, FILTER=2, XC=0.1, DI=4")},
        {"too few values in a data file", "THE SERIES HAS 11 OBSERVATIONS",
         series("BAD", "11 1949 1 0", "STARS.T\n", m12 + "METHOD=1")},
        {"no values (READMODE 3)", "READMODE 3 READS NONE",
         series("BAD", "144 1949 1 3", "nerfa_trend\n", m12 + "METHOD=1")},
        {"no values (READMODE 4)", "READMODE 4 READS NONE", series("BAD", "144 1949 1 4", "", m12 + "METHOD=1")},
        {"a data file that ends early", "WIDE.T ENDS BEFORE 30 VALUES",
         series("BAD", "30 1990 1 2", "WIDE.T\n", m12 + "METHOD=1")},
        {"a value that cannot be read", "STARS.T HOLDS A VALUE THAT CANNOT BE READ",
         series("BAD", "24 1990 1 2", "STARS.T\n", m12 + "METHOD=1")},
        {"a value that is not a number", "CANNOT BE READ IN RECORD 3: 1O4",
         series("BAD", "144 1949 1 1", letter_o, m12 + "METHOD=1, FILTER=2, XC=0.1, DI=4")},
        {"a start year past 9999", "THE START YEAR 100000",
         series("BAD", "144 100000 1 1", air_values(144), m12 + "METHOD=1, FILTER=2, XC=0.1, DI=4")},
        {"start period 0", "THE START PERIOD 0",
         series("BAD", "144 1949 0 1", air_values(144), m12 + "METHOD=1, FILTER=2, XC=0.1, DI=4")},
        {"logs beyond the exponential", "ITS EXPONENTIAL IS NOT FINITE",
         series("BAD", "24 1990 1 1", step + "\n", "LAM=0, MFREC=4, METHOD=1, FILTER=2, XC=0.2, DI=4")},
        {"no transitory component", "THERE IS NO TRANSITORY COMPONENT",
         series("BAD", "144 1949 1 3", "nerfa_trend\n",
                "READ='Y', COMP='TRANSITORY', PATH='nerfa_trend\\TREND.NRF', FILTER=2, XC=0.1, DI=4, MFREC=12")},
        {"a non-stationary transitory component", "NON-STATIONARY AUTOREGRESSIVE PART",
         series("BAD", "144 1949 1 3", "nerfa_nonstationary\n",
                "READ='Y', COMP='TRANSITORY', PATH='nerfa_nonstationary\\YEARLY.NRF', FILTER=2, XC=0.1, DI=4, "
                "MFREC=12")},
        {"MIKUV reads no 50 years", "THE SERIES SPANS 50 YEARS",
         series("BAD", "589 1949 1 1", air_values(589), "LAM=1, MFREC=12, METHOD=3, FILTER=1, LAMBDA=1600, DI=2"),
         false, true},
        keys("an import that fails", "THE MODEL CANNOT BE IMPORTED",
             m12 + "READ='Y', COMP='AGGREGATE', PATH='NOSUCH.ZVR', FILTER=2, XC=0.1, DI=4"),
        keys("MFREC past 625", "MFREC 626 IS GREATER", "LAM=0, MFREC=626, METHOD=1, FILTER=2, XC=0.1, DI=4"),
        keys("MFREC 6: no block in SERIE.KUV", "MFREC IS 6, MIKUV READS ONLY",
             "LAM=0, MFREC=6, METHOD=2, FILTER=5, XC=0.1, DI=2, MS=12, MQ=12", true),
        keys("a model order past 64", "Q=65: THE ORDERS", m12 + "METHOD=2, FILTER=5, XC=0.1, DI=2, MS=12, MQ=12, Q=65"),
        keys("no filter of the number", "FILTER=12: NO FILTER", m12 + "METHOD=2, FILTER=12, XC=0.1, DI=2"),
        keys("DI past 49", "DI MUST LIE BETWEEN 1 AND 49", m12 + "METHOD=1, FILTER=1, XC=0.1, DI=50"),
        keys("tolerances of order 0", "THE TOLERANCES GIVE THE ORDER 0",
             m12 + "METHOD=1, FILTER=2, DD=0.4,0.4, XP=0.1, XS=0.3"),
        keys("a design that is not finite", "COEFFICIENTS ARE NOT FINITE",
             m12 + "METHOD=3, FILTER=8, MQ=12, CNOT=1e29"),
        keys("MS past 48", "MS MUST LIE BETWEEN", m12 + "METHOD=1, FILTER=4, MS=49"),
        keys("no real airline filter", "NO REAL AIRLINE FILTER",
             m12 + "METHOD=2, FILTER=5, XC=0.1, DI=2, MS=2, TS=2.99"),
        keys("MQ past 48 for the comb", "MQ MUST LIE BETWEEN 1 AND 48 FOR THE COMB", m12 + "METHOD=3, FILTER=8, MQ=49"),
        keys("a product past 50 coefficients", "MORE THAN 50 COEFFICIENTS",
             m12 + "METHOD=2, FILTER=6, XC=0.1, DI=4, MS=45, MQ=12"),
        keys("a product with METHOD 3", "FILTER CANNOT BE GREATER THAN OR EQUAL TO FOUR",
             m12 + "METHOD=3, FILTER=5, XC=0.1, DI=2, MS=12"),
        keys("a band-pass filter with METHOD 1", "BAND-PASS FILTERS CANNOT BE APPLIED",
             m12 + "METHOD=1, FILTER=3, XC=0.5, DI=2, XP=0.2, XP2=0.4"),
        keys("the work area of METHOD 1", "WORK AREA OF METHOD 1", m12 + "METHOD=1, FILTER=1, XC=0.5, DI=26"),
        keys("the work area of METHOD 3", "WORK AREA OF METHOD 3", m12 + "METHOD=3, FILTER=2, XC=0.5, DI=32"),
        keys("METHOD 3 fails", "METHOD 3 FAILED", m12 + "METHOD=3, FILTER=2, XC=0.5, DI=31"),
        keys("METHOD 4 beyond the precision of the program", "METHOD 4 CANNOT FILTER",
             m12 + "METHOD=4, FILTER=2, XC=0.1, DI=25"),
        keys("METHOD 2 gives values that are not finite", "THE FILTERED SERIES HAS VALUES THAT ARE NOT FINITE",
             m12 + "METHOD=2, FILTER=3, XC=0.5, DI=2, XP=0, XP2=0.4"),
    };
}

void write_inputs(const GolvaRun& g) { golva_test::write_batch_files(g.dir); }

// The regular files under a folder, by their path relative to it.
std::map<std::string, std::string> files(const GolvaRun& g) {
    std::map<std::string, std::string> m;
    for (const auto& e : fs::recursive_directory_iterator(g.dir.path()))
        if (e.is_regular_file())
            m[fs::relative(e.path(), g.dir.path()).string()] =
                g.dir.read(fs::relative(e.path(), g.dir.path()).string());
    return m;
}

bool ends_with(const std::string& s, const std::string& tail) {
    return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

TEST(GolvaAfterGiveUp, TheSeriesAfterEveryKindEqualTheSeriesRunAlone) {
    // Each good series alone.
    std::vector<std::map<std::string, std::string>> alone;
    for (std::size_t k = 0; k < kGood.size(); ++k) {
        GolvaRun g;
        const auto& r = g.run(good_series(k));
        ASSERT_EQ(r.status, 0) << r.output;
        ASSERT_EQ(r.output.find("NOT FILTERED"), std::string::npos) << r.output;
        alone.push_back(files(g));
    }
    for (const Kind& kind : kinds()) {
        SCOPED_TRACE(kind.what);
        GolvaRun g;
        write_inputs(g);
        std::string serie = kind.record;
        for (std::size_t k = 0; k < kGood.size(); ++k) serie += good_series(k);
        const auto& r = g.run(serie);
        ASSERT_EQ(r.status, 0) << r.output;
        // The bad series is named once, before the good ones; these follow as when alone.
        const std::vector<std::string> con = g.console();
        const int at = golva_test::find(con, golva_test::padded("NEXTA"));
        ASSERT_GE(at, 1) << r.output;
        std::vector<std::string> after(con.begin() + at, con.end());
        // It is given up for the reason it stands for.
        bool named = false;
        for (int i = 0; i < at; ++i) named = named || con[i].find(kind.reason) != std::string::npos;
        EXPECT_TRUE(named) << r.output;
        std::vector<std::string> want;
        for (const auto& [name, unused] : kGood) want.push_back(golva_test::padded(name));
        if (!kind.filtered) {
            want.push_back("");
            want.push_back("      1 SERIES WAS NOT FILTERED (SEE ABOVE).");
        }
        want.push_back("PROCESSING COMPLETED");
        EXPECT_EQ(after, want);

        const auto got = files(g);
        std::string kuv, yox;
        for (std::size_t k = 0; k < kGood.size(); ++k) {
            const std::string& name = kGood[k].first;
            for (const std::string& f : {"OUTPUT/" + name + ".GLV", "GNUPLOT/" + name + ".DAT"}) {
                ASSERT_TRUE(got.contains(f)) << f;
                EXPECT_EQ(got.at(f), alone[k].at(f)) << f;
            }
            kuv += alone[k].at("SERIE.KUV");
            yox += alone[k].at("SERIE.YOX");
        }
        EXPECT_EQ(got.at("SERIE.KUV"), kuv);
        EXPECT_TRUE(ends_with(got.at("SERIE.YOX"), yox)) << got.at("SERIE.YOX");
        EXPECT_EQ(got.at("SERIE.YOX").size() > yox.size(), kind.filtered);
        // The gain files, written anew for each series, are those of the last one.
        for (const auto& [f, text] : alone.back())
            if (f.starts_with("gnuplot/") || f.starts_with("matlab/")) {
                EXPECT_EQ(got.at(f), text) << f;
            }
    }
}

// Under ITER 1 every block starts again from the series as read: after a
// block given up (its logarithms taken, its filter designed or its method
// run), the next blocks equal the same blocks run alone, apart from the
// title line (FILTERk, named by the block number).
TEST(GolvaAfterGiveUp, TheBlocksAfterABlockGivenUpEqualTheBlocksRunAlone) {
    auto block = [](const std::string& keys) { return " $INPUT ITER=1, " + keys + " $\n"; };
    const std::string head = "AIR\n144 1949 1 1\n" + air_values(144);
    std::vector<std::map<std::string, std::string>> alone;
    for (const auto& [name, keys] : kGood) {
        GolvaRun g;
        const auto& r = g.run(head + block(keys));
        ASSERT_EQ(r.status, 0) << r.output;
        alone.push_back(files(g));
    }
    auto without_title = [](const std::string& text) { return text.substr(text.find('\n')); };
    for (const Kind& kind : kinds()) {
        if (!kind.block) continue;
        SCOPED_TRACE(kind.what);
        const std::string k = kind.record.substr(kind.record.find("ITER=3, ") + 8);
        GolvaRun g;
        write_inputs(g);
        std::string serie = head + block(k.substr(0, k.rfind(" $")));
        for (const auto& [name, keys] : kGood) serie += block(keys);
        const auto& r = g.run(serie);
        ASSERT_EQ(r.status, 0) << r.output;
        EXPECT_NE(r.output.find(kind.reason), std::string::npos) << r.output;
        const auto got = files(g);
        std::string kuv, yox;
        for (std::size_t b = 0; b < kGood.size(); ++b) {
            const std::string n = std::to_string(b + 2);
            ASSERT_TRUE(got.contains("OUTPUT/FILTER" + n + ".GLV")) << n;
            const std::string& listing = got.at("OUTPUT/FILTER" + n + ".GLV");
            EXPECT_TRUE(listing.starts_with(" FILTER" + n + "\n")) << n;
            EXPECT_EQ(without_title(listing), without_title(alone[b].at("OUTPUT/FILTER1.GLV"))) << kGood[b].first;
            EXPECT_EQ(got.at("GNUPLOT/FILTER" + n + ".DAT"), alone[b].at("GNUPLOT/FILTER1.DAT")) << kGood[b].first;
            kuv += alone[b].at("SERIE.KUV");
            yox += alone[b].at("SERIE.YOX");
        }
        EXPECT_EQ(got.at("SERIE.KUV"), kuv);
        EXPECT_TRUE(ends_with(got.at("SERIE.YOX"), yox));
        for (const auto& [f, text] : alone.back())
            if (f.starts_with("gnuplot/") || f.starts_with("matlab/")) {
                EXPECT_EQ(got.at(f), text) << f;
            }
    }
}

}  // namespace

// Under ITER 2 the series after the first carry no block: a series given up
// for its length, its values or its start period is read past exactly, so
// that the next series is read from its own title and equals the same run
// without the series given up.
TEST(GolvaAfterGiveUp, TheSeriesAfterOneGivenUpUnderTheSavedBlock) {
    auto plain = [](const std::string& name, const std::string& count, const std::string& data) {
        return name + "\n" + count + "\n" + data;
    };
    const std::string first = "FIRST\n144 1949 1 1\n" + air_values(144) + " $INPUT ITER=2, " + kGood[0].second + " $\n";
    const std::string after = plain("AFTER", "144 1949 1 1", air_values(144));
    const std::vector<std::pair<std::string, std::string>> bad = {
        {"THE SERIES HAS 8 OBSERVATIONS", plain("BAD", "8 1949 1 1", air_values(8))},
        {"THE SERIES HAS 626 OBSERVATIONS", plain("BAD", "626 1949 1 1", air_values(626))},
        {"THE SERIES HAS 11 OBSERVATIONS", plain("BAD", "11 1949 1 0", "STARS.T\n")},
        {"THE SERIES HAS 700 OBSERVATIONS", plain("BAD", "700 1949 1 2", "WIDE.T\n")},
        {"THE START PERIOD 0", plain("BAD", "144 1949 0 1", air_values(144))},
        {"READMODE 3 READS NONE", plain("BAD", "144 1949 1 3", "nerfa_trend\n")},
        {"READMODE 4 READS NONE", plain("BAD", "144 1949 1 4", "")},
        {"WIDE.T ENDS BEFORE 30 VALUES", plain("BAD", "30 1990 1 2", "WIDE.T\n")},
    };
    std::map<std::string, std::string> alone;
    {
        GolvaRun g;
        const auto& r = g.run(first + after);
        ASSERT_EQ(r.status, 0) << r.output;
        alone = files(g);
    }
    for (const auto& [reason, record] : bad) {
        SCOPED_TRACE(reason);
        GolvaRun g;
        write_inputs(g);
        const auto& r = g.run(first + record + after);
        ASSERT_EQ(r.status, 0) << r.output;
        EXPECT_NE(r.output.find(reason), std::string::npos) << r.output;
        EXPECT_NE(r.output.find(golva_test::padded("AFTER")), std::string::npos) << r.output;
        const auto got = files(g);
        for (const auto& [f, text] : alone) {
            if (f == "SERIE") continue;
            ASSERT_TRUE(got.contains(f)) << f;
            EXPECT_EQ(got.at(f), text) << f;
        }
    }
}
