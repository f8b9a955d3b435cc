// Every INPUT key of NERFA at its documented default, read back from the
// cells of the run (the shared blocks and the driver's cells) after the
// driver's reset and an empty block and from the key echo of the listing,
// and every key's type and size as the block reader takes them. The expected values are the documented defaults,
// written here by hand; none is taken from the code. XL's default is 0.99 in
// single precision: numpy, float(np.float32(0.99)) = 0.9900000095367432.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "common/units.hpp"
#include "nerfa/blocks/driver_state.hpp"
#include "nerfa/blocks/model.hpp"
#include "nerfa/blocks/reset_blocks.hpp"
#include "nerfa/blocks/run.hpp"
#include "nerfa/blocks/series.hpp"
#include "nerfa/control/input_block.hpp"
#include "tests/nerfa/support/input_unit.hpp"
#include "tests/nerfa/support/nerfa_run.hpp"
#include "tests/support/key_table_checks.hpp"
#include "tests/support/run_program.hpp"
#include "tests/support/temp_folder.hpp"

namespace nerfa {
namespace {

using test_support::array_key;
using test_support::DocumentedKey;
using test_support::expect_documented_defaults;
using test_support::expect_documented_types;
using test_support::integer_key;
using test_support::KeyKind;
using test_support::real_key;

// The 58 keys in block order with their documented defaults and the cells
// that hold them.
std::vector<DocumentedKey> key_table() {
    ModelSpec& m = MODELSPEC;
    RunKeys& r = RUNKEYS;
    SeriesInfo& s = SERIESINFO;
    DriverState& d = DRIVER;
    return {
        integer_key("TYPE", 0, [&](int) { return m.TYPE; }),
        integer_key("INIT", 0, [&](int) { return m.INIT; }),
        integer_key("LAM", 0, [&](int) { return r.LAM; }),
        integer_key("IMEAN", 1, [&](int) { return m.IMEAN; }),
        integer_key("P", 0, [&](int) { return m.P; }),
        integer_key("D", 1, [&](int) { return m.D; }),
        integer_key("Q", 1, [&](int) { return m.Q; }),
        integer_key("BP", 0, [&](int) { return m.BP; }),
        integer_key("BD", 1, [&](int) { return m.BD; }),
        integer_key("BQ", 1, [&](int) { return m.BQ; }),
        integer_key("SQG", 1, [&](int) { return r.SQG; }),
        integer_key("MQ", 12, [&](int) { return s.MQ; }),
        array_key("PHI", KeyKind::reals, 3, 0.0, [&](int i) { return m.PHI(i); }),
        array_key("TH", KeyKind::reals, 3, 0.0, [&](int i) { return m.TH(i); }),
        array_key("BPHI", KeyKind::reals, 3, 0.0, [&](int i) { return m.BPHI(i); }),
        array_key("BTH", KeyKind::reals, 3, 0.0, [&](int i) { return m.BTH(i); }),
        integer_key("L", -1, [&](int) { return r.L; }),
        real_key("SEK", 3.0, [&](int) { return r.SEK; }),
        integer_key("M", 36, [&](int) { return s.M; }),
        integer_key("IQM", 999, [&](int) { return d.IQM; }),
        integer_key("NDEC", 2, [&](int) { return r.NDEC; }),
        integer_key("MAXIT", 20, [&](int) { return d.MAXIT; }),
        real_key("EPSIV", 0.001, [&](int) { return d.EPSIV; }),
        real_key("EPSPHI", 2.0, [&](int) { return r.EPSPHI; }),
        integer_key("FH", 8, [&](int) { return d.FH; }),
        integer_key("NOSERIE", 0, [&](int) { return d.NOSERIE; }),
        integer_key("PG", 0, [&](int) { return r.PG; }),
        integer_key("NDEC1", 3, [&](int) { return d.NDEC1; }),
        integer_key("NANNUA", 0, [&](int) { return r.NANNUA; }),
        real_key("HS", 1.5, [&](int) { return d.HS; }),
        real_key("TA", 100.0, [&](int) { return d.TA; }),
        real_key("XL", 0.9900000095367432, [](int) { return DIFFSERIES.XL; }),
        real_key("UR", 1.0, [&](int) { return d.UR; }),
        integer_key("OUT", 0, [&](int) { return r.OUT; }),
        integer_key("SEAS", 1, [&](int) { return d.SEAS; }),
        integer_key("NOADMISS", 0, [&](int) { return r.NOADMISS; }),
        real_key("CRMEAN", 0.0, [&](int) { return d.CRMEAN; }),
        integer_key("ITER", 0, [&](int) { return r.ITER; }),
        integer_key("BIAS", 1, [&](int) { return r.BIAS; }),
        integer_key("ZEVRO", 999, [&](int) { return s.ZEVRO; }),
        integer_key("MODEL", 0, [&](int) { return d.MODEL; }),
        integer_key("NOUTR", 0, [&](int) { return s.NOUTR; }),
        integer_key("NOUIR", 0, [&](int) { return s.NOUIR; }),
        integer_key("NEAST", 0, [&](int) { return s.NEAST; }),
        integer_key("NPATD", 0, [&](int) { return s.NPATD; }),
        integer_key("NPAREG", 0, [&](int) { return s.NPAREG; }),
        integer_key("INTERP", 0, [&](int) { return d.INTERP; }),
        integer_key("RSA", 0, [&](int) { return r.RSA; }),
        integer_key("QMAX", 50, [&](int) { return d.QMAX; }),
        real_key("RMOD", 0.5, [&](int) { return r.RMOD; }),
        real_key("MAXBIAS", 0.5, [&](int) { return r.MAXBIAS; }),
        integer_key("SMTR", 0, [&](int) { return d.SMTR; }),
        real_key("THTR", -0.4, [&](int) { return d.THTR; }),
        integer_key("HAR", 0, [&](int) { return r.HAR; }),
        integer_key("FORTR", 1, [&](int) { return r.FORTR; }),
        real_key("BLQT", 0.0, [&](int) { return d.BLQT; }),
        real_key("TMU", 0.0, [&](int) { return d.TMU; }),
        integer_key("CENTERIR", 0, [&](int) { return d.CENTERIR; }),
    };
}

class NerfaKeyDefaults : public ::testing::Test {
protected:
    void TearDown() override { common::units().close_all(); }

