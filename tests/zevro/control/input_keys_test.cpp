// The INPUT keys: defaults, reading a block, the statuses of a failed read,
// saving and restoring every key.
#include "zevro/control/input_keys.hpp"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "common/units.hpp"
#include "tests/support/input_file.hpp"
#include "tests/support/temp_folder.hpp"
#include "zevro/blocks/reset_blocks.hpp"
#include "zevro/blocks/series.hpp"
#include "zevro/engine/differencing.hpp"

namespace zevro {
namespace {

// A key's current value as bytes, for exact comparisons whatever its type.
std::vector<unsigned char> bytes_of(const common::KeyEntry& e) {
    // The sizes are those of the cell in memory: a real_as_int32 key takes a 4-byte integer, and
    // e.size counts array elements, so an int16_array of 10 elements gives 20 bytes.
    std::size_t n = 0;
    switch (e.type) {
    case common::KeyType::int32:
    case common::KeyType::real_as_int32: n = 4; break;
    case common::KeyType::real64: n = 8; break;
    case common::KeyType::real64_array: n = 8 * static_cast<std::size_t>(e.size); break;
    case common::KeyType::int16_array: n = 2 * static_cast<std::size_t>(e.size); break;
    // ADD_FAILURE does not return. n stays 0 and the result is empty, and since two empty vectors
    // compare equal, this message is the only sign of the problem.
    default: ADD_FAILURE() << "unexpected key type";
    }
    // Comparing bytes instead of values tells 0.0 from -0.0 and lets a NaN equal itself.
    auto* p = static_cast<unsigned char*>(e.place);
    return std::vector<unsigned char>(p, p + n);
}

// googletest builds a new fixture for each test, so k starts afresh, but the shared records such
// as SERIESID and MODELDIMS outlive a test and need reset_blocks(). TearDown runs before the
// members are destroyed, so the units are closed while dir still exists.
class InputKeysTest : public ::testing::Test {
protected:
    void SetUp() override { reset_blocks(); }
    void TearDown() override { common::units().close_all(); }

    void input(const std::string& text) { test_support::connect_input_file(dir, text); }

