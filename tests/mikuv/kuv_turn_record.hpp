// The input turning-point record of a SERIE.KUV block for the end-to-end
// tests: a 4-character label, the pairs (period, two-digit year) as
// two-digit fields, and the continuation mark in column 74.
#pragma once

#include <cstdio>
#include <string>
#include <utility>
#include <vector>

namespace mikuv_test {

inline std::string turn_record(const std::vector<std::pair<int, int>>& pairs, char mark = ' ') {
    std::string t = "P   ";
    for (const auto& [p, y] : pairs) {
        char f[8];
        std::snprintf(f, sizeof f, "%2d%2d", p, y);
        t += f;
    }
    t.resize(73, ' ');
    return t + mark + "\n";
}

}  // namespace mikuv_test