    // A fresh start of the run, the driver's reset of the keys (mode 0),
    // then one block read from the input file (mode 1): the status of the read.
    int read(const std::string& block, int iter_before = 0) {
        reset_blocks();
        RUNKEYS.ITER = iter_before;
        nerfa_test::connect_input(dir, "TITLE\n" + block + "\n");
        int status = -1;
        NMLST(run_key_cells(), 0, status);
        NMLST(run_key_cells(), 1, status);
        return status;
    }

    test_support::TempFolder dir;
};

TEST_F(NerfaKeyDefaults, TheTableHoldsEveryKeyInBlockOrder) {
    const std::vector<DocumentedKey> table = key_table();
    InputKeys k;
    const auto program = input_key_table(k);
    ASSERT_EQ(table.size(), 58u);
    ASSERT_EQ(program.size(), table.size());
    for (std::size_t i = 0; i < table.size(); ++i) EXPECT_STREQ(program[i].name, table[i].name) << i;
}

TEST_F(NerfaKeyDefaults, AnEmptyBlockLeavesEveryKeyAtItsDocumentedDefault) {
    ASSERT_EQ(read(" $INPUT $"), 0);
    expect_documented_defaults(key_table());
}

TEST_F(NerfaKeyDefaults, TheResetKeepsIterOnlyWhenItIs1Or3) {
    const struct { int before, after; } cases[] = {{0, 0}, {1, 1}, {2, 0}, {3, 3}, {5, 0}, {-1, 0}};
    for (const auto& c : cases) {
        ASSERT_EQ(read(" $INPUT $", c.before), 0);
        EXPECT_EQ(RUNKEYS.ITER, c.after) << c.before;
    }
}

// The type and size of each key as the reader takes it; an unreadable block
// gives status 1 and changes no key.
TEST_F(NerfaKeyDefaults, EveryKeyIsReadAsItsDocumentedType) {
    expect_documented_types(key_table(), [this](const std::string& block) { return read(block); }, 1);
}

// The key echo of the listing: a run over a series whose block gives no key
// prints the INPUT PARAMETERS records with the defaults, as the program uses
// them. Expected records: the documented defaults in the record's fields
// (integers I2, IQM I3, reals F8.3; XL 0.99 in single precision shows 0.990),
// formatted here.
TEST(NerfaKeyDefaultsRun, TheListingEchoesTheDocumentedDefaults) {
    struct Field { const char* key; char form; double value; };
    const std::vector<std::vector<Field>> records = {
        {{"BD", 'i', 1}, {"BIAS", 'i', 1}, {"BP", 'i', 0}, {"BQ", 'i', 1}, {"CRMEAN", 'f', 0.0}, {"D", 'i', 1},
         {"EPSIV", 'f', 0.001}},
        {{"EPSPHI", 'f', 2.0}, {"HS", 'f', 1.5}, {"IMEAN", 'i', 1}, {"INIT", 'i', 0}, {"IQM", '3', 999},
         {"LAM", 'i', 0}, {"M", 'i', 36}},
        {{"MAXBIAS", 'f', 0.5}, {"MAXIT", 'i', 20}, {"MQ", 'i', 12}, {"NOADMISS", 'i', 0}, {"P", 'i', 0},
         {"Q", 'i', 1}, {"QMAX", 'i', 50}},
        {{"RMOD", 'f', 0.5}, {"RSA", 'i', 0}, {"SEK", 'f', 3.0}, {"SMTR", 'i', 0}, {"THTR", 'f', -0.4},
         {"TYPE", 'i', 0}},
        {{"XL", 'f', 0.99}},
    };
    std::vector<std::string> want;
    for (const auto& rec : records) {
        std::string line;
        for (const Field& f : rec) {
            char b[32];
            if (f.form == 'f') std::snprintf(b, sizeof b, "%8.3f", f.value);
            else std::snprintf(b, sizeof b, f.form == '3' ? "%3d" : "%2d", static_cast<int>(f.value));
            line += std::string("  ") + f.key + "=" + b;
        }
        want.push_back(line);
    }

    test_support::TempFolder dir;
    nerfa_test::create_nerfa_folders(dir);
    std::string input = "ECHO\n144 1949 1\n";
    for (double x : nerfa_test::airline_values()) input += std::to_string(static_cast<int>(x)) + " ";
    input += "\n $INPUT $\n";
    dir.write("serie", input);
    const auto r = nerfa_test::run_nerfa({});
    ASSERT_EQ(r.status, 0) << r.output;
    const std::vector<std::string> lst = test_support::lines_of(dir.read("OUTPUT/ECHO.NRF"));
    const auto at = std::find(lst.begin(), lst.end(), "  INPUT PARAMETERS");
    ASSERT_NE(at, lst.end());
    ASSERT_GE(std::distance(at, lst.end()), 8L);
    for (std::size_t k = 0; k < want.size(); ++k) EXPECT_EQ(*(at + 3 + static_cast<long>(k)), want[k]) << k;
}

}  // namespace
}  // namespace nerfa
