// The two modelling paths of a series: without skipped observations
// (NOMISS) and with missing observations skipped by the Kalman filter (MISS).
#pragma once

#include "common/fixed.hpp"

namespace zevro {

using common::VecRef;

// MISS: models a series whose missing observations the Kalman filter skips
// (outlier search, estimation, diagnostics, forecasts and interpolations),
// writing into the listing and the shared records; a series too short to
// estimate is reported in the listing and left without a model.
//   X (64, in/out) the ARMA parameter vector; M the number of autocorrelations;
//   ires a result cell; xres (625) a result vector; RG (64) fixed regression
//   coefficients; INIC, VA, start period, start year, IATIP, NPRED, IMVX,
//   IGRBAR; iwork a work cell; ires2 a result cell; PHI0, BPHI0, TH0, BTH0
//   (64 each) the starting coefficients; icell a cell cleared for each series;
//   nmiss the number of missing observations to skip (above 0); TOL, FULL, NERFA.
void MISS(VecRef<double> X, int& M, int& ires, VecRef<double> xres, VecRef<double> RG, int& INIC, double& VA,
          int& nper, int& nyear, int& IATIP, int& NPRED, int& IMVX, int& IGRBAR, int& iwork, int& ires2,
          VecRef<double> PHI0, VecRef<double> BPHI0, VecRef<double> TH0, VecRef<double> BTH0, int& icell,
          int& nmiss, double& TOL, int& FULL, int& NERFA);

// NOMISS: the automatic model building of a series without skipped
// observations (log/level test, identification, pretests, outliers,
// estimation, checks, final model, diagnostics, forecasts).
//   X (64, in/out); rres a real result cell; start year and period; M; ires a
//   result cell; xres (625) a result vector; n625 = 625 and n64 = 64 the
//   capacities; VA, IATIP, IMVX, IDIF, IGRBAR, INIC; iwork a work cell; ires2
//   a result cell; PHI0, BPHI0, TH0, BTH0 (64 each); RG (64); icell; TOL,
//   NPRED, FULL, NERFA, RSA.
void NOMISS(VecRef<double> X, double& rres, int& nyear, int& nper, int& M, int& ires, VecRef<double> xres,
            int n625, int n64, double& VA, int& IATIP, int& IMVX, int& IDIF, int& IGRBAR, int& INIC, int& iwork,
            int& ires2, VecRef<double> PHI0, VecRef<double> BPHI0, VecRef<double> TH0, VecRef<double> BTH0,
            VecRef<double> RG, int& icell, double& TOL, int& NPRED, int& FULL, int& NERFA, int& RSA);

}  // namespace zevro
