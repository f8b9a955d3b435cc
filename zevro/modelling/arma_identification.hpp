// Identification of the regular and seasonal ARMA orders of the differenced
// series by the Bayesian information criterion.
#pragma once

#include "common/fixed.hpp"

namespace zevro {

// ESPAUT: searches a grid of small models (seasonal orders with P = 3, Q = 0;
// then the regular orders; then the seasonal orders again; only the regular
// ones when MQ is 1), scoring each by BIC = ln(SS/N) + NPAR ln(N)/N, where SS
// is the sum of squares of its residuals at its initial estimates (exact
// filter over the first max(AR degree, MA degree) observations, conditional
// recursion over the rest) and N = NZEFF. The five best models of all phases
// are kept; parsimony rules may prefer a simpler or better balanced one of
// nearly the same criterion. Non-admissible trial models are skipped.
//   X     in/out  64 entries: on entry the regression coefficients stand
//                 behind the ARMA entries of the entry orders; on return
//                 X(1 .. NPAR) the admissible initial estimates of the chosen
//                 model and X(NPAR+1 .. NPAR+NREGCOL) those coefficients
//   NX    in      declared length of X
//   A     work    NA entries: residuals
//   INIC  in      2, 3 or 4: the search ranges (others as 2, without the
//                 reset of the best criterion after the seasonal phase)
//   FLAG  out     1 when a trial model exceeds the work dimensions (CHEMEM);
//                 the search then ends at once with that model's orders in
//                 MODELDIMS; otherwise not changed
// Reads the differenced series and regressors that DIFRES left (REGMAT
// columns NREGCOL+2 ..), D, BD, MQ, UNITROOT.IPAIR and CHECKSET.IPASS; writes
// P, BP, Q, BQ with their degrees and NPARM; NZEFF, NBACK, NPRED and ICONCE
// are as on entry. The caller sets IFILT to 2 for the call.
void ESPAUT(common::VecRef<double> X, int NX, common::VecRef<double> A, int NA, int INIC, int& FLAG);

// One entry of the list of the best models.
struct ModelScore {
    double bic = 9999999.0;
    int P = 0, BP = 0, Q = 0, BQ = 0;
};

// Enters a model into the list of the five best (entry 1 the best): at the
// first place whose criterion is strictly larger, the entries behind moving
// down and the fifth falling out; then of two neighbours with exactly equal
// criteria the earlier is removed, the entries behind moving up and the last
// one staying where it was (so it then stands twice).
void enter_best(common::VecRef<ModelScore> best, const ModelScore& model);

// The entry (1 .. 5) that the parsimony rules prefer to entry 1 of the list,
// for the differencing orders D and BD, with the wider tolerance of a model
// with a complex unit-root pair when pair is true. The entries that became
// the selection in turn are left in changed(1 .. nchanged) (at most 4).
int parsimonious_choice(common::VecRef<const ModelScore> best, int D, int BD, bool pair,
                        common::VecRef<int> changed, int& nchanged);

}  // namespace zevro
