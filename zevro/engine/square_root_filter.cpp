#include "zevro/engine/square_root_filter.hpp"

#include <algorithm>
#include <cmath>

#include "zevro/blocks/model.hpp"
#include "zevro/blocks/outliers.hpp"
#include "zevro/blocks/series.hpp"
#include "zevro/blocks/work_areas.hpp"
#include "zevro/engine/cholesky.hpp"
#include "zevro/engine/differencing.hpp"
#include "zevro/engine/filter_end.hpp"
#include "zevro/engine/forecasts.hpp"
#include "zevro/engine/householder.hpp"
#include "zevro/engine/original_forecasts.hpp"
#include "zevro/engine/seasonal_lag_sums.hpp"

namespace zevro {

namespace {
constexpr double kMissing = kMissingValue;
constexpr int kMaxFactor = 64;  // the triangularisation area has 64 columns

// Moves the nc x nc block at rows r0+1 .., columns c0+1 .. of WORKMAT to rows
// r1+1 .., columns c1+1 .. (the two blocks do not overlap).
void move_block(int nc, int r0, int c0, int r1, int c1) {
    auto& W = WORKMAT;
    for (int k = 1; k <= nc; ++k)
        for (int i = 1; i <= nc; ++i) W(r1 + i, c1 + k) = W(r0 + i, c0 + k);
}

// The new factor U from the triangular factor that HOUS packed.
void factor_from_householder(int r) {
    auto& U = ARMAPOLY.COV;
    const auto& R = OUTLWORK.WORK;
    for (int i = 1; i <= r; ++i) U(i, i) = R(i);
    int pos = r + 1;
    for (int d = 1; d <= r - 1; ++d)
        for (int i = 1; i <= r - d; ++i) U(i, i + d) = R(pos++);
}

}  // namespace

bool FILRAC(common::VecRef<const double> psi, common::VecRef<double> E, common::VecRef<const double> X,
            common::VecRef<double> gain, common::VecRef<double> znew, int& nmiss, int nar, int nreg, int nseas,
            double& F, double SSQ, double& FACT, double& W, common::VecRef<const double> rho, double& S) {
    const ModelDims& md = MODELDIMS;
    const SeriesBlk& sb = SERIESBLK;
    auto& U = ARMAPOLY.COV;
    auto& a = POLYWORK;
    auto& WM = WORKMAT;
    auto& K = gain;
    const int r = md.NRDIM;
    const int d = DIFFSPEC.NDEG;
    const int nc = md.ICONCE;
    const int w0 = std::max(md.NSTATE + 1, nc + 1);
    const int c0 = SERIESID.NREGSAVE;
    const int ne = md.NZEFF - md.NSKIP;
    const int N = md.NZEFF - sb.NBACK + sb.NPRED - 1;
    const bool likelihood = md.INTERP == 0 && sb.NPRED == 0;
    const bool interp = md.INTERP == 1;
    auto A = [&](int i, int k) -> double& { return WM(i, w0 + k); };
    // The record of skipped observation t: its covariance with the state,
    // its prediction, its variance and the predictions of the regression
    // columns; the cleared gain makes BUCLE carry the records through the
    // step without an update.
    auto record = [&](int t) {
        const int m = MISSREG.IMISSOBS(t);
        if (m <= 0) return;
        const int row = w0 + m;
        const double u11 = U(1, 1);
        for (int q = 1; q <= r; ++q) {
            WM(row, q) = u11 * U(1, q);
            K(q) = 0.0;
        }
        WM(row, r + 1) = a(1);
        WM(row, r + 2) = u11 * u11;
        for (int k = 1; k <= nc; ++k) WM(row, r + 2 + k) = A(1, k);
    };

    if (md.NXSTATE != 0 || r > kMaxFactor || w0 + nc > kMaxCols || ne < 1 || ne > kMaxObs) return false;
    if (likelihood && w0 + ne > kMaxRows) return false;
    if (interp && (r + 2 + nc > kMaxCols || w0 + md.NSKIP > kMaxRows)) return false;

    // Start: U with U'U the covariance of the state of the differenced
    // process (a factorisation that holds for a singular or nearly singular
    // covariance: small moving averages give pivots of the order theta^(2k),
    // which a plain Cholesky factorisation loses), then U := U Lambda, Lambda(q,j) = pi(j-q) the upper Toeplitz
    // matrix of 1/delta(B), so that U'U = L Sigma L'.
    double D1 = 1.0, D2 = 0.0;
    const int chol = semidefinite_factor(r);
    if (chol == kCholesFailed || chol == kCholesTooLarge) return false;
    if (d > 0) {
        const auto& pi = DIFFSPEC.INV;
        for (int i = 1; i <= r; ++i) {
            for (int j = i; j <= r; ++j) {
                double s = 0.0;
                for (int q = i; q <= j; ++q) s += U(i, q) * pi(j - q + 1);
                K(j) = s;
            }
            for (int j = i; j <= r; ++j) U(i, j) = K(j);
        }
        for (int j = 1; j <= r; ++j) K(j) = 0.0;
    }
    // The regression block of an output pass waits in the trailing corner,
    // out of the way of the triangularisation area.
    if (!likelihood && nc > 0) move_block(nc, 0, w0, kMaxRows - nc, kMaxCols - nc);
    for (int k = 1; k <= nc; ++k)
        for (int i = 1; i <= r; ++i) A(i, k) = 0.0;

    // The first observation d+1: its innovation only.
    const int t0 = d + 1;
    if (REGMAT(t0, 1) == kMissing) {
        ++nmiss;
    } else {
        const double e = observation_innovation(t0, X);
        const double s = std::fabs(U(1, 1));
        if (!(s > 0.0) || !std::isfinite(s)) return false;
        if (likelihood)
            for (int k = 1; k <= nc; ++k) WM(w0 + 1, k) = REGMAT(t0, c0 + 1 + k) / s;
        E(1) = e / s;
        if (!UPDATE(D1, D2, s * s)) return false;
    }
    if (sb.NPRED > 0) open_forecast_files();
    auto fail = [&]() {
        if (sb.NPRED > 0) close_forecast_files();
        return false;
    };

    for (int t = 1; t <= N; ++t) {
        const int idx = t + d;
        const bool inside = t <= N - sb.NPRED + 1;
        const bool missing = !inside || REGMAT(idx, 1) == kMissing;
        const double u11 = U(1, 1);

        if (!missing) {
            // Measurement update: the gain is row 1 of U over U11, and the
            // factor of the updated covariance is U without its first row.
            K(1) = 1.0;
            for (int q = 2; q <= r; ++q) K(q) = U(1, q) / u11;
            for (int i = 2; i <= r; ++i) {
                for (int k = 1; k <= i - 1; ++k) U(k, i) = U(k + 1, i);
                U(i, i) = 0.0;
            }
            U(1, 1) = 0.0;
            const double e = observation_innovation(idx, X);
            for (int k = 1; k <= nc; ++k) {
                const double delta = REGMAT(idx, c0 + 1 + k) - A(1, k);
                A(1, k) += delta;
                for (int q = 2; q <= r; ++q) A(q, k) += delta * K(q);
            }
            a(1) += e;
            for (int q = 2; q <= r; ++q) a(q) += e * K(q);
        } else if (interp && inside) {
            record(idx);
        }

        // Transition of the means: shift, and the last element from the
        // sparse AR row.
        double zlast = 0.0;
        for (int k = 1; k <= nc; ++k) znew(k) = 0.0;
        if (nar > 0) {
            ARPA(rho, zlast, 2, 0, 0, 0, nseas, nreg);
            for (int k = 1; k <= nc; ++k) {
                double v = 0.0;
                ARPA(rho, v, 0, 0, w0, k, nseas, nreg);
                znew(k) = v;
            }
        }
        for (int i = 1; i <= r - 1; ++i) a(i) = a(i + 1);
        a(r) = zlast;
        for (int k = 1; k <= nc; ++k) {
            for (int i = 1; i <= r - 1; ++i) A(i, k) = A(i + 1, k);
            A(r, k) = znew(k);
        }

        // Time update of the factor: the new covariance is psi psi' +
        // T U'U T' = M'M for the stack M of psi' over U T', whose rows of U
        // have one (observed) or no (missing) row dropped; M is banded below
        // its diagonal, and HOUS reduces it to the new triangular factor.
        const int rows = missing ? r + 1 : r;
        for (int j = 1; j <= r; ++j)
            for (int i = 1; i <= rows; ++i) WM(i, j) = 0.0;
        for (int j = 1; j <= r; ++j) WM(1, j) = psi(j);
        const int first = missing ? 0 : 1;  // U(k, j) is zero below row j - first
        for (int j = 2; j <= r; ++j)
            for (int k = 1; k <= j - first; ++k) WM(1 + k, j - 1) = U(k, j);
        if (nar > 0) {
            for (int i = 1; i <= r - first; ++i) {
                double s = 0.0;
                for (int q = i + first; q <= r; ++q)
                    if (rho(q) != 0.0) s += rho(q) * U(i, q);
                WM(1 + i, r) = s;
            }
        }
        int band = missing ? 2 : 1;
        HOUS(rows, r, 0, band);
        factor_from_householder(r);

        const double v = U(1, 1);
        if (interp) BUCLE(t, K, rho, X, v * v);
        if (!RESBUC(t, E, X, kMaxObs, kMaxCols, v, nmiss, SSQ, N, W, D1, D2)) return fail();
    }

    // A missing last observation, which no step has met, gets its record from
    // the final prediction, as in the Kalman filter.
    const int last_used = md.NZ - sb.NBACK;
    if (interp && N + d < md.NZ && md.NZ <= last_used && REGMAT(md.NZ, 1) == kMissing) record(md.NZ);
    RESPRE(X);
    if (sb.NPRED > 0) close_forecast_files();

    if (nc == 0) {
        double s = 0.0;
        for (int j = 1; j <= ne; ++j) s += E(j) * E(j);
        F = s;
    }
    if (!(D1 > 0.0)) return false;
    FACT = std::exp2(D2 / ne) * std::pow(D1, 1.0 / ne);
    S = std::sqrt(FACT);
    if (!FILCON(D1, D2, E, kMaxObs, FACT, S, w0)) return false;
    if (ESTSWITCH.INCON == 1) S = 1.0;
    if (!likelihood && nc > 0) move_block(nc, kMaxRows - nc, kMaxCols - nc, 0, 0);
    return std::isfinite(FACT) && FACT > 0.0;
}

}  // namespace zevro
