// GOLVA over a batch in which each series it cannot filter or hand on
// stands between good ones (tests/golva/golva_batch.hpp), then MIKUV on the
// SERIE.KUV that GOLVA wrote: MIKUV reads every block without a complaint
// and dates every series handed on, in the order of the batch.
//
// Expected values: the names and start years come from the batch itself;
// each good series is a cycle of 48 months over 12 years (three peaks and
// three troughs, by construction); the exact dating of turns is checked
// against an independent rule in zevro_golva_mikuv_test.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/chain/chain_run.hpp"
#include "tests/golva/golva_batch.hpp"

namespace {

TEST(ChainGolvaBatchMikuv, MikuvDatesEverySeriesThatGolvaHandsOn) {
    chain_test::ChainRun run;
    golva_test::write_batch_files(run.dir);
    const std::vector<golva_test::BatchSeries> all = golva_test::batch();
    run.dir.write("SERIE", golva_test::batch_input(all));
    const auto golva = test_support::run_program(GOLVA_EXE);
    ASSERT_EQ(golva.status, 0) << golva.output;

    const auto mikuv = test_support::run_program(MIKUV_EXE);
    ASSERT_EQ(mikuv.status, 0) << mikuv.output;
    for (const char* bad : {"Invalid", "Insufficient", "ERROR"})
        EXPECT_EQ(mikuv.output.find(bad), std::string::npos) << mikuv.output;

    // The run list: name.CIC, name, "+", first year for each series dated.
    std::vector<std::string> want;
    for (const auto& b : all) {
        if (!b.handed_on) continue;
        want.insert(want.end(), {b.name + ".CIC", b.name, "+", b.name == "WIDE" ? "1990" : "1949"});
        SCOPED_TRACE(b.name);
        const auto txt = run.lines("OUTKUV/" + b.name + ".TXT");
        ASSERT_FALSE(txt.empty());
        EXPECT_TRUE(txt[0].starts_with(b.name));
        if (!b.name.starts_with("GOOD")) continue;  // too short, or without a cycle, for turns
        // The good series: the cycle of 48 months dated, one peak and one
        // trough in each of its three cycles.
        bool final_table = false;
        for (const auto& l : txt) final_table = final_table || l.find("FINAL TURNING POINTS ") != std::string::npos;
        EXPECT_TRUE(final_table);
        const auto turns = run.lines("OUTKUV/" + b.name + ".DAT");
        ASSERT_EQ(turns.size(), 6u);
        for (std::size_t i = 0; i < turns.size(); ++i) EXPECT_EQ(turns[i].substr(0, 4), i % 2 ? "  T " : "  P ");
    }
    EXPECT_EQ(run.lines("FDESC/LISTA.DAT"), want);
}

}  // namespace
