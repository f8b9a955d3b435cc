// The listing (unit 7) on the file LISTING.TXT of the current folder, for
// tests that read back what the routines under test wrote.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "common/units.hpp"
#include "tests/support/run_program.hpp"

namespace test_support {

// Connects the listing to a new, empty LISTING.TXT.
inline void open_listing_file() {
    common::units().close(7);
    std::filesystem::remove("LISTING.TXT");
    ASSERT_EQ(common::units().open_file(7, "LISTING.TXT", false), 0);
}

// Closes the listing and returns its records.
inline std::vector<std::string> read_listing_file() {
    common::units().close(7);
    std::ifstream f("LISTING.TXT", std::ios::binary);
    return lines_of(std::string(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>()));
}

}  // namespace test_support
