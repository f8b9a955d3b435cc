#include "zevro/engine/fast_recursion.hpp"

#include <algorithm>
#include <cmath>

#include "zevro/blocks/model.hpp"
#include "zevro/blocks/outliers.hpp"
#include "zevro/blocks/results.hpp"
#include "zevro/blocks/series.hpp"
#include "zevro/blocks/work_areas.hpp"
#include "zevro/engine/cholesky.hpp"
#include "zevro/engine/conditional_residuals.hpp"
#include "zevro/engine/differencing.hpp"
#include "zevro/engine/filter_end.hpp"
#include "zevro/engine/householder.hpp"
#include "zevro/engine/seasonal_lag_sums.hpp"

namespace zevro {

namespace {

// Where the recursion keeps its vectors.
inline double& gain(int k) { return ARMAPOLY.PHIFULL(k); }
inline double& second(int k) { return ARMAPOLY.THFULL(k); }
inline double& gain_old(int k) { return OUTLWORK.WORK(k); }
inline double& state(int k, int c) { return ARMAPOLY.COV(k, c); }

inline int data_offset() { return std::max(MODELDIMS.ICONCE, MODELDIMS.NREGCOL) + 1; }
inline int columns() { return MODELDIMS.ICONCE + 1; }

// The moving-average loop (p = 0, r = q+1): the general step restricted to
// the positions that the multiplicative structure theta(B) Theta(B^MQ) can
// fill. Outside the ranges below g_old and l are zero (gain ranges) or g_old
// is zero (innovation ranges), so the skipped updates would change nothing.
//
// Each step shifts l and every state by one position, which here moves a
// window over longer buffers instead of the values: element k of l is
// l_win[base + k], element k of the state of column c st_win[c][base + k].
// Element r of either never changes in the loop (the ranges end at q), so the
// slot that the window takes in at r gets the value of the slot it leaves.
// The prediction (y_c(t) - yhat_c) / f, which every range of a step divides
// alike, is taken once per step. The values of the step and their order are
// those of BUCF and BUCR; at the end (or at a failed step) l, g, g_old and
// the states are written back where those routines keep them.
//
// The ranges hold one to a few positions: the loop is compiled without
// vectorisation, whose set-up for such short loops (alias checks, peeling)
// costs more than the loops themselves. The operations are the same.
#if defined(__GNUC__) && !defined(__clang__)
#define ZEVRO_SHORT_LOOPS [[gnu::optimize("no-tree-vectorize")]]
#else
#define ZEVRO_SHORT_LOOPS
#endif
constexpr int kWindowColumns = 32;
constexpr int kWindowLength = 4 * kMaxPolyCoef;
// Buffers addressed from 1 through raw pointers (slot 0 unused).
common::Vec<double, kWindowColumns * kWindowLength + 1> st_win;
common::Vec<double, kWindowLength + 1> l_win;
common::Vec<double, kMaxPolyCoef + 1> g_buf[2];

// NC > 0: the column count known when compiling (the usual counts of one to
// four columns); NC = 0: any count.
template <int NC>
ZEVRO_SHORT_LOOPS bool moving_average_loop(int tLast, common::VecRef<double> E, double& D1, double& D2, double& f) {
    const ModelDims& md = MODELDIMS;
    const int s = DIFFSPEC.MQ;
    const int q = md.NMADEG, r = md.NRDIM, Q = md.Q;
    const int nc = NC > 0 ? NC : columns();
    const int off = data_offset();
    if (tLast < 1) return true;
    if (nc > kWindowColumns) common::fixed_index_fault("moving-average recursion columns", nc, kWindowColumns);

    double* lw = l_win.data();  // lw[base + k] = l(k)
    auto col = [&](int c) { return st_win.data() + (c - 1) * kWindowLength; };
    int base = 0;
    for (int k = 1; k <= r; ++k) lw[k] = second(k);
    for (int c = 1; c <= nc; ++c) {
        double* x = col(c);
        for (int k = 1; k <= r; ++k) x[k] = state(k, c);
    }
    // g and g_old swap buffers each step; g(k) for k > q is never read.
    double* g = g_buf[0].data();
    double* go = g_buf[1].data();
    for (int k = 1; k <= q; ++k) g[k] = gain(k);
    common::Vec<double, kWindowColumns> yhat, v;

    auto write_back = [&]() {
        for (int k = 1; k <= r; ++k) second(k) = lw[base + k];
        for (int c = 1; c <= nc; ++c) {
            const double* x = col(c);
            for (int k = 1; k <= r; ++k) state(k, c) = x[base + k];
            WORKMAT(1, nc + c) = yhat(c);
        }
        for (int k = 1; k <= q; ++k) {
            gain(k) = g[k];
            gain_old(k) = go[k];
        }
        gain_old(r) = 0.0;
    };
    // l(k) := l(k) - c0 g_old(k) and x_c(k) := x_c(k) + v_c g_old(k), k = K1 .. K2 (BUCR).
    auto innovation_range = [&](int K1, int K2, double c0) {
        if (K1 > K2) return;
        for (int k = K1; k <= K2; ++k) lw[base + k] -= c0 * go[k];
        for (int c = 1; c <= nc; ++c) {
            double* x = col(c) + base;
            const double vc = v(c);
            for (int k = K1; k <= K2; ++k) x[k] += vc * go[k];
        }
    };
    // g(k) := g_old(k) - c0 l(k), k = K1 .. K2 (BUCF).
    auto gain_range = [&](int K1, int K2, double c0) {
        for (int k = K1; k <= K2; ++k) g[k] = go[k] - c0 * lw[base + k];
    };
    // BUCF then BUCR on the same range: g(k) takes l(k) before l(k) changes.
    auto both_ranges = [&](int K1, int K2, double c0) {
        if (K1 > K2) return;
        for (int k = K1; k <= K2; ++k) {
            const double gk = go[k];
            g[k] = gk - c0 * lw[base + k];
            lw[base + k] -= c0 * gk;
        }
        for (int c = 1; c <= nc; ++c) {
            double* x = col(c) + base;
            const double vc = v(c);
            for (int k = K1; k <= K2; ++k) x[k] += vc * go[k];
        }
    };

    // top and prev: the seasonal boundary that the fill-in between the blocks
    // has reached in this step and in the previous one.
    int top = s, prev = s;
    for (int t = 1; t <= tLast; ++t) {
        const double L1 = lw[base + 1];
        const double c0 = L1 / f;
        std::swap(g, go);
        go[r] = 0.0;  // g_old(r): r > q is past the gains
        for (int k = 1; k <= q; ++k) g[k] = 0.0;
        if (base + r + 1 > kWindowLength) {
            // Move the windows back to the start of their buffers.
            for (int k = 1; k <= r; ++k) lw[k] = lw[base + k];
            for (int c = 1; c <= nc; ++c) {
                double* x = col(c);
                for (int k = 1; k <= r; ++k) x[k] = x[base + k];
            }
            base = 0;
        }
        for (int c = 1; c <= nc; ++c) {
            double* x = col(c) + base;
            yhat(c) = x[1];
            x[r + 1] = x[r];
        }
        lw[base + r + 1] = lw[base + r];
        ++base;
        for (int c = 1; c <= nc; ++c) v(c) = (REGMAT(t, off + c) - yhat(c)) / f;
        both_ranges(1, Q, c0);
        if (t + Q >= top) top += s;
        for (int b = 0; b <= md.BQ - 1; ++b) {
            const int j0 = b * s;
            gain_range(std::max(Q + j0 + 1, top - t - Q + j0), std::min(s + j0 - 1, top - t + j0 - 1), c0);
            innovation_range(std::max(Q + j0 + 1, prev - t - Q + j0 + 1), std::min(s + j0 - 1, prev - t + j0), c0);
            both_ranges(j0 + s, j0 + s + Q, c0);
        }
        f -= c0 * L1;
        prev = top;
        const double d = std::sqrt(f);
        for (int c = 1; c <= nc; ++c) WORKMAT(t + 1, c) = (REGMAT(t + 1, off + c) - col(c)[base + 1]) / d;
        if (t + 1 <= E.size()) E(t + 1) = WORKMAT(t + 1, 1);  // as in BUCL
        if (!UPDATE(D1, D2, f)) {
            write_back();
            return false;
        }
    }
    write_back();
    return true;
}

}  // namespace

void BUCF(int K1, int K2, double c0) {
    for (int k = K1; k <= K2; ++k) gain(k) = gain_old(k) - c0 * second(k);
}

void BUCR(int T, int K1, int K2, double c0, double f) {
    if (K1 > K2) return;
    const int nc = columns();
    const int off = data_offset();
    for (int k = K1; k <= K2; ++k) second(k) -= c0 * gain_old(k);
    for (int c = 1; c <= nc; ++c) {
        const double v = (REGMAT(T, off + c) - WORKMAT(1, nc + c)) / f;
        for (int k = K1; k <= K2; ++k) state(k, c) += v * gain_old(k);
    }
}

void ABUC(int T, double d) {
    const int nc = columns();
    const int off = data_offset();
    for (int c = 1; c <= nc; ++c) WORKMAT(T + 1, c) = (REGMAT(T + 1, off + c) - state(1, c)) / d;
}

bool BUCL(int T1, int T2, common::VecRef<double> E, int NE, common::VecRef<const double> A, int NA, int M,
          double& D1, double& D2, double& f) {
    const ModelDims& md = MODELDIMS;
    const auto e = E.part(1, NE);
    const auto a = A.part(1, NA);
    const int nc = columns();
    const int off = data_offset();
    for (int t = T1; t <= T2; ++t) {
        const double L1 = second(1);
        const double c0 = L1 / f;
        // x_c := T x_c + g v / f; element M+1 is the AR part of the prediction
        // of y_c(t+M+1): the new elements 1 .. M for the lags 1 .. M, the
        // observations for the lags M+1 .. r.
        for (int c = 1; c <= nc; ++c) {
            const double v = REGMAT(t, off + c) - state(1, c);
            for (int k = 1; k <= M; ++k) state(k, c) = state(k + 1, c) + v * gain(k) / f;
            double s = 0.0;
            ARPAQ(a, s, 3, c, md.BP, md.P, M);
            ARPAP(a, s, t, c, md.BP, md.P, M);
            state(M + 1, c) = s;
        }
        // g := g - c0 T l and l := T l - c0 g, both from the old vectors; the
        // last element of the new l is the AR combination of its first M.
        for (int k = 1; k <= M; ++k) {
            const double g = gain(k);
            gain(k) = g - c0 * second(k + 1);
            second(k) = second(k + 1) - c0 * g;
        }
        double s = 0.0;
        ARPAQ(a, s, 2, 0, md.BP, md.P, M);
        second(M + 1) = s;
        f -= c0 * L1;
        ABUC(t, std::sqrt(f));
        // A long series with many forecasts runs past the 625 residual cells;
        // the residuals used afterwards end with the data, so the innovations
        // of later forecast periods are not kept.
        if (t + 1 <= e.size()) e(t + 1) = WORKMAT(t + 1, 1);
        if (!UPDATE(D1, D2, f)) return false;
    }
    return true;
}

bool MOSIKA(common::VecRef<double> A, double& F, common::VecRef<double> E, double& S, double& FACT) {
    const ModelDims& md = MODELDIMS;
    const int p = md.NARDEG, q = md.NMADEG, r = md.NRDIM;
    const int nEff = md.NZEFF;
    const int nCon = md.ICONCE;
    const int nc = nCon + 1;
    const int K = std::max(nCon, md.NREGCOL);
    const int s = DIFFSPEC.MQ;
    const bool conditional = ESTSWITCH.IFILT == 4;
    const bool with_determinant = !conditional && ESTSWITCH.INCON != 1;
    if (md.NXSTATE != 0 || md.NSKIP != 0 || nEff < 1) return false;

    double D1 = 1.0, D2 = 0.0;
    int off = 0;
    if (!conditional) {
        auto& a = ARMAPOLY.PHIFULL;
        const auto& V = ARMAPOLY.COV;
        for (int k = p + 2; k <= r + 1; ++k) a(k) = 0.0;
        for (int i = 1; i <= r; ++i) A(i) = -a(r + 2 - i);

        // Stationary start: f = V(1,1), g = l = T V e_1.
        double f = V(1, 1);
        for (int k = 1; k <= r - 1; ++k) gain(k) = second(k) = V(1, k + 1);
        double last = 0.0;
        if (p > 0) ARPA(A, last, 1, 0, 0, 0, md.BP, md.P);
        gain(r) = second(r) = last;
        const double sd = std::sqrt(f);
        for (int c = 1; c <= nc; ++c) {
            for (int k = 1; k <= r; ++k) state(k, c) = 0.0;
            WORKMAT(1, c) = REGMAT(1, K + 1 + c) / sd;
        }
        E(1) = WORKMAT(1, 1);
        if (!UPDATE(D1, D2, f)) return false;

        const int tLast = nEff - SERIESBLK.NBACK + SERIESBLK.NPRED - 1;
        bool ok = true;
        if (p > q) {
            ok = BUCL(1, std::min(p - q, tLast), E, kMaxObs, A, kMaxPolyCoef, p - 1, D1, D2, f);
            if (ok && q == 0) {
                // After p steps of a pure autoregression the innovation is
                // a(B) y(t) with variance 1.
                for (int t = p + 2; t <= tLast + 1; ++t)
                    for (int c = 1; c <= nc; ++c) {
                        double sum = 0.0;
                        ARPAP(A, sum, t - 1, c, md.BP, md.P, 0);
                        WORKMAT(t, c) = REGMAT(t, K + 1 + c) - sum;
                        if (c == 1 && t <= E.size()) E(t) = WORKMAT(t, 1);  // as in BUCL
                    }
            } else if (ok) {
                ok = BUCL(p - q + 1, tLast, E, kMaxObs, A, kMaxPolyCoef, q, D1, D2, f);
            }
        } else if (p == 0 && q > 0 && (md.BQ == 0 || md.Q < s - 1)) {
            switch (columns()) {
                case 1: ok = moving_average_loop<1>(tLast, E, D1, D2, f); break;
                case 2: ok = moving_average_loop<2>(tLast, E, D1, D2, f); break;
                case 3: ok = moving_average_loop<3>(tLast, E, D1, D2, f); break;
                case 4: ok = moving_average_loop<4>(tLast, E, D1, D2, f); break;
                default: ok = moving_average_loop<0>(tLast, E, D1, D2, f); break;
            }
        } else {
            ok = BUCL(1, tLast, E, kMaxObs, A, kMaxPolyCoef, q, D1, D2, f);
        }
        if (!ok) return false;
    } else {
        auto& m = ARMAPOLY.THFULL;
        for (int k = 2; k <= q + 1; ++k) m(k) = -m(k);
        CONDIT(K);
        for (int c = 1; c <= nc; ++c)
            for (int t = 1; t <= nEff - p; ++t) WORKMAT(t, c) = WORKMAT(p + t, c);
        for (int t = 1; t <= nEff - p; ++t) E(t) = WORKMAT(t, 1);
        off = p;
    }

    const int nres = nEff - off;
    int n = nres;
    if (nCon > 0) {
        if (nres < nCon) return false;
        for (int j = 1; j <= nCon; ++j)
            for (int t = 1; t <= nres; ++t) WORKMAT(t, j) = WORKMAT(t, j + 1);
        int flag = nres;
        HOUS(nres, nCon, 0, flag);
        if (with_determinant && md.IMISSR == 1 && DIFFSPEC.ICDET == 1) {
            if (!missing_indicator_determinant(nCon, D1, D2)) return false;
            const int d = DIFFSPEC.NDEG;
            int cnt = 0;
            for (int i = 1; i <= std::min(d, kMaxObs); ++i) {
                const int t = MISSREG.IMISSOBS(i);
                if (t >= 1 && t <= d) ++cnt;
            }
            n = nEff - off - md.NMISSR + cnt;
        }
        // E := Q'E; a square system has no reflection for its last column.
        const int nref = nres > nCon ? nCon : nCon - 1;
        for (int j = 1; j <= nref; ++j) {
            double sum = 0.0;
            for (int t = j; t <= nres; ++t) sum += WORKMAT(t, j) * E(t);
            sum *= TVALUES(j);
            for (int t = j; t <= nres; ++t) E(t) += sum * WORKMAT(t, j);
        }
    } else {
        double sum = 0.0;
        for (int t = 1; t <= nres; ++t) sum += E(t) * E(t);
        F = sum;
    }

    if (!with_determinant) {
        S = 1.0;
        return true;
    }
    if (n < 1 || !(D1 > 0.0)) return false;
    const double fact = std::exp2(D2 / n) * std::pow(D1, 1.0 / n);
    if (!std::isfinite(fact)) return false;
    FACT = fact;
    S = std::sqrt(fact);
    return true;
}

}  // namespace zevro
