// The run tables: the rows that a treated series adds to MATRIX.M, TABLE.ZVR,
// NUMRES1.ZVR, NUMRES2.ZVR and VARTABLE.ZVR, the conditions under which each
// is written, the per-series clocks and the closing records of TABLE.ZVR.
//
// Expected records are built by hand from the record layouts, field by field;
// every layout and every doubtful field (G16.8 and G18.8 of small, large and
// negative values, F6.3 of 1 - 0.9, I1 of 10 and of -1) was checked by
// writing the same values with the same FORMAT in a small gfortran program.
#include "zevro/control/run_tables.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/units.hpp"
#include "tests/support/run_program.hpp"
#include "tests/support/temp_folder.hpp"
#include "zevro/blocks/outliers.hpp"
#include "zevro/blocks/reset_blocks.hpp"
#include "zevro/blocks/run_state.hpp"
#include "zevro/blocks/series.hpp"
#include "zevro/engine/differencing.hpp"
#include "zevro/files/file_units.hpp"
#include "zevro/modelling/model_statistics.hpp"

namespace zevro {
namespace {

using Lines = std::vector<std::string>;
using test_support::lines_of;

constexpr int kTable = 3, kNumres1 = 13, kNumres2 = 14, kMatrix = 21, kVartable = 23;

void add_outlier(const char* type, int obs) {
    const int i = ++OUTLIERS.NOUTL;
    OUTLIERS.ITYPE(i) = type;
    OUTLIERS.IOBS(i) = obs;
    if (std::string(type) == "IO") ++OUTLIERS.NIO;
}

// The five tables on files of a fresh folder, and the records of a treated
// series: IPIMAN, the 7th series read, (2,1,1)(1,1,1) in levels with a mean,
// three user regressors, six trading-day regressors and Easter; outliers AO
// 17, LS 40, IO 55, TC 80, AO 101; 121 observations as read, 120 after a
// negative NBACK.
class RunTables : public ::testing::Test {
protected:
    void SetUp() override {
        reset_blocks();
        auto& u = common::units();
        ASSERT_EQ(u.open_file(kTable, "TABLE.ZVR", false), 0);
        ASSERT_EQ(u.open_file(kNumres1, "NUMRES1.ZVR", false), 0);
        ASSERT_EQ(u.open_file(kNumres2, "NUMRES2.ZVR", false), 0);
        ASSERT_EQ(u.open_file(kMatrix, "MATRIX.M", false), 0);
        ASSERT_EQ(u.open_file(kVartable, "VARTABLE.ZVR", false), 0);

        DRIVER.LSTNAME = "IPIMAN.ZVR";
        DRIVER.NNAME = 6;
        DRIVER.series_read = 7;
        DRIVER.nz_read = 121;
        DRIVER.keys.MQ = 12;
        DRIVER.keys.VA = 3.5;
        ModelDims& md = MODELDIMS;
        md.P = 2, md.BP = 1, md.Q = 1, md.BQ = 1;
        md.NPBP = 3, md.NQBQ = 2;
        md.IMEAN = 1;
        md.IREG = 3;
        md.ITRAD = 6;
        md.IEAST = 1;
        md.NZ = 120;
        md.NZEFF = 120;
        DIFFSPEC.D = 1, DIFFSPEC.BD = 1, DIFFSPEC.MQ = 12;
        ESTSWITCH.LAM = 1;
        CHECKSET.IPASS = 2;
        CHECKSET.IMARQ = 3;
        add_outlier("AO", 17);
        add_outlier("LS", 40);
        add_outlier("IO", 55);
        add_outlier("TC", 80);
        add_outlier("AO", 101);
        ESTSTATS.RSD = ESTSTATS.RSD2 = 0.0123456789;
        ESTSTATS.PLBOX = 0.25;
        ESTSTATS.PNT = 0.9;
        ESTSTATS.TVM = -1.234;
        ESTSTATS.DW = 1.987;
        ESTSTATS.QLB = 23.456;
        ESTSTATS.SNORM = 1.5;
        // phi1, phi2, Phi1, theta1, Theta1
        const double x[] = {-0.5, 0.25, -0.3, -0.6, -0.45};
        for (int i = 1; i <= 5; ++i) DRIVER.XPAR(i) = x[i - 1];
    }
    void TearDown() override { common::units().close_all(); }

