#include "nerfa/extraction/component_estimates.hpp"

#include <algorithm>
#include <cmath>

#include "nerfa/blocks/components.hpp"
#include "nerfa/blocks/run.hpp"
#include "nerfa/blocks/series.hpp"
#include "nerfa/extraction/finite_sample.hpp"
#include "nerfa/files/plot_files.hpp"

namespace nerfa {

namespace {

void component_file(const char* name, const char* title, const common::Vec<double, kEstimateCap>& v, int i1,
                    double r1) {
    PlotName n = name;
    const PlotTitle t = title;
    PLOTSERIES(n, t, v, SERIESINFO.NZ, i1, r1);
}

}  // namespace

int estimate_components(common::VecRef<const double> X, common::VecRef<const double> XEXT,
                        common::VecRef<const double> FW, double FS1, double FS2, int D, int BD, int FH, int LAM,
                        ListingWord out) {
    const CompModels& c = COMPMODELS;
    SigexResults& s = SIGEXRESULTS;
    const int NZ = SERIESINFO.NZ;

    // 1. Trend-cycle, seasonal and transitory.
    double c1 = FS1, c2 = FS2;
    const int status = ESTZOK(X, XEXT, c.PHTOT, s.NPHTOTN, c.THTOT, c.NTHTOT, s.FILTT, s.FILTS, s.FILTC, c1, c2,
                              s.TREND, s.SEASONAL, s.TRANS, c.NPHIS, D, BD, FH, FW, s.TRENDFC, s.SEASFC, s.IQUOT);
    if (status != 0) return status;

    // 2, 3. SA series and irregular.
    const bool seasonal = c.NPHIS > 1;
    if (!seasonal)
        for (int t = 1; t <= NZ + FH; ++t) s.SEASONAL(t) = 0.0;
    for (int t = 1; t <= NZ; ++t) {
        s.SA(t) = X(t) - s.SEASONAL(t);
        s.IRREG(t) = X(t) - s.SEASONAL(t) - s.TREND(t) - s.TRANS(t);
    }
    for (int t = NZ + 1; t <= NZ + FH; ++t) {
        s.SA(t) = X(t) - s.SEASONAL(t);
        s.IRREG(t) = 0.0;
    }

    // 4. After an approximation the component forecasts are made to add up
    // to the forecasts of the series. Components that add up to 0 give no
    // scale; the period is left as the filters gave it.
    if (RUNKEYS.NOADMISS == 2)
        for (int t = NZ + 1; t <= NZ + FH; ++t) {
            const double sum = s.TREND(t) + s.SEASONAL(t) + s.TRANS(t);
            if (sum == 0.0) continue;
            const double f = X(t) / sum;
            s.TREND(t) *= f;
            s.SEASONAL(t) *= f;
            s.TRANS(t) *= f;
            if (seasonal) s.SA(t) = X(t) - s.SEASONAL(t);
        }

    return 0;
}

void write_component_files(int LAM, ListingWord out) {
    const CompModels& c = COMPMODELS;
    const SigexResults& s = SIGEXRESULTS;
    const bool seasonal = c.NPHIS > 1;
    if (RUNKEYS.PG == 0) {
        const bool full = out.full(), levels = LAM == 1;
        if (seasonal && (full || levels)) component_file("SEAS.T", "SEASONAL COMPONENT", s.SEASONAL, 1, 999.0);
        if (seasonal && full && LAM == 0) component_file("SEASADJT.T", "SA SERIES (LOGS)", s.SA, 1, 0.0);
        if ((s.IQUOT == 1 || c.NPHIC > 1) && (full || levels))
            component_file("CYCLE.T", "TRANSITORY COMPONENT", s.TRANS, 1, 999.0);
        if (c.NPHIT > 1 && full && LAM == 0) component_file("TRENDT.T", "TREND-CYCLE COMPONENT", s.TREND, 1, 0.0);
        if (full || levels) component_file("IRREG.T", "IRREGULAR COMPONENT", s.IRREG, 0, 999.0);
    }
}

namespace {

// 100 times the largest magnitude of x(1 .. n).
double hundredfold_bound(common::VecRef<const double> x, int n) {
    double big = 0.0;
    for (int t = 1; t <= n; ++t) big = std::max(big, std::abs(x(t)));
    return 100.0 * big;
}

}  // namespace

bool component_estimates_bounded(common::VecRef<const double> X, int LAM) {
    const SigexResults& s = SIGEXRESULTS;
    const int NZ = SERIESINFO.NZ;
    if (LAM == 0) {
        // In logs every component is a factor of the levels, and any one of
        // them may hold the level of the series: a model without mean whose
        // only stochastic component is the transitory (or the seasonal) puts
        // the level of the log series there, a transitory factor of 145 on a
        // series near 600, and a model whose MA cancels its differences
        // (XL = 1) puts the whole series in its irregular beside a
        // trend-cycle of 0. What no sound decomposition holds is a component
        // beyond that level: a factor more than a hundred times the series'
        // largest magnitude in levels, or less than a hundredth of its
        // inverse, can only stand beside another that cancels it (a
        // trend-cycle of exp(648) beside an irregular of exp(-737) on a
        // series near exp(11)).
        double big = 0.0;
        for (int t = 1; t <= NZ; ++t) big = std::max(big, std::abs(X(t)));
        const double bound = big + std::log(100.0);
        for (int t = 1; t <= NZ; ++t)
            for (const double v : {s.TREND(t), s.SEASONAL(t), s.TRANS(t), s.IRREG(t)})
                if (!(std::abs(v) <= bound)) return false;
        return true;
    }
    const double bound = hundredfold_bound(X, NZ);
    for (int t = 1; t <= NZ; ++t)
        for (const double v : {s.TREND(t), s.SEASONAL(t), s.TRANS(t)})
            if (!(std::abs(v) <= bound)) return false;
    return true;
}

bool level_estimates_bounded(common::VecRef<const double> XORIG) {
    const SigexResults& s = SIGEXRESULTS;
    const int NZ = SERIESINFO.NZ;
    const double bound = hundredfold_bound(XORIG, NZ);
    for (int t = 1; t <= NZ; ++t) {
        for (const double v : {s.TREND(t), s.SA(t)})
            if (!(std::abs(v) <= bound)) return false;
        if (!std::isfinite(s.SEASONAL(t)) || !std::isfinite(s.TRANS(t))) return false;
    }
    return true;
}

}  // namespace nerfa
