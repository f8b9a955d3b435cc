// Every INPUT key of ZEVRO at its documented default, read back from the
// cells that the program uses after an empty block has been read (the
// driver's keys and the members of the shared records), and every key's type
// and size as the block reader takes them. The expected values are the
// documented defaults, written here by hand; none is taken from the code.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "common/units.hpp"
#include "tests/support/input_file.hpp"
#include "tests/support/temp_folder.hpp"
#include "zevro/blocks/model.hpp"
#include "zevro/blocks/reset_blocks.hpp"
#include "zevro/blocks/run_state.hpp"
#include "zevro/blocks/series.hpp"
#include "zevro/control/input_keys.hpp"

namespace zevro {
namespace {

// How the block notation takes a key: a 4-byte integer (an integer form
// only), an 8-byte real, a real kept truncated in an integer, or an array of
// 64 reals or 64 2-byte integers.
enum class Kind { integer, real, real_kept_integer, reals64, shorts64 };

struct Key {
    const char* name;
    Kind kind;
    double expected;                  // every element of an array
    std::function<double(int)> cell;  // the value the program holds (element i of an array)
};

// The length of the series of the block: VA is 3.5 for 51 to 250
// observations and INT2 is the length itself.
constexpr int kNZ = 120;

InputKeys& keys() { return DRIVER.keys; }

// The 83 keys in the order of the saved copy, each with its documented
// default and the cell that holds it.
std::vector<Key> key_table() {
    using K = Kind;
    InputKeys& k = keys();
    ModelDims& md = MODELDIMS;
    return {
        {"LAM", K::integer, 0, [&](int) { return k.LAM; }},
        {"IMEAN", K::integer, 1, [&](int) { return md.IMEAN; }},
        {"D", K::integer, 1, [&](int) { return k.D; }},
        {"BD", K::integer, 1, [&](int) { return k.BD; }},
        {"P", K::integer, 0, [&](int) { return k.P; }},
        {"BP", K::integer, 0, [&](int) { return k.BP; }},
        {"Q", K::integer, 1, [&](int) { return k.Q; }},
        {"BQ", K::integer, 1, [&](int) { return k.BQ; }},
        {"PG", K::integer, 0, [&](int) { return k.PG; }},
        {"MQ", K::integer, 12, [&](int) { return k.MQ; }},
        {"INIT", K::integer, 0, [&](int) { return k.INIT; }},
        {"IREG", K::integer, 0, [&](int) { return md.IREG; }},
        {"ITRAD", K::integer, 0, [&](int) { return md.ITRAD; }},
        {"IEAST", K::integer, 0, [&](int) { return md.IEAST; }},
        {"IDUR", K::integer, 0, [&](int) { return k.IDUR; }},
        {"M", K::integer, 36, [&](int) { return k.M; }},
        {"INCON", K::integer, 0, [](int) { return ESTSWITCH.INCON; }},
        {"NBACK", K::integer, 0, [](int) { return SERIESBLK.NBACK; }},
        {"NPRED", K::integer, 0, [](int) { return SERIESBLK.NPRED; }},
        {"INTERP", K::integer, 2, [&](int) { return md.INTERP; }},
        {"NERFA", K::integer, 0, [](int) { return SERIESID.NERFA; }},
        {"TH", K::reals64, -0.1, [&](int i) { return k.TH(i); }},
        {"BTH", K::reals64, -0.1, [&](int i) { return k.BTH(i); }},
        {"PHI", K::reals64, -0.1, [&](int i) { return k.PHI(i); }},
        {"BPHI", K::reals64, -0.1, [&](int i) { return k.BPHI(i); }},
        {"VA", K::real, 3.5, [&](int) { return k.VA; }},
        {"IFILT", K::integer, 2, [](int) { return ESTSWITCH.IFILT; }},
        {"RG", K::reals64, 0.1, [&](int i) { return k.RG(i); }},
        {"IDENSC", K::integer, 1, [&](int) { return md.IDENSC; }},
        {"IROOT", K::integer, 2, [&](int) { return md.IROOT; }},
        {"IQM", K::integer, 24, [](int) { return AUTOSET.IQM; }},
        {"IGRBAR", K::integer, 0, [&](int) { return k.IGRBAR; }},
        {"INIC", K::integer, 9999, [&](int) { return k.INIC; }},
        {"TOL", K::real, 0.0001, [&](int) { return k.TOL; }},
        {"ICONCE", K::integer, 1, [&](int) { return md.ICONCE; }},
        {"ICDET", K::integer, 1, [](int) { return DIFFSPEC.ICDET; }},
        {"IATIP", K::integer, 0, [&](int) { return k.IATIP; }},
        {"IMVX", K::integer, 0, [&](int) { return k.IMVX; }},
        {"IDIF", K::integer, 0, [&](int) { return k.IDIF; }},
        {"JPR", K::shorts64, 0, [&](int i) { return k.JPR(i); }},
        {"JPS", K::shorts64, 0, [&](int i) { return k.JPS(i); }},
        {"JQR", K::shorts64, 0, [&](int i) { return k.JQR(i); }},
        {"JQS", K::shorts64, 0, [&](int i) { return k.JQS(i); }},
        // No default: 0 at the start of the run, and the defaults leave it
        // as it is (see ItersValueIsNotReset).
        {"ITER", K::integer, 0, [](int) { return SERIESID.ITER; }},
        {"UB1", K::real, 0.97, [](int) { return AUTOSET.UB1; }},
        {"UB2", K::real, 0.88, [](int) { return AUTOSET.UB2; }},
        {"UBP", K::real, 0.96, [](int) { return AUTOSET.UBP; }},
        {"PC", K::real, 0.14286, [](int) { return AUTOSET.PC; }},
        {"FCT", K::real, 1.0126582278481011, [](int) { return AUTOSET.FCT; }},
        {"CANCEL", K::real, 0.1, [](int) { return AUTOSET.CANCEL; }},
        {"AIO", K::integer, 2, [](int) { return AUTOSET.AIO; }},
        {"XL", K::real, 0.98, [](int) { return AUTOSET.XL; }},
        {"UR", K::real, 1.0, [](int) { return AUTOSET.UR; }},
        {"OUT", K::integer, 0, [&](int) { return md.IOUT; }},
        {"NBAL", K::integer, 1, [](int) { return OUTLOPTS.NBAL; }},
        {"FULL", K::integer, 0, [&](int) { return k.FULL; }},
        {"INT1", K::integer, 1, [](int) { return OUTLOPTS.INT1; }},
        {"INT2", K::integer, kNZ, [](int) { return OUTLOPTS.INT2; }},
        {"RSA", K::integer, 0, [](int) { return PASSONKEYS.RSA; }},
        {"QMAX", K::integer, 50, [](int) { return PASSONKEYS.QMAX; }},
        {"TSIG", K::real, 1.0, [](int) { return CHECKSET.TSIG; }},
        {"AGGR", K::integer, 0, [](int) { return CHECKSET.AGGR; }},
        {"DVA", K::real, 0.0, [&](int) { return k.DVA; }},
        {"LOGN", K::integer, 1, [](int) { return CHECKSET.LOGN; }},
        {"PCR", K::real, 0.95, [](int) { return CHECKSET.PCR; }},
        {"ISTDV", K::integer, 0, [](int) { return OUTLOPTS.ISTDV; }},
        {"DELTATC", K::real, 0.7, [](int) { return OUTLOPTS.DELTATC; }},
        {"NOADMISS", K::integer, 1, [](int) { return PASSONKEYS.NOADMISS; }},
        {"BIAS", K::integer, 1, [](int) { return PASSONKEYS.BIAS; }},
        {"HS", K::real, 1.5, [](int) { return PASSONKEYS.HS; }},
        {"CRMEAN", K::integer, 0, [](int) { return PASSONKEYS.CRMEAN; }},
        {"EPSPHI", K::real, 2.0, [](int) { return PASSONKEYS.EPSPHI; }},
        {"SMTR", K::real_kept_integer, 0, [](int) { return PASSONKEYS.SMTR; }},
        {"THTR", K::real, -0.4, [](int) { return PASSONKEYS.THTR; }},
        {"RMOD", K::real, 0.5, [](int) { return PASSONKEYS.RMOD; }},
        {"MAXBIAS", K::real, 0.5, [](int) { return PASSONKEYS.MAXBIAS; }},
        {"INTD1", K::integer, 1, [&](int) { return k.INTD1; }},
        {"INTD2", K::integer, -1, [&](int) { return k.INTD2; }},
        {"KLUDAR", K::integer, 0, [](int) { return ERRTEST.KLUDAR; }},
        {"K1", K::real, 3.3, [](int) { return ERRTEST.K1; }},
        {"K2", K::real, 4.42, [](int) { return ERRTEST.K2; }},
        {"SENS", K::integer, 1, [](int) { return ERRTEST.SENS; }},
        {"SIMUL", K::integer, 0, [&](int) { return k.SIMUL; }},
    };
}

bool is_array(Kind k) { return k == Kind::reals64 || k == Kind::shorts64; }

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
    const std::vector<Key> table = key_table();
    const auto program = input_key_table(keys());
    ASSERT_EQ(table.size(), 83u);
    ASSERT_EQ(program.size(), table.size());
    for (std::size_t i = 0; i < table.size(); ++i) EXPECT_STREQ(program[i].name, table[i].name) << i;
}

TEST_F(ZevroKeyDefaults, AnEmptyBlockLeavesEveryKeyAtItsDocumentedDefault) {
    ASSERT_EQ(read(" $INPUT $"), 0);
    for (const Key& key : key_table()) {
        if (is_array(key.kind)) {
            for (int i = 1; i <= 64; ++i) EXPECT_EQ(key.cell(i), key.expected) << key.name << "(" << i << ")";
        } else {
            EXPECT_EQ(key.cell(0), key.expected) << key.name;
        }
    }
}

TEST_F(ZevroKeyDefaults, ItersValueIsNotReset) {
    // The defaults leave ITER as the block before left it.
    reset_blocks();
    SERIESID.ITER = 3;
    int status = -1;
    NMLST(keys(), kNZ, 64, 0, status);
    EXPECT_EQ(SERIESID.ITER, 3);
}

// The type of each key as the reader takes it: an integer key refuses a
// real form (the block is unreadable, status 2, and no key changes) and
// holds a value beyond 2 bytes; a real key holds 1.5; SMTR keeps 1.5
// truncated to 1; an array has elements 1 to 64 and no element 65, and a
// 2-byte integer array refuses a real form.
TEST_F(ZevroKeyDefaults, EveryKeyIsReadAsItsDocumentedType) {
    for (const Key& key : key_table()) {
        SCOPED_TRACE(key.name);
        const std::string name = key.name;
        switch (key.kind) {
        case Kind::integer:
            ASSERT_EQ(read(" $INPUT " + name + "=100000 $"), 0);
            EXPECT_EQ(key.cell(0), 100000.0);
            EXPECT_EQ(read(" $INPUT " + name + "=1.5 $"), 2);
            EXPECT_EQ(key.cell(0), key.expected);
            break;
        case Kind::real:
            ASSERT_EQ(read(" $INPUT " + name + "=1.5 $"), 0);
            EXPECT_EQ(key.cell(0), 1.5);
            break;
        case Kind::real_kept_integer:
            ASSERT_EQ(read(" $INPUT " + name + "=1.5 $"), 0);
            EXPECT_EQ(key.cell(0), 1.0);
            break;
        case Kind::reals64:
            ASSERT_EQ(read(" $INPUT " + name + "(64)=1.5 $"), 0);
            EXPECT_EQ(key.cell(64), 1.5);
            EXPECT_EQ(key.cell(63), key.expected);
            EXPECT_EQ(read(" $INPUT " + name + "(65)=1.5 $"), 2);
            break;
        case Kind::shorts64:
            ASSERT_EQ(read(" $INPUT " + name + "(64)=7 $"), 0);
            EXPECT_EQ(key.cell(64), 7.0);
            EXPECT_EQ(key.cell(63), key.expected);
            EXPECT_EQ(read(" $INPUT " + name + "(64)=1.5 $"), 2);
            EXPECT_EQ(read(" $INPUT " + name + "(65)=7 $"), 2);
            break;
        }
    }
}

}  // namespace
}  // namespace zevro