    // The records of a table file so far (the unit is closed).
    Lines records(int unit, const char* name) {
        common::units().close(unit);
        return lines_of(dir.read(name));
    }
    Lines table() { return records(kTable, "TABLE.ZVR"); }
    Lines numres1() { return records(kNumres1, "NUMRES1.ZVR"); }
    Lines numres2() { return records(kNumres2, "NUMRES2.ZVR"); }
    Lines matrix() { return records(kMatrix, "MATRIX.M"); }
    Lines vartable() { return records(kVartable, "VARTABLE.ZVR"); }

    test_support::TempFolder dir;
};

TEST_F(RunTables, RowsOfATreatedModel) {
    DRIVER.start_time = 1000.0;
    DRIVER.table_start_time = 2000.0;
    write_matrix_row(1012.5);
    write_table_records();
    write_numres1_row(2003.25);
    write_numres2_row();
    write_table_outliers();

    // F12.4 of 12.5; I3 121; eight I1 LAM IMEAN P D Q BP BD BQ; I3 counts AO 2,
    // TC 1, LS 1 (IO in none); G16.8 of 0.0123456789 in E form (below 0.1),
    // of 23.456 as F12.6 and of 1.5 as F12.7, each with four blanks.
    EXPECT_EQ(matrix(), Lines({"     12.5000  121  1  1  2  1  1  1  1  1    2    1    1    0.12345679E-01"
                               "     23.456000         1.5000000    "}));
    // OUT= counts all five outliers; 1 - 0.9 is 0.09999999999999998, F6.3 " 0.100".
    EXPECT_EQ(table(), Lines({"IPIMAN (2,1,1)(1,1,1) REG=  3 MEAN= 1 LAM= 1 TRAD= 6 EAST= 1 OUT= 5",
                              "    7 PLBOX= 0.750 PNT= 0.100 TVM= -1.23 DW=  1.99 RSD=     0.0123457",
                              "      NZ=120 MQ= 12 VA=   3.50 IPASS=  2 IMARQ=  3",
                              "      AO  17 LS  40 IO  55 TC  80 AO 101"}));
    // I5 7, F8.2 of 3.25 s, 2X, I3 NZ; I2 LAM IMEAN ITRAD IEAST P D Q BP BD BQ;
    // I3 counts; 3F10.4 RSD, 1 - PLBOX, 1 - PNT.
    EXPECT_EQ(numres1(), Lines({"    7    3.25  120 1 1 6 1 2 1 1 1 1 1  2  1  1    0.0123    0.7500    0.1000"}));
    // Slots: phi1 phi2 0 | Phi1 | theta1 0 0 | Theta1.
    EXPECT_EQ(numres2(), Lines({"    7  -0.5000   0.2500   0.0000  -0.3000  -0.6000   0.0000   0.0000  -0.4500"}));
    // Each row restarts its own clock, and only its own.
    EXPECT_EQ(DRIVER.start_time, 1012.5);
    EXPECT_EQ(DRIVER.table_start_time, 2003.25);
}

TEST_F(RunTables, TheAirlineModelWithoutStatistics) {
    // The example of the record layout: a series named ABC, the airline model
    // in logs and nothing else; a model never estimated shows zero statistics,
    // so both p-values are 1.
    reset_blocks();
    DRIVER.LSTNAME = "ABC.ZVR";
    DRIVER.NNAME = 3;
    DRIVER.series_read = 1;
    DRIVER.keys.MQ = 12;
    MODELDIMS.Q = 1, MODELDIMS.BQ = 1, MODELDIMS.NQBQ = 2, MODELDIMS.NZ = 36;
    DIFFSPEC.D = 1, DIFFSPEC.BD = 1;
    write_table_records();
    write_table_outliers();
    EXPECT_EQ(table(), Lines({"ABC (0,1,1)(0,1,1) REG=  0 MEAN= 0 LAM= 0 TRAD= 0 EAST= 0 OUT= 0",
                              "    1 PLBOX= 1.000 PNT= 1.000 TVM=  0.00 DW=  0.00 RSD=     0.0000000",
                              "      NZ= 36 MQ= 12 VA=   0.00 IPASS=  0 IMARQ=  0"}));
}

TEST_F(RunTables, ValuesThatDoNotFitTheirFieldsAreAsterisks) {
    // P 10 and LAM -1 in I1 fields; no name (NNAME 0) leaves the blank of 1X;
    // IREG -2 in I3, LAM -1 in I2 fit.
    DRIVER.NNAME = 0;
    MODELDIMS.P = 10;
    MODELDIMS.BP = 0;
    MODELDIMS.IREG = -2;
    ESTSWITCH.LAM = -1;
    OUTLIERS.NOUTL = 0;
    DRIVER.start_time = 0.0;
    write_matrix_row(20.0);
    write_table_records();
    EXPECT_EQ(matrix()[0].substr(0, 46), "     20.0000  121  *  1  *  1  1  0  1  1    0");
    EXPECT_EQ(table()[0], " (*,1,1)(0,1,1) REG= -2 MEAN= 1 LAM=-1 TRAD= 6 EAST= 1 OUT= 0");
}

TEST_F(RunTables, TheClocksRestartAcrossMidnight) {
    // 23:59:50 to 00:00:10 is 20 seconds.
    DRIVER.start_time = 86390.0;
    DRIVER.table_start_time = 86395.0;
    write_matrix_row(10.0);
    write_numres1_row(10.0);
    EXPECT_EQ(matrix()[0].substr(0, 12), "     20.0000");
    EXPECT_EQ(numres1()[0].substr(0, 13), "    7   15.00");
    EXPECT_EQ(DRIVER.start_time, 10.0);
    EXPECT_EQ(DRIVER.table_start_time, 10.0);
}

TEST_F(RunTables, OutliersTenToARecord) {
    // 23 outliers: records of 10, 10 and 3; the IO ones are listed and counted
    // in OUT= but in none of the AO, TC, LS columns.
    OUTLIERS.NOUTL = 0;
    for (int i = 1; i <= 23; ++i) add_outlier(i % 4 == 0 ? "IO" : i % 4 == 1 ? "AO" : i % 4 == 2 ? "LS" : "TC", 5 * i);
    write_table_records();
    write_numres1_row(0.0);
    write_table_outliers();
    const Lines t = table();
    ASSERT_EQ(t.size(), 6u);
    EXPECT_EQ(t[0].substr(t[0].size() - 7), " OUT=23");
    EXPECT_EQ(t[3], "      AO   5 LS  10 TC  15 IO  20 AO  25 LS  30 TC  35 IO  40 AO  45 LS  50");
    EXPECT_EQ(t[4], "      TC  55 IO  60 AO  65 LS  70 TC  75 IO  80 AO  85 LS  90 TC  95 IO 100");
    EXPECT_EQ(t[5], "      AO 105 LS 110 TC 115");
    // AO: 1, 5, 9, 13, 17, 21 -> 6; LS: 2, 6, ..., 22 -> 6; TC: 3, 7, ..., 23 -> 6; IO 5.
    EXPECT_EQ(numres1()[0].substr(38, 9), "  6  6  6");
}

TEST_F(RunTables, CoefficientSlotsOfNumres2) {
    struct Case {
        int p, bp, q, bq;
        const char* row;  // after the I5 count
    };
    // XPAR(k) = k / 10 makes each slot show which parameter it received.
    const Case cases[] = {
        // P 4: the fourth AR coefficient takes the seasonal AR slot...
        {4, 0, 1, 0, "   0.1000   0.2000   0.3000   0.4000   0.5000   0.0000   0.0000   0.0000"},
        // ...where a seasonal AR coefficient then replaces it.
        {4, 1, 1, 1, "   0.1000   0.2000   0.3000   0.5000   0.6000   0.0000   0.0000   0.7000"},
        // Q 4 writes its fourth coefficient into the seasonal MA slot, BQ 1 overwrites it.
        {0, 0, 4, 1, "   0.0000   0.0000   0.0000   0.0000   0.1000   0.2000   0.3000   0.5000"},
        // BQ 2 and Q 5 would reach a ninth slot; that coefficient is not shown.
        {1, 0, 1, 2, "   0.1000   0.0000   0.0000   0.0000   0.2000   0.0000   0.0000   0.3000"},
        {0, 0, 5, 0, "   0.0000   0.0000   0.0000   0.0000   0.1000   0.2000   0.3000   0.4000"},
        // No ARMA parameter at all.
        {0, 0, 0, 0, "   0.0000   0.0000   0.0000   0.0000   0.0000   0.0000   0.0000   0.0000"},
    };
    for (int k = 1; k <= kMaxCols; ++k) DRIVER.XPAR(k) = k / 10.0;
    for (const Case& c : cases) {
        MODELDIMS.P = c.p, MODELDIMS.BP = c.bp, MODELDIMS.Q = c.q, MODELDIMS.BQ = c.bq;
        MODELDIMS.NPBP = c.p + c.bp;
        write_numres2_row();
    }
    const Lines rows = numres2();
    ASSERT_EQ(rows.size(), std::size(cases));
    for (std::size_t i = 0; i < rows.size(); ++i) EXPECT_EQ(rows[i], std::string("    7") + cases[i].row) << i;
}

TEST_F(RunTables, VartableRowsOf32Values) {
    // 40 regression columns: each row is the series and 40 columns, 41 values,
    // a record of 32 and one of 9. REGMAT(i, j) = i + j/100 except a few
    // values for the G18.8 forms: G18.8 of 1.01 is F14.7 and four blanks, of
    // 0 F14.7, of 123456789 E18.8, of -99999 F14.3.
    MODELDIMS.NZ = 2;
    SERIESBLK.NPRED = 1;
    MODELDIMS.NREGCOL = 40;
    for (int i = 1; i <= 3; ++i)
        for (int j = 1; j <= 41; ++j) REGMAT(i, j) = i + j / 100.0;
    REGMAT(1, 1) = 1.01;
    REGMAT(1, 2) = 0.0;
    REGMAT(1, 3) = 123456789.0;
    REGMAT(1, 4) = -99999.0;
    write_vartable_rows();
    const Lines v = vartable();
    ASSERT_EQ(v.size(), 6u);
    EXPECT_EQ(v[0].size(), 32u * 18u);
    EXPECT_EQ(v[0].substr(0, 72), "     1.0100000         0.0000000        0.12345679E+09    -99999.000    ");
    EXPECT_EQ(v[1].size(), 9u * 18u);
    // Row 1, values 33 ... 41: 1.33 ... 1.41.
    EXPECT_EQ(v[1].substr(0, 36), "     1.3300000         1.3400000    ");
    EXPECT_EQ(v[5].substr(8 * 18), "     3.4100000    ");
}

TEST_F(RunTables, VartableStaysInsideTheRegressionMatrix) {
    // NREGCOL 70 would read past the 64 columns, NZ + NPRED 700 past the 689
    // rows: the rows are cut to the matrix, 689 rows of 64 values (two records).
    MODELDIMS.NZ = 625;
    SERIESBLK.NPRED = 75;
    MODELDIMS.NREGCOL = 70;
    write_vartable_rows();
    const Lines v = vartable();
    ASSERT_EQ(v.size(), 2u * 689u);
    EXPECT_EQ(v[1].size(), 32u * 18u);
}

TEST_F(RunTables, TheLoopHeadWritesEachTableOnItsOwnCondition) {
    struct Case {
        int simul, run_tables, table, nz, noutl;
        std::size_t matrix, table_records, numres, vartable;
    };
    const Case cases[] = {
        // Run tables only: three records and one outlier record.
        {0, 1, 0, 120, 5, 0, 4, 1, 0},
        // Without outliers there is no outlier record.
        {0, 1, 0, 120, 0, 0, 3, 1, 0},
        // MATRIX.M and VARTABLE.ZVR (120 rows of the series and one column).
        {1, 0, 1, 120, 5, 1, 0, 0, 120},
        // -t with no observation and no forecast: no VARTABLE.ZVR row.
        {0, 0, 1, 0, 5, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        DRIVER.keys.SIMUL = c.simul;
        DRIVER.run_tables = c.run_tables;
        COMLINE.table = c.table;
        MODELDIMS.NZ = c.nz;
        MODELDIMS.NREGCOL = 0;
        OUTLIERS.NOUTL = c.noutl;
        write_run_table_rows();
        const std::string what = "case simul " + std::to_string(c.simul) + " tables " + std::to_string(c.run_tables) +
                                 " -t " + std::to_string(c.table) + " nz " + std::to_string(c.nz);
        const Lines t = table();
        EXPECT_EQ(t.size(), c.table_records) << what;
        if (c.table_records == 4) {
            EXPECT_EQ(t[3], "      AO  17 LS  40 IO  55 TC  80 AO 101") << what;
        }
        EXPECT_EQ(numres1().size(), c.numres) << what;
        EXPECT_EQ(numres2().size(), c.numres) << what;
        const Lines m = matrix();
        EXPECT_EQ(m.size(), c.matrix) << what;
        if (c.matrix == 1) {
            EXPECT_EQ(m[0].substr(12, 10), "  121  1  ") << what;
        }
        EXPECT_EQ(vartable().size(), c.vartable) << what;
        // Reading closed the units; connect them again to empty files.
        for (auto [u, name] : {std::pair{kTable, "TABLE.ZVR"}, {kNumres1, "NUMRES1.ZVR"}, {kNumres2, "NUMRES2.ZVR"},
                               {kMatrix, "MATRIX.M"}, {kVartable, "VARTABLE.ZVR"}}) {
            dir.write(name, "");
            ASSERT_EQ(common::units().open_file(u, name, false), 0);
        }
    }
}

TEST_F(RunTables, ClosingRecordsOfTheTable) {
    struct Case {
        double elapsed;
        Lines after_count;
    };
    // H = trunc(e/3600), M = trunc((e - 3600 H)/60), S = trunc(e - 3600 H - 60 M).
    const Case cases[] = {
        {60.0, {"", "  ELAPSED TIME IS      60.0000 \""}},  // exactly 60: the ELAPSED TIME line
        {61.0, {"HOURS=  0 MINUTES=  1 SECONDS=  1"}},
        {3725.75, {"HOURS=  1 MINUTES=  2 SECONDS=  5"}},
        {0.25, {"", "  ELAPSED TIME IS       0.2500 \""}},
    };
    for (const Case& c : cases) {
        common::units().close(kTable);
        dir.write("TABLE.ZVR", "");
        ASSERT_EQ(common::units().open_file(kTable, "TABLE.ZVR", false), 0);
        write_table_closing_records(c.elapsed);
        Lines expected = {"NUMBER OF SERIES TREATED:    7"};
        expected.insert(expected.end(), c.after_count.begin(), c.after_count.end());
        EXPECT_EQ(table(), expected) << c.elapsed;
    }
}

}  // namespace
}  // namespace zevro
