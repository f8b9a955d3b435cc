// The presets of the automatic procedure: the keys rewritten from KLUDAR,
// AGGR, OUT, RSA and NERFA, the run tables they open and the listing lines
// that report them.
//
// Expected values are worked out by hand from the rules of each preset; the
// listing records are the message texts with their fields written by the
// Fortran edit descriptors (I2 of 24 is "24", of 8 is " 8").
#include "tests/zevro/refusal_reason.hpp"
#include "zevro/control/presets.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "common/units.hpp"
#include "tests/support/listing_file.hpp"
#include "tests/support/temp_folder.hpp"
#include "zevro/blocks/outliers.hpp"
#include "zevro/blocks/reset_blocks.hpp"
#include "zevro/blocks/run_state.hpp"
#include "zevro/blocks/series.hpp"
#include "zevro/control/input_keys.hpp"
#include "zevro/files/file_units.hpp"
#include "zevro/files/series_fault.hpp"

namespace zevro {
namespace {

using Lines = std::vector<std::string>;
using test_support::lines_of;
constexpr double kMiss = -99999.0;

// A series of 120 observations with the default keys, the first series of
// the run, the listing on a file of a fresh folder, the output folder OUTPUT.
class Presets : public ::testing::Test {
protected:
    void SetUp() override {
        reset_blocks();
        MODELDIMS.NZ = 120;
        MODELDIMS.NZEFF = 120;
        int status = -1;
        NMLST(DRIVER.keys, MODELDIMS.NZ, 64, 0, status);
        ASSERT_EQ(status, 0);
        DRIVER.series_read = 1;
        FOLDERS.OUTDIR = "OUTPUT";
        FOLDERS.NOUTDIR = 6;
        std::filesystem::create_directory("OUTPUT");
        open_listing();
    }
    void TearDown() override { common::units().close_all(); }

    void open_listing() { test_support::open_listing_file(); }
    // The records written into the listing so far.
    Lines listing() { return test_support::read_listing_file(); }
    // The series x(1..n) as read: XLEV and XORIG, NZ and NZEFF.
    static void series(const std::vector<double>& x) {
        MODELDIMS.NZ = MODELDIMS.NZEFF = static_cast<int>(x.size());
        for (int t = 1; t <= MODELDIMS.NZ; ++t) SERIESBLK.XLEV(t) = SERIESID.XORIG(t) = x[t - 1];
    }

