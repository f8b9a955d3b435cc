// Filtering method 4: the designed filter as penalised least squares,
//   min_s  sum (y - s)^2 + q^2 (D s)' Sigma^-1 (D s),
// D the differencing of AUX over the sample, Sigma the identity (filter
// type 1) or the covariance of the moving average THE(B) b (types 2, 3).
#pragma once

#include "common/fixed.hpp"

namespace golva {

// Work matrix of 600 rows and 300 columns: NZ <= 298.
inline constexpr int kOpsmRows = 600;
inline constexpr int kOpsmCols = 300;

// True when OPSM's work matrix holds a series of NZ values for the degrees given.
bool opsm_fits(int nthe, int d, int NZ);

// OPSM: Y(1..NZ) := s, solved as the overdetermined system
// [I; q L^-1 D] s = [y; 0] (L^-1 whitens the moving average, by KFMA over
// each column of D) through Householder triangularisation and R'R s = y
// (FORBAC).
//   AUX, d    in  differencing polynomial and its degree
//   THE, nthe in  the moving average of the penalty and its degree
//   q         in  weight of the penalty rows (the design's sqrt(lambda))
//   scratch   work  NZ places
//   Y         in/out  the series
//   type      in  filter type (below 2 acts as 1)
//   status    out 0 Y holds s; 1 the triangularisation failed (flag 1 of
//                 HOUS); 2 the whitening lost its precision: an innovation
//                 variance of the moving average fell below THE(1)^2, because
//                 the covariance of the NZ-d differences is singular even in
//                 the widest arithmetic; kBeyondPrecision (wide_evaluation.hpp)
//                 the result cannot be computed to the printed digits. Y is
//                 unchanged unless the status is 0.
// Where double precision does not carry the whitening (the covariance of the
// tangent design's numerator is near singular) the solution runs in wider
// arithmetic (evaluate_precisely). scratch is not used: each arithmetic has
// its own work storage.
void OPSM(common::VecRef<const double> AUX, common::VecRef<const double> THE, int nthe, int d, double q,
          common::VecRef<double> scratch, common::VecRef<double> Y, int NZ, int type, int& status);

// KFMA: the Kalman filter of the moving average THE(B) b (state dimension N)
// over y(t1..t2): row t of W receives the innovation (column 1) and its
// variance (column 2); the state lives in rows t2+1..t2+N of column 1 and P
// holds the state covariance (updated in place).
void KFMA(common::MatRef<double> W, common::MatRef<double> P, common::VecRef<const double> y, int N, int t1, int t2,
          common::VecRef<const double> THE);

// FORBAC: y(1..n) := (R'R)^-1 y, R with its strict upper triangle in W and its diagonal in dg.
void FORBAC(common::MatRef<const double> W, int n, common::VecRef<const double> dg, common::VecRef<double> y);

}  // namespace golva
