// Bounded nonlinear least squares by the spiral method: the estimation of the
// ARMA search vector.
#pragma once

#include "common/fixed.hpp"

namespace nerfa {

// The objective that the search minimises, with CALCFX's arguments:
// (N, X, F out, NA, A out), returning 0.
using Objective = int (*)(int, common::VecRef<const double>, double&, int, common::VecRef<double>);

// FEASI: ALPHA = the largest fraction (at most 1) of the step from X0 to X that
// keeps every free parameter (IFIX(i) = 0) inside [BL(i), BU(i)].
void FEASI(int NX, common::VecRef<const double> X, common::VecRef<const double> X0, common::VecRef<const int> IFIX,
           common::VecRef<const double> BL, common::VecRef<const double> BU, double& ALPHA);

// SEARCH: minimises F(x) = sum a(t)^2 of CALCFX over the free parameters of
// X(1..NX) (NX <= 10) inside [BL, BU].
//   X      in/out  start vector; the estimate
//   EPSIV  in      relative step tolerance: XTOL(i) = EPSIV (BU(i) - BL(i))
//   IFIX   in/out  0 free, 1 fixed; a free parameter within 1% of the width of
//                  its interval from a bound is pinned (an AR one, position <= NAR,
//                  at -UR or +UR, another at the bound) and fixed
//   XTOL   out     step tolerances of the free parameters
//   NA, A, F       residuals and objective of the last evaluation (A: NA values)
//   MAXIT, MAXFN   iteration limit and evaluation budget, tested once per iteration
//   IPRINT in      0 (nothing besides the reports below)
//   SE     out     standard errors of the parameters (100 for a fixed one)
//   CORR   out     their correlations (100 in the rows and columns of fixed ones)
//   NFIX   in/out  increased by the number of fixed parameters, or by 1 when every
//                  parameter is fixed (SE and CORR are then left as they are)
//   OUT    in      internal listing word: 1 writes the convergence or limit report,
//                  2 leaves out the list of fixed parameters
// Result 1 when a free start value lies outside its bounds (or the bounds are
// in the wrong order): a message, nothing evaluated or changed. Otherwise 0.
// Uses SERIESINFO's evaluation counter NFUNC (from 0) and clears CFFLAG. A
// degenerate normal matrix stops the run after its message line.
int SEARCH(int NX, common::VecRef<double> X, common::VecRef<const double> BL, common::VecRef<const double> BU,
           double EPSIV, common::VecRef<int> IFIX, common::VecRef<double> XTOL, int NA, common::VecRef<double> A,
           double& F, int MAXIT, int MAXFN, int IPRINT, common::VecRef<double> SE, common::MatRef<double> CORR,
           int& NFIX, int NAR, double UR, int OUT);

// The same search over another objective of CALCFX's form (the tests drive
// it with objectives whose minimum is known).
int search_objective(Objective fn, int NX, common::VecRef<double> X, common::VecRef<const double> BL,
                     common::VecRef<const double> BU, double EPSIV, common::VecRef<int> IFIX,
                     common::VecRef<double> XTOL, int NA, common::VecRef<double> A, double& F, int MAXIT, int MAXFN,
                     int IPRINT, common::VecRef<double> SE, common::MatRef<double> CORR, int& NFIX, int NAR,
                     double UR, int OUT);

}  // namespace nerfa
