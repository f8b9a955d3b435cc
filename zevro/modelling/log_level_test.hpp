// The choice between logarithms and levels when the key LAM is -1: rules on
// the range of the data (TESTLOG), and the comparison of the default model
// fitted to the series in levels and in logs (TESTLTE), which then runs the
// calendar and mean pretests.
#pragma once

#include "common/fixed.hpp"

namespace zevro {

// TESTLOG: settles LAM from the range of REGMAT column 1 alone. A value of
// 99999 or more sets LAM to 0, unless a later scan finds a value in (0, 0.2]
// ("CLOSE TO 0") or a level value at most 0.2 ("NEGATIVE OR ZERO"), which set
// LAM to 1. With LAM 0 the working series and column 1 take the logarithms
// (TRLOG over NZ, or NZ - NBACK when NBACK is negative) and the transformed
// series is tabled at full listing. Without a value of 99999 or more LAM
// stays -1 and nothing is written.
//   X, NX, RES, NRES, NERFAKEY  not used
//   YEAR, PERIOD  in  start of the series, for the table
// The three LAM lines are written whatever the output switch; with LAM 1 on
// return and IOUT at most 1, "SERIES IS NOT TRANSFORMED " follows.
void TESTLOG(common::VecRef<double> X, int NX, common::VecRef<double> RES, int NRES, int YEAR, int PERIOD,
             int NERFAKEY);

// TESTLTE: with LAM -1 and every value in (0.2, 99999), fits the default
// model (0,1,1)(0,1,1) with a mean ((0,1,1) for MQ 1; exact likelihood, fast
// recursion) to the levels and to the logs and takes levels when
// FCT * gm^2 * F_log > F_lev (gm the geometric mean, F = FACT * SSQ of each
// fit), logs otherwise. With LAM already decided, or decided here by the
// range rules, the default model is fitted once in the current
// transformation (no fit at all with SECONDCALL 1). Then the calendar and
// mean pretests run (calendar_pretests.hpp).
//   X           in/out  64 entries; on return the default model's ARMA
//                       estimates of the chosen fit, then the regression
//                       estimates of the pretests
//   NX, NRES    in      declared lengths (64, 625)
//   RES         out     625 entries, work space of the fits
//   SECONDCALL  in      0 before the automatic identification, 1 after it
//   IDIF, IATIP in      the keys, read by the pretests
// Leaves in ESTSTATS the default model's t-values TRAT1, TRAT2 (the first two
// of FIXEDPARS.TVAL), its residual standard error RSD and its Ljung-Box
// probability PLBDEF (and PLBOX). On return the orders, IROOT, IFILT, INCON,
// IDENSC and IMISSR are the caller's, NZEFF = NZ and the differencing is
// rebuilt; IMEAN and the regression counts are those the pretests leave. When
// the levels/logs comparison ran (or the 99999 rule set LAM 0) the series is
// handed back in levels and the caller takes the logarithms when LAM is 0.
// A fit that fails writes its failure record at full listing (the text with
// a final full stop when no step was accepted, LAM becoming 1; without it when
// the search did not converge after three retries, LAM kept) and returns
// without the pretests.
// The saved copies of the series are kept outside REGMAT, whose columns the
// differencing of a large regression may reach.
void TESTLTE(common::VecRef<double> X, int NX, common::VecRef<double> RES, int NRES, int SECONDCALL, int IDIF,
             int IATIP);

}  // namespace zevro