    test_support::TempFolder dir;
    InputKeys k;
    // No test expects -1, so a status of 0 after a call shows that NMLST set it.
    int status = -1;
};

TEST_F(InputKeysTest, TableHoldsTheKeysInTheOrderOfTheSavedCopy) {
    auto table = input_key_table(k);
    ASSERT_EQ(table.size(), 83u);
    // First, some middle and last keys of the saved order.
    EXPECT_STREQ(table[0].name, "LAM");
    EXPECT_STREQ(table[21].name, "TH");
    EXPECT_STREQ(table[43].name, "ITER");
    EXPECT_STREQ(table[72].name, "SMTR");
    EXPECT_STREQ(table[82].name, "SIMUL");
    // Compares each pair once. Two entries with the same place would save one cell twice and leave
    // another key out of the copy.
    for (std::size_t i = 0; i < table.size(); ++i)
        for (std::size_t j = i + 1; j < table.size(); ++j) {
            EXPECT_STRNE(table[i].name, table[j].name);
            EXPECT_NE(table[i].place, table[j].place) << table[i].name << " " << table[j].name;
        }
}

TEST_F(InputKeysTest, DefaultsOfEveryKeyButIter) {
    SERIESID.ITER = 3;
    // The fourth argument picks the mode: 0 sets the defaults, 1 reads a block, 2 saves the keys
    // and 4 restores them.
    NMLST(k, 120, 64, 0, status);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(SERIESID.ITER, 3);
    // Constants from the key table of the INPUT block.
    EXPECT_EQ(k.LAM, 0);
    EXPECT_EQ(MODELDIMS.IMEAN, 1);
    EXPECT_EQ(k.D, 1);
    EXPECT_EQ(k.BD, 1);
    EXPECT_EQ(k.P + k.BP, 0);
    EXPECT_EQ(k.Q, 1);
    EXPECT_EQ(k.BQ, 1);
    EXPECT_EQ(k.MQ, 12);
    EXPECT_EQ(k.M, 36);
    EXPECT_EQ(MODELDIMS.INTERP, 2);
    EXPECT_EQ(ESTSWITCH.IFILT, 2);
    EXPECT_EQ(MODELDIMS.IROOT, 2);
    EXPECT_EQ(AUTOSET.IQM, 24);
    EXPECT_EQ(k.INIC, 9999);
    EXPECT_EQ(k.TOL, 0.0001);
    EXPECT_EQ(DIFFSPEC.ICDET, 1);
    for (int i = 1; i <= 64; ++i) {
        EXPECT_EQ(k.TH(i), -0.1);
        EXPECT_EQ(k.BPHI(i), -0.1);
        EXPECT_EQ(k.RG(i), 0.1);
        EXPECT_EQ(k.JQS(i), 0);
    }
    EXPECT_EQ(AUTOSET.PC, 0.14286);
    EXPECT_EQ(AUTOSET.FCT, 1.0126582278481011);
    EXPECT_EQ(OUTLOPTS.NBAL, 1);
    EXPECT_EQ(OUTLOPTS.INT1, 1);
    EXPECT_EQ(OUTLOPTS.INT2, 120);
    EXPECT_EQ(PASSONKEYS.QMAX, 50);
    EXPECT_EQ(PASSONKEYS.THTR, -0.4);
    EXPECT_EQ(k.INTD2, -1);
    EXPECT_EQ(ERRTEST.K1, 3.3);
    EXPECT_EQ(ERRTEST.K2, 4.42);
    EXPECT_EQ(ERRTEST.SENS, 1);
}

TEST_F(InputKeysTest, CriticalValueDependsOnTheLength) {
    struct Case { int nz; double va; };
    // The lengths stand on both sides of each limit: up to 50 gives 3.0, 51 to 250 gives 3.5, 251
    // to 500 gives 3.8, and 501 gives 4.0.
    const Case cases[] = {{50, 3.0}, {51, 3.5}, {250, 3.5}, {251, 3.8}, {500, 3.8}, {501, 4.0}};
    for (const Case& c : cases) {
        NMLST(k, c.nz, 64, 0, status);
        EXPECT_EQ(k.VA, c.va) << c.nz;
        EXPECT_EQ(OUTLOPTS.INT2, c.nz);
    }
}

TEST_F(InputKeysTest, ReadingABlockOverTheDefaults) {
    // The text mixes lower and upper case, and separates keys by commas, blanks and line ends. A
    // list without a subscript fills from element 1, so PHI=0.5,-0.3 sets PHI(1) and PHI(2) only.
    input("some words before\n $input lam=1, MQ=4 PHI=0.5,-0.3\n TH(3)=0.2 SMTR=1.7 INT2=40\n $END\n");
    NMLST(k, 120, 64, 0, status);
    NMLST(k, 120, 64, 1, status);
    ASSERT_EQ(status, 0);
    EXPECT_EQ(k.LAM, 1);
    EXPECT_EQ(k.MQ, 4);
    EXPECT_EQ(k.PHI(1), 0.5);
    EXPECT_EQ(k.PHI(2), -0.3);
    EXPECT_EQ(k.PHI(3), -0.1);
    EXPECT_EQ(k.TH(3), 0.2);
    EXPECT_EQ(PASSONKEYS.SMTR, 1);
    EXPECT_EQ(OUTLOPTS.INT2, 40);
    EXPECT_EQ(k.M, 36);  // not given: stays at its default
}

TEST_F(InputKeysTest, SmoothingKeyIsTruncatedTowardZero) {
    // Each read takes the next block. The two values rule out other conversions: rounding down
    // would turn -0.5 into -1, and rounding to nearest would turn -1.9 into -2.
    input("$INPUT SMTR=-0.5 $\n$INPUT SMTR=-1.9 $\n");
    NMLST(k, 100, 64, 1, status);
    EXPECT_EQ(PASSONKEYS.SMTR, 0);
    NMLST(k, 100, 64, 1, status);
    EXPECT_EQ(PASSONKEYS.SMTR, -1);
}

TEST_F(InputKeysTest, AnEmptyBlockLeavesTheDefaultsAndIterKeepsItsValue) {
    input("$INPUT ITER=3 $\n$INPUT $\n");
    NMLST(k, 100, 64, 0, status);
    NMLST(k, 100, 64, 1, status);
    EXPECT_EQ(SERIESID.ITER, 3);
    // ITER must now survive both the setting of the defaults and a block that does not name it.
    NMLST(k, 100, 64, 0, status);
    NMLST(k, 100, 64, 1, status);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(SERIESID.ITER, 3);
    EXPECT_EQ(k.LAM, 0);
}

TEST_F(InputKeysTest, AnUnreadableBlockChangesNoKey) {
    // LAM comes before the unknown key: it must not be taken either.
    input("$INPUT LAM=1 NOSERIE=1 $\n");
    NMLST(k, 100, 64, 0, status);
    NMLST(k, 100, 64, 1, status);
    EXPECT_EQ(status, 2);
    EXPECT_EQ(k.LAM, 0);
}

TEST_F(InputKeysTest, StatusOfTheEndOfTheFileDependsOnIter) {
    input("no block here\n");
    SERIESID.ITER = 0;
    NMLST(k, 100, 64, 1, status);
    EXPECT_EQ(status, 2);
    // The first read ran to the end of the file, so the units are closed before the input is
    // connected again.
    common::units().close_all();
    input("no block here\n");
    SERIESID.ITER = 1;
    NMLST(k, 100, 64, 1, status);
    EXPECT_EQ(status, 1);
}

TEST_F(InputKeysTest, AnUnreadableBlockUnderIter1StopsTheRun) {
    input("$INPUT PHI(65)=0.1 $\n");
    SERIESID.ITER = 1;
    // The statement runs in a child process, so the exit with code 1 ends only that process. The
    // empty pattern accepts whatever is written to stderr.
    EXPECT_EXIT({ NMLST(k, 100, 64, 1, status); }, ::testing::ExitedWithCode(1), "");
}

TEST_F(InputKeysTest, UnderIter3TheReaderPassesOverRecordsWithoutABlock) {
    input("SERIES B\n  3 1990 1\n 1 2 3\n $INPUT MQ=4 $\n");
    SERIESID.ITER = 3;
    NMLST(k, 100, 64, 1, status);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(k.MQ, 4);
}

TEST_F(InputKeysTest, SavedCopyRestoresEveryKeyBitForBit) {
    auto table = input_key_table(k);
    // Give every key a value unlike its default: awkward reals, negative integers.
    std::uint64_t seed = 0x9E3779B97F4A7C15ull;
    // A xorshift generator with a fixed seed gives the same values on every run. Its state must
    // not be zero, or it would stay zero.
    auto next = [&seed] { seed ^= seed << 13; seed ^= seed >> 7; seed ^= seed << 17; return seed; };
    for (auto& e : table) {
        switch (e.type) {
        case common::KeyType::int32:
        // Remainders 0 to 200000 less 100000 give -100000 to 100000.
        case common::KeyType::real_as_int32:
            *static_cast<std::int32_t*>(e.place) = static_cast<std::int32_t>(next() % 200001) - 100000;
            break;
        // The masks clear the sign and the top exponent bit and set the next two, so the biased
        // exponent lies in 0x300 to 0x3FF: positive normal numbers from 2^-255 to just under 2.
        case common::KeyType::real64:
            *static_cast<double*>(e.place) = std::bit_cast<double>((next() & 0x3FFFFFFFFFFFFFFFull) | 0x3000000000000000ull);
            break;
        case common::KeyType::real64_array:
            // The mask clears only the top exponent bit, so values keep either sign with magnitude
            // below 2. Elements 0, 7, 14 and so on hold 0.1, which has no exact binary form.
            for (int i = 0; i < e.size; ++i)
                static_cast<double*>(e.place)[i] = (i % 7 == 0) ? 0.1 : std::bit_cast<double>(next() & 0xBFFFFFFFFFFFFFFFull);
            break;
        case common::KeyType::int16_array:
            for (int i = 0; i < e.size; ++i) static_cast<std::int16_t*>(e.place)[i] = static_cast<std::int16_t>(next());
            break;
        // A type not listed keeps its value here and is reported by bytes_of below.
        default:
            break;
        }
    }
    // NaN payloads would not survive a decimal round trip; keep reals finite.
    for (auto& e : table)
        if (e.type == common::KeyType::real64_array)
            for (int i = 0; i < e.size; ++i) {
                double& v = static_cast<double*>(e.place)[i];
                if (!std::isfinite(v)) v = 1.0 / 3.0;
            }
    std::vector<std::vector<unsigned char>> before;
    for (auto& e : table) before.push_back(bytes_of(e));

    NMLST(k, 100, 64, 2, status);
    EXPECT_EQ(status, 0);
    // Mode 0 leaves ITER alone, so it is changed by hand. Otherwise its comparison would pass even
    // if mode 4 did not restore it.
    SERIESID.ITER = 0;
    NMLST(k, 100, 64, 0, status);
    NMLST(k, 100, 64, 4, status);
    EXPECT_EQ(status, 0);
    // The table points at the live cells, so the same entries now show the restored values.
    for (std::size_t i = 0; i < table.size(); ++i) EXPECT_EQ(bytes_of(table[i]), before[i]) << table[i].name;

    // A second restore reads the same copy again from its beginning.
    NMLST(k, 100, 64, 0, status);
    NMLST(k, 100, 64, 4, status);
    for (std::size_t i = 0; i < table.size(); ++i) EXPECT_EQ(bytes_of(table[i]), before[i]) << table[i].name;
}

TEST_F(InputKeysTest, OtherModesDoNothing) {
    NMLST(k, 100, 64, 0, status);
    // 7 differs from the default 0, so a mode 3 that set the defaults would show.
    k.LAM = 7;
    NMLST(k, 100, 64, 3, status);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(k.LAM, 7);
}

TEST_F(InputKeysTest, InitvalResetsThePerSeriesCells) {
    // These cells start at values other than those expected below, so the checks on them pass only
    // if INITVAL writes them.
    MODELDIMS.IESTIM = 0;
    MODELDIMS.Q = 3;
    MODELDIMS.IGRAPH = 1;
    ESTSWITCH.LAM = 0;
    DIFFSPEC.D = 2;
    MODELDIMS.NMISSR = 4;  // not reset by INITVAL
    INITVAL();
    EXPECT_EQ(MODELDIMS.IESTIM, 1);
    EXPECT_EQ(MODELDIMS.Q, 1);
    EXPECT_EQ(MODELDIMS.BQ, 1);
    EXPECT_EQ(MODELDIMS.IGRAPH, 0);
    // This cell is separate from the key k.LAM, whose default is 0.
    EXPECT_EQ(ESTSWITCH.LAM, 1);
    EXPECT_EQ(DIFFSPEC.D, 1);
    EXPECT_EQ(DIFFSPEC.BD, 1);
    EXPECT_EQ(MODELDIMS.NMISSR, 4);
}

}  // namespace
}  // namespace zevro
