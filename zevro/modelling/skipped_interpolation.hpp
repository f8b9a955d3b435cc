// The interpolation of the observations that the likelihood filter skips:
// the last stage of the modelling path with skipped observations.
#pragma once

#include "common/fixed.hpp"

namespace zevro {

// The divisor of the innovation variance on the path with skipped
// observations: NZEFF - NSKIP; when IDENSC is not 0 less the parameters
// estimated by the search (NPARM, none when the coefficients are fixed,
// IESTIM 0) and the concentrated ones (ICONCE), as they stand at the call.
int skipping_residual_divisor();

// interpolate_skipped: runs the filter pass in interpolation mode (INTERP 1,
// NBACK and NPRED set to 0 for good) and turns the interpolation rows it
// leaves in WORKMAT into the estimate of every skipped observation with its
// standard error.
//   X      in/out  the estimated parameter vector (ARMA part, then the nreg
//                  regression coefficients)
//   E      out     625 entries: the residuals of the pass; in the aggregated
//                  cases E(t) the estimate of observation t
//   F, S, SSQ out  what the pass returns
//   VA     in      handed to the pass as its innovation variance (used by
//                  the filters for fixed coefficients)
//   SSQ0   in      the residual sum of squares of the estimation (or of the
//                  pass with fixed coefficients): the innovation variance is
//                  SSQ0 / skipping_residual_divisor()
//   nmiss  in      the missing observations still to be skipped; nothing is
//                  listed or stored when it is 0 or less
// Ordinary case (NXSTATE 0): the value of skipped observation t is the
// filter's estimate on the series less its regression part plus the
// regression part X(npq + j) REGMAT(t, 1 + j); its variance adds to the
// filter's v * MSE the uncertainty g'Wg of the concentrated estimates, g the
// columns of the concentrated parameters at t less their own interpolation, W
// their covariance (WORKMAT rows and columns 1 .. ICONCE). The value goes into
// REGMAT(t, 1) whatever the listing; the records are written at full listing
// only, with exp(value) beside it for a series in logs. The initial missing
// observations (concentrated) are listed with the estimates that CONCEN left
// in REGMAT column 1.
// Aggregated cases (NXSTATE = s > 0): every observation of the estimated span
// is listed whatever the output switch (no header at reduced listing), E(t)
// receives its estimate, REGMAT(t, 1) too unless LAM is 0, and NZ is lowered
// by s + 1.
// Returns true in the aggregated cases, where the modelling path ends at once.
// Reads SERIESID.NINITSAVE and IMISSMAPCOPY, SKIPLIST, MISSREG.IMISSOBS; sets
// NREGCOL to ICONCE - NINITSAVE when ICONCE is above 0 and, with extra states,
// NINIT to NINITSAVE. Overwrites DIFFSPEC.WORK (a later FIUNI rebuilds it).
bool interpolate_skipped(common::VecRef<double> X, common::VecRef<double> E, double& F, double& S, double& SSQ,
                         double& VA, double SSQ0, int nmiss);

}  // namespace zevro
