// Spectral factorisation: from the cosine series of a spectrum numerator to
// an invertible moving-average polynomial and its innovation variance.
#pragma once

#include "common/fixed.hpp"

namespace nerfa {

using common::VecRef;

// Most terms of the cosine series that MAK1 factorises.
inline constexpr int kMaxFactorTerms = 33;

// MAK1: finds the monic theta(B) = 1 + theta_1 B + ... + theta_q B^q with every
// root on or outside the unit circle, and sigma2, such that
//   A(1) + A(2) cos w + ... + A(N) cos((N-1) w) = sigma2 |theta(e^iw)|^2.
// With x = z + 1/z the series is a polynomial in x; each of its roots r gives
// the pair z, 1/z of z^2 - r z + 1 = 0, of which the one inside the unit
// circle is taken (a root on the circle, a double zero of the spectrum, once).
// The roots taken are then polished by Newton steps on the spectrum itself
// and kept polished where that fits A better.
//   A       in   A(1..N)
//   N       in   1 to kMaxFactorTerms (1: theta = (1), sigma2 = A(1))
//   THETA   out  THETA(1..NQ), THETA(1) = 1; room for N coefficients
//   NQ      out  number of coefficients (fewer than N when the highest lags
//                of A, below 1e-8 times its largest coefficient, are left out:
//                only when A(N) is 1e-8 or less in magnitude, which the root
//                finder would refuse)
//   SIGMA2  out  A(1) / sum THETA(i)^2
//   IPR     in   1: nothing printed; any other value: the table of the roots
//                taken, on the listing
// A failure of the root finder gives up the series inside the root finder.
void MAK1(VecRef<const double> A, int N, VecRef<double> THETA, int& NQ, double& SIGMA2, int IPR);

}  // namespace nerfa
