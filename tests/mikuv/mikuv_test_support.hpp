// Common set-up of MIKUV's unit tests: a fresh DATINGSTATE, a temporary
// working folder and the listing captured; helpers to fill series.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "mikuv/blocks/dating_state.hpp"
#include "mikuv/blocks/reset_blocks.hpp"
#include "tests/support/listing_capture.hpp"
#include "tests/support/temp_folder.hpp"

namespace mikuv_test {

class MikuvTest : public ::testing::Test {
protected:
    void SetUp() override { mikuv::reset_blocks(); }
    void TearDown() override { common::units().close_all(); }

    mikuv::DatingState& st = mikuv::DATINGSTATE;
    test_support::TempFolder dir;
    test_support::ListingCapture capture;
};

// Fills s(1..values.size()) with the values.
inline void fill(mikuv::Series& s, const std::vector<float>& values) {
    for (std::size_t i = 0; i < values.size(); ++i) s(static_cast<int>(i) + 1) = values[i];
}

// Whether some record contains the text.
inline bool contains(const std::vector<std::string>& lines, const std::string& text) {
    for (const auto& l : lines)
        if (l.find(text) != std::string::npos) return true;
    return false;
}

inline int count_containing(const std::vector<std::string>& lines, const std::string& text) {
    int n = 0;
    for (const auto& l : lines)
        if (l.find(text) != std::string::npos) ++n;
    return n;
}

}  // namespace mikuv_test
