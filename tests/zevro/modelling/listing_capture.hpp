// The records that the routine under test writes to ZEVRO's listing (unit 7),
// caught in a scratch file.
#pragma once

#include <string>
#include <vector>

#include "common/units.hpp"

namespace test_support {

class ListingCapture {
public:
    ListingCapture() { common::units().open_scratch(7); }
    ~ListingCapture() { common::units().close(7); }
    ListingCapture(const ListingCapture&) = delete;
    ListingCapture& operator=(const ListingCapture&) = delete;

    // Every record written since the capture began.
    std::vector<std::string> lines() {
        common::units().rewind(7);
        std::vector<std::string> out;
        std::string s;
        while (common::units().read_line(7, s)) out.push_back(s);
        return out;
    }
};

}  // namespace test_support
