#include "zevro/engine/differencing.hpp"

#include <algorithm>

#include "zevro/blocks/series.hpp"
#include "zevro/engine/polynomial_algebra.hpp"

namespace zevro {

void FIUNI() {
    DiffSpec& s = DIFFSPEC;
    int n = 1;
    s.COEF(1) = 1.0;

    // (1 - B)^D by repeated multiplication with (1 - B).
    if (s.D != 0) {
        s.COEF(2) = -1.0;
        n = 2;
        for (int k = 1; k <= s.D - 1; ++k) {
            s.WORK(1) = 1.0;
            s.WORK(2) = -1.0;
            CONV(s.COEF, n, s.WORK, 2, s.COEF, n);
        }
    }

    // Times (1 - B^MQ)^BD.
    if (s.BD != 0) {
        s.WORK(1) = 1.0;
        for (int k = 2; k <= s.MQ; ++k) s.WORK(k) = 0.0;
        s.WORK(s.MQ + 1) = -1.0;
        for (int i = 1; i <= s.BD; ++i) {
            int nc = 0;
            CONV(s.COEF, s.MQ * (i - 1) + s.D + 1, s.WORK, s.MQ + 1, s.COEF, nc);
        }
    }

    // 1/delta(B) as far as the filters read it: the r state elements, plus
    // one term for each extra state of temporal aggregation beyond the degree.
    if (s.NDEG > 0) {
        s.WORK(1) = 1.0;
        const int L = std::max(MODELDIMS.NXSTATE, s.NDEG) + MODELDIMS.NRDIM - s.NDEG - 1;
        DESRAC(s.WORK, 0, s.COEF, s.NDEG, s.INV, L);
    }
}

}  // namespace zevro
