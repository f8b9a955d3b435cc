// Removal of the calendar and mean regressors whose estimates are not
// significant.
#pragma once

#include "common/fixed.hpp"

namespace zevro {

// The removal of one effect from the regression: its columns leave REGMAT
// (the columns behind move left, rows 1 .. NZ + NPRED) and NREGCOL, ICONCE
// (not below 1), IREG and OUTLIERS.NREGBEFORE fall with them. The trading-day
// block (ITRAD and ITDTEST become 0), the Easter regressor (IEAST and IEATEST
// become 0) and the mean (IMEAN and OUTLIERS.IMEANOUT become 0; NREGBEFORE
// and IREG do not count it).
void remove_trading_day_columns();
void remove_easter_column();
void remove_mean_column();

// PASS0: with the t-values that CONCEN left in TVALUES (by regression
// position), removes in turn
//   - the trading-day block (when it came from the pretest, ITDTEST > 0) when
//     no |t| of it reaches 1.96,
//   - the Easter regressor (when it came from the pretest, IEATEST 1) when
//     its |t| is below 1.96,
//   - the mean when its |t| is below TSIG (MODE 1, only once per modelling
//     path through MEANDONE) or 1.96 (other MODE); never with IDIF 2,
// taking their columns out of REGMAT (the columns behind move left, rows
// 1 .. NZ + NPRED), lowering NREGCOL, ICONCE, IREG and OUTLIERS.NREGBEFORE,
// and writing two records for each removal at full listing. The t-values are
// read at the positions they had on entry.
//   NDROP     in/out  raised by one per effect removed
//   X, NX, SSQ, E, NE  not used
//   MODE      in      1 or another value, as above
//   MEANDONE  in/out  MODE 1: not 0 skips the mean test; set to 1 when the
//                     mean is removed
//   IDIF      in      the key IDIF
void PASS0(int& NDROP, common::VecRef<double> X, int NX, double& SSQ, common::VecRef<double> E, int NE, int MODE,
           int& MEANDONE, int IDIF);

}  // namespace zevro
