// One working folder in which the built programs run one after another, as a
// user runs them: the folders every program of the chain writes into (none is
// created by a program) and readers of the files they hand on.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/run_program.hpp"
#include "tests/support/temp_folder.hpp"

namespace chain_test {

struct ChainRun {
    test_support::TempFolder dir;

    ChainRun() {
        dir.create_zevro_folders();
        for (const char* d : {"GRAPH/SPECTRA", "GRAPH/FILTERS", "GNUPLOT", "gnuplot", "matlab", "OUTKUV", "FDESC"})
            std::filesystem::create_directories(dir.path() / d);
    }
    std::vector<std::string> lines(const std::string& name) const { return test_support::lines_of(dir.read(name)); }
};

// Index of the first record that begins with text, from position from on, or -1.
inline int starting(const std::vector<std::string>& lines, const std::string& text, int from = 0) {
    for (int i = from; i < static_cast<int>(lines.size()); ++i)
        if (lines[i].starts_with(text)) return i;
    return -1;
}

// Every number of a record of blank-separated numbers.
inline std::vector<double> numbers(const std::string& record) {
    std::istringstream in(record);
    std::vector<double> v;
    for (double x; in >> x;) v.push_back(x);
    return v;
}

// The values of a plot-data series file (header records, then one value a record).
inline std::vector<double> plot_values(const std::vector<std::string>& lines, int header) {
    std::vector<double> v;
    for (std::size_t i = header; i < lines.size(); ++i)
        if (!lines[i].empty()) v.push_back(std::stod(lines[i]));
    return v;
}

// The turns of a smooth series dated by the classical rule, independently of
// MIKUV's stages: a peak (trough) is an observation higher (lower) than every
// other within `window` observations on either side; only observations
// first..last can be turns (the end rules). Turns are 1-based indices with
// kind 'P' or 'T'.
struct Turn {
    int index;
    char kind;
    bool operator==(const Turn&) const = default;
};
inline std::vector<Turn> window_extrema(const std::vector<double>& x, int window, int first, int last) {
    const int n = static_cast<int>(x.size());
    std::vector<Turn> turns;
    for (int k = std::max(first, 1); k <= std::min(last, n); ++k) {
        bool peak = true, trough = true;
        for (int j = std::max(1, k - window); j <= std::min(n, k + window); ++j) {
            if (j == k) continue;
            peak = peak && x[k - 1] > x[j - 1];
            trough = trough && x[k - 1] < x[j - 1];
        }
        if (peak) turns.push_back({k, 'P'});
        if (trough) turns.push_back({k, 'T'});
    }
    return turns;
}

inline std::ostream& operator<<(std::ostream& os, const Turn& t) { return os << t.kind << t.index; }

}  // namespace chain_test
