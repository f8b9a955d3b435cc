// The objective of the Gauss-Marquardt search: the residual vector R(x) of a
// regression model with ARIMA noise, whose sum of squares F(x) = R(x)'R(x) the
// search minimises, and its forward-difference Jacobian.
//
// m, the length of R, is NZEFF - NSKIP - ICONCE, less NARDEG for IFILT 4
// (counts of MODELDIMS at the time of the call). R(i) is filter residual
// ICONCE + i: the first ICONCE residuals of the filter belong to the
// regression parameters concentrated out.
#pragma once

#include "common/fixed.hpp"

namespace zevro {

// FUN: one evaluation of the objective at x.
//   F      out     FACT * SSQ, or SSQ for INCON 1 and IFILT 4 (as FRPRED gives it)
//   R      out     m residuals: E(ICONCE + i) * s for exact maximum likelihood
//                  (INCON 0, IFILT not 4), else E(ICONCE + i)
//   E      out     625 entries: the filter residuals as FRPRED returns them
//   s      out     sqrt(FACT), 1 for the least-squares criteria
//   SSQ    out     the residual sum of squares of the pass
//   x      in/out  the parameter vector; on return the admissible version with
//                  the fixed values imposed that was evaluated, or the vector
//                  as RFIX left it
//   count  in/out  evaluations of the current search; raised by one when the
//                  filter pass runs
// In this order: clears ESTFLAGS.IFAIL; CONPRE(x); imposes each fixed value
// whose flag is 1 on positions 1 .. NARMA (flags other than 0 and 1 count as
// fixed without imposing); when ESTFLAGS.IURFIX is 1 and count is above 2 on
// entry, RFIX: a change sets IFAIL to 1 and returns at once, F, R, E, s and SSQ
// as they were and count not raised; VALIN(x, count); count + 1; on the first
// evaluation (count 1), IROOT not -1 and full listing, the records
// "  INITIAL PARAMETER VALUES: " and one (10X,G11.5) per search parameter
// between blank records; with innovational outliers, their psi-weight columns
// of REGMAT rebuilt from x (then DIFRES for IFILT 2 and 4, GENREG for the
// filters in levels with ICONCE above 0, with the counts of MODELDIMS and
// NPRED restored afterwards); then FRPRED.
// A filter pass that fails leaves F and SSQ at +infinity and R at 0: the point
// is one the search cannot accept.
// ARMAPOLY's covariance area is work space for the psi weights.
void FUN(double& F, common::VecRef<double> R, common::VecRef<double> E, double& s, double& SSQ,
         common::VecRef<double> x, int& count);

// DFUN: the Jacobian of R at x by forward differences and the gradient J'R,
// into WORKMAT, with a = NSTATE + 1 and b = max(NPARM, ICONCE + 1):
//   WORKMAT(a + k, b + j)          dR(k)/dx for the j-th free parameter (flag 0)
//   WORKMAT(a + j, b + NPARM + 1)  sum_k WORKMAT(a + k, b + j) R(k)
//   R      in      the residuals at x (from FUN at x)
//   x      in      the parameter vector; in/out when RFIX changes the model
//                  in a trial evaluation
//   count  in/out  raised by each trial evaluation
// Step of parameter x(i): h = x(i) when |x(i)| >= 0.1, else +0.1 for
// 0 <= x(i) < 0.1 and -0.1 for -0.1 < x(i) < 0; the trial value
// t = x(i) + h * 0.0003449637662132068 is stored and passed through DONOTH, and
// the step is d = t - x(i) from the stored value. Returns at once when IFAIL is
// set on entry. When a trial evaluation sets IFAIL, the Jacobian is abandoned
// and x is brought to the changed model (carry_over_fixed_model). A trial
// whose filter pass failed gives a column of zeros: the parameter does not
// move in the step that follows.
void DFUN(common::VecRef<const double> R, common::VecRef<double> x, int& count);

// DONOTH: does nothing. DFUN passes each trial value through it so that the
// value is stored in double precision before the step is taken from it.
void DONOTH(double& v);

}  // namespace zevro
