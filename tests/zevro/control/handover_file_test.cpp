// The hand-over file for NERFA: the series record, the INPUT block and the
// effect rows that ESFICH3 writes, read back the way NERFA reads its input
// (count line and values in free layout, the block through the common block
// reader with NERFA's 58 keys, the effect rows in free layout), the keyed
// values that are mapped on the way (ITER, RSA, OUT, IQM, INTERP, PG, BLQT,
// TMU), the coefficient records of NERFA 2, and the mends: a polynomial
// too long for NERFA's given coefficients, integers wider than their fields
// written in full, and reals too wide for their fields reported.
//
// Expected records are built by hand from the record layouts; the literal
// records (count line, block lines, F18.8 rows of exp(0.25) and -99999, the
// I2 flag row, F12.6 and F11.6 fields) were written with the same FORMATs by
// a small gfortran program. The linearised series is the hand sum given at
// each case; NERFA's keys, types, array sizes and defaults are those of its
// INPUT block.
#include "tests/zevro/refusal_reason.hpp"
#include "zevro/control/handover_file.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "common/free_read.hpp"
#include "common/lines.hpp"
#include "common/paramblock.hpp"
#include "common/record.hpp"
#include "common/units.hpp"
#include "tests/support/listing_capture.hpp"
#include "tests/support/run_program.hpp"
#include "tests/support/temp_folder.hpp"
#include "tests/zevro/control/nerfa_reader.hpp"
#include "zevro/blocks/outliers.hpp"
#include "zevro/blocks/reset_blocks.hpp"
#include "zevro/blocks/series.hpp"
#include "zevro/engine/differencing.hpp"
#include "zevro/files/file_units.hpp"
#include "zevro/files/series_fault.hpp"

namespace zevro {
namespace {

using nerfa_reader::NerfaKeys;
using nerfa_reader::NerfaSeries;
using nerfa_reader::read_as_nerfa;

using Lines = std::vector<std::string>;
using test_support::lines_of;

std::string f18(double v) { return common::fmt_F(18, 8, v); }
std::string row(std::initializer_list<double> v) {
    std::string s;
    for (double x : v) s += (s.empty() ? "" : "  ") + f18(x);
    return s;
}

// A treated series IPI, quarterly from 1990 Q1, 10 observations in levels,
// model (1,1,1)(0,1,1) with a mean, one user variable of component 2, one
// trading-day and one Easter column, an AO at 3 and an LS at 6. Columns and
// coefficients (X(NPBP + NQBQ + c - 1) = X(c + 2)):
//   2 mean 7, 3 user t (0.5), 4 trading day +1/-1 for odd/even t (2),
//   5 Easter 1 at t = 4, 8, 12, 16 (-3), 6 AO at 3 (5), 7 LS from 6 (-4).
// Rows 11 ... 18 are the forecast horizon (NF = 8 for MQ 4).
class HandoverFile : public ::testing::Test {
protected:
    void SetUp() override {
        reset_blocks();
        FOLDERS.GRAPHDIR = "GRAPH";
        FOLDERS.NGRAPHDIR = 5;
        for (const char* sub : {"GRAPH/SERIES", "GRAPH/REGOUTSE", "GRAPH/ACF"}) std::filesystem::create_directories(sub);
        COMLINE.handover_name = "NERFA.ITR";
        COMLINE.handover_len = 9;

        SeriesId& id = SERIESID;
        id.STITLE = "IPI TEST SERIES";
        id.SNAME = "IPI";
        id.NYEAR = 1990;
        id.NPER = 1;
        id.NERFA = 1;
        id.ITER = 0;
        id.ISERIE = 1;
        id.REGEFF(1) = 2;
        ModelDims& md = MODELDIMS;
        md.P = 1, md.BP = 0, md.Q = 1, md.BQ = 1;
        md.NPBP = 1, md.NQBQ = 2;
        md.IMEAN = 1;
        md.ITRAD = 1;
        md.IEAST = 1;
        md.NREGCOL = 6;
        md.NZ = md.NZEFF = 10;
        md.INTERP = 0;
        md.IGRAPH = 0;
        md.IOUT = 1;
        DIFFSPEC.MQ = 4, DIFFSPEC.D = 1, DIFFSPEC.BD = 1;
        OUTLOPTS.MQROW = 4;
        ESTSWITCH.LAM = 1;
        OUTLIERS.NOUTL = 2;
        OUTLIERS.ITYPE(1) = "AO", OUTLIERS.IOBS(1) = 3;
        OUTLIERS.ITYPE(2) = "LS", OUTLIERS.IOBS(2) = 6;
        PassOnKeys& pk = PASSONKEYS;
        pk.HS = 1.5, pk.EPSPHI = 2.0, pk.CRMEAN = 0, pk.IOUTSAVE = 0, pk.RSA = 0, pk.INICNEG = 9999;
        pk.QMAX = 50, pk.NOADMISS = 1, pk.BIAS = 1, pk.SMTR = 0, pk.THTR = -0.4, pk.RMOD = 0.5, pk.MAXBIAS = 0.5;
        AUTOSET.IQM = 999;
        AUTOSET.XL = 0.99, AUTOSET.UR = 1.0;
        ERRTEST.BLQT = 12.5;
        ERRTEST.TMU = -2.25;

        for (int t = 1; t <= 18; ++t) {
            REGMAT(t, 2) = 1.0;
            REGMAT(t, 3) = t;
            REGMAT(t, 4) = t % 2 == 1 ? 1.0 : -1.0;
            REGMAT(t, 5) = t % 4 == 0 ? 1.0 : 0.0;
            REGMAT(t, 6) = t == 3 ? 1.0 : 0.0;
            REGMAT(t, 7) = t >= 6 ? 1.0 : 0.0;
        }
        for (int t = 1; t <= 10; ++t) {
            REGMAT(t, 1) = 100.0 + t;
            id.XORIG(t) = 100.0 + t;
        }
        const double x[] = {-0.5, -0.4, -0.6, 7.0, 0.5, 2.0, -3.0, 5.0, -4.0};
        for (int i = 1; i <= 9; ++i) X(i) = x[i - 1];
    }
    void TearDown() override { common::units().close_all(); }

