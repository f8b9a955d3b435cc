#include "zevro/modelling/initial_estimates.hpp"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>

#include "common/units.hpp"
#include "zevro/blocks/outliers.hpp"
#include "zevro/blocks/series.hpp"
#include "zevro/blocks/work_areas.hpp"
#include "zevro/engine/differencing.hpp"
#include "zevro/engine/householder.hpp"
#include "zevro/engine/polynomial_algebra.hpp"
#include "zevro/files/file_units.hpp"
#include "zevro/modelling/autocorrelations.hpp"
#include "zevro/modelling/model_statistics.hpp"
#include "zevro/modelling/partial_autocorrelations.hpp"

namespace zevro {

namespace {

constexpr int kMaxLag = 150;
constexpr int kWorkColumns = 64;
constexpr double kDivergent = 1e10;

void failure_lines() {
    common::UnitTable& u = common::units();
    u.write_line(unit::listing, "");
    u.write_line(unit::listing, "SOME INITIAL ESTIMATES CANNOT BE OBTAINED ");
    u.write_line(unit::listing, "");
    u.write_line(unit::listing, "          DEFAULT VALUES USED             ");
    u.write_line(unit::listing, "");
}

// Number of coefficients of the expanded multiplicative model when every
// product term has a free coefficient.
int expanded_count(int p, int bp, int q, int bq) { return p + bp + p * bp + q + bq + q * bq; }

// Lag count of the long autoregression for n values: max(trunc((ln n)^2),
// lo), at most n - n/4 once it reaches n, and at most 150.
int long_ar_lag(int n, int lo) {
    const double ln = std::log(static_cast<double>(n));
    int lag = std::max(static_cast<int>(ln * ln), lo);
    if (lag >= n) lag = n - n / 4;
    return std::min(lag, kMaxLag);
}

// The regressors of a Hannan-Rissanen fit: for column c its lag, whether it
// belongs to the AR part, and the parameter position of a pure-lag column
// (0 for a product column, whose coefficient only serves the fit).
struct Columns {
    int K = 0;   // columns in all
    int KA = 0;  // AR columns, 1 .. KA
    common::Vec<int, kWorkColumns> lag;
    common::Vec<int, kWorkColumns> pos;
};

// Columns, in order: lags i, k*MQ, k*MQ + i of the AR part (i = 1 .. P within
// each seasonal block k = 1 .. BP), then the same pattern for the MA part.
// Positions follow the orders of MODELDIMS, so a fit with P = BP = 0 writes
// only the MA entries.
void build_columns(Columns& c, int P, int BP, int Q, int BQ, int mq) {
    const ModelDims& md = MODELDIMS;
    c.KA = P + BP + P * BP;
    c.K = c.KA + Q + BQ + Q * BQ;
    c.pos.fill(0);
    int col = 0;
    for (int k = 0; k <= BP; ++k)
        for (int i = 0; i <= P; ++i) {
            if (k == 0 && i == 0) continue;
            c.lag(++col) = k * mq + i;
            if (k == 0) c.pos(col) = i;
            else if (i == 0) c.pos(col) = md.P + k;
        }
    for (int k = 0; k <= BQ; ++k)
        for (int j = 0; j <= Q; ++j) {
            if (k == 0 && j == 0) continue;
            c.lag(++col) = k * mq + j;
            if (k == 0) c.pos(col) = md.P + md.BP + j;
            else if (j == 0) c.pos(col) = md.P + md.BP + md.Q + k;
        }
}

// e(t) = y(t) - sum_{j=1}^{min(L, t-1)} phi(j) y(t-j), t = 1 .. N, each sum
// taken in the order of j. Once every lag is in reach four values of t run
// side by side, so that no sum waits on another; when e and y share storage
// (e(t) then feeds the later sums) the values go one at a time.
void long_ar_innovations(common::VecRef<const double> phi, int L, common::VecRef<const double> y, int N,
                         common::VecRef<double> e) {
    auto one = [&](int t) {
        double v = y(t);
        for (int j = 1; j <= std::min(L, t - 1); ++j) v -= phi(j) * y(t - j);
        e(t) = v;
    };
    if (N < 1) return;
    const double* yp = y.part(1, N).data();
    const double* ep = e.part(1, N).data();
    const std::less<const double*> before;
    const bool apart = !before(yp, ep + N) || !before(ep, yp + N);
    int t = 1;
    if (apart && L >= 0) {
        for (; t <= std::min(L + 1, N) - 1; ++t) one(t);
        for (; t + 3 <= N; t += 4) {
            double v0 = y(t), v1 = y(t + 1), v2 = y(t + 2), v3 = y(t + 3);
            for (int j = 1; j <= L; ++j) {
                const double p = phi(j);
                v0 -= p * yp[t - 1 - j];
                v1 -= p * yp[t - j];
                v2 -= p * yp[t + 1 - j];
                v3 -= p * yp[t + 2 - j];
            }
            e(t) = v0;
            e(t + 1) = v1;
            e(t + 2) = v2;
            e(t + 3) = v3;
        }
    }
    for (; t <= N; ++t) one(t);
}

// The innovations of the long autoregression of the last calls: the
// identification of the ARMA orders fits every candidate model to the same
// series with the same long autoregression, and a mixed model fits its MA
// part to a second series in between, so two are kept. A call reuses them
// only when its order, coefficients and series are those of the kept ones to
// the bit, so the values are those it would compute.
struct LongArInnovations {
    int L = -1, N = -1;
    unsigned long use = 0;  // when last used, to replace the older of the two
    common::Vec<double, kMaxLag> phi;
    common::Vec<double, kMaxRows> y, e;

