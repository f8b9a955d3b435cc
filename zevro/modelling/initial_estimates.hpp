// Starting values of the ARMA parameters by the regression method of Hannan
// and Rissanen on the differenced series corrected for the regression.
#pragma once

#include "common/fixed.hpp"

namespace zevro {

// ESTIN: initial estimates of the ARMA parameters of the current model
// (orders of MODELDIMS, period of DIFFSPEC) from the differenced series and
// regressors that DIFRES left in REGMAT columns NREGCOL+2 .. 2*NREGCOL+2,
// rows 1 .. NZEFF.
//   C0    out     the lag-0 mean square of the last autocovariances computed
//   X     in/out  in: X(NPAR+1 .. NPAR+NREGCOL) the regression coefficients
//                 that correct the series (NPAR = NPBP + NQBQ); out:
//                 X(1 .. NPAR) the estimates, 0 for those not obtained
//   A     work    at least NZEFF entries
//   NA    in      declared length of A
//   FLAG  out     0, or 1 when some estimates could not be obtained
// White noise returns at once with X and FLAG untouched. For a mixed model
// the AR estimates of the joint regression are kept and the MA part is
// estimated again on the series filtered by the AR polynomial. The estimates
// need not be admissible. A model whose K + 3 regression columns
// (K = P + BP + P*BP + Q + BQ + Q*BQ) exceed the 64 of WORKMAT is refused with
// the failure lines, FLAG 1 and zero estimates.
// Overwrites WORKMAT, OUTLWORK.WORK, the correlation work area, TVALUES and
// what PARCOR and AUTCOR write; reads NSKIP, ICONCE and IOUT of MODELDIMS.
void ESTIN(double& C0, common::VecRef<double> X, common::VecRef<double> A, int NA, int& FLAG);

// HANRIS: one Hannan-Rissanen fit of a model with the structure (P, BP, Q,
// BQ) to Y(1 .. N), each factor product term getting a free coefficient.
//   L     in      order of the long autoregression that estimates the
//                 innovations (used only when NMADEG of MODELDIMS is above 0);
//                 the autocovariances of Y up to lag L must stand in the
//                 correlation work area
//   C0    in      the lag-0 autocovariance of Y
//   N     in      number of values of Y
//   X     in/out  the coefficients of the pure lags replace the entries of
//                 their parameters (positions by the orders of MODELDIMS:
//                 regular AR, seasonal AR, regular MA, seasonal MA); with
//                 P = BP = 0 only the MA entries are written
//   Y     in/work the series; overwritten
//   FLAG  in/out  set to 1 on failure, otherwise left alone
// The joint regression of y(t) on -y(t-lag) and on the innovation estimates
// e(t-lag) is refined, when NMADEG is above 0, by a correcting regression of
// the residuals on the AR- and MA-filtered residuals. A regression is singular
// when HOUS flags it or a pivot is negligible against its own column (a
// lagged value in the span of the others, as for a series that alternates
// exactly). A first regression that is singular (or has fewer rows than
// coefficients) prints the failure lines
// whatever the output switch; a divergent or singular correcting regression
// prints them only at full listing and keeps the first-regression values.
void HANRIS(int L, double C0, int N, common::VecRef<double> X, common::VecRef<double> Y, int P, int BP,
            int Q, int BQ, int& FLAG);

}  // namespace zevro
