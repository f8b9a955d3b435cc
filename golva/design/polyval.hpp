// The value of a polynomial with complex coefficients at a complex point.
#pragma once

#include <array>

#include "common/fixed.hpp"

namespace golva {

// POLYVAL: P(z) = a(1) + a(2)·z + ... + a(n+1)·z^n by Horner's rule in
// complex arithmetic.
//   ar, ai  in   real and imaginary parts of a(1..n+1)
//   n       in   degree, n >= 0
//   mod2    out  |P(z)|^2
//   p       out  P(z) as (real part, imaginary part)
//   z       in   the point as (real part, imaginary part)
void POLYVAL(common::VecRef<const double> ar, common::VecRef<const double> ai, int n, double& mod2,
             std::array<double, 2>& p, const std::array<double, 2>& z);

}  // namespace golva
