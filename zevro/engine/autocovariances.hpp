// Theoretical autocovariances of an ARMA process.
#pragma once

#include "common/fixed.hpp"

namespace zevro {

// FUGAUT: the autocovariances gamma_0 .. gamma_ng of phi(B) x_t = theta(B) a_t
// with innovation variance 1.
//   theta  in/out  q + 1 coefficients, leading 1; with p >= 1 its elements
//                  q+2 .. M+1 are set to 0 (M = max(p, q)), so it must hold
//                  M + 1 elements
//   q      in      degree of theta
//   phi    in/out  p + 1 coefficients, leading 1; elements p+2 .. M+1 set to 0
//   p      in      degree of phi
//   g      out     g(k+1) = gamma_k, k = 0 .. ng; with p = 0 and q > ng,
//                  g(1) .. g(q+1) are written
//   ng     in      the highest lag wanted (<= 149)
// Splits the generating function theta(z)theta(1/z)/(phi(z)phi(1/z)) into
// x(z)/phi(z) + x(1/z)/phi(1/z), solves the M + 1 linear equations for x in
// WORKMAT by HOUS and SOLSAH (so WORKMAT, OUTLWORK.WORK and TVALUES are
// overwritten; M <= 63) and expands x(z)/phi(z); gamma_0 is twice its constant
// term. A singular system writes the listing record " IFLAG = 1 IN FUGAUT "
// and the values are returned all the same (then meaningless).
void FUGAUT(common::VecRef<double> theta, int q, common::VecRef<double> phi, int p,
            common::VecRef<double> g, int ng);

}  // namespace zevro
