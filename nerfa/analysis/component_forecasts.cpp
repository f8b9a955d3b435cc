#include "nerfa/analysis/component_forecasts.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

#include "nerfa/analysis/forecast_correction.hpp"
#include "nerfa/analysis/series_file_name.hpp"
#include "nerfa/blocks/run.hpp"
#include "nerfa/files/file_units.hpp"
#include "nerfa/files/plot_files.hpp"
#include "nerfa/files/result_hook.hpp"
#include "nerfa/model/forecasts.hpp"

namespace nerfa {

namespace {

void hook(VecRef<const double> v, int first, int last, int code) { USRENTRY(v, first, last, code); }
void hook(const PeriodErrors& e, int H, int code) { USRENTRY(e.v, 1, H, code); }

constexpr const char* kMainRow = "(2X,I4,2X,G11.4,2X,G11.4,4X,G11.4,4X,G11.4,4X,G11.4,12X,G11.4,4X,G11.4,4X,G11.4)";
constexpr const char* kApproxNote =
    "(/,30X,'DUE TO THE APPROXIMATION, THE S.E.',/,30X,'OF THE COMPONENT MAY BE UNRELIABLE',/)";

// The window of a forecast file: row j stands for observation NZ + j - 25;
// columns lower band, upper band, central value.
using Window = common::Mat<double, 51, 3>;
constexpr double kBand = 1.96;
// The first_band of fill() that gives every row its band.
constexpr int kEveryRow = std::numeric_limits<int>::min();

// Fills rows 25 - H .. 25 + H with the central values c(t) and their band
// c -+ 1.96 e(t - NZ); rows before `first_band` (an observation number) get
// the central value in all three columns.
template <class Central, class Error>
void fill(Window& W, int NZ, int H, int first_band, Central c, Error e) {
    W.fill(0.0);
    for (int j = 25 - H; j <= 25 + H; ++j) {
        const int t = NZ + j - 25;
        const double v = c(t);
        const double b = t >= first_band ? kBand * e(t - NZ) : 0.0;
        W(j, 1) = v - b;
        W(j, 2) = v + b;
        W(j, 3) = v;
    }
}

template <class F>
Window mapped(const Window& W, int H, F f) {
    Window M = W;
    for (int j = 25 - H; j <= 25 + H; ++j)
        for (int c = 1; c <= 3; ++c) M(j, c) = f(W(j, c));
    return M;
}

Window exponentials(const Window& W, int H) {
    return mapped(W, H, [](double v) { return std::exp(v); });
}
Window factors(const Window& W, int H) {
    return mapped(W, H, [](double v) { return 100.0 * std::exp(v); });
}

bool any_central_above(const Window& W, int H, double level) {
    for (int j = 25 - H; j <= 25 + H; ++j)
        if (W(j, 3) > level) return true;
    return false;
}

bool any_nonzero(const Window& W, int H) {
    for (int j = 25 - H; j <= 25 + H; ++j)
        for (int c = 1; c <= 3; ++c)
            if (W(j, c) != 0.0) return true;
    return false;
}

// The half-width of the window that a forecast file can hold: the largest
// L <= H whose rows 25 - L .. 25 + L are all finite numbers. A level forecast
// that is not positive has no logarithm, and its band in levels is
// undefined (the listing says so); the file then stops short of it, with
// the count that its header gives.
int finite_reach(const Window& W, int H) {
    for (int L = 0; L <= H; ++L)
        for (int j : {25 - L, 25 + L})
            for (int c = 1; c <= 3; ++c)
                if (!std::isfinite(W(j, c))) return L - 1;
    return H;
}

void plot(const char* name, const char* title, const Window& W, const ForecastFileKeys& k) {
    const int L = finite_reach(W, k.H);
    if (L < 0) return;
    PlotName n(name);
    PLOTFCAST2(n, PlotTitle(title), W, L, k.NZ, 1);
}

// The per-series copies go to a run over several series of models that
// came from ZEVRO without deterministic effects.
bool per_series(const ForecastFileKeys& k) { return k.ITER != 0 && k.ONELIST == 0 && k.ZEVRO < 0; }

// A per-series copy that cannot be opened is skipped; its name goes to the
// forecast GRAPH.LST all the same.
void plot_per_series(const char* extension, const char* title, const Window& W, const ForecastFileKeys& k) {
    PlotName n = series_file_name(k.TITLE, extension);
    const int L = finite_reach(W, k.H);
    if (L >= 0) PLOTFCAST2(n, PlotTitle(title), W, L, k.NZ, 1);
    list_per_series_file(unit::forecast_list, n);
}

// The trend-cycle forecast as the files show it: corrected by FCSTCORR
// after an approximation.
double corrected(double v, int t, int NZ) {
    return t > NZ && OUTCTL.APPROXFLAG != 0 ? v * FCSTCORR(t - NZ) : v;
}

}  // namespace

void component_forecasts(const ComponentErrors& se, VecRef<const double> X, VecRef<const double> T, VecRef<double> A,
                         VecRef<const double> S, VecRef<const double> P, int NZ, int H, int MQ, double SIGMA,
                         int NPHIS, int NPHIC, int IQUOT, int SMTR, int OUT) {
    const bool approx = OUTCTL.APPROXFLAG != 0;
    if (approx) form_forecast_correction(X, NZ, H, MQ);
    if (OUT != 1) return;

    write_listing("(/,/,' ',12X,'DECOMPOSITION OF THE SERIES: FORECAST',/,' ',12X,"
                  "'-------------------------------------',/,/,1X,'PERIOD',5X,'SERIES  ',32X,' TREND-CYCLE',37X,"
                  "'ADJUSTED',/,/,10X,'FORECAST',8X,'S.E.',10X,'FORECAST',10X,'STANDARD ERROR',20X,'FORECAST',10X,"
                  "'STANDARD ERROR',/,56X,'TOTAL',6X,'   OF  REVISION',27X,'TOTAL',6X,'   OF  REVISION',/)",
                  {});
    if (NPHIS == 1) {
        for (int t = NZ + 1; t <= NZ + H; ++t) A(t) = X(t);
    } else if (SMTR == 0 && NPHIC == 1) {
        for (int t = NZ + 1; t <= NZ + H; ++t) A(t) = T(t);
    }
    hook(X, NZ + 1, NZ + H, 1133);
    hook(se.sx, 1, H, 1134);
    hook(A, NZ + 1, NZ + H, 1138);
    hook(se.seA, H, 1139);
    hook(se.rA, H, 1140);
    hook(S, NZ + 1, NZ + H, 1141);
    hook(se.seS, H, 1142);
    hook(se.rS, H, 1143);
    if (IQUOT > 0 && NPHIC > 1) {
        hook(P, NZ + 1, NZ + H, 1170);
        hook(se.seP, H, 1171);
        hook(se.rP, H, 1172);
    }
    if (!approx) {
        hook(T, NZ + 1, NZ + H, 1135);
        hook(se.seT, H, 1136);
        hook(se.rT, H, 1137);
        for (int i = 1; i <= H; ++i)
            write_listing(kMainRow, {i, X(NZ + i), se.sx(i), T(NZ + i), se.seT(i), se.rT(i), A(NZ + i), se.seA(i),
                                     se.rA(i)});
    } else {
        const double r = OUTCTL.VABEFORE / SIGMA;
        static common::Vec<double, 25> tc, tse, tre;
        for (int i = 1; i <= H; ++i) {
            tc(i) = T(NZ + i) * FCSTCORR(i);
            tse(i) = r * se.seT(i);
            tre(i) = r * se.rT(i);
            write_listing(kMainRow, {i, APPROXSAVE.SAVEDFC(i), FCSTSE(i), tc(i), tse(i), tre(i), A(NZ + i),
                                     se.seA(i), se.rA(i)});
        }
        hook(tc, 1, H, 1135);
        hook(tse, 1, H, 1136);
        hook(tre, 1, H, 1137);
    }
    if (IQUOT == 0 && NPHIC == 1) {
        write_listing("(/,/,' ',/,1X,'PERIOD',20X,' SEASONAL',/,/,18X,'FORECAST',10X,'STANDARD ERROR',/,33X,"
                      "'TOTAL',6X,'   OF  REVISION',/)",
                      {});
        for (int i = 1; i <= H; ++i)
            write_listing("(2X,I4,7X,G11.4,4X,G11.4,4X,G11.4)", {i, S(NZ + i), se.seS(i), se.rS(i)});
    } else {
        write_listing("(/,/,' ',/,1X,'PERIOD',20X,' SEASONAL',45X,'TRANS.',/,/,18X,'FORECAST',10X,"
                      "'STANDARD ERROR',20X,'FORECAST',10X,'STANDARD ERROR',/,33X,'TOTAL',6X,'   OF  REVISION',27X,"
                      "'TOTAL',6X,'   OF  REVISION',/)",
                      {});
        for (int i = 1; i <= H; ++i)
            write_listing("(2X,I4,7X,G11.4,4X,G11.4,4X,G11.4,12X,G11.4,4X,G11.4,4X,G11.4)",
                          {i, S(NZ + i), se.seS(i), se.rS(i), P(NZ + i), se.seP(i), se.rP(i)});
    }
    if (OUTCTL.APPROXFLAG == 1) write_listing(kApproxNote, {});
}

void forecast_files_first(const ComponentErrors& se, const ForecastFileKeys& k, VecRef<const double> X,
                          VecRef<const double> T, VecRef<const double> S, VecRef<const double> P) {
    const int NZ = k.NZ, H = k.H;
    const bool approx = OUTCTL.APPROXFLAG != 0;
    const bool full = k.OUT == 1;
    Window W;

    // The series: a band on the forecasts only.
    fill(W, NZ, H, NZ + 1,
         [&](int t) { return t > NZ && approx ? APPROXSAVE.SAVEDFC(t - NZ) : X(t); },
         [&](int i) { return se.sx(i); });
    const Window levels = k.LAM == 0 ? exponentials(W, H) : W;
    if (k.PG == 0) {
        if (k.LAM == 0 && full) plot("FORXL.T5", "FORECAST: TRANSFORMED SERIES", W, k);
        if (k.LAM == 1) plot("FORX.T5", "FORECAST: ORIGINAL SERIES", W, k);
        if (k.LAM == 0) plot("FORX.T5", "FORECAST: ORIGINAL SERIES", levels, k);
    }
    if (per_series(k)) plot_per_series(".FX", "FORECAST: ORIGINAL SERIES", levels, k);

    // The trend-cycle.
    fill(W, NZ, H, kEveryRow, [&](int t) { return corrected(T(t), t, NZ); }, [&](int i) { return se.seT(i); });
    if (k.PG == 0) {
        if (k.LAM == 0 && full) plot("FORTC.T5", "FORECAST: TREND-CYCLE COMPONENT", W, k);
        if (k.LAM == 1) plot(k.ZEVRO > 0 ? "FORT.T5" : "FTRFIN.T5", "FORECAST: TREND-CYCLE", W, k);
    }

    // The seasonal component.
    fill(W, NZ, H, kEveryRow, [&](int t) { return S(t); }, [&](int i) { return se.seS(i); });
    if (k.PG == 0 && any_central_above(W, H, 1e-9) && (k.LAM == 1 || full))
        plot("FORSC.T5", "FORECAST: SEASONAL COMPONENT", W, k);

    // The transitory component.
    if (!k.transitory) return;
    fill(W, NZ, H, kEveryRow, [&](int t) { return P(t); }, [&](int i) { return se.seP(i); });
    if (k.PG == 0 && any_nonzero(W, H) && (k.LAM == 1 || full))
        plot("FORCC.T5", "FORECAST: TRANSITORY COMPONENT", W, k);
}

void forecast_files_second(const ComponentErrors& se, const ForecastFileKeys& k, VecRef<const double> T,
                           VecRef<const double> S, VecRef<const double> P) {
    const int NZ = k.NZ, H = k.H;
    const bool logs = k.LAM == 0;
    const bool full = k.OUT == 1;
    Window W;

    // The trend-cycle, its logarithm in a decomposition in logs.
    fill(W, NZ, H, kEveryRow, [&](int t) { return corrected(logs ? std::log(T(t)) : T(t), t, NZ); },
         [&](int i) { return se.seT(i); });
    const Window trend = logs ? exponentials(W, H) : W;
    if (k.PG == 0 && logs) plot(k.ZEVRO > 0 ? "FORT.T5" : "FTRFIN.T5", "FORECAST: TREND-CYCLE", trend, k);
    if (per_series(k)) plot_per_series(".FTR", "FORECAST: TREND-CYCLE", trend, k);

    // The seasonal factors.
    fill(W, NZ, H, kEveryRow, [&](int t) { return logs ? std::log(S(t) / 100.0) : S(t); },
         [&](int i) { return se.seS(i); });
    if (k.PG == 0 && logs && any_central_above(W, H, 1e-9))
        plot(k.ZEVRO > 0 ? "FORSF.T5" : "FSFIN.T5", "FORECAST: SEASONAL FACTORS", factors(W, H), k);

    // The transitory component.
    if (!k.transitory) return;
    fill(W, NZ, H, kEveryRow, [&](int t) { return logs ? std::log(P(t) / 100.0) : P(t); },
         [&](int i) { return se.seP(i); });
    const bool nonzero = any_nonzero(W, H);
    if (k.PG == 0 && nonzero && (!logs || full)) {
        plot("FORCC.T5", "FORECAST: TRANSITORY COMPONENT", W, k);
        if (logs) plot(k.ZEVRO > 0 ? "FORCF.T5" : "FCYCFIN.T5", "FORECAST: TRANSITORY FACTORS", factors(W, H), k);
    }
    if (per_series(k) && nonzero) plot_per_series(".FCY", "FORECAST: TANSITORY", logs ? exponentials(W, H) : W, k);
}

}  // namespace nerfa
