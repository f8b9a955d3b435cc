// Common set-up of MIKUV's unit tests: a fresh DATINGSTATE, a temporary
// working folder and the listing captured; helpers to fill series.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <utility>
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

// A monthly series from January 1970, listed at print level 1, whose
// deviation is 100 at every one of its n observations.
class MonthlyTest : public MikuvTest {
protected:
    void start_monthly(int n) {
        st.PERIOD = 1;
        st.NSTART = 1;
        st.FYEAR = 1970;
        st.PRINTOPT = 1;
        st.PERLETTER = "M";
        st.NOBS = n;
        for (int i = 1; i <= n; ++i) st.XDEV(i) = 100.0f;
    }
    // The turn list TT1: observations and the deviation there; the first of
    // kind `first` (1 peak, 2 trough).
    void set_turns(int first, const std::vector<std::pair<int, float>>& turns) {
        st.NTURN = static_cast<int>(turns.size());
        for (int i = 0; i < st.NTURN; ++i) {
            st.TT1(i + 1) = turns[static_cast<std::size_t>(i)].first;
            st.XDEV(turns[static_cast<std::size_t>(i)].first) = turns[static_cast<std::size_t>(i)].second;
        }
        st.FIRSTTYPE = first;
        st.OTHERTYPE = 3 - first;
    }
    std::vector<int> turns() const {
        std::vector<int> t;
        for (int i = 1; i <= st.NTURN; ++i) t.push_back(st.TT1(i));
        return t;
    }
    static constexpr int P = 1, T = 2;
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
