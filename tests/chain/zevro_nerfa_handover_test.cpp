// ZEVRO's hand-over file read by NERFA when a series of the run has a model
// that NERFA does not take: three series under ITER 3, the airline passengers
// (examples/SINGLE) each time, the middle one with a regular AR polynomial of
// order 12 kept as given (INIT 2, PHI(12) = -0.3, the other coefficients at
// their defaults), that is (12,1,3)(2,1,2). ZEVRO writes every series; NERFA
// reads the whole file, refuses the middle series with its own order check
// and treats the third.
//
// Expected values, none of them the output of the program checked: the orders
// of the block are those of the input (ZEVRO does not estimate a model given
// with INIT 2); the record of NERFA's refusal is its order check's, "P
// GREATER THAN" with its bound 3 in I2; the first and third series are the
// same series with the same block, so NERFA's listings of the two are the
// same apart from the title records: the refused series between them leaves
// nothing behind.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "tests/chain/chain_run.hpp"

namespace {

using chain_test::ChainRun;
using chain_test::starting;

// The title, count line and values of examples/SINGLE under another title and block.
std::string airline(const std::string& title, const std::string& block) {
    std::ifstream in(std::string(EXAMPLES_DIR) + "/SINGLE");
    std::string line, out = title + "\n";
    std::getline(in, line);  // the example's title
    while (std::getline(in, line) && line.find("$INPUT") == std::string::npos) out += line + "\n";
    return out + block + "\n";
}

TEST(ZevroNerfaHandover, ASeriesWithAnOrderNerfaRefusesLeavesTheNextSeriesToIt) {
    ChainRun run;
    run.dir.write("SERIE", airline("FIRST", " $INPUT ITER=3, NERFA=1 $") +
                               airline("WIDE", " $INPUT P=12, Q=3, BP=2, BQ=2, PHI=11*0, -0.3, INIT=2, NERFA=1 $") +
                               airline("THIRD", " $INPUT NERFA=1 $"));
    const auto z = test_support::run_program(ZEVRO_EXE);
    ASSERT_EQ(z.status, 0) << z.output;

    // Every series in the file, each block without a field of asterisks.
    const std::vector<std::string> itr = run.lines("NERFA.ITR");
    for (const char* name : {"FIRST", "WIDE", "THIRD"}) EXPECT_GE(starting(itr, name), 0) << name;
    EXPECT_GE(starting(itr, " $INPUT D=1,BD=1,P=12,BP=2,Q=3,BQ=2,"), 0);
    for (const std::string& line : itr) {
        if (line.find('=') != std::string::npos) {
            EXPECT_EQ(line.find('*'), std::string::npos) << line;
        }
    }

    const auto n = test_support::run_program(NERFA_EXE, {"-i", "NERFA.ITR"});
    EXPECT_EQ(n.status, 0) << n.output;
    EXPECT_NE(n.output.find("PROCESSING COMPLETED"), std::string::npos) << n.output;
    for (const char* bad : {"runtime error", "AddressSanitizer", "fixed array:", "NAMELIST"})
        EXPECT_EQ(n.output.find(bad), std::string::npos) << bad << "\n" << n.output;

    const std::vector<std::string> wide = run.lines("OUTPUT/WIDE.NRF");
    EXPECT_NE(std::find(wide.begin(), wide.end(), "   P GREATER THAN  3"), wide.end());
    EXPECT_LT(starting(wide, " DERIVATION OF THE MODELS"), 0) << "the refused series is not decomposed";

    std::vector<std::string> first = run.lines("OUTPUT/FIRST.NRF"), third = run.lines("OUTPUT/THIRD.NRF");
    ASSERT_GE(starting(third, " DERIVATION OF THE MODELS FOR THE COMPONENTS"), 0);
    for (auto* listing : {&first, &third})
        std::erase_if(*listing, [](const std::string& l) { return l.starts_with(" SERIES TITLE: "); });
    EXPECT_EQ(first, third);
}

}  // namespace
