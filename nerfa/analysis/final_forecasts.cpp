#include "nerfa/analysis/final_forecasts.hpp"

#include <cmath>

#include "nerfa/analysis/final_forecast_table.hpp"
#include "nerfa/analysis/growth_rates.hpp"
#include "nerfa/analysis/series_file_name.hpp"
#include "nerfa/blocks/run.hpp"
#include "nerfa/blocks/series.hpp"
#include "nerfa/files/file_units.hpp"
#include "nerfa/files/plot_files.hpp"
#include "nerfa/files/result_hook.hpp"
#include "nerfa/files/run_table.hpp"

namespace nerfa {

namespace {

// A forecast window as the view that RATES reads: element i + 26 is slot i.
VecRef<const double> window_view(const ForecastWindow& w) { return VecRef<const double>(w.e, 2 * kWindowHalf + 1); }

// Windows of the additive branch: the effects added to the components as over
// the observed periods; after an approximation the trend-cycle forecasts are
// corrected by FCSTCORR.
void additive_windows(const DetcompCall& c, FinalComponents& f, int K) {
    const ZevroEffects& z = ZEVROEFFECTS;
    const bool approx = OUTCTL.APPROXFLAG == 1;
    for (int i = -K; i <= K; ++i) {
        const int t = c.NZ + i;
        const double trend = approx && i > 0 ? c.TREND(t) * FCSTCORR(i) : c.TREND(t);
        f.WT(i) = trend + z.LSEFF(t) + z.REGEFF(t, 2);
        f.WI(i) = z.TOEFF(t) + c.IRREG(t) + z.REGEFF(t, 4);
        f.WS(i) = c.SEAS(t) + z.EASTEFF(t) + z.TDEFF(t) + z.REGEFF(t, 3);
        f.WC(i) = c.TRANS(t) + z.REGEFF(t, 6);
        f.WA(i) = z.UNCORR(t) - (c.SEAS(t) + z.EASTEFF(t) + z.TDEFF(t) + z.REGEFF(t, 3) + z.REGEFF(t, 1));
        if (c.FORTR == 1 && i > 0)
            f.WT(i) = approx ? (f.WA(i) - f.WI(i) - f.WC(i)) * FCSTCORR(i) : f.WA(i) - f.WC(i) - f.WI(i);
        f.WR(i) = z.REGEFF(t, 1);
        f.WU(i) = z.UNCORR(t);
    }
}

// Windows of the factor branch. Without an approximation the irregular has no
// stochastic forecast (its factor counts as 1); after one, its rebuilt
// forecasts (plain factors) are used. The irregular is normalised by its mean
// in every slot, as over the observed periods: the trend-cycle carries that
// mean, so the trend-cycle derived from the SA forecasts (FORTR) joins the
// observed one without a step. The irregular forecasts are scaled to factors
// times 100 only after the trend-cycle has been derived from them.
void factor_windows(const DetcompCall& c, FinalComponents& f, int K) {
    const ZevroEffects& z = ZEVROEFFECTS;
    const bool approx = OUTCTL.APPROXFLAG == 1;
    for (int i = -K; i <= K; ++i) {
        const int t = c.NZ + i;
        const double trend = approx && i > 0 ? std::exp(FCSTCORR(i) * std::log(c.TREND(t))) : c.TREND(t);
        f.WT(i) = trend * z.LSEFF(t) * z.REGEFF(t, 2) * f.MSMI;
        const double irregular = i <= 0 || approx ? c.IRREG(t) : 1.0;
        f.WI(i) = z.TOEFF(t) * z.REGEFF(t, 4) * irregular / f.MI;
        f.WC(i) = c.TRANS(t) * z.REGEFF(t, 6);
        f.WA(i) = z.UNCORR(t) /
                  (((c.SEAS(t) / 100.0) * z.EASTEFF(t) * z.TDEFF(t) * z.REGEFF(t, 3) / f.MS) * z.REGEFF(t, 1));
        if (c.FORTR == 1 && i > 0) f.WT(i) = (f.WA(i) / f.WI(i)) / (f.WC(i) / 100.0);
        f.WS(i) = c.SEAS(t) * z.EASTEFF(t) * z.TDEFF(t) * z.REGEFF(t, 3) / f.MS;
        f.WR(i) = approx ? 100.0 * z.REGEFF(t, 1) : z.REGEFF(t, 1);
        f.WU(i) = z.UNCORR(t);
    }
    for (int i = 1; i <= K; ++i) f.WI(i) *= 100.0;
}

void forecast_hooks(const DetcompCall& c, const FinalPresence& p, int K) {
    const int first = c.NZ + 1, last = c.NZ + K;
    USRENTRY(ZEVROEFFECTS.UNCORR, first, last, 1409);
    USRENTRY(c.TREND, first, last, 1410);
    USRENTRY(c.SEAS, first, last, 1411);
    USRENTRY(c.IRREG, first, last, 1412);
    if (p.model_transitory) USRENTRY(c.TRANS, first, last, 1413);
}

void listing_block(const DetcompCall& c, FinalComponents& f, const FinalPresence& p) {
    const int K = f.K;
    const bool additive = c.LAM == 1;
    const VecRef<const double> U = ZEVROEFFECTS.UNCORR;
    // The note speaks of a re-estimated model only: rows rebuilt where ZEVRO
    // left its missing-value code do not call for it.
    if (c.MODELORIGIN == 1) {
        write_listing("(/,/,2X,A,A,/,2X,A,/,2X,A)",
                      {"SINCE NERFA HAS RE-ESTIMATED", " AND CHANGED THE MODEL,",
                       "THE FORECAST OF THE ORIGINAL (UNCORRECTED) SERIES", "WILL DIFFER FROM THAT IN ZEVRO."});
        USRENTRY(U, 1, c.NZ + K, 213);
    }
    if (!additive) forecast_hooks(c, p, K);
    if (c.TABLEFLAG == 1) {
        OUTTABLE(U, f.TRFIN, f.SAFIN, f.SFIN, f.IRFIN, f.CYFIN, c.PREADJ, c.LAM, 1, c.NZ, c.MQ, 2);
        OUTTABFOR(U, f.WT, f.WA, f.WS, f.WI, f.WC, c.PREADJ, c.LAM, 1, K, c.NZ);
    }
    if (additive) forecast_hooks(c, p, K);
    write_listing("(/,/,1X,A)", {"FORECAST OF FINAL COMPONENT"});
    const SeriesInfo& si = SERIESINFO;
    FORTBL(f.WU, f.WR, f.WT, f.WA, f.WS, f.WC, f.WI, ZEVROEFFECTS.REGFLAG, c.MQ, si.NOUIR, si.NOUTR, si.NPATD,
           si.NEAST, c.NPHIT, c.NPHIS, c.NPHIC, c.IQUOT, c.LAM, K);
    if (OUTCTL.APPROXFLAG == 1) {
        write_listing("(/,/,4X,A)", {"THE FORECAST OF THE IRREGULAR ABSORBS"});
        write_listing("(4X,A)", {"THE EFFECT OF THE APPROXIMATION."});
    }
    if (!additive) {
        write_listing("(/,/,4X,A)", {"RATE OF GROWTH"});
        write_listing("(4X,A)", {"--------------"});
        write_listing("(4X,A)", {"(Period To Period; In Percentage Points)"});
        RATES(U, f.TRFIN, f.SAFIN, window_view(f.WU), window_view(f.WT), window_view(f.WA), c.NPHIT, c.NPHIS, K, 1,
              c.NDEC);
    }
}

void plot_window(const char* name, const char* title, const ForecastWindow& w, int K, int n) {
    PlotName nm(name);
    PLOTFCAST1(nm, PlotTitle(title), w, K, n, 0);
}

void forecast_files(const DetcompCall& c, FinalComponents& f, const FinalPresence& p) {
    const int K = f.K, n = c.NZ;
    const bool additive = c.LAM == 1;
    const ZevroEffects& z = ZEVROEFFECTS;
    if (SERIESINFO.NPAREG == 1)
        plot_window("FREG.T5", additive ? "FORECAST TOTAL REGRESSION EFFECT" : "FORECAST REGRESSION EFFECT", f.WR, K,
                    n);
    plot_window("FUNORIG.T5", "FORECAST ORIGINAL (uncorrected) SERIES", f.WU, K, n);
    if (p.seasonal) {
        plot_window("FSAFIN.T5", "FORECAST FINAL SA SERIES", f.WA, K, n);
        plot_window("FSFIN.T5", additive ? "FORECAST FINAL SEASONAL" : "FORECAST FINAL SEASONAL FACTORS", f.WS, K, n);
    }
    if (p.trend) plot_window("FTRFIN.T5", "FORECAST FINAL TREND-CYCLE", f.WT, K, n);
    if (z.REGFLAG[0] == 1) {
        for (int i = -K; i <= K; ++i) f.WQ(i) = (additive ? 100.0 : 1.0) * z.REGEFF(n + i, 1);
        plot_window(additive ? "SPREGF.T5" : "SPREG.T5", "FORECAST SEPARATE REG. EFFECT", f.WQ, K, n);
    }
    if (p.transitory) plot_window("FCYCFIN.T5", "FORECAST FINAL TRANSITORY COMPONENT", f.WC, K, n);
    if (p.irregular) plot_window("FIRFIN.T5", "FORECAST FINAL IRREGULAR", f.WI, K, n);
}

}  // namespace

void final_forecasts(const DetcompCall& c, FinalComponents& f) {
    f.K = std::min(std::max(c.FH, 0), c.h);
    if (c.LAM == 1)
        additive_windows(c, f, f.K);
    else
        factor_windows(c, f, f.K);
    if (!c.visible) return;
    const FinalPresence p = final_presence(c.NPHIT, c.NPHIS, c.NPHIC, c.IQUOT);
    if (c.OUT < 2) listing_block(c, f, p);
    if (c.PG == 0 && (c.LAM != 1 || c.OUT != 2)) forecast_files(c, f, p);
}

void final_closing_files(const DetcompCall& c, FinalComponents& f) {
    if (c.ITER == 0) return;
    const int K = f.K, n = c.NZ;
    if (c.ONELIST == 0) {
        const FinalPresence p = final_presence(c.NPHIT, c.NPHIS, c.NPHIC, c.IQUOT);
        struct PerSeries {
            bool on;
            const char* extension;
            const char* title;
            const ForecastWindow& w;
        };
        const PerSeries files[] = {
            {true, ".FX", "FORECAST ORIGINAL (uncorrected) SERIES", f.WU},
            {p.trend, ".FTR", "FORECAST FINAL TREND-CYCLE", f.WT},
            {p.seasonal, ".FSA", "FORECAST FINAL SA SERIES", f.WA},
            {p.transitory, ".FCY", "FORECAST FINAL TRANSITORY COMPONENT", f.WC},
        };
        for (const PerSeries& s : files) {
            if (!s.on) continue;
            PlotName nm = series_file_name(c.TITLE, s.extension);
            // A file that cannot be opened is skipped; its name is listed
            // all the same.
            PLOTFCAST1(nm, PlotTitle(s.title), s.w, K, n, 0);
            list_per_series_file(unit::forecast_list, nm);
        }
        return;
    }
    common::Unit& cmp = common::units().unit(unit::cmpfile);
    common::write_format(cmp, "(/,4X,A)", {c.TITLE});
    common::write_format(cmp, "(2X,A,2X,A,8X,A,4X,A)", {"TREND-CYCLE", "SA SERIES", "TRANSITORY", "PREAD. COMP"});
    const VecRef<const double> U = ZEVROEFFECTS.UNCORR;
    for (int t = 1; t <= n; ++t) {
        const double pread = c.LAM == 0 ? 100.0 * U(t) / c.XORIG(t) : U(t) - c.XORIG(t);
        common::write_format(cmp, "(4(6X,G18.9))", {f.TRFIN(t), f.SAFIN(t), f.CYFIN(t), pread});
    }
}

}  // namespace nerfa
