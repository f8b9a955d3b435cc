// Partial autocorrelations by the Durbin-Levinson recursion, the runs test
// about a reference value, and the median by heapsort.
#pragma once

#include "common/fixed.hpp"

namespace zevro {

// PARCOR: partial autocorrelations phi(k,k), k = 1 .. NLAG, from the
// autocovariances c(1) .. c(NLAG) that AUTCOR left in column 1 of the
// correlation work area and the lag-0 value C0. Writes column 4 (the AR
// coefficients phi(NLAG, 1 .. NLAG) of the highest order), column 5 (the
// partial autocorrelations) and column 6 (their standard error 1/sqrt(n) at
// every lag).
//
//   NLAG  in      lags, 1 .. 150.
//   C0    in      lag-0 autocovariance.
//   MODE  in/out  observation count n: > 0 NEFF - NSKIP - ICONCE (residuals),
//                 0 or -1 NEFF - NSKIP, -2 or below NOBS. The table is printed
//                 for MODE >= 0 or MODE == -2 at full listing. -3 becomes -1.
//   NOBS  in      the count for MODE -2 and below.
//
// A prediction-error variance that reaches 0 (|phi(k,k)| = 1 before the last
// lag) leaves the later lags undefined; no caller guards against it.
void PARCOR(int NLAG, double C0, int& MODE, int NOBS);

// RACES: runs test of X(1 .. N) about REF. A value counts as positive when it
// is at least REF. At full listing prints the counts of values, positive and
// negative values and runs; with IFT not 0 also computes the t-value
// T = (R - E) / sd of the number of runs R against its mean E and standard
// deviation sd (floored at 1e-9, so one-sided data give T = 0) and prints it.
// T is written only when IFT is not 0.
void RACES(common::VecRef<const double> X, int N, double REF, int IFT, double& T);

// MDIAN: sorts X(1 .. N) ascending in place and returns its median in XMED
// (the mean of the two middle values for even N). N <= 0 gives 0.
void MDIAN(common::VecRef<double> X, int N, double& XMED);

// SORT: heapsort of RA(1 .. N) ascending in place; N below 2 leaves RA as it is.
void SORT(int N, common::VecRef<double> RA);

}  // namespace zevro
