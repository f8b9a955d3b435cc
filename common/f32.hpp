// Several thresholds of the methods are the single-precision values of
// decimals: the decimal rounded to float, then used as a double:
// f32(1.96) == 1.9600000381469727.
#pragma once

namespace common {

constexpr double f32(double x) { return static_cast<double>(static_cast<float>(x)); }

}  // namespace common
