#include "zevro/engine/kalman_filter.hpp"

#include <algorithm>
#include <cmath>

#include "zevro/blocks/model.hpp"
#include "zevro/blocks/series.hpp"
#include "zevro/blocks/work_areas.hpp"
#include "zevro/engine/cholesky.hpp"
#include "zevro/engine/differencing.hpp"
#include "zevro/engine/filter_end.hpp"
#include "zevro/engine/forecasts.hpp"
#include "zevro/engine/original_forecasts.hpp"
#include "zevro/engine/seasonal_lag_sums.hpp"

namespace zevro {

namespace {
constexpr double kMissing = kMissingValue;
constexpr double kFloor = 1e-20;

// The innovation variance of the observation about to be filtered.
double innovation_variance = 0.0;

common::Vec<double, 150> reg_innov;   // u(j): innovation of concentrated column j
common::Vec<double, 150> reg_last;    // v(j): rho times the ARMA part of regression state j
common::Vec<double, 150> aggr_gain;   // G: gain of the aggregated observation for the records

inline bool usable(double f) { return f > 0.0 && std::isfinite(f); }

// The covariance of the differenced process turned into that of the process
// itself on the m elements after k0: P := L P L' on that block, L(i,j) =
// lambda(i-j+1) for j <= i, lambda the power series of 1/delta(B). Both
// triangles of P are current on entry and on return. The products are formed
// in place, from the last column (row) backwards, since new column i needs the
// old columns 1 .. i only.
void integrate_covariance(int k0, int m) {
    auto& P = ARMAPOLY.COV;
    const auto& lambda = DIFFSPEC.INV;
    for (int a = 1; a <= m; ++a)
        for (int i = m; i >= 1; --i) {
            double s = 0.0;
            for (int j = 1; j <= i; ++j) s += P(k0 + a, k0 + j) * lambda(i - j + 1);
            P(k0 + a, k0 + i) = s;
        }
    for (int l = 1; l <= m; ++l)
        for (int i = m; i >= 1; --i) {
            double s = 0.0;
            for (int j = 1; j <= i; ++j) s += lambda(i - j + 1) * P(k0 + j, k0 + l);
            P(k0 + i, k0 + l) = s;
        }
}

void mirror(int n) {
    auto& P = ARMAPOLY.COV;
    for (int j = 1; j <= n; ++j)
        for (int i = j + 1; i <= n; ++i) P(i, j) = P(j, i);
}

}  // namespace

bool KALNOR(common::VecRef<const double> psi, common::VecRef<double> E, common::VecRef<const double> X,
            common::VecRef<double> gain, int& nmiss, int nar, int nreg, int nseas, double& F, double SSQ,
            double& FACT, double& W, common::VecRef<const double> rho, double& S) {
    const ModelDims& md = MODELDIMS;
    const SeriesBlk& sb = SERIESBLK;
    auto& P = ARMAPOLY.COV;
    auto& a = ARMAPOLY.PHIFULL;   // a = P h
    auto& b = ARMAPOLY.THFULL;    // b(1) = rho . a, b(i) = P(i, .) rho
    auto& x = POLYWORK;
    auto& WM = WORKMAT;
    const int Ex = md.NXSTATE, r = md.NRDIM, n = Ex + r;
    const int d = DIFFSPEC.NDEG;
    const int t0 = std::max(Ex + 1, d + 1);
    const int C = md.ICONCE;
    const int c0 = std::max(n + 1, C + 1);
    const int S0 = SERIESID.NREGSAVE;
    const int last_used = md.NZ - sb.NBACK;
    const int N = last_used + sb.NPRED - t0;
    const int ne = md.NZEFF - md.NSKIP;
    const bool likelihood = md.INTERP == 0 && sb.NPRED == 0;
    const bool interp = md.INTERP == 1;
    auto z = [&](int i, int j) -> double& { return WM(i, c0 + j); };
    // The record of skipped observation t (no extra states): its covariance
    // with the predicted state, its prediction, its variance and the
    // predictions of the regression columns. The gain is cleared, so that
    // BUCLE carries the records through the step without an update.
    auto record = [&](int t) {
        const int m = MISSREG.IMISSOBS(t);
        if (m <= 0) return;
        const int row = c0 + m;
        for (int k = 1; k <= r; ++k) WM(row, k) = P(1, k);
        WM(row, r + 1) = x(1);
        WM(row, r + 2) = P(1, 1);
        for (int j = 1; j <= C; ++j) WM(row, r + 2 + j) = z(1, j);
        for (int k = 1; k <= r; ++k) gain(k) = 0.0;
    };

    if (n > kMaxPolyCoef || c0 + C > kMaxCols || ne < 1 || ne > kMaxObs) return false;
    if (likelihood && c0 + ne > kMaxRows) return false;
    if (interp) {
        const int rows = Ex == 0 ? md.NSKIP : N;
        if (n + 2 + C > kMaxCols || c0 + rows > kMaxRows) return false;
    }

    // Start of the pass.
    mirror(n);
    if (d > 0) {
        const int m = r + t0 - d - 1;
        integrate_covariance(n - m, m);
        mirror(n);
    }
    if (!likelihood)
        for (int j = 1; j <= C; ++j)
            for (int k = 1; k <= C; ++k) WM(k, j) = WM(k, c0 + j);
    for (int j = 1; j <= C; ++j)
        for (int i = 1; i <= n; ++i) z(i, j) = 0.0;
    double dm = 1.0, de = 0.0;

    // The first observation: its innovation only; the first step updates.
    if (REGMAT(t0, 1) == kMissing) {
        ++nmiss;
    } else {
        const double e = observation_innovation(t0, X);
        const double f = HTSIGH();
        if (!usable(f)) return false;
        innovation_variance = f;
        const double s = std::sqrt(f);
        if (likelihood)
            for (int j = 1; j <= C; ++j) {
                double sum = 0.0;
                for (int t = t0 - Ex; t <= t0; ++t) sum += REGMAT(t, S0 + 1 + j);
                WM(c0 + 1, j) = sum / s;
            }
        E(1) = e / s;
        if (!UPDATE(dm, de, f)) return false;
    }
    if (sb.NPRED > 0) open_forecast_files();
    auto fail = [&]() {
        if (sb.NPRED > 0) close_forecast_files();
        return false;
    };

    for (int i = 1; i <= N; ++i) {
        const int t = t0 - 1 + i;
        const bool update = t <= last_used && REGMAT(t, 1) != kMissing;
        const double f = innovation_variance;
        double e = 0.0;

        if (update) {
            e = observation_innovation(t, X);
            for (int j = 1; j <= C; ++j) {
                double u = 0.0;
                for (int k = 0; k <= Ex; ++k) u += REGMAT(t - k, S0 + 1 + j);
                for (int l = 1; l <= Ex + 1; ++l) u -= z(l, j);
                reg_innov(j) = u;
            }
        } else {
            for (int j = 1; j <= C; ++j) reg_innov(j) = 0.0;
        }
        if (!update && interp && Ex == 0 && t <= last_used) record(t);

        // a = P h.
        for (int k = 1; k <= n; ++k) {
            double s = 0.0;
            for (int l = 1; l <= Ex + 1; ++l) s += P(k, l);
            a(k) = std::fabs(s) <= kFloor ? 0.0 : s;
        }

        if (interp && Ex > 0) {
            // The record of x(1), the value that leaves the state at this
            // step. Its estimate and regression slots take this observation's
            // update, and so does its mean square error: P(1,1) - G(1) a(1)
            // is the variance of x(1) after the update (P - a a'/f), which
            // BUCLE then only lowers with the later observations. The
            // covariances stay those of the prediction: BUCLE applies this
            // step's update to them with the gain G.
            const int row = c0 + i;
            for (int k = 1; k <= n; ++k) aggr_gain(k) = update ? a(k) / f : 0.0;
            const double g1 = aggr_gain(1);
            for (int k = 1; k <= n; ++k) WM(row, k) = P(1, k);
            WM(row, n + 1) = x(1) + g1 * e;
            WM(row, n + 2) = P(1, 1) - g1 * a(1);
            for (int j = 1; j <= C; ++j) WM(row, n + 2 + j) = z(1, j) + g1 * reg_innov(j);
        }

        double b1 = 0.0, m1 = 0.0;
        for (int j = 1; j <= C; ++j) reg_last(j) = 0.0;
        if (nar > 0) {
            ARPA(rho, b1, 4, 0, 0, 0, nseas, nreg);
            ARPA(rho, m1, 2, 0, 0, 0, nseas, nreg);
            for (int j = 1; j <= C; ++j) {
                double v = 0.0;
                ARPA(rho, v, 0, 0, c0, j, nseas, nreg);
                reg_last(j) = v;
            }
        }
        b(1) = b1;
        if (update) gain(1) = 1.0;

        // P := T (P - a a'/f) T' + g g', x := T (x + a e/f), z_j := T (z_j +
        // a u_j/f), in one sweep from the first row down: row i is rewritten
        // from row i+1 before row i+1 changes, and the lower triangle still
        // holds the old values that b(i+1) reads.
        const double w = update ? 1.0 / f : 0.0;
        const double psir = psi(r);
        for (int k = 1; k <= n - 1; ++k) {
            const double ak = a(k + 1) * w;
            if (update) gain(k + 1) = ak;
            double bk = 0.0;
            if (nar > 0) ARPA(rho, bk, 0, k, 0, 0, nseas, nreg);
            b(k + 1) = bk;
            const bool noise = k > Ex;
            const double gk = noise ? psi(k - Ex) : 0.0;
            for (int l = k; l <= n - 1; ++l) {
                double v = P(k + 1, l + 1) - ak * a(l + 1);
                if (noise) v += gk * psi(l - Ex);
                P(k, l) = v;
            }
            P(k, n) = bk - b1 * ak + (noise ? gk * psir : 0.0);
            x(k) = x(k + 1) + e * ak;
            for (int j = 1; j <= C; ++j) z(k, j) = z(k + 1, j) + ak * reg_innov(j);
        }
        double q = 0.0;
        if (nar > 0) ARPA(rho, q, 3, 0, 0, 0, nseas, nreg);
        P(n, n) = psir * psir + q - b1 * b1 * w;
        mirror(n);
        x(n) = m1 + e * b1 * w;
        for (int j = 1; j <= C; ++j) z(n, j) = reg_last(j) + b1 * reg_innov(j) * w;

        const double fn = HTSIGH();
        innovation_variance = fn;
        if (interp) BUCLE(i, Ex == 0 ? gain : aggr_gain.ref(), rho, X, fn);
        if (!RESBUC(i, E, X, kMaxObs, kMaxCols, fn, nmiss, SSQ, N, W, dm, de)) return fail();
    }

    // A missing last observation, which no step has met, gets its record from
    // the final prediction.
    if (interp && Ex == 0 && t0 - 1 + N < md.NZ && md.NZ <= last_used && REGMAT(md.NZ, 1) == kMissing)
        record(md.NZ);
    RESPRE(X);
    if (sb.NPRED > 0) close_forecast_files();

    if (C == 0) {
        double s = 0.0;
        for (int k = 1; k <= ne; ++k) s += E(k) * E(k);
        F = s;
    }
    if (!(dm > 0.0)) return false;
    FACT = std::exp2(de / ne) * std::pow(dm, 1.0 / ne);
    S = std::sqrt(FACT);
    if (!FILCON(dm, de, E, kMaxObs, FACT, S, c0)) return false;
    if (ESTSWITCH.INCON == 1) S = 1.0;
    return std::isfinite(FACT) && FACT > 0.0;
}

}  // namespace zevro
