// The end of a pass of the Kalman filter or the square-root filter: the
// regression parameters concentrated out of the likelihood.
#pragma once

#include "common/fixed.hpp"

namespace zevro {

// The number of concentrated columns in front of the indicators of the
// missing observations: 1 when the model has a mean, else 0. The columns
// stand as the mean, the indicators (latest observation first), then the
// other regressors; a search that concentrates the regression has set
// MODELDIMS.IMEAN aside, and the count is then read from SERIESID.NREGSAVE.
[[nodiscard]] int mean_columns_before_indicators();

// Multiplies the determinant D1 * 2^D2 by |X'X|, X the standardised
// indicator columns of the missing observations beyond the differencing
// degree d among the nc concentrated columns, whose factor R HOUS has left
// packed by diagonals in OUTLWORK.WORK. With the missing observations as
// regressors |Sigma| |X' Sigma^-1 X| is the determinant of the covariance of
// the observed values (those within the first d are parameters and add
// nothing). X'X is the Gram matrix of the indicators' columns of R, which are
// a leading block only without a mean; with the mean in front neither the
// leading pivots nor those of the indicators with the mean projected out give
// it. Returns false when UPDATE refuses a factor (zero or not finite).
[[nodiscard]] bool missing_indicator_determinant(int nc, double& D1, double& D2);

// FILCON: in a likelihood pass (INTERP 0, NPRED 0) with nc = ICONCE > 0,
// the generalised least-squares regression of the standardised innovations
// on those of the concentrated columns.
//   D1, D2  in/out  the determinant of the innovations' covariance,
//                   D1 * 2^D2 (unit innovation variance)
//   E       in/out  ne entries: the n = NZEFF - NSKIP standardised
//                   innovations; replaced by Q'E, so that the sum of squares
//                   of E(nc+1 .. n) is the residual sum of squares
//   FACT, S in/out  the n-th root of the determinant and its square root;
//                   corrected when the missing observations are regressors
//   w0      in      the base row of the regression innovations: rows
//                   w0+1 .. w0+n, columns 1 .. nc of WORKMAT
// The innovations of the regression are moved to WORKMAT rows 1 .. n and
// factorised by HOUS (reflections in WORKMAT and TVALUES, the diagonal of R
// in OUTLWORK.WORK). With the missing observations as regressors (IMISSR 1,
// ICDET 1 of DIFFSPEC) the determinant becomes that of the observed values:
// it is multiplied by |X'X| of the standardised indicator columns of the
// missing observations beyond the differencing degree d (the determinant of
// the Gram matrix of their columns of R, whether or not the mean comes first),
// and the root is taken over NZEFF less NMISSR plus the missing observations
// among the first d. A singular system (HOUS's flag) names the free
// parameters among the first NINITSAVE columns (ESCAL at full listing),
// writes for every observation d+1 .. NZEFF+d+NPREDSAVE that depends on them
// " OBSERVATION NUMBER ", " CANNOT BE INTERPOLATED " (inside the sample) or
// " CANNOT BE PREDICTED ", " WITHOUT DEPENDENCE ON  " and
// " THE FREE PARAMETER(S)  " into the listing, and stops the run (status 1).
// Any other pass, and nc = 0, leaves everything as it is.
// Returns false when there are fewer innovations than concentrated columns or
// the corrected determinant is not a positive finite number.
[[nodiscard]] bool FILCON(double& D1, double& D2, common::VecRef<double> E, int ne, double& FACT, double& S,
                          int w0);

}  // namespace zevro
