// What the Kalman filter and the square-root filter do at each step of their
// observation loop besides propagating the state: the standardised innovation
// of the next observation and the determinant inside the sample, the
// interpolation records of the skipped observations, and beyond the sample
// the forecasts with their standard errors, the forecast table of the
// listing, the forecast files and the stored forecasts.
//
// Symbols (read from the shared records at the time of the call):
//   k = NXSTATE (extra states of an aggregated series), r = NRDIM, n = k + r,
//   d = DIFFSPEC.NDEG, o = max(d, k): at step t the current observation is
//   o + t and the next one o + t + 1; c = ICONCE (concentrated regression
//   columns, REGMAT columns s0+2 .. s0+1+c with s0 = SERIESID.NREGSAVE);
//   b = max(n+1, c+1); q = NREGCOL and m0 = NINIT.
// WORKMAT layout during a pass: rows 1 .. k+1 of columns b+1 .. b+c hold the
// filter's predictions of the concentrated columns (the regression states);
// rows and columns 1 .. c the saved regression block M (covariance of the
// regression estimates) in an output pass; rows b+1, b+2, ... the
// standardised regression innovations in a likelihood pass, or the
// interpolation records in a pass with INTERP 1.
#pragma once

#include "common/fixed.hpp"
#include "zevro/blocks/results.hpp"

namespace zevro {

// stored_forecasts: copies the forecasts of the working series (in logs when
// LAM is 0) that the last forecasting pass kept, horizons 1, 2, ..., into
// f(1 ...) and their standard errors into se(1 ...), at most as many as each
// view holds, and returns how many horizons it copied. Entries after that
// count are left as they were. The result writers treat a horizon beyond the
// count as having no forecast.
int stored_forecasts(common::VecRef<double> f, common::VecRef<double> se);

// The innovation of observation t from the predicted state in POLYWORK:
//   REGMAT(t,1) - sum_(i=1..k+1) [POLYWORK(i) + reg(t-i+1) + ini(t-i+1)],
// reg(s) = sum_j x(NPBP+NQBQ+j) REGMAT(s, col(j)), col(j) = 1+j, or
// q+m0+1+j when d and k are both above 0; ini(s) = sum_m REGMAT(SKIPLIST(m),1)
// REGMAT(s, q+1+m), m = 1 .. m0. Both filters and the routines below use it.
double observation_innovation(int t, common::VecRef<const double> x);

// TITPRE: at full listing (IOUT 1) the heading of the forecast table, with
// the origin NZEFF + d - NBACK and NPRED.
void TITPRE();

// The start of the loop of a forecasting pass (NPRED above 0): TITPRE, then
// the forecast files, each opened without an existence test and headed with
// NPRED, NZ - |NBACK|, MQ, LAM (1 for PREDL.T6), STITLE, the plot title and
// the observations NZ-NBACK-NPRED .. NZ-NBACK (those within 1 .. 625), each
// three times in free layout:
//   unit 39, GRNAME code 15, <title>.FTX: ITER above 0 and not 4, IOF 0;
//   unit 8, code 16, PRED.T6: IGRAPH 1;
//   unit 18, code 17, PREDL.T6 (logarithms): IGRAPH 1 and LAM 0.
// Sets the forecast-store flag of FCSTORE.
void open_forecast_files();

// The end of the loop of a forecasting pass: closes the files that
// open_forecast_files opened and clears the forecast-store flag.
void close_forecast_files();

// BUCLE: one step t of the interpolation records (INTERP 1).
//   t    in      the step (>= 1)
//   g    in/out  150 entries: the gain of the current observation (covariance
//                with the state over its variance); carried through the
//                transition when the current observation is present
//   phi  in      the last transition row over the ARMA part (r entries)
//   x    in      the parameter vector
//   F    in      the prediction variance of the next observation
// Stores n into NSTATE. Without extra states the record of the m-th skipped
// observation is WORKMAT row b+m (IMISSOBS gives m): columns 1 .. r its
// covariance with the predicted state, r+1 its estimate, r+2 its mean square
// error (unit innovation variance), r+2+j the estimate of concentrated column
// j at that observation; with extra states every step j has row b+j with the
// columns shifted by k. Each record is carried through the transition and,
// when the next observation is present, updated by its innovation. An
// observation counts as present only inside the sample (at most NZ - NBACK)
// and when it is not -99999; beyond the sample the records are carried as
// through missing observations. A record's covariance with the observation
// and its gain kappa are taken as 0 when their magnitude is at most 1e-20.
void BUCLE(int t, common::VecRef<double> g, common::VecRef<const double> phi, common::VecRef<const double> x,
           double F);

// RESBUC: the next observation of step t.
//   t      in      the step
//   e      out     the residuals (ne entries)
//   x      in      the parameter vector (nx entries)
//   v      in      the prediction variance of the next observation (IFILT 3),
//                  its square root for the square-root filter
//   nmis   in/out  missing observations met in the pass
//   S      in      the residual sum of squares of the estimated model
//   T      in      the steps of the loop, the last NPRED of them forecasts
//   sigma2 in      the innovation variance, used when IESTIM is 0
//   dm, de in/out  the running determinant dm * 2^de
// Inside the sample (t <= T - NPRED): a missing observation only raises nmis;
// otherwise e(t-nmis+1) is its standardised innovation, in a likelihood pass
// (INTERP and NPRED 0) with c > 0 WORKMAT row b+t-nmis+1 its standardised
// regression innovations, and the determinant is multiplied by its variance.
// Beyond the sample: the forecast f of observation h = d+t+1, its standard
// error se = sqrt(P S/nu + G) (P the prediction variance, nu = NZEFF - NSKIP,
// less NPARM and c when IDENSC is not 0; G = w'Mw the part of the estimated
// regression, w the regression innovations; S/nu and G are replaced by sigma2
// and 0 when IESTIM is 0), the level forecast exp(f + se^2/2) (LOGN 1) or
// exp(f) with the standard error F0 sqrt(exp(se^2)-1) when LAM is 0, a row of
// the forecast table at full listing, the rows of the open forecast files,
// FCSTORE for horizons 1 .. 64 beyond NZ (a listing note when a horizon is
// cut), and with KLUDAR 1 the standardised error (actual - f)/se of a
// held-back observation that exists and is not missing (at most 5000 over the
// run, a listing note when the store is full). The forecast includes ini(N),
// as the innovation inside the sample does. While the square-root filter runs
// it keeps M in the trailing c x c corner of WORKMAT; it is brought to the
// leading block before it is read.
// Returns false when the pass must be rejected: a variance of an observation
// inside the sample that is 0, negative or not finite, a determinant that
// UPDATE refuses, or a forecast variance that is negative or not finite.
[[nodiscard]] bool RESBUC(int t, common::VecRef<double> e, common::VecRef<const double> x, int ne, int nx,
                          double v, int& nmis, double S, int T, double sigma2, double& dm, double& de);

}  // namespace zevro
