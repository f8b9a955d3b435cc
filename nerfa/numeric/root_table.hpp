// The roots of a polynomial with their modulus, argument and period, and the
// root table of the listing.
#pragma once

#include "common/fixed.hpp"

namespace nerfa {

// IMAGTOL: 2.225073858507201e-14, below which an imaginary part counts as 0.
// The argument is ignored.
double IMAGTOL(double x);

// RPQ: the n-1 roots of a(1) z^(n-1) + ... + a(n), highest power first
// (n <= 65). For a lag polynomial 1 + c1 B + ... + ck B^k pass (1, c1, ..., ck):
// the roots are then the inverse roots in B.
//   re, im, mod  out  real and imaginary part and modulus, slots 1..n-1
//   arg          out  argument in degrees in [-180, 180], negative for a
//                     negative imaginary part; 90 for a root of modulus below 1e-8
//   per          out  360 / argument for a complex root, f32(999.99) for a real one
//   ipr          in   1: nothing printed; otherwise the root table on the listing
// Complex roots come first in the order the zero finder gave them, then the
// real roots; conjugate pairs stay adjacent. The table lists each root with
// an argument >= 0 (one line per conjugate pair). A failure of the zero
// finder ends the run after its abnormal-exit lines.
void RPQ(common::VecRef<const double> a, int n, common::VecRef<double> re, common::VecRef<double> im,
         common::VecRef<double> mod, common::VecRef<double> arg, common::VecRef<double> per, int ipr);

}  // namespace nerfa
