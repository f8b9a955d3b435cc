// Every INPUT key of ZEVRO at its documented default, read back from the
// cells that the program uses after an empty block has been read (the
// driver's keys and the members of the shared records), and every key's type
// and size as the block reader takes them. The expected values are the
// documented defaults, written here by hand; none is taken from the code.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/units.hpp"
#include "tests/support/input_file.hpp"
#include "tests/support/key_table_checks.hpp"
#include "tests/support/temp_folder.hpp"
#include "zevro/blocks/model.hpp"
#include "zevro/blocks/reset_blocks.hpp"
#include "zevro/blocks/run_state.hpp"
#include "zevro/blocks/series.hpp"
#include "zevro/control/input_keys.hpp"

namespace zevro {
namespace {

using test_support::array_key;
using test_support::DocumentedKey;
using test_support::expect_documented_defaults;
using test_support::expect_documented_types;
using test_support::integer_key;
using test_support::KeyKind;
using test_support::real_key;

// The length of the series of the block: VA is 3.5 for 51 to 250
// observations and INT2 is the length itself.
constexpr int kNZ = 120;

InputKeys& keys() { return DRIVER.keys; }

// The 83 keys in the order of the saved copy, each with its documented
// default and the cell that holds it.
std::vector<DocumentedKey> key_table() {
    InputKeys& k = keys();
    ModelDims& md = MODELDIMS;
    return {
        integer_key("LAM", 0, [&](int) { return k.LAM; }),
        integer_key("IMEAN", 1, [&](int) { return md.IMEAN; }),
        integer_key("D", 1, [&](int) { return k.D; }),
        integer_key("BD", 1, [&](int) { return k.BD; }),
        integer_key("P", 0, [&](int) { return k.P; }),
        integer_key("BP", 0, [&](int) { return k.BP; }),
        integer_key("Q", 1, [&](int) { return k.Q; }),
        integer_key("BQ", 1, [&](int) { return k.BQ; }),
        integer_key("PG", 0, [&](int) { return k.PG; }),
        integer_key("MQ", 12, [&](int) { return k.MQ; }),
        integer_key("INIT", 0, [&](int) { return k.INIT; }),
        integer_key("IREG", 0, [&](int) { return md.IREG; }),
        integer_key("ITRAD", 0, [&](int) { return md.ITRAD; }),
        integer_key("IEAST", 0, [&](int) { return md.IEAST; }),
        integer_key("IDUR", 0, [&](int) { return k.IDUR; }),
        integer_key("M", 36, [&](int) { return k.M; }),
        integer_key("INCON", 0, [](int) { return ESTSWITCH.INCON; }),
        integer_key("NBACK", 0, [](int) { return SERIESBLK.NBACK; }),
        integer_key("NPRED", 0, [](int) { return SERIESBLK.NPRED; }),
        integer_key("INTERP", 2, [&](int) { return md.INTERP; }),
        integer_key("NERFA", 0, [](int) { return SERIESID.NERFA; }),
        array_key("TH", KeyKind::reals, 64, -0.1, [&](int i) { return k.TH(i); }),
        array_key("BTH", KeyKind::reals, 64, -0.1, [&](int i) { return k.BTH(i); }),
        array_key("PHI", KeyKind::reals, 64, -0.1, [&](int i) { return k.PHI(i); }),
        array_key("BPHI", KeyKind::reals, 64, -0.1, [&](int i) { return k.BPHI(i); }),
        real_key("VA", 3.5, [&](int) { return k.VA; }),
        integer_key("IFILT", 2, [](int) { return ESTSWITCH.IFILT; }),
        array_key("RG", KeyKind::reals, 64, 0.1, [&](int i) { return k.RG(i); }),
        integer_key("IDENSC", 1, [&](int) { return md.IDENSC; }),
        integer_key("IROOT", 2, [&](int) { return md.IROOT; }),
        integer_key("IQM", 24, [](int) { return AUTOSET.IQM; }),
        integer_key("IGRBAR", 0, [&](int) { return k.IGRBAR; }),
        integer_key("INIC", 9999, [&](int) { return k.INIC; }),
        real_key("TOL", 0.0001, [&](int) { return k.TOL; }),
        integer_key("ICONCE", 1, [&](int) { return md.ICONCE; }),
        integer_key("ICDET", 1, [](int) { return DIFFSPEC.ICDET; }),
        integer_key("IATIP", 0, [&](int) { return k.IATIP; }),
        integer_key("IMVX", 0, [&](int) { return k.IMVX; }),
        integer_key("IDIF", 0, [&](int) { return k.IDIF; }),
        array_key("JPR", KeyKind::shorts, 64, 0, [&](int i) { return k.JPR(i); }),
        array_key("JPS", KeyKind::shorts, 64, 0, [&](int i) { return k.JPS(i); }),
        array_key("JQR", KeyKind::shorts, 64, 0, [&](int i) { return k.JQR(i); }),
        array_key("JQS", KeyKind::shorts, 64, 0, [&](int i) { return k.JQS(i); }),
        // No default: 0 at the start of the run, and the defaults leave it
        // as it is (see ItersValueIsNotReset).
        integer_key("ITER", 0, [](int) { return SERIESID.ITER; }),
        real_key("UB1", 0.97, [](int) { return AUTOSET.UB1; }),
        real_key("UB2", 0.88, [](int) { return AUTOSET.UB2; }),
        real_key("UBP", 0.96, [](int) { return AUTOSET.UBP; }),
        real_key("PC", 0.14286, [](int) { return AUTOSET.PC; }),
        real_key("FCT", 1.0126582278481011, [](int) { return AUTOSET.FCT; }),
        real_key("CANCEL", 0.1, [](int) { return AUTOSET.CANCEL; }),
        integer_key("AIO", 2, [](int) { return AUTOSET.AIO; }),
        real_key("XL", 0.98, [](int) { return AUTOSET.XL; }),
        real_key("UR", 1.0, [](int) { return AUTOSET.UR; }),
        integer_key("OUT", 0, [&](int) { return md.IOUT; }),
        integer_key("NBAL", 1, [](int) { return OUTLOPTS.NBAL; }),
        integer_key("FULL", 0, [&](int) { return k.FULL; }),
        integer_key("INT1", 1, [](int) { return OUTLOPTS.INT1; }),
        integer_key("INT2", kNZ, [](int) { return OUTLOPTS.INT2; }),
        integer_key("RSA", 0, [](int) { return PASSONKEYS.RSA; }),
        integer_key("QMAX", 50, [](int) { return PASSONKEYS.QMAX; }),
        real_key("TSIG", 1.0, [](int) { return CHECKSET.TSIG; }),
        integer_key("AGGR", 0, [](int) { return CHECKSET.AGGR; }),
        real_key("DVA", 0.0, [&](int) { return k.DVA; }),
        integer_key("LOGN", 1, [](int) { return CHECKSET.LOGN; }),
        real_key("PCR", 0.95, [](int) { return CHECKSET.PCR; }),
        integer_key("ISTDV", 0, [](int) { return OUTLOPTS.ISTDV; }),
        real_key("DELTATC", 0.7, [](int) { return OUTLOPTS.DELTATC; }),
        integer_key("NOADMISS", 1, [](int) { return PASSONKEYS.NOADMISS; }),
        integer_key("BIAS", 1, [](int) { return PASSONKEYS.BIAS; }),
        real_key("HS", 1.5, [](int) { return PASSONKEYS.HS; }),
        integer_key("CRMEAN", 0, [](int) { return PASSONKEYS.CRMEAN; }),
        real_key("EPSPHI", 2.0, [](int) { return PASSONKEYS.EPSPHI; }),
        {"SMTR", KeyKind::real_kept_integer, 1, 0, [](int) { return PASSONKEYS.SMTR; }, nullptr},
        real_key("THTR", -0.4, [](int) { return PASSONKEYS.THTR; }),
        real_key("RMOD", 0.5, [](int) { return PASSONKEYS.RMOD; }),
        real_key("MAXBIAS", 0.5, [](int) { return PASSONKEYS.MAXBIAS; }),
        integer_key("INTD1", 1, [&](int) { return k.INTD1; }),
        integer_key("INTD2", -1, [&](int) { return k.INTD2; }),
        integer_key("KLUDAR", 0, [](int) { return ERRTEST.KLUDAR; }),
        real_key("K1", 3.3, [](int) { return ERRTEST.K1; }),
        real_key("K2", 4.42, [](int) { return ERRTEST.K2; }),
        integer_key("SENS", 1, [](int) { return ERRTEST.SENS; }),
        integer_key("SIMUL", 0, [&](int) { return k.SIMUL; }),
    };
}

class ZevroKeyDefaults : public ::testing::Test {
protected:
    void TearDown() override { common::units().close_all(); }

