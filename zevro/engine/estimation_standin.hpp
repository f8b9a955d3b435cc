// stand-in: the Gauss-Marquardt search, declared for the outlier search until
// the search itself is in the tree. The integrator deletes this file and
// includes the search's own header in its place.
#pragma once

#include <functional>

#include "common/fixed.hpp"

namespace zevro {

// MARQMN: Gauss-Marquardt estimation of the ARMA parameters of the current
// model (the regression concentrated out when ICONCE is above 0).
//   x          in/out  64 entries: starting values, then the estimates
//   E          out     625 entries: the residual vector of the filter
//   iterations out     the number of iterations
//   F          out     the objective of the last evaluation
//   TOL        in      the convergence tolerance
//   code       in/out  in -1 for a quiet search; out 0 converged, 1 no step
//                      accepted, 2 the model changed during an evaluation,
//                      3 too many iterations
//   count      in/out  evaluations of the objective
//   SSQ        out     the residual sum of squares of the last evaluation
//   variance, deviation  out (codes 0 and 3) the residual variance and its root
//   s          out     the square root of the determinant factor
// stand-in: returns code 0 and leaves every argument but code unchanged,
// unless a test has installed MARQMN_STANDIN_HOOK, which is then called with
// the arguments in place of the search.
void MARQMN(common::VecRef<double> x, common::VecRef<double> E, int& iterations, double& F, double& TOL, int& code,
            int& count, double& SSQ, double& variance, double& deviation, double& s);

// stand-in: test hook for the search above (empty by default).
inline std::function<void(common::VecRef<double>, common::VecRef<double>, int&, double&, double&, int&, int&,
                          double&, double&, double&, double&)>
    MARQMN_STANDIN_HOOK;

}  // namespace zevro
