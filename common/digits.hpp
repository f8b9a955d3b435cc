// Decimal digits of doubles for the record writers: the fixed form with d
// decimals and the d significant digits of the exponent forms.
//
// Both round the exact binary value of the number to the nearest decimal,
// ties to even, as std::to_chars with a precision does (and gfortran's
// output in its default rounding mode). Values of the usual magnitudes are
// done with one exact 128-bit product and a shift; the others go through
// std::to_chars, which gives the same digits at a higher cost.
#pragma once

namespace common {

// |a| (finite) with d decimals, as std::to_chars(fixed, d) writes it: the
// integer digits, then '.' and d digits when d > 0 ("0.125", "12", "0.000").
// Writes into [buf, end), which must be long enough; returns the length.
int fixed_digits(double a, int d, char* buf, char* end);

// The first d significant digits of |a| (finite, d >= 1), rounded, into
// digits (d <= 255 characters, no terminator), and the exponent k of the form
// 0.d1d2...*10^k. Zero gives d zeros and k = 0.
int significant_digits(double a, int d, char* digits);

}  // namespace common
