// The reference arrays of the signal-extraction tests, written by
// tests/data/nerfa/extraction_reference.py (numpy from the definitions; see
// the script): for the airline models (1 - 0.5B)(1 - 0.7B^s), s = 12 and 4,
// the series, its exact forecasts and backcasts, the component models, the
// estimator weights at lags -24..24 and the finite-sample estimates.
#pragma once

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "common/fixed.hpp"
#include "tests/nerfa/support/nerfa_run.hpp"

namespace nerfa_test {

using Arrays = std::map<std::string, std::vector<double>>;

inline Arrays extraction_reference(const std::string& label) {
    Arrays a = reference_arrays("extraction_" + label + ".txt");
    EXPECT_FALSE(a.empty()) << "missing fixture " << label;
    return a;
}

// v(1 .. size) of a fixed array from a vector.
template <int N>
void load(common::Vec<double, N>& dst, const std::vector<double>& v) {
    dst.fill(0.0);
    for (std::size_t i = 0; i < v.size(); ++i) dst(static_cast<int>(i) + 1) = v[i];
}

// Backshift form a(1..n) of an ordinary polynomial 1 + c1 B + ...: a(i) = -c(i).
template <int N>
int backshift(common::Vec<double, N>& dst, const std::vector<double>& c) {
    dst.fill(0.0);
    for (std::size_t i = 1; i < c.size(); ++i) dst(static_cast<int>(i)) = -c[i];
    return static_cast<int>(c.size()) - 1;
}

}  // namespace nerfa_test
