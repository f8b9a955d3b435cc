// The Kalman filter of the regression model with ARIMA noise on the series in
// levels, skipping missing observations; also for a series observed as sums
// of consecutive values (temporal aggregation).
#pragma once

#include "common/fixed.hpp"

namespace zevro {

// KALNOR: one pass of the filter for one parameter vector (IFILT 3).
//
// State x of n = E + r elements (E = NXSTATE extra states, r = NRDIM) in
// POLYWORK, predicted for the first observation t0 = max(E+1, d+1) on entry
// (d = DIFFSPEC.NDEG); its covariance P in ARMAPOLY.COV (upper triangle as
// MCOVIN leaves it, that of the differenced process when d > 0). Transition:
// x(i) := x(i+1), x(n) := rho . x(E+1 .. n); noise loading g(E+k) = psi(k);
// observation x(1) + ... + x(E+1) plus the regression effects and the effect
// of the initial missing observations (observation_innovation). An
// observation of exactly -99999.0 is skipped: prediction without update.
//   psi    in   r entries: the psi-weights of the full model, psi(1) = 1
//   E      out  625 entries: the standardised innovations of the NZEFF-NSKIP
//               observations used; with ICONCE = C > 0 replaced by Q'E of the
//               concentrated regression (FILCON)
//   X      in   the parameter vector: NPBP+NQBQ ARMA coefficients, then the
//               NREGCOL regression coefficients
//   gain   work 150 entries: the gain of the current observation (a/f, first
//               element 1), handed to BUCLE without extra states
//   nmiss  in/out  0 on entry; the missing observations met inside the sample
//   nar    in   P+D+BP+BD: 0 when the model has no autoregressive part
//   nreg   in   P+D, nseas in BP+BD: the factors of the sparse transition row
//   F      out  the sum of squares of E, set when C is 0
//   SSQ    in   the residual sum of squares of the estimated model, for the
//               forecast standard errors
//   FACT   out  the ne-th root of the determinant of the covariance of the
//               ne observations used (unit innovation variance)
//   W      in   the innovation variance, for the forecasts when IESTIM is 0
//   rho    in   r entries: the last transition row, rho(k) the coefficient of
//               x(E+k)
//   S      out  sqrt(FACT), 1.0 when INCON is 1
// WORKMAT: regression states in rows 1 .. n of columns c0+1 .. c0+C
// (c0 = max(n+1, C+1)), concentrated columns REGMAT S0+2 .. S0+1+C with
// S0 = SERIESID.NREGSAVE. A likelihood pass (INTERP and NPRED 0) leaves the
// standardised regression innovations in rows c0+1 ..; an output pass first
// copies the regression block M that the modelling path left in rows 1 .. C,
// columns c0+1 .. c0+C, to rows and columns 1 .. C, forecasts (NPRED > 0,
// with the forecast files and FCSTORE) and with INTERP 1 builds the
// interpolation records (row c0+m for the m-th skipped observation without
// extra states, row c0+i for the value that leaves the state at step i with
// them; see BUCLE). The polynomial arrays of ARMAPOLY serve as work vectors
// (a = P h and P rho), P and POLYWORK hold the last prediction afterwards.
// Returns false when the pass must be rejected: an innovation variance that
// is 0, negative or not finite, a determinant that cannot be formed, no
// observation used, or a model beyond the work areas (n above 150, c0 + C
// above 64, records wider than 64 columns or beyond row 689).
[[nodiscard]] bool KALNOR(common::VecRef<const double> psi, common::VecRef<double> E, common::VecRef<const double> X,
                          common::VecRef<double> gain, int& nmiss, int nar, int nreg, int nseas, double& F,
                          double SSQ, double& FACT, double& W, common::VecRef<const double> rho, double& S);

}  // namespace zevro
