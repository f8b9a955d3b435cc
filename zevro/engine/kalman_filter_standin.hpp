// stand-in: the Kalman filter with skipped observations, declared for the
// likelihood driver until the filter itself is in the tree.
#pragma once

#include "common/fixed.hpp"

namespace zevro {

// KALNOR: one pass of the Kalman filter on the series in levels (IFILT 3).
//   psi (r) the noise loading; E (625) the standardised residuals; X (64) the
//   parameter vector; gain (150) work; nmiss the missing observations met
//   (0 on entry); nar = P+D+BP+BD, nreg = P+D, nseas = BP+BD; F the objective
//   (sum of squares, set when ICONCE is 0); SSQ passed on to the forecasts;
//   FACT the determinant factor; W passed on; rho (r) the last transition
//   row; S the residual scale.
// Returns false when the pass failed.
[[nodiscard]] bool KALNOR(common::VecRef<const double> psi, common::VecRef<double> E, common::VecRef<const double> X,
                          common::VecRef<double> gain, int& nmiss, int nar, int nreg, int nseas, double& F,
                          double SSQ, double& FACT, double& W, common::VecRef<const double> rho, double& S);

}  // namespace zevro
