/*
 * Turns estimator weights and final error variances into standard errors of the component
 * estimates. standard_error_stage clears the four result arrays, then calls SERROR for the
 * components present; SERROR accumulates revision variance from the middle of the series to its
 * end and mirrors it onto the first half. SIGEXRESULTS and the variances in SIGEXERRORS must be
 * filled beforehand.
 */
#include "nerfa/extraction/standard_errors.hpp"

#include <cmath>

#include "common/f32.hpp"
#include "nerfa/blocks/components.hpp"
#include "nerfa/blocks/run.hpp"
#include "nerfa/blocks/series.hpp"
#include "nerfa/extraction/estimator_filters.hpp"

namespace nerfa {

void SERROR(common::VecRef<double> SE, int N, common::VecRef<const double> R, int S, double V, double SD,
            common::VecRef<const double> X, int LAM) {
    if (N < 1) return;  // a model-only run whose count line gives no observations
    const int h = (N + 1) / 2;
    // Revision variance of observation h, then one weight more for each
    // observation closer to the end.
    double W = 0.0;
    // With N = 5 and S = 550, h is 3: this sums the squares of R(1) to R(548), then i = 4 adds
    // R(549) and i = 5 adds R(550).
    for (int j = 1; j <= S - N + h; ++j) W += R(j) * R(j);
    SE(h) = SD * std::sqrt(V + W);
    for (int i = h + 1; i <= N; ++i) {
        const double r = R(S - N + i);
        W += r * r;
        SE(i) = SD * std::sqrt(V + W);
    }
    for (int i = 1; i <= N / 2; ++i) SE(i) = SE(N + 1 - i);
    // Mirroring comes first because this conversion depends on X(i), which can differ between
    // mirrored observations.
    if (LAM == 0) {
        const double c = common::f32(1.96);
        for (int i = 1; i <= N; ++i) SE(i) = (std::exp(X(i) + c * SE(i)) - std::exp(X(i) - c * SE(i))) / 4.0;
    }
}

void standard_error_stage(int LAM, ListingWord out) {
    const CompModels& c = COMPMODELS;
    const SigexResults& s = SIGEXRESULTS;
    SigexErrors& e = SIGEXERRORS;
    e.SESEAS.fill(0.0);
    e.SETRANS.fill(0.0);
    e.SETREND.fill(0.0);
    e.SESA.fill(0.0);
    // Returning after the fills leaves zeros instead of values from an earlier call.
    if (out.no_banners()) return;
    const int N = SERIESINFO.NZ, S = kWeightHalf;
    const double SD = RUNKEYS.RSE;
    if (c.NPHIS > 1) {
        SERROR(e.SESEAS, N, s.PSIES, S, e.ERRS(1), SD, s.SEASONAL, LAM);
        if (LAM == 0)
            for (int i = 1; i <= N; ++i) e.SESEAS(i) *= 100.0;
    }
    if (s.IQUOT == 1 || c.NPHIC > 1) SERROR(e.SETRANS, N, s.PSIEC, S, e.ERRC(1), SD, s.TRANS, LAM);
    if (c.NPHIT > 1) SERROR(e.SETREND, N, s.PSIEP, S, e.ERRT(1), SD, s.TREND, LAM);
    if (c.NPHISA > 1) SERROR(e.SESA, N, s.PSIEA, S, e.ERRS(1), SD, s.SA, LAM);
}

}  // namespace nerfa
