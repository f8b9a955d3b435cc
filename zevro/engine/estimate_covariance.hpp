// The end of a Gauss-Marquardt search that found its estimates: the
// covariance of the estimates, the residual variance, standard errors and
// t-values, the result table, the roots and the information criteria.
#pragma once

#include "common/fixed.hpp"
#include "common/text.hpp"

namespace zevro {

// finish_search: called by MARQMN when the search ends with code 0 or 3,
// with the search's counts still set aside (with ICONCE above 0 the
// regression counts of MODELDIMS are 0, so the regression groups of the table
// are empty).
//   x          out  XT(1 .. NPARM), the estimates
//   XT         in   the last trial vector
//   method     in   the method text of the table
//   quiet      in   true for a quiet search: no table, correlations or
//                   criteria, and PROOT with print flag 0
//   iterations, count, F  in  the iteration number, the evaluations and the
//                   objective of the last evaluation, for the listing
//   SSQ, s     in   the residual sum of squares and the scale of the last
//                   evaluation
//   variance   out  SSQ / N0 for IDENSC 0, else SSQ / (N0 - npf - ICONCE),
//                   N0 = NZEFF - NSKIP (a divisor below 1 refuses the series,
//                   checked_variance_divisor)
//   deviation  out  sqrt(variance)
//   concentrated  in  ICONCE was above 0 when the search began: the packed
//                   factor of the last filter pass (OUTLWORK.WORK) is given
//                   back as it stood
// npf = NPARM - NFIXED free parameters, numbered in position order. With J'J
// the cross product of the last Jacobian (MULAAT), the covariance factors
// C = (J'J)^-1 go to the leading npf x npf block of ARMAPOLY.COV, so that
// C(f, g) variance s^2 is a covariance; asymptotic formulas replace them for a
// single free ARMA coefficient (C = (1 - x0^2)/D, D = N variance s^2, when
// |x0| < 1), for the airline model with an MA coefficient of modulus 0.9 or
// more (the inverse of its information matrix, divided by D), for a regular
// or seasonal MA(1) coefficient of modulus 0.9 or more (with the AR(1)
// coefficient of the same kind), and the correlation of one regular and one
// seasonal coefficient of modulus 0.99 or more is set to 0. A singular J'J
// writes "  MATRIX X'X SINGULAR " whatever the output switch, flags every
// position 1 .. NPARM fixed at its estimate (FIXEDPARS.IFIX, XFIX, NFIXED) and
// leaves C as it was. STDERRS and FIXEDPARS.TVAL receive the standard errors
// and t-values of the ARMA coefficients. With IFILT 4, NZEFF stays lowered by
// NARDEG. Criteria, with k = npf + ICONCE and N = criteria_observations():
//   -2 ln L = N ln(2 pi) + N + N ln(SSQ/N) + 2N ln s,  AIC = -2 ln L + 2k,
//   BIC = ln(SSQ/N) + k ln(N)/N.
void finish_search(common::VecRef<double> x, common::VecRef<const double> XT, const common::Text<35>& method,
                   bool quiet, int iterations, int count, double F, double SSQ, double s, double& variance,
                   double& deviation, bool concentrated);

// The divisor of a residual variance, refused (the series is given up with
// "TOO FEW OBSERVATIONS FOR ZEVRO: ...") when it is below 1: the residuals
// leave no degree of freedom once the free parameters and the concentrated
// regression coefficients are counted, and the variance would be x/0 or
// negative. Returns the divisor.
int checked_variance_divisor(int divisor, int residuals, int parameters, int regression);

}  // namespace zevro
