// REG blocks: each kind of data, the bookkeeping of the counts, the
// elimination test, the component codes, the user outlier columns and the
// failures. Expected values are hand calculations written next to each case;
// the psi-weights of the innovational outlier come from R's ARMAtoMA; the
// message texts are the system's own.
#include "tests/zevro/refusal_reason.hpp"
#include "zevro/control/reg_blocks.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "common/units.hpp"
#include "tests/support/input_file.hpp"
#include "tests/support/temp_folder.hpp"
#include "zevro/blocks/outliers.hpp"
#include "zevro/blocks/reset_blocks.hpp"
#include "zevro/blocks/run_state.hpp"
#include "zevro/blocks/series.hpp"
#include "zevro/engine/differencing.hpp"
#include "zevro/files/file_units.hpp"
#include "zevro/files/series_fault.hpp"

namespace zevro {
namespace {

class RegBlocks : public ::testing::Test {
protected:
    void SetUp() override {
        reset_series();
        open_console("CONSOLE");
        ASSERT_EQ(common::units().open_file(7, "LIST", false), 0);
    }
    // Fresh blocks for a monthly series of 20 values with 4 forecasts, D 1,
    // BD 1 and a mean.
    static void reset_series() {
        reset_blocks();
        MODELDIMS.NZ = 20;
        SERIESBLK.NPRED = 4;  // N = 24 rows
        MODELDIMS.IMEAN = 1;
        MODELDIMS.IOUT = 1;
        DIFFSPEC.MQ = 12;
        DIFFSPEC.D = 1;
        DIFFSPEC.BD = 1;
        DRIVER.keys.MQ = 12;
        SERIESID.STITLE = "TEST SERIES";
        // What an earlier series left in the matrix.
        REGMAT.fill(7.0);
    }
    void TearDown() override { common::units().close_all(); }

    void open_console(const std::string& name) { ASSERT_EQ(common::units().open_file(6, name, false), 0); }
    void input(const std::string& text) { test_support::connect_input_file(dir, text); }
    std::string listing() {
        common::units().close(7);
        return dir.read("LIST");
    }
    // Rows 1 .. n of column c as text, "v v v ...".
    static std::string column(int c, int n) {
        std::string s;
        for (int t = 1; t <= n; ++t) {
            char b[32];
            std::snprintf(b, sizeof b, "%g ", REGMAT(t, c));
            s += b;
        }
        return s;
    }

