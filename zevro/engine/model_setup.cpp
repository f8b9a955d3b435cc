/*
 * Multiplies the regular and seasonal factors of the AR and then the MA side into PHIFULL and
 * THFULL. Both seasonal factors pass through POLYWORK, so the AR product must be finished before
 * the MA factor is built.
 */
#include "zevro/engine/model_setup.hpp"

#include "zevro/blocks/model.hpp"
#include "zevro/blocks/series.hpp"
#include "zevro/blocks/work_areas.hpp"
#include "zevro/engine/differencing.hpp"
#include "zevro/engine/polynomial_algebra.hpp"

namespace zevro {

namespace {
// (1 + x(1) B^s + x(2) B^2s + ... + x(n) B^ns) into POLYWORK(1 .. n*s + 1).
void seasonal_factor(common::VecRef<const double> x, int n, int s) {
    POLYWORK(1) = 1.0;
    for (int j = 1; j <= n; ++j) {
        // Clears what an earlier user left between seasonal lags: with s = 4, positions 2 .. 4
        // become 0 and x(1) goes to 5.
        for (int k = (j - 1) * s + 2; k <= j * s; ++k) POLYWORK(k) = 0.0;
        POLYWORK(j * s + 1) = x(j);
    }
}
}  // namespace

void SETUP(common::VecRef<const double> X, int N) {
    const ModelDims& md = MODELDIMS;
    const int s = DIFFSPEC.MQ;
    const auto x = X.part(1, N);
    auto& ar = ARMAPOLY.PHIFULL;
    auto& ma = ARMAPOLY.THFULL;
    int n = 0;

    ar(1) = 1.0;
    for (int k = 1; k <= md.P; ++k) ar(k + 1) = x(k);
    seasonal_factor(x.from(md.P + 1), md.BP, s);
    CONV(ar, md.P + 1, POLYWORK, s * md.BP + 1, ar, n);

    const int o = md.P + md.BP;
    ma(1) = 1.0;
    for (int k = 1; k <= md.Q; ++k) ma(k + 1) = x(o + k);
    seasonal_factor(x.from(o + md.Q + 1), md.BQ, s);
    CONV(ma, md.Q + 1, POLYWORK, s * md.BQ + 1, ma, n);
}

}  // namespace zevro