    bool same(common::VecRef<const double> phi_in, int L_in, common::VecRef<const double> y_in, int N_in) const {
        return L == L_in && N == N_in && std::memcmp(phi.data(), &phi_in(1), sizeof(double) * L_in) == 0 &&
               std::memcmp(y.data(), &y_in(1), sizeof(double) * N_in) == 0;
    }
};
LongArInnovations kept_innovations[2];
unsigned long innovation_calls = 0;

// e(t) of long_ar_innovations, from the kept values when the inputs are the same.
void long_ar_innovations_kept(common::VecRef<const double> phi, int L, common::VecRef<const double> y, int N,
                              common::VecRef<double> e) {
    const double* yp = y.part(1, std::max(N, 1)).data();
    const double* ep = e.part(1, std::max(N, 1)).data();
    const std::less<const double*> before;
    const bool apart = !before(yp, ep + N) || !before(ep, yp + N);
    if (!apart || N < 1 || L < 0 || L > kMaxLag || N > kMaxRows) {
        long_ar_innovations(phi, L, y, N, e);
        return;
    }
    ++innovation_calls;
    for (LongArInnovations& k : kept_innovations)
        if (k.same(phi, L, y, N)) {
            std::copy_n(k.e.data(), N, e.part(1, N).data());
            k.use = innovation_calls;
            return;
        }
    long_ar_innovations(phi, L, y, N, e);
    LongArInnovations& k = kept_innovations[0].use <= kept_innovations[1].use ? kept_innovations[0] : kept_innovations[1];
    std::copy_n(&phi(1), L, k.phi.data());
    std::copy_n(y.part(1, N).data(), N, k.y.data());
    std::copy_n(e.part(1, N).data(), N, k.e.data());
    k.L = L;
    k.N = N;
    k.use = innovation_calls;
}

}  // namespace

void HANRIS(int L, double C0, int N, common::VecRef<double> X, common::VecRef<double> Y, int P, int BP,
            int Q, int BQ, int& FLAG) {
    const ModelDims& md = MODELDIMS;
    const int mq = DIFFSPEC.MQ;
    auto& W = WORKMAT;
    auto e = OUTLWORK.WORK.ref();
    Columns c;
    build_columns(c, P, BP, Q, BQ, mq);
    const int K = c.K;
    const int d0 = std::max(P + BP * mq, Q + BQ * mq);
    const bool has_ma = md.NMADEG > 0;

    // Innovation estimates from the long autoregression of order L,
    // e(t) = y(t) - sum_j phi_L(j) y(t-j); the series is kept in column K+3
    // for the correcting pass, since Y is overwritten below.
    if (has_ma) {
        int mode = -1;
        PARCOR(L, C0, mode, 0);
        auto phi = corr_column(kCorrArCoef);
        long_ar_innovations_kept(phi, L, Y, N, e);
        for (int t = 1; t <= N; ++t) W(t, K + 3) = Y(t);
    }

    // First regression: y(t) = sum_AR b_c (-y(t-lag_c)) + sum_MA b_c e(t-lag_c),
    // t = d0+1 .. N, row r = t - d0. Row r reads Y(r) .. Y(t) only, so Y(r)
    // can take the right-hand side in place.
    const int rows = N - d0;
    for (int r = 1; r <= rows; ++r) {
        const int t = r + d0;
        for (int k = 1; k <= c.KA; ++k) W(r, k) = -Y(t - c.lag(k));
        for (int k = c.KA + 1; k <= K; ++k) W(r, k) = e(t - c.lag(k));
        Y(r) = Y(t);
    }
    // A column in the span of the others (the lagged values of a series that
    // alternates or repeats exactly are proportional) leaves the coefficients
    // undetermined: the solution would divide by a pivot of rounding size,
    // and the correcting pass would filter with the coefficients that gives.
    int sing = rows;
    if (rows >= K) HOUS(rows, K, 1, sing);
    if (rows < K || sing == 1 || !full_column_rank(K)) {
        failure_lines();
        FLAG = 1;
        return;
    }
    SOLSAH(rows, K, Y);
    common::Vec<double, kWorkColumns> beta;
    for (int k = 1; k <= K; ++k) {
        beta(k) = Y(k);
        if (c.pos(k) > 0) X(c.pos(k)) = beta(k);
    }
    if (!has_ma) return;

    // Correcting regression over t = 1 .. N, terms before the start left out:
    //   eps(t)  = y(t) + sum_AR b_c y(t-lag_c) - sum_MA b_c eps(t-lag_c)
    //   zeta(t) = eps(t) - sum_AR b_c zeta(t-lag_c)    (eps / phi(B))
    //   eta(t)  = eps(t) - sum_MA b_c eta(t-lag_c)     (eps / theta(B))
    // and eps(t) is regressed on -zeta(t-lag_c) (AR) and eta(t-lag_c) (MA);
    // the coefficients correct the first estimates.
    auto y = e;
    for (int t = 1; t <= N; ++t) y(t) = W(t, K + 3);
    for (int t = 1; t <= N; ++t) Y(t) = 0.0;
    const int cz = K + 1, ce = K + 2;
    for (int t = 1; t <= N; ++t) {
        double eps = y(t), zeta = 0.0, eta = 0.0;
        for (int k = 1; k <= K; ++k) {
            const int s = t - c.lag(k);
            if (s < 1) {
                W(t, k) = 0.0;
                continue;
            }
            if (k <= c.KA) {
                eps += beta(k) * y(s);
                zeta -= beta(k) * W(s, cz);
                W(t, k) = -W(s, cz);
            } else {
                eps -= beta(k) * Y(s);
                eta -= beta(k) * W(s, ce);
                W(t, k) = W(s, ce);
            }
        }
        Y(t) = eps;
        W(t, cz) = eps + zeta;
        W(t, ce) = eps + eta;
        if (std::fabs(eps) > kDivergent) {
            if (md.IOUT == 1) failure_lines();
            FLAG = 1;
            return;
        }
    }
    sing = N;
    if (N >= K) HOUS(N, K, 1, sing);
    if (N < K || sing == 1 || !full_column_rank(K)) {
        if (md.IOUT == 1) failure_lines();
        FLAG = 1;
        return;
    }
    SOLSAH(N, K, Y);
    for (int k = 1; k <= K; ++k)
        if (c.pos(k) > 0) X(c.pos(k)) += Y(k);
}

void ESTIN(double& C0, common::VecRef<double> X, common::VecRef<double> A, int NA, int& FLAG) {
    ModelDims& md = MODELDIMS;
    const int p = md.NARDEG, q = md.NMADEG;
    if (p + q == 0) return;
    const int npar = md.NPBP + md.NQBQ;
    FLAG = 0;
    for (int k = 1; k <= npar; ++k) X(k) = 0.0;
    if (expanded_count(md.P, md.BP, md.Q, md.BQ) + 3 > kWorkColumns) {
        failure_lines();
        FLAG = 1;
        return;
    }
    const int neff = md.NZEFF;
    if (neff > NA) common::fixed_index_fault("ESTIN work array", neff, NA);

    // w(t): the differenced series less the effect of the differenced regressors.
    const int nreg = md.NREGCOL;
    common::Vec<double, kMaxRows> w;
    for (int t = 1; t <= neff; ++t) {
        double v = REGMAT(t, nreg + 2);
        for (int j = 1; j <= nreg; ++j) v -= X(npar + j) * REGMAT(t, nreg + 2 + j);
        w(t) = v;
        A(t) = v;
    }

    const int n = neff - md.NSKIP;
    int L = long_ar_lag(n, std::max(p, 2 * q));
    int iq = 0, ipr = 0;
    AUTCOR(L, C0, iq, A, X, n, ipr);
    HANRIS(L, C0, neff, X, A, md.P, md.BP, md.Q, md.BQ, FLAG);
    if (p == 0 || q == 0) return;

    // Mixed model: the MA part again, from u(t) = phi(B) Phi(B^MQ) w(t+p),
    // t = 1 .. NZEFF - p, with the AR estimates just obtained.
    const int mq = DIFFSPEC.MQ;
    common::Vec<double, kMaxPolyCoef> reg, seas, phi;
    reg(1) = 1.0;
    for (int i = 1; i <= md.P; ++i) reg(i + 1) = X(i);
    seas.fill(0.0);
    seas(1) = 1.0;
    for (int k = 1; k <= md.BP; ++k) seas(k * mq + 1) = X(md.P + k);
    int nphi = 0;
    CONV(reg, md.P + 1, seas, md.BP * mq + 1, phi, nphi);
    for (int t = 1; t <= neff - p; ++t) {
        double u = 0.0;
        for (int i = 0; i <= p; ++i) u += phi(i + 1) * w(t + p - i);
        A(t) = u;
    }

    // The autocovariances of u(1 .. m): the residual mode of AUTCOR counts
    // NZEFF - NSKIP values, so NZEFF is lowered by p for the call.
    const int m = n - p;
    int Lm = long_ar_lag(m, 2 * q);
    const int iconce = md.ICONCE;
    md.ICONCE = 0;
    md.NZEFF = neff - p;
    iq = -1;
    ipr = 0;
    AUTCOR(Lm, C0, iq, A, X, m, ipr);
    md.NZEFF = neff;
    md.ICONCE = iconce;
    HANRIS(Lm, C0, neff - p, X, A, 0, 0, md.Q, md.BQ, FLAG);
}

}  // namespace zevro
