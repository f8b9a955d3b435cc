// End-to-end runs of GOLVA: the series loop, READMODE, ITER, the per-series
// files, the refusals and the run ends. Expected records are built by hand
// from the record layouts; the values are those of the fixtures (the filter
// stage leaves a series unfiltered here, METHOD 0 designs nothing).
#include <gtest/gtest.h>

#include <string>

#include "tests/golva/golva_run.hpp"

namespace {

using golva_test::find;
using golva_test::GolvaRun;
using golva_test::values;

TEST(GolvaRun, SeriesOfThreeReadModesUnderIter3) {
    GolvaRun g;
    g.dir.write("DATA.TXT", values(24, 50));
    g.dir.write("XLIN.T", "24\n0\n\nTITLE\nFILE TITLE\n12\n" + values(24, 200));
    const std::string serie =
        "IPI INDUSTRIAL PRODUCTION\n24 1990 1 1\n" + values(24) +
        " $INPUT METHOD=5, FILTER=8, MFREC=12, ITER=3, LAM=1 $\n"
        "   EXPORTS-TOTAL\n24 1991 1 0\nDATA.TXT\n $INPUT METHOD=5, FILTER=8, MFREC=4, LAM=1 $\n"
        "ZEVROLIN\n24 1992 1 2\nXLIN.T\n $INPUT METHOD=5, FILTER=8, MFREC=12, LAM=1 $\n";
    const auto& r = g.run(serie);
    EXPECT_EQ(r.status, 0) << r.output;
    const auto con = g.console();
    ASSERT_EQ(con.size(), 4u) << r.output;
    EXPECT_EQ(con[0], " IPI" + std::string(69, ' '));  // ITER 3: the title becomes the name
    EXPECT_EQ(con[1].substr(0, 10), " EXPORTS- ");
    EXPECT_EQ(con[3], "PROCESSING COMPLETED");

    const auto kuv = g.lines("SERIE.KUV");
    ASSERT_EQ(kuv.size(), 2u + 2 + 2u + 6 + 2u + 2);
    EXPECT_EQ(kuv[0], "IPI INDU      1 1 1 1 1  2");
    EXPECT_EQ(kuv[1], "STRIAL PRODUCTION" + std::string(47, ' '));
    EXPECT_EQ(std::stod(kuv[2].substr(6, 15)), 100.0);
    EXPECT_EQ(kuv[4], "   EXPOR      2 1 1 1 1  6");  // the first 8 characters as read
    EXPECT_EQ(kuv[6].substr(0, 6), " 1991 ");
    EXPECT_EQ(std::stod(kuv[6].substr(6, 15)), 50.0);  // READMODE 0: from the data file's first record
    EXPECT_EQ(kuv[12], "ZEVROLIN      1 1 1 1 1  2");
    EXPECT_EQ(std::stod(kuv[14].substr(6, 15)), 200.0);  // READMODE 2: after six header records
    EXPECT_EQ(std::stod(kuv[15].substr(6 + 15 * 11, 15)), 223.0);

    EXPECT_EQ(g.lines("SERIE.YOX"),
              (std::vector<std::string>{"GNUPLOT\\IPI INDU.DAT", "GNUPLOT\\   EXPOR.DAT", "GNUPLOT\\ZEVROLIN.DAT"}));
    const auto dat = g.lines("GNUPLOT/EXPORTS-.DAT");
    ASSERT_EQ(dat.size(), 24u);
    EXPECT_EQ(dat[0], " 50.000000000000000 50.000000000000000");

    const auto glv = g.lines("OUTPUT/IPI.GLV");
    const int at = find(glv, " ORIGINAL SERIES ");
    ASSERT_GT(at, 0);
    EXPECT_EQ(glv[at + 2], " NUMBER OF OBSERVATIONS:  24");
    EXPECT_GT(find(glv, " FILTERED SERIES "), at);
    EXPECT_EQ(find(glv, "TRANSFORMED SERIES (LOGARITHMS OF THE DATA) "), -1);
}

TEST(GolvaRun, SeriesLengthLimits) {
    struct Case {
        int nz;
        bool accepted;
    };
    for (const Case c : {Case{11, false}, Case{12, true}, Case{625, true}, Case{626, false}}) {
        SCOPED_TRACE(c.nz);
        GolvaRun g;
        const auto& r = g.run("SHORT SERIES\n" + std::to_string(c.nz) + " 1990 1 1\n" + values(c.nz) +
                              " $INPUT METHOD=5, FILTER=8, MFREC=12, LAM=1 $\n");
        const auto con = g.console();
        if (c.accepted) {
            EXPECT_EQ(r.status, 0) << r.output;
            EXPECT_EQ(con.back(), "PROCESSING COMPLETED");
            continue;
        }
        // Refused: the console lines of the length check, then the series is
        // passed over and the run ends normally.
        EXPECT_EQ(r.status, 0);
        const std::vector<std::string> tail = {"    WARNING : POSSIBLE ERROR IN INPUT FILE",
                                               "              PLEASE CHECK SERIES LENGTH",
                                               "              FOR THE SERIES :",
                                               "              SHORT SERIES" + std::string(60, ' '),
                                               " SHORT SERIES" + std::string(60, ' '),
                                               "      THE SERIES HAS " + std::to_string(c.nz) +
                                                   " OBSERVATIONS: GOLVA FILTERS 12 TO 625.",
                                               "      THE SERIES IS NOT FILTERED (NO BLOCK IN SERIE.KUV) : SHORT SERIES",
                                               "",
                                               "      1 SERIES WAS NOT FILTERED (SEE ABOVE).",
                                               "PROCESSING COMPLETED"};
        std::vector<std::string> want;
        if (c.nz < 12) {
            want = {"    TOO FEW OBSERVATIONS (MIN. 12)"};
        } else {
            want = {"", "", " SERIES LENGTH SHOULD NOT BE GREATER THAN ", "625", "", "", ""};
        }
        want.insert(want.end(), tail.begin(), tail.end());
        EXPECT_EQ(con, want);
        EXPECT_TRUE(g.lines("SERIE.KUV").empty());
    }
}

TEST(GolvaRun, BlockErrorsAndTheEndOfBlocks) {
    const std::string head = "IPI\n24 1990 1 1\n" + values(24);
    const std::vector<std::string> error = {"",
                                            "",
                                            "      ERROR IN THE NAMELIST \"INPUT\" ",
                                            "      FOR THE SERIES : IPI" + std::string(69, ' '),
                                            "",
                                            "",
                                            "PROGRAM ABORTED"};
    {
        GolvaRun g;  // a first series without a block
        EXPECT_EQ(g.run(head).status, 1);
        EXPECT_EQ(g.console(), error);
    }
    {
        GolvaRun g;  // a key outside the list: the key named after the record of the block error
        EXPECT_EQ(g.run(head + " $INPUT METHOD=5, FILTER=8, NOSUCH=2 $\n").status, 1);
        auto want = error;
        want.insert(want.begin() + 3, "      KEY NOSUCH: UNKNOWN KEY");
        EXPECT_EQ(g.console(), want);
    }
    {
        GolvaRun g;  // ITER 3: the second series has no block
        const auto& r = g.run(head + " $INPUT ITER=3, FILTER=8 $\nIPI\n24 1990 1 1\n" + values(24));
        EXPECT_EQ(r.status, 1);
        auto con = g.console();
        con.erase(con.begin());  // the first series' title
        EXPECT_EQ(con, error);
    }
    {
        GolvaRun g;  // ITER 1: blocks until the end of the file, each its own files
        const auto& r = g.run(head + " $INPUT ITER=1, METHOD=5, FILTER=8, LAM=1 $\n $INPUT METHOD=5, FILTER=8, MFREC=4 $\n $INPUT FILTER=8 $\n");
        EXPECT_EQ(r.status, 0) << r.output;
        EXPECT_EQ(g.console(), (std::vector<std::string>{" FILTER1" + std::string(65, ' '),
                                                         "      NO BLOCK IN SERIE.KUV FOR IPI: MFREC IS NOT GREATER THAN ZERO.",
                                                         " FILTER2" + std::string(65, ' '),
                                                         " FILTER3" + std::string(65, ' '), "PROCESSING COMPLETED"}));
        EXPECT_TRUE(g.exists("OUTPUT/FILTER1.GLV"));
        EXPECT_TRUE(g.exists("GNUPLOT/FILTER3.DAT"));
        EXPECT_EQ(g.lines("GNUPLOT/FILTER2.DAT").size(), 24u);
        EXPECT_TRUE(g.lines("GNUPLOT/FILTER3.DAT").empty());  // METHOD 0
        // Block 1 has MFREC 0: no block in SERIE.KUV; block 2 is quarterly.
        EXPECT_EQ(g.lines("SERIE.KUV")[0], "IPI           2 1 1 1 1  6");
        EXPECT_EQ(g.lines("SERIE.KUV").size(), 8u);
        EXPECT_GT(find(g.lines("OUTPUT/FILTER1.GLV"), " MFREC IS NOT GREATER THAN ZERO: NO BLOCK IS WRITTEN TO SERIE.KUV"), 0);
    }
}

TEST(GolvaRun, TitleThatCannotNameAFile) {
    const std::string serie = "A/B SERIES\n24 1990 1 1\n" + values(24);
    {
        GolvaRun g;
        const auto& r = g.run(serie + " $INPUT FILTER=8 $\n");
        EXPECT_EQ(r.status, 1);
        EXPECT_EQ(g.console(), (std::vector<std::string>{
                                   "", "", "            ********** ERROR IN THE TITLE **********",
                                   "      THE FIRST 8 NON_BLANK CHARACTERS ARE NOT A VALID DOS filename",
                                   "      REMEMBER THAT THE CHARACTERS: \"\\/[]<>+=;,*?: ARE INVALID", "", "",
                                   "PROGRAM ABORTED"}));
    }
    {
        GolvaRun g;  // ITER 1 names the files after the block number
        EXPECT_EQ(g.run(serie + " $INPUT ITER=1, FILTER=8 $\n").status, 0);
        EXPECT_TRUE(g.exists("OUTPUT/FILTER1.GLV"));
    }
}

TEST(GolvaRun, LogarithmsAndTheCarriedLam) {
    GolvaRun g;
    std::string zero = values(24);
    zero.replace(0, 10, "0.00000000");
    const std::string serie = "FIRST\n24 1990 1 1\n" + zero + " $INPUT METHOD=5, FILTER=8, ITER=3, MFREC=12 $\n" +
                              "SECOND\n24 1990 1 1\n" + values(24) + " $INPUT METHOD=5, FILTER=8 $\n" + "THIRD\n24 1990 1 1\n" +
                              values(24) + " $INPUT METHOD=5, FILTER=8, LAM=0 $\n";
    EXPECT_EQ(g.run(serie).status, 0) << g.result.output;
    const auto first = g.lines("OUTPUT/FIRST.GLV");
    const int at = find(first, "    LAM CHANGED TO 1: SERIES HAS NEGATIVE OR ZERO VALUES");
    ASSERT_GT(at, 0);
    EXPECT_EQ(first[at - 1], "");
    EXPECT_EQ(first[at + 1], "");
    EXPECT_EQ(find(g.lines("OUTPUT/SECOND.GLV"), "TRANSFORMED SERIES (LOGARITHMS OF THE DATA) "), -1);
    const auto third = g.lines("OUTPUT/THIRD.GLV");
    EXPECT_GT(find(third, "TRANSFORMED SERIES (LOGARITHMS OF THE DATA) "), 0);
    EXPECT_GT(find(third, " FILTERED SERIES (IN LOGS) "), 0);
    EXPECT_GT(find(third, " FILTERED SERIES (IN THE ORIGINAL SCALE) "), 0);
    // The data file holds the series as read and the filtered series in levels.
    const auto dat = g.lines("GNUPLOT/THIRD.DAT");
    ASSERT_EQ(dat.size(), 24u);
    EXPECT_NEAR(std::stod(dat[5].substr(20)), 105.0, 1e-12);
}

TEST(GolvaRun, Iter2SharesTheSavedBlockLamIncluded) {
    GolvaRun g;
    std::string zero = values(24);
    zero.replace(0, 10, "0.00000000");
    const std::string serie = "FIRST\n24 1990 1 1\n" + zero + " $INPUT METHOD=5, FILTER=8, ITER=2, MFREC=4, LAM=0 $\n" +
                              "SECOND\n24 1990 1 1\n" + values(24) + "THIRD\n24 1990 3 1\n" + values(24);
    EXPECT_EQ(g.run(serie).status, 0) << g.result.output;
    // The saved LAM 0 comes back for the second series: logarithms again.
    EXPECT_GT(find(g.lines("OUTPUT/SECOND.GLV"), "TRANSFORMED SERIES (LOGARITHMS OF THE DATA) "), 0);
    const auto kuv = g.lines("SERIE.KUV");
    EXPECT_EQ(kuv[0], "FIRST         2 1 1 1 1  6");
    EXPECT_EQ(kuv[8], "SECOND        2 1 1 1 1  6");
    // The third series starts in quarter 3: its block starts with the next year.
    EXPECT_EQ(kuv[16], "THIRD         2 1 1 1 1  6");
    EXPECT_EQ(kuv[18].substr(0, 6), " 1991 ");
    EXPECT_NEAR(std::stod(kuv[18].substr(6, 15)), 102.0, 1e-3);
    EXPECT_GT(find(g.lines("OUTPUT/THIRD.GLV"), " SERIE.KUV STARTS WITH PERIOD 1 OF 1991: THE FIRST 2 FILTERED VALUES ARE LEFT OUT"), 0);
}

TEST(GolvaRun, QuietEndsAndRefusedSeries) {
    {
        GolvaRun g;  // a data file with too few numbers: the series is named and passed over
        g.dir.write("XLIN.T", "\n\n\n\n\n\n" + values(20));
        EXPECT_EQ(g.run("IPI\n24 1990 1 2\nXLIN.T\n $INPUT METHOD=5, FILTER=8 $\n").status, 0);
        EXPECT_EQ(g.console(), (std::vector<std::string>{" IPI" + std::string(69, ' '),
                                                         "      THE FILE XLIN.T ENDS BEFORE 24 VALUES.",
                                                         "      THE SERIES IS NOT FILTERED (NO BLOCK IN SERIE.KUV) : IPI",
                                                         "", "      1 SERIES WAS NOT FILTERED (SEE ABOVE).",
                                                         "PROCESSING COMPLETED"}));
    }
    {
        GolvaRun g;  // "***" ends the input
        EXPECT_EQ(g.run("*** END\n24 1990 1 1\n").status, 0);
        EXPECT_EQ(g.console(), std::vector<std::string>{"PROCESSING COMPLETED"});
    }
    {
        GolvaRun g;  // no input file at all
        EXPECT_EQ(test_support::run_program(GOLVA_EXE).status, 0);
        EXPECT_TRUE(g.lines("SERIE.KUV").empty());
    }
    {
        GolvaRun g;  // METHOD 0: banner and description only, nothing handed on
        EXPECT_EQ(g.run("IPI\n24 1990 1 1\n" + values(24) + " $INPUT MFREC=12, FILTER=8 $\n").status, 0);
        EXPECT_TRUE(g.lines("SERIE.KUV").empty());
        EXPECT_TRUE(g.lines("SERIE.YOX").empty());
        EXPECT_TRUE(g.lines("GNUPLOT/IPI.DAT").empty());
        EXPECT_EQ(find(g.lines("OUTPUT/IPI.GLV"), " ORIGINAL SERIES "), -1);
    }
    {
        GolvaRun g;  // READMODE 3 without an import; a start period outside 1..MFREC
        const std::string serie = "FOLDERED\n24 1990 1 3\nC:\\RUNS\n $INPUT METHOD=5, FILTER=8, ITER=3, LAM=1 $\n"
                                  "LATE\n24 1990 13 1\n" + values(24) + " $INPUT METHOD=5, FILTER=8, MFREC=12 $\n";
        EXPECT_EQ(g.run(serie).status, 0) << g.result.output;
        EXPECT_GT(find(g.lines("OUTPUT/FOLDERED.GLV"), " THE SERIES IS NOT FILTERED."), 0);
        EXPECT_GT(find(g.lines("OUTPUT/LATE.GLV"), " THE START PERIOD 13 IS NOT BETWEEN 1 AND 12."), 0);
        EXPECT_TRUE(g.lines("SERIE.KUV").empty());
    }
}

}  // namespace

