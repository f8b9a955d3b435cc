// The automatic detection and correction of outliers (innovational, additive,
// level shift, transitory change) in the residuals of the current
// regression-ARIMA model.
#pragma once

#include <functional>

#include "common/fixed.hpp"
#include "zevro/blocks/outliers.hpp"
#include "zevro/engine/gauss_marquardt.hpp"

namespace zevro {

// The estimation that ATIP runs for every model of its search: the search
// of the automatic model building (MODEL_SEARCH, that is MARQMN).
using OutlierEstimator = SearchFunction;
inline SearchFunction& OUTLIER_ESTIMATOR = MODEL_SEARCH;

// Takes outlier pos (1 .. NOUTL) out of the OUTLIERS list and its column
// (REGMAT column 1 + IMEAN + IREG - NOUTL + pos) out of REGMAT, rows 1 .. NZ +
// NPRED; NREGCOL, ICONCE, IREG and, for an innovational outlier, NIO fall by 1.
void remove_outlier(int pos);

// ATIP: the iterative outlier search. Each pass (re)estimates the model,
// drops the most recently added detected outlier whose |t| is the smallest
// below VA, computes the statistics of every date and type and adds the
// single best candidate above VA as a regressor (at most one per pass). The
// forward search ends when no statistic exceeds VA or the best date already
// carries an outlier, when the same outlier has been removed twice in a row,
// when the model has 30 regression columns, or when the 33rd search adds an
// outlier; a final backward deletion then removes, one per re-estimation,
// every detected outlier with |t| below VA. The user's outliers (the first
// AUTOSET.NOUTUSER list entries) are never removed. The list is not cleared
// on entry.
//   X        in/out  the parameter vector (length NX): ARMA parameters, then
//                    one entry per regression column; out the last estimates
//                    (an added outlier's entry its last estimate or starting
//                    value)
//   XMEAN    out     the mean estimate of DIFRES
//   C0       out     the lag-0 mean square of the initial estimates
//   E        in/out  the residual vector (length NE)
//   NE, NX   in      declared lengths of E and X
//   VA       in/out  the critical value; exactly 1.0 becomes 3.5 (message at
//                    full listing)
//   IMVX     in/out  1 every pass estimates by exact maximum likelihood; 0
//                    admissible initial estimates are only evaluated; 3 is
//                    taken and returned as 1; a search that fails to take a
//                    step (code 1) with 1 turns it to 0 for the rest of the call
//   IUNUSED  in      not used
//   NEVAL    in/out  the evaluation counter of the search: 0 after the
//                    initial-missing columns are rebuilt, +1 per added outlier
//   SSQ      out     the residual sum of squares of the last evaluation
//   TOL      in/out  the search tolerance, times 10 at each retry after "too
//                    many iterations" (not restored)
//   IERR     out     0, or 1 when the enlarged model does not fit the work arrays
//   NYEAR    in      the start year of the series
//   ISEARCH  in      0: no search, the list is only dated and reported
// On return: OUTLIERS with every entry dated (period, year) and reported (the
// rows at full listing), one REGMAT column per outlier after the other
// regressors, NREGCOL, ICONCE and IREG raised by the outliers kept, the
// t-values in TVALUES. Every exit restores IROOT, IDENSC, NBACK, NPRED and the
// initial-missing map; INCON set to 1 by a retry stays 1 and IFILT is left,
// except when the search gives up after four calls with too many iterations:
// then INCON and IFILT are restored too, IMVX keeps its input value, the
// listing receives "FAILURE IN OUTLIER DETECTION" (full listing) and no
// report is written. When CHEMEM refuses the model the search ends without a
// report (IERR 1 when it refuses the estimation).
void ATIP(common::VecRef<double> X, double& XMEAN, double& C0, common::VecRef<double> E, int NE, int NX,
          double& VA, int& IMVX, int IUNUSED, int& NEVAL, double& SSQ, double& TOL, int& IERR, int NYEAR,
          int ISEARCH);

}  // namespace zevro
