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
// The covariance is formed from R^-1, so that it rescales with the units of
// the regressors. The rank test judges each pivot against the norm of its own
// column (negligible_pivot of the Householder routines), so that a regressor
// in units far from the others is judged as in units of 1.
// Modes 1 and 2 refuse the series when the design is not of full column rank
// (a negligible pivot, or a negative or non-finite variance). Mode 0, the quiet
// pass of the pretests and of the automatic procedure, never refuses: a
// parameter that the data do not determine (one that takes part in a linear
// dependency of the columns) gets the t-value 0, the others their estimates
// and t-values with the dependent columns left out (see
// undetermined_regression_parameters); without a degree of freedom every
// t-value is 0. The covariance is then not formed.
void CONCEN(common::VecRef<double> X, common::VecRef<const double> Y, double SSQ, int MODE);

// The parameters (1 .. ICONCE, initial missing observations first) that the
// last quiet pass of CONCEN found not determined by the data: flags(i) = 2
// for a column that lies in the span of the columns before it (leaving it
// out makes the design of full column rank and leaves the fit unchanged), 1
// for another column of such a linear dependency, else 0 (flags holds at
// least ICONCE entries). Returns their count; 0 after a pass whose design was
// of full column rank.
int undetermined_regression_parameters(common::VecRef<int> flags);

// SHUFFLE: reverses the order of the positions IMEAN+1 .. IMEAN+NMISSR (the
// missing-observation regressors, which stand latest first in the model) in
// the rows and columns of the symmetric matrix in WORKMAT rows and columns
// 1 .. ICONCE. Applying it twice restores the matrix. Nothing is done unless
// the missing observations are regressors (IMISSR 1).
void SHUFFLE();

}  // namespace zevro
