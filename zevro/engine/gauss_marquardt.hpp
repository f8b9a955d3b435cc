// Estimation of a regression model with ARIMA noise by a Gauss-Marquardt
// search on the sum of squares F(x) = R(x)'R(x) of the residual vector of FUN.
#pragma once

#include <functional>

#include "common/fixed.hpp"

namespace zevro {

// Result codes of MARQMN.
inline constexpr int kSearchConverged = 0;
inline constexpr int kSearchSingular = 1;      // singular system in iteration 51
inline constexpr int kSearchModelChanged = 2;  // unit-root fixing changed the model
inline constexpr int kSearchTooManyIterations = 3;
inline constexpr int kSearchQuiet = -1;        // code on entry: no iteration records, no table

// MARQMN: minimises F over the free parameters of x (layout in
// zevro/blocks/model.hpp; NPARM of ESTSWITCH search parameters, those with a
// fixed flag excluded) for the criterion of ESTSWITCH: exact maximum
// likelihood (INCON 0), unconditional least squares (INCON 1), conditional
// least squares (IFILT 4).
//   x           in/out  starting values; the estimates (see the codes)
//   E           out     625 entries: the filter residuals of the last evaluation
//   iterations  out     the number of the last iteration (0 before the first)
//   F           out     the objective of the last evaluation
//   TOL         in      convergence tolerance: the search ends when the
//                       relative change |F - Fold| / (|Fold| + 1) of a trial
//                       is at most TOL, or its largest relative step
//                       |d| / (|x| + 1) is at most sqrt(TOL)
//   code        in/out  in: -1 for a quiet search (no iteration and trial
//                       records, no result table), any other value prints at
//                       full listing; out: 0 converged, 1 singular system in
//                       iteration 51, 2 model changed by unit-root fixing,
//                       3 iteration 51 reached
//   count       in/out  evaluations of FUN, accumulated (0 on codes 1 and 2)
//   SSQ         out     the residual sum of squares of the last evaluation
//   variance, deviation  out  codes 0 and 3: the residual variance and its
//                       square root
//   s           out     the scale of the last evaluation (sqrt of the
//                       determinant factor, 1 for least squares)
// While it runs NBACK, NPRED and INTERP are 0, and with ICONCE above 0 the
// counts NREGCOL, NINIT, IMEAN, ITRAD, IEAST and NUSERREG of MODELDIMS too
// (NREGCOL, NINIT and NPRED are kept in SERIESID); every return gives them
// back. Codes 0 and 3 end with finish_search (estimate_covariance.hpp), which
// takes the last trial vector as the estimates; code 1 returns the current
// point; code 2 returns x in the layout of the changed model (positions the
// unit-root fixing removed taken out, the new regression estimates taken in).
// A trial whose filter pass failed (infinite objective) is rejected and never
// ends the search as converged. A singular system in iteration 1 reports the parameters the likelihood does
// not depend on and stops the run (exit status 1).
// The Jacobian lives in WORKMAT between the evaluations (objective_function.hpp);
// WORKMAT rows 1 .. nres + npf and columns 1 .. npf hold the step system.
void MARQMN(common::VecRef<double> x, common::VecRef<double> E, int& iterations, double& F, double TOL, int& code,
            int& count, double& SSQ, double& variance, double& deviation, double& s);

// The search that the automatic model building runs for each of its models:
// MARQMN. Its tests put scripted results in its place to reach the paths that
// a real estimate reaches only rarely (a singular system, too many iterations).
using SearchFunction = std::function<void(common::VecRef<double>, common::VecRef<double>, int&, double&, double&,
                                          int&, int&, double&, double&, double&, double&)>;
inline SearchFunction MODEL_SEARCH = [](common::VecRef<double> x, common::VecRef<double> E, int& iterations,
                                        double& F, double& TOL, int& code, int& count, double& SSQ, double& variance,
                                        double& deviation, double& s) {
    MARQMN(x, E, iterations, F, TOL, code, count, SSQ, variance, deviation, s);
};

}  // namespace zevro
