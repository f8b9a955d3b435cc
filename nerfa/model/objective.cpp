#include "nerfa/model/objective.hpp"

#include <algorithm>
#include <cmath>

#include "common/f32.hpp"
#include "nerfa/blocks/model.hpp"
#include "nerfa/blocks/run.hpp"
#include "nerfa/blocks/series.hpp"
#include "nerfa/files/file_units.hpp"
#include "nerfa/model/parameter_blocks.hpp"
#include "nerfa/model/symmetric_sweep.hpp"
#include "nerfa/numeric/error_exit.hpp"

namespace nerfa {

namespace {

constexpr int kMaxQ = kMaxFullPoly;

// What CALCFX keeps from one call to the next.
struct ObjectiveState {
    common::Vec<double, 20> prev;               // the search vector of the previous call
    int nr_ar = 0, nr_ma = 0;                   // real inverse roots of the regular AR and MA blocks
    common::Vec<double, 3> r_ar, r_ma, r_seas;  // the roots (the seasonal ones are not used)
    common::Vec<int, kMaxQ> lags;               // lags at which MAF can be non-zero
    int nql = 0;
    common::Vec<int, kMaxQ> offset;             // row offset of each pre-sample position
};
ObjectiveState S;

// Work arrays.
common::Vec<double, kMaxRows> Z;
common::Mat<double, kMaxResiduals, kMaxQ> E;
common::Mat<double, kMaxQ, kMaxQ> CP;
common::Vec<double, kMaxQ> V;

// The full polynomial (1 - sum c(i) B^i)(1 - sum s(j) B^(j mq)) in the internal
// sign: full(k) is minus the coefficient of B^k, k = 1..n + ns mq.
void full_polynomial(const common::Vec<double, 3>& c, int n, const common::Vec<double, 3>& s, int ns, int mq,
                     common::Vec<double, kMaxFullPoly>& full) {
    const int deg = n + ns * mq;
    for (int k = 1; k <= deg; ++k) full(k) = 0.0;
    for (int i = 1; i <= n; ++i) full(i) += c(i);
    for (int j = 1; j <= ns; ++j) {
        full(j * mq) += s(j);
        for (int i = 1; i <= n; ++i) full(j * mq + i) -= c(i) * s(j);
    }
}

// A block changed when any of its positions I0+1..I2 differs from the previous vector.
bool changed(common::VecRef<const double> X, int I0, int I2) {
    for (int i = I0 + 1; i <= I2; ++i)
        if (X(i) != S.prev(i)) return true;
    return false;
}

// The rows t of a column with offset k: all rows QF+1..NA for k = 0, the
// rows QF+k, QF+k+MQ, ... otherwise.
template <class Fn>
void for_rows(int k, int qf, int na, int mq, Fn fn) {
    if (k == 0)
        for (int t = qf + 1; t <= na; ++t) fn(t);
    else
        for (int t = qf + k; t <= na; t += mq) fn(t);
}

// A(t) = Z(t - QF) + sum over the lag list of MAF(l) A(t - l), t = QF+1..NA:
// the innovations of theta(B) a(t) = z(t) from the pre-sample values A(1..QF).
void ma_residuals(common::VecRef<double> A, int qf, int na) {
    const ModelSpec& m = MODELSPEC;
    for (int t = qf + 1; t <= na; ++t) {
        double a = Z(t - qf);
        for (int l = 1; l <= S.nql; ++l) a += m.MAF(S.lags(l)) * A(t - S.lags(l));
        A(t) = a;
    }
}

[[noreturn]] void detb_failure() {
    write_fatal_line("");
    write_fatal_line(" DETB ZERO OR NEGATIVE");
    ERRSTOP("DETB ZERO OR NEGATIVE");
}

}  // namespace

int CALCFX(int N, common::VecRef<const double> X, double& F, int NA, common::VecRef<double> A) {
    ModelSpec& m = MODELSPEC;
    SeriesInfo& si = SERIESINFO;
    const int P = m.P, BP = m.BP, Q = m.Q, BQ = m.BQ, MQ = si.MQ;
    const int PF = si.ARDEG, QF = si.MADEG, NW = m.NW;
    const int narp = P + BP, narmap = P + BP + Q;
    // Seasonal product lags that meet lags of the regular factor need true
    // products and full columns.
    const bool overlap = (BP > 0 && MQ <= P) || (BQ > 0 && MQ <= Q);

    if (m.INIT == 2 || si.NFUNC <= 0) {
        S.nr_ar = S.nr_ma = 0;
        for (int i = 1; i <= N; ++i) S.prev(i) = X(i) + common::f32(0.01);
        S.nql = 0;
        if (overlap) {
            for (int l = 1; l <= QF; ++l) S.lags(++S.nql) = l;
        } else {
            for (int i = 1; i <= Q; ++i) S.lags(++S.nql) = i;
            for (int j = 1; j <= BQ; ++j)
                for (int i = 0; i <= Q; ++i) S.lags(++S.nql) = j * MQ + i;
        }
    }

    // AR blocks and the full AR polynomial.
    const bool ar_changed = changed(X, 0, P), sar_changed = changed(X, P, narp);
    if (m.INIT < 2) {
        int nr = 0;
        if (P > 0 && ar_changed) TRANSC(X, 0, P, m.PHI, S.nr_ar, S.r_ar);
        if (BP > 0 && sar_changed) TRANSC(X, P, narp, m.BPHI, nr, S.r_seas);
    }
    if (ar_changed || sar_changed) full_polynomial(m.PHI, P, m.BPHI, BP, MQ, m.ARF);

    // The AR-filtered series.
    for (int t = 1; t <= NW - PF; ++t) {
        double z = DIFFSERIES.W(t + PF);
        for (int k = 1; k <= PF; ++k) z -= m.ARF(k) * DIFFSERIES.W(t + PF - k);
        Z(t) = z;
    }

    double scale = 1.0;
    if (QF > 0) {
        const bool ma_changed = changed(X, narp, narmap), sma_changed = changed(X, narmap, N);
        if (m.INIT < 2) {
            int nr = 0;
            if (Q > 0 && ma_changed) TRANSC(X, narp, narmap, m.TH, S.nr_ma, S.r_ma);
            if (BQ > 0 && sma_changed) TRANSC(X, narmap, N, m.BTH, nr, S.r_seas);
        }
        if (ma_changed || sma_changed) full_polynomial(m.TH, Q, m.BTH, BQ, MQ, m.MAF);

        // Common factor of the regular AR and MA blocks, noted once per search.
        if (si.EVALMODE == 0 && S.nr_ar > 0 && S.nr_ma > 0 && si.NFUNC > 2 * N + 3) {
            bool common_factor = false;
            for (int i = 1; i <= S.nr_ar; ++i)
                for (int j = 1; j <= S.nr_ma; ++j)
                    if (std::abs(S.r_ar(i) - S.r_ma(j)) < 0.1) common_factor = true;
            if (common_factor && si.CFFLAG == 0) {
                if (RUNKEYS.OUT != 2) write_listing("(/A)", {"  AR AND MA HAVE COMMON FACTORS"});
                si.CFFLAG = 1;
            }
        }

        for (int i = 1; i <= QF; ++i) A(i) = 0.0;
        if (m.TYPE != 1) {
            // Column c of E: the effect of a unit pre-sample innovation at
            // position c on the residuals.
            for (int c = 1; c <= QF; ++c) {
                for (int t = 1; t <= NA; ++t) E(t, c) = 0.0;
                E(c, c) = 1.0;
            }
            for (int i = 1; i <= QF; ++i) {
                for (int j = 1; j <= QF; ++j) CP(i, j) = i == j ? 1.0 : 0.0;
                V(i) = 0.0;
            }
            ma_residuals(A, QF, NA);

            // Offsets: in each seasonal cycle of MQ positions the first Q are
            // full columns; the others reach only the rows of one residue
            // class modulo MQ.
            for (int c = 1; c <= QF; ++c) {
                const int within = (c - 1) % MQ + 1;  // place in its cycle
                S.offset(c) = overlap || within <= Q ? 0 : within - Q;
            }
            for (int c = 1; c <= QF; ++c) {
                const int k = S.offset(c);
                if (k == 0) {
                    for (int t = QF + 1; t <= NA; ++t) {
                        double e = 0.0;
                        for (int l = 1; l <= S.nql; ++l) e += m.MAF(S.lags(l)) * E(t - S.lags(l), c);
                        E(t, c) = std::abs(e) <= 1e-9 ? 0.0 : e;
                    }
                } else if (k == 1) {
                    for (int t = QF + 1; t <= NA; t += MQ) {
                        double e = 0.0;
                        for (int j = 1; j <= BQ; ++j) e += m.MAF(j * MQ) * E(t - j * MQ, c);
                        E(t, c) = e;
                    }
                } else {
                    for (int t = QF + k; t <= NA; t += MQ) E(t, c) = E(t - 1, c - 1);
                }
            }

            // Cross products of the columns and with the conditional residuals.
            for (int i = 1; i <= QF; ++i) {
                for (int j = 1; j <= i; ++j) {
                    const int ki = S.offset(i), kj = S.offset(j);
                    if (ki != 0 && kj != 0 && ki != kj) continue;
                    double s = 0.0;
                    for_rows(std::max(ki, kj), QF, NA, MQ, [&](int t) { s += E(t, j) * E(t, i); });
                    CP(j, i) += s;
                }
                double v = 0.0;
                for_rows(S.offset(i), QF, NA, MQ, [&](int t) { v += E(t, i) * A(t); });
                V(i) = v;
            }

            // Inverse of CP and its determinant, the product of the pivots.
            double detb;
            if (QF == 1) {
                detb = CP(1, 1);
                CP(1, 1) = 1.0 / CP(1, 1);
            } else {
                symmetrise_from_upper(CP, QF);
                detb = 1.0;
                double power = 1.0;  // 10^(QF+3), so the threshold is 10^-(QF+3)
                for (int i = 0; i < QF + 3; ++i) power *= 10.0;
                const double threshold = 1.0 / power;
                for (int k = 1; k <= QF; ++k) {
                    detb *= CP(k, k);
                    if (!(detb >= threshold)) detb_failure();
                    sweep_pivot(CP, QF, k, 1e-12);
                }
                symmetrise_from_upper(CP, QF);
            }
            // The pre-sample innovations that minimise the sum of squares.
            for (int i = 1; i <= QF; ++i) {
                double s = 0.0;
                for (int j = 1; j <= QF; ++j) s += CP(i, j) * V(j);
                A(i) = -s;
            }
            scale = std::pow(detb, 0.5 / (NW - PF));
        }
    }

    ma_residuals(A, QF, NA);
    m.FACT = scale;
    double f = 0.0;
    for (int t = 1; t <= NA; ++t) {
        A(t) *= scale;
        f += A(t) * A(t);
    }
    F = f;
    for (int i = 1; i <= N; ++i) S.prev(i) = X(i);
    return 0;
}

}  // namespace nerfa
