// One GOLVA run over a batch in which each kind of series that GOLVA cannot
// filter, or cannot hand on to MIKUV, stands between two good series
// (tests/golva/golva_batch.hpp): every good series is filtered and gets its
// block in SERIE.KUV, every other one is named on the console with its
// reason, and the run ends normally with the count of the series passed over.
//
// Expected values: each good series' block must equal the block of the same
// series filtered alone (a differential check: nothing of a bad neighbour
// reaches it; the filtered values themselves are checked against scipy in
// golva_wiener_kolmogorov_run_test). The model taken from the short ZEVRO
// listing is the estimation table that listing prints (MA1 -.50336, MA2
// -.94762). The wide plot-data values are those the fixture writes.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "tests/golva/golva_batch.hpp"
#include "tests/golva/golva_run.hpp"

namespace {

using golva_test::BatchSeries;
using golva_test::find;
using golva_test::GolvaRun;

// The blocks of SERIE.KUV by series name: the card, the title record and the
// year records up to the next card.
std::map<std::string, std::vector<std::string>> kuv_blocks(const std::vector<std::string>& kuv) {
    std::map<std::string, std::vector<std::string>> blocks;
    std::vector<std::string>* cur = nullptr;
    for (std::size_t i = 0; i < kuv.size(); ++i) {
        // A card: the name, six blanks and the five codes (years in columns 25-26).
        if (kuv[i].size() == 26 && kuv[i].substr(8, 6) == "      " && kuv[i][0] != ' ') {
            std::string name = kuv[i].substr(0, 8);
            name = name.substr(0, name.find(' '));
            cur = &blocks[name];
        }
        if (cur) cur->push_back(kuv[i]);
    }
    return blocks;
}

// The year records of a block (everything after the card and the title).
std::vector<std::string> years_of(const std::vector<std::string>& block) {
    return std::vector<std::string>(block.begin() + 2, block.end());
}

// The SERIE.KUV block of one series run alone.
std::vector<std::string> alone(const BatchSeries& b) {
    GolvaRun g;
    golva_test::write_batch_files(g.dir);
    std::string record = b.record;
    EXPECT_EQ(g.run(record).status, 0) << g.result.output;
    auto blocks = kuv_blocks(g.lines("SERIE.KUV"));
    EXPECT_EQ(blocks.size(), 1u) << g.result.output;
    return blocks.empty() ? std::vector<std::string>() : blocks.begin()->second;
}

TEST(GolvaBatchRun, EveryGoodSeriesIsFilteredAndEveryOtherIsNamed) {
    const std::vector<BatchSeries> all = golva_test::batch();
    GolvaRun g;
    golva_test::write_batch_files(g.dir);
    const auto& r = g.run(golva_test::batch_input(all));
    ASSERT_EQ(r.status, 0) << r.output;

    // The console: each series in turn, then the count of those passed over.
    std::vector<std::string> want;
    int passed = 0;
    for (const BatchSeries& b : all) {
        want.insert(want.end(), b.console.begin(), b.console.end());
        if (!b.filtered) ++passed;
    }
    ASSERT_EQ(passed, 10);
    want.push_back("");
    want.push_back("      10 SERIES WERE NOT FILTERED (SEE ABOVE).");
    want.push_back("PROCESSING COMPLETED");
    EXPECT_EQ(g.console(), want);

    // Each listing gives the reason of its series.
    for (const BatchSeries& b : all) {
        SCOPED_TRACE(b.name);
        const auto glv = g.lines("OUTPUT/" + b.name + ".GLV");
        if (!b.filtered) {
            EXPECT_GT(find(glv, b.listed), 0);
            EXPECT_TRUE(g.lines("GNUPLOT/" + b.name + ".DAT").empty());
        } else {
            bool table = false;
            for (const auto& l : glv) table = table || l.starts_with(" FILTERED SERIES");
            EXPECT_TRUE(table);
        }
    }
    EXPECT_GT(find(g.lines("OUTPUT/SIXTHS.GLV"),
                   " MFREC IS 6, MIKUV READS ONLY MONTHLY (12) AND QUARTERLY (4) SERIES: NO BLOCK IS WRITTEN TO "
                   "SERIE.KUV"),
              0);

    // SERIE.KUV: a block for every series handed on and for no other; each
    // block as the series gives it alone. SERIE.YOX names every filtered one.
    const auto blocks = kuv_blocks(g.lines("SERIE.KUV"));
    std::size_t handed = 0, filtered = 0;
    for (const BatchSeries& b : all) {
        handed += b.handed_on;
        filtered += b.filtered;
        EXPECT_EQ(blocks.count(b.name), b.handed_on ? 1u : 0u) << b.name;
    }
    EXPECT_EQ(blocks.size(), handed);
    EXPECT_EQ(g.lines("SERIE.YOX").size(), filtered);
    const auto good = years_of(alone(golva_test::good_series(0)));
    ASSERT_EQ(good.size(), 12u);
    for (const auto& [name, block] : blocks) {
        SCOPED_TRACE(name);
        if (name.starts_with("GOOD")) EXPECT_EQ(years_of(block), good);
    }
    for (const BatchSeries& b : golva_test::batch_classes())
        if (b.handed_on) EXPECT_EQ(blocks.at(b.name), alone(b)) << b.name;

    // The imported model of the short ZEVRO listing, and the wide values read whole.
    const auto zvr = g.lines("OUTPUT/SHORTZVR.GLV");
    const int model = find(zvr, " ( 0, 1, 1)( 0, 1, 1)");
    ASSERT_GT(model, 0);
    EXPECT_EQ(zvr[model + 3], " 1.0000000000000000 -0.50336000000000003");
    EXPECT_EQ(zvr[model + 5], " 1.0000000000000000 -0.94762000000000002");
    EXPECT_EQ(blocks.at("SHORTZVR").size(), 5u);  // 30 months: 3 year records
    const auto wide = g.lines("GNUPLOT/WIDE.DAT");
    ASSERT_EQ(wide.size(), 24u);
    for (int i = 0; i < 24; ++i) EXPECT_EQ(std::stod(wide[i]), golva_test::wide_value(i)) << i;
}

TEST(GolvaBatchRun, ABlockFoundAfterOtherRecordsIsNamed) {
    // CUT's block is cut to " $INP", so the search for its block passes over
    // that record, GOOD1's title, count line and 12 records of values (15 by
    // hand) and takes GOOD1's block: GOOD1 is lost, and the console says so.
    GolvaRun g;
    const auto& r = g.run(golva_test::good_series(0).record + "CUT\n144 1949 1 1\n" + golva_test::cycle_values() +
                          " $INP\n" + golva_test::good_series(1).record + golva_test::good_series(2).record);
    ASSERT_EQ(r.status, 0) << r.output;
    EXPECT_EQ(g.console(),
              (std::vector<std::string>{golva_test::padded("GOOD0"), golva_test::padded("CUT"),
                                        "      15 RECORDS BEFORE THE BLOCK INPUT WERE PASSED OVER, THE FIRST: \" $INP\"",
                                        golva_test::padded("GOOD2"), "PROCESSING COMPLETED"}));
}

// Records of remarks between a series' values and its own block: the block is
// taken, the series is filtered, and the console counts the records passed
// over (one record is singular, two are plural). Under ITER=2 the series
// after the first carry no block: the saved block is restored, nothing is
// passed over, and the count of the first series is not said again.
TEST(GolvaBatchRun, RecordsPassedOverBeforeTheBlockAreCounted) {
    const std::string keys = " $INPUT " + golva_test::kBatchGoodKeys + " $\n";
    const std::string iter2 = " $INPUT ITER=2, LAM=1, METHOD=1, FILTER=2, XC=0.1, DI=4, MFREC=12 $\n";
    auto series = [](const std::string& name) { return name + "\n144 1949 1 1\n" + golva_test::cycle_values(); };
    struct Case {
        const char* what;
        std::string input;
        std::vector<std::string> console;
        std::size_t filtered;  // blocks in SERIE.KUV
    };
    const Case cases[] = {
        {"one record", series("ONE") + "REMARK A\n" + keys,
         {golva_test::padded("ONE"), "      1 RECORD BEFORE THE BLOCK INPUT WAS PASSED OVER, THE FIRST: \"REMARK A\"",
          "PROCESSING COMPLETED"},
         1},
        {"two records", series("TWO") + "REMARK A\n  REMARK B\n" + keys,
         {golva_test::padded("TWO"), "      2 RECORDS BEFORE THE BLOCK INPUT WERE PASSED OVER, THE FIRST: \"REMARK A\"",
          "PROCESSING COMPLETED"},
         1},
        {"ITER=2", series("FIRST") + "REMARK A\n" + iter2 + series("SECOND") + series("THIRD"),
         {golva_test::padded("FIRST"), "      1 RECORD BEFORE THE BLOCK INPUT WAS PASSED OVER, THE FIRST: \"REMARK A\"",
          golva_test::padded("SECOND"), golva_test::padded("THIRD"), "PROCESSING COMPLETED"},
         3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GolvaRun g;
        const auto& r = g.run(c.input);
        ASSERT_EQ(r.status, 0) << r.output;
        EXPECT_EQ(g.console(), c.console);
        EXPECT_EQ(kuv_blocks(g.lines("SERIE.KUV")).size(), c.filtered);
    }
}

TEST(GolvaBatchRun, InlineValuesThatCannotBeReadEndTheRunWhereTheCountIsNotBorneOut) {
    // Where the items from the count line to the series' own block do not
    // number its count, where its values end is not known once one cannot
    // be read, so the run ends there; the series before it is handed on.
    // GOOD0 takes records 1 to 15, so BAD's values begin in record 18 (7
    // under ITER 2, after FIRST's title, count line, one record of values
    // and block).
    const std::string keys = " $INPUT ITER=3, LAM=1, MFREC=4, METHOD=1, FILTER=1, XC=0.1, DI=2 $\n";
    struct Case {
        std::string what;
        std::string first;  // the series before BAD
        std::string bad;    // BAD's count line and what follows it
        std::string reason;
    };
    const std::string good0 = golva_test::good_series(0).record;
    const std::string first = "FIRST\n12 1990 1 1\n1 2 3 4 5 6 7 8 9 10 11 12\n" +
                              std::string(" $INPUT ITER=2, LAM=1, MFREC=4, METHOD=1, FILTER=1, XC=0.1, DI=2 $\n");
    const std::string read = "      THE INPUT FILE SERIE HOLDS A VALUE THAT CANNOT BE READ IN RECORD ";
    const std::vector<Case> cases = {
        // commas separate values: "1,2E" is 1 and 2E, 13 items for 12, and no block
        {"13 items, no block", good0, "12 1990 1 1\n1 2 3 4,5 6 7 1,2E 9 10 11 12\n", read + "18: 2E."},
        {"11 items before the block", good0, "12 1990 1 1\n1 2 3 4 5 6 7 8 9 1O 11\n" + keys, read + "18: 1O."},
        {"13 items before the block", good0, "12 1990 1 1\n1 2 3 4 5 6 7 8 9 1O 11 12 13\n" + keys,
         read + "18: 1O."},
        {"a repeat past the count", good0, "12 1990 1 1\n1 2 3 4 5 6 7 8 9 1O 3*11\n" + keys, read + "18: 1O."},
        {"a slash after the value", good0, "12 1990 1 1\n1 2 3 4 5 6 7 8 9 1O 11 /\n12\n" + keys,
         read + "18: 1O."},
        {"a second record before the block", good0, "12 1990 1 1\n1 2 3 4 5 6\n7 8 9 1O 11 12\n13\n" + keys,
         read + "19: 1O."},
        // Under ITER 2 a later series carries no block: the record after its
        // values is not its block, whatever it holds.
        {"a later series under ITER 2", first, "12 1990 1 1\n1 2 3 4 5 6 7 8 9 1O 11 12\n" + keys,
         read + "7: 1O."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GolvaRun g;
        const auto& r = g.run(c.first + "BAD\n" + c.bad + golva_test::good_series(1).record);
        ASSERT_EQ(r.status, 0) << r.output;
        const std::string before = c.first == good0 ? "GOOD0" : "FIRST";
        EXPECT_EQ(g.console(), (std::vector<std::string>{golva_test::padded(before), c.reason,
                                                         "      THE RUN ENDS AT THE SERIES : BAD", "",
                                                         "      1 SERIES WAS NOT FILTERED (SEE ABOVE).",
                                                         "PROCESSING COMPLETED"}));
        if (before == "GOOD0") {
            EXPECT_EQ(kuv_blocks(g.lines("SERIE.KUV")).count("GOOD0"), 1u);
        }
    }
}

TEST(GolvaBatchRun, AFirstSeriesGivenUpUnderIter2LeavesItsBlockToTheLaterOnes) {
    // The first series' value "1O" (record 3) is not a number, but its 12
    // items stand before its own block: the series is given up, its block
    // (ITER 2) is kept, and the two later series, which carry no block, are
    // filtered with it.
    GolvaRun g;
    const std::string values = "12 1990 1 1\n1 2 3 4 5 6 7 8 9 10 11 12\n";
    const auto& r = g.run("BAD\n12 1990 1 1\n1 2 3 4 5 6 7 8 9 1O 11 12\n" +
                          std::string(" $INPUT ITER=2, LAM=1, MFREC=4, METHOD=1, FILTER=1, XC=0.1, DI=2 $\n") +
                          "NEXT\n" + values + "LAST\n" + values);
    ASSERT_EQ(r.status, 0) << r.output;
    EXPECT_EQ(g.console(),
              (std::vector<std::string>{golva_test::padded("BAD"),
                                        "      THE INPUT FILE SERIE HOLDS A VALUE THAT CANNOT BE READ IN RECORD 3: 1O.",
                                        golva_test::kNotFiltered + "BAD", golva_test::padded("NEXT"),
                                        golva_test::padded("LAST"), "", "      1 SERIES WAS NOT FILTERED (SEE ABOVE).",
                                        "PROCESSING COMPLETED"}));
    EXPECT_EQ(g.lines("SERIE.YOX"), (std::vector<std::string>{"GNUPLOT\\NEXT.DAT", "GNUPLOT\\LAST.DAT"}));
}

}  // namespace
