// Support for the tests of the root finder and its users: the listing (unit
// 7) and the console (unit 6) connected to scratch files whose records a test
// reads back, and the blocks of the root finder cleared with the others.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/units.hpp"
#include "zevro/blocks/reset_blocks.hpp"
#include "zevro/engine/modulus_minimiser.hpp"
#include "zevro/engine/root_tables.hpp"

namespace root_test {

// The records written so far to a unit connected to a scratch file.
inline std::vector<std::string> records(int unit) {
    common::UnitTable& u = common::units();
    u.rewind(unit);
    std::vector<std::string> out;
    std::string line;
    while (u.read_line(unit, line)) out.push_back(line);
    return out;
}

class RootTest : public ::testing::Test {
protected:
    void SetUp() override {
        zevro::reset_blocks();
        common::units().open_scratch(7);
        common::units().open_scratch(6);
    }
    void TearDown() override { common::units().close_all(); }

    static std::vector<std::string> listing() { return records(7); }
    static std::vector<std::string> console() { return records(6); }
};

}  // namespace root_test
