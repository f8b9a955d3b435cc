// Every INPUT key of GOLVA at its documented default, read back from the
// driver's keys after the reset (mode 0) and an empty block, and every key's
// type and size as the block reader takes them. The expected values are the
// documented defaults, written here by hand; none is taken from the code.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "common/units.hpp"
#include "golva/control/input_keys.hpp"
#include "golva/control/reset_blocks.hpp"
#include "tests/support/input_file.hpp"
#include "tests/support/temp_folder.hpp"

namespace golva {
namespace {

// A 4-byte integer (integer form only), an 8-byte real, an array of n reals,
// or a text of n characters (given quoted, cut or padded to n).
enum class Kind { integer, real, reals, text };

struct Key {
    const char* name;
    Kind kind;
    int size;         // elements of an array, characters of a text (1 for the rest)
    double expected;  // every element of an array
    std::string expected_text;
    std::function<double(int)> cell;    // the value the driver holds (element i of an array)
    std::function<std::string()> text;  // the text the driver holds, all its characters
};

InputKeys k;  // the driver's keys

Key integer(const char* name, double v, std::function<double(int)> c) {
    return {name, Kind::integer, 1, v, "", std::move(c), nullptr};
}
Key real(const char* name, double v, std::function<double(int)> c) {
    return {name, Kind::real, 1, v, "", std::move(c), nullptr};
}
Key reals(const char* name, int n, double v, std::function<double(int)> c) {
    return {name, Kind::reals, n, v, "", std::move(c), nullptr};
}
Key text(const char* name, int n, std::function<std::string()> t) {
    return {name, Kind::text, n, 0, std::string(static_cast<std::size_t>(n), ' '), nullptr, std::move(t)};
}

// The 31 keys in the order of the saved copy with their documented defaults.
// LAM and ITER are not reset: at the start of a run both are 0.
std::vector<Key> key_table() {
    return {
        integer("LAM", 0, [](int) { return k.LAM; }),
        integer("D", 1, [](int) { return k.D; }),
        integer("BD", 1, [](int) { return k.BD; }),
        integer("P", 0, [](int) { return k.P; }),
        integer("BP", 0, [](int) { return k.BP; }),
        integer("Q", 1, [](int) { return k.Q; }),
        integer("BQ", 1, [](int) { return k.BQ; }),
        integer("MQ", 1, [](int) { return k.MQ; }),
        integer("DI", -1, [](int) { return k.DI; }),
        integer("FILTER", 1, [](int) { return k.FILTER; }),
        reals("DD", 2, 0.0, [](int i) { return k.DD(i); }),
        real("XC", 0.0, [](int) { return k.XC; }),
        reals("TH", 64, -0.1, [](int i) { return k.TH(i); }),
        reals("BTH", 64, -0.1, [](int i) { return k.BTH(i); }),
        reals("PHI", 64, -0.1, [](int i) { return k.PHI(i); }),
        reals("BPHI", 64, -0.1, [](int i) { return k.BPHI(i); }),
        real("LAMBDA", 0.0, [](int) { return k.LAMBDA; }),
        real("XP", 0.0, [](int) { return k.XP; }),
        real("XP2", 0.0, [](int) { return k.XP2; }),
        real("XS", 3.12, [](int) { return k.XS; }),
        real("T1", 0.0, [](int) { return k.T1; }),
        real("TS", 0.0, [](int) { return k.TS; }),
        integer("MS", 0, [](int) { return k.MS; }),
        integer("ITER", 0, [](int) { return k.ITER; }),
        real("CNOT", 0.0, [](int) { return k.CNOT; }),
        integer("METHOD", 0, [](int) { return k.METHOD; }),
        integer("GRAPH", 0, [](int) { return k.GRAPH; }),
        integer("MFREC", 0, [](int) { return k.MFREC; }),
        text("READ", 1, [] { return std::string(k.READ.view()); }),
        text("PATH", 80, [] { return std::string(k.PATH.view()); }),
        text("COMP", 10, [] { return std::string(k.COMP.view()); }),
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
    const std::vector<Key> table = key_table();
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
    for (const Key& key : key_table()) {
        switch (key.kind) {
        case Kind::reals:
            for (int i = 1; i <= key.size; ++i) EXPECT_EQ(key.cell(i), key.expected) << key.name << "(" << i << ")";
            break;
        case Kind::text:
            EXPECT_EQ(key.text(), key.expected_text) << key.name;
            break;
        default:
            EXPECT_EQ(key.cell(0), key.expected) << key.name;
        }
    }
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

// The type of each key as the reader takes it: an integer key refuses a
// real form (status 2, no key changes) and holds a value beyond 2 bytes; a
// real key holds 1.5; an array has elements 1 to its size and no further
// one; a text takes a quoted text cut to its length and refuses a number.
TEST_F(GolvaKeyDefaults, EveryKeyIsReadAsItsDocumentedType) {
    for (const Key& key : key_table()) {
        SCOPED_TRACE(key.name);
        const std::string name = key.name;
        const std::string last = std::to_string(key.size);
        const std::string beyond = std::to_string(key.size + 1);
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
        case Kind::reals:
            ASSERT_EQ(read(" $INPUT " + name + "(" + last + ")=1.5 $"), 0);
            EXPECT_EQ(key.cell(key.size), 1.5);
            EXPECT_EQ(key.cell(key.size - 1), key.expected);
            EXPECT_EQ(read(" $INPUT " + name + "(" + beyond + ")=1.5 $"), 2);
            break;
        case Kind::text: {
            // One character more than the text holds: the last is cut.
            const std::string given(static_cast<std::size_t>(key.size) + 1, 'y');
            ASSERT_EQ(read(" $INPUT " + name + "='" + given + "' $"), 0);
            EXPECT_EQ(key.text(), given.substr(0, static_cast<std::size_t>(key.size)));
            ASSERT_EQ(read(" $INPUT " + name + "='y' $"), 0);
            EXPECT_EQ(key.text(), "y" + std::string(static_cast<std::size_t>(key.size) - 1, ' '));
            EXPECT_EQ(read(" $INPUT " + name + "=1 $"), 2);
            break;
        }
        }
    }
}

}  // namespace
}  // namespace golva
