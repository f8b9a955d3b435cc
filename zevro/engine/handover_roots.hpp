// The root parameterisation of the coefficients handed to NERFA: a block of
// one to three AR or MA coefficients is mapped to parameters whose bounds
// keep its roots on or outside the unit circle (TRANS1), and mapped back
// (TRANSC). The pair returns a block unchanged unless a parameter lies beyond
// 0.98 XL in modulus, which is then put on its bound: plus or minus UR in an
// AR block, plus or minus XL in an MA block (keys of AUTOSET).
//
// With a_j = -c_j, so that the block's polynomial reads 1 - a1 z - a2 z^2 -
// a3 z^3 (z = B^MQ in a seasonal block), the parameters are: one coefficient,
// the inverse root a1; two, the partial autocorrelations a1/(1 - a2) and a2;
// three, r1 = 1 - p(1)/(2 (1 - a3)), r2 with (r1 + 1)(r2 + 1) = p(-1)/(1 + a3)
// and r3 = a3, so that r1 = 1 exactly when p has the root 1 and r2 = -1
// exactly when it has the root -1.
#pragma once

#include "common/fixed.hpp"

namespace zevro {

using common::VecRef;

// TRANS1: y(first .. last) := the bounded parameters of the block
// x(first .. last) (1 to 3 coefficients); nothing else of y is written and x
// is not changed. Positions up to P+BP (MODELDIMS.NPBP) are autoregressive.
// x and y may be the same array. A zero divisor gives an infinite or undefined
// parameter, which the bounds turn into a finite one: minus infinity to the
// lower bound, plus infinity and undefined values to the upper bound.
void TRANS1(VecRef<const double> x, int n, VecRef<double> y, int first, int last);

// TRANSC: x(before+1 .. last) := the coefficients of the parameters
// y(before+1 .. last) (1 to 3 values), the inverse of TRANS1 without its
// bounds. x and y may be the same array. For three coefficients a real root of
// the cubic is located by Newton's method as a check: when 11 steps do not
// bring a step to 5e-5 or below, the console receives an empty record and
// "  CUBIC ITERATIONS EXCEEDED", whatever the silent switch.
void TRANSC(VecRef<double> x, int n, VecRef<const double> y, int before, int last);

}  // namespace zevro
