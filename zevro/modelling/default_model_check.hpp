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

// The comparison of the identified model with the default model: the orders
// of the identified model, its first coefficient x, its Ljung-Box
// probability lb and residual standard error s, and those of the default
// model (lb_def, s_def).
struct ModelComparison {
    int P, D, BD, BP, Q, BQ;
    double x, lb, lb_def, s, s_def;
};

// True when the identified model is not better than the default model by the
// rules of the check: an AR root near the unit circle that the default
// differencing would take ((0,1,1)(1,0,BQ<=1) with x <= -0.65, (1,0,Q<=1)(0,1,1)
// with x <= -0.82), or worse Ljung-Box probabilities and residual errors.
bool prefer_default_model(const ModelComparison& m);

}  // namespace zevro
