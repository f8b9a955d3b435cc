// Residuals of conditional least squares: the ARMA filter run forwards on the
// differenced series and regression columns, conditional on the first p
// observations, with the residuals before them set to zero.
//
// Notation: p = NARDEG, q = NMADEG, P, BP, Q, BQ of MODELDIMS, MQ of DIFFSPEC,
// nEff = NZEFF, nCon = ICONCE. Column c (1 .. nCon+1) is
// y_c(t) = REGMAT(t, K+1+c): the differenced series first, then the
// differenced regression columns. a_L is the coefficient of B^L of
// ARMAPOLY.PHIFULL, and m_L = ARMAPOLY.THFULL(L+1), which the caller has made
// 1, -theta_1, -theta_2, ... (the MA polynomial with its signs changed
// after the first).
#pragma once

namespace zevro {

// CONDIT: WORKMAT(t, c) := u_c(t) for t = p+1 .. nEff and c = 1 .. nCon+1,
// where w_c(t) = sum_(L=0..p) a_L y_c(t-L) and
// u_c(t) = w_c(t) - sum_(L=1..q, t-L > p) theta_L u_c(t-L).
//   K  in  max(ICONCE, NREGCOL), the column offset of the data in REGMAT
// The lags of a multiplicative polynomial are visited block by block when the
// regular order is below MQ - 1 (only those lags can be non-zero), otherwise
// all of them. Rows 1 .. p of WORKMAT are not written.
void CONDIT(int K);

// MULFIZ: S := S + sum_(L=LO..HI) a_L REGMAT(T-L, K+1+C).
void MULFIZ(int T, int LO, int HI, int C, double& S, int K);

// MULTHZ0: S := S + sum_(L=LO..HI, T-L > p) m_L WORKMAT(T-L, C); the terms
// that would reach the first p rows (the conditioning values) are left out.
void MULTHZ0(int T, int LO, int HI, int C, double& S);

// MULTHZ: S := S + sum_(L=LO..HI) m_L WORKMAT(T-L, C).
void MULTHZ(int T, int LO, int HI, int C, double& S);

}  // namespace zevro
