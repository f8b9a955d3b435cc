// The square-root form of the Kalman filter on the series in levels: the
// state covariance propagated as an upper-triangular factor.
#pragma once

#include "common/fixed.hpp"

namespace zevro {

// FILRAC: one pass of the filter for one parameter vector (IFILT other than
// 2, 3 and 4). The same model and results as KALNOR without extra states:
// state a of r = NRDIM elements in POLYWORK (predicted for observation d+1 on
// entry, d = DIFFSPEC.NDEG), covariance U'U with U upper triangular in
// ARMAPOLY.COV, from the factor of MCOVIN's covariance (semidefinite_factor,
// which holds where that covariance is singular or nearly so, as for small
// moving-average coefficients) times the upper Toeplitz matrix of 1/delta(B). Each step drops the first row of U for
// an observed value (measurement update) and triangularises the stack of the
// noise loading psi over U T' by one banded Householder reduction (HOUS).
//   psi    in   r entries: the psi-weights, psi(1) = 1
//   E      out  625 entries: the standardised innovations (Q'E with
//               concentrated regression, FILCON)
//   X      in   the parameter vector
//   gain   work 150 entries: the gain K = (1, U(1,2)/U11, ...) of the current
//               observation, handed to BUCLE
//   znew   work the new last elements of the regression states (ICONCE entries)
//   nmiss  in/out  0 on entry; the missing observations met inside the sample
//   nar    in   P+D+BP+BD (0: no autoregressive part); nreg P+D, nseas BP+BD
//   F      out  the sum of squares of E, set when ICONCE is 0
//   SSQ    in   the residual sum of squares of the estimated model
//   FACT   out  the n-th root of the determinant, n = NZEFF - NSKIP
//   W      in   the innovation variance used when IESTIM is 0
//   rho    in   r entries: the last transition row
//   S      out  sqrt(FACT), 1.0 when INCON is 1
// WORKMAT: rows 1 .. r+1, columns 1 .. r the triangularisation area; the
// regression states in rows 1 .. r of columns w0+1 .. w0+nc (w0 =
// max(NSTATE+1, nc+1), nc = ICONCE; concentrated columns REGMAT
// S0+2 .. S0+1+nc, S0 = SERIESID.NREGSAVE); a likelihood pass leaves the
// standardised regression innovations in rows w0+1 ..; with INTERP 1 the
// record of the m-th skipped observation is row w0+m (covariance with the
// state, prediction, variance and the predictions of the regression columns,
// as KALNOR makes them). In an output pass the regression block that the
// modelling path left in rows 1 .. nc, columns w0+1 .. w0+nc is kept in the
// trailing nc x nc corner of WORKMAT while the loop runs and ends in rows and
// columns 1 .. nc.
// Returns false when the pass must be rejected: a covariance that is not
// semidefinite, a zero or non-finite prediction variance, a determinant
// that cannot be formed, no observation used, extra aggregation states (which
// this filter does not carry: the Kalman filter serves aggregated series), or
// a model beyond the work areas (r above 64, w0 + nc above 64, records wider
// than 64 columns or beyond row 689).
[[nodiscard]] bool FILRAC(common::VecRef<const double> psi, common::VecRef<double> E, common::VecRef<const double> X,
                          common::VecRef<double> gain, common::VecRef<double> znew, int& nmiss, int nar, int nreg,
                          int nseas, double& F, double SSQ, double& FACT, double& W,
                          common::VecRef<const double> rho, double& S);

}  // namespace zevro
