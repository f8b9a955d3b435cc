// The readers of series records and of ZEVRO's effect rows. Expected values
// are the numbers written into each input by hand; the fixture of ZEVRO's run
// (tests/data/nerfa/series_NERFA.ITR) was read with R (readLines, strsplit)
// for the values checked in HandOverFileOfTwoSeries.
#include "nerfa/control/series_input.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "nerfa/blocks/driver_state.hpp"
#include "nerfa/blocks/model.hpp"
#include "nerfa/blocks/reset_blocks.hpp"
#include "nerfa/blocks/run.hpp"
#include "nerfa/blocks/series.hpp"
#include "nerfa/control/input_block.hpp"
#include "tests/nerfa/support/input_unit.hpp"
#include "tests/nerfa/support/nerfa_capture.hpp"
#include "tests/nerfa/support/nerfa_run.hpp"

namespace nerfa {
namespace {

struct Counts {
    common::Text<kTitleLen> title;
    int nz = -5, year = -5, per = -5, spare = 77, status = -1;
};

Counts read_name() {
    Counts c;
    GETSERIENAME(c.title, c.nz, c.year, c.per, c.spare, c.status);
    return c;
}

TEST(NerfaSeriesInput, TitleAndCountLine) {
    test_support::TempFolder dir;
    const std::string long_title(80, 'A');
    nerfa_test::connect_input(dir,
                              "*** STARS ARE A TITLE\n  144  1949   1  12\n" +
                              long_title + "BBBBBBBBBBBBBBBBBBBB\n  8,2001,3\n"
                              "SHORT\n 4 1990\n 2\n");
    Counts c = read_name();
    EXPECT_EQ(c.status, 0);
    EXPECT_EQ(c.title.trimmed(), "*** STARS ARE A TITLE");
    EXPECT_EQ(c.nz, 144);
    EXPECT_EQ(c.year, 1949);
    EXPECT_EQ(c.per, 1);
    EXPECT_EQ(c.spare, 77);  // the observations per year of ZEVRO's count line are passed over

    c = read_name();
    EXPECT_EQ(c.title.view(), long_title);  // a longer line keeps its first 80 characters
    EXPECT_EQ(c.nz, 8);
    EXPECT_EQ(c.year, 2001);
    EXPECT_EQ(c.per, 3);

    c = read_name();  // the counts may run over lines
    EXPECT_EQ(c.status, 0);
    EXPECT_EQ(c.nz, 4);
    EXPECT_EQ(c.per, 2);

    c = read_name();  // the end of the file before a title
    EXPECT_EQ(c.status, 1);
    CLOSEINFILE();
}

TEST(NerfaSeriesInput, EndOfFileInTheCountLine) {
    test_support::TempFolder dir;
    nerfa_test::connect_input(dir, "TITLE\n 12 1990\n");
    EXPECT_EQ(read_name().status, 1);
    CLOSEINFILE();
}

TEST(NerfaSeriesInput, UnreadableCountLineStopsTheRun) {
    test_support::TempFolder dir;
    EXPECT_EXIT(
        {
            nerfa_test::connect_input(dir, "MYSERIES\n 12 1990.5 1\n");
            common::units().open_file(unit::console, "console.txt", false);
            read_name();
        },
        testing::ExitedWithCode(1), "");
    const auto lines = nerfa_test::file_lines(dir, "console.txt");
    ASSERT_GE(lines.size(), 4u);
    EXPECT_EQ(lines[2], "      READ ERROR IN THE NUMBER OF OBSERVATIONS OR THE STARTING DATE");
    EXPECT_EQ(lines[3].substr(0, 31), "      FOR THE SERIES : MYSERIES");
}

TEST(NerfaSeriesInput, Observations) {
    test_support::TempFolder dir;
    nerfa_test::connect_input(dir,
                              " 1 2 3 4 5 6 7 8 9 10\n 11 12 99 98\n"   // 12 values; the rest of the line is passed over
                              " 1.5 -99999 2.5E1 1D-1 -7 ,,\n"           // one line holding everything
                              " 0.5\n 0.25 x\n");
    common::Vec<double, kMaxObs> x;
    int status = -1;
    GETSERIE(x, 12, status);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(x(1), 1.0);
    EXPECT_EQ(x(10), 10.0);
    EXPECT_EQ(x(12), 12.0);
    EXPECT_EQ(x(13), 0.0);

    GETSERIE(x, 5, status);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(x(1), 1.5);
    EXPECT_EQ(x(2), -99999.0);
    EXPECT_EQ(x(3), 25.0);
    EXPECT_EQ(x(4), 0.1);
    EXPECT_EQ(x(5), -7.0);

    GETSERIE(x, 3, status);  // "x" is not a number
    EXPECT_EQ(status, 1);
    GETSERIE(x, 3, status);  // the end of the file
    EXPECT_EQ(status, 1);
    CLOSEINFILE();
}

// A count that promises more values than stand before the INPUT block: the
// read ends at the record that opens the block (status 2), and the block
// reader takes that record again, so that the keys are read and the next
// series can be found after the block. Both notations of the block.
TEST(NerfaSeriesInput, ValuesEndingAtTheBlockLeaveItToBeRead) {
    for (const char* block : {" $INPUT MQ=4, LAM=1 $", " &INPUT MQ=4, LAM=1 /", "$ input MQ=4, LAM=1 $END"}) {
        SCOPED_TRACE(block);
        test_support::TempFolder dir;
        nerfa_test::connect_input(dir, std::string(" 1 2 3\n 4 5\n") + block + "\nNEXT\n");
        reset_blocks();
        common::Vec<double, kMaxObs> x;
        int status = -1;
        GETSERIE(x, 8, status);
        EXPECT_EQ(status, 2);
        EXPECT_EQ(x(5), 5.0);
        KeyCells cells = run_key_cells();
        NMLST(cells, 0, status);
        NMLST(cells, 1, status);
        EXPECT_EQ(status, 0);
        EXPECT_EQ(SERIESINFO.MQ, 4);
        EXPECT_EQ(RUNKEYS.LAM, 1);
        std::string line;
        ASSERT_TRUE(input_records().next_line(line));
        EXPECT_EQ(line, "NEXT");
        CLOSEINFILE();
    }
}

// Values that are not numbers are counted and read past: their cells are
// NaN, the first is named with its record (counted by hand from the title
// line, record 1), and the status tells whether the block of the series
// follows the values (3) or not (1); values that end at the block are short
// (2) whatever stood before.
TEST(NerfaSeriesInput, ValuesThatAreNotNumbersAreReadPastToTheCount) {
    struct Case {
        const char* what;
        std::string values;  // the records after the count line "6 1990 1"
        int status;
        const char* fault;
        std::vector<double> x;  // NaN where a value is not a number
    };
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const std::vector<Case> cases = {
        {"a word", " 1 2 3\n ABC 5 6\n $INPUT MQ=4 $\n", 3,
         "OBSERVATION 4 IS NOT A NUMBER: ABC (RECORD 4 OF THE INPUT FILE)", {1, 2, 3, nan, 5, 6}},
        {"NaN, Infinity and 1.2.3, block with &", " 1 NaN 3 Infinity\n 1.2.3 6\n &INPUT MQ=4 /\n", 3,
         "OBSERVATION 2 IS NOT A FINITE NUMBER (RECORD 3 OF THE INPUT FILE)", {1, nan, 3, nan, nan, 6}},
        {"-inf and a repeated Infinity", " 1 2 -inf 3*Infinity\n $INPUT MQ=4 $\n", 3,
         "OBSERVATION 3 IS NOT A FINITE NUMBER (RECORD 3 OF THE INPUT FILE)", {1, 2, nan, nan, nan, nan}},
        {"a word that begins like one", " 1 2 NaNa 4 5 6\n $INPUT MQ=4 $\n", 3,
         "OBSERVATION 3 IS NOT A NUMBER: NaNa (RECORD 3 OF THE INPUT FILE)", {1, 2, nan, 4, 5, 6}},
        {"a repetition of a word counts its items", " 1 2*x 4,5 6\n $INPUT MQ=4 $\n", 3,
         "OBSERVATION 2 IS NOT A NUMBER: 2*x (RECORD 3 OF THE INPUT FILE)", {1, nan, nan, 4, 5, 6}},
        {"a long value is cut to 20 characters", " 1 2 3 4 5 ABCDEFGHIJKLMNOPQRSTUVWXYZ\n $INPUT MQ=4 $\n", 3,
         "OBSERVATION 6 IS NOT A NUMBER: ABCDEFGHIJKLMNOPQRST... (RECORD 3 OF THE INPUT FILE)", {1, 2, 3, 4, 5, nan}},
        {"the last value", " 1 2 3 4 5\n six\n $INPUT MQ=4 $\n", 3,
         "OBSERVATION 6 IS NOT A NUMBER: six (RECORD 4 OF THE INPUT FILE)", {1, 2, 3, 4, 5, nan}},
        {"no block after the values", " 1 2 3 x 5 6\nNEXT\n", 1,
         "OBSERVATION 4 IS NOT A NUMBER: x (RECORD 3 OF THE INPUT FILE)", {1, 2, 3, nan, 5, 6}},
        {"the end of the file after the values", " 1 2 3 x 5 6\n", 1,
         "OBSERVATION 4 IS NOT A NUMBER: x (RECORD 3 OF THE INPUT FILE)", {1, 2, 3, nan, 5, 6}},
        {"the values end at the block", " 1 x 3\n $INPUT MQ=4 $\n", 2,
         "OBSERVATION 2 IS NOT A NUMBER: x (RECORD 3 OF THE INPUT FILE)", {1, nan, 3, nan, nan, nan}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        test_support::TempFolder dir;
        nerfa_test::connect_input(dir, "TITLE\n 6 1990 1\n" + c.values);
        reset_blocks();
        Counts n = read_name();
        ASSERT_EQ(n.nz, 6);
        common::Vec<double, kMaxObs> x;
        int status = -1;
        GETSERIE(x, 6, status);
        EXPECT_EQ(status, c.status);
        EXPECT_EQ(series_value_fault(), c.fault);
        for (int i = 1; i <= 6; ++i) {
            if (std::isnan(c.x[i - 1])) EXPECT_TRUE(std::isnan(x(i))) << i;
            else EXPECT_EQ(x(i), c.x[i - 1]) << i;
        }
        if (c.status != 1) {
            // The block is read from its own record.
            KeyCells cells = run_key_cells();
            NMLST(cells, 0, status);
            NMLST(cells, 1, status);
            EXPECT_EQ(status, 0);
            EXPECT_EQ(SERIESINFO.MQ, 4);
        }
        read_name();  // the next title line forgets the fault
        EXPECT_EQ(series_value_fault(), "");
        CLOSEINFILE();
    }
}

TEST(NerfaSeriesInput, EffectRowsWithoutRegressionPart) {
    for (const int lam : {0, 1}) {
        test_support::TempFolder dir;
        nerfa_test::connect_input(dir, " 10 1 2 3 4\n 11 1.5 2.5 3.5 4.5\n 12 0 0 0 0 NEXT\nTITLE\n");
        reset_blocks();
        ZevroEffects& e = ZEVROEFFECTS;
        e.REGFLAG.fill(1);
        e.REGEFF(4, 1) = 9.0;
        int status = -1;
        TAKEDETZEVRO(e.UNCORR, e.LSEFF, e.TOEFF, e.EASTEFF, e.TDEFF, e.REGFLAG, e.REGEFF, 0, 3, lam, status);
        EXPECT_EQ(status, 0);
        EXPECT_EQ(e.UNCORR(1), 10.0);
        EXPECT_EQ(e.LSEFF(1), 1.0);
        EXPECT_EQ(e.TDEFF(1), 4.0);
        EXPECT_EQ(e.UNCORR(2), 11.0);
        EXPECT_EQ(e.TOEFF(2), 2.5);
        EXPECT_EQ(e.EASTEFF(2), 3.5);
        EXPECT_EQ(e.UNCORR(3), 12.0);
        for (int k = 0; k < 6; ++k) EXPECT_EQ(e.REGFLAG[k], 0);
        const double absent = lam == 0 ? 1.0 : 0.0;
        for (int k = 1; k <= 6; ++k)
            for (int i = 1; i <= 3; ++i) EXPECT_EQ(e.REGEFF(i, k), absent) << i << " " << k;
        EXPECT_EQ(e.REGEFF(4, 1), 9.0);  // rows beyond N are not touched
        std::string next;
        EXPECT_TRUE(common::units().read_line(unit::input, next));
        EXPECT_EQ(next, "TITLE");
        CLOSEINFILE();
    }
}

TEST(NerfaSeriesInput, EffectRowsWithRegressionPart) {
    test_support::TempFolder dir;
    nerfa_test::connect_input(dir,
                              " 10 1 1 1 1\n 11 1 1 1 1\n"
                              " 0 1 0 0 1 0\n"
                              " 1 2 3 4 5 6\n 7 8 9 10 11 12\n");
    reset_blocks();
    ZevroEffects& e = ZEVROEFFECTS;
    int status = -1;
    TAKEDETZEVRO(e.UNCORR, e.LSEFF, e.TOEFF, e.EASTEFF, e.TDEFF, e.REGFLAG, e.REGEFF, 1, 2, 0, status);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(e.REGFLAG, (std::array<int, 6>{0, 1, 0, 0, 1, 0}));
    EXPECT_EQ(e.REGEFF(1, 1), 1.0);
    EXPECT_EQ(e.REGEFF(1, 6), 6.0);
    EXPECT_EQ(e.REGEFF(2, 1), 7.0);
    EXPECT_EQ(e.REGEFF(2, 6), 12.0);
    CLOSEINFILE();
}

// Effect values that are not numbers: the rows have a fixed count, so they
// are read past to it, the cell left NaN and the first one named with its
// row, its place in the row and its record; the next record is the next
// title.
TEST(NerfaSeriesInput, EffectValuesThatAreNotNumbersAreReadPast) {
    struct Case {
        const char* what;
        std::string rows;
        int npareg;
        const char* fault;
    };
    const std::vector<Case> cases = {
        {"in the rows", " 10 1 1 1 1\n 11 1 ABC 1 1\n 12 1 1 1 1\n", 0,
         "EFFECT ROW 2 VALUE 3 IS NOT A NUMBER: ABC (RECORD 2 OF THE INPUT FILE)"},
        {"two in the rows, the first named", " 10 1 1 1 NaN\n 11 1 1 1 Infinity\n 12 1 1 1 1\n", 0,
         "EFFECT ROW 1 VALUE 5 IS NOT A FINITE NUMBER (RECORD 1 OF THE INPUT FILE)"},
        // A slash stands for one value not given (NaN, named by the check
        // of the rows in the set-up) and does not end the rows.
        {"a slash in the rows", " 10 1 1 1 1\n 11 1 / 1 1\n 12 1 1 1 1\n", 0, ""},
        {"in the flags", " 10 1 1 1 1\n 11 1 1 1 1\n 12 1 1 1 1\n 0 1 x 0 0 0\n 1 1 1 1 1 1\n 1 1 1 1 1 1\n"
                         " 1 1 1 1 1 1\n",
         1, "REGRESSION FLAG 2 IS NOT A NUMBER: x (RECORD 4 OF THE INPUT FILE)"},
        {"in the regression rows", " 10 1 1 1 1\n 11 1 1 1 1\n 12 1 1 1 1\n 0 1 0 0 0 0\n 1 1 1 1 1 1\n"
                                   " 1 1 1 1 1 1\n 1 1 1 1 1.2.3 1\n",
         1, "REGRESSION EFFECT ROW 3 VALUE 5 IS NOT A NUMBER: 1.2.3 (RECORD 7 OF THE INPUT FILE)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        test_support::TempFolder dir;
        nerfa_test::connect_input(dir, c.rows + "TITLE\n");
        reset_blocks();
        ZevroEffects& e = ZEVROEFFECTS;
        int status = -1;
        TAKEDETZEVRO(e.UNCORR, e.LSEFF, e.TOEFF, e.EASTEFF, e.TDEFF, e.REGFLAG, e.REGEFF, c.npareg, 3, 0, status);
        EXPECT_EQ(status, 0);
        EXPECT_EQ(effect_row_fault(), c.fault);
        EXPECT_EQ(e.UNCORR(3), 12.0);
        std::string next;
        EXPECT_TRUE(common::units().read_line(unit::input, next));
        EXPECT_EQ(next, "TITLE");
        CLOSEINFILE();
    }
    // The cell of the value is NaN, its neighbours are read; so for a slash.
    test_support::TempFolder dir;
    ZevroEffects& e = ZEVROEFFECTS;
    int status = -1;
    for (const char* row2 : {" 11 1.5 ABC 3.5 4.5\n", " 11 1.5 / 3.5 4.5\n"}) {
        SCOPED_TRACE(row2);
        nerfa_test::connect_input(dir, std::string(" 10 1 1 1 1\n") + row2);
        reset_blocks();
        TAKEDETZEVRO(e.UNCORR, e.LSEFF, e.TOEFF, e.EASTEFF, e.TDEFF, e.REGFLAG, e.REGEFF, 0, 2, 0, status);
        EXPECT_EQ(status, 0);
        EXPECT_EQ(e.LSEFF(2), 1.5);
        EXPECT_TRUE(std::isnan(e.TOEFF(2)));
        EXPECT_EQ(e.EASTEFF(2), 3.5);
        EXPECT_EQ(e.TDEFF(2), 4.5);
    }
    // Read again without a fault, the fault is forgotten.
    nerfa_test::connect_input(dir, " 10 1 1 1 1\n 11 1 1 1 1\n");
    TAKEDETZEVRO(e.UNCORR, e.LSEFF, e.TOEFF, e.EASTEFF, e.TDEFF, e.REGFLAG, e.REGEFF, 0, 2, 0, status);
    EXPECT_EQ(effect_row_fault(), "");
    CLOSEINFILE();
}

// Rows that end early at the records of the next series cannot be read past:
// a record without any number (a title) or the next block where a value is
// expected ends the run.
TEST(NerfaSeriesInput, EffectRowsEndingAtTheNextSeriesStopTheRun) {
    for (const char* after : {"NEXT SERIES\n 4 1990 1\n", " $INPUT MQ=4 $\n"}) {
        SCOPED_TRACE(after);
        test_support::TempFolder dir;
        EXPECT_EXIT(
            {
                nerfa_test::connect_input(dir, std::string(" 10 1 1 1 1\n 11 1 1 1 1\n") + after);
                common::units().open_file(unit::console, "console.txt", false);
                reset_blocks();
                RUNKEYS.TITLE = "ROWS";
                ZevroEffects& e = ZEVROEFFECTS;
                int status = -1;
                TAKEDETZEVRO(e.UNCORR, e.LSEFF, e.TOEFF, e.EASTEFF, e.TDEFF, e.REGFLAG, e.REGEFF, 0, 3, 0, status);
            },
            testing::ExitedWithCode(1), "");
        const auto lines = nerfa_test::file_lines(dir, "console.txt");
        ASSERT_GE(lines.size(), 4u);
        EXPECT_EQ(lines[2], "      READ ERROR IN THE EFFECTS OF ZEVRO");
        EXPECT_EQ(lines[3].substr(0, 27), "      FOR THE SERIES : ROWS");
    }
}

TEST(NerfaSeriesInput, EndOfFileInsideTheEffects) {
    const std::vector<std::pair<std::string, int>> cases = {
        {" 10 1 1 1 1\n 11 1 1\n", 0},             // inside the rows
        {" 10 1 1 1 1\n 11 1 1 1 1\n 0 1\n", 1},   // inside the flags
        {" 10 1 1 1 1\n 11 1 1 1 1\n 0 1 0 0 0 0\n 1 2 3 4 5 6\n", 1},  // inside the regression rows
    };
    for (const auto& [text, npareg] : cases) {
        test_support::TempFolder dir;
        nerfa_test::connect_input(dir, text);
        reset_blocks();
        ZevroEffects& e = ZEVROEFFECTS;
        int status = -1;
        TAKEDETZEVRO(e.UNCORR, e.LSEFF, e.TOEFF, e.EASTEFF, e.TDEFF, e.REGFLAG, e.REGEFF, npareg, 2, 0, status);
        EXPECT_EQ(status, 1) << text;
        CLOSEINFILE();
    }
}

// The hand-over file of ZEVRO's example run, read the way the driver reads it.
TEST(NerfaSeriesInput, HandOverFileOfTwoSeries) {
    test_support::TempFolder dir;
    nerfa_test::connect_input(dir, nerfa_test::fixture("series_NERFA.ITR"));
    reset_blocks();
    int status = -1;
    GETSERIENAME(RUNKEYS.TITLE, SERIESINFO.NZ, SERIESINFO.YEAR0, SERIESINFO.PER0, SERIESINFO.NPERROW, status);
    ASSERT_EQ(status, 0);
    EXPECT_EQ(RUNKEYS.TITLE.trimmed(), "AIRLINE");
    EXPECT_EQ(SERIESINFO.NZ, 144);
    EXPECT_EQ(SERIESINFO.YEAR0, 1949);
    EXPECT_EQ(SERIESINFO.PER0, 1);
    GETSERIE(DRIVER.Z, SERIESINFO.NZ, status);
    ASSERT_EQ(status, 0);
    EXPECT_EQ(DRIVER.Z(1), 110.71693460512434);
    EXPECT_EQ(DRIVER.Z(144), 431.37825628907143);

    NMLST(run_key_cells(), 0, status);
    NMLST(run_key_cells(), 1, status);
    ASSERT_EQ(status, 0);
    EXPECT_EQ(MODELSPEC.D, 1);
    EXPECT_EQ(MODELSPEC.BD, 1);
    EXPECT_EQ(MODELSPEC.Q, 1);
    EXPECT_EQ(MODELSPEC.BQ, 1);
    EXPECT_EQ(MODELSPEC.INIT, 2);
    EXPECT_EQ(MODELSPEC.TH(1), -0.118175);  // input form, as read
    EXPECT_EQ(MODELSPEC.BTH(1), -0.483083);
    EXPECT_EQ(SERIESINFO.ZEVRO, 1);
    EXPECT_EQ(SERIESINFO.NPATD, 1);
    EXPECT_EQ(SERIESINFO.NOUIR, 1);
    EXPECT_EQ(SERIESINFO.NPAREG, 0);
    EXPECT_EQ(DRIVER.BLQT, 20.111724);
    EXPECT_EQ(DRIVER.IQM, 24);
    EXPECT_EQ(RUNKEYS.ITER, 3);

    const int N = SERIESINFO.NZ + std::max(2 * SERIESINFO.MQ, 8);
    EXPECT_EQ(N, 168);
    ZevroEffects& e = ZEVROEFFECTS;
    TAKEDETZEVRO(e.UNCORR, e.LSEFF, e.TOEFF, e.EASTEFF, e.TDEFF, e.REGFLAG, e.REGEFF, SERIESINFO.NPAREG, N,
                 RUNKEYS.LAM, status);
    ASSERT_EQ(status, 0);
    EXPECT_EQ(e.UNCORR(1), 112.0);
    EXPECT_EQ(e.LSEFF(1), 1.0);
    EXPECT_EQ(e.TOEFF(1), 1.0);
    EXPECT_EQ(e.EASTEFF(1), 1.0);
    EXPECT_EQ(e.TDEFF(1), 1.01158870);
    EXPECT_EQ(e.TDEFF(168), 1.01158870);
    EXPECT_EQ(e.UNCORR(168), 522.57005096);

    // The effect rows were consumed exactly: the next record is the next title.
    GETSERIENAME(RUNKEYS.TITLE, SERIESINFO.NZ, SERIESINFO.YEAR0, SERIESINFO.PER0, SERIESINFO.NPERROW, status);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(RUNKEYS.TITLE.trimmed(), "UKDRIVER");
    EXPECT_EQ(SERIESINFO.NZ, 192);
    CLOSEINFILE();
}

}  // namespace
}  // namespace nerfa
