// Decomposition of variance: the shares of the sample variance of the series
// taken by the final and the stochastic components, and the shares of the
// variance of the stationary series taken by each component, by its MMSE
// estimator and by its estimate. No stage of a run calls it.
#pragma once

#include "common/fixed.hpp"

namespace nerfa {

using common::VecRef;

// GETTHVARIANCE: the variance of the ARMA process AR(B) z = MA(B) e,
// Var(e) = V; AR(1 .. NAR) and MA(1 .. NMA) are 1 + c1 B + ... with their
// counts (up to 60 coefficients each, what BFAC solves).
void GETTHVARIANCE(VecRef<const double> AR, int NAR, VecRef<const double> MA, int NMA, double V, double& VAR);

// VARIANCES: prints "DECOMPOSITION OF VARIANCE (IN %)" when IPRINT is 1
// (otherwise it only computes). Part A, only when the key ZEVRO of SERIESINFO
// is exactly 1: the final components (the estimates with the effects of
// ZEVROEFFECTS, rows 1 .. N) as shares of the sample variance of the
// uncorrected series, and the stochastic components as shares of that of Y1.
// Part B: the variance of delta = deltaT deltaS applied to each component
// model, its MMSE estimator and its estimate, over that of the stationary
// series (the estimates as shares of delta applied to Y2).
//   Y1, Y2          in  the series (at most 650 values)
//   T, A, S, P, I   in  trend-cycle, SA, seasonal, transitory and irregular
//                       estimates 1 .. N (at most 625); logarithms unless IADD is 1
//   N               in  number of observations
//   IADD            in  1: the components add up, in levels; else they multiply
//   IPRINT          in  1: print the tables
//   VARI, VART, VARS, VARP  in  innovation variances of irregular, trend-cycle,
//                       seasonal and transitory, in units of the model's
//   UNUSED14, UNUSED16, UNUSED17  -  not read
//   TH, NTH         in  the model's MA polynomial and its count
//   WT, WS, WP, WI  in  estimator weights on the innovations: the trend-cycle
//                       after deltaT, the seasonal after deltaS, the transitory
//                       and the irregular undifferenced; M values each
// The polynomials of the components come from COMPMODELS; the transitory rows
// are printed when its AR has more than one coefficient, and its terms enter
// the totals in every case.
void VARIANCES(VecRef<const double> Y1, VecRef<const double> Y2, VecRef<const double> T, VecRef<const double> A,
               VecRef<const double> S, VecRef<const double> P, VecRef<const double> I, int N, int IADD, int IPRINT,
               double VARI, double VART, double VARS, double UNUSED14, double VARP, double UNUSED16,
               double UNUSED17, VecRef<const double> TH, int NTH, VecRef<const double> WT, VecRef<const double> WS,
               VecRef<const double> WP, VecRef<const double> WI, int M);

}  // namespace nerfa