    test_support::TempFolder dir;
    InputKeys& k = DRIVER.keys;
};

TEST_F(Presets, KludarSetsTheForecastErrorTestAndNothingWithout) {
    preset_kludar();
    EXPECT_EQ(SERIESID.ITER, 0);
    EXPECT_EQ(MODELDIMS.IOUT, 0);
    EXPECT_EQ(SERIESBLK.NBACK, 0);

    ERRTEST.KLUDAR = 1;
    preset_kludar();
    EXPECT_EQ(SERIESID.ITER, 2);
    EXPECT_EQ(MODELDIMS.IOUT, 3);
    EXPECT_EQ(k.PG, 1);
    EXPECT_EQ(k.LAM, -1);
    EXPECT_EQ(k.IDIF, 3);
    EXPECT_EQ(k.IATIP, 1);
    EXPECT_EQ(k.INIC, 3);
    EXPECT_EQ(SERIESBLK.NBACK, -1);
}

TEST_F(Presets, NegativeDIsDecodedAsMinusDMinusOne) {
    const int cases[][2] = {{-1, 0}, {-2, 1}, {-3, 2}, {0, 0}, {2, 2}};
    for (auto [given, expected] : cases) {
        k.D = given;
        presets_before_listing();
        EXPECT_EQ(k.D, expected) << "D " << given;
    }
}

TEST_F(Presets, CumulationTakesRunningSumsBehindAZero) {
    // 0, 1, missing, 2: running sums 0, 1, (missing adds nothing), 3, shifted
    // one place behind a leading 0.
    series({0.0, 1.0, kMiss, 2.0});
    CHECKSET.AGGR = 1;
    presets_before_listing();
    const double expected[] = {0.0, 0.0, 1.0, kMiss, 3.0};
    for (int t = 1; t <= 5; ++t) {
        EXPECT_EQ(SERIESBLK.XLEV(t), expected[t - 1]) << t;
        EXPECT_EQ(SERIESID.XORIG(t), expected[t - 1]) << t;
    }
    EXPECT_EQ(MODELDIMS.NZ, 5);
    EXPECT_EQ(MODELDIMS.NZEFF, 5);
    EXPECT_EQ(k.D, 2);  // default 1 plus the difference that undoes the cumulation
    EXPECT_EQ(MODELDIMS.INTERP, 1);
    EXPECT_EQ(OUTLIERS.ICUMUL, -1);
}

TEST_F(Presets, ExtensionAppendsMissingValues) {
    series({1.0, 2.0, 3.0, 4.0});
    SERIESBLK.XLEV(5) = SERIESID.XORIG(5) = 7.0;  // left over from a longer series
    CHECKSET.AGGR = 3;
    presets_before_listing();
    EXPECT_EQ(MODELDIMS.NZ, 7);
    EXPECT_EQ(MODELDIMS.NZEFF, 7);
    EXPECT_EQ(MODELDIMS.INTERP, -3);
    EXPECT_EQ(SERIESBLK.XLEV(4), 4.0);
    for (int t = 5; t <= 7; ++t) {
        EXPECT_EQ(SERIESBLK.XLEV(t), kMiss) << t;
        EXPECT_EQ(SERIESID.XORIG(t), kMiss) << t;
    }
    EXPECT_EQ(k.D, 1);
    EXPECT_EQ(OUTLIERS.ICUMUL, 0);
}

// A cumulated or extended series must still fit the 625 observations; one
// that would not stops the run with the console report of a series too long.
TEST_F(Presets, AggregationBeyondTheArraysRefusesTheSeries) {
    struct Case { int nz, aggr; const char* reason; };
    // The lengths after aggregation: NZ + 1 for AGGR 1, NZ + AGGR otherwise.
    const Case cases[] = {{624, 1, ""},
                          {625, 1, "SERIES LENGTH 626 SHOULD NOT BE GREATER THAN 625"},
                          {623, 2, ""},
                          {624, 2, "SERIES LENGTH 626 SHOULD NOT BE GREATER THAN 625"},
                          {620, 6, "SERIES LENGTH 626 SHOULD NOT BE GREATER THAN 625"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "NZ " << c.nz << " AGGR " << c.aggr);
        MODELDIMS.NZ = MODELDIMS.NZEFF = c.nz;
        CHECKSET.AGGR = c.aggr;
        SERIESID.STITLE = "LONG SERIES";
        std::string reason = refusal_reason([&] { presets_before_listing(); });
        EXPECT_EQ(reason, c.reason);
        if (reason.empty()) {
            EXPECT_EQ(MODELDIMS.NZ, 625);
        }
        int status = 0;
        NMLST(k, 120, 64, 0, status);
    }
}

TEST_F(Presets, TableRowsIntd2AndInicEncodings) {
    const int rows[][2] = {{12, 12}, {6, 6}, {4, 4}, {2, 4}, {1, 4}};
    for (auto [mq, mqrow] : rows) {
        k.MQ = mq;
        presets_before_listing();
        EXPECT_EQ(OUTLOPTS.MQROW, mqrow) << "MQ " << mq;
    }

    // INTD2 -1 stands for NZ + NPRED; INIC -1 for 9999 with a flag; VA + DVA.
    int status = 0;
    NMLST(k, 120, 64, 0, status);
    SERIESBLK.NPRED = 12;
    k.INIC = -1;
    k.DVA = 0.5;
    presets_before_listing();
    EXPECT_EQ(k.INTD2, 132);
    EXPECT_EQ(DRIVER.intd2_defaulted, 1);
    EXPECT_EQ(k.INIC, 9999);
    EXPECT_EQ(PASSONKEYS.INICNEG, 1);
    EXPECT_EQ(k.VA, 4.0);  // default 3.5 for 120 observations

    NMLST(k, 120, 64, 0, status);
    DRIVER.intd2_defaulted = 0;
    k.INTD2 = 50;
    k.INIC = 3;
    presets_before_listing();
    EXPECT_EQ(k.INTD2, 50);
    EXPECT_EQ(DRIVER.intd2_defaulted, 0);
    EXPECT_EQ(k.INIC, 3);
    EXPECT_EQ(PASSONKEYS.INICNEG, 9999);
}

// OUT in its internal form, the saved mode, the run tables and the one
// discarded listing, at the first series of the run.
TEST_F(Presets, OutModes) {
    struct Case {
        int out, iout, ioutsave, run_tables, ioutneg, iof, pg;
        bool tables_open, listing_scratch;
    };
    const Case cases[] = {
        {0, 1, 0, 0, 0, 0, 0, false, false},
        {1, 0, 1, 0, 0, 0, 0, false, false},
        {-1, 1, 0, 1, 1, 0, 0, true, false},
        {-2, 1, 0, 1, 0, 0, 0, true, false},
        {2, 2, 3, 1, 0, 1, 1, true, true},
        {3, 3, 3, 0, 0, 1, 1, false, false},
    };
    auto& u = common::units();
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "OUT " << c.out);
        reset_blocks();
        int status = 0;
        NMLST(k, 120, 64, 0, status);
        MODELDIMS.NZ = 120;
        DRIVER.series_read = 1;
        FOLDERS.OUTDIR = "OUTPUT";
        FOLDERS.NOUTDIR = 6;
        u.close_all();
        open_listing();
        k.IGRBAR = 1;
        MODELDIMS.IOUT = c.out;

