// Results of the regression estimates concentrated out of the likelihood.
#pragma once

#include "common/fixed.hpp"
#include "zevro/blocks/results.hpp"

namespace zevro {

// CONCEN: the generalised least-squares estimates of the ICONCE parameters
// concentrated out of the likelihood, from the triangular system that the
// last likelihood pass left: R (ICONCE x ICONCE, upper triangular) packed by
// diagonals in OUTLWORK.WORK (R(i,i+k) at i + k*ICONCE - k*(k-1)/2) and the
// transformed right-hand side in Y(1 .. ICONCE). The parameters are the NINIT
// initial missing observations, then the NREGCOL regression coefficients in
// column order (mean, user variables with the NMISSR missing-observation
// regressors first, trading day, Easter, outliers).
//   X     in/out  X(NPBP+NQBQ+k) := b(NINIT+k); with fixed coefficients
//                 (AUTOSET.NRGFIX) their values replace the first entries
//                 before the table is printed (modes 1 and 2)
//   Y     in      the residual vector of the pass
//   SSQ   in      its residual sum of squares
//   MODE  in      0 estimates, covariance and TVALUES, nothing printed;
//                 1 estimates, covariance and the table (at full listing);
//                 2 the table alone, from X and the covariance that the
//                 previous call left in WORKMAT
// The covariance C = s2 (R'R)^-1, with s2 = SSQ / (NZEFF - NSKIP), or with
// NPARM + ICONCE also taken off the divisor when IDENSC is not 0, is left in
// WORKMAT rows and columns 1 .. ICONCE (regression parameter j at NINIT + j).
// Modes 0 and 1 write the estimates of the initial missing observations into
// REGMAT column 1 and clear their entries of MISSREG. Mode 0 leaves the
// t-values in TVALUES(1 .. NREGCOL). With 2*ICONCE above 64 the listing
// receives "CHECK MEMORY CONSTRAINTS" whatever the output switch, and X alone
// is updated. Modes 1 and 2 set ERRTEST.TMU to the t-value of the mean (when
// IMEAN is 1) and hand the groups of results to USRENTRY (codes 60 .. 81).
// No variance is tested for being positive.
void CONCEN(common::VecRef<double> X, common::VecRef<const double> Y, double SSQ, int MODE);

// SHUFFLE: reverses the order of the positions IMEAN+1 .. IMEAN+NMISSR (the
// missing-observation regressors, which stand latest first in the model) in
// the rows and columns of the symmetric matrix in WORKMAT rows and columns
// 1 .. ICONCE. Applying it twice restores the matrix. Nothing is done unless
// the missing observations are regressors (IMISSR 1).
void SHUFFLE();

}  // namespace zevro
