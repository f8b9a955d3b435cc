#include "nerfa/analysis/variance_decomposition.hpp"

#include <cmath>
#include <string>

#include "nerfa/blocks/capacities.hpp"
#include "nerfa/blocks/components.hpp"
#include "nerfa/blocks/series.hpp"
#include "nerfa/files/file_units.hpp"
#include "nerfa/model/sample_statistics.hpp"
#include "nerfa/numeric/arma_series.hpp"
#include "nerfa/numeric/polynomial_algebra.hpp"

namespace nerfa {

namespace {

// Coefficients of a polynomial that GETTHVARIANCE hands to BFAC, whose
// system holds max(p, q) + 1 <= 60 equations.
constexpr int kMaxPoly = 60;
// Products of a weight array with a differencing polynomial, and differenced series.
constexpr int kMaxProduct = 1300;
using Work = common::Vec<double, kMaxProduct>;

double theoretical(VecRef<const double> ar, int nar, VecRef<const double> ma, int nma, double v) {
    double var = 0.0;
    GETTHVARIANCE(ar, nar, ma, nma, v, var);
    return var;
}

// The sum of the squared coefficients of w(1 .. m) times p(1 .. np): the
// variance, in units of Var(a), of the estimator whose weights on the
// innovations are w, differenced by p.
double squared_sum(VecRef<const double> w, int m, VecRef<const double> p, int np) {
    static Work c;
    int nc = 0;
    CONV(w, m, p, np, c, nc);
    double s = 0.0;
    for (int k = 1; k <= nc; ++k) s += c(k) * c(k);
    return s;
}

// The sample variance (DVAR) of delta(1 .. nd) applied to z(1 .. n):
// d(j) = sum over k = 1 .. nd of delta(k) z(j + nd - k), j = 1 .. n - nd + 1.
double stationary_variance(VecRef<const double> z, int n, VecRef<const double> delta, int nd) {
    static Work d;
    const int m = n - nd + 1;
    for (int j = 1; j <= m; ++j) {
        double s = 0.0;
        for (int k = 1; k <= nd; ++k) s += delta(k) * z(j + nd - k);
        d(j) = s;
    }
    return DVAR(m, d);
}

// One row of a table: 4X, the label, the blanks after it, the values in
// `fields`, and `tail`, the records that close it.
void table_row(const char* label, int blanks, const char* fields, std::initializer_list<common::FmtArg> values,
               const char* tail) {
    write_listing(std::string("(4X,'") + label + "'," + std::to_string(blanks) + "X," + fields + tail + ")", values);
}
constexpr const char* kCompon = ",/,4X,'COMPON.',/";
constexpr const char* kEmpty = ",/";

void title_records() {
    write_listing("(/,/,2X,'DECOMPOSITION OF VARIANCE (IN %)')", {});
    write_listing("(2X,'--------------------------------')", {});
}

// Part A: the final components (estimates with ZEVRO's effects) over the
// variance of the uncorrected series, the stochastic ones over that of y1.
void sample_shares(VecRef<const double> Y1, VecRef<const double> T, VecRef<const double> A,
                   VecRef<const double> S, VecRef<const double> P, VecRef<const double> I, int N, int IADD,
                   int IPRINT, bool transitory) {
    static common::Vec<double, kMaxRows> ft, fa, fs, fi, fp, st, sa, ss, si, sp;
    const ZevroEffects& z = ZEVROEFFECTS;
    for (int i = 1; i <= N; ++i) {
        const double ls = z.LSEFF(i), to = z.TOEFF(i), ee = z.EASTEFF(i), td = z.TDEFF(i);
        const double rx = z.REGEFF(i, 1), rt = z.REGEFF(i, 2), rs = z.REGEFF(i, 3), ri = z.REGEFF(i, 4),
                     rp = z.REGEFF(i, 6);
        if (IADD == 1) {
            ft(i) = T(i) + ls + rt;
            fa(i) = z.UNCORR(i) - (S(i) + ee + td + rs + rx);
            fs(i) = S(i) + ee + td + rs;
            fi(i) = I(i) + to + ri;
            fp(i) = P(i) + rp;
            st(i) = T(i), sa(i) = A(i), ss(i) = S(i), si(i) = I(i), sp(i) = P(i);
        } else {
            st(i) = std::exp(T(i)), sa(i) = std::exp(A(i)), ss(i) = std::exp(S(i)), si(i) = std::exp(I(i)),
            sp(i) = std::exp(P(i));
            ft(i) = st(i) * ls * rt;
            fa(i) = z.UNCORR(i) / (ss(i) * ee * td * rs * rx);
            fs(i) = ss(i) * ee * td * rs;
            fi(i) = si(i) * to * ri;
            fp(i) = sp(i) * rp;
        }
    }
    const double vo = DVAR(N, z.UNCORR), vy = DVAR(N, Y1);
    const double vft = DVAR(N, ft), vfa = DVAR(N, fa), vfs = DVAR(N, fs), vfi = DVAR(N, fi), vfp = DVAR(N, fp);
    const double vt = DVAR(N, st), va = DVAR(N, sa), vs = DVAR(N, ss), vi = DVAR(N, si), vp = DVAR(N, sp);
    if (IPRINT != 1) return;
    title_records();
    write_listing("(/,6X,'A) SAMPLE VARIANCE FOR ORIGINAL SERIES')", {});
    write_listing("(/,22X,'FINAL',12X,'STOCHASTIC',/)", {});
    const char* f = "F12.4,6X,F12.4";
    table_row("SEASONAL", 6, f, {100 * vfs / vo, 100 * vs / vy}, kCompon);
    table_row("TREND-CYCLE", 3, f, {100 * vft / vo, 100 * vt / vy}, kEmpty);
    table_row("IRREGULAR", 5, f, {100 * vfi / vo, 100 * vi / vy}, kCompon);
    if (transitory) table_row("TRANSITORY", 4, f, {100 * vfp / vo, 100 * vp / vy}, kCompon);
    table_row("TOTAL", 9, f, {100 * (vfi + vfp + vft + vfs) / vo, 100 * (vi + vp + vt + vs) / vy}, kEmpty);
    table_row("SA SERIES", 5, f, {100 * vfa / vo, 100 * va / vy}, "");
}

}  // namespace

void GETTHVARIANCE(VecRef<const double> AR, int NAR, VecRef<const double> MA, int NMA, double V, double& VAR) {
    static common::Vec<double, kMaxPoly> phi, th;
    static Vec0<double, 3> g, r;
    static Vec0<double, kMaxPoly> x;
    const int p = NAR - 1, q = NMA - 1;
    for (int k = 1; k <= p; ++k) phi(k) = -AR(k + 1);
    for (int k = 1; k <= q; ++k) th(k) = -MA(k + 1);
    BFAC(phi, th, p, q, 2, g, r, VAR, V, x, 2);
}

void VARIANCES(VecRef<const double> Y1, VecRef<const double> Y2, VecRef<const double> T, VecRef<const double> A,
               VecRef<const double> S, VecRef<const double> P, VecRef<const double> I, int N, int IADD, int IPRINT,
               double VARI, double VART, double VARS, double, double VARP, double, double, VecRef<const double> TH,
               int NTH, VecRef<const double> WT, VecRef<const double> WS, VecRef<const double> WP,
               VecRef<const double> WI, int M) {
    const CompModels& c = COMPMODELS;
    const bool transitory = c.NPHIC > 1;
    if (SERIESINFO.ZEVRO == 1) sample_shares(Y1, T, A, S, P, I, N, IADD, IPRINT, transitory);

    // delta = deltaT deltaS, and the products of part B.
    static common::Vec<double, 40> delta, stat, one;
    static common::Vec<double, kMaxProduct> ma;
    int nd = 0, ns = 0, nma = 0;
    CONV(c.PHITNS, c.NPHITNS, c.PHISNS, c.NPHISNS, delta, nd);
    CONV(c.PHITS, c.NPHITS, c.PHISS, c.NPHISS, stat, ns);
    CONV(c.PHICS, c.NPHICS, stat, ns, stat, ns);
    one(1) = 1.0;

    const double vw = theoretical(stat, ns, TH, NTH, 1.0);
    CONV(c.PHISNS, c.NPHISNS, c.THT, c.NTHT, ma, nma);
    const double vt = theoretical(c.PHITS, c.NPHITS, ma, nma, VART);
    CONV(c.PHITNS, c.NPHITNS, c.THS, c.NTHS, ma, nma);
    const double vs = theoretical(c.PHISS, c.NPHISS, ma, nma, VARS);
    const double vi = theoretical(one, 1, delta, nd, VARI);
    CONV(delta, nd, c.THC, c.NTHC, ma, nma);
    const double vp = theoretical(c.PHIC, c.NPHIC, ma, nma, VARP);

    const double et = squared_sum(WT, M, c.PHISNS, c.NPHISNS);
    const double es = squared_sum(WS, M, c.PHITNS, c.NPHITNS);
    const double ei = squared_sum(WI, M, delta, nd);
    const double ep = squared_sum(WP, M, delta, nd);

    const double dt = stationary_variance(T, N, delta, nd), ds = stationary_variance(S, N, delta, nd),
                 di = stationary_variance(I, N, delta, nd), dp = stationary_variance(P, N, delta, nd),
                 da = stationary_variance(A, N, delta, nd), dy = stationary_variance(Y2, N, delta, nd);

    if (IPRINT != 1) return;
    if (SERIESINFO.ZEVRO != 1) title_records();
    write_listing("(/,6X,'B) VARIANCE OF THE STATIONARY SERIES')", {});
    write_listing("(/,22X,'THEORETICAL',12X,'MMSE',12X,'ESTIMATED')", {});
    write_listing("(22X,'COMPONENT',11X,'ESTIMATOR',10X,'COMPONENT',/)", {});
    // The MMSE column holds the ratios themselves, the other two percentages.
    const char* f = "F12.4,8X,F12.4,7X,F12.4";
    table_row("SEASONAL", 6, f, {100 * vs / vw, es / vw, 100 * ds / dy}, kCompon);
    table_row("TREND-CYCLE", 3, f, {100 * vt / vw, et / vw, 100 * dt / dy}, kEmpty);
    table_row("IRREGULAR", 5, f, {100 * vi / vw, ei / vw, 100 * di / dy}, kCompon);
    if (transitory) table_row("TRANSITORY", 4, f, {100 * vp / vw, ep / vw, 100 * dp / dy}, kCompon);
    table_row("TOTAL", 9, f, {100 * (vt + vs + vp + vi) / vw, (es + et + ei + ep) / vw, 100 * (ds + dt + di + dp) / dy},
              kEmpty);
    table_row("SA SERIES", 5, f, {100 * (vt + vi + vp) / vw, (et + ei + ep) / vw, 100 * da / dy}, ",/,/");
}

}  // namespace nerfa
