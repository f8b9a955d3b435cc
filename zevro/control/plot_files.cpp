#include "zevro/control/plot_files.hpp"

#include <cmath>
#include <string>

#include "common/free_write.hpp"
#include "common/record.hpp"
#include "common/text.hpp"
#include "common/units.hpp"
#include "zevro/blocks/outliers.hpp"
#include "zevro/blocks/run_state.hpp"
#include "zevro/blocks/series.hpp"
#include "zevro/engine/differencing.hpp"
#include "zevro/engine/likelihood_driver.hpp"
#include "zevro/files/file_units.hpp"
#include "zevro/files/plot_data_files.hpp"

namespace zevro {

namespace {

constexpr int kLinearUnit = 9;  // XLIN.T
constexpr int kPlotUnit = 8;    // every other file of the series and its effects

// GRNAME codes of the files written here.
constexpr int kXlin = 20, kUserFile = 21, kTradFile = 22, kEastFile = 23;
constexpr int kTradSum = 24, kEtdSum = 25, kOutSum = 26, kRegSum = 27, kTotRose = 28;
constexpr int kXint = 29, kXcout = 30, kXcetd = 31, kXcreg = 32, kOutlFile = 230;

// Regression file names 1 ... 18 of code 21 are REG1.T ... REG18.T; numbers
// 19 ... 26 are the trading-day and Easter names, so user variable k >= 19
// takes number k + 8 (REG19.T is number 27).
constexpr int kUserNamesBeforeTrad = 18;
constexpr int kTradEastNames = 8;

// The records of the header that every file of the regression columns and
// sums shares: NZ (I4), LAM (I2), 0.0 (G16.4).
void write_effect_header(int unit, std::string_view plot_title) {
    const std::string nz = common::fmt_I(4, MODELDIMS.NZ);
    const std::string lam = wide_I(2, ESTSWITCH.LAM);
    const std::string zero = common::fmt_G(16, 4, 0.0);
    write_plot_header(unit, {nz, lam, zero}, plot_title);
}

// A plot title in a 72-character field, padded with blanks.
std::string padded_title(std::string_view title) { return std::string(common::Text<72>(title).view()); }

// Writes one effect file: REGMAT(t, c) times its coefficient summed over
// columns first ... last, t = 1 ... NZ, in E18.8. The file of a single column
// carries the product itself (so a zero regressor with a negative coefficient
// shows as -0.0, as the product is).
void write_effect_file(common::VecRef<const double> X, int first, int last, std::string_view plot_title) {
    write_effect_header(kPlotUnit, plot_title);
    auto& u = common::units();
    for (int t = 1; t <= MODELDIMS.NZ; ++t) {
        const double v = first == last ? column_effect(X, first, t) : effect_sum(X, first, last, t);
        u.write_line(kPlotUnit, common::fmt_E(18, 8, v));
    }
    CLOSEDEV(kPlotUnit);
}

// Writes one series file: REGMAT(t, 1) less the effects of the missing-
// observation columns and of columns first ... last, in levels, free form.
void write_corrected_series(common::VecRef<const double> X, const RegressionLayout& L, int code, int first,
                            int last, std::string_view plot_title) {
    open_plot_file(code, kPlotUnit);
    write_effect_header(kPlotUnit, plot_title);
    auto& u = common::units();
    for (int t = 1; t <= MODELDIMS.NZ; ++t) {
        double v = minus_effects(REGMAT(t, 1), X, L.first_miss(), L.first_user() - 1, t);
        v = minus_effects(v, X, first, last, t);
        u.write_line(kPlotUnit, common::list_directed({in_levels(v)}));
    }
    CLOSEDEV(kPlotUnit);
}

}  // namespace

RegressionLayout regression_layout() {
    const ModelDims& md = MODELDIMS;
    RegressionLayout L;
    L.mean = md.IMEAN;
    L.nmiss = (md.INTERP == 2 && md.IMISSR == 1) ? md.NMISSR : 0;
    L.ntrad = md.ITRAD;
    L.neast = md.IEAST;
    L.noutl = OUTLIERS.NOUTL;
    L.ncols = md.NREGCOL;
    L.nuser = md.NREGCOL - md.IMEAN - L.nmiss - md.ITRAD - md.IEAST - OUTLIERS.NOUTL;
    return L;
}

double column_effect(common::VecRef<const double> X, int c, int t) {
    if (t > kMaxRows) return 0.0;
    return REGMAT(t, c) * X(MODELDIMS.NPBP + MODELDIMS.NQBQ + c - 1);
}

double effect_sum(common::VecRef<const double> X, int first, int last, int t) {
    double s = 0.0;
    for (int c = first; c <= last; ++c) s += column_effect(X, c, t);
    return s;
}

double minus_effects(double v, common::VecRef<const double> X, int first, int last, int t) {
    if (last < first) return v;
    ModelDims& md = MODELDIMS;
    const int saved = md.NREGCOL;
    md.NREGCOL = last - first + 1;
    RESREG(v, X, md.NPBP + md.NQBQ + first - 2, t, first - 1);
    md.NREGCOL = saved;
    return v;
}

double in_levels(double v) { return ESTSWITCH.LAM == 0 ? std::exp(v) : v; }

double linearised(common::VecRef<const double> X, int t) {
    const ModelDims& md = MODELDIMS;
    return minus_effects(REGMAT(t, 1), X, md.IMEAN + 2, md.NREGCOL + 1, t);
}

void write_effect_plot_files(common::VecRef<const double> X) {
    const ModelDims& md = MODELDIMS;
    const RegressionLayout L = regression_layout();
    auto& u = common::units();
    const int nz = md.NZ;

    if (md.NREGCOL > md.IMEAN) {
        // XLIN.T: seven header records, the third empty.
        open_plot_file(kXlin, kLinearUnit);
        write_plot_header(kLinearUnit,
                          {common::fmt_I(4, nz), wide_I(2, ESTSWITCH.LAM), "", common::fmt_G(16, 4, 0.0)},
                          "LINEARIZED SERIES");
        for (int t = 1; t <= nz; ++t) u.write_line(kLinearUnit, common::list_directed({in_levels(linearised(X, t))}));
        CLOSEDEV(kLinearUnit);

        // One file per regression column; the missing-observation columns get none.
        const int m = L.mean + L.nmiss;
        for (int c = L.first_user(); c <= L.last_col(); ++c) {
            std::string title;
            if (c < L.first_trad()) {
                const int k = c - m - 1;
                const int index = k > kUserNamesBeforeTrad ? c + kTradEastNames : c;
                open_plot_file(kUserFile, kPlotUnit, m, index);
                title = "REG " + std::to_string(k);
            } else if (c < L.first_east()) {
                const int i = c - m - L.nuser - 1;
                open_plot_file(kTradFile, kPlotUnit, m + L.nuser, c);
                title = "TRAD " + std::to_string(i);
            } else if (c < L.first_outl()) {
                open_plot_file(kEastFile, kPlotUnit);
                title = "EAST";
            } else {
                const int base = m + L.nuser + L.ntrad + L.neast;
                open_plot_file(kOutlFile, kPlotUnit, base, c);
                title = "OUTLIER" + common::fmt_I(2, c - base - 1);
            }
            write_effect_file(X, c, c, padded_title(title));
        }

        // The summed effects.
        if (L.ntrad >= 1) {
            open_plot_file(kTradSum, kPlotUnit);
            write_effect_file(X, L.first_trad(), L.first_east() - 1, "TOTAL TRADE REGRESSORS");
        }
        if (L.ntrad + L.neast >= 1) {
            open_plot_file(kEtdSum, kPlotUnit);
            write_effect_file(X, L.first_trad(), L.first_outl() - 1, "TOTAL SPECIAL EFFECTS REGRESSORS");
        }
        if (L.noutl >= 1) {
            open_plot_file(kOutSum, kPlotUnit);
            write_effect_file(X, L.first_outl(), L.last_col(), "TOTAL OUTLIER REGRESSORS");
        }
        if (L.nuser >= 1) {
            open_plot_file(kRegSum, kPlotUnit);
            write_effect_file(X, L.first_user(), L.first_trad() - 1, "TOTAL REGRESSION EFFECT");
        }
        if (md.NREGCOL - md.IMEAN > L.nmiss) {
            open_plot_file(kTotRose, kPlotUnit);
            write_effect_file(X, L.first_user(), L.last_col(), "TOTAL REG-OUT-Spec.Effect");
        }
    }

    // The interpolated and corrected series, in levels.
    if (md.INTERP == 1 || md.INTERP == 2) write_corrected_series(X, L, kXint, 1, 0, "INTERPOLATED SERIES");
    if (L.noutl >= 1)
        write_corrected_series(X, L, kXcout, L.first_outl(), L.last_col(), "OUTLIER CORRECTED SERIES");
    if (L.ntrad + L.neast >= 1)
        write_corrected_series(X, L, kXcetd, L.first_trad(), L.first_outl() - 1, "SPECIAL EFFECTS CORRECTED SERIES");
    if (L.nuser >= 1)
        write_corrected_series(X, L, kXcreg, L.first_user(), L.first_trad() - 1,
                               "REGRESSION VARIABLES CORRECTED SERIES");
}

}  // namespace zevro