    // A fresh start of the run, the defaults, then one block read from the
    // input file as the driver reads it: the status of the read.
    int read(const std::string& block) {
        reset_blocks();
        test_support::connect_input_file(dir, "TITLE\n" + block + "\n");
        int status = -1;
        NMLST(keys(), kNZ, 64, 0, status);
        NMLST(keys(), kNZ, 64, 1, status);
        return status;
    }

    test_support::TempFolder dir;
};

TEST_F(ZevroKeyDefaults, TheTableHoldsEveryKeyInTheOrderOfTheSavedCopy) {
    const std::vector<DocumentedKey> table = key_table();
    const auto program = input_key_table(keys());
    ASSERT_EQ(table.size(), 83u);
    ASSERT_EQ(program.size(), table.size());
    for (std::size_t i = 0; i < table.size(); ++i) EXPECT_STREQ(program[i].name, table[i].name) << i;
}

TEST_F(ZevroKeyDefaults, AnEmptyBlockLeavesEveryKeyAtItsDocumentedDefault) {
    ASSERT_EQ(read(" $INPUT $"), 0);
    expect_documented_defaults(key_table());
}

TEST_F(ZevroKeyDefaults, ItersValueIsNotReset) {
    // The defaults leave ITER as the block before left it.
    reset_blocks();
    SERIESID.ITER = 3;
    int status = -1;
    NMLST(keys(), kNZ, 64, 0, status);
    EXPECT_EQ(SERIESID.ITER, 3);
}

// The type and size of each key as the reader takes it; an unreadable block
// gives status 2 and changes no key.
TEST_F(ZevroKeyDefaults, EveryKeyIsReadAsItsDocumentedType) {
    expect_documented_types(key_table(), [this](const std::string& block) { return read(block); }, 2);
}

}  // namespace
}  // namespace zevro
