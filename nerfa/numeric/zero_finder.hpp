// Zeros of a real polynomial: a damped Newton search for a zero of small
// modulus after a rescaling that puts one in the unit disc, composite
// deflation, and closed forms for the last one or two zeros.
#pragma once

#include "common/fixed.hpp"

namespace nerfa {

// ROOTWORK: the point of the Newton search and what ZEROEVAL found there;
// shared by REALZEROS and ZEROEVAL only and meaningless between calls.
struct RootWork {
    double X = 0, Y = 0;    // the current point z = X + i Y
    double PRE = 0, DPRE = 0;  // real parts of p(z) and p'(z)
    double PIM = 0, DPIM = 0;  // imaginary parts of p(z) and p'(z)
    bool CONVERGED = false; // |p(z)| below the bound of the rounding error of its evaluation
};
inline RootWork ROOTWORK;

// TOLFLOOR: 4.4501477170273544e-307, the floor of the tolerance and the factor
// of the negligible-step test.
double TOLFLOOR();
// DEFLBIG: 9215.992187440394; its square root clamps the backward deflation.
double DEFLBIG();

// REALZEROS: all zeros of a(1) z^(n-1) + ... + a(n), 2 <= n <= 100,
// |a(1)| > 1e-8.
//   a(1..n)   in/out  rescaled and deflated (pass a copy)
//   n         in/out  decreased as zeros are removed; 1 on return
//   re, im    out     the zeros in slots 1..n-1, stored from the back: the first
//                     zero found in slot n-1, a conjugate pair in two adjacent
//                     slots (negative imaginary part in the lower one when the
//                     search ends in the upper half-plane), zero roots (trailing
//                     zero coefficients) in the last slots, the closed-form
//                     last zeros in slots 1 and 2
//   tol       in/out  relative accuracy; raised to TOLFLOOR()
//   ifail     in/out  0 on entry: a failure gives up the series through
//                     ERREXIT (code 1 bad count, leading coefficient or a
//                     coefficient that is not a finite number; 2 a search that
//                     cannot proceed: a vanishing derivative, a negligible step,
//                     coefficients that overflow in the rescaling, or no zero
//                     within 500 Newton steps); 0 on a normal return
// Only the hard mode is provided: a soft ifail on entry returns the failure
// code in ifail, without the soft restart point.
void REALZEROS(common::VecRef<double> a, int& n, common::VecRef<double> re, common::VecRef<double> im,
               double& tol, int& ifail);

// ZEROEVAL: p(z) and p'(z) at z = (ROOTWORK.X, ROOTWORK.Y) for n >= 4, by
// division by the quadratic factor of z and its conjugate, with a bound on the
// rounding error of the evaluation; writes the rest of ROOTWORK.
void ZEROEVAL(common::VecRef<const double> a, int n, double tol);

}  // namespace nerfa
