// Filtering method 3: the designed filter as the smoother of the
// signal-plus-noise model y = s + n, delta(B) s = theta(B) b, Var(b) = 1,
// Var(n) = lambda, by the augmented Kalman filter with forward smoothing.
#pragma once

#include "common/fixed.hpp"

namespace golva {

// Largest state dimension and capacity of the work matrices (625 rows, 64 columns).
inline constexpr int kKfsmRows = 625;
inline constexpr int kKfsmCols = 64;

// True when KFSM's work matrices hold a series of n values for the polynomials of the degrees given.
bool kfsm_fits(int nthe, int nd, int n);

// KFSM: y(1..n) := the smoothed signal.
//   delta, nd    in  differencing polynomial and its degree
//   theta, nthe  in  the filter numerator and its degree
//   lambda       in  noise-to-signal variance ratio
//   status       out 0; 1 when the least-squares problem of the nd starting
//                    values is singular; kBeyondPrecision (wide_evaluation.hpp)
//                    when the result cannot be computed to the printed
//                    digits. y is left as it was unless 0.
// The nd starting values of the signal are fixed unknowns, estimated by
// generalised least squares on the standardised innovations of the nd
// augmented columns. Where double precision does not carry the filter the
// smoother runs in wider arithmetic (evaluate_precisely).
void KFSM(common::VecRef<const double> delta, common::VecRef<const double> theta, int nthe, int nd, double lambda,
          common::VecRef<double> y, int n, int& status);

}  // namespace golva
