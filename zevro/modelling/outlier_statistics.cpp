#include "zevro/modelling/outlier_statistics.hpp"

#include <algorithm>
#include <cmath>

#include "common/units.hpp"
#include "zevro/blocks/model.hpp"
#include "zevro/blocks/outliers.hpp"
#include "zevro/blocks/series.hpp"
#include "zevro/engine/differencing.hpp"
#include "zevro/engine/likelihood_driver.hpp"
#include "zevro/engine/model_setup.hpp"
#include "zevro/engine/polynomial_algebra.hpp"
#include "zevro/engine/starting_values.hpp"
#include "zevro/files/file_units.hpp"
#include "zevro/modelling/partial_autocorrelations.hpp"

namespace zevro {

namespace {

constexpr double kMissing = kMissingValue;
constexpr double kMadFactor = 1.483;  // the median absolute deviation as a normal standard deviation
constexpr double kTcDecay = 0.7;      // decay of the TC regressor

void listing(std::string_view line) { common::units().write_line(unit::listing, line); }

// The median of x(1 .. n) as MDIAN gives it, by selection instead of a full
// sort: the middle order statistics are the same values whichever way they
// are found (zeros of either sign, which compare equal, give the same scale
// below). x is left in some order. Values that do not compare (NaN) leave the
// order to the sort.
double median_by_selection(common::VecRef<double> x, int n) {
    if (n <= 0) return 0.0;
    double* v = x.part(1, n).data();
    if (std::any_of(v, v + n, [](double a) { return std::isnan(a); })) {
        double med = 0.0;
        MDIAN(x, n, med);
        return med;
    }
    const int h = n / 2;
    std::nth_element(v, v + h, v + n);
    if (n % 2 != 0) return v[h];
    const double below = *std::max_element(v, v + h);
    return (below + v[h]) / 2.0;
}

// Degree of phi(B) delta(B) in OUTLWORK.PHIFULL.
int ar_product_degree() { return MODELDIMS.NARDEG + DIFFSPEC.NDEG; }

// WA(1 .. n) := the first n weights of theta(B) / (phi(B) delta(B)).
void io_weights(int n) {
    DESRAC(ARMAPOLY.THFULL, MODELDIMS.NMADEG, OUTLWORK.PHIFULL, ar_product_degree(), OUTLWORK.WA, n - 1);
}

}  // namespace

const char* outlier_code(int type) {
    switch (type) {
        case kOutlierIO: return "IO";
        case kOutlierAO: return "AO";
        case kOutlierLS: return "LS";
        case kOutlierTC: return "TC";
        default: return "  ";
    }
}

void align_outlier_residuals(common::VecRef<double> E, common::VecRef<const int> span) {
    const ModelDims& md = MODELDIMS;
    const int nz = md.NZ;
    const int d = DIFFSPEC.NDEG;
    for (int i = nz; i >= d + 1; --i) E(i) = E(i - d);
    for (int i = 1; i <= d; ++i) E(i) = span(i) > 0 ? kMissing : 0.0;
    if (md.IMISSR == 1) {
        for (int k = 1; k <= md.NMISSR; ++k) E(MISSREG.IMISSOBS(k)) = kMissing;
    } else if (md.NSKIP > 0) {
        // The pass has no residual for a skipped observation: walking down,
        // the residual of observation i stands s places lower, s the number
        // of skipped observations not later than i.
        int s = md.NSKIP;
        for (int i = nz; i >= d + 1; --i) {
            if (MISSREG.IMISSOBS(i) == 0) {
                E(i) = E(i - s);
            } else {
                E(i) = kMissing;
                --s;
            }
        }
    }
}

bool outlier_residuals(common::VecRef<double> X, common::VecRef<double> E, common::VecRef<const int> span,
                       double& SSQ) {
    ModelDims& md = MODELDIMS;
    SeriesBlk& sb = SERIESBLK;
    const int nback = sb.NBACK, npred = sb.NPRED, interp = md.INTERP, iconce = md.ICONCE;
    sb.NBACK = sb.NPRED = md.INTERP = md.ICONCE = 0;
    if (md.NSKIP + md.NINIT > 0) VALIN(X, 0);
    double F = 0, S = 0, W = 0;
    const bool ok = FRPRED(F, E, S, SSQ, X, W);
    sb.NBACK = nback;
    sb.NPRED = npred;
    md.INTERP = interp;
    md.ICONCE = iconce;
    for (int i = 1; i <= md.NZ; ++i) OUTLWORK.WA(i) = OUTLWORK.WL(i) = OUTLWORK.WT(i) = 0.0;
    if (ok) align_outlier_residuals(E, span);
    return ok;
}

void outlier_scale(common::VecRef<const double> E, double& sigma, double& S, int& m) {
    const ModelDims& md = MODELDIMS;
    OutlOpts& oo = OUTLOPTS;
    auto& wa = OUTLWORK.WA;
    const int d = DIFFSPEC.NDEG;
    m = 0;
    for (int i = d + 1; i <= md.NZ; ++i)
        if (E(i) != kMissing) wa(++m) = E(i);

    if (oo.INT1 <= d && oo.ISTDV == 1) {
        // The omit-one scale of a date inside the initial span would leave
        // out a residual that the date does not own.
        oo.ISTDV = 0;
        if (md.IOUT == 1) {
            listing("");
            listing(" THE OMIT-ONE METHOD CANNOT BE USED WITH ");
            listing(" INT1 <= DEGREE OF DIFFERENCING.");
            listing(" ISTDV CHANGED TO 0 ");
        }
    }
    if (oo.ISTDV == 1) {
        S = 0.0;
        for (int i = 1; i <= m; ++i) S += wa(i) * wa(i);
    } else {
        // WA is scratch here: the filters overwrite it next.
        const double med = median_by_selection(wa.ref(), m);
        for (int i = 1; i <= m; ++i) wa(i) = std::abs(wa(i) - med);
        const double mad = median_by_selection(wa.ref(), m);
        sigma = kMadFactor * mad;
    }
    if (sigma < 1e-15) sigma = 1e-5;
}

void outlier_ar_product(common::VecRef<const double> X, int NX) {
    SETUP(X, NX);
    int n = 0;
    CONV(ARMAPOLY.PHIFULL, MODELDIMS.NARDEG + 1, DIFFSPEC.COEF, DIFFSPEC.NDEG + 1, OUTLWORK.PHIFULL, n);
}

void outlier_filters(common::VecRef<const double> X, int NX) {
    OutlWork& w = OUTLWORK;
    const int nz = MODELDIMS.NZ;
    const int qd = MODELDIMS.NMADEG;
    const int pdd = ar_product_degree();
    outlier_ar_product(X, NX);
    // AO: pi(B) = phi delta / theta.
    DESRAC(w.PHIFULL, pdd, ARMAPOLY.THFULL, qd, w.WA, nz - 1);
    // LS and TC: pi(B) / (1 - c B), c = 1 and DELTATC.
    int n = 0;
    w.CPOLY(1) = 1.0;
    w.CPOLY(2) = -1.0;
    CONV(ARMAPOLY.THFULL, qd + 1, w.CPOLY, 2, w.THPROD, n);
    DESRAC(w.PHIFULL, pdd, w.THPROD, qd + 1, w.WL, nz - 1);
    w.CPOLY(2) = -OUTLOPTS.DELTATC;
    CONV(ARMAPOLY.THFULL, qd + 1, w.CPOLY, 2, w.THPROD, n);
    DESRAC(w.PHIFULL, pdd, w.THPROD, qd + 1, w.WT, nz - 1);
}

OutlierCandidate outlier_candidate(common::VecRef<const double> E, double sigma, double S, int m) {
    const int nz = MODELDIMS.NZ;
    const int d = DIFFSPEC.NDEG;
    const OutlOpts& oo = OUTLOPTS;
    const int aio = AUTOSET.AIO;
    const bool omit_one = oo.ISTDV == 1;
    const auto& wa = OUTLWORK.WA;
    const auto& wl = OUTLWORK.WL;
    const auto& wt = OUTLWORK.WT;

    // A level shift at or before the first observation present is a constant
    // over everything observed: as at date 1, it cannot be told from the
    // level of the series (or from the initial missing values it follows).
    int first_present = 1;
    while (first_present < nz && SERIESID.XORIG(first_present) == kMissing) ++first_present;

    // The last residual position beyond d that is missing (0 if none).
    int last_missing = 0;
    for (int j = nz; j >= d + 1; --j)
        if (E(j) == kMissing) {
            last_missing = j;
            break;
        }
    // The sums of a date taken with the date after it.
    int next_t = 0;
    double next_na = 0, next_nl = 0, next_nt = 0;

    OutlierCandidate best;
    // Running sums of the squared weights over the residual positions
    // max(t, d+1) .. NZ of date t.
    double sa = 0, sl = 0, st = 0;
    for (int t = nz; t >= 1; --t) {
        const int k = nz - t + 1;
        const double e = E(t);
        const bool present = e != kMissing;
        if (omit_one && present && m > 1) sigma = std::sqrt(std::max(S - e * e, 0.0) / (m - 1));
        sa += wa(k) * wa(k);
        sl += wl(k) * wl(k);
        st += wt(k) * wt(k);
        double l_io = -1.0;
        if (t > d) {
            l_io = std::abs(e / sigma);
        } else {
            // Position d - t + 1 of the weights meets residual position d,
            // which has no residual.
            const int j = d - t + 1;
            sa -= wa(j) * wa(j);
            sl -= wl(j) * wl(j);
            st -= wt(j) * wt(j);
        }
        if (!present || t < oo.INT1 || t > oo.INT2) continue;
        if (omit_one && m < 2) continue;

        double na = e, nl = e, nt = e;
        double sa_w = sa, sl_w = sl, st_w = st;
        if (next_t == t) {
            // Taken with the date after it.
            na = next_na, nl = next_nl, nt = next_nt;
        } else if (std::max(d + 1, t) > last_missing && t - 1 >= std::max(oo.INT1, 1) &&
                   E(t - 1) != kMissing) {
            // No missing residual in reach of t or t-1: the sums of both dates
            // in one pass, six sums side by side, each in the order of j.
            const double e1 = E(t - 1);
            double na1 = e1, nl1 = e1, nt1 = e1;
            const int j0 = std::max(d + 1, t + 1);
            if (std::max(d + 1, t) < j0) {
                // j = t lies in reach of t-1 only.
                na1 += wa(2) * e;
                nl1 += wl(2) * e;
                nt1 += wt(2) * e;
            }
            for (int j = j0; j <= nz; ++j) {
                const double ej = E(j);
                const int i = j - t + 1;
                na += wa(i) * ej;
                nl += wl(i) * ej;
                nt += wt(i) * ej;
                na1 += wa(i + 1) * ej;
                nl1 += wl(i + 1) * ej;
                nt1 += wt(i + 1) * ej;
            }
            next_t = t - 1;
            next_na = na1, next_nl = nl1, next_nt = nt1;
        } else {
            for (int j = std::max(d + 1, t + 1); j <= nz; ++j) {
                const int i = j - t + 1;
                if (E(j) == kMissing) {
                    sa_w -= wa(i) * wa(i);
                    sl_w -= wl(i) * wl(i);
                    st_w -= wt(i) * wt(i);
                } else {
                    na += wa(i) * E(j);
                    nl += wl(i) * E(j);
                    nt += wt(i) * E(j);
                }
            }
        }
        const double da = std::max(std::sqrt(sa_w) * sigma, 1e-8);
        const double dl = std::max(std::sqrt(sl_w) * sigma, 1e-8);
        const double dt = std::max(std::sqrt(st_w) * sigma, 1e-8);
        const double l_ao = std::abs(na / da);
        double l_ls = std::abs(nl / dl);
        double l_tc = std::abs(nt / dt);
        switch (aio) {
            case 1: l_io = l_ls = -1.0; break;
            case 2: l_io = -1.0; break;
            case 3: l_io = l_tc = -1.0; break;
            default: break;
        }
        if (t <= first_present) l_ls = -1.0;

        int type = kOutlierAO;
        double value = l_ao, omega = na / sa;
        if (l_io > l_ao) {
            type = kOutlierIO;
            value = l_io;
            omega = e;
        }
        if (l_ls > value) {
            type = kOutlierLS;
            value = l_ls;
            omega = nl / sl;
        }
        if (l_tc > value) {
            type = kOutlierTC;
            value = l_tc;
            omega = nt / st;
        }
        if (value > best.LMAX) {
            best.LMAX = value;
            best.T0 = t;
            best.ITYPE = type;
            best.OMEGA = omega;
        }
    }
    return best;
}

void outlier_regressor(int type, int t0, int col) {
    const int last = MODELDIMS.NZ + SERIESBLK.NPRED;
    for (int t = 1; t <= last; ++t) REGMAT(t, col) = 0.0;
    switch (type) {
        case kOutlierIO:
            io_weights(last);
            for (int i = 1; i <= last - t0 + 1; ++i) REGMAT(t0 + i - 1, col) = OUTLWORK.WA(i);
            break;
        case kOutlierAO:
            REGMAT(t0, col) = 1.0;
            break;
        case kOutlierLS:
            for (int t = t0; t <= last; ++t) REGMAT(t, col) = 1.0;
            break;
        case kOutlierTC:
            REGMAT(t0, col) = 1.0;
            for (int t = t0 + 1; t <= last; ++t) REGMAT(t, col) = std::max(std::pow(kTcDecay, t - t0), 1e-30);
            break;
        default:
            break;
    }
}

void refresh_io_regressors() {
    const int last = MODELDIMS.NZ + SERIESBLK.NPRED;
    const Outliers& ol = OUTLIERS;
    io_weights(last);
    for (int i = 1; i <= ol.NOUTL - 1; ++i) {
        if (ol.ITYPE(i).view() != "IO") continue;
        const int col = MODELDIMS.IMEAN + ol.NREGBEFORE + 1 + i;
        for (int t = ol.IOBS(i); t <= last; ++t) REGMAT(t, col) = OUTLWORK.WA(t - ol.IOBS(i) + 1);
    }
}

}  // namespace zevro
