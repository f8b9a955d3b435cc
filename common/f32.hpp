// A constant that the documents give as "the single-precision value of a
// decimal" is that decimal rounded to float and then used as a double:
// f32(1.96) == 1.9600000381469727.
#pragma once

namespace common {

constexpr double f32(double x) { return static_cast<double>(static_cast<float>(x)); }

}  // namespace common
