// The two modelling paths of a series: without skipped observations
// (NOMISS, the automatic procedure) and with missing observations skipped by
// the Kalman filter (MISS).
#pragma once

#include "common/fixed.hpp"

namespace zevro {

using common::VecRef;

// MISS: carries a series whose missing observations the Kalman or square-root
// filter skips through modelling with the orders as set up: optional outlier
// search, starting values, estimation (again after a unit-root fix), the
// concentrated regression, residual diagnostics, forecasts and the
// interpolation of the skipped observations with their standard errors; it
// undoes the cumulation of a cumulated series (AGGR 1) before it returns.
// Never stops the run: a series it cannot treat is reported in the listing.
//   X (64, in/out) parameter vector: ARMA part, regression coefficients, and
//     the initial missing values when nothing is concentrated;
//   M the number of autocorrelations (may be changed); V0 (out) lag-0
//   autocovariance of the differenced series; E (625) residuals; RG (64) fixed
//   regression coefficients; INIC (may become 1); VA critical value of the
//   outlier search; NPER, NYEAR start of the series; IATIP (may become 0);
//   NPRED; IMVX; IGRBAR; NFE evaluation counter; SSQ residual sum of squares;
//   PHI0, BPHI0, TH0, BTH0 (64 each) the given coefficients; report switch
//   (unused); nmiss the missing observations still to be skipped (rewritten
//   after a model change); TOL; FULL; NERFA (unused).
void MISS(VecRef<double> X, int& M, double& V0, VecRef<double> E, VecRef<double> RG, int& INIC, double& VA,
          int& NPER, int& NYEAR, int& IATIP, int& NPRED, int& IMVX, int& IGRBAR, int& NFE, double& SSQ,
          VecRef<double> PHI0, VecRef<double> BPHI0, VecRef<double> TH0, VecRef<double> BTH0, int& report,
          int& nmiss, double& TOL, int& FULL, int& NERFA);

// NOMISS: the automatic model building of a series without skipped
// observations: log/level and calendar pretests, identification of the
// differencing and ARMA orders, outlier search, estimation and model checks,
// the final model, diagnostics, forecasts, the out-of-sample test and the
// span search. Ends the run with a plain stop when the series is too short
// for any model.
//   X (64, in/out); XMEAN mean of the differenced series; NYEAR, NPER start of
//   the series; M; C0 lag-0 autocovariance of the differenced series; E (625);
//   NE = 625 and NX = 64 the capacities; VA, IATIP, IMVX, IDIF, IGRBAR, INIC
//   keys (in/out); NFE, SSQ of the last search; PHI0, BPHI0, TH0, BTH0 (64
//   each) the given coefficients; RG (64) regression starting values; report
//   switch (unused); TOL, NPRED, FULL, NERFA, RSA.
void NOMISS(VecRef<double> X, double& XMEAN, int& NYEAR, int& NPER, int& M, double& C0, VecRef<double> E,
            int NE, int NX, double& VA, int& IATIP, int& IMVX, int& IDIF, int& IGRBAR, int& INIC, int& NFE,
            double& SSQ, VecRef<double> PHI0, VecRef<double> BPHI0, VecRef<double> TH0, VecRef<double> BTH0,
            VecRef<double> RG, int& report, double& TOL, int& NPRED, int& FULL, int& NERFA, int& RSA);

}  // namespace zevro
