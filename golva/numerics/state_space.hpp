// The state-space form of a signal-plus-noise model and its Kalman filter.
//
// Signal delta(B) s(t) = theta(B) b(t), Var(b) = 1; observation
// y(t) = s(t) + n(t), Var(n) = lambda. State (s(t), s(t+1|t), ...,
// s(t+R-1|t)), R >= p (p the degree of delta), transition T with ones above
// the diagonal and the last row -delta_m at column R+1-m, noise loading psi
// (the psi-weights of theta/delta), observation row (1, 0, ..., 0).
#pragma once

#include "common/fixed.hpp"

namespace golva {

// MULFVEC: the last element of T·x, -sum_(k=1..na+nb) delta(k+1) x(m+1-k).
double MULFVEC(common::VecRef<const double> delta, int na, int nb, int m, common::VecRef<const double> x);

// GENB: B(k, j), k = 1..nr, j = 1..nd: step k of the solution of d(B) y = 0
// whose nd starting values (just before step 1) are the j-th unit vector.
// B must hold nr + nd rows (the last nd are scratch).
void GENB(common::MatRef<double> B, int nr, common::VecRef<const double> dpoly, int nd);

// MCOVINXI: V := Xi·V·Xi' for the n×n lower-triangular Toeplitz matrix Xi of
// the weights xi (Xi(l, k) = xi(l-k+1)); W is scratch.
void MCOVINXI(common::MatRef<double> W, common::MatRef<double> V, int n, common::VecRef<const double> xi);

// CKF: the Kalman filter over steps ISTART..IEND, carrying NDP augmented
// columns (observation 0) and the data column NDP+1 (observation y) through
// the same gains.
//   A      in/out  rows IEND+1..IEND+R: the predicted state of each column
//                  (set by the caller, left at the prediction for IEND+1);
//                  row t: the innovations (columns 1..NDP+1) and F(t) (column NDP+2)
//   P      in/out  the state covariance, at ISTART on entry, at IEND+1 on return
//   y, NY  in      the observations
//   NX, ND in      degrees of the stationary and differencing parts of delta
//   R      in      state dimension (<= 50)
//   delta, psi, lambda  in  the model
//   S      in/out  mode 1: row t holds in columns 1..R the covariance carried
//                  forward and in columns R+j the signal of column j, filtered
//                  at step t and smoothed by every later step up to IEND
//   mode   in      1 filter and smooth; any other value filter only
// The gain of the last step is kept for the smoothing of the first step of
// a call that continues an earlier one.
void CKF(common::MatRef<double> A, common::MatRef<double> P, common::VecRef<const double> y, int NY, int NX, int ND,
         int R, int ISTART, int IEND, common::VecRef<const double> delta, common::VecRef<const double> psi,
         double lambda, common::MatRef<double> S, int mode, int NDP);

}  // namespace golva
