// Connects the listing (unit 7) and the console (unit 6) to scratch files for
// one test and hands back the records written to them.
#pragma once

#include <string>
#include <vector>

#include "common/units.hpp"

namespace test_support {

class ListingCapture {
public:
    ListingCapture() {
        common::units().open_scratch(kListing);
        common::units().open_scratch(kConsole);
    }
    ~ListingCapture() {
        common::units().close(kListing);
        common::units().close(kConsole);
    }
    ListingCapture(const ListingCapture&) = delete;
    ListingCapture& operator=(const ListingCapture&) = delete;

    // The records written since the start or the last call; the unit is then
    // connected to a fresh scratch file.
    std::vector<std::string> listing() { return take(kListing); }
    std::vector<std::string> console() { return take(kConsole); }

private:
    static constexpr int kConsole = 6;
    static constexpr int kListing = 7;

    static std::vector<std::string> take(int unit) {
        auto& u = common::units();
        u.rewind(unit);
        std::vector<std::string> lines;
        std::string line;
        while (u.read_line(unit, line)) lines.push_back(line);
        u.open_scratch(unit);
        return lines;
    }
};

}  // namespace test_support
