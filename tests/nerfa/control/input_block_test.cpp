// The INPUT block of NERFA: defaults, all-or-nothing reading, the modes of
// NMLST and the saved copy. Expected values are the defaults and texts of
// the block as tabled by hand; XL's default is 0.99 rounded to single
// precision (numpy: float(np.float32(0.99)) = 0.9900000095367432).
#include "nerfa/control/input_block.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "common/lines.hpp"
#include "nerfa/blocks/driver_state.hpp"
#include "nerfa/blocks/reset_blocks.hpp"
#include "nerfa/blocks/run.hpp"
#include "nerfa/blocks/series.hpp"
#include "tests/nerfa/support/input_unit.hpp"

namespace nerfa {
namespace {

// All 58 values as one block text: equal texts mean equal keys, bit for bit
// (the writer gives every real 17 significant digits).
std::string as_text(InputKeys k) {
    common::LineBuffer out;
    common::write_block(out, "INPUT", input_key_table(k));
    std::string s;
    for (const auto& l : out.lines()) s += l + "\n";
    return s;
}

TEST(NerfaInputBlock, KeysInBlockOrder) {
    InputKeys k;
    const auto table = input_key_table(k);
    const std::vector<std::string> names = {
        "TYPE", "INIT", "LAM", "IMEAN", "P", "D", "Q", "BP", "BD", "BQ", "SQG", "MQ", "PHI", "TH", "BPHI",
        "BTH", "L", "SEK", "M", "IQM", "NDEC", "MAXIT", "EPSIV", "EPSPHI", "FH", "NOSERIE", "PG", "NDEC1",
        "NANNUA", "HS", "TA", "XL", "UR", "OUT", "SEAS", "NOADMISS", "CRMEAN", "ITER", "BIAS", "ZEVRO",
        "MODEL", "NOUTR", "NOUIR", "NEAST", "NPATD", "NPAREG", "INTERP", "RSA", "QMAX", "RMOD", "MAXBIAS",
        "SMTR", "THTR", "HAR", "FORTR", "BLQT", "TMU", "CENTERIR"};
    ASSERT_EQ(table.size(), names.size());
    for (std::size_t i = 0; i < names.size(); ++i) EXPECT_EQ(table[i].name, names[i]) << i;
    EXPECT_EQ(table[12].size, 3);  // PHI
    EXPECT_EQ(table[15].size, 3);  // BTH
}

TEST(NerfaInputBlock, Defaults) {
    InputKeys k;
    k.ITER = 7;
    k.MQ = 4;
    k.XL = 0.5;
    SETDEFAULT(key_cells_of(k));
    EXPECT_EQ(k.XL, 0.9900000095367432);
    EXPECT_EQ(k.MQ, 12);
    EXPECT_EQ(k.ZEVRO, 999);
    EXPECT_EQ(k.IQM, 999);
    EXPECT_EQ(k.L, -1);
    EXPECT_EQ(k.THTR, -0.4);
    EXPECT_EQ(k.EPSIV, 0.001);
    EXPECT_EQ(k.IMEAN, 1);
    EXPECT_EQ(k.D, 1);
    EXPECT_EQ(k.BQ, 1);
    EXPECT_EQ(k.P, 0);
    EXPECT_EQ(k.PHI(1), 0.0);
    EXPECT_EQ(k.ITER, 0);
    InputKeys fresh;
    EXPECT_EQ(as_text(k), as_text(fresh));
}

TEST(NerfaInputBlock, DefaultsKeepOnlyIter1And3) {
    for (const auto& [before, after] : std::vector<std::pair<int, int>>{{0, 0}, {1, 1}, {2, 0}, {3, 3}, {5, 0}, {-1, 0}}) {
        InputKeys k;
        k.ITER = before;
        SETDEFAULT(key_cells_of(k));
        EXPECT_EQ(k.ITER, after) << before;
    }
}

TEST(NerfaInputBlock, ReadsTheBlocksOfTheInputFile) {
    test_support::TempFolder dir;
    nerfa_test::connect_input(dir,
                              " $INPUT $\n"
                              " $INPUT PHI=0.5, CRMEAN= 0, ITER=3 $\n"
                              " $input lam=1,TH(2)=-0.3, bth=2*0.25/\n");
    InputKeys k;
    int status = -1;
    NMLST(key_cells_of(k), 0, status);
    EXPECT_EQ(status, 0);

    // An empty block leaves every key at its default.
    NMLST(key_cells_of(k), 1, status);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(as_text(k), as_text(InputKeys{}));

    // A single value sets the first element only; an integer form of a real key reads.
    NMLST(key_cells_of(k), 1, status);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(k.PHI(1), 0.5);
    EXPECT_EQ(k.PHI(2), 0.0);
    EXPECT_EQ(k.PHI(3), 0.0);
    EXPECT_EQ(k.CRMEAN, 0.0);
    EXPECT_EQ(k.ITER, 3);

    // A key not named keeps the value it had before the call.
    NMLST(key_cells_of(k), 1, status);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(k.LAM, 1);
    EXPECT_EQ(k.PHI(1), 0.5);
    EXPECT_EQ(k.TH(1), 0.0);
    EXPECT_EQ(k.TH(2), -0.3);
    EXPECT_EQ(k.BTH(1), 0.25);
    EXPECT_EQ(k.BTH(2), 0.25);

    // The end of the file: status 1, nothing changed.
    const std::string before = as_text(k);
    NMLST(key_cells_of(k), 1, status);
    EXPECT_EQ(status, 1);
    EXPECT_EQ(as_text(k), before);
    CLOSEINFILE();
}

TEST(NerfaInputBlock, UnreadableBlockChangesNoKey) {
    const std::vector<std::string> blocks = {
        " $INPUT P=2, TH(4)=0.1 $\n",     // a fourth coefficient (an order above 3 from ZEVRO)
        " $INPUT P=2, NOSUCHKEY=1 $\n",   // a key outside the 58
        " $INPUT P=2, MQ=1.5 $\n",        // a real for an integer key
        " $INPUT P=2, XL=0.9x $\n",       // a malformed value
        " $INPUT P=2, PHI=0.1,0.2,0.3,0.4 $\n",  // too many values
        " $INPUT P=2,\n",                 // the block is not closed before the end of the file
    };
    for (const std::string& text : blocks) {
        test_support::TempFolder dir;
        nerfa_test::connect_input(dir, text);
        InputKeys k;
        k.P = 1;
        k.TH(1) = 0.7;
        k.MQ = 4;
        const std::string before = as_text(k);
        int status = -1;
        NMLST(key_cells_of(k), 1, status);
        EXPECT_EQ(status, 1) << text;
        EXPECT_EQ(as_text(k), before) << text;
        CLOSEINFILE();
    }
}

TEST(NerfaInputBlock, SavedCopyRestoresEveryKeyBitForBit) {
    InputKeys k;
    k.ITER = 2;
    k.XL = 0.1 + 0.2;
    k.EPSIV = 1e-300;
    k.TMU = -0.0;
    k.BLQT = 20.111724;
    k.PHI(3) = -1.0 / 3.0;
    k.BTH(1) = 0.483083;
    k.MQ = 4;
    k.ZEVRO = 1;
    k.CENTERIR = 1;
    const std::string saved = as_text(k);
    int status = -1;
    NMLST(key_cells_of(k), 2, status);
    EXPECT_EQ(status, 0);

    NMLST(key_cells_of(k), 0, status);  // defaults drop ITER 2
    EXPECT_EQ(k.ITER, 0);
    k.BTH(1) = 5.0;
    NMLST(key_cells_of(k), 4, status);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(as_text(k), saved);
    EXPECT_TRUE(std::signbit(k.TMU));
    EXPECT_EQ(k.ITER, 2);

    // Restoring again gives the same block.
    k = InputKeys{};
    NMLST(key_cells_of(k), 4, status);
    EXPECT_EQ(as_text(k), saved);

    NMLST(key_cells_of(k), 3, status);
    EXPECT_EQ(status, 0);
    EXPECT_FALSE(common::units().is_open(unit::saved_block));
}

TEST(NerfaInputBlock, UnknownModeOnlySetsTheStatus) {
    InputKeys k;
    k.P = 3;
    const std::string before = as_text(k);
    for (int mode : {5, 7, -1}) {
        int status = 0;
        NMLST(key_cells_of(k), mode, status);
        EXPECT_EQ(status, 1) << mode;
        EXPECT_EQ(as_text(k), before);
    }
}

TEST(NerfaInputBlock, RunCellsAreTheBlockMembers) {
    reset_blocks();
    test_support::TempFolder dir;
    nerfa_test::connect_input(dir,
                              " $INPUT TYPE=1,LAM=1,MQ=4,TH=-0.2,XL=0.95,IQM=12,RSA=2,ZEVRO=1,"
                              "NPATD=1,CENTERIR=1,BLQT=3.5,FH=30,OUT=2 $\n");
    int status = -1;
    NMLST(run_key_cells(), 0, status);
    NMLST(run_key_cells(), 1, status);
    ASSERT_EQ(status, 0);
    EXPECT_EQ(MODELSPEC.TYPE, 1);
    EXPECT_EQ(RUNKEYS.LAM, 1);
    EXPECT_EQ(SERIESINFO.MQ, 4);
    EXPECT_EQ(MODELSPEC.TH(1), -0.2);
    EXPECT_EQ(DIFFSERIES.XL, 0.95);
    EXPECT_EQ(DRIVER.IQM, 12);
    EXPECT_EQ(RUNKEYS.RSA, 2);
    EXPECT_EQ(SERIESINFO.ZEVRO, 1);
    EXPECT_EQ(SERIESINFO.NPATD, 1);
    EXPECT_EQ(DRIVER.CENTERIR, 1);
    EXPECT_EQ(DRIVER.BLQT, 3.5);
    EXPECT_EQ(DRIVER.FH, 30);
    EXPECT_EQ(RUNKEYS.OUT, 2);
    EXPECT_EQ(MODELSPEC.IMEAN, 1);  // the default
    EXPECT_EQ(SERIESINFO.M, 36);
    EXPECT_EQ(RUNKEYS.SEK, 3.0);
    CLOSEINFILE();
}

}  // namespace
}  // namespace nerfa