        presets_before_listing();
        EXPECT_EQ(MODELDIMS.IOUT, c.iout);
        EXPECT_EQ(PASSONKEYS.IOUTSAVE, c.ioutsave);
        EXPECT_EQ(DRIVER.run_tables, c.run_tables);
        EXPECT_EQ(OUTLIERS.IOUTNEG, c.ioutneg);
        EXPECT_EQ(SERIESID.IOF, c.iof);
        EXPECT_EQ(k.PG, c.pg);
        EXPECT_EQ(k.IGRBAR, c.out == 2 ? 0 : 1);
        EXPECT_EQ(u.is_open(3), c.tables_open);
        EXPECT_EQ(u.is_open(13), c.tables_open);
        EXPECT_EQ(u.is_open(14), c.tables_open);
        EXPECT_FALSE(u.is_open(23));  // no -t
        EXPECT_EQ(u.unit(7).kind() == common::Unit::Kind::scratch, c.listing_scratch);
    }
    EXPECT_TRUE(std::filesystem::exists("OUTPUT/TABLE.ZVR"));
    EXPECT_TRUE(std::filesystem::exists("OUTPUT/NUMRES1.ZVR"));
    EXPECT_TRUE(std::filesystem::exists("OUTPUT/NUMRES2.ZVR"));
}

TEST_F(Presets, Out2AtALaterSeriesKeepsIoutsave2) {
    DRIVER.series_read = 2;
    DRIVER.first_preset_series = 1;  // the first series got here
    SERIESID.IOF = 1;  // set by the first series
    MODELDIMS.IOUT = 2;
    presets_before_listing();
    EXPECT_EQ(PASSONKEYS.IOUTSAVE, 2);
    EXPECT_EQ(SERIESID.IOF, 1);
    EXPECT_EQ(k.PG, 0);
    EXPECT_FALSE(common::units().is_open(3));
    EXPECT_EQ(common::units().unit(7).kind(), common::Unit::Kind::file);
}

// OUT 2 of the first series that reaches the presets switches the run to
// its run tables and one listing, also when a first series refused as it was
// read (counted, but never here) stands before it; the later models of that
// series (ITER 1: the count stays) keep the switch, a later series does not
// make it.
TEST_F(Presets, Out2OfTheFirstSeriesThatGetsHereSwitchesTheRun) {
    auto& u = common::units();
    DRIVER.series_read = 2;  // the first series was refused as it was read
    MODELDIMS.IOUT = 2;
    presets_before_listing();
    EXPECT_EQ(DRIVER.first_preset_series, 2);
    EXPECT_EQ(PASSONKEYS.IOUTSAVE, 3);
    EXPECT_EQ(SERIESID.IOF, 1);
    EXPECT_EQ(DRIVER.run_tables, 1);
    EXPECT_TRUE(u.is_open(3));
    EXPECT_EQ(u.unit(7).kind(), common::Unit::Kind::scratch);
}

