#include "zevro/modelling/skipped_interpolation.hpp"

#include <algorithm>
#include <cmath>
#include <string>
#include <string_view>

#include "common/free_write.hpp"
#include "common/record.hpp"
#include "common/units.hpp"
#include "zevro/blocks/series.hpp"
#include "zevro/blocks/work_areas.hpp"
#include "zevro/engine/differencing.hpp"
#include "zevro/engine/estimate_covariance.hpp"
#include "zevro/engine/likelihood_driver.hpp"
#include "zevro/engine/starting_values.hpp"
#include "zevro/files/file_units.hpp"

namespace zevro {

namespace {

// The entries of the initial-missing map of MISSREG around a starting-state
// call.
common::Vec<int, 150> kept_map;

void listing(std::string_view line) { common::units().write_line(unit::listing, line); }

void format(std::string_view fmt, std::initializer_list<common::FmtArg> items) {
    common::write_format(common::units().unit(unit::listing), fmt, items);
}

// The record of one estimated value: t, the value, its standard error and,
// for a series in logs, exp(value) (the value in the scale of the input
// series, without a bias term).
void write_value(bool aggregated, int t, double value, double se) {
    if (ESTSWITCH.LAM == 0) {
        if (aggregated)
            format("(1X,I3,2X,G15.4,1X,G15.4,9X,G15.4)", {t, value, se, std::exp(value)});
        else
            format("(1X,I3,5X,G15.4,2X,G15.4,2X,G15.4)", {t, value, se, std::exp(value)});
    } else {
        if (aggregated)
            format("(1X,I3,2X,G15.4,5X,G15.4)", {t, value, se});
        else
            format("(1X,I3,5X,G15.4,1X,G15.4)", {t, value, se});
    }
}

// The standard error of the estimate of observation t from interpolation row
// `row`: sqrt(v MSE + g'Wg), g_j the j-th concentrated column at t less its
// own interpolation, W (WORKMAT rows and columns 1 .. k) the covariance of the
// concentrated estimates. h = W g is kept in the factor work area of DIFFSPEC.
double standard_error(int t, int row, int rp, int nreg, int k, double v) {
    const auto& WM = WORKMAT;
    auto& h = DIFFSPEC.WORK;
    double q = 0.0;
    if (k > 0) {
        auto g = [&](int j) { return REGMAT(t, nreg + 1 + j) - WM(row, rp + 2 + j); };
        for (int m = 1; m <= k; ++m) {
            double s = 0.0;
            for (int j = 1; j <= k; ++j) s += g(j) * WM(j, m);
            h(m) = s;
        }
        for (int m = 1; m <= k; ++m) q += g(m) * h(m);
    }
    // The variance is a difference of positive terms: round-off can leave it
    // slightly negative when it is in truth 0 (an interpolated value that the
    // aggregation constraint nearly fixes).
    return std::sqrt(std::max(v * WM(row, rp + 2) + q, 0.0));
}

}  // namespace

int skipping_residual_divisor() {
    const ModelDims& md = MODELDIMS;
    const int n = md.NZEFF - md.NSKIP;
    if (md.IDENSC == 0) return n;
    // Given coefficients held fixed are neither estimated nor concentrated.
    const int estimated = md.IESTIM == 1 ? ESTSWITCH.NPARM : 0;
    return checked_variance_divisor(n - estimated - md.ICONCE, n, estimated, md.ICONCE);
}

bool interpolate_skipped(common::VecRef<double> X, common::VecRef<double> E, double& F, double& S, double& SSQ,
                         double& VA, double SSQ0, int nmiss) {
    ModelDims& md = MODELDIMS;
    SeriesBlk& sb = SERIESBLK;
    const SeriesId& id = SERIESID;

    // The filter pass in interpolation mode. The regression count is that of
    // the concentrated columns less the initial missing observations, which
    // CONCEN counted as parameters and cleared from the counts.
    if (md.ICONCE > 0) {
        md.NREGCOL = md.ICONCE - id.NINITSAVE;
        const int k = md.ICONCE;
        md.ICONCE = 0;
        // With extra states and no regressors the starting state leaves out
        // the initial missing observations by the map of MISSREG, which
        // CONCEN has cleared while it put their estimates into column 1; those
        // estimates enter through the indicator columns, so the state takes
        // the map back from its copy for the call.
        const int d = DIFFSPEC.NDEG;
        const bool map_from_copy = md.NXSTATE > 0 && md.NREGCOL == 0;
        if (map_from_copy)
            for (int t = 1; t <= d; ++t) {
                kept_map(t) = MISSREG.IMISSMAP(t);
                MISSREG.IMISSMAP(t) = id.IMISSMAPCOPY(t);
            }
        VALIN(X, 0);
        if (map_from_copy)
            for (int t = 1; t <= d; ++t) MISSREG.IMISSMAP(t) = kept_map(t);
        md.ICONCE = k;
    }
    sb.NBACK = 0;
    sb.NPRED = 0;
    const int s = md.NXSTATE;
    if (s > 0) md.NINIT = id.NINITSAVE;
    // A failed pass leaves the rows as the filter got them; there is nothing
    // better to list, so the stage goes on with them.
    (void)FRPRED(F, E, S, SSQ, X, VA);

    const int npq = md.NPBP + md.NQBQ;
    const int k = md.ICONCE;
    const int nreg = md.NREGCOL;
    const int nm = md.NINIT;
    const int d = DIFFSPEC.NDEG;
    const int r = md.NRDIM, rs = r + s;
    const int c0 = std::max(rs + 1, k + 1);
    const double v = SSQ0 / skipping_residual_divisor();
    if (nmiss <= 0) return false;

    const bool full = md.IOUT == 1;
    const bool logs = ESTSWITCH.LAM == 0;
    if (full && (k > 0 || md.NSKIP > 0)) {
        listing("");
        listing("INTERPOLATED VALUES ");
        listing("");
        if (logs) {
            listing(common::list_directed({"OBS", " INTERPOLATED VALUE", "       STD ERROR", " INTERPOLATED VALUE "}));
            listing(common::list_directed({"   (TRANSFORMED SERIES)", "          ", "      (ORIGINAL SERIES)"}));
        } else {
            listing(common::list_directed({"OBS", "  INTERPOLATED VALUE", "     STD ERROR"}));
        }
    }

    if (s == 0) {
        // Initial missing observations estimated as concentrated parameters:
        // listed only; CONCEN already put their estimates into column 1.
        if (k > 0 && full)
            for (int t = 1; t <= d; ++t) {
                const int c = id.IMISSMAPCOPY(t);
                if (c <= 0) continue;
                write_value(false, t, REGMAT(t, 1), std::sqrt(std::max(WORKMAT(c, c), 0.0)));  // a variance made slightly negative by round-off is 0
            }
        for (int t = 1; t <= md.NZ; ++t) {
            const int i = MISSREG.IMISSOBS(t);
            if (i == 0) continue;
            const int row = c0 + i;
            double value = WORKMAT(row, r + 1);
            for (int j = 1; j <= nreg; ++j) value += X(npq + j) * REGMAT(t, 1 + j);
            const double se = standard_error(t, row, r, nreg, k, v);
            if (full) write_value(false, t, value, se);
            REGMAT(t, 1) = value;
        }
        return false;
    }

    // Aggregated cases: every observation of the estimated span, the initial
    // missing observations (parameters of the search) entering through their
    // indicator columns.
    auto estimate = [&](int t, int i) {
        const int row = c0 + i;
        double value = WORKMAT(row, rs + 1);
        for (int j = 1; j <= nreg; ++j)
            value += X(npq + j) * (d == 0 ? REGMAT(t, 1 + j) : REGMAT(t, nreg + nm + 1 + j));
        for (int j = 1; j <= nm; ++j) value += REGMAT(SKIPLIST(j), 1) * REGMAT(t, nreg + 1 + j);
        E(t) = value;
        const double se = standard_error(t, row, rs, nreg, k, v);
        write_value(true, t, value, se);
        if (!logs) REGMAT(t, 1) = value;
    };
    if (d <= s) {
        const int nd = s + 1;
        for (int t = 1; t <= md.NZ - nd; ++t) estimate(t, t);
    } else {
        // The initial span holds aggregates; its observed values are turned
        // into those of the underlying series, each from the ones before it.
        for (int t = 1; t <= d; ++t) {
            if (id.IMISSMAPCOPY(t) != 0) continue;
            for (int j = 1; j <= std::min(s, t - 1); ++j) REGMAT(t, 1) -= REGMAT(t - j, 1);
        }
        for (int t = d - s + 1; t <= md.NZ - s - 1; ++t) estimate(t, t - (d - s));
    }
    md.NZ -= s + 1;
    return true;
}

}  // namespace zevro
