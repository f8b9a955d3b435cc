// The series input file (unit 5) of a test: a file SERIE with the given text
// in the test's folder, connected with the existence test.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "common/units.hpp"
#include "tests/support/temp_folder.hpp"

namespace test_support {

inline void connect_input_file(const TempFolder& dir, const std::string& text) {
    common::units().close(5);
    dir.write("SERIE", text);
    ASSERT_EQ(common::units().open_file(5, "SERIE", true), 0);
}

}  // namespace test_support