    test_support::TempFolder dir;
};

// Reads the REG blocks and tells whether they refused the series.
bool refuses_series() { return !refusal_reason([] { read_reg_blocks(); }).empty(); }

TEST_F(RegBlocks, RangesWithTheirFilters) {
    // IREG 4 user variables; the block with ISEQ 0 is read but adds nothing.
    MODELDIMS.IREG = 4;
    DIFFSPEC.MQ = 4;
    input("$REG IUSER=0 ISEQ=2 $\n3 2 10 1\n"
          "$REG ISEQ=0 $\n"
          "$REG ISEQ=2 DELTA=0.5 $\n3,2\n10,1\n"
          "$REG ISEQ=1 DELTAS=0.5 $\n1 1\n"
          "$REG ISEQ=1 ID1DS=1 $\n2 1\n");
    EXPECT_EQ(read_reg_blocks(), Preparation::ready);
    // Rows 3, 4 and 10; every other row of the 24 cleared.
    EXPECT_EQ(column(3, 24), "0 0 1 1 0 0 0 0 0 1 0 0 0 0 0 0 0 0 0 0 0 0 0 0 ");
    // x(t) += 0.5 x(t-1): 1, 1.5, 0.75, ..., row 10 = 1 + 0.5^6 x 1.5, row 11 half of it.
    EXPECT_EQ(REGMAT(3, 4), 1.0);
    EXPECT_EQ(REGMAT(4, 4), 1.5);
    EXPECT_EQ(REGMAT(5, 4), 0.75);
    EXPECT_EQ(REGMAT(9, 4), 0.046875);
    EXPECT_EQ(REGMAT(10, 4), 1.0234375);
    EXPECT_EQ(REGMAT(11, 4), 0.51171875);
    // x(t) += 0.5 x(t-4) from an impulse at 1: rows 1, 5, 9, 13 = 1, 0.5, 0.25, 0.125.
    EXPECT_EQ(column(5, 13), "1 0 0 0 0.5 0 0 0 0.25 0 0 0 0.125 ");
    // Summed by 1/((1 - B)(1 - B^4)) from an impulse at 2: k/4 + 1 at row 2 + k.
    EXPECT_EQ(column(6, 14), "0 1 1 1 1 2 2 2 2 3 3 3 3 4 ");
    EXPECT_EQ(REGMAT(24, 6), 6.0);
    EXPECT_EQ(REGMAT(25, 6), 7.0);  // rows after the forecasts are not the series' business
    EXPECT_EQ(MODELDIMS.IREG, 4);
    EXPECT_EQ(MODELDIMS.NUSERREG, 4);
    EXPECT_EQ(OUTLIERS.NREGBEFORE, 4);
    EXPECT_EQ(DRIVER.reg_counter, 5);
    std::string rest;
    EXPECT_FALSE(common::units().read_line(5, rest));
}

TEST_F(RegBlocks, InlineVariablesAreExtendedWithZerosAndFollowACumulatedSeries) {
    // ILONG = NZ: the 4 forecast rows become 0 with the warning under full listing.
    MODELDIMS.IREG = 1;
    input("$REG IUSER=1 ILONG=20 $\n5 3 8 1 9 2 7 4 6 0 5 3 8 1 9 2 7 4 6 10\n");
    EXPECT_EQ(read_reg_blocks(), Preparation::ready);
    EXPECT_EQ(column(3, 24), "5 3 8 1 9 2 7 4 6 0 5 3 8 1 9 2 7 4 6 10 0 0 0 0 ");
    EXPECT_EQ(listing(), "\n WARNING: ILONG<NZ+NPRED\n REGRESSION VARIABLE(S) EXTENDED WITH ZEROS\n");

    // A cumulated series (AGGR 1) gained a first observation: rows 2 .. 21, row 1 zero;
    // the reduced listing has no warning. DELTA 1 sums the variable up to N before the zeros.
    ASSERT_EQ(common::units().open_file(7, "LIST2", false), 0);
    MODELDIMS.IOUT = 0;
    MODELDIMS.IREG = 1;
    CHECKSET.AGGR = 1;
    input("$REG IUSER=1 ILONG=20 DELTA=1 $\n5 3 8 1 9 2 7 4 6 0 5 3 8 1 9 2 7 4 6 10\n");
    EXPECT_EQ(read_reg_blocks(), Preparation::ready);
    EXPECT_EQ(column(3, 24), "0 5 8 16 17 26 28 35 39 45 45 50 53 61 62 71 73 80 84 90 100 0 0 0 ");
    common::units().close(7);
    EXPECT_EQ(dir.read("LIST2"), "");
}

TEST_F(RegBlocks, DataFileColumnsAndTheNextBlock) {
    // Three columns of 22 rows from a file (t^3, 7t mod 5, t^3 mod 11: none
    // of them zero after differencing), then an inline variable four columns on.
    std::string data;
    for (int t = 1; t <= 22; ++t)
        data += std::to_string(t * t * t) + " " + std::to_string(7 * t % 5) + "," + std::to_string(t * t * t % 11) + "\n";
    dir.write("X.DAT", data);
    MODELDIMS.IREG = 4;
    MODELDIMS.IOUT = 0;
    input("$REG IUSER=-1 NSER=3 ILONG=22 $\nX.DAT\n$REG IUSER=1 ILONG=24 $\n"
          "1 0 2 0 3 0 4 0 5 0 6 0 7 0 8 0 9 0 10 0 11 0 12 5\n");
    EXPECT_EQ(read_reg_blocks(), Preparation::ready);
    EXPECT_EQ(REGMAT(1, 3), 1.0);
    EXPECT_EQ(REGMAT(22, 3), 10648.0);
    EXPECT_EQ(REGMAT(4, 4), 3.0);   // 28 mod 5
    EXPECT_EQ(REGMAT(21, 5), 10.0);  // 9261 mod 11
    for (int c = 3; c <= 5; ++c) EXPECT_EQ(REGMAT(23, c), 0.0) << c;  // extended with zeros
    EXPECT_EQ(column(6, 4), "1 0 2 0 ");
    EXPECT_EQ(MODELDIMS.IREG, 4);
    EXPECT_EQ(DRIVER.reg_counter, 5);
}

TEST_F(RegBlocks, HolidayGroupsAreRememberedForTheTradingDayRegressors) {
    // A variable, then a one-column holiday file for ITRAD 1, then holiday lists
    // for the same group size: the later group replaces the remembered one.
    dir.write("H.DAT", "1\n0\n0\n0\n0\n0\n0\n0\n0\n0\n0\n0\n1\n0\n0\n0\n0\n0\n0\n0\n0\n0\n0\n0\n");
    MODELDIMS.IREG = 3;
    MODELDIMS.ITRAD = 1;
    MODELDIMS.IOUT = 0;
    SERIESID.NYEAR = 99;
    SERIESID.NPER = 11;
    input("$REG ISEQ=1 $\n1 1\n"
          "$REG IUSER=-2 NSER=1 ILONG=24 $\nH.DAT\n"
          "$REG IUSER=-3 NSER=1 ILONG=24 $\n1 0 0 0\n1 1\n");
    EXPECT_EQ(read_reg_blocks(), Preparation::ready);
    EXPECT_EQ(REGMAT(1, 4), 1.0);   // the file column
    EXPECT_EQ(REGMAT(13, 4), 1.0);
    EXPECT_EQ(REGMAT(3, 5), 1.0);   // 1 January 2000 from the lists, the start year made 1999
    EXPECT_EQ(REGMAT(15, 5), 1.0);
    EXPECT_EQ(SERIESID.NYEAR, 1999);
    EXPECT_EQ(DRIVER.holiday_nser, 1);
    EXPECT_EQ(DRIVER.holiday_col, 5);
    EXPECT_EQ(MODELDIMS.IREG, 3);      // the groups stay counted until the trading days absorb them
    EXPECT_EQ(MODELDIMS.NUSERREG, 1);  // but they are no user variables
    EXPECT_EQ(OUTLIERS.NREGBEFORE, 1);
    EXPECT_EQ(DRIVER.reg_counter, 4);
}

TEST_F(RegBlocks, KeyCombinationsThatEndTheRun) {
    struct Case { const char* text; int itrad; std::string listing; };
    const Case cases[] = {
        {"$REG IUSER=-1 NSER=2 $\n", 0, "\nIF IUSER=-1, ILONG SHOULD BE > 0\n"},
        {"$REG IUSER=-1 ILONG=5 $\n", 0, "\nIF IUSER=-1, NSER SHOULD BE > 0\n"},
        {"$REG IUSER=-3 NSER=1 $\n", 1, "\nIF IUSER=-3, ILONG SHOULD BE > 0\n"},
        {"$REG IUSER=-2 NSER=6 ILONG=24 $\nHOL.DAT\n", 1,
         "\n THE NUMBER OF SERIES IN FILE HOL.DAT" + std::string(73, ' ') + "\n SHOULD BE 1 IF ITRAD=1,2\n"},
        {"$REG IUSER=-3 NSER=1 ILONG=24 $\n", 7, "\n THE NSER PARAMETER \n SHOULD BE 6 IF ITRAD=6,7.\n"},
        {"$REG IUSER=-3 NSER=2 ILONG=24 $\n", 2, "\n THE NSER PARAMETER \n SHOULD BE 1 IF ITRAD=1,2\n"},
    };
    int i = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const std::string name = "LIST" + std::to_string(++i);
        ASSERT_EQ(common::units().open_file(7, name, false), 0);
        MODELDIMS.IREG = 1;
        MODELDIMS.ITRAD = c.itrad;
        input(c.text);
        EXPECT_TRUE(refuses_series());
        common::units().close(7);
        EXPECT_EQ(dir.read(name), c.listing);
    }
}

TEST_F(RegBlocks, MemoryCheckDropsTheSeriesBeforeAnyBlock) {
    MODELDIMS.IREG = 30;
    MODELDIMS.IEAST = 1;  // 1 + 30 + 1 = 32 regression variables
    input("$REG ISEQ=1 $\n1 1\n");
    EXPECT_EQ(read_reg_blocks(), Preparation::next_series);
    EXPECT_EQ(listing(), "\nCHECK MEMORY CONSTRAINTS \nTHE NUMBER OF REGRESSION VARIABLES \nCANNOT BE GREATER THAN  31\n\n");
    std::string first;
    ASSERT_TRUE(common::units().read_line(5, first));
    EXPECT_EQ(first, "$REG ISEQ=1 $");
}

TEST_F(RegBlocks, MissingObservationColumnsComeFirstOnlyWhenTheyExist) {
    // Two missing-observation columns of this series: the user variable goes
    // to column IMEAN + 2 + 2 = 5.
    MODELDIMS.IMISSR = 1;
    MODELDIMS.NMISSR = 2;
    MODELDIMS.IREG = 3;
    input("$REG ISEQ=1 $\n2 1\n");
    EXPECT_EQ(read_reg_blocks(), Preparation::ready);
    EXPECT_EQ(REGMAT(2, 5), 1.0);
    EXPECT_EQ(MODELDIMS.IREG, 3);
    // A series that skips its missing observations keeps NMISSR of an earlier
    // one but has no such columns: its variable is in column 3.
    MODELDIMS.IMISSR = 0;
    MODELDIMS.IREG = 1;
    input("$REG ISEQ=1 $\n4 1\n");
    EXPECT_EQ(read_reg_blocks(), Preparation::ready);
    EXPECT_EQ(REGMAT(4, 3), 1.0);
}

TEST_F(RegBlocks, VariableZeroAfterDifferencingIsEliminatedOrRefusesTheSeries) {
    // A constant 1 with D 1, BD 1, MQ 12 and no mean: (1 - B)(1 - B^12) gives 0.
    MODELDIMS.IMEAN = 0;
    MODELDIMS.IREG = 2;
    MODELDIMS.IOUT = 0;
    PASSONKEYS.RSA = 1;
    const std::string ones = "$REG IUSER=1 ILONG=24 $\n24*1\n";
    input(ones + "$REG IUSER=1 ILONG=24 $\n5 3 8 1 9 2 7 4 6 0 5 3 8 1 9 2 7 4 6 10 1 2 3 4\n"
                 "$REG IUSER=1 ILONG=24 $\n24*2\n");
    EXPECT_EQ(read_reg_blocks(), Preparation::ready);
    // The second block took the column of the eliminated one; IREG counts one variable.
    EXPECT_EQ(REGMAT(1, 2), 5.0);
    EXPECT_EQ(MODELDIMS.IREG, 1);
    EXPECT_EQ(MODELDIMS.NUSERREG, 1);
    EXPECT_EQ(DRIVER.reg_counter, 2);
    const std::string row = "           1.00           1.00           1.00           1.00\n";
    std::string values;
    for (int i = 0; i < 6; ++i) values += row;
    EXPECT_EQ(listing(), values + "\n SOME DIFFERENCING ORDER  OF THE \n PREVIOUS VARIABLE IS ZERO OR CONSTANT.\n"
                                  " THE VARIABLE HAS BEEN ELIMINATED\n FROM THE SET OF REGRESSION VARIABLES.\n");
    std::string rest;
    ASSERT_TRUE(common::units().read_line(5, rest));  // the third block is not read
    EXPECT_EQ(rest, "$REG IUSER=1 ILONG=24 $");

    // RSA 0 with IDIF 3: the messages and the refusal of the series.
    ASSERT_EQ(common::units().open_file(7, "LIST2", false), 0);
    PASSONKEYS.RSA = 0;
    DRIVER.keys.IDIF = 3;
    MODELDIMS.IREG = 1;
    input(ones);
    EXPECT_TRUE(refuses_series());
    common::units().close(7);
    EXPECT_EQ(dir.read("LIST2"), values + "\n SOME DIFFERENCING ORDER  OF THE \n PREVIOUS VARIABLE IS ZERO OR CONSTANT.\n"
                                          "\n TRY IDIF=2 (D,BD AND IMEAN FIXED\n BY THE USER)\n");
}

// Whether a variable is zero after differencing is judged against its own
// magnitude, not against a fixed bound: D 1, BD 1, MQ 12, no mean, rows 14 ..
// 24. Hand calculations: (1 - B)(1 - B^12) takes a constant and a straight
// line to 0 exactly, so what is left of them is the rounding of the decimal
// values (relative 6e-17 for the line t/3 in units 1e20: Python, sum of the
// absolute differenced values over the sum of the absolute terms); 5 3 8 1 ...
// differences to values of 1 to 10 units, and 1 + 1e-10 (5 3 8 ...) to
// 1.1e-10 of its size. A fixed bound of 1e-15 on the sum called the small
// units zero and the line in large units not.
TEST_F(RegBlocks, VariableZeroAfterDifferencingIsJudgedAgainstItsOwnSize) {
    const int pattern[24] = {5, 3, 8, 1, 9, 2, 7, 4, 6, 0, 5, 3, 8, 1, 9, 2, 7, 4, 6, 10, 1, 2, 3, 4};
    // The 24 values a + b x(t), written with 17 significant digits.
    auto values = [](auto x, double a, double b) {
        std::string out;
        char text[40];
        for (int t = 1; t <= 24; ++t) {
            std::snprintf(text, sizeof text, "%.17g ", a + b * x(t));
            out += text;
        }
        return out;
    };
    auto varying = [&](int t) { return static_cast<double>(pattern[t - 1]); };
    auto line = [](int t) { return t / 3.0; };
    struct Case {
        const char* what;
        std::string values;
        bool zero;
    };
    const Case cases[] = {
        {"constant in units 1e-25", "24*1E-25", true},
        {"varying in units 1e-25", values(varying, 0.0, 1e-25), false},
        {"varying in units 1e-300", values(varying, 0.0, 1e-300), false},
        {"straight line in units 1e20", values(line, 0.0, 1e20), true},
        {"straight line in units 1e-20", values(line, 0.0, 1e-20), true},
        {"one plus 1e-10 of a varying pattern", values(varying, 1.0, 1e-10), false},
        {"zero", "24*0", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        reset_series();
        MODELDIMS.IMEAN = 0;
        MODELDIMS.IREG = 1;
        MODELDIMS.IOUT = 0;
        PASSONKEYS.RSA = 1;
        input("$REG IUSER=1 ILONG=24 $\n" + c.values + "\n");
        EXPECT_EQ(read_reg_blocks(), Preparation::ready);
        EXPECT_EQ(MODELDIMS.IREG, c.zero ? 0 : 1) << c.values;
    }
}

TEST_F(RegBlocks, EliminatedFileColumnGivesWayToTheLaterColumnsOfItsBlock) {
    // Columns a, constant, b of a file; the constant one goes and b takes its place.
    std::string data;
    for (int t = 1; t <= 24; ++t) data += std::to_string(t * t * t) + " 3 " + std::to_string((t * 7) % 5) + "\n";
    dir.write("X.DAT", data);
    MODELDIMS.IMEAN = 0;
    MODELDIMS.IREG = 4;
    MODELDIMS.IOUT = 0;
    PASSONKEYS.RSA = 1;
    SERIESID.NERFA = 1;
    input("$REG IUSER=-1 NSER=3 ILONG=24 REGEFF=4 $\nX.DAT\n$REG ISEQ=1 REGEFF=3 $\n6 1\n");
    EXPECT_EQ(read_reg_blocks(), Preparation::ready);
    EXPECT_EQ(REGMAT(2, 2), 8.0);
    EXPECT_EQ(REGMAT(2, 3), 4.0);  // (2 x 7) mod 5
    EXPECT_EQ(REGMAT(2, 4), 0.0);  // the next block's range column
    EXPECT_EQ(REGMAT(6, 4), 1.0);
    EXPECT_EQ(MODELDIMS.IREG, 3);
    // Component codes of the three remaining user variables.
    EXPECT_EQ(DRIVER.regeff_count, 3);
    EXPECT_EQ(SERIESID.REGEFF(1), 4);
    EXPECT_EQ(SERIESID.REGEFF(2), 4);
    EXPECT_EQ(SERIESID.REGEFF(3), 3);
}

TEST_F(RegBlocks, ComponentCodes) {
    // With the NERFA key: 7 is out of range (two records, code 0), 999 means 0
    // for a range variable; without it nothing is checked or recorded.
    MODELDIMS.IREG = 3;
    MODELDIMS.IOUT = 0;
    SERIESID.NERFA = 1;
    input("$REG ISEQ=1 REGEFF=7 $\n1 1\n$REG ISEQ=1 $\n1 1\n$REG ISEQ=1 REGEFF=5 $\n1 1\n");
    EXPECT_EQ(read_reg_blocks(), Preparation::ready);
    EXPECT_EQ(DRIVER.regeff_count, 3);
    EXPECT_EQ(SERIESID.REGEFF(1), 0);
    EXPECT_EQ(SERIESID.REGEFF(2), 0);
    EXPECT_EQ(SERIESID.REGEFF(3), 5);
    EXPECT_EQ(listing(), "  VALUE OF REGEFF OUT OF RANGE\n  REGEFF SET TO ZERO\n");

    ASSERT_EQ(common::units().open_file(7, "LIST2", false), 0);
    SERIESID.NERFA = 0;
    SERIESID.REGEFF.fill(-1);
    MODELDIMS.IREG = 1;
    input("$REG ISEQ=1 REGEFF=7 $\n1 1\n");
    EXPECT_EQ(read_reg_blocks(), Preparation::ready);
    EXPECT_EQ(DRIVER.regeff_count, 0);
    EXPECT_EQ(SERIESID.REGEFF(1), -1);
    common::units().close(7);
    EXPECT_EQ(dir.read("LIST2"), "");
}

TEST_F(RegBlocks, UserOutliersAndTheirColumns) {
    // Three outliers and one variable: IREG 4 falls to 1 for the variable.
    MODELDIMS.IREG = 4;
    MODELDIMS.IOUT = 0;
    input("$REG IUSER=2 NSER=3 $\n5 ao 8 'ls'\n12,TC\n$REG ISEQ=1 $\n2 1\n");
    EXPECT_EQ(read_reg_blocks(), Preparation::ready);
    EXPECT_EQ(OUTLIERS.NOUTL, 3);
    EXPECT_EQ(AUTOSET.NOUTUSER, 3);
    EXPECT_EQ(OUTLIERS.IOBS(2), 8);
    EXPECT_EQ(OUTLIERS.ITYPE(1).view(), "AO");
    EXPECT_EQ(OUTLIERS.ITYPE(2).view(), "LS");
    EXPECT_EQ(OUTLIERS.ITYPE(3).view(), "TC");
    EXPECT_EQ(MODELDIMS.IREG, 1);
    EXPECT_EQ(MODELDIMS.NUSERREG, 1);
    EXPECT_EQ(REGMAT(2, 3), 1.0);

    // After two calendar columns (IREG 3): the outliers take columns 6, 7, 8.
    MODELDIMS.IREG = 3;
    MODELDIMS.NZ = 12;
    SERIESBLK.NPRED = 0;
    EXPECT_EQ(place_user_outliers(), Preparation::ready);
    EXPECT_EQ(MODELDIMS.IREG, 6);
    EXPECT_EQ(column(6, 12), "0 0 0 0 1 0 0 0 0 0 0 0 ");
    EXPECT_EQ(column(7, 12), "0 0 0 0 0 0 0 1 1 1 1 1 ");
    // TC at 12 is the last row; at observation 5 it decays by 0.7 per period.
    EXPECT_EQ(column(8, 12), "0 0 0 0 0 0 0 0 0 0 0 1 ");
    EXPECT_EQ(REGMAT(13, 8), 7.0);
    OUTLIERS.IOBS(3) = 5;
    MODELDIMS.IREG = 3;
    EXPECT_EQ(place_user_outliers(), Preparation::ready);
    EXPECT_EQ(REGMAT(4, 8), 0.0);
    EXPECT_EQ(REGMAT(5, 8), 1.0);
    EXPECT_EQ(REGMAT(6, 8), 0.7);
    EXPECT_DOUBLE_EQ(REGMAT(7, 8), 0.49);
    EXPECT_DOUBLE_EQ(REGMAT(8, 8), 0.343);

    // Columns past the 64 of the matrix: the memory message, the series is dropped.
    OUTLIERS.NOUTL = 40;
    MODELDIMS.IREG = 31;
    EXPECT_EQ(place_user_outliers(), Preparation::next_series);
    EXPECT_EQ(MODELDIMS.IREG, 31);
    EXPECT_EQ(listing(), "\nCHECK MEMORY CONSTRAINTS \nTHE NUMBER OF REGRESSION VARIABLES \nCANNOT BE GREATER THAN  31\n\n");
}

TEST_F(RegBlocks, InnovationalOutlierFollowsThePsiWeightsOfTheModel) {
    // (1 + 0.3B)(1 - B)(1 - B^4) z = (1 - 0.4B)(1 - 0.6B^4) a: psi-weights from
    // R, ARMAtoMA(ar = -(AR coefficients), ma, 13) with psi(0) = 1.
    const double psi[14] = {1, 0.29999999999999993, 0.5099999999999999, 0.4469999999999999,
                            0.86589999999999989, 0.5802299999999998, 0.66593099999999983, 0.64022069999999964,
                            1.0479337899999996, 0.76561986299999962, 0.85031404109999975, 0.82490578766999945,
                            1.2325282636989994, 0.95024152089029945};
    MODELDIMS.P = 1;
    MODELDIMS.Q = 1;
    MODELDIMS.BQ = 1;
    DIFFSPEC.MQ = 4;
    // The degrees and state dimension that the driver's set-up leaves.
    DIFFSPEC.NDEG = 5;
    MODELDIMS.NARDEG = 1;
    MODELDIMS.NMADEG = 5;
    MODELDIMS.NRDIM = 6;
    DRIVER.PHI0(1) = 0.3;
    DRIVER.TH0(1) = -0.4;
    DRIVER.BTH0(1) = -0.6;
    MODELDIMS.NZ = 16;
    SERIESBLK.NPRED = 0;
    MODELDIMS.IREG = 0;
    OUTLIERS.NOUTL = 1;
    OUTLIERS.IOBS(1) = 3;
    OUTLIERS.ITYPE(1) = "IO";
    EXPECT_EQ(place_user_outliers(), Preparation::ready);
    EXPECT_EQ(OUTLIERS.NIO, 1);
    EXPECT_EQ(REGMAT(1, 3), 0.0);
    EXPECT_EQ(REGMAT(2, 3), 0.0);
    for (int k = 0; k < 14; ++k) EXPECT_NEAR(REGMAT(3 + k, 3), psi[k], 1e-13) << k;
    EXPECT_EQ(DRIVER.XPAR(1), 0.3);
    EXPECT_EQ(DRIVER.XPAR(2), -0.4);
    EXPECT_EQ(DRIVER.XPAR(3), -0.6);
}

TEST_F(RegBlocks, ContentsThatCannotBeUsedRefuseTheSeries) {
    // A type of mixed case and an innovational outlier for NERFA refuse the
    // series after their listing records (without "PROGRAM STOPS.": the run
    // goes on).
    MODELDIMS.IREG = 1;
    input("$REG IUSER=2 NSER=1 $\n5 Ao\n");
    EXPECT_EQ(refusal_reason([] { read_reg_blocks(); }), "INPUT FOR OUTLIERS IS NOT WRITTEN CORRECTLY: TYPE \"Ao\"");
    common::units().close(7);
    EXPECT_EQ(dir.read("LIST"), "\nINPUT FOR OUTLIERS IS NOT\nWRITTEN CORRECTLY.\n");

    ASSERT_EQ(common::units().open_file(7, "LIST2", false), 0);
    SERIESID.NERFA = 1;
    OUTLIERS.NOUTL = 1;
    OUTLIERS.IOBS(1) = 3;
    OUTLIERS.ITYPE(1) = "IO";
    EXPECT_EQ(refusal_reason([] { place_user_outliers(); }), "INNOVATIONAL OUTLIERS CANNOT BE USED IN NERFA");
    common::units().close(7);
    EXPECT_EQ(dir.read("LIST2"),
              "\nERROR IN INPUT FILE:\nINNOVATIONAL OUTLIERS \nCANNOT BE USED IN NERFA\n");

    // Ranges and outliers outside the series (24 rows: 20 observations and 4
    // forecasts) refuse it; the REG block after the faulty one is left
    // announced, to be read past (of IREG 2, one is counted by the faulty
    // block: its range variable or its outlier), and the input is not read
    // beyond the faulty block's data.
    struct Case { const char* text; const char* reason; int announced; };
    const Case cases[] = {
        {"$REG ISEQ=2 $\n1 2 0 3\n", "THE OBSERVATION RANGE 0, 3 STARTS OUTSIDE THE 24 PERIODS OF THE SERIES AND ITS FORECASTS", 1},
        {"$REG ISEQ=1 $\n25 1\n", "THE OBSERVATION RANGE 25, 1 STARTS OUTSIDE THE 24 PERIODS OF THE SERIES AND ITS FORECASTS", 1},
        {"$REG IUSER=2 NSER=1 $\n21 LS\n", "THE USER OUTLIER AT OBSERVATION 21 LIES OUTSIDE THE 20 OBSERVATIONS", 1},
        // a data file that is missing or too short: its two variables are counted
        {"$REG IUSER=-1 NSER=2 ILONG=3 $\nNOFILE.DAT\n", "THE REGRESSION DATA FILE NOFILE.DAT DOES NOT EXIST", 0},
        {"$REG IUSER=-1 NSER=2 ILONG=3 $\nSHORT.DAT\n", "THE REGRESSION DATA FILE SHORT.DAT CANNOT BE READ AT ROW 3", 0},
    };
    dir.write("SHORT.DAT", "1 2\n3 4\n5\n");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        MODELDIMS.IREG = 2;
        input(std::string(c.text) + "NEXT\n");
        EXPECT_EQ(refusal_reason([] { read_reg_blocks(); }), c.reason);
        EXPECT_EQ(DRIVER.reg_announced, c.announced);
        EXPECT_EQ(DRIVER.reg_blocks_read, 0);
        std::string next;
        ASSERT_TRUE(common::units().read_line(5, next));
        EXPECT_EQ(next, "NEXT");
    }
    // The mistyped data-file name was not created.
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "NOFILE.DAT"));
}

