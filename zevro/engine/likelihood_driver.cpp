/*
 * Turns one parameter vector into one value of the objective. SETUP rebuilds the ARMA polynomials,
 * then the pass runs either MOSIKA on data already differenced, or KALNOR or FILRAC on the levels,
 * which also need a transition row and psi-weights derived from the full AR polynomial. Both
 * routes end by combining a residual sum of squares with FACT. The polynomials, POLYWORK and
 * WORKMAT are shared globals that a filter may overwrite, so whatever is derived from them is
 * computed before the filter starts.
 */
#include "zevro/engine/likelihood_driver.hpp"

#include <algorithm>
#include <cmath>

#include "zevro/blocks/model.hpp"
#include "zevro/blocks/series.hpp"
#include "zevro/blocks/work_areas.hpp"
#include "zevro/engine/differencing.hpp"
#include "zevro/engine/fast_recursion.hpp"
#include "zevro/engine/kalman_filter.hpp"
#include "zevro/engine/model_setup.hpp"
#include "zevro/engine/polynomial_algebra.hpp"
#include "zevro/engine/square_root_filter.hpp"
#include "zevro/engine/state_covariance.hpp"

namespace zevro {

namespace {

double FACT = 1.0;                               // determinant factor of the last exact pass
common::Vec<double, kMaxPolyCoef> full_ar;       // phi(B) Phi(B^MQ) delta(B), then the filters' gain
common::Vec<double, kMaxPolyCoef> transition;    // A(i) = -c(r+2-i): the last row of the transition
common::Vec<double, kMaxPolyCoef> psi;           // psi_0 .. psi_(r-1) of the full model
common::Vec<double, kMaxPolyCoef> zero_states;   // work of the square-root filter

bool failed(double& F, double& SSQ) {
    // Infinity makes a rejected point worse than any finite one for a minimiser.
    F = SSQ = HUGE_VAL;
    return false;
}

// Sum of E(k)^2, k = first .. last.
double sum_of_squares(common::VecRef<const double> E, int first, int last) {
    double s = 0.0;
    for (int k = first; k <= last; ++k) s += E(k) * E(k);
    return s;
}

}  // namespace

void RESREG(double& V, common::VecRef<const double> B, int K0, int T, int C0) {
    for (int j = 1; j <= MODELDIMS.NREGCOL; ++j) V -= B(K0 + j) * REGMAT(T, C0 + j);
}

bool FRPRED(double& F, common::VecRef<double> E, double& S, double& SSQ, common::VecRef<const double> X,
            double& W) {
    ModelDims& md = MODELDIMS;
    const int e = md.NXSTATE;
    const int nCon = md.ICONCE;
    const int p = md.NARDEG, q = md.NMADEG;
    const int ifilt = ESTSWITCH.IFILT;
    md.NSTATE = e + md.NRDIM;

    if (md.INTERP == 1) {
        // The rows that the filters in levels fill for the skipped observations.
        const int base = std::max(md.NSTATE, nCon) + 1;
        // Record m of KALNOR goes to row base + m, so clearing starts at base + 1: with NSTATE 5,
        // nCon 2 and NSKIP 3, base is 6 and rows 7 .. 9, columns 1 .. 9 are zeroed.
        const int m = e > 0 ? md.NZ : md.NSKIP;
        const int last_row = std::min(base + m, WORKMAT.rows());
        const int last_col = std::min(md.NSTATE + nCon + 2, WORKMAT.cols());
        for (int j = 1; j <= last_col; ++j)
            for (int i = base + 1; i <= last_row; ++i) WORKMAT(i, j) = 0.0;
    }

    const bool differenced = ifilt == 2 || ifilt == 4;
    const int r_levels = md.NRDIM;
    if (differenced) {
        md.NRDIM = std::max(p, q + 1);
        md.NSTATE = e + md.NRDIM;
    }
    SETUP(X, ESTSWITCH.NPARM);
    if (ifilt != 4) MCOVIN();

    if (differenced) {
        const int nEff = md.NZEFF;
        const int nReg = md.NREGCOL;
        auto& saved = SERIESBLK.XLEV;
        bool ok;
        if (nReg > 0) {
            // The regression effect with the coefficients of X comes off the
            // differenced series for the pass.
            const int col = nReg + 2;
            const int o = md.NPBP + md.NQBQ;
            for (int t = 1; t <= nEff; ++t) {
                // Copying the old value back later restores the column exactly; adding the effect
                // again would leave rounding errors that build up over repeated passes.
                saved(t) = REGMAT(t, col);
                double v = REGMAT(t, col);
                for (int j = 1; j <= nReg; ++j) v -= X(o + j) * REGMAT(t, col + j);
                REGMAT(t, col) = v;
            }
            ok = MOSIKA(transition, F, E, S, FACT);
            for (int t = 1; t <= nEff; ++t) REGMAT(t, col) = saved(t);
        } else {
            const int col = nCon + 2;
            // The column is not altered here, but XLEV must hold the differenced series on this
            // route too.
            for (int t = 1; t <= nEff; ++t) saved(t) = REGMAT(t, col);
            ok = MOSIKA(transition, F, E, S, FACT);
        }
        // The dimensions go back before ok is tested, so a failed pass restores them as well.
        md.NRDIM = r_levels;
        md.NSTATE = e + r_levels;
        if (!ok) return failed(F, SSQ);

        SSQ = F;
        if (nCon > 0) {
            // Conditional least squares has p fewer residuals: with nEff 100, p 2 and nCon 3 the
            // sum runs over E(4) .. E(98).
            SSQ = sum_of_squares(E, nCon + 1, nEff - (ifilt == 4 ? p : 0));
            F = SSQ;
        }
        if (!std::isfinite(SSQ)) return failed(F, SSQ);
        if (ESTSWITCH.INCON == 1 || ifilt == 4) return true;
        F = FACT * SSQ;
        return std::isfinite(F) ? true : failed(F, SSQ);
    }

    // The filters in levels.
    const int rs = md.NSTATE;
    const int r = md.NRDIM;
    const int d = DIFFSPEC.NDEG;
    for (int k = 1; k <= rs; ++k) {
        zero_states(k) = 0.0;
        // This copy has to follow SETUP, which uses POLYWORK as scratch for the seasonal factors.
        POLYWORK(k) = DIFFSPEC.WORK(k);
    }
    int n = 0;
    CONV(ARMAPOLY.PHIFULL, p + 1, DIFFSPEC.COEF, d + 1, full_ar, n);
    // The product fills p + d + 1 coefficients, but the transition row reads up to r + 1. For 1 -
    // 0.5B with d = 0 and r = 2, full_ar is 1, -0.5, 0 and the row becomes 0, 0.5.
    for (int k = p + d + 2; k <= r + 1; ++k) full_ar(k) = 0.0;
    for (int i = 1; i <= r; ++i) transition(i) = -full_ar(r + 2 - i);
    DESRAC(ARMAPOLY.THFULL, q, full_ar, p + d, psi, r - 1);

    int count = 0;
    const int nreg = md.P + DIFFSPEC.D, nseas = md.BP + DIFFSPEC.BD;
    // full_ar is handed over as the gain vector and overwritten, which is possible because
    // transition and psi have already been taken from it.
    const bool ok = ifilt == 3
                        ? KALNOR(psi, E, X, full_ar, count, nreg + nseas, nreg, nseas, F, SSQ, FACT, W,
                                 transition, S)
                        : FILRAC(psi, E, X, full_ar, zero_states, count, nreg + nseas, nreg, nseas, F, SSQ,
                                 FACT, W, transition, S);
    if (!ok) return failed(F, SSQ);
    SSQ = F;
    // KALNOR sets F only when nothing is concentrated out, so here the sum is formed from E
    // instead.
    if (nCon > 0) {
        SSQ = sum_of_squares(E, nCon + 1, md.NZEFF - md.NSKIP);
        F = SSQ;
    }
    if (ESTSWITCH.INCON != 1) F = FACT * SSQ;
    return std::isfinite(F) ? true : failed(F, SSQ);
}

}  // namespace zevro