namespace {

TEST(GolvaRun, InconsistentFilterAndMethodGiveUpTheSeries) {
    // A product filter that METHOD 3 cannot apply: the check's two lines end
    // the series' listing, the console names the series and the check, and
    // the run ends normally (no block in SERIE.KUV).
    GolvaRun g;
    const auto& r = g.run("IPI\n24 1990 1 1\n" + values(24) +
                          " $INPUT FILTER=7, METHOD=3, XC=0.1, DI=2, MS=12, T1=-0.4, TS=-0.6, LAM=1,\n"
                          "   XP=0.3, XP2=0.9 $\n");
    EXPECT_EQ(r.status, 0) << r.output;
    EXPECT_EQ(g.console().back(), "PROCESSING COMPLETED");
    EXPECT_GT(find(g.console(), "      FILTER CANNOT BE GREATER THAN OR EQUAL TO FOUR IF METHOD NONEQUAL ONE AND "
                                "METHOD NONEQUAL TWO."),
              0);
    EXPECT_GT(find(g.console(), "      THE SERIES IS NOT FILTERED (NO BLOCK IN SERIE.KUV) : IPI"), 0);
    const auto glv = g.lines("OUTPUT/IPI.GLV");
    ASSERT_GE(glv.size(), 3u);
    EXPECT_EQ(glv[glv.size() - 3], " FILTER CANNOT BE GREATER THAN OR EQUAL TO FOUR");
    EXPECT_EQ(glv[glv.size() - 2], " IF METHOD NONEQUAL ONE AND METHOD NONEQUAL TWO.");
    EXPECT_EQ(glv.back(), " THE SERIES IS NOT FILTERED.");
    EXPECT_TRUE(g.lines("SERIE.KUV").empty());
    // The design and its description stand before the refusal.
    EXPECT_GT(find(glv, "ONE FILTER IS A BAND-PASS FILTER BASED ON"), 0);
}

}  // namespace

