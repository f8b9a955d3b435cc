// Connects ZEVRO's listing (unit 7) and console (unit 6) to scratch files for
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

    // The records written since the start or the last call of listing() or
    // console(); the unit is then connected to a fresh scratch file.
    std::vector<std::string> listing() { return take(kListing); }
    std::vector<std::string> console() { return take(kConsole); }
    // Every listing record written since the start or the last take, the
    // capture going on.
    std::vector<std::string> lines() { return read_all(kListing); }

private:
    static constexpr int kConsole = 6;
    static constexpr int kListing = 7;

    static std::vector<std::string> read_all(int unit) {
        auto& u = common::units();
        u.rewind(unit);
        std::vector<std::string> out;
        std::string line;
        while (u.read_line(unit, line)) out.push_back(line);
        return out;
    }
    static std::vector<std::string> take(int unit) {
        auto lines = read_all(unit);
        common::units().open_scratch(unit);
        return lines;
    }
};

}  // namespace test_support
