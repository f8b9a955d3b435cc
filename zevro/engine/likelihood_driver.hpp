// The likelihood of the regression model with ARIMA noise for one parameter
// vector, and the removal of the regression effect from one value.
#pragma once

#include "common/fixed.hpp"

namespace zevro {

// FRPRED: one likelihood pass. Rebuilds the model polynomials (SETUP) and,
// except for conditional least squares, the initial state covariance
// (MCOVIN), then runs the filter that IFILT of ESTSWITCH selects:
//   2  the fast exact recursion MOSIKA on the differenced data
//   4  conditional least squares (MOSIKA with CONDIT)
//   3  the Kalman filter KALNOR on the series in levels
//   other values: the square-root filter FILRAC on the series in levels.
// The objective is F = FACT * SSQ, FACT the n-th root of the determinant of
// the covariance of the n observations used (unit innovation variance), SSQ
// the sum of squares of the standardised residuals; minimising F maximises
// the exact likelihood with the innovation variance concentrated out. For
// INCON 1 (unconditional least squares) and IFILT 4, F = SSQ.
//   F    out  the objective
//   E    out  625 entries: the residuals; with ICONCE = nCon > 0 the first
//             nCon entries hold the projection on the regression columns and
//             the residuals follow
//   S    out  the factor that makes the sum of squares of E S equal F:
//             sqrt(FACT) from the exact filters, 1.0 for IFILT 4 or INCON 1
//   SSQ  out  the residual sum of squares; in: passed on to the filters in
//             levels
//   X    in   64 entries: P regular AR, BP seasonal AR, Q regular MA and BQ
//             seasonal MA coefficients, each factor 1 + X(.) B + ..., then
//             the NREGCOL regression coefficients when they are not
//             concentrated out (NPARM of ESTSWITCH is its declared length)
//   W    in/out  passed on to the filters in levels
// Returns false when the pass failed (a non-positive or non-finite innovation
// variance or determinant, a residual sum that is not finite, a filter that
// could not run): the point is then to be treated as inadmissible, and F and
// SSQ are +infinity.
//
// The differenced data (IFILT 2 and 4) are in REGMAT rows 1 .. NZEFF:
// column K+2 the series, columns K+3 .. K+2+nCon the concentrated regression
// columns, K = max(nCon, NREGCOL). With NREGCOL > 0 the effect of its columns
// K+3 .. K+2+NREGCOL, with the coefficients of X after the ARMA part, is taken
// off the series for the pass and column K+2 is restored exactly afterwards.
// SERIESBLK.XLEV(1 .. NZEFF) is left holding the differenced series as it
// stood before that. NRDIM is max(NARDEG, NMADEG+1) during the pass and is
// restored on return; NSTATE is NXSTATE + NRDIM on return.
// The polynomial arrays and the covariance of ARMAPOLY, POLYWORK, WORKMAT,
// TVALUES and OUTLWORK.WORK are work space: on return they do not hold the
// model; a caller that needs the polynomials calls SETUP again. The parameter
// vector must have passed the admissibility test before the call.
// With INTERP 1, WORKMAT rows max(NSTATE, nCon) + 2 .. max(NSTATE, nCon) + 1
// + m (m = NZ with extra states, else NSKIP), columns 1 .. NSTATE + nCon + 2,
// are cleared first for the filters in levels (both bounds cut at WORKMAT's
// size).
[[nodiscard]] bool FRPRED(double& F, common::VecRef<double> E, double& S, double& SSQ,
                          common::VecRef<const double> X, double& W);

// RESREG: V := V - sum_(j=1 .. NREGCOL) B(K0+j) REGMAT(T, C0+j); V is
// unchanged when NREGCOL is 0.
void RESREG(double& V, common::VecRef<const double> B, int K0, int T, int C0);

}  // namespace zevro