// VARTABLE.ZVR opens at the first series that reaches the presets, whatever
// the count of series read (a first series refused as it was read counts but
// never gets here), and once open it keeps the rows of the earlier series.
TEST_F(Presets, VartableOpensOnceAtTheFirstSeriesThatGetsHere) {
    auto& u = common::units();
    COMLINE.table = 1;
    DRIVER.series_read = 2;
    presets_before_listing();
    ASSERT_TRUE(u.is_open(23));
    EXPECT_TRUE(std::filesystem::exists("OUTPUT/VARTABLE.ZVR"));
    u.write_line(23, "ROW OF SERIES 2");
    DRIVER.series_read = 3;
    presets_before_listing();
    u.write_line(23, "ROW OF SERIES 3");
    u.close(23);
    std::ifstream in("OUTPUT/VARTABLE.ZVR");
    std::string first, second;
    std::getline(in, first);
    std::getline(in, second);
    EXPECT_EQ(first, "ROW OF SERIES 2");
    EXPECT_EQ(second, "ROW OF SERIES 3");
}

// A block that asks for the run tables at a later series gets them opened
// then; tables already open keep the rows of the earlier series.
TEST_F(Presets, RunTablesRequestedAtALaterSeries) {
    auto& u = common::units();
    DRIVER.series_read = 3;
    MODELDIMS.IOUT = -2;
    presets_before_listing();
    ASSERT_TRUE(u.is_open(3));
    EXPECT_TRUE(u.is_open(13));
    EXPECT_TRUE(u.is_open(14));
    u.write_line(3, "ROW OF SERIES 3");

    int status = 0;
    NMLST(k, 120, 64, 0, status);
    DRIVER.series_read = 4;
    MODELDIMS.IOUT = -1;
    presets_before_listing();
    u.write_line(3, "ROW OF SERIES 4");
    u.close(3);
    EXPECT_EQ(dir.read("OUTPUT/TABLE.ZVR"), "ROW OF SERIES 3\nROW OF SERIES 4\n");
}

// RSA of the block, the frequency rule and the preset of each value.
TEST_F(Presets, RsaFrequencyRuleAndPresets) {
    struct Case { int mq, rsa, rsa_after, ieast, itrad, inic, idif; bool preset; };
    const Case cases[] = {
        {12, 0, 0, 0, 0, 9999, 0, false},  {12, 1, 1, 0, 0, 9999, 0, true},
        {12, 2, 2, -1, -1, 9999, 0, true}, {12, 3, 3, 0, 0, 3, 3, true},
        {12, 4, 4, -1, -1, 3, 3, true},    {12, 5, 5, -1, -6, 9999, 0, true},
        {12, 6, 6, -1, -6, 3, 3, true},    {12, 7, 7, -1, -7, 9999, 0, true},
        {12, 8, 8, -1, -7, 3, 3, true},    {12, 9, 9, 0, 0, 9999, 0, false},
        {4, 2, 2, -1, -1, 9999, 0, true},  {6, 2, 1, 0, 0, 9999, 0, true},
        {6, 4, 3, 0, 0, 3, 3, true},       {1, 4, 3, 0, 0, 3, 3, true},
        {6, 6, 6, -1, -6, 3, 3, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "MQ " << c.mq << " RSA " << c.rsa);
        int status = 0;
        NMLST(k, 120, 64, 0, status);
        k.MQ = c.mq;
        PASSONKEYS.RSA = c.rsa;
        AUTOSET.AIO = 0;
        presets_before_listing();
        EXPECT_EQ(DRIVER.rsa_block, c.rsa);
        EXPECT_EQ(PASSONKEYS.RSA, c.rsa_after);
        EXPECT_EQ(MODELDIMS.IEAST, c.ieast);
        EXPECT_EQ(MODELDIMS.ITRAD, c.itrad);
        EXPECT_EQ(k.INIC, c.inic);
        EXPECT_EQ(k.IDIF, c.idif);
        EXPECT_EQ(k.IATIP, c.preset ? 1 : 0);
        EXPECT_EQ(AUTOSET.AIO, c.preset ? 2 : 0);
        EXPECT_EQ(SERIESID.NERFA, c.preset ? 2 : 0);
        EXPECT_EQ(k.LAM, c.preset ? -1 : 0);
    }
}

