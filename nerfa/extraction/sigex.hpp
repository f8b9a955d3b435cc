// The signal-extraction driver: from the estimated ARIMA model of a series
// to the models of its components, their estimators and the estimates.
#pragma once

#include "common/fixed.hpp"

namespace nerfa {

using common::VecRef;

// SIGEX: derives the component models of the series model (second part of
// the listing), replaces a model without admissible decomposition through
// the approximation when NOADMISS allows it, derives the Wiener-Kolmogorov
// estimators and their weights, estimates the components on the series with
// its forecasts and hands them to the diagnostics of the components.
//   X        in      the series in the transformed scale with the forecasts of the
//                    driver's first forecast run (650 and more)
//   XEXT     in/out  the reversed series with its backcasts
//   XORIG    in      the series as read
//   RES      in      residuals of the fitted model (count NRES of RUNKEYS)
//   FW       in      forecasts of X for horizons 1 .. 59
//   LAM      in      0 logs, 1 levels
//   P .. BQ  in/out  orders; changed only by the approximation
//   MQ       in      observations per year
//   PHIP, BPHIP, THETAP, BTHETAP  in  regular AR (P+1), seasonal AR in powers of
//                    B (BP MQ+1), regular MA (Q+1), seasonal MA (BQ MQ+1), all
//                    1 + c1 B + ... as printed under the PARAMETERS headings
//   FS1, FS2 in      constants of the forecast functions of X and of the reversed series
//   HS       in      the key HS
//   IMR, RER, MODR, ARGR  in  roots of PHIP as RPQ gives them
//   FH       in/out  forecast horizon; above 24 it becomes 24
//   NOSERIE  in      1: model only, no series
//   INIT, IMEAN, TH, BTH  in/out  changed only by the approximation
//   SMTR     in      smoother trend-cycle option
//   STATE    in/out  approximation state letter of the driver; 'Z' once the
//                    model has an admissible decomposition
// Result: 0 the series is done; 1 restart it from the transformation stage
// (orders changed); 2 restart it from the estimation stage.
// Writes COMPMODELS and SIGEXRESULTS; on a series' first approximation
// APPROXSAVE, the approximation flag and VABEFORE of OUTCTL.
int SIGEX(VecRef<const double> X, VecRef<double> XEXT, VecRef<const double> XORIG, VecRef<const double> RES,
          VecRef<const double> FW, int LAM, int& P, int& D, int& Q, int& BP, int& BD, int& BQ, int MQ,
          VecRef<const double> PHIP, VecRef<const double> BPHIP, VecRef<const double> THETAP,
          VecRef<const double> BTHETAP, double FS1, double FS2, double HS, VecRef<const double> IMR,
          VecRef<const double> RER, VecRef<const double> MODR, VecRef<const double> ARGR, int& FH, int NOSERIE,
          int& INIT, int& IMEAN, VecRef<double> TH, VecRef<double> BTH, int SMTR, char& STATE);

// The record of a noise or pure MA model, which has no component to extract,
// and the console line that gives the series up.
void refuse_noise_model();

}  // namespace nerfa