    void run() { ESFICH3(X.ref(), 64, COMLINE.handover_name, COMLINE.handover_len); }

    // A model in logs without a mean: the airline noise, four observations
    // and one LS at 3 (its regression column 2).
    static void logs_with_one_level_shift() {
        ModelDims& md = MODELDIMS;
        md.P = 0, md.BP = 0, md.Q = 1, md.BQ = 1, md.NPBP = 0, md.NQBQ = 2;
        md.IMEAN = 0, md.ITRAD = 0, md.IEAST = 0, md.NREGCOL = 1;
        md.NZ = md.NZEFF = 4;
        ESTSWITCH.LAM = 0;
        OUTLIERS.NOUTL = 1;
        OUTLIERS.ITYPE(1) = "LS", OUTLIERS.IOBS(1) = 3;
    }
    Lines file(const char* name = "NERFA.ITR") { return lines_of(dir.read(name)); }

    test_support::TempFolder dir;
    test_support::ListingCapture cap;
    common::Vec<double, 64> X;
};

// lin(t) = 100 + t - 0.5 t - 2 td(t) + 3 e(t) - 5 ao(t) + 4 ls(t), by hand.
const double kLinear[] = {98.5, 103.0, 94.5, 107.0, 100.5, 109.0, 105.5, 113.0, 106.5, 111.0};

TEST_F(HandoverFile, SeriesRecordBlockAndEffectRowsInLevels) {
    run();
    const Lines f = file();
    ASSERT_EQ(f.size(), 2u + 10u + 11u + 18u + 1u + 18u);
    EXPECT_EQ(f[0], "IPI     ");
    EXPECT_EQ(f[1], "   10  1990   1   4");
    for (int t = 1; t <= 10; ++t) EXPECT_EQ(std::stod(f[static_cast<std::size_t>(t) + 1]), kLinear[t - 1]) << t;
    const Lines block(f.begin() + 12, f.begin() + 23);
    const Lines expected_block = {
        " $INPUT D=1,BD=1,P=1,BP=0,Q=1,BQ=1,",
        "  LAM=1,IMEAN=1,PG=1,ITER=0,MQ= 4,",
        "  MODEL=0,",
        "  ZEVRO=1,",
        "  INTERP=0,",
        "  NOUTR=1,NOUIR=1,NEAST=1,NPATD=1,NPAREG=1,",
        "  BLQT=  12.500000,",
        "  TMU=  -2.250000,",
        "  HS=   1.500000,CRMEAN= 0,EPSPHI=   2.000000,",
        "  OUT=0,RSA=0,QMAX=50,NOADMISS= 1,BIAS= 1,",
        "  SMTR=0,THTR=  -0.400000,RMOD=   0.500000,MAXBIAS=   0.500000,IQM=  16,$",
    };
    EXPECT_EQ(block, expected_block);
    // Effect rows: series as read, then the missing-value code where no
    // forecast was computed; LS/IO -4 from 6; AO/TC 5 at 3; Easter -3 at
    // t = 4, 8, 12, 16; trading day 2 for odd t and -2 for even t.
    for (int t = 1; t <= 18; ++t) {
        const double series = t <= 10 ? 100.0 + t : -99999.0;
        const double lsio = t >= 6 ? -4.0 : 0.0;
        const double aotc = t == 3 ? 5.0 : 0.0;
        const double easter = t % 4 == 0 ? -3.0 : 0.0;
        const double td = t % 2 == 1 ? 2.0 : -2.0;
        EXPECT_EQ(f[static_cast<std::size_t>(22 + t)], row({series, lsio, aotc, easter, td})) << t;
    }
    EXPECT_EQ(f[23], "      101.00000000          0.00000000          0.00000000          0.00000000          2.00000000");
    EXPECT_EQ(f[41], " 0   0   1   0   0   0");
    for (int t = 1; t <= 18; ++t)
        EXPECT_EQ(f[static_cast<std::size_t>(41 + t)], row({0, 0, 0.5 * t, 0, 0, 0})) << t;

    // What ESFICH3 leaves: IQM from MQ 4, BLQT and TMU written once.
    EXPECT_EQ(AUTOSET.IQM, 16);
    EXPECT_EQ(ERRTEST.BLQT, 0.0);
    EXPECT_EQ(ERRTEST.TMU, 0.0);
    EXPECT_FALSE(common::units().is_open(10));
}

TEST_F(HandoverFile, ReadsBackWithNerfasKeys) {
    SERIESID.NERFA = 2;
    run();
    common::LineBuffer in = common::LineBuffer::from_text(dir.read("NERFA.ITR"));
    const NerfaSeries s = read_as_nerfa(in);
    ASSERT_EQ(s.block, common::BlockResult::read);
    EXPECT_EQ(s.count[0], 10);
    EXPECT_EQ(s.count[1], 1990);
    EXPECT_EQ(s.count[2], 1);
    for (int t = 1; t <= 10; ++t) EXPECT_EQ(s.values[static_cast<std::size_t>(t) - 1], kLinear[t - 1]);
    const NerfaKeys& k = s.keys;
    EXPECT_EQ(k.D, 1);
    EXPECT_EQ(k.BD, 1);
    EXPECT_EQ(k.P, 1);
    EXPECT_EQ(k.BP, 0);
    EXPECT_EQ(k.Q, 1);
    EXPECT_EQ(k.BQ, 1);
    EXPECT_EQ(k.LAM, 1);
    EXPECT_EQ(k.IMEAN, 1);
    EXPECT_EQ(k.PG, 1);
    EXPECT_EQ(k.ITER, 0);
    EXPECT_EQ(k.MQ, 4);
    EXPECT_EQ(k.MODEL, 0);
    EXPECT_EQ(k.INIT, 2);
    // The coefficients inside the bounds come back as they were (F12.6).
    EXPECT_EQ(k.PHI(1), -0.5);
    EXPECT_EQ(k.TH(1), -0.4);
    EXPECT_EQ(k.BTH(1), -0.6);
    EXPECT_EQ(k.ZEVRO, 1);
    EXPECT_EQ(k.INTERP, 0);
    EXPECT_EQ(k.NOUTR, 1);
    EXPECT_EQ(k.NOUIR, 1);
    EXPECT_EQ(k.NEAST, 1);
    EXPECT_EQ(k.NPATD, 1);
    EXPECT_EQ(k.NPAREG, 1);
    EXPECT_EQ(k.BLQT, 12.5);
    EXPECT_EQ(k.TMU, -2.25);
    EXPECT_EQ(k.HS, 1.5);
    EXPECT_EQ(k.CRMEAN, 0.0);
    EXPECT_EQ(k.EPSPHI, 2.0);
    EXPECT_EQ(k.OUT, 0);
    EXPECT_EQ(k.RSA, 0);
    EXPECT_EQ(k.QMAX, 50);
    EXPECT_EQ(k.NOADMISS, 1);
    EXPECT_EQ(k.BIAS, 1);
    EXPECT_EQ(k.SMTR, 0);
    EXPECT_EQ(k.THTR, -0.4);
    EXPECT_EQ(k.RMOD, 0.5);
    EXPECT_EQ(k.MAXBIAS, 0.5);
    EXPECT_EQ(k.IQM, 16);
    // the effect rows and the regression part that follow the block
    ASSERT_EQ(s.rows.size(), 90u);
    EXPECT_EQ(s.rows[0], 101.0);
    EXPECT_EQ(s.rows[5 * 2 + 2], 5.0);   // AO/TC at 3
    EXPECT_EQ(s.rows[5 * 5 + 1], -4.0);  // LS/IO at 6
    EXPECT_EQ(s.rows[5 * 17 + 0], -99999.0);
    EXPECT_EQ(s.flags[2], 1);
    ASSERT_EQ(s.regrows.size(), 108u);
    EXPECT_EQ(s.regrows[6 * 17 + 2], 9.0);  // 0.5 * 18
    std::string rest;
    EXPECT_FALSE(in.next_line(rest));
}

TEST_F(HandoverFile, LogsHandTheEffectsOverAsFactors) {
    // Logs; no mean; one LS at 3 with coefficient 0.25 (column 2); the working
    // series 1, 1.5, 2.25, 2.5, so the linear series is 1, 1.5, 2, 2.25 and
    // record 3 holds its exponentials; the series as read stays in levels.
    logs_with_one_level_shift();
    ERRTEST.BLQT = 0.0, ERRTEST.TMU = 0.0;
    REGMAT.fill(0.0);
    const double y[] = {1.0, 1.5, 2.25, 2.5}, xorig[] = {2.5, 4.5, 9.5, 12.5};
    for (int t = 1; t <= 4; ++t) REGMAT(t, 1) = y[t - 1], SERIESID.XORIG(t) = xorig[t - 1];
    for (int t = 3; t <= 12; ++t) REGMAT(t, 2) = 1.0;
    X.fill(0.0);
    X(1) = -0.4, X(2) = -0.6, X(3) = 0.25;
    run();
    const Lines f = file();
    ASSERT_EQ(f.size(), 2u + 4u + 9u + 12u);
    const double lin[] = {1.0, 1.5, 2.0, 2.25};
    for (int t = 1; t <= 4; ++t) EXPECT_EQ(std::stod(f[static_cast<std::size_t>(t) + 1]), std::exp(lin[t - 1]));
    EXPECT_EQ(f[7], "  LAM=0,IMEAN=0,PG=1,ITER=0,MQ= 4,");
    EXPECT_EQ(f[9], "  ZEVRO=1,");
    EXPECT_EQ(f[11], "  NOUTR=1,NOUIR=0,NEAST=0,NPATD=0,NPAREG=0,");
    // gfortran: exp(0.25) in F18.8 is 1.28402542; an absent effect exp(0) = 1.
    EXPECT_EQ(f[15], "        2.50000000          1.00000000          1.00000000          1.00000000          1.00000000");
    EXPECT_EQ(f[17], "        9.50000000          1.28402542          1.00000000          1.00000000          1.00000000");
    EXPECT_EQ(f[26], "   -99999.00000000          1.28402542          1.00000000          1.00000000          1.00000000");
}

TEST_F(HandoverFile, MeanOnlyModelWithPlotFilesStillHandsOverItsSeries) {
    // Only a mean: no XLIN.T, but record 3 (the series itself) is written all
    // the same; ZEVRO=-1 and no effect rows; with plot files PG=0 and no ITER.
    ModelDims& md = MODELDIMS;
    md.ITRAD = 0, md.IEAST = 0, md.NREGCOL = 1;
    md.IGRAPH = 1;
    OUTLIERS.NOUTL = 0;
    run();
    const Lines f = file();
    ASSERT_EQ(f.size(), 2u + 10u + 9u);
    for (int t = 1; t <= 10; ++t) EXPECT_EQ(std::stod(f[static_cast<std::size_t>(t) + 1]), 100.0 + t);
    EXPECT_EQ(f[13], "  LAM=1,IMEAN=1,PG=0,MQ= 4,");
    EXPECT_EQ(f[15], "  ZEVRO=-1,");
    EXPECT_EQ(f[16], "  BLQT=  12.500000,");
    EXPECT_EQ(f[20], "  SMTR=0,THTR=  -0.400000,RMOD=   0.500000,MAXBIAS=   0.500000,IQM=  16,$");
    EXPECT_FALSE(std::filesystem::exists("GRAPH/SERIES/XLIN.T"));
    common::LineBuffer in = common::LineBuffer::from_text(dir.read("NERFA.ITR"));
    const NerfaSeries s = read_as_nerfa(in);
    EXPECT_EQ(s.block, common::BlockResult::read);
    EXPECT_EQ(s.keys.ZEVRO, -1);
    EXPECT_EQ(s.keys.PG, 0);
}

TEST_F(HandoverFile, CoefficientRecordsOfNerfaTwo) {
    // (0,1,2)(1,1,1): PHI absent, so INIT is followed by BPHI; TH of two
    // coefficients; BTH -0.999 lies beyond 0.98 XL and is put on the bound XL
    // (the coefficient -0.99), also in XPAR.
    SERIESID.NERFA = 2;
    ModelDims& md = MODELDIMS;
    md.P = 0, md.BP = 1, md.Q = 2, md.BQ = 1, md.NPBP = 1, md.NQBQ = 3;
    md.NREGCOL = 1, md.ITRAD = 0, md.IEAST = 0;
    OUTLIERS.NOUTL = 0;
    X.fill(0.0);
    X(1) = -0.3, X(2) = -0.5, X(3) = 0.06, X(4) = -0.999, X(5) = 7.0;
    run();
    const Lines f = file();
    const Lines model(f.begin() + 12, f.begin() + 20);
    const Lines expected = {
        " $INPUT D=1,BD=1,P=0,BP=1,Q=2,BQ=1,",
        "  LAM=1,IMEAN=1,PG=1,ITER=0,MQ= 4,",
        "  MODEL=0,",
        " INIT=2,",
        " BPHI(1)=   -0.300000,",
        " TH(1)=   -0.500000,",
        " TH(2)=    0.060000,",
        " BTH(1)=   -0.990000,",
    };
    EXPECT_EQ(model, expected);
    EXPECT_EQ(X(4), -0.99);
    common::LineBuffer in = common::LineBuffer::from_text(dir.read("NERFA.ITR"));
    const NerfaSeries s = read_as_nerfa(in);
    ASSERT_EQ(s.block, common::BlockResult::read);
    EXPECT_EQ(s.keys.BPHI(1), -0.3);
    EXPECT_EQ(s.keys.TH(2), 0.06);
    EXPECT_EQ(s.keys.BTH(1), -0.99);
}

TEST_F(HandoverFile, NerfaTwoWithAPolynomialTooLongGoesOverAsNerfaOne) {
    SERIESID.NERFA = 2;
    ModelDims& md = MODELDIMS;
    md.P = 4, md.BP = 0, md.Q = 1, md.BQ = 1, md.NPBP = 4, md.NQBQ = 2;
    md.NREGCOL = 1, md.ITRAD = 0, md.IEAST = 0;
    OUTLIERS.NOUTL = 0;
    X.fill(0.0);
    const double x[] = {-0.2, 0.1, -0.05, 0.02, -0.4, -0.6, 7.0};
    for (int i = 1; i <= 7; ++i) X(i) = x[i - 1];
    run();
    const Lines f = file();
    EXPECT_EQ(f[12], " $INPUT D=1,BD=1,P=4,BP=0,Q=1,BQ=1,");
    EXPECT_EQ(f[14], "  MODEL=0,");
    EXPECT_EQ(f[15], "  ZEVRO=-1,");
    for (const auto& r : f) EXPECT_EQ(r.find("INIT"), std::string::npos);
    for (int i = 1; i <= 7; ++i) EXPECT_EQ(X(i), x[i - 1]);
    const Lines lst = cap.listing();
    const Lines report = {"", " NERFA=2 HANDS OVER AT MOST 3 COEFFICIENTS IN EACH POLYNOMIAL", " NERFA CHANGED TO: 1"};
    ASSERT_GE(lst.size(), 3u);
    EXPECT_EQ(Lines(lst.begin(), lst.begin() + 3), report);
    EXPECT_EQ(SERIESID.NERFA, 2);
}

TEST_F(HandoverFile, RealsWiderThanTheirFieldsAreWrittenInFull) {
    // HS = 1e4 does not fit F11.6 and a
    // first observation of 2e9 not F18.8 (effect rows of one AO at 3,
    // coefficient X(NPBP + NQBQ + 2) = X(14)). Each is written in free layout
    // (17 significant digits, one decimal point) where asterisks would stand,
    // and NERFA's own readers take the block and the effect rows back with
    // the values given. Expected texts written out by hand.
    ModelDims& md = MODELDIMS;
    md.NREGCOL = 2, md.ITRAD = 0, md.IEAST = 0;
    OUTLIERS.NOUTL = 1;
    OUTLIERS.ITYPE(1) = "AO", OUTLIERS.IOBS(1) = 3;
    for (int t = 1; t <= 18; ++t) REGMAT(t, 3) = t == 3 ? 1.0 : 0.0;
    SERIESID.XORIG(1) = 2e9;
    PASSONKEYS.HS = 1e4;
    X.fill(0.0);
    X(14) = 5.0;
    run();
    const Lines f = file();
    auto has = [&](const std::string& line) { return std::find(f.begin(), f.end(), line) != f.end(); };
    EXPECT_TRUE(has("  HS=10000.000000000000,CRMEAN= 0,EPSPHI=   2.000000,"));
    const std::string first_row = f[23];
    EXPECT_EQ(first_row.substr(0, 20), " 2000000000.0000000 ");
    EXPECT_EQ(first_row.find('*'), std::string::npos);
    for (const std::string& l : cap.listing()) EXPECT_EQ(l.find("TOO WIDE"), std::string::npos) << l;  // no warning
    common::LineBuffer in = common::LineBuffer::from_text(dir.read("NERFA.ITR"));
    const NerfaSeries s = read_as_nerfa(in);
    ASSERT_EQ(s.block, common::BlockResult::read);
    EXPECT_EQ(s.keys.HS, 1e4);
    ASSERT_GE(s.rows.size(), 5u);
    EXPECT_EQ(s.rows[0], 2e9);
}

TEST_F(HandoverFile, IntegersWiderThanTheirFieldsAreWrittenInFull) {
    // Orders of two digits (P and Q 12, the largest that ZEVRO takes) and the
    // keys that ZEVRO passes on to NERFA unchecked, at values wider than their
    // fields: each keeps the field's width when it fits and takes the digits
    // it needs otherwise, so that NERFA reads the block back with the values
    // given (and refuses the model with its own checks). The records are
    // those of the layouts with each value written out by hand.
    ModelDims& md = MODELDIMS;
    md.P = 12, md.Q = 12, md.NPBP = 12, md.NQBQ = 13;
    md.NREGCOL = 1, md.ITRAD = 0, md.IEAST = 0;
    OUTLIERS.NOUTL = 0;
    PassOnKeys& pk = PASSONKEYS;
    pk.CRMEAN = -100, pk.IOUTSAVE = 10, pk.QMAX = 100, pk.NOADMISS = -10, pk.BIAS = 2147483647, pk.SMTR = -1;
    X.fill(0.0);
    run();
    const Lines f = file();
    auto has = [&](const std::string& line) { return std::find(f.begin(), f.end(), line) != f.end(); };
    EXPECT_TRUE(has(" $INPUT D=1,BD=1,P=12,BP=0,Q=12,BQ=1,"));
    EXPECT_TRUE(has("  HS=   1.500000,CRMEAN=-100,EPSPHI=   2.000000,"));
    EXPECT_TRUE(has("  OUT=10,RSA=0,QMAX=100,NOADMISS=-10,BIAS=2147483647,"));
    EXPECT_TRUE(has("  SMTR=-1,THTR=  -0.400000,RMOD=   0.500000,MAXBIAS=   0.500000,IQM=  16,$"));
    EXPECT_TRUE(cap.listing().empty()) << "no field is reported";
    common::LineBuffer in = common::LineBuffer::from_text(dir.read("NERFA.ITR"));
    const NerfaSeries s = read_as_nerfa(in);
    ASSERT_EQ(s.block, common::BlockResult::read);
    EXPECT_EQ(s.keys.P, 12);
    EXPECT_EQ(s.keys.Q, 12);
    EXPECT_EQ(s.keys.CRMEAN, -100.0);
    EXPECT_EQ(s.keys.OUT, 10);
    EXPECT_EQ(s.keys.QMAX, 100);
    EXPECT_EQ(s.keys.NOADMISS, -10);
    EXPECT_EQ(s.keys.BIAS, 2147483647);
    EXPECT_EQ(s.keys.SMTR, -1);
}

TEST_F(HandoverFile, SeriesAndModelsOfARunFollowOneAnother) {
    // ITER 1: the driver's file set-up keeps unit 10 open; the first model
    // writes the series records and its block, the second model its block
    // only; the file stays open for the run.
    ASSERT_EQ(common::units().open_file(10, "NERFA.ITR", false), 0);
    SERIESID.ITER = 1;
    run();
    SERIESID.ISERIE = 2;
    MODELDIMS.P = 0, MODELDIMS.NPBP = 0;
    for (int i = 1; i <= 8; ++i) X(i) = X(i + 1);
    run();
    EXPECT_TRUE(common::units().is_open(10));
    common::units().close(10);
    common::LineBuffer in = common::LineBuffer::from_text(dir.read("NERFA.ITR"));
    const NerfaSeries first = read_as_nerfa(in);
    ASSERT_EQ(first.block, common::BlockResult::read);
    EXPECT_EQ(first.keys.ITER, 1);
    EXPECT_EQ(first.keys.P, 1);
    const NerfaSeries second = read_as_nerfa(in, false, 10);
    ASSERT_EQ(second.block, common::BlockResult::read);
    EXPECT_EQ(second.keys.ITER, 1);
    EXPECT_EQ(second.keys.P, 0);
    EXPECT_EQ(second.keys.BLQT, 0.0);  // written once, by the first model
    ASSERT_EQ(second.rows.size(), 90u);
    EXPECT_EQ(second.rows[5 * 2 + 2], 5.0);
    std::string rest;
    EXPECT_FALSE(in.next_line(rest));
}

TEST_F(HandoverFile, KeyedValuesAsNerfaTakesThem) {
    // Each case: ITER, RSA, INIC given as -1, OUT after the presets, MQ, and
    // the expected ITER, RSA, OUT and IQM in the block. ITER 2 is written as
    // 3; RSA above 2 as 0 unless INIC was -1 (then 1); OUT 3 as 2; IQM 24 for
    // MQ 12, 4 MQ for MQ 2, 3, 4, 6, 8 for MQ 1, the key itself otherwise.
    struct Case { int iter, rsa, inicneg, out, mq, iqm_key; int e_iter, e_rsa, e_out, e_iqm; };
    const Case cases[] = {
        {2, 5, 1, 3, 12, 999, 3, 1, 2, 24},
        {3, 4, 9999, 1, 4, 999, 3, 0, 1, 16},
        {3, 2, 9999, 0, 1, 999, 3, 2, 0, 8},
        {3, 1, 9999, 2, 6, 999, 3, 1, 2, 24},
        {3, 0, 9999, 0, 5, 30, 3, 0, 0, 30},
    };
    MODELDIMS.NREGCOL = 1, MODELDIMS.ITRAD = 0, MODELDIMS.IEAST = 0;
    OUTLIERS.NOUTL = 0;
    for (const Case& c : cases) {
        std::filesystem::remove("NERFA.ITR");
        ASSERT_EQ(common::units().open_file(10, "NERFA.ITR", false), 0);
        SERIESID.ITER = c.iter;
        PASSONKEYS.RSA = c.rsa;
        PASSONKEYS.INICNEG = c.inicneg;
        PASSONKEYS.IOUTSAVE = c.out;
        DIFFSPEC.MQ = c.mq;
        AUTOSET.IQM = c.iqm_key;
        run();
        common::units().close(10);
        common::LineBuffer in = common::LineBuffer::from_text(dir.read("NERFA.ITR"));
        const NerfaSeries s = read_as_nerfa(in);
        ASSERT_EQ(s.block, common::BlockResult::read) << c.iter << " " << c.mq;
        EXPECT_EQ(s.keys.ITER, c.e_iter);
        EXPECT_EQ(s.keys.RSA, c.e_rsa);
        EXPECT_EQ(s.keys.OUT, c.e_out);
        EXPECT_EQ(s.keys.IQM, c.e_iqm);
        EXPECT_EQ(AUTOSET.IQM, c.e_iqm);
        EXPECT_EQ(PASSONKEYS.RSA, c.rsa);  // the key itself keeps its value
        EXPECT_EQ(PASSONKEYS.IOUTSAVE, c.out == 3 ? 2 : c.out);
    }
}

TEST_F(HandoverFile, MissingObservationsAsRegressorsAreInterpolated) {
    // INTERP 2 with one missing observation (t = 5) as a regressor in column
    // 3 (coefficient 2.5): INTERP=1 and the series column is the working
    // series less that effect; the linear series removes it as well.
    ModelDims& md = MODELDIMS;
    md.INTERP = 2, md.IMISSR = 1, md.NMISSR = 1;
    md.ITRAD = 0, md.IEAST = 0, md.NREGCOL = 4;  // mean, missing, AO, LS
    REGMAT.fill(0.0);
    for (int t = 1; t <= 18; ++t) {
        REGMAT(t, 2) = 1.0;
        REGMAT(t, 3) = t == 5 ? 1.0 : 0.0;
        REGMAT(t, 4) = t == 3 ? 1.0 : 0.0;
        REGMAT(t, 5) = t >= 6 ? 1.0 : 0.0;
    }
    for (int t = 1; t <= 10; ++t) REGMAT(t, 1) = 100.0 + t;
    X.fill(0.0);
    // mean 7 (X(4)), missing 2.5 (X(5)), AO 5 (X(6)), LS -4 (X(7))
    X(1) = -0.5, X(2) = -0.4, X(3) = -0.6, X(4) = 7.0, X(5) = 2.5, X(6) = 5.0, X(7) = -4.0;
    run();
    const Lines f = file();
    // lin(t) = 100 + t - 2.5 m(t) - 5 ao(t) + 4 ls(t)
    const double lin[] = {101, 102, 98, 104, 102.5, 110, 111, 112, 113, 114};
    for (int t = 1; t <= 10; ++t) EXPECT_EQ(std::stod(f[static_cast<std::size_t>(t) + 1]), lin[t - 1]) << t;
    EXPECT_EQ(f[16], "  INTERP=1,");
    EXPECT_EQ(f[17], "  NOUTR=1,NOUIR=1,NEAST=0,NPATD=0,NPAREG=0,");
    EXPECT_EQ(f[23], row({101, 0, 0, 0, 0}));
    EXPECT_EQ(f[27], row({102.5, 0, 0, 0, 0}));  // 105 less the missing-observation effect
}

TEST_F(HandoverFile, NerfaZeroWritesNothingAndThreeIsLikeOne) {
    SERIESID.NERFA = 0;
    run();
    EXPECT_FALSE(std::filesystem::exists("NERFA.ITR"));
    EXPECT_EQ(ERRTEST.BLQT, 12.5);  // not written, so kept

    SERIESID.NERFA = 3;
    run();
    const Lines f = file();
    EXPECT_EQ(f[14], "  MODEL=0,");
    EXPECT_EQ(f[15], "  ZEVRO=1,");
}

TEST_F(HandoverFile, AnEffectBeyondTheLargestDoubleRefusesTheSeriesBeforeAnyRecord) {
    // The model of LogsHandTheEffectsOverAsFactors with the coefficient 5E13: its effect
    // exp(5E13) from t = 3 is beyond the largest double (e^709.78, IEEE 754),
    // so the effect rows cannot be given. The series is refused, and
    // NERFA.ITR gets no record of it.
    logs_with_one_level_shift();
    REGMAT.fill(0.0);
    for (int t = 1; t <= 4; ++t) REGMAT(t, 1) = 1.0, SERIESID.XORIG(t) = 2.5;
    for (int t = 3; t <= 12; ++t) REGMAT(t, 2) = 1.0;
    X.fill(0.0);
    X(1) = -0.4, X(2) = -0.6, X(3) = 5e13;
    std::string reason = refusal_reason([&] { run(); });
    // The linear series removes the LS: 1 - 5E13 at t = 3, whose exponential
    // is 0 (finite); the effect of column 2 itself, exp(5E13), is not.
    EXPECT_EQ(reason, "THE EFFECT OF REGRESSION COLUMN 1 AT OBSERVATION 3 IS NOT FINITE IN LEVELS: THE REGRESSION IS "
                      "NOT DETERMINED BY THE DATA");
    common::units().close_all();
    EXPECT_EQ(file(), Lines{});
}

}  // namespace
}  // namespace zevro
