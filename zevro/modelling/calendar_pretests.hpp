// Significance pretests of the trading-day regressors, the Easter regressor
// and the mean, by generalised least squares in the current model.
#pragma once

#include "common/fixed.hpp"

namespace zevro {

// calendar_mean_pretests: the pretest stage of TESTLTE. Estimates the
// regression of the current model (on the first call the default model that
// TESTLTE fitted, at the ARMA values of X; on the second the identified
// model) with the regression concentrated out (FRPRED, CONCEN mode 0), with a
// mean column added for the tests when the model has none, and then
//   - trading day (pretest flag ITDTEST above 0): kept when some |t| >= T; on
//     the first call with RSA above 0, ITRAD 6 or 7 also needs the
//     next-to-last significant |t| at 2.0 or 2.25;
//   - Easter (IEATEST 1): kept when |t| >= T, its t-value read behind the
//     trading-day block as it stood before the test;
//   - the mean: removed or added by the rules of the first and the second
//     call (thresholds T, 0.5 and 1.96, the keys IDIF and IATIP).
// T is 1.96 on the first call and 1.6 on the second. A removed set of
// regressors leaves REGMAT (rows 1 .. NZ+NPRED), NREGCOL, ICONCE, IREG and
// OUTLIERS.NREGBEFORE; ITRAD/ITDTEST or IEAST/IEATEST become 0. ESTSTATS.TVM
// receives the t-value of the mean. Nothing is done but IMEAN := IM when
// neither pretest is asked for and IDIF is at most 2.
//   X           in/out  64 entries; ARMA values in front, the regression
//                       estimates written behind them
//   RES         work    625 entries
//   SECONDCALL  in      0 first call (before the identification), 1 second
//   IDIF, IATIP in      the keys
//   IM          in      IMEAN as TESTLTE found it; IMEAN is set to the
//                       outcome of the mean test on return
// IROOT is left at -1 and NZEFF at NZ - DEG; TESTLTE restores them.
// With ICONCE at most 0 (a mean whose coefficient is not concentrated out)
// no t-values are computed, so nothing is tested and the regressors stay.
void calendar_mean_pretests(common::VecRef<double> X, common::VecRef<double> RES, int SECONDCALL, int IDIF,
                            int IATIP, int IM);

// The decision of the trading-day pretest on the t-values t(1 .. ITRAD) of
// the trading-day regressors: kept when one |t| reaches T; on the first call
// with RSA above 0, a set of 6 (7) variables also needs the next-to-last
// significant |t| at 2.0 (2.25) or more.
bool trading_day_significant(common::VecRef<const double> t, double T, bool first, int rsa);

// The decision of the mean test: remove the column added for the test (or
// the model's mean), keep the mean in the model, and which report to write.
struct MeanDecision {
    bool remove = false;          // the mean column leaves REGMAT
    bool keep = false;            // IMEAN of the model afterwards
    bool report_removed = false;  // " MEAN IS NOT SIGNIFICANT: "
    bool report_added = false;    // " MEAN IS SIGNIFICANT: "
};
// have_t: t-values were computed; first: the first call; t = |t| of the
// mean; IM: the model's IMEAN on entry; T the threshold of the call.
MeanDecision mean_decision(bool have_t, bool first, double t, int IDIF, int IATIP, int IM, double T);

}  // namespace zevro