TEST_F(Presets, NerfaPresetsAndTheirDeferredReports) {
    SERIESID.NPRED0 = 5;
    k.INIC = 4;
    AUTOSET.AIO = 0;
    presets_for_nerfa();  // NERFA 0: only NPRED0 is cleared
    EXPECT_EQ(SERIESID.NPRED0, 0);
    EXPECT_EQ(k.INIC, 4);
    EXPECT_EQ(AUTOSET.AIO, 0);
    EXPECT_EQ(CHECKSET.LOGN, 1);

    SERIESID.NERFA = 1;
    presets_for_nerfa();
    EXPECT_EQ(CHECKSET.LOGN, 0);
    EXPECT_EQ(k.INIC, 3);
    EXPECT_EQ(AUTOSET.AIO, 2);
    EXPECT_EQ(DRIVER.nerfa_inic_lowered, 1);
    EXPECT_EQ(DRIVER.nerfa_aio_raised, 1);

    // Reduced listing: nothing. Full listing: both, the AIO one only while
    // IATIP is 1.
    MODELDIMS.IOUT = 0;
    k.IATIP = 1;
    report_nerfa_presets();
    MODELDIMS.IOUT = 1;
    k.IATIP = 0;
    report_nerfa_presets();
    k.IATIP = 1;
    report_nerfa_presets();
    const Lines inic = {"", "", "      NERFA CANNOT BE RUN WITH INIC=4", "           INIC CHANGED TO 3", "", ""};
    const Lines aio = {"", "", "      NERFA CANNOT BE RUN WITH AIO=0", "           AIO CHANGED TO 2", "", ""};
    Lines expected = inic;
    expected.insert(expected.end(), inic.begin(), inic.end());
    expected.insert(expected.end(), aio.begin(), aio.end());
    EXPECT_EQ(listing(), expected);
}

// The forecast horizon that NERFA needs: n = max(2 MQ, 8).
TEST_F(Presets, NerfaForecastHorizon) {
    const Lines raised24 = {"", "  SINCE LONGER FORECAST FUNCTION IS REQUIRED", "  BY NERFA, NPRED CHANGED TO (24)"};
    const Lines nback = {"", "  SINCE NERFA <> 0, NBACK SET TO ZERO"};
    struct Case { int mq, npred, nback, npred_after, npred0, intd2; Lines lines; };
    const Case cases[] = {
        {12, 0, 0, 24, 0, 144, raised24},
        {12, 24, 0, 24, 24, 144, raised24},
        {12, 30, 0, 30, 0, 150, {"", "", "  NERFA CONSIDERS ONLY (24) FORECASTS", "", ""}},
        {1, 0, 0, 8, 0, 128,
         {"", "  SINCE LONGER FORECAST FUNCTION IS REQUIRED", "  BY NERFA, NPRED CHANGED TO ( 8)"}},
        {12, 3, -3, 24, 3, 144, {raised24[0], raised24[1], raised24[2], nback[0], nback[1]}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "MQ " << c.mq << " NPRED " << c.npred);
        int status = 0;
        NMLST(k, 120, 64, 0, status);
        open_listing();
        k.MQ = c.mq;
        SERIESID.NERFA = 1;
        SERIESBLK.NPRED = c.npred;
        SERIESBLK.NBACK = c.nback;
        DRIVER.intd2_defaulted = 0;
        presets_before_listing();  // INTD2 -1 becomes NZ + NPRED
        presets_for_nerfa();
        report_nerfa_and_rsa();
        EXPECT_EQ(listing(), c.lines);
        EXPECT_EQ(SERIESBLK.NPRED, c.npred_after);
        EXPECT_EQ(SERIESID.NPRED0, c.npred0);
        EXPECT_EQ(SERIESBLK.NBACK, 0);
        EXPECT_EQ(k.INTD2, c.intd2);  // NZ 120 plus the final horizon
    }
}

