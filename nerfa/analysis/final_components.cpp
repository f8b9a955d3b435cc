#include "nerfa/analysis/final_components.hpp"

#include <algorithm>
#include <cmath>

#include "nerfa/analysis/final_forecasts.hpp"
#include "nerfa/analysis/series_file_name.hpp"
#include "nerfa/blocks/run.hpp"
#include "nerfa/blocks/series.hpp"
#include "nerfa/files/file_units.hpp"
#include "nerfa/files/plot_files.hpp"
#include "nerfa/files/result_hook.hpp"
#include "nerfa/files/year_table.hpp"

namespace nerfa {

namespace {

FinalComponents state;

// ZEVRO's missing-value code, which it leaves in a forecast row of the
// uncorrected series that its last forecasting pass did not reach.
constexpr double kMissing = -99999.0;

// The effects of ZEVROEFFECTS by their roles; R(t, k) is regression column k.
struct Effects {
    const ZevroEffects& z = ZEVROEFFECTS;
    double L(int t) const { return z.LSEFF(t); }
    double O(int t) const { return z.TOEFF(t); }
    double E(int t) const { return z.EASTEFF(t); }
    double D(int t) const { return z.TDEFF(t); }
    double R(int t, int k) const { return z.REGEFF(t, k); }
    int flag(int k) const { return z.REGFLAG[static_cast<std::size_t>(k - 1)]; }
};

// The forecasts of the uncorrected series from the model's forecasts of the
// linearised series and the effects: the sum of all of them in levels, the
// product in logs (regression columns combined first, in column order).
double uncorrected_forecast(const Effects& e, double x, int t, bool levels) {
    if (levels) {
        double r = 0.0;
        for (int k = 1; k <= kNumRegCols; ++k) r += e.R(t, k);
        return x + e.L(t) + e.O(t) + e.E(t) + e.D(t) + r;
    }
    double r = 1.0;
    for (int k = 1; k <= kNumRegCols; ++k) r *= e.R(t, k);
    return std::exp(x) * e.L(t) * e.O(t) * e.E(t) * e.D(t) * r;
}

// Rebuilds U(n+1 .. n+h) when NERFA re-estimated the model (all rows) or
// ZEVRO left its missing-value code in a row (those rows).
void remake_uncorrected(const DetcompCall& c, const Effects& e) {
    for (int t = c.NZ + 1; t <= c.NZ + c.h; ++t) {
        if (c.MODELORIGIN != 1 && ZEVROEFFECTS.UNCORR(t) != kMissing) continue;
        ZEVROEFFECTS.UNCORR(t) = uncorrected_forecast(e, c.X(t), t, c.LAM == 1);
    }
}

// Text arguments of the plot writers are padded buffers of their own.
void plot_series(const char* name, const char* title, VecRef<const double> v, int n, double header) {
    PlotName nm(name);
    PLOTSERIES(nm, PlotTitle(title), v, n, 1, header);
}

void print_table(const char* title, VecRef<const double> v, int ndec) {
    write_listing("(/,/,2X,A,/)", {title});
    TABLE(v, ndec);
}

// One deterministic effect: its hook, title and table, and its plot file.
struct EffectOut {
    const char* title;
    const char* file;
    const char* plot_title;
    double header;
    int code;
};

void effect_out(const DetcompCall& c, const EffectOut& o, VecRef<const double> v, int last) {
    USRENTRY(v, 1, last, o.code);
    if (c.OUT < 2) print_table(o.title, v, c.NDEC);
    if (c.PG == 0 && c.OUT != 2) plot_series(o.file, o.plot_title, v, c.NZ, o.header);
}

// One final component: hook, table, per-series copy listed in the series
// GRAPH.LST (SA series, trend-cycle, transitory) and fixed-name file. The
// additive branch prints before the per-series copy, the factor branch after.
struct FinalOut {
    const char* title;
    const char* extension;  // nullptr: no per-series copy
    const char* series_title;
    double series_header;
    const char* file;
    const char* plot_title;
    double header;
    int code;
};

void final_out(const DetcompCall& c, const FinalOut& o, VecRef<const double> v) {
    USRENTRY(v, 1, c.NZ, o.code);
    const bool additive = c.LAM == 1;
    if (additive && c.OUT < 2) print_table(o.title, v, c.NDEC);
    if (o.extension != nullptr && c.ITER != 0 && c.ONELIST == 0) {
        PlotName nm = series_file_name(c.TITLE, o.extension);
        PLOTSERIES(nm, PlotTitle(o.series_title), v, c.NZ, 1, o.series_header);
        if (plot_file_exists(nm, "\\series\\")) list_per_series_file(unit::series_list, nm);
    }
    if (!additive && c.OUT < 2) print_table(o.title, v, c.NDEC);
    if (c.PG == 0) plot_series(o.file, o.plot_title, v, c.NZ, o.header);
}

// Final components over t = 1 .. n, additive branch.
void form_additive(const DetcompCall& c, const Effects& e, FinalComponents& f) {
    const VecRef<const double> U = ZEVROEFFECTS.UNCORR;
    for (int t = 1; t <= c.NZ; ++t) {
        f.SAFIN(t) = U(t) - (c.SEAS(t) + e.E(t) + e.D(t) + e.R(t, 3) + e.R(t, 1));
        f.TRFIN(t) = c.TREND(t) + e.L(t) + e.R(t, 2);
        f.SFIN(t) = c.SEAS(t) + e.E(t) + e.D(t) + e.R(t, 3);
        f.IRFIN(t) = c.IRREG(t) + e.O(t) + e.R(t, 4);
        f.CYFIN(t) = c.TRANS(t) + e.R(t, 6);
    }
}

// Factor branch: the seasonal factors with the calendar and seasonal
// regression effects are normalised to average 1 over the whole years from
// the first observation (a series shorter than a year: over all of it), the
// irregular factors with the outlier and irregular regression effects to
// average 1 over the observations, and the trend-cycle takes up both means,
// so that the final components still multiply back to the uncorrected series.
void form_factors(const DetcompCall& c, const Effects& e, FinalComponents& f) {
    const int n = c.NZ;
    int w = c.MQ * (n / c.MQ);
    if (w == 0) w = n;
    double s = 0.0;
    for (int t = 1; t <= w; ++t) s += (c.SEAS(t) / 100.0) * e.E(t) * e.D(t) * e.R(t, 3);
    f.MS = s / w;
    double i = 0.0;
    for (int t = 1; t <= n; ++t) i += (c.IRREG(t) / 100.0) * e.O(t) * e.R(t, 4);
    f.MI = i / n;
    f.MSMI = f.MS * f.MI;
    const VecRef<const double> U = ZEVROEFFECTS.UNCORR;
    for (int t = 1; t <= n; ++t) {
        const double seasonal = c.SEAS(t) * e.E(t) * e.D(t) * e.R(t, 3) / f.MS;
        f.SFIN(t) = seasonal;
        f.SAFIN(t) = U(t) / (((c.SEAS(t) / 100.0) * e.E(t) * e.D(t) * e.R(t, 3) / f.MS) * e.R(t, 1));
        f.TRFIN(t) = c.TREND(t) * e.L(t) * e.R(t, 2) * f.MSMI;
        f.IRFIN(t) = c.IRREG(t) * e.O(t) * e.R(t, 4) / f.MI;
        f.CYFIN(t) = c.TRANS(t) * e.R(t, 6);
    }
}

// The effect tables and files, in the order of each branch. The factor
// branch shows the effects times 100: the calendar and outlier effects in the
// caller's work array, the regression columns in its own.
void effects_out(const DetcompCall& c, const Effects& e, VecRef<double> XEXT) {
    static common::Vec<double, kMaxRows> work;
    const SeriesInfo& si = SERIESINFO;
    const int rows = c.NZ + c.h;
    const bool additive = c.LAM == 1;
    const int last = additive ? c.NZ + c.FH : rows;
    const bool reg = si.NPAREG == 1;

    struct Simple {
        bool on;
        const common::Vec<double, kMaxRows>& v;
        EffectOut add, fac;
    };
    const Simple simple[] = {
        {si.NOUTR == 1, ZEVROEFFECTS.LSEFF, {"LEVEL SHIFT", "PAOTRF.T", "LEVEL SHIFT", 0.0, 1300},
         {"LEVEL SHIFT (X100)", "PAOTRF.T", "LEVEL SHIFT FACTORS", 888.0, 1300}},
        {si.NOUIR == 1, ZEVROEFFECTS.TOEFF, {"TRANSITORY OUTLIERS", "PAOIRF.T", "TRANSITORY OUTLIERS", 0.0, 1301},
         {"TRANSITORY OUTLIERS (X100)", "PAOIRF.T", "TRANSITORY OUTLIERS FACTORS", 888.0, 1301}},
        {si.NEAST == 1, ZEVROEFFECTS.EASTEFF, {"EASTER EFFECT", "PAEASF.T", "EASTER EFFECT", 0.0, 1302},
         {"EASTER EFFECT (X100)", "PAEASF.T", "EASTER EFFECT FACTORS", 888.0, 1302}},
        {si.NPATD == 1, ZEVROEFFECTS.TDEFF, {"TRADING DAY EFFECT", "PATDF.T", "TRADING DAY EFFECT", 0.0, 1303},
         {"TRADING DAY EFFECT (X100)", "PATDF.T", "TRADING DAY EFFECT FACTORS", 888.0, 1303}},
    };
    for (const Simple& s : simple) {
        if (!s.on) continue;
        if (additive) {
            effect_out(c, s.add, s.v, last);
        } else {
            for (int t = 1; t <= rows; ++t) XEXT(t) = 100.0 * s.v(t);
            effect_out(c, s.fac, XEXT, last);
        }
    }

    struct Regression {
        int column;
        EffectOut out;
    };
    const Regression add_columns[] = {
        {3, {"SEASONAL REGRESSION EFFECT", "SREGC.T", "SEASONAL REGRESSION EFFECT", 0.0, 1304}},
        {2, {"TREND-CYCLE REGRESSION EFFECT", "TREGC.T", "TREND-CYCLE REGRESSION EFFECT", 0.0, 1305}},
        {4, {"IRREGULAR REGRESSION EFFECT", "IREGC.T", "IRREGULAR REGRESSION EFFECT", 0.0, 1306}},
        {6, {"TRANS. COMPONENT REGRESSION EFFECT ", "CYCREGC.T", "TRANSITORY COMPONENT REGRESSION EFFECT", 0.0, 1307}},
        {5, {"OTHER REGRESSION EFFECT IN SA SERIES", "SAREGC.T", "OTHER SA REGRESSION EFFECT", 0.0, 1308}},
    };
    const Regression factor_columns[] = {
        {3, {"SEASONAL REGRESSION EFFECT FACTORS (X100)", "SREGF.T", "SEASONAL REGRESSION EFFECT FACTORS", 888.0,
             1304}},
        {2, {"TREND-CYCLE REGRESSION EFFECT FACTORS (X100)", "TREGF.T", "TREND-CYCLE REGRESSION EFFECT FACTORS",
             888.0, 1305}},
        {4, {"IRREGULAR REGRESSION EFFECT FACTORS (X100)", "IREGF.T", "IRREGULAR REGRESSION EFFECT FACTORS", 888.0,
             1306}},
        {5, {"OTHER REGRESSION EFFECT FACTORS IN SA SERIES (X100)", "SAREGF.T",
             "OTHER REG. EFFECT FACTORS IN SA SERIES", 888.0, 1308}},
        {6, {"TRANSITORY REGRESSION EFFECT FACTORS", "CYCREGF.T", "TRANSITORY REGRESSION EFFECT FACTORS", 0.0, 1307}},
    };
    for (const Regression& r : additive ? add_columns : factor_columns) {
        if (!reg || e.flag(r.column) != 1) continue;
        for (int t = 1; t <= rows; ++t) work(t) = (additive ? 1.0 : 100.0) * e.R(t, r.column);
        effect_out(c, r.out, work, last);
    }
}

void final_components_out(const DetcompCall& c, const Effects& e, VecRef<double> XEXT, const FinalComponents& f) {
    const SeriesInfo& si = SERIESINFO;
    const FinalPresence p = final_presence(c.NPHIT, c.NPHIS, c.NPHIC, c.IQUOT);
    const bool additive = c.LAM == 1;
    const int n = c.NZ;

    USRENTRY(c.TREND, 1, n, 1310);
    USRENTRY(c.SEAS, 1, n, 1311);
    USRENTRY(c.IRREG, 1, n, 1312);
    if (p.model_transitory) USRENTRY(c.TRANS, 1, n, 1313);

    if (si.NPAREG == 1 && e.flag(1) == 1) {
        for (int t = 1; t <= n; ++t) XEXT(t) = (additive ? 1.0 : 100.0) * e.R(t, 1);
        if (c.OUT < 2)
            print_table(additive ? "SEPARATE REGRESSION EFFECT" : "SEPARATE REGRESSION EFFECT FACTORS (X100)", XEXT,
                        c.NDEC);
        if (c.PG == 0)
            plot_series(additive ? "SPREGC.T" : "SPREGF.T",
                        additive ? "SEPARATE REGRESSION EFFECT" : "SEPARATE REGRESSION EFFECT FACTORS", XEXT, n,
                        additive ? 0.0 : 888.0);
    }

    if (c.OUT < 2) write_listing("(/,/,2X,A,/,2X,A)", {"FINAL COMPONENT", "---------------"});
    const double fh = additive ? 0.0 : 888.0;  // real header of the factor files
    const char* sa_file_title = additive ? "FINAL SEASONALLY ADJUSTED SERIES" : "FINAL SA SERIES";
    if (p.sa)
        final_out(c, {"FINAL SEASONALLY ADJUSTED SERIES", ".SA", "FINAL SEASONALLY ADJUSTED SERIES", 0.0, "SAFIN.T",
                      sa_file_title, 0.0, 1309},
                  f.SAFIN);
    if (p.trend)
        final_out(c, {"FINAL TREND-CYCLE", ".TRE", "FINAL TREND-CYCLE", 0.0, "TRFIN.T", "FINAL TREND-CYCLE", 0.0, 1310},
                  f.TRFIN);
    const char* seasonal = additive ? "FINAL SEASONAL" : "FINAL SEASONAL FACTORS";
    if (p.seasonal) final_out(c, {seasonal, nullptr, nullptr, 0.0, "SFIN.T", seasonal, fh, 1311}, f.SFIN);
    const char* irregular = additive ? "FINAL IRREGULAR" : "FINAL IRREGULAR FACTORS";
    if (p.irregular) final_out(c, {irregular, nullptr, nullptr, 0.0, "IRFIN.T", irregular, fh, 1312}, f.IRFIN);
    const char* transitory = additive ? "FINAL TRANSITORY COMPONENT" : "FINAL TRANSITORY FACTORS";
    if (p.transitory)
        final_out(c, {transitory, ".CYC", transitory, 0.0, "CYCFIN.T", transitory, fh, 1313}, f.CYFIN);
}

}  // namespace

const FinalComponents& final_components() { return state; }

FinalPresence final_presence(int NPHIT, int NPHIS, int NPHIC, int IQUOT) {
    const SeriesInfo& si = SERIESINFO;
    const Effects e;
    FinalPresence p{};
    p.model_transitory = NPHIC > 1 || IQUOT == 1;
    p.transitory = p.model_transitory || e.flag(6) == 1;
    p.trend = e.flag(2) == 1 || si.NOUTR == 1 || NPHIT > 1;
    p.seasonal = NPHIS > 1 || si.NEAST == 1 || si.NPATD == 1 || e.flag(3) == 1;
    p.sa = p.seasonal || e.flag(1) == 1;
    p.irregular = si.NOUIR == 1 || e.flag(4) == 1;
    return p;
}

void DETCOMP(VecRef<const double> XORIG, VecRef<double> XEXT, VecRef<const double> X, VecRef<double> TREND,
             VecRef<double> SA, VecRef<double> SEAS, VecRef<double> IRREG, VecRef<double> TRANS,
             VecRef<double> PREADJ, int NPHIC, int IQUOT, int OUT, int PG, int NDEC, int NZ, int MQ, int LAM,
             const common::Text<kTitleLen>& TITLE, int NPHIS, int NPHIT, int ITER, int ONELIST, int FORTR, int FH,
             int MODELORIGIN, int TABLEFLAG) {
    const int h = std::max(2 * MQ, 8);
    const int K = std::clamp(FH, 0, h);
    state.H = h;

    // After an approximation the irregular forecasts absorb what the
    // approximating model changed: the SA forecasts less (levels) or over
    // (logs, a plain factor) the trend-cycle and transitory forecasts. Only
    // the rows the component forecasts reach are rebuilt.
    if (OUTCTL.APPROXFLAG == 1) {
        for (int t = NZ + 1; t <= NZ + K; ++t)
            IRREG(t) = LAM != 0 ? SA(t) - (TREND(t) + TRANS(t)) : SA(t) / (TREND(t) * (TRANS(t) / 100.0));
    }

    DetcompCall c{XORIG, X, TREND, SA, SEAS, IRREG, TRANS, PREADJ, NPHIC, IQUOT, OUT, PG, NDEC, NZ, MQ, LAM,
                  TITLE, NPHIS, NPHIT, ITER, ONELIST, FORTR, FH, MODELORIGIN, TABLEFLAG, h,
                  SERIESINFO.ZEVRO == 1};
    const Effects e;

    if (c.visible && OUT < 2)
        write_listing("(/,/,4X,A,/,4X,A)",
                      {"DETERMINISTIC COMPONENT (from ZEVRO)", "------------------------------------"});
    remake_uncorrected(c, e);
    if (c.visible) {
        effects_out(c, e, XEXT);
        if (OUT < 2) {
            write_listing("(/,/,2X,A,/,2X,A)", {"FINAL DECOMPOSITION", "-------------------"});
            print_table("ORIGINAL UNCORRECTED SERIES (from ZEVRO)", ZEVROEFFECTS.UNCORR, NDEC);
        }
        USRENTRY(ZEVROEFFECTS.UNCORR, 1, NZ, 1309);
    }
    if (LAM == 1)
        form_additive(c, e, state);
    else
        form_factors(c, e, state);
    if (c.visible) final_components_out(c, e, XEXT, state);

    final_forecasts(c, state);
    final_closing_files(c, state);
}

}  // namespace nerfa
