// Check of the model chosen by the ARMA-order identification against the
// default model (0,1,1)(0,1,1) that the log/level pretest fitted.
#pragma once

#include "common/fixed.hpp"

namespace zevro {

// TESTMOD1: when the default model had a significant MA estimate (|TRAT1| or,
// for MQ above 1, |TRAT2| at least 1.96) and the current model is another,
// estimates the current model with the mean as its only regressor, drops a
// single non-significant highest-lag term (|t| < 1.8, calendar-free models
// of two or more ARMA parameters, once), and switches to the default model
// when the Ljung-Box probability LB, the residual standard error s and X(1)
// fail the rules against PLBDEF and RSD of ESTSTATS (default model). After a
// switch without a mean, a significant default mean (|TVM| >= 1.96) puts the
// mean column in front of the regressors.
//   X, NX  in/out  parameter vector (64), ARMA parameters first
//   E, NE  work    residual vector (625)
// The outcome is the model in MODELDIMS and DIFFSPEC. Regression counts and
// switches are the caller's on return (IMEAN and ICONCE/NREGCOL raised by a
// mean insertion). A search without convergence lists "FAILURE IN MODEL
// TESTING." (no step accepted) or "FAILURE IN MODEL TESTING" (fourth
// iteration limit) at full listing and keeps the model as it stands.
void TESTMOD1(common::VecRef<double> X, int NX, common::VecRef<double> E, int NE);

}  // namespace zevro
