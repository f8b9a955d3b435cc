// GOLVA's INPUT block: defaults, reading, the carried keys, the statuses
// that the driver acts on, and the saved block read back exactly. Expected
// values are the defaults of the key list and the values in the blocks.
#include "golva/control/input_keys.hpp"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>

#include "common/units.hpp"
#include "golva/control/reset_blocks.hpp"
#include "tests/support/input_file.hpp"
#include "tests/support/temp_folder.hpp"

namespace {

using golva::InputKeys;

int call(InputKeys& k, int mode) {
    int status = -1;
    golva::NMLST(k, 60, 64, mode, status);
    return status;
}

TEST(GolvaNmlst, DefaultsCarryLamAndIterAndEmptyBlockKeepsThem) {
    golva::reset_blocks();
    test_support::TempFolder dir;
    test_support::connect_input_file(dir, " $INPUT $\n $INPUT LAM=1, ITER=3, DD(2)=0.1, TH(3)=0.5, READ='y',\n"
                                          "  COMP='transitory', PATH='OUT\\IPI.NRF' /\n");
    InputKeys k;
    k.LAM = 7;
    EXPECT_EQ(call(k, 0), 0);
    EXPECT_EQ(k.LAM, 7);  // not reset
    EXPECT_EQ(k.ITER, 0);  // the copy holds zeros before any block
    EXPECT_EQ(k.D, 1); EXPECT_EQ(k.BD, 1); EXPECT_EQ(k.P, 0); EXPECT_EQ(k.BP, 0);
    EXPECT_EQ(k.Q, 1); EXPECT_EQ(k.BQ, 1); EXPECT_EQ(k.MQ, 1); EXPECT_EQ(k.DI, -1);
    EXPECT_EQ(k.FILTER, 1); EXPECT_EQ(k.MS, 0); EXPECT_EQ(k.METHOD, 0); EXPECT_EQ(k.GRAPH, 0); EXPECT_EQ(k.MFREC, 0);
    EXPECT_EQ(k.XS, 3.12);
    EXPECT_EQ(k.XC, 0.0);
    EXPECT_EQ(k.TH(64), -0.1);
    EXPECT_EQ(k.BPHI(1), -0.1);
    EXPECT_TRUE(k.READ.blank());

    ASSERT_EQ(call(k, 1), 0);  // the empty block: the defaults as they were
    EXPECT_EQ(k.LAM, 7);
    EXPECT_EQ(k.D, 1);

    ASSERT_EQ(call(k, 0), 0);
    ASSERT_EQ(call(k, 1), 0);
    EXPECT_EQ(k.LAM, 1);
    EXPECT_EQ(k.ITER, 3);
    EXPECT_EQ(k.DD(1), 0.0);
    EXPECT_EQ(k.DD(2), 0.1);
    EXPECT_EQ(k.TH(2), -0.1);
    EXPECT_EQ(k.TH(3), 0.5);
    EXPECT_EQ(k.TH(4), -0.1);
    EXPECT_EQ(k.READ.view(), "y");
    EXPECT_EQ(k.COMP.view(), "transitory");
    EXPECT_EQ(k.PATH.trimmed(), "OUT\\IPI.NRF");

    // The next mode 0 hands back the ITER of the last block read.
    InputKeys n;
    call(n, 0);
    EXPECT_EQ(n.ITER, 3);
}

TEST(GolvaNmlst, StatusesOfMode1) {
    struct Case {
        const char* text;
        int iter;
        int status;
    };
    const Case cases[] = {
        {"", 1, 1},                       // ITER 1: the end of the file before a block is the normal end
        {"", 0, 2},                       // any other ITER: the end of the file is a block error
        {"", 3, 2},
        {" $INPUT NOSUCH=1 $\n", 0, 2},   // a key outside the list
        {" $INPUT TH(65)=1 $\n", 3, 2},   // a subscript beyond the array
        {" $INPUT METHOD=1.5 $\n", 2, 2},  // a malformed value
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        golva::reset_blocks();
        test_support::TempFolder dir;
        test_support::connect_input_file(dir, c.text);
        InputKeys k;
        call(k, 0);
        k.ITER = c.iter;
        k.METHOD = 9;
        EXPECT_EQ(call(k, 1), c.status);
        EXPECT_EQ(k.METHOD, 9);  // nothing changes on a failure
    }
}

TEST(GolvaNmlst, SavedBlockReadsBackEveryValueExactly) {
    golva::reset_blocks();
    test_support::TempFolder dir;
    test_support::connect_input_file(dir, "");
    InputKeys k;
    call(k, 0);
    k.LAM = -1;
    k.ITER = 2;
    k.XC = 0.1;  // not a short binary fraction
    k.LAMBDA = 1600.0 / 3.0;
    k.TH(1) = -0.4;
    k.BTH(1) = 1.0 / 7.0;
    k.PHI(64) = -1e-300;
    k.DD(2) = 0.1;
    k.CNOT = -0.0;
    k.READ = "Y";
    k.COMP = "TREND";
    k.PATH = "C:\\RUNS\\IT'S\\IPI.NRF";
    EXPECT_EQ(call(k, 2), 0);
    InputKeys back;
    back.LAM = 5;
    EXPECT_EQ(call(back, 4), 0);
    auto bits = [](double x) { return std::bit_cast<std::uint64_t>(x); };
    EXPECT_EQ(back.LAM, -1);
    EXPECT_EQ(back.ITER, 2);
    EXPECT_EQ(bits(back.XC), bits(0.1));
    EXPECT_EQ(bits(back.LAMBDA), bits(1600.0 / 3.0));
    EXPECT_EQ(bits(back.BTH(1)), bits(1.0 / 7.0));
    EXPECT_EQ(bits(back.PHI(64)), bits(-1e-300));
    EXPECT_EQ(bits(back.CNOT), bits(-0.0));
    EXPECT_EQ(back.TH(2), -0.1);
    EXPECT_EQ(back.READ, k.READ);
    EXPECT_EQ(back.COMP, k.COMP);
    EXPECT_EQ(back.PATH, k.PATH);
    // Restored again for a later series: the same values.
    back.LAM = 1;
    EXPECT_EQ(call(back, 4), 0);
    EXPECT_EQ(back.LAM, -1);
    common::units().close(32);
}

}  // namespace
