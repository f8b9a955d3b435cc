// Every INPUT key of GOLVA at its documented default, read back from the
// driver's keys after the reset (mode 0) and an empty block, and every key's
// type and size as the block reader takes them. The expected values are the
// documented defaults, written here by hand; none is taken from the code.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/units.hpp"
#include "golva/control/input_keys.hpp"
#include "golva/control/reset_blocks.hpp"
#include "tests/support/input_file.hpp"
#include "tests/support/key_table_checks.hpp"
#include "tests/support/temp_folder.hpp"

namespace golva {
namespace {

using test_support::array_key;
using test_support::blank_text_key;
using test_support::DocumentedKey;
using test_support::expect_documented_defaults;
using test_support::expect_documented_types;
using test_support::integer_key;
using test_support::KeyKind;
using test_support::real_key;

InputKeys k;  // the driver's keys

// The 31 keys in the order of the saved copy with their documented defaults.
// LAM and ITER are not reset: at the start of a run both are 0.
std::vector<DocumentedKey> key_table() {
    return {
        integer_key("LAM", 0, [](int) { return k.LAM; }),
        integer_key("D", 1, [](int) { return k.D; }),
        integer_key("BD", 1, [](int) { return k.BD; }),
        integer_key("P", 0, [](int) { return k.P; }),
        integer_key("BP", 0, [](int) { return k.BP; }),
        integer_key("Q", 1, [](int) { return k.Q; }),
        integer_key("BQ", 1, [](int) { return k.BQ; }),
        integer_key("MQ", 1, [](int) { return k.MQ; }),
        integer_key("DI", -1, [](int) { return k.DI; }),
        integer_key("FILTER", 1, [](int) { return k.FILTER; }),
        array_key("DD", KeyKind::reals, 2, 0.0, [](int i) { return k.DD(i); }),
        real_key("XC", 0.0, [](int) { return k.XC; }),
        array_key("TH", KeyKind::reals, 64, -0.1, [](int i) { return k.TH(i); }),
        array_key("BTH", KeyKind::reals, 64, -0.1, [](int i) { return k.BTH(i); }),
        array_key("PHI", KeyKind::reals, 64, -0.1, [](int i) { return k.PHI(i); }),
        array_key("BPHI", KeyKind::reals, 64, -0.1, [](int i) { return k.BPHI(i); }),
        real_key("LAMBDA", 0.0, [](int) { return k.LAMBDA; }),
        real_key("XP", 0.0, [](int) { return k.XP; }),
        real_key("XP2", 0.0, [](int) { return k.XP2; }),
        real_key("XS", 3.12, [](int) { return k.XS; }),
        real_key("T1", 0.0, [](int) { return k.T1; }),
        real_key("TS", 0.0, [](int) { return k.TS; }),
        integer_key("MS", 0, [](int) { return k.MS; }),
        integer_key("ITER", 0, [](int) { return k.ITER; }),
        real_key("CNOT", 0.0, [](int) { return k.CNOT; }),
        integer_key("METHOD", 0, [](int) { return k.METHOD; }),
        integer_key("GRAPH", 0, [](int) { return k.GRAPH; }),
        integer_key("MFREC", 0, [](int) { return k.MFREC; }),
        blank_text_key("READ", 1, [] { return std::string(k.READ.view()); }),
        blank_text_key("PATH", 80, [] { return std::string(k.PATH.view()); }),
        blank_text_key("COMP", 10, [] { return std::string(k.COMP.view()); }),
    };
}

class GolvaKeyDefaults : public ::testing::Test {
protected:
    void TearDown() override { common::units().close_all(); }

    // A fresh start of the run, the reset of the keys (mode 0), then one
    // block read from the input file (mode 1): the status of the read.
    int read(const std::string& block) {
        reset_blocks();
        k = InputKeys{};
        test_support::connect_input_file(dir, "TITLE\n" + block + "\n");
        int status = -1;
        NMLST(k, 60, 64, 0, status);
        NMLST(k, 60, 64, 1, status);
        return status;
    }

    test_support::TempFolder dir;
};

TEST_F(GolvaKeyDefaults, TheTableHoldsEveryKeyInTheOrderOfTheSavedCopy) {
    const std::vector<DocumentedKey> table = key_table();
    const auto program = input_key_table(k);
    ASSERT_EQ(table.size(), 31u);
    ASSERT_EQ(program.size(), table.size());
    for (std::size_t i = 0; i < table.size(); ++i) {
        EXPECT_STREQ(program[i].name, table[i].name) << i;
        EXPECT_EQ(program[i].size, table[i].size) << table[i].name;
    }
}

TEST_F(GolvaKeyDefaults, AnEmptyBlockLeavesEveryKeyAtItsDocumentedDefault) {
    ASSERT_EQ(read(" $INPUT $"), 0);
    expect_documented_defaults(key_table());
}

TEST_F(GolvaKeyDefaults, LamAndIterAreCarriedOverTheReset) {
    // LAM keeps the caller's value; ITER comes back as the last block read left it.
    ASSERT_EQ(read(" $INPUT LAM=1, ITER=3 $"), 0);
    int status = -1;
    k.D = 5;
    NMLST(k, 60, 64, 0, status);
    EXPECT_EQ(k.LAM, 1);
    EXPECT_EQ(k.ITER, 3);
    EXPECT_EQ(k.D, 1);
}

// The type and size of each key as the reader takes it; an unreadable block
// gives status 2 and changes no key.
TEST_F(GolvaKeyDefaults, EveryKeyIsReadAsItsDocumentedType) {
    expect_documented_types(key_table(), [this](const std::string& block) { return read(block); }, 2);
}

}  // namespace
}  // namespace golva
