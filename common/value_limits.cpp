/*
 * Formats reals for the refusal records and tests magnitudes, with both refusal texts built by one
 * function.
 */
#include "common/value_limits.hpp"

#include <cmath>
#include <cstdio>

namespace common {

namespace {

std::string real_text(double v, int digits) {
    char b[40];
    std::snprintf(b, sizeof b, "%.*G", digits, v);
    return b;
}

}  // namespace

std::string short_real(double v) { return real_text(v, 6); }

std::string short_real_beside(double v, double bound) {
    // Equal values keep six digits, since more would never separate them. 1.000001 beside 1 reads
    // "1" at six digits and stops at seven.
    int digits = 6;
    while (digits < 17 && v != bound && real_text(v, digits) == real_text(bound, digits)) ++digits;
    return real_text(v, digits);
}

bool magnitude_allowed(double x) {
    const double a = std::fabs(x);
    return x == 0.0 || (a >= kMinMagnitude && a <= kMaxMagnitude);
}

std::string magnitude_refusal(const std::string& what, double x, double lo, double hi) {
    // The bound takes the sign of x, so -1.0000001e70 is told from -1e70, not from 1e70.
    const double nearer = std::copysign(std::fabs(x) > hi ? hi : lo, x);
    return what + " = " + short_real_beside(x, nearer) + " OUTSIDE THE ALLOWED MAGNITUDES " + short_real(lo) + " TO " + short_real(hi);
}

std::string magnitude_refusal(const std::string& what, double x) {
    return magnitude_refusal(what, x, kMinMagnitude, kMaxMagnitude) + " (OR 0)";
}

}  // namespace common
