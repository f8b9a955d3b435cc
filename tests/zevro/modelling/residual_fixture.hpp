// Fixture residuals for the tests of the sample statistics: 60 integers from
// the generator x <- (69069 x + 1) mod 65536, x0 = 12345, value (x mod 21) - 10,
// followed by their negatives, so that the 120 values have mean exactly 0
// (R's Box.test removes the mean, the autocorrelations here do not).
#pragma once

#include <vector>

namespace test_support {

inline std::vector<double> fixture_residuals() {
    std::vector<double> e;
    long long x = 12345;
    for (int t = 1; t <= 60; ++t) {
        x = (69069 * x + 1) % 65536;
        e.push_back(static_cast<double>(x % 21) - 10.0);
    }
    for (int t = 0; t < 60; ++t) e.push_back(-e[t]);
    return e;
}

}  // namespace test_support
