// Connects NERFA's listing (unit 16) and console (unit 6) to scratch files for
// one test and hands back the records written to them.
#pragma once

#include <string>
#include <vector>

#include "common/units.hpp"
#include "nerfa/files/file_units.hpp"

namespace nerfa_test {

class Capture {
public:
    Capture() {
        common::units().open_scratch(nerfa::unit::listing);
        common::units().open_scratch(nerfa::unit::console);
    }
    ~Capture() {
        common::units().close(nerfa::unit::listing);
        common::units().close(nerfa::unit::console);
    }
    Capture(const Capture&) = delete;
    Capture& operator=(const Capture&) = delete;

    std::vector<std::string> listing() { return read_all(nerfa::unit::listing); }
    std::vector<std::string> console() { return read_all(nerfa::unit::console); }

private:
    static std::vector<std::string> read_all(int unit) {
        auto& u = common::units();
        u.rewind(unit);
        std::vector<std::string> out;
        std::string line;
        while (u.read_line(unit, line)) out.push_back(line);
        return out;
    }
};

}  // namespace nerfa_test
