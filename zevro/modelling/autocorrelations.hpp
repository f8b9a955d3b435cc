// Sample autocorrelations of the differenced series or of residuals, the
// Ljung-Box test, and the regularised incomplete gamma function behind its
// chi-square probabilities.
#pragma once

#include "common/fixed.hpp"

namespace zevro {

// AUTCOR: autocovariances, autocorrelations and their standard errors up to
// NLAG lags, with the Ljung-Box statistics for residuals, into the correlation
// work area (model_statistics.hpp): column 1 c(k), column 2 r(k) = c(k)/C0,
// column 3 the standard errors, column 7 Q(k) (residual mode, IPR 1). Sums are
// about zero, not about the mean.
//
//   NLAG  in/out  lags asked for; lowered when the sequence is too short
//                 ("M HAS BEEN MODIFIED TO " at full listing).
//   C0    out     lag-0 mean square; the plain sum of squares when the
//                 residuals are too few for any lag (nothing else written).
//   IQ    in/out  0: the differenced series that the regression on the
//                 differenced series left in REGMAT column NREGCOL+2 (rows
//                 1 .. NEFF, -99999 passed over), less its regression effect;
//                 > 0: the residuals Z(ICONCE+1 ..), with the summary Ljung-
//                 Box test on a lag target by MQ (IQ for an MQ without rule);
//                 < 0: residuals without test and table, at least
//                 trunc((ln n)^2) lags. Set to NLAG when the residuals shorten
//                 NLAG.
//   Z     in      residual vector (residual modes).
//   COEF  in      parameter vector; entries P+BP+Q+BQ+1 .. +NREGCOL are the
//                 regression coefficients (differenced-series mode).
//   NLIM  in      bound on the observation count (differenced-series mode).
//   IPR   in/out  1 table; -1 table, but ESTSTATS.PLBOX is left as it is (IPR
//                 becomes 1); other values no table. The table is printed only
//                 with IQ >= 0 and at full listing.
//
// Reads MODELDIMS (NZEFF, NSKIP, ICONCE, NARDEG, NMADEG, NPBP, NQBQ, NREGCOL,
// IOUT), DIFFSPEC.MQ. Residual mode with IQ > 0 writes ESTSTATS.LBORD (the
// summary lag count), ESTSTATS.PLBOX (the chi-square distribution function at
// the summary Q, 2 without degrees of freedom) and ERRTEST.BLQT (Q). IQ may be
// ESTSTATS.LBORD itself: the lag target is read before the count is written.
// The messages on too few degrees of freedom are written at any listing level.
void AUTCOR(int& NLAG, double& C0, int& IQ, common::VecRef<const double> Z,
            common::VecRef<const double> COEF, int NLIM, int& IPR);

// GAMMP: the regularised lower incomplete gamma function P(A, X); the
// chi-square distribution function with f degrees of freedom at q is
// GAMMP(f/2, q/2). Returns 2 when A <= 0 or X < 0 (no probability).
// Relative accuracy about 3e-7.
double GAMMP(double A, double X);

// Whether the last AUTCOR call found a zero mean square C0 (every value of its
// sequence 0): its autocorrelations are then undefined; AUTCOR leaves them 0
// in the work area, prints kUndefinedAcfRecord in place of its table, and the
// plot-data files of the autocorrelations are written without values.
bool autocorrelations_undefined();
inline constexpr const char* kUndefinedAcfRecord = "    UNDEFINED: EVERY VALUE OF THE SEQUENCE IS ZERO";

// GSER: P(A, X) by its series into GAMSER (X >= 0, best for X < A+1);
// GLN = ln Gamma(A).
void GSER(double& GAMSER, double A, double X, double& GLN);

// GCF: Q(A, X) = 1 - P(A, X) by its continued fraction (modified Lentz) into
// GAMMCF (best for X >= A+1); GLN = ln Gamma(A).
void GCF(double& GAMMCF, double A, double X, double& GLN);

// GAMMLN: ln Gamma(XX) for XX > 0 (Lanczos, gamma 5, six terms; absolute
// error below about 2e-10).
double GAMMLN(double XX);

}  // namespace zevro