namespace {

TEST(GolvaRun, ExtremeInputsEndWithAMessage) {
    // A value of exactly -1e-10 (magnitude -infinity in the tables), a huge
    // MFREC and a huge start year: each series ends with a listing or runs
    // through, never with a fault.
    GolvaRun g;
    std::string v = values(24);
    v.replace(0, 10, "-1.0E-10  ");
    const std::string serie = "TINY\n24 1990 2 1\n" + v + " $INPUT METHOD=5, FILTER=8, ITER=3, MFREC=12 $\n" +
                              "WIDE\n24 1990 1 1\n" + values(24) + " $INPUT METHOD=5, FILTER=8, ITER=3, MFREC=2147483647 $\n" +
                              "YEAR\n24 2147483647 2 1\n" + values(24) + " $INPUT METHOD=5, FILTER=8, MFREC=12 $\n";
    const auto& r = g.run(serie);
    EXPECT_EQ(r.status, 0) << r.output;
    EXPECT_GT(find(g.lines("OUTPUT/WIDE.GLV"), " MFREC 2147483647 IS GREATER THAN 625."), 0);
    // The year 2147483647 does not fit the four columns of a year.
    EXPECT_GT(find(g.lines("OUTPUT/YEAR.GLV"), " THE START YEAR 2147483647 IS NOT BETWEEN -999 AND 9999, THE YEARS "
                                               "THAT FOUR COLUMNS HOLD."),
              0);
    // TINY alone reaches SERIE.KUV: from its second period on, its first
    // year record is period 1 of 1991 (the 11 values of 1990 left out).
    const auto kuv = g.lines("SERIE.KUV");
    ASSERT_EQ(kuv.size(), 4u);
    EXPECT_EQ(kuv[2].substr(0, 6), " 1991 ");
}

}  // namespace

namespace {

TEST(GolvaRun, UnreadableFurtherBlockUnderIter1) {
    // Under ITER 1 only the end of the file ends the blocks normally; a block
    // that cannot be read stops the run with the reader's report.
    GolvaRun g;
    const auto& r = g.run("IPI\n24 1990 1 1\n" + values(24) +
                          " $INPUT ITER=1, METHOD=5, FILTER=8, LAM=1, MFREC=4 $\n $INPUT NOSUCH=1 $\n");
    EXPECT_EQ(r.status, 1);
    const auto con = g.console();
    ASSERT_EQ(con.size(), 3u) << r.output;
    EXPECT_TRUE(con[1].starts_with(" INPUT ERROR: UNKNOWN KEY \"NOSUCH\"")) << con[1];
    EXPECT_EQ(con[2], "PROGRAM ABORTED");
    EXPECT_EQ(g.lines("GNUPLOT/FILTER1.DAT").size(), 24u);  // the first block's files are kept
}

}  // namespace
