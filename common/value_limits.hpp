#pragma once
// The magnitudes of the values that ZEVRO and NERFA take from their input
// (observations, effects, fixed regression coefficients). Within 1e-70 ..
// 1e70 (or 0) the sums of fourth powers of a few hundred values, and the
// products of the effects, stay below the largest double and above the
// subnormal range; below 1e-70 a value is near zero for the series readers
// anyway.
#include <string>

namespace common {

inline constexpr double kMaxMagnitude = 1e70;
inline constexpr double kMinMagnitude = 1e-70;

// A real as the refusal records show it: six significant digits, exponent
// form where the value needs it ("1E+300", "4.94066E-324", "-0.5").
std::string short_real(double v);

// v as short_real writes it, with as many more significant digits (up to 17)
// as it takes to tell it from `bound`: a value refused just past a bound is
// then not shown as the bound itself ("XL = 1.000001 SHOULD BE AT MOST 1").
std::string short_real_beside(double v, double bound);

// True for 0 and for a magnitude within kMinMagnitude .. kMaxMagnitude;
// false for anything else, NaN and the infinities included.
bool magnitude_allowed(double x);

// "<what> = <x> OUTSIDE THE ALLOWED MAGNITUDES <lo> TO <hi>": the one form of
// a refusal for a value beyond the magnitudes a program can carry.
std::string magnitude_refusal(const std::string& what, double x, double lo, double hi);

// "<what> = <x> OUTSIDE THE ALLOWED MAGNITUDES 1E-70 TO 1E+70 (OR 0)".
std::string magnitude_refusal(const std::string& what, double x);

}  // namespace common
