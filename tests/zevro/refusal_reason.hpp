// The reason with which a step of ZEVRO refuses the series, for the tests.
#pragma once

#include <string>

#include "zevro/files/series_fault.hpp"

namespace zevro {

// Runs a step and gives the reason it refused the series with ("" when it did not).
template <class F>
std::string refusal_reason(F step) {
    try {
        step();
    } catch (const SeriesFault& f) {
        return f.reason;
    }
    return "";
}

}  // namespace zevro
