#include "zevro/engine/conditional_residuals.hpp"

#include <algorithm>

#include "zevro/blocks/model.hpp"
#include "zevro/blocks/series.hpp"
#include "zevro/blocks/work_areas.hpp"
#include "zevro/engine/differencing.hpp"

namespace zevro {

void MULFIZ(int T, int LO, int HI, int C, double& S, int K) {
    const auto& a = ARMAPOLY.PHIFULL;
    const int c = K + 1 + C;
    for (int L = LO; L <= HI; ++L) S += a(L + 1) * REGMAT(T - L, c);
}

void MULTHZ0(int T, int LO, int HI, int C, double& S) {
    const auto& m = ARMAPOLY.THFULL;
    const int hi = std::min(HI, T - MODELDIMS.NARDEG - 1);  // T - L > p
    for (int L = LO; L <= hi; ++L) S += m(L + 1) * WORKMAT(T - L, C);
}

void MULTHZ(int T, int LO, int HI, int C, double& S) {
    const auto& m = ARMAPOLY.THFULL;
    for (int L = LO; L <= HI; ++L) S += m(L + 1) * WORKMAT(T - L, C);
}

void CONDIT(int K) {
    const ModelDims& md = MODELDIMS;
    const int s = DIFFSPEC.MQ;
    const int p = md.NARDEG, q = md.NMADEG;
    const int n = md.NZEFF;
    const bool ar_blocks = md.P < s - 1;
    const bool ma_blocks = md.Q < s - 1;
    // With the full form one "block" spans every lag.
    const int nar = ar_blocks ? md.BP : 0, war = ar_blocks ? md.P : p;
    const int nma = ma_blocks ? md.BQ : 0, wma = ma_blocks ? md.Q : q;

    for (int c = 1; c <= md.ICONCE + 1; ++c) {
        // w_c(t) = a(B) y_c(t).
        for (int t = p + 1; t <= n; ++t) {
            double sum = 0.0;
            for (int b = 0; b <= nar; ++b) MULFIZ(t, b * s, b * s + war, c, sum, K);
            WORKMAT(t, c) = sum;
        }
        // u_c(t) = w_c(t) + sum_(L>=1) m_L u_c(t-L), in increasing t so that
        // every u_c(t-L) is already a residual; the first q rows lack the
        // residuals before t = p+1, which are zero.
        for (int t = p + 1; t <= n; ++t) {
            double sum = 0.0;
            if (t <= p + q)
                for (int b = 0; b <= nma; ++b) MULTHZ0(t, b * s, b * s + wma, c, sum);
            else
                for (int b = 0; b <= nma; ++b) MULTHZ(t, b * s, b * s + wma, c, sum);
            WORKMAT(t, c) = sum;
        }
    }
}

}  // namespace zevro
