#include "zevro/engine/forecasts.hpp"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>

#include "common/free_write.hpp"
#include "common/lines.hpp"
#include "common/record.hpp"
#include "common/text.hpp"
#include "common/units.hpp"
#include "zevro/blocks/model.hpp"
#include "zevro/blocks/series.hpp"
#include "zevro/blocks/work_areas.hpp"
#include "zevro/engine/cholesky.hpp"
#include "zevro/engine/differencing.hpp"
#include "zevro/engine/likelihood_driver.hpp"
#include "zevro/files/file_units.hpp"
#include "zevro/files/plot_data_files.hpp"

namespace zevro {

namespace {
constexpr int kPredUnit = 8;
constexpr double kMissing = kMissingValue;
constexpr double kFloor = 1e-20;

// One forecast file of a pass: its observation rows and the forecast rows
// kept so far. The file is written whole when the pass closes it, so that
// its header counts the forecast rows it holds.
struct ForecastFile {
    bool open = false;
    bool logs = false;                 // PREDL.T6: the transformed series
    common::LineBuffer observations;   // the NPRED + 1 rows of observed values
    common::LineBuffer forecasts;      // the forecast rows written
    int rows = 0;                      // their count
};

// What the current forecasting pass has opened and noted.
struct ForecastPass {
    ForecastFile ftx, pred, predl;
    bool horizon_note = false;  // the note on horizons beyond 64 is written
    bool error_note = false;    // the note on a full error store is written
};
ForecastPass pass;

// The actual value of the last forecast step whose observation lies within
// the 625 values of XWORK; a later step keeps it.
double last_actual = 0.0;

common::Vec<double, 64> reg_innovation;  // w of the regression-estimate term
common::Vec<double, 64> reg_weighted;    // M w

inline double floored(double v) { return std::fabs(v) <= kFloor ? 0.0 : v; }

// FRPRED runs the square-root filter for every IFILT but 2, 3 and 4, not for
// IFILT 1 alone.
bool square_root_filter_in_use() {
    const int f = ESTSWITCH.IFILT;
    return f != 2 && f != 3 && f != 4;
}

// The REGMAT column just before the regression columns whose coefficients
// the parameter vector carries; with differencing and extra states they
// follow the columns of the initial missing observations.
int regression_column_offset() {
    const ModelDims& md = MODELDIMS;
    return (DIFFSPEC.NDEG > 0 && md.NXSTATE > 0) ? md.NREGCOL + md.NINIT + 1 : 1;
}

// reg(s) + ini(s): the regression effect and the effect of the initial
// missing observations at row s.
double mean_effect(int s, common::VecRef<const double> x) {
    const ModelDims& md = MODELDIMS;
    double v = 0.0;
    RESREG(v, x, md.NPBP + md.NQBQ, s, regression_column_offset());
    for (int m = 1; m <= md.NINIT; ++m) v -= REGMAT(SKIPLIST(m), 1) * REGMAT(s, md.NREGCOL + 1 + m);
    return -v;
}

// An observation that a filter step updates with: inside the sample and not
// missing.
bool present(int obs) {
    return obs >= 1 && obs <= MODELDIMS.NZ - SERIESBLK.NBACK && REGMAT(obs, 1) != kMissing;
}

// The observation rows of one forecast file.
void observation_rows(ForecastFile& file) {
    const ModelDims& md = MODELDIMS;
    const SeriesBlk& sb = SERIESBLK;
    const int last = md.NZ - sb.NBACK;
    // Rows that would lie before the first observation or beyond the 625
    // values of the series are left out.
    for (int i = std::max(1, last - sb.NPRED); i <= std::min(last, kMaxObs); ++i) {
        double v = SERIESID.XORIG(i);
        if (file.logs && v != kMissing) v = std::log(v);
        common::write_list(file.observations, {v, v, v});
    }
}

// Header, observation rows and forecast rows of one forecast file; the first
// record counts the forecast rows that follow.
void write_forecast_file(int unit, const ForecastFile& file) {
    const ModelDims& md = MODELDIMS;
    const SeriesBlk& sb = SERIESBLK;
    auto& u = common::units();
    auto& out = u.unit(unit);
    common::write_format(out, "(I4)", {file.rows});
    common::write_format(out, "(I4)", {md.NZ - std::abs(sb.NBACK)});
    common::write_format(out, "(I2)", {DIFFSPEC.MQ});
    u.write_line(unit, wide_I(2, file.logs ? 1 : ESTSWITCH.LAM));
    u.write_line(unit, SERIESID.STITLE.view());
    u.write_line(unit, file.logs ? "FORECASTS TRANSFORMED SERIES" : "FORECASTS ");
    for (const auto& l : file.observations.lines()) u.write_line(unit, l);
    for (const auto& l : file.forecasts.lines()) u.write_line(unit, l);
}

void open_one(ForecastFile& file, int unit, int code, bool logs) {
    static const common::Text<80> no_of_name;
    static const common::Text<20> no_listing_name;
    common::Text<80> name;
    GRNAME(name, no_of_name, SERIESID.STITLE, no_listing_name, 0, 0, 0, code);
    int status = 0;
    OPENDEV(name, unit, 0, status);
    file.open = true;
    file.logs = logs;
    observation_rows(file);
}

void close_one(ForecastFile& file, int unit) {
    if (!file.open) return;
    write_forecast_file(unit, file);
    CLOSEDEV(unit);
    file = ForecastFile{};
}

// One forecast row, when every value of it is finite.
void forecast_row(ForecastFile& file, double a, double b, double c) {
    if (!file.open || !std::isfinite(a) || !std::isfinite(b) || !std::isfinite(c)) return;
    common::write_list(file.forecasts, {a, b, c});
    ++file.rows;
}

void note(const char* text) { common::units().write_line(unit::listing, text); }

// The text of a level forecast or standard error beyond the largest double, in a field of 16.
const std::string kTooLarge = "       TOO LARGE";

}  // namespace

double observation_innovation(int t, common::VecRef<const double> x) {
    const int k = MODELDIMS.NXSTATE;
    double y = REGMAT(t, 1);
    for (int i = 1; i <= k + 1; ++i) y -= POLYWORK(i) + mean_effect(t - i + 1, x);
    return y;
}

void TITPRE() {
    if (MODELDIMS.IOUT != 1) return;
    auto& u = common::units();
    const int origin = MODELDIMS.NZEFF + DIFFSPEC.NDEG - SERIESBLK.NBACK;
    u.write_line(unit::listing, common::list_directed({" "}));
    u.write_line(unit::listing, common::list_directed({"FORECASTS: "}));
    u.write_line(unit::listing, common::list_directed({" "}));
    u.write_line(unit::listing, common::list_directed({"ORIGIN: ", origin, " NUMBER: ", SERIESBLK.NPRED}));
    u.write_line(unit::listing, common::list_directed({" "}));
    u.write_line(unit::listing, "OBS       FORECAST        STD ERROR "
                           "          ACTUAL             RESIDUAL "
                           "      FORECAST          STD ERROR ");
    u.write_line(unit::listing, "        (TR. SERIES)                    "
                           "                                     ("
                           "ORIGINAL SERIES)");
}

void open_forecast_files() {
    TITPRE();
    const SeriesId& id = SERIESID;
    pass = ForecastPass{};
    const bool graph = MODELDIMS.IGRAPH == 1;
    if (id.ITER > 0 && id.ITER != 4 && id.IOF == 0) open_one(pass.ftx, unit::ftx, 15, false);
    if (graph) open_one(pass.pred, kPredUnit, 16, false);
    if (graph && ESTSWITCH.LAM == 0) open_one(pass.predl, unit::predl, 17, true);
    FCSTORE.IFSTORE = 1;
    FCSTORE.NSTORED = 0;
}

void close_forecast_files() {
    close_one(pass.ftx, unit::ftx);
    close_one(pass.pred, kPredUnit);
    close_one(pass.predl, unit::predl);
    FCSTORE.IFSTORE = 0;
}

void BUCLE(int t, common::VecRef<double> g, common::VecRef<const double> phi, common::VecRef<const double> x,
           double F) {
    ModelDims& md = MODELDIMS;
    auto& W = WORKMAT;
    const int k = md.NXSTATE, r = md.NRDIM, n = k + r;
    md.NSTATE = n;
    const int d = DIFFSPEC.NDEG;
    const int c = md.ICONCE;
    const int s0 = SERIESID.NREGSAVE;
    const int b = std::max(n + 1, c + 1);
    const int current = std::max(d, k) + t;
    const int next = current + 1;
    const bool now = present(current);
    const bool update = present(next);

    // The gain of the current observation carried through the transition:
    // the records below need T g.
    if (now) {
        double s = 0.0;
        for (int i = 1; i <= r; ++i) s += phi(i) * g(k + i);
        for (int i = 1; i <= n - 1; ++i) g(i) = g(i + 1);
        g(n) = s;
    }
    const double u = update ? observation_innovation(next, x) : 0.0;

    // One record: c_new = T c - (h'c) T g, then the contribution of the next
    // innovation, with kappa = h'c_new / F, to the estimate, the estimates of
    // the regression columns and the mean square error.
    auto carry = [&](int R, int width) {
        double E = 0.0;
        for (int i = 1; i <= k + 1; ++i) E += W(R, i);
        E = now ? floored(E) : 0.0;
        double s = 0.0;
        for (int i = 1; i <= r; ++i) s += phi(i) * W(R, k + i);
        for (int i = 1; i <= width - 1; ++i) W(R, i) = W(R, i + 1) - E * g(i);
        W(R, width) = s - E * g(width);
        if (!update) return;
        double h = 0.0;
        for (int i = 1; i <= k + 1; ++i) h += W(R, i);
        const double kappa = floored(h / F);
        W(R, width + 1) += kappa * u;
        for (int j = 1; j <= c; ++j) {
            double w = 0.0;
            for (int i = 1; i <= k + 1; ++i) w += REGMAT(next - i + 1, s0 + 1 + j) - W(i, b + j);
            W(R, width + 2 + j) += kappa * w;
        }
        W(R, width + 2) -= kappa * h;
    };

    if (k == 0) {
        for (int j = 1; j <= t && d + j <= kMaxObs; ++j) {
            const int m = MISSREG.IMISSOBS(d + j);
            if (m > 0) carry(b + m, r);
        }
    } else {
        for (int j = 1; j <= t; ++j) carry(b + j, n);
    }
}

bool RESBUC(int t, common::VecRef<double> e, common::VecRef<const double> x, int ne, int nx, double v, int& nmis,
            double S, int T, double sigma2, double& dm, double& de) {
    const ModelDims& md = MODELDIMS;
    const SeriesBlk& sb = SERIESBLK;
    auto& W = WORKMAT;
    const auto res = e.part(1, ne);
    const auto par = x.part(1, nx);
    const int k = md.NXSTATE, r = md.NRDIM, n = k + r;
    const int d = DIFFSPEC.NDEG;
    const int c = md.ICONCE;
    const int s0 = SERIESID.NREGSAVE;
    const int b = std::max(n + 1, c + 1);
    const bool kalman = ESTSWITCH.IFILT == 3;
    const double F = kalman ? v : v * v;
    const double sd = kalman ? std::sqrt(v) : std::fabs(v);
    const int N = std::max(d, k) + t + 1;

    if (t <= T - sb.NPRED) {
        if (REGMAT(N, 1) == kMissing) {
            ++nmis;
            return true;
        }
        if (!(F > 0.0) || !std::isfinite(F)) return false;
        const int pos = t - nmis + 1;
        res(pos) = observation_innovation(N, par) / sd;
        if (md.INTERP == 0 && sb.NPRED == 0 && c > 0) {
            for (int j = 1; j <= c; ++j) {
                double s = 0.0;
                for (int i = 0; i <= k; ++i) s += REGMAT(N - i, s0 + 1 + j) - W(i + 1, b + j);
                W(b + pos, j) = s / sd;
            }
        }
        return UPDATE(dm, de, F);
    }

    // A forecast step.
    if (!(F > 0.0) || !std::isfinite(F)) return false;
    const int h = d + t + 1;
    const int nu = md.IDENSC == 0 ? md.NZEFF - md.NSKIP : md.NZEFF - ESTSWITCH.NPARM - md.NSKIP - c;
    double var = S / nu;
    const double f = POLYWORK(k + 1) + mean_effect(N, par);

    // The part of the forecast error that comes from the estimated
    // regression: w'Mw, w the innovations of the concentrated columns.
    double G = 0.0;
    if (c > 0) {
        if (square_root_filter_in_use()) {
            for (int j = 1; j <= c; ++j)
                for (int i = 1; i <= c; ++i) W(i, j) = W(kMaxRows - c + i, kMaxCols - c + j);
        }
        for (int j = 1; j <= c; ++j) reg_innovation(j) = REGMAT(N, s0 + 1 + j) - W(k + 1, b + j);
        for (int l = 1; l <= c; ++l) {
            double s = 0.0;
            for (int j = 1; j <= c; ++j) s += reg_innovation(j) * W(j, l);
            reg_weighted(l) = s;
        }
        for (int l = 1; l <= c; ++l) G += reg_innovation(l) * reg_weighted(l);
    }
    if (md.IESTIM == 0) {
        var = sigma2;
        G = 0.0;
    }
    const double P = k > 0 ? ARMAPOLY.COV(k + 1, k + 1) : F;
    const double se2 = P * var + G;
    if (!(se2 >= 0.0) || !std::isfinite(se2)) return false;
    const double se = std::sqrt(se2);

    if (h <= kMaxObs) last_actual = SERIESBLK.XWORK(h);
    const double a = last_actual;

    double F0 = f, S0 = se;
    if (ESTSWITCH.LAM == 0) {
        F0 = CHECKSET.LOGN == 1 ? std::exp(f + se2 / 2.0) : std::exp(f);
        S0 = F0 * std::sqrt(std::exp(se2) - 1.0);
    }

    // The forecast-error test takes only observations held back from the
    // estimation that exist and are not missing.
    const bool held_back = h <= md.NZ && h <= kMaxObs && a != kMissing;
    if (ERRTEST.KLUDAR == 1 && held_back && se > 0.0) {
        if (ERRTEST.NE < kMaxStoredErrors) {
            ++ERRTEST.NE;
            ERRTEST.E(ERRTEST.NE) = (a - f) / se;
        } else if (!pass.error_note) {
            note(" STANDARDISED FORECAST ERRORS BEYOND 5000 ARE NOT STORED");
            pass.error_note = true;
        }
    }

    // In logs a forecast with a large error, or far out, can leave the level
    // forecast or its standard error beyond the largest double: the listing
    // says so in their columns. A forecast file leaves out a row only when a
    // value it holds is not finite (the level standard error is in none).
    const bool levels_finite = std::isfinite(F0) && std::isfinite(S0);
    if (md.IOUT == 1) {
        auto& out = common::units().unit(unit::listing);
        if (levels_finite && t + 1 <= md.NZEFF)
            common::write_format(out, "(1X,I3,2X,G16.6,2X,G16.6,2X,G16.6,2X,G16.6,2X,G16.6,2X,G16.6)",
                                 {h, f, se, a, a - f, F0, S0});
        else if (levels_finite)
            common::write_format(out, "(1X,I3,2X,G16.6,2X,G16.6,38X,G16.6,2X,G16.6)", {h, f, se, F0, S0});
        else {
            auto level = [](double v) { return std::isfinite(v) ? common::fmt_G(16, 6, v) : kTooLarge; };
            if (t + 1 <= md.NZEFF)
                common::write_format(out, "(1X,I3,2X,G16.6,2X,G16.6,2X,G16.6,2X,G16.6,2X,A,2X,A)",
                                     {h, f, se, a, a - f, level(F0), level(S0)});
            else
                common::write_format(out, "(1X,I3,2X,G16.6,2X,G16.6,38X,A,2X,A)", {h, f, se, level(F0), level(S0)});
        }
    }

    if (FCSTORE.IFSTORE == 1 && h > md.NZ) {
        const int horizon = h - md.NZ;
        if (horizon <= kMaxStoredHorizons) {
            FCSTORE.FCST(horizon) = f;
            FCSTORE.FCSE(horizon) = se;
            FCSTORE.NSTORED = std::max(FCSTORE.NSTORED, horizon);
        } else if (!pass.horizon_note) {
            note(" FORECASTS BEYOND HORIZON 64 ARE NOT STORED");
            pass.horizon_note = true;
        }
    }

    if (h <= md.NZ - sb.NBACK + sb.NPRED) {
        forecast_row(pass.ftx, f, se, F0);
        forecast_row(pass.pred, f, se, F0);
        forecast_row(pass.predl, f, se, f);
    }
    return true;
}

int stored_forecasts(common::VecRef<double> f, common::VecRef<double> se) {
    const int n = std::min({FCSTORE.NSTORED, f.size(), se.size()});
    for (int h = 1; h <= n; ++h) {
        f(h) = FCSTORE.FCST(h);
        se(h) = FCSTORE.FCSE(h);
    }
    return n;
}

}  // namespace zevro
