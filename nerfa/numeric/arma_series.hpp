// Power series of ARMA operators and the theoretical autocovariances of an
// ARMA model. The operators come in backshift form: phi(1..np) stands for
// phi(B) = 1 - phi(1) B - ... - phi(np) B^np, theta likewise; 0-based arrays
// hold index 0 explicitly. Nothing here prints.
#pragma once

#include "common/fixed.hpp"
#include "nerfa/numeric/zero_based.hpp"

namespace nerfa {

// INPOL: the first n+1 coefficients x(0..n) of 1/A(B), A(B) = 1 + a(1) B +
// ... + a(na) B^na; a(0) is not read (it counts as 1). Terms below 1e-30 in
// magnitude are skipped. x must not share storage with a.
void INPOL(Vec0Ref<const double> a, int na, int n, Vec0Ref<double> x);

// DPSI: psi weights of c theta(B) / phi(B) (np, nq <= 50).
//   psi  out  indices 0..n+nq are written; psi(0..n) are the weights
void DPSI(common::VecRef<const double> phi, common::VecRef<const double> theta, int np, int nq, int n,
          Vec0Ref<double> psi, double c);

// BFAC: autocovariances and autocorrelations of the ARMA model
// phi(B) w(t) = theta(B) a(t) with innovation variance sig.
//   phi(1..np), theta(1..nq)  in   backshift form; np <= 59, nq <= 100
//   nl                        in   highest lag of g (nl <= 100)
//   g(0..nl)                  out  autocovariances (lags beyond nq of a pure MA are 0)
//   r(0..nr)                  out  autocorrelations, r(0) = 1 (0 when sig vanishes)
//   var                       out  g(0)
//   sig                       in   innovation variance; |sig| < 1e-13 gives r = 0
//   x(0..max(np,nq))          out  with np > 0: the coefficients of x(z) in the split
//                                  theta(z) theta(1/z) = x(z) phi(1/z) + x(1/z) phi(z);
//                                  not written for a pure MA
//   nr                        in   highest lag of r (nr <= nl)
void BFAC(common::VecRef<const double> phi, common::VecRef<const double> theta, int np, int nq, int nl,
          Vec0Ref<double> g, Vec0Ref<double> r, double& var, double sig, Vec0Ref<double> x, int nr);

}  // namespace nerfa
