/*
 * Copies each coefficient block of a parameter vector into one shared array, reduces it there
 * order by order, and gathers the outcomes in one flag. Of these functions only FIUT clears the
 * flag, so a direct caller of FIUG must clear it first.
 */
#include "zevro/engine/admissibility.hpp"

#include <cmath>

#include "zevro/blocks/model.hpp"
#include "zevro/blocks/series.hpp"
#include "zevro/blocks/work_areas.hpp"

namespace zevro {

void FIUT(VecRef<const double> X) {
    const ModelDims& md = MODELDIMS;
    ARMAPOLY.IADMIS = 0;
    FIUG(X, 0, md.P);
    FIUG(X, md.P, md.BP);
    FIUG(X, md.P + md.BP, md.Q);
    FIUG(X, md.P + md.BP + md.Q, md.BQ);
}

void FIUG(VecRef<const double> X, int OFF, int N) {
    if (N == 0) return;
    for (int k = 1; k <= N; ++k) ARMAPOLY.PHIFULL(k) = X(OFF + k);
    FIU(N);
}

void FIU(int N) {
    auto& a = ARMAPOLY.PHIFULL;
    auto& w = POLYWORK;
    for (int j = N; j >= 1; --j) {
        const double r = a(j);
        ARMAPOLY.THFULL(j) = r;
        if (!(std::abs(r) < 1.0)) {
            ARMAPOLY.IADMIS = 1;
            return;
        }
        // One step down: the polynomial of order j-1 whose last coefficient is
        // the next partial autocorrelation, a(k) := (a(k) - r a(j-k)) / (1 - r^2).
        JFI(j - 1);
        const double den = 1.0 - r * r;
        const int h = (j - 1) / 2;
        for (int k = 1; k <= h; ++k) {
            // Both updates read the copy w, because a(k) and a(j-k) each need the other's old
            // value.
            a(k) = (a(k) - r * w(k)) / den;
            a(j - k) = (a(j - k) - r * w(j - k)) / den;
        }
        if (j % 2 == 0) {
            const int mid = j / 2;
            // The middle coefficient is its own mirror, so 1 - r cancels: (-0.5, 0.2) has r = 0.2
            // and gives a(1) = -0.5 / 1.2 = -0.4167.
            a(mid) = w(mid) / (1.0 + r);
        }
    }
}

void JFI(int M) {
    for (int k = 1; k <= M; ++k) POLYWORK(k) = ARMAPOLY.PHIFULL(M + 1 - k);
}

}  // namespace zevro
