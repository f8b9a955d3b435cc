// NERFA's input file (unit 5) for one test: a file with the given text in the
// test's folder, connected with the existence test.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "nerfa/control/series_input.hpp"
#include "nerfa/files/file_units.hpp"
#include "tests/support/temp_folder.hpp"

namespace nerfa_test {

inline void connect_input(const test_support::TempFolder& dir, const std::string& text) {
    nerfa::CLOSEINFILE();
    dir.write("serie", text);
    int status = -1;
    nerfa::OPENINFILE(nerfa::Name("serie"), status);
    nerfa::restart_input_records();
    ASSERT_EQ(status, 0);
}

}  // namespace nerfa_test
