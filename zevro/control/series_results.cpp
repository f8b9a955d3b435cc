/*
 * Writes the results of one series: tables in the listing, plot-data files and, when IOF is 1 and
 * ITER is above 0, comparison records. ESFICH4 drives it all, taking the column ranges of X from
 * regression_layout. The tables share the work series XX, so the order counts: the linear series
 * must still be in XX when its plot file and the comparison read it, and the effect totals, which
 * overwrite XX, come last.
 */
#include "zevro/control/series_results.hpp"

#include <algorithm>
#include <cmath>
#include <string>
#include <string_view>

#include "common/record.hpp"
#include "common/units.hpp"
#include "zevro/blocks/series.hpp"
#include "zevro/control/plot_files.hpp"
#include "zevro/engine/differencing.hpp"
#include "zevro/files/plot_data_files.hpp"
#include "zevro/engine/forecasts.hpp"
#include "zevro/files/file_units.hpp"
#include "zevro/modelling/series_table.hpp"

namespace zevro {

namespace {

// One unit serves all the plot files in turn, so write_series_file closes it before the next is
// opened.
constexpr int kPlotUnit = 9;
constexpr int kXorigt = 33, kSerCopy = 34, kLinCopy = 35;
constexpr int kStoredForecasts = 64;

// The work series of the tables and files, filled afresh for each.
common::Vec<double, kMaxObs> XX;

void listing(std::string_view line) { common::units().write_line(unit::listing, line); }

// A plot-data file of a series in levels: NZ (I4), LAM (I2), 0.0 (G16.4),
// the title records, then values(1 ... NZ) in F18.8 (wider values in full).
void write_series_file(int code, std::string_view plot_title, common::VecRef<const double> values) {
    open_plot_file(code, kPlotUnit);
    write_plot_header(kPlotUnit,
                      {common::fmt_I(4, MODELDIMS.NZ), wide_I(2, ESTSWITCH.LAM), common::fmt_G(16, 4, 0.0)},
                      plot_title);
    auto& u = common::units();
    for (int t = 1; t <= MODELDIMS.NZ; ++t) u.write_line(kPlotUnit, wide_F(18, 8, values(t)));
    CLOSEDEV(kPlotUnit);
}

// A listing table of XX(1 ... NZ).
void print_table(std::string_view title) {
    listing("");
    listing("");
    listing(title);
    listing("");
    TABLA(XX.ref(), 3, SERIESID.NYEAR, SERIESID.NPER, 0);
}

// The table of the total effect of columns first ... last: the sum in levels,
// 100 exp(sum) under a title ending in FACTORS in logs.
void print_effect_total(common::VecRef<const double> X, int first, int last, const std::string& title) {
    const bool logs = ESTSWITCH.LAM == 0;
    for (int t = 1; t <= MODELDIMS.NZ; ++t) {
        // In logs a sum of 0 becomes 100, no effect, and 0.05 becomes 100 exp(0.05) = 105.13.
        const double s = effect_sum(X, first, last, t);
        XX(t) = logs ? 100.0 * std::exp(s) : s;
    }
    print_table(logs ? title + " FACTORS" : title);
}

}  // namespace

void ESFICH4(common::VecRef<double> X, int /*NX*/) {
    const ModelDims& md = MODELDIMS;
    const SeriesId& id = SERIESID;
    const RegressionLayout L = regression_layout();
    const int nz = md.NZ;
    // Never true together with the comparison below, which needs IOF = 1.
    const bool copies = id.IOF == 0 && id.ITER > 0;
    const std::string name8(id.STITLE.view().substr(0, 8));
    auto& u = common::units();

    if (md.IGRAPH == 1) write_series_file(kXorigt, "ORIGINAL SERIES", id.XORIG.ref());
    if (copies) {
        u.write_line(unit::series_list, name8 + ".SER");
        write_series_file(kSerCopy, "ORIGINAL SERIES", id.XORIG.ref());
        u.write_line(unit::forecast_list, name8 + ".FTX");
    }

    if (md.INTERP == 1) {
        for (int t = 1; t <= nz; ++t) XX(t) = in_levels(REGMAT(t, 1));
        print_table(" INTERPOLATED SERIES");
        // An extended series ends here, without linear series, comparison or effect totals.
        if (md.NXSTATE > 0) return;
    }
    // Column 1 had the neighbours' means put in for the gaps; taking off the effects of the gap
    // columns, from first_miss to the one before first_user, gives the interpolated values.
    if (md.INTERP == 2) {
        for (int t = 1; t <= nz; ++t)
            XX(t) = in_levels(minus_effects(REGMAT(t, 1), X, L.first_miss(), L.first_user() - 1, t));
        print_table(" INTERPOLATED SERIES");
    }

    // Computed even when there is no regressor beyond the mean and no table is printed, because
    // the comparison reads XX.
    for (int t = 1; t <= nz; ++t) XX(t) = in_levels(linearised(X, t));
    if (md.NREGCOL > md.IMEAN) {
        print_table(" LINEAR SERIES");
        if (copies) {
            u.write_line(unit::series_list, name8 + ".LIN");
            write_series_file(kLinCopy, "LINEAR SERIES", XX.ref());
        }
    }

    if (id.IOF == 1 && id.ITER > 0) {
        common::Vec<double, kStoredForecasts> fc, fse;
        fc.fill(0.0), fse.fill(0.0);
        const int nstored = std::min(stored_forecasts(fc.ref(), fse.ref()), kStoredForecasts);
        // MQ 12 gives 24 rows, MQ 4 or less gives 8. Rows beyond the stored forecasts, at most 64,
        // show kNoForecast instead of reading past the array.
        const int nf = std::max(2 * DIFFSPEC.MQ, 8);
        u.write_line(unit::comparison, "");
        u.write_line(unit::comparison, "");
        u.write_line(unit::comparison, "  " + name8);
        u.write_line(unit::comparison, "");
        u.write_line(unit::comparison, "");
        u.write_line(unit::comparison, "   ORIG. SERIES + FORECAST" + std::string(8, ' ') + "LINEAR SERIES");
        u.write_line(unit::comparison, "");
        for (int t = 1; t <= nz; ++t)
            u.write_line(unit::comparison, "    " + common::fmt_F(11, 6, id.XORIG(t)) + "    " + common::fmt_F(11, 6, XX(t)));
        for (int j = 1; j <= nf; ++j) {
            const double v = j <= nstored ? in_levels(fc(j)) : kNoForecast;
            u.write_line(unit::comparison, "    " + common::fmt_F(11, 6, v));
        }
    }

    // The groups lie side by side in X: user variables, trading day with Easter, outliers. Each
    // range therefore ends one column before the next begins.
    if (L.noutl >= 1) print_effect_total(X, L.first_outl(), L.last_col(), "TOTAL OUTLIER EFFECT");
    if (L.ntrad + L.neast >= 1)
        print_effect_total(X, L.first_trad(), L.first_outl() - 1, "TOTAL TRADING DAY - EASTER EFFECT");
    if (L.nuser >= 1) print_effect_total(X, L.first_user(), L.first_trad() - 1, "TOTAL REGRESSION EFFECT");
}

}  // namespace zevro