TEST_F(RegBlocks, AMissingBlockBeforeTheNextInputBlockRefusesOnlyItsSeries) {
    // Under ITER 3 (and 1) the mark of an INPUT block met while a REG block
    // is sought shows that the block is missing: the series is refused, none
    // of its REG blocks is left to read past, and the records the search read
    // are read again from the one after the last block or data read. (No
    // differencing: the short inline variables are not tested for it.)
    DIFFSPEC.D = 0;
    DIFFSPEC.BD = 0;
    struct Case {
        int ireg;
        int iter;
        const char* text;
        std::vector<std::string> next;  // the records read next, in order
    };
    const Case cases[] = {
        {1, 3, "NEXT SERIES\n3 1990 1\n1 2 3\n $INPUT ITER=3 $\nAFTER\n",
         {"NEXT SERIES", "3 1990 1", "1 2 3", " $INPUT ITER=3 $", "AFTER"}},
        // the first of two blocks is read with its data; the second is missing
        {2, 3, "$REG IUSER=1 ILONG=3 $\n1 2 3\nNEXT\n3 1990 1\n&input $end\n", {"NEXT", "3 1990 1", "&input $end"}},
        // ITER 1: the next model's block at once
        {1, 1, " $INPUT IREG=0 $\n", {" $INPUT IREG=0 $"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        MODELDIMS.IREG = c.ireg;
        SERIESID.ITER = c.iter;
        input(c.text);
        EXPECT_EQ(refusal_reason([] { read_reg_blocks(); }), "A REG BLOCK IS MISSING: THE NEXT INPUT BLOCK COMES FIRST");
        EXPECT_EQ(DRIVER.reg_announced, 0);
        std::vector<std::string> next;
        std::string line;
        while (input_records().next_line(line)) next.push_back(line);
        EXPECT_EQ(next, c.next);
    }
    // A mark that the block reader does not see (after a number) and, under
    // ITER 2, where later series carry no INPUT block, a mark that is seen:
    // the search goes on to the REG block, as it always has.
    for (int iter : {3, 2}) {
        SCOPED_TRACE(iter);
        MODELDIMS.IREG = 1;
        SERIESID.ITER = iter;
        input(iter == 3 ? "NEXT\n3 1990 1\n1 2 3 $INPUT $\n$REG IUSER=1 ILONG=3 $\n4 5 6\n"
                        : "NEXT\n $INPUT $\n$REG IUSER=1 ILONG=3 $\n4 5 6\n");
        EXPECT_EQ(refusal_reason([] { read_reg_blocks(); }), "");
        EXPECT_EQ(column(3, 3), "4 5 6 ");
    }
}

TEST_F(RegBlocks, BlocksAndDataThatCannotBeUsedStopTheRun) {
    // Each stops with the REG block error on the console and "PROGRAM
    // ABORTED"; the checked indices and the data file carry a reason line.
    dir.write("SHORT.DAT", "1 2\n3 4\n5\n");
    struct Case { const char* text; const char* reason; };
    const Case cases[] = {
        {"", " A REG BLOCK IS MISSING: THE INPUT ENDS BEFORE IT"},
        {"$REG IUSER=0 FOO=1 $\n", " UNKNOWN KEY \"FOO\" IN THE BLOCK REG, RECORD: $REG IUSER=0 FOO=1 $"},
        {"$REG ISEQ=151 $\n", " ISEQ = 151 IS ABOVE 150"},
        {"$REG ISEQ=2 $\n1 2\n", " THE DATA AFTER A REG BLOCK CANNOT BE READ"},
        {"$REG IUSER=1 ILONG=690 $\n", " ILONG = 690 IS ABOVE 689"},
        {"$REG IUSER=1 ILONG=3 $\n1 2 X\n", " THE DATA AFTER A REG BLOCK CANNOT BE READ"},
        {"$REG IUSER=-1 NSER=2 ILONG=3 $\n", " THE INPUT FILE ENDS BEFORE THE NAME OF THE REGRESSION DATA FILE"},
        {"$REG IUSER=-1 NSER=63 ILONG=3 $\nX\n", " THE REG BLOCKS DECLARE MORE VARIABLES THAN THE 64 COLUMNS OF THE REGRESSION MATRIX"},
        // counts at 2^31 - 1, compared with the room left rather than added to a column or row
        {"$REG IUSER=-1 NSER=2147483647 ILONG=3 $\nX\n", " THE REG BLOCKS DECLARE MORE VARIABLES THAN THE 64 COLUMNS OF THE REGRESSION MATRIX"},
        {"$REG IUSER=1 ILONG=2147483647 $\n", " ILONG = 2147483647 IS ABOVE 689"},
        {"$REG IUSER=-1 NSER=1 ILONG=2147483647 $\nX\n", " ILONG = 2147483647 IS ABOVE 689"},
        {"$REG IUSER=2 NSER=151 $\n", " NSER = 151 USER OUTLIERS: AT MOST 150"},
        {"$REG IUSER=-3 NSER=1 ILONG=24 $\n0 1 0 0\n14\n",
         " A HOLIDAY LIST HOLDS A COUNT ABOVE 150, A MOVABLE-HOLIDAY CODE OUTSIDE 1 TO 13, A WEEKDAY OUTSIDE 1 TO 6 OR A DATE THAT DOES NOT EXIST"},
        {"$REG IUSER=-3 NSER=1 ILONG=24 $\n1 0 0 0\n", " THE HOLIDAY LISTS AFTER A REG BLOCK CANNOT BE READ"},
    };
    int i = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const std::string console = "CONSOLE" + std::to_string(++i);
        const std::string out = "STDOUT" + std::to_string(i);
        open_console(console);
        MODELDIMS.IREG = 2;
        MODELDIMS.ITRAD = 1;
        input(c.text);
        EXPECT_EXIT(
            {
                if (!std::freopen(out.c_str(), "w", stdout)) std::abort();
                read_reg_blocks();
            },
            ::testing::ExitedWithCode(1), "");
        std::string expected = "\n\n      ERROR IN THE NAMELIST \"REG\" \n      FOR THE SERIES : TEST SERIES" +
                               std::string(61, ' ') + "\n";
        if (*c.reason) expected += std::string(c.reason) + "\n";
        EXPECT_EQ(dir.read(console), expected + "\n\n");
        EXPECT_EQ(dir.read(out), "PROGRAM ABORTED\n");
    }
}

}  // namespace
}  // namespace zevro