TEST_F(Presets, Rsa2ForAnMq6SeriesForcesTheAirlineModel) {
    k.MQ = 6;
    PASSONKEYS.RSA = 2;
    k.P = 2;
    k.BP = 1;
    k.BD = 0;
    k.D = 2;
    k.Q = 0;
    k.BQ = 2;
    MODELDIMS.IMEAN = 0;
    k.IDIF = 3;
    k.INIC = 3;
    presets_before_listing();
    presets_for_nerfa();
    report_nerfa_and_rsa();

    Lines expected = {"", "  SINCE LONGER FORECAST FUNCTION IS REQUIRED", "  BY NERFA, NPRED CHANGED TO (12)",
                      "", "  SINCE THIS IS NOT A MONTHLY OR QUARTERLY", "   SERIES, RSA SET EQUAL TO 1"};
    for (const char* line : {"    P SET EQUAL TO 0", "    BP SET EQUAL TO 0", "    BD SET EQUAL TO 1",
                             "    D SET EQUAL TO 1", "    Q SET EQUAL TO 1", "    BQ SET EQUAL TO 1",
                             "  IMEAN SET EQUAL TO 1", "    IDIF SET EQUAL TO 0", "    INIC SET EQUAL TO 0"}) {
        expected.insert(expected.end(), {"", "  SINCE RSA EQUAL 1", line});
    }
    EXPECT_EQ(listing(), expected);
    EXPECT_EQ(PASSONKEYS.RSA, 1);
    EXPECT_EQ(MODELDIMS.IEAST, 0);
    EXPECT_EQ(MODELDIMS.ITRAD, 0);
    EXPECT_EQ(k.P, 0);
    EXPECT_EQ(k.BP, 0);
    EXPECT_EQ(k.BD, 1);
    EXPECT_EQ(k.D, 1);
    EXPECT_EQ(k.Q, 1);
    EXPECT_EQ(k.BQ, 1);
    EXPECT_EQ(MODELDIMS.IMEAN, 1);
    EXPECT_EQ(k.IDIF, 0);
    EXPECT_EQ(k.INIC, 0);
}

TEST_F(Presets, RsaReportsOnlyWhatChanges) {
    // RSA 2 on a monthly series with the default (airline) keys and INIC
    // unset: only the NERFA horizon is reported.
    PASSONKEYS.RSA = 2;
    SERIESBLK.NPRED = 30;
    presets_before_listing();
    presets_for_nerfa();
    report_nerfa_and_rsa();
    EXPECT_EQ(listing(), (Lines{"", "", "  NERFA CONSIDERS ONLY (24) FORECASTS", "", ""}));

    // RSA 4 on an MQ 6 series becomes 3: reported, and no model is forced.
    int status = 0;
    NMLST(k, 120, 64, 0, status);
    open_listing();
    k.MQ = 6;
    k.P = 1;
    PASSONKEYS.RSA = 4;
    SERIESBLK.NPRED = 30;
    presets_before_listing();
    presets_for_nerfa();
    report_nerfa_and_rsa();
    EXPECT_EQ(listing(), (Lines{"", "", "  NERFA CONSIDERS ONLY (12) FORECASTS", "", "", "",
                                "  SINCE THIS IS NOT A MONTHLY OR QUARTERLY", "   SERIES, RSA SET EQUAL TO 3"}));
    EXPECT_EQ(k.P, 1);
}

TEST_F(Presets, QmaxByFrequency) {
    const int cases[][2] = {{4, 36}, {3, 30}, {2, 24}, {12, 50}, {6, 50}, {1, 50}};
    for (auto [mq, qmax] : cases) {
        PASSONKEYS.QMAX = 50;
        k.MQ = mq;
        preset_qmax();
        EXPECT_EQ(PASSONKEYS.QMAX, qmax) << "MQ " << mq;
    }
}

}  // namespace
}  // namespace zevro
