// Sample statistics of the differenced series and of the residuals: sample
// and partial autocorrelations with the portmanteau statistics, the standard
// error of the mean under the model, the runs test, moments, the median and
// cross-correlations. The printing routines write to the current listing.
#pragma once

#include "common/fixed.hpp"

namespace nerfa {

// True when the variance var of values whose mean square is msq is zero to
// rounding (the values agree to about twelve digits, or are all 0).
bool variance_vanishes(double var, double msq);

// AUTO: autocorrelations R(1..M) (M <= 50) of X(1..N) with their Bartlett
// standard errors, and, when K > 0, the Ljung-Box Q over lags 1..K with NQ in
// place of the length and K - NP1 - NP2 degrees of freedom, and (S != 1 and
// M >= 2S) the Pierce QS over lags S and 2S; both go into SERIESINFO.
//   MF   in  non-zero: autocorrelations about the mean (X is restored after)
//   IPR  in  1 the table and the statistic lines, 3 the statistic lines only
// Returns false when the values have no variance about the mean taken
// (variance_vanishes): the autocorrelations cannot be formed, R holds 0, Q
// and QS are 0 in SERIESINFO and the listing says they are not computed.
bool AUTO(int N, common::VecRef<double> X, int M, common::VecRef<double> R, int K, int NQ, int NP1, int NP2, int S,
          int MF, int IPR);

// PART: partial autocorrelations of lags 1..M (M <= 49) from the
// autocorrelations R(1..M) of a series of N values, printed with IPR 1. When
// the autocorrelations are not positive definite, 1000.0 stands for the
// values from the failing lag on and for their standard error.
void PART(int N, int M, common::VecRef<const double> R, int IPR);

// In place of PART's table (IPR 1), for values whose autocorrelations AUTO
// could not form: the heading and the note that they are not computed.
void note_partials_not_computed(int IPR);

// CHECK: standard error of the mean of the differenced series of N values and
// variance V under the ARMA model (internal-sign blocks PHI, BPHI, TH, BTH),
// from its autocorrelations at lags 1..24: sqrt((V/N)(1 + 2 sum (1 - k/N) rho(k))).
// SE is left as it is when that variance is not positive. The second argument
// is not used.
void CHECK(double V, double unused, int N, common::VecRef<const double> PHI, int P, common::VecRef<const double> BPHI,
           int BP, common::VecRef<const double> TH, int Q, common::VecRef<const double> BTH, int BQ, int MQ,
           double& SE);

// DMEAN, DVAR: mean and variance (divisor N, N >= 1) of X(1..N).
double DMEAN(int N, common::VecRef<const double> X);
double DVAR(int N, common::VecRef<const double> X);

// DMED: median of X(1..N) (N <= 700) as the minimiser of the sum of absolute
// deviations; for even N the mean of the two minimisers.
double DMED(common::VecRef<const double> X, int N);

// RACES: runs test of X(1..N) about XMED; prints the counts, and with ISW
// non-zero also the statistic T (standard normal under randomness), which it
// returns. T is 0 when every value lies on one side of XMED.
void RACES(common::VecRef<const double> X, int N, double XMED, int ISW, double& T);

// CROSS: cross-correlations of X(1..NX) and Y(1..NY) (each <= 700), the longer
// series cut at its start so that both end together, for lags -NLAG..NLAG
// (NLAG <= 12): CCF(k) = sum x(t) y(t-k) / (N sqrt(sxx syy)) about the means.
//   CCF  out  lags -12..12 in places 1..25 (lag k in place k + 13); unchanged
//             when either series is zero to within 1e-8
void CROSS(common::VecRef<const double> X, common::VecRef<const double> Y, int NX, int NY, int NLAG,
           common::VecRef<double> CCF);

// RAIZ: sqrt(X), 0 for a negative X.
double RAIZ(double X);

}  // namespace nerfa
