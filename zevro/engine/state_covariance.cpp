/*
 * Fills the upper triangle of the initial state covariance by one of two routes. A pure moving
 * average without extra states sums coefficient products along each diagonal; other models combine
 * FUGAUT's autocovariances with DESRAC's psi-weights. Both need the polynomials and dimensions set
 * beforehand, and psi and gam are shared scratch overwritten by the second route.
 */
#include "zevro/engine/state_covariance.hpp"

#include <algorithm>

#include "common/fixed.hpp"
#include "zevro/blocks/model.hpp"
#include "zevro/blocks/series.hpp"
#include "zevro/engine/autocovariances.hpp"
#include "zevro/engine/differencing.hpp"
#include "zevro/engine/polynomial_algebra.hpp"

namespace zevro {

namespace {
common::Vec<double, kMaxPolyCoef> psi;
common::Vec<double, kMaxPolyCoef> gam;
}  // namespace

void MCOVIN() {
    const ModelDims& md = MODELDIMS;
    const int p = md.NARDEG;
    const int q = md.NMADEG;
    const int e = md.NXSTATE;
    const int r = md.NRDIM;
    const int rs = e + r;
    auto& V = ARMAPOLY.COV;
    auto& th = ARMAPOLY.THFULL;
    if (rs > kMaxPolyCoef) common::fixed_index_fault("MCOVIN state dimension", rs, kMaxPolyCoef);

    if (p == 0 && e == 0) {
        // V(i,j) = sum_(k=0 .. r-j) theta_(i-1+k) theta_(j-1+k), built from the
        // bottom right corner by V(i,j) = theta_(i-1) theta_(j-1) + V(i+1,j+1).
        auto theta = [&](int k) { return k <= q ? th(k + 1) : 0.0; };
        for (int d = 0; d <= r - 1; ++d) {
            // The diagonal j - i = d, from its last element upwards.
            double s = 0.0;
            // Going upwards lets s carry over: with th = (1, -0.5) and r = 2, V(2,2) = 0.25, then
            // V(1,1) = 1.25.
            for (int i = r - d; i >= 1; --i) {
                s += theta(i - 1) * theta(i - 1 + d);
                V(i, i + d) = s;
            }
        }
        return;
    }

    for (int j = 1; j <= rs; ++j)
        for (int i = 1; i <= j; ++i) V(i, j) = 0.0;
    DESRAC(th, q, ARMAPOLY.PHIFULL, p, psi, r - 1);
    FUGAUT(th, q, ARMAPOLY.PHIFULL, p, gam, rs - 1);

    for (int i = e + 1; i <= rs; ++i)
        for (int j = i; j <= rs; ++j) {
            const int h = j - i;
            double s = gam(h + 1);
            // Row e+1 subtracts nothing; the highest psi index reached is j-e-1, at most r-1.
            for (int k = 0; k <= i - e - 2; ++k) s -= psi(k + 1) * psi(k + h + 1);
            V(i, j) = s;
        }
    const int d = DIFFSPEC.NDEG;
    for (int i = d + 1; i <= e; ++i)
        for (int j = i; j <= rs; ++j) V(i, j) = gam(j - i + 1);
}

}  // namespace zevro
