// Every INPUT key of NERFA at its documented default, read back from the
// cells of the run (the shared blocks and the driver's cells) after the
// driver's reset and an empty block and from the key echo of the listing,
// and every key's type and size as the block reader takes them. The expected values are the documented defaults,
// written here by hand; none is taken from the code. XL's default is 0.99 in
// single precision: numpy, float(np.float32(0.99)) = 0.9900000095367432.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <functional>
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
#include "tests/support/run_program.hpp"
#include "tests/support/temp_folder.hpp"

namespace nerfa {
namespace {

// A 4-byte integer (integer form only), an 8-byte real, or an array of 3 reals.
enum class Kind { integer, real, reals3 };

struct Key {
    const char* name;
    Kind kind;
    double expected;                  // every element of an array
    std::function<double(int)> cell;  // the value the run holds (element i of an array)
};

// The 58 keys in block order with their documented defaults and the cells
// that hold them.
std::vector<Key> key_table() {
    using K = Kind;
    ModelSpec& m = MODELSPEC;
    RunKeys& r = RUNKEYS;
    SeriesInfo& s = SERIESINFO;
    DriverState& d = DRIVER;
    return {
        {"TYPE", K::integer, 0, [&](int) { return m.TYPE; }},
        {"INIT", K::integer, 0, [&](int) { return m.INIT; }},
        {"LAM", K::integer, 0, [&](int) { return r.LAM; }},
        {"IMEAN", K::integer, 1, [&](int) { return m.IMEAN; }},
        {"P", K::integer, 0, [&](int) { return m.P; }},
        {"D", K::integer, 1, [&](int) { return m.D; }},
        {"Q", K::integer, 1, [&](int) { return m.Q; }},
        {"BP", K::integer, 0, [&](int) { return m.BP; }},
        {"BD", K::integer, 1, [&](int) { return m.BD; }},
        {"BQ", K::integer, 1, [&](int) { return m.BQ; }},
        {"SQG", K::integer, 1, [&](int) { return r.SQG; }},
        {"MQ", K::integer, 12, [&](int) { return s.MQ; }},
        {"PHI", K::reals3, 0.0, [&](int i) { return m.PHI(i); }},
        {"TH", K::reals3, 0.0, [&](int i) { return m.TH(i); }},
        {"BPHI", K::reals3, 0.0, [&](int i) { return m.BPHI(i); }},
        {"BTH", K::reals3, 0.0, [&](int i) { return m.BTH(i); }},
        {"L", K::integer, -1, [&](int) { return r.L; }},
        {"SEK", K::real, 3.0, [&](int) { return r.SEK; }},
        {"M", K::integer, 36, [&](int) { return s.M; }},
        {"IQM", K::integer, 999, [&](int) { return d.IQM; }},
        {"NDEC", K::integer, 2, [&](int) { return r.NDEC; }},
        {"MAXIT", K::integer, 20, [&](int) { return d.MAXIT; }},
        {"EPSIV", K::real, 0.001, [&](int) { return d.EPSIV; }},
        {"EPSPHI", K::real, 2.0, [&](int) { return r.EPSPHI; }},
        {"FH", K::integer, 8, [&](int) { return d.FH; }},
        {"NOSERIE", K::integer, 0, [&](int) { return d.NOSERIE; }},
        {"PG", K::integer, 0, [&](int) { return r.PG; }},
        {"NDEC1", K::integer, 3, [&](int) { return d.NDEC1; }},
        {"NANNUA", K::integer, 0, [&](int) { return r.NANNUA; }},
        {"HS", K::real, 1.5, [&](int) { return d.HS; }},
        {"TA", K::real, 100.0, [&](int) { return d.TA; }},
        {"XL", K::real, 0.9900000095367432, [](int) { return DIFFSERIES.XL; }},
        {"UR", K::real, 1.0, [&](int) { return d.UR; }},
        {"OUT", K::integer, 0, [&](int) { return r.OUT; }},
        {"SEAS", K::integer, 1, [&](int) { return d.SEAS; }},
        {"NOADMISS", K::integer, 0, [&](int) { return r.NOADMISS; }},
        {"CRMEAN", K::real, 0.0, [&](int) { return d.CRMEAN; }},
        {"ITER", K::integer, 0, [&](int) { return r.ITER; }},
        {"BIAS", K::integer, 1, [&](int) { return r.BIAS; }},
        {"ZEVRO", K::integer, 999, [&](int) { return s.ZEVRO; }},
        {"MODEL", K::integer, 0, [&](int) { return d.MODEL; }},
        {"NOUTR", K::integer, 0, [&](int) { return s.NOUTR; }},
        {"NOUIR", K::integer, 0, [&](int) { return s.NOUIR; }},
        {"NEAST", K::integer, 0, [&](int) { return s.NEAST; }},
        {"NPATD", K::integer, 0, [&](int) { return s.NPATD; }},
        {"NPAREG", K::integer, 0, [&](int) { return s.NPAREG; }},
        {"INTERP", K::integer, 0, [&](int) { return d.INTERP; }},
        {"RSA", K::integer, 0, [&](int) { return r.RSA; }},
        {"QMAX", K::integer, 50, [&](int) { return d.QMAX; }},
        {"RMOD", K::real, 0.5, [&](int) { return r.RMOD; }},
        {"MAXBIAS", K::real, 0.5, [&](int) { return r.MAXBIAS; }},
        {"SMTR", K::integer, 0, [&](int) { return d.SMTR; }},
        {"THTR", K::real, -0.4, [&](int) { return d.THTR; }},
        {"HAR", K::integer, 0, [&](int) { return r.HAR; }},
        {"FORTR", K::integer, 1, [&](int) { return r.FORTR; }},
        {"BLQT", K::real, 0.0, [&](int) { return d.BLQT; }},
        {"TMU", K::real, 0.0, [&](int) { return d.TMU; }},
        {"CENTERIR", K::integer, 0, [&](int) { return d.CENTERIR; }},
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
    const std::vector<Key> table = key_table();
    InputKeys k;
    const auto program = input_key_table(k);
    ASSERT_EQ(table.size(), 58u);
    ASSERT_EQ(program.size(), table.size());
    for (std::size_t i = 0; i < table.size(); ++i) EXPECT_STREQ(program[i].name, table[i].name) << i;
}

TEST_F(NerfaKeyDefaults, AnEmptyBlockLeavesEveryKeyAtItsDocumentedDefault) {
    ASSERT_EQ(read(" $INPUT $"), 0);
    for (const Key& key : key_table()) {
        if (key.kind == Kind::reals3) {
            for (int i = 1; i <= 3; ++i) EXPECT_EQ(key.cell(i), key.expected) << key.name << "(" << i << ")";
        } else {
            EXPECT_EQ(key.cell(0), key.expected) << key.name;
        }
    }
}

TEST_F(NerfaKeyDefaults, TheResetKeepsIterOnlyWhenItIs1Or3) {
    const struct { int before, after; } cases[] = {{0, 0}, {1, 1}, {2, 0}, {3, 3}, {5, 0}, {-1, 0}};
    for (const auto& c : cases) {
        ASSERT_EQ(read(" $INPUT $", c.before), 0);
        EXPECT_EQ(RUNKEYS.ITER, c.after) << c.before;
    }
}

// The type of each key as the reader takes it: an integer key refuses a
// real form (status 1, no key changes) and holds a value beyond 2 bytes; a
// real key holds 1.5; a coefficient array has elements 1 to 3 and no 4th.
TEST_F(NerfaKeyDefaults, EveryKeyIsReadAsItsDocumentedType) {
    for (const Key& key : key_table()) {
        SCOPED_TRACE(key.name);
        const std::string name = key.name;
        switch (key.kind) {
        case Kind::integer:
            ASSERT_EQ(read(" $INPUT " + name + "=100000 $"), 0);
            EXPECT_EQ(key.cell(0), 100000.0);
            EXPECT_EQ(read(" $INPUT " + name + "=1.5 $"), 1);
            EXPECT_EQ(key.cell(0), key.expected);
            break;
        case Kind::real:
            ASSERT_EQ(read(" $INPUT " + name + "=1.5 $"), 0);
            EXPECT_EQ(key.cell(0), 1.5);
            break;
        case Kind::reals3:
            ASSERT_EQ(read(" $INPUT " + name + "(3)=1.5 $"), 0);
            EXPECT_EQ(key.cell(3), 1.5);
            EXPECT_EQ(key.cell(2), key.expected);
            EXPECT_EQ(read(" $INPUT " + name + "(4)=1.5 $"), 1);
            break;
        }
    }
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
