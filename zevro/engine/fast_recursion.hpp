// The exact likelihood of the differenced series under the stationary ARMA
// model by a fast recursion of Chandrasekhar type, and conditional least
// squares on the same data.
//
// Notation: p = NARDEG, q = NMADEG, P, BP, Q, BQ, nEff = NZEFF, nCon = ICONCE
// (concentrated regression columns) and nReg = NREGCOL of MODELDIMS, MQ of
// DIFFSPEC, r = NRDIM = max(p, q+1), K = max(nCon, nReg). Column c = 1 ..
// nCon+1 of the data is y_c(t) = REGMAT(t, K+1+c): the differenced series,
// then the differenced regression columns.
//
// Instead of the state covariance the recursion carries the unnormalised gain
// g = T P Z', a second vector l with P(t+1) - P(t) = -l l'/f(t) and the
// innovation variance f; with the stationary start P(1) = V of MCOVIN,
//   c0 = l(1)/f,   g := g - c0 T l,   l := T l - c0 g,   f := f - c0 l(1),
// so one observation costs O(r) per column instead of O(r^2). Every column
// is filtered with the same gains. Only the first m+1 elements of each state
// (m the memory, q or p-1) are carried; element m+1 is the AR part of the
// prediction, formed from the new elements 1 .. m and from observed values.
//
// Work storage while a pass runs (nothing of it survives): g in
// ARMAPOLY.PHIFULL, l in ARMAPOLY.THFULL, the state x_c of column c in
// ARMAPOLY.COV(1 .. r, c) (after its first row, V(1, .), has been read), the
// previous gain in OUTLWORK.WORK, the standardised innovation of column c at
// observation t in WORKMAT(t, c), and the prediction of column c made before
// the current step in WORKMAT(1, nCon+1+c); so 2 nCon + 2 <= 64.
#pragma once

#include "common/fixed.hpp"

namespace zevro {

// MOSIKA: one likelihood pass over the differenced data, after SETUP and
// (IFILT 2) MCOVIN, with NRDIM set to max(p, q+1).
//   A     work  150 entries: the transition row A(i) = -a_(r+1-i) is built here
//   F     out   the sum of squares of the residuals, set only when nCon = 0
//   E     out   625 entries: the standardised innovations E(1 .. nres),
//               nres = nEff (IFILT 2) or nEff - p (IFILT 4, the first p
//               observations being conditioning values); with nCon > 0,
//               E(1 .. nCon) then hold the projection on the regression
//               columns and E(nCon+1 .. nres) the residuals
//   S     out   sqrt(FACT); 1.0 for IFILT 4 or INCON 1
//   FACT  out   the nres-th root of the determinant of the covariance of the
//               data (unit innovation variance); unchanged for IFILT 4 or INCON 1
// Returns false when the pass failed and its values must not be used: an
// innovation variance or determinant that is 0, negative or not finite (the
// point is not admissible), fewer residuals than concentrated columns, or data
// that the recursion cannot take (extra aggregation states, skipped missing
// observations, no observation).
// IFILT 4 changes the signs of ARMAPOLY.THFULL(2 .. q+1) and runs CONDIT.
// With nCon > 0 the regression columns are moved to WORKMAT columns
// 1 .. nCon and factorised by HOUS (reflections in WORKMAT rows 1 .. nres and
// TVALUES, the diagonal of R in OUTLWORK.WORK), and E is replaced by Q'E.
// When the missing observations are regressors (IMISSR 1, ICDET 1 of
// DIFFSPEC) the determinant is that of the observed data: it is multiplied by
// |X'X| of the standardised indicator columns of the missing observations
// beyond the differencing degree d (MISSREG.IMISSOBS lists the NMISSR
// observations in increasing order; their columns follow the mean, latest
// first), and the root is taken over nEff less their number.
[[nodiscard]] bool MOSIKA(common::VecRef<double> A, double& F, common::VecRef<double> E, double& S, double& FACT);

// BUCL: the general step of the recursion for the observations t = T1 .. T2
// with memory M: the innovation of observation t+1 of every column into
// WORKMAT(t+1, c), that of the series into E(t+1), and f into the
// determinant D1 * 2^D2 by UPDATE.
//   E   (NE = 625 entries) out;  A (NA = 150 entries) in, the transition row
//   f   in/out  the innovation variance of observation t, then of T2+1
// Returns false when UPDATE refused a factor.
[[nodiscard]] bool BUCL(int T1, int T2, common::VecRef<double> E, int NE, common::VecRef<const double> A, int NA,
                        int M, double& D1, double& D2, double& f);

// BUCF: the gain update g(k) := g_old(k) - c0 l(k), k = K1 .. K2, with g_old
// in OUTLWORK.WORK and l already shifted. An empty range does nothing.
void BUCF(int K1, int K2, double c0);

// BUCR: the update of l and of the states, k = K1 .. K2:
// l(k) := l(k) - c0 g_old(k) and, for every column c,
// x_c(k) := x_c(k) + (y_c(T) - yhat_c) g_old(k) / f, where yhat_c =
// WORKMAT(1, nCon+1+c) is the prediction of y_c(T) saved before the shift.
void BUCR(int T, int K1, int K2, double c0, double f);

// ABUC: the standardised innovations of observation T+1:
// WORKMAT(T+1, c) := (y_c(T+1) - x_c(1)) / d for every column c.
void ABUC(int T, double d);

}  // namespace zevro
