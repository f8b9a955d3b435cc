// Second moments of a stationary ARMA process phi(B) x(t) = theta(B) a(t)
// with unit innovation variance.
#pragma once

#include "common/fixed.hpp"

namespace golva {

// FUGAUT: the autocovariances g(k+1) = gamma_k, k = 0..nlag.
//   W, e, d  work     the system matrix ((M+1)×(M+1), M = max(NP, NQ)) and
//                     the Householder vectors (M+1 elements)
//   TH, NQ   in       moving-average polynomial and degree; TH(NQ+2..M+1) set to 0
//   PHI, NP  in       autoregressive polynomial and degree; PHI(NP+2..M+1) set to 0
//   g        out      gamma_0 .. gamma_nlag (a pure moving average writes its
//                     NQ+1 values even beyond nlag)
// With an autoregressive part, gamma(z) = c(z) + c(1/z) with c = h/phi and h
// the solution of theta(z)theta(1/z) = h(z)phi(1/z) + h(1/z)phi(z). A singular
// system writes "IFLAG = 1 IN FUGAUT " on the console and stops the run.
void FUGAUT(common::MatRef<double> W, common::VecRef<double> e, common::VecRef<double> d,
            common::VecRef<double> TH, int NQ, common::VecRef<double> PHI, int NP, common::VecRef<double> g, int nlag);

// MCOVIN: V(i, j) = Cov(x(t+i-1|t), x(t+j-1|t)), i, j = 1..N, the covariance
// of the state (x(t), x(t+1|t), ..., x(t+N-1|t)) of the ARMA process, both
// triangles. W, e, d are passed on to FUGAUT (used only when NP > 0).
void MCOVIN(common::MatRef<double> W, common::VecRef<double> e, common::VecRef<double> d,
            common::VecRef<double> PHI, common::VecRef<double> TH, common::MatRef<double> V, int N, int NP, int NQ);

}  // namespace golva
