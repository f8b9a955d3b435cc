// The text of a series in NERFA's input file, built by a test: the title,
// the count line with the start, the values twelve to a record, the INPUT
// block and, for a series handed over by ZEVRO, its effect rows.
#pragma once

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "tests/nerfa/support/nerfa_run.hpp"

namespace nerfa_test {

// The first 24 values of AirPassengers (1949-1950).
inline std::vector<double> airline_24() {
    const std::vector<double> a = airline_values();
    return {a.begin(), a.begin() + 24};
}

struct SeriesText {
    std::string title;
    std::vector<double> values;
    std::string keys;                    // the INPUT block's keys; no block when empty
    std::string start = "1990 1";        // year and period of the count line
    std::vector<std::string> rows = {};  // ZEVRO's effect rows after the block
    std::string count = {};              // a count line's count other than the number of values
};

// A value as the list reader takes it back: integers plainly, other values
// with 17 significant digits.
inline std::string value_text(double v) {
    char b[40];
    if (v == static_cast<double>(static_cast<long long>(v)) && v > -1e15 && v < 1e15)
        std::snprintf(b, sizeof b, "%lld", static_cast<long long>(v));
    else
        std::snprintf(b, sizeof b, "%.17g", v);
    return b;
}

inline std::string series_text(const SeriesText& s) {
    std::string t = s.title + "\n " + (s.count.empty() ? std::to_string(s.values.size()) : s.count) + " " + s.start +
                    "\n";
    for (std::size_t i = 0; i < s.values.size(); ++i)
        t += value_text(s.values[i]) + ((i + 1) % 12 == 0 || i + 1 == s.values.size() ? "\n" : " ");
    if (!s.keys.empty()) t += " $INPUT " + s.keys + " $\n";
    for (const std::string& r : s.rows) t += " " + r + "\n";
    return t;
}

// ZEVRO's effect rows of a series without effects: the uncorrected value
// (the series, then its last value again for the forecast rows) and four
// factors 1, for n observations and the max(2 MQ, 8) rows after them.
inline std::vector<std::string> neutral_effect_rows(const std::vector<double>& x, int MQ) {
    const std::size_t n = x.size() + static_cast<std::size_t>(std::max(2 * MQ, 8));
    std::vector<std::string> rows;
    for (std::size_t i = 0; i < n; ++i) rows.push_back(value_text(x[std::min(i, x.size() - 1)]) + " 1.0 1.0 1.0 1.0");
    return rows;
}

}  // namespace nerfa_test
