// Butterworth low-pass designs, sine and tangent versions. The squared gain
// of H(B) = (1/G)·THE(B)/THETA(B) is
//   sine:    1 / (1 + lambda·(2 sin(w/2))^(2N)),  lambda = (2 sin(wc/2))^(-2N),
//   tangent: 1 / (1 + lambda·tan(w/2)^(2N)),      lambda = tan(wc/2)^(-2N),
// and (sqrt(lambda)/G)·AUX(B)/THETA(B), AUX = (1 - B)^N, is its high-pass
// complement (squared gains adding to 1).
//
// Arguments, in the order of the calls:
//   mode    in      2 cut-off XC given, 3 lambda given, any other value: the
//                   tolerances DD, XP, XS given (the order is computed)
//   DD      in      pass-band and stop-band tolerances d1, d2 (0 < d < 1)
//   XP, XS  in/out  band edges as fractions of pi; the tolerance design
//                   turns them into radians
//   XC      in/out  cut-off: a fraction of pi on entry in mode 2, radians on return
//   DI      in/out  order N (given in modes 2 and 3, computed otherwise; 0
//                   when the tolerances give no finite order). A computed
//                   order outside 1 .. kMaxLowPassOrder (kMaxBandPassOrder
//                   for the band-pass) returns at once, before any polynomial
//                   is built: the filter stage refuses it.
//   lambda  in/out  lambda on entry in mode 3; sqrt(lambda) on return
//   THE     out     tangent version: (1 + B)^N
//   THETA   out     denominator, N+1 coefficients, THETA(1) = 1
//   G       out     gain divisor: 1/sigma (sine), 2^N/sigma (tangent), sigma = THETA(1)
//   AUX     out     (1 - B)^N
// Nothing else is checked here: the filter stage checks the keys before.
#pragma once

#include "common/fixed.hpp"

namespace golva {

void DESBFSIN(int mode, common::VecRef<const double> DD, double& XP, double& XS, double& XC, int& DI, double& lambda,
              common::VecRef<double> AUX, common::VecRef<double> THETA, double& G);

void DESBFTAN(int mode, common::VecRef<const double> DD, double& XP, double& XS, double& XC, int& DI, double& lambda,
              common::VecRef<double> THE, common::VecRef<double> THETA, double& G, common::VecRef<double> AUX);

// DESBFTBP: the tangent prototype of order N carried into the band [XP, XP2]
// by B -> B·(alpha - B)/(1 - alpha·B). Squared gain
//   sin(w)^(2N) / (sin(w)^(2N) + lambda·(cos(w) - alpha)^(2N)),
// alpha = cos((XP + XP2)/2) / cos((XP2 - XP)/2). THE = (1 - B^2)^N,
// AUX = (1 - 2·alpha·B + B^2)^N, THETA of 2N+1 coefficients. In the tolerance
// design the prototype's edges are the band width XP2 - XP and the distance
// XS - XP, and XS is turned into radians; XP and XP2 are fractions of pi in
// every mode and leave in radians.
void DESBFTBP(int mode, common::VecRef<const double> DD, double& XP, double& XP2, double& XS, double& XC, int& DI,
              double& lambda, common::VecRef<double> THE, common::VecRef<double> THETA, double& G, double& alpha,
              common::VecRef<double> AUX);

// The order a tolerance design rounds to: the nearest integer, halves away
// from zero; 0 for a quotient that is not finite or beyond any usable order.
int design_order(double quotient);

// The largest orders whose polynomials fit the 50 coefficients of a filter:
// N + 1 of them for the low-pass designs, 2N + 1 for the band-pass.
inline constexpr int kMaxLowPassOrder = 49;
inline constexpr int kMaxBandPassOrder = 24;

}  // namespace golva
