#include "common/value_limits.hpp"

#include <cmath>
#include <cstdio>

namespace common {

std::string short_real(double v) {
    char b[32];
    std::snprintf(b, sizeof b, "%.6G", v);
    return b;
}

bool magnitude_allowed(double x) {
    const double a = std::fabs(x);
    return x == 0.0 || (a >= kMinMagnitude && a <= kMaxMagnitude);
}

std::string magnitude_refusal(const std::string& what, double x, double lo, double hi) {
    return what + " = " + short_real(x) + " OUTSIDE THE ALLOWED MAGNITUDES " + short_real(lo) + " TO " + short_real(hi);
}

std::string magnitude_refusal(const std::string& what, double x) {
    return magnitude_refusal(what, x, kMinMagnitude, kMaxMagnitude) + " (OR 0)";
}

}  // namespace common
