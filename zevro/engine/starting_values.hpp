// What the Kalman and square-root filters need to start a nonstationary model
// at the end of the initial span, the first d observations (d the degree of
// the differencing polynomial delta(B) of DIFFSPEC): the starting state, the
// regression columns that carry the first d observations into it, and the
// columns of the initial missing observations (missing observations inside
// the initial span, whose values are parameters or regressors).
//
// Basis of the initial span: e_j(t), j = 1 .. d, solves delta(B) e(t) = 0 with
// e_j(t) = 1 for t = j and 0 for the other t of 1 .. d; for t > d,
// e_j(t) = - sum_i delta_i e_j(t - i). Every series whose d-th difference
// vanishes is x(t) = sum_j x(j) e_j(t), so starting state entry m (the value
// at time d + m of that continuation) is sum_i x(i) e_i(d + m).
//
// Counts read from MODELDIMS: nreg = NREGCOL, nm = NINIT, r = NRDIM,
// s = NXSTATE, ICONCE, NPBP + NQBQ (the ARMA part of the parameter vector).
#pragma once

#include "common/fixed.hpp"

namespace zevro {

// VALIN: before a filter pass in levels, the starting state vector in
// DIFFSPEC.WORK and, on the first evaluation of a search, the starting-value
// weights and the starting values of initial missing observations.
//   x      in/out  the parameter vector: ARMA coefficients, then the nreg
//                  regression coefficients, then (ICONCE 0) the nm values of
//                  the initial missing observations, the c-th at position
//                  NPARM - nm + c
//   count  in      evaluations of the objective made so far in the search
//                  (0 on the first)
// Does nothing for IFILT 2 and 4, nor when nreg and nm are 0 and count > 0.
// With extra states (s > 0, each observation the sum of the underlying values
// z(t-s) .. z(t) that exist) it sets NSTATE = r + s and state entry k to the
// continuation at time max(d - s, 0) + k of the underlying values of the span,
// z(t) = y(t) - z(t-1) - ... - z(t-min(s, t-1)), an initial missing
// observation (by the MISSREG map when nreg is 0, else by the copy in
// SERIESID) counting as 0; no regression correction, no weights, no starting
// values of initial missing observations; column 1 is left as it is. Otherwise:
//   - count 0: weights e_i(d + m) into REGMAT(i, nr + nm + 1 + m), i = 1 .. d,
//     m = 1 .. r, nr = max(nreg, SERIESID.NREGSAVE) (also left in WORKMAT
//     rows 1 .. d, columns 1 .. r);
//   - ICONCE 0, nm > 0: each initial missing observation (-99999 in column 1)
//     takes its parameter (count > 0) or, on the first evaluation, a starting
//     value that is also stored as its parameter: the next present value for
//     a leading run of missing observations, else the mean of the previous and
//     the next present value (unchanged when no present value follows within
//     rows t+1 .. d+NZEFF);
//   - ICONCE > 0: the initial missing observations (MISSREG.IMISSMAP) count as
//     0 in the state, their columns carrying them instead;
//   - DIFFSPEC.WORK(k) := sum_t (REGMAT(t,1) - regression effect) * weight(t,k),
//     k = 1 .. r (all zero when d = 0).
// Afterwards column 1 holds again, at every entry that VALIN changed in the
// call, the value it had on entry (-99999 at an initial missing observation
// whose parameter was used), so that estimates left there by the concentrated
// regression stay in place for the passes that read them.
void VALIN(common::VecRef<double> x, int count);

// GENREG: the regression columns of the initial missing observations treated
// as regressors. Rows 1 .. d of columns nreg + 1 + k (k = 1 .. nm) get the
// indicator of the observation whose MISSREG.IMISSMAP entry is k; with extra
// states, at a present observation t of the span, minus the sum of the column's
// entries at t-1 .. t-min(s, t-1), the loading of the initial missing value on
// z(t) = y(t) - z(t-1) - ... - z(t-min(s, t-1)); then for
// t = d+1 .. NZ + NPRED each indicator column and the basis of the span
// (WORKMAT columns 1 .. d) are carried forward through delta(B), and column
// nreg + nm + 1 + m receives regressor m less its initial-span part,
// REGMAT(t, m+1) - sum_i e_i(t) REGMAT(i, m+1).
void GENREG();

// FLAGMI: the indicator columns and the basis of GENREG alone (no aggregation
// adjustment, no regressor columns), for t = d+1 .. NZEFF + d +
// SERIESID.NPREDSAVE (the search has NPRED at 0 while it runs).
void FLAGMI();

}  // namespace zevro
