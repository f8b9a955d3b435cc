#include "nerfa/extraction/estimator_filters.hpp"

#include <algorithm>
#include <cmath>
#include <complex>
#include <numbers>

#include "common/text.hpp"
#include "nerfa/blocks/components.hpp"
#include "nerfa/blocks/run.hpp"
#include "nerfa/blocks/series.hpp"
#include "nerfa/extraction/estimator_weights.hpp"
#include "nerfa/files/file_units.hpp"
#include "nerfa/files/plot_files.hpp"
#include "nerfa/files/run_stop.hpp"
#include "nerfa/numeric/polynomial_algebra.hpp"

namespace nerfa {

namespace {

// A COMPMODELS polynomial 1 + c1 B + ... of count n in the backshift form of
// DECFB: a(i) = -c(i+1), degree n - 1. A copy, so COMPMODELS keeps its form.
struct Backshift {
    common::Vec<double, 64> a;
    int deg = 0;
};

Backshift backshift(common::VecRef<const double> c, int n) {
    Backshift b;
    b.deg = n - 1;
    for (int i = 1; i <= b.deg; ++i) b.a(i) = -c(i + 1);
    return b;
}

Backshift times(const Backshift& x, const Backshift& y) {
    Backshift b;
    b.deg = x.deg + y.deg;
    MPBBJ(x.a, y.a, x.deg, y.deg, b.a);
    return b;
}

// The estimator of one component and, when its stationary AR differs, of its
// stationary transformation.
void component_weights(const Backshift& ar, const Backshift& ar_stationary, const Backshift& ma,
                       const Backshift& others, double var, common::Vec<double, kWeightCap>& psi,
                       common::Vec<double, kWeightCap>& psi_stationary) {
    const CompModels& c = COMPMODELS;
    const Backshift model_ma = backshift(c.THTOT, c.NTHTOT);
    const int N = kWeightHalf;
    DECFB(ar.a, model_ma.a, ar.deg, model_ma.deg, ma.a, others.a, ma.deg, others.deg, N, N, var, psi, N);
    if (ar_stationary.deg != ar.deg)
        DECFB(ar_stationary.a, model_ma.a, ar_stationary.deg, model_ma.deg, ma.a, others.a, ma.deg, others.deg, N,
              N, var, psi_stationary, N);
    else
        psi_stationary = psi;
}

double lag_sum(int lag) {
    const SigexResults& s = SIGEXRESULTS;
    const int k = kWeightLag0 + lag;
    return s.PSIEP(k) + s.PSIES(k) + s.PSIEC(k) + s.PSIUE(k);
}

void list_weight_table(int L2) {
    const SigexResults& s = SIGEXRESULTS;
    write_listing("(//4X,A)", {"MOVING AVERAGE REPRESENTATION OF ESTIMATORS (NONSTATIONARY)"});
    write_listing("(//4X,A,A)", {"The last column (the sum of the Psi-Weights)", " should be zero"});
    write_listing("(4X,A,A)", {"for negative lags, 1 for lag=0, and equal to the", " Box-Jenkins"});
    write_listing("(4X,A/)", {"Psi-Weights for positive lags."});
    write_listing("(4X,A,A)", {"PSIEP(LAG), for example, represents the effect ", "of the overall"});
    write_listing("(4X,A,A)", {"innovation a(t-lag) on the estimator of the ", "trend for period t."});
    write_listing("(4X,A/)", {"Similarly for the other components."});
    write_listing("(//,3X,' LAG',5X,'PSIEP',7X,'PSIES',7X,'PSIEC',7X,'PSIEA',7X,'PSIUE',7X,"
                  "'PSIEP + PSIES + PSIUE',/)",
                  {});
    for (int lag = -L2; lag <= L2; ++lag) {
        const int k = kWeightLag0 + lag;
        if (lag == 0) write_listing("(A)", {""});
        write_listing("(3X,I4,5F12.4,5X,F12.4)",
                      {lag, s.PSIEP(k), s.PSIES(k), s.PSIEC(k), s.PSIEA(k), s.PSIUE(k), lag_sum(lag)});
        if (lag == 0) write_listing("(A)", {""});
    }
}

void list_weight_check(int L2) {
    const SeriesInfo& si = SERIESINFO;
    const double S = weight_check_sum(L2);
    write_listing("(2X,A)", {"DETERMINISTIC COMPONENT FROM ZEVRO"});
    write_listing("(2X,A)", {"----------------------------------"});
    if (si.NOUTR + si.NOUIR + si.NEAST + si.NPATD + si.NPAREG == 0) {
        write_listing("(14X,A)", {"NONE"});
    } else {
        if (si.NOUTR == 1) write_listing("(6X,A)", {"LS (TREND-CYCLE)"});
        if (si.NOUIR == 1) write_listing("(6X,A)", {"AO-TC (IRREGULAR)"});
        if (si.NEAST == 1) write_listing("(6X,A)", {"EASTER EFFECT"});
        if (si.NPATD == 1) write_listing("(6X,A)", {"TRADING DAY EFFECT"});
        if (si.NPAREG == 1) {
            write_listing("(6X,A)", {"REGRESSION VARIABLE"});
            const char* names[kNumRegCols] = {"SEPARATE REGRESSION EFFECT",        "TREND-CYCLE REGRESSION EFFECT",
                                              "SEASONAL REGRESSION EFFECT",        "IRREGULAR REGRESSION EFFECT",
                                              "OTHER REGRESSION EFFECT IN SA SERIES", "TRANSITORY REGRESSION EFFECT"};
            for (int k = 0; k < kNumRegCols; ++k)
                if (ZEVROEFFECTS.REGFLAG[static_cast<std::size_t>(k)] == 1) write_listing("(8X,A)", {names[k]});
        }
    }
    common::Text<80> status = filters_unstable(S, L2) ? "SOME OF THE FILTERS ARE NUMERICALLY UNSTABLE" : "OK";
    if (status.view()[9] == ' ') {
        write_listing("(6X,'DERIVATION OF THE FILTERS :',2X,A)", {status});
    } else {
        write_listing("(6X,A)", {"DERIVATION OF THE FILTERS :"});
        write_listing("(10X,A,A,A)", {"\"", status, "\""});
    }
}

void weight_file(const char* name, const char* title, const common::Vec<double, kWeightCap>& w, int L2) {
    PlotName n = name;
    const PlotTitle t = title;
    PLOTFLT1(n, t, w.from(kWeightLag0 - L2), L2, kWeightHalf, 4, 15);
}

// Largest failure of the identity of the estimators: the weights of all
// components add up to 1 at lag 0 and to 0 at every negative lag, as the
// components add up to the series.
double weight_identity_deviation() {
    double d = std::abs(lag_sum(0) - 1.0);
    for (int lag = -kWeightHalf; lag <= -1; ++lag) d = std::max(d, std::abs(lag_sum(lag)));
    return d;
}

// Whether the model's MA nearly vanishes at a frequency 2 pi k / MQ, where
// the differences of the model put the unit roots of its components.
bool ma_vanishes_at_a_unit_root(int MQ) {
    const CompModels& c = COMPMODELS;
    double size = 0.0;
    for (int i = 1; i <= c.NTHTOT; ++i) size += std::abs(c.THTOT(i));
    const int s = std::max(MQ, 1);
    for (int k = 0; 2 * k <= s; ++k) {
        const std::complex<double> b = std::polar(1.0, 2.0 * std::numbers::pi * k / s);
        std::complex<double> v = 0.0;
        for (int i = c.NTHTOT; i >= 1; --i) v = v * b + c.THTOT(i);
        if (std::abs(v) < 1e-3 * size) return true;
    }
    return false;
}

}  // namespace

double weight_check_sum(int L2) {
    double S = lag_sum(0) - 1.0;
    for (int lag = -L2; lag <= -1; ++lag) S += lag_sum(lag);
    return S;
}

bool filters_unstable(double S, int L2) { return S > 0.1 * (L2 + 1); }

void derive_estimator_weights(ListingWord out, int MQ, int NTOT) {
    const CompModels& c = COMPMODELS;
    SigexResults& s = SIGEXRESULTS;

    // 1. Every weight starts at zero.
    for (auto* w : {&s.PSIEP, &s.PSIES, &s.PSIEC, &s.PSIUE, &s.PSIEA, &s.PSIEPS, &s.PSIESS, &s.PSIECS})
        w->fill(0.0);

    const Backshift phit = backshift(c.PHIT, c.NPHIT), phits = backshift(c.PHITS, c.NPHITS);
    const Backshift phis = backshift(c.PHIS, c.NPHIS), phiss = backshift(c.PHISS, c.NPHISS);
    const Backshift phic = backshift(c.PHIC, c.NPHIC), phics = backshift(c.PHICS, c.NPHICS);
    const bool trend = phit.deg >= 1, seasonal = phis.deg >= 1;
    const bool transitory = s.IQUOT != 0 || phic.deg >= 1;

    // 2 - 4. Trend-cycle, seasonal and transitory estimators; the rest of the
    // series is the product of the other components' ARs.
    if (trend)
        component_weights(phit, phits, backshift(c.THT, c.NTHT), times(phic, phis), s.VART, s.PSIEP, s.PSIEPS);
    if (seasonal)
        component_weights(phis, phiss, backshift(c.THS, c.NTHS), times(phic, phit), s.VARS, s.PSIES, s.PSIESS);
    if (transitory)
        component_weights(phic, phics, backshift(c.THC, c.NTHC), times(phit, phis), s.VARC, s.PSIEC, s.PSIECS);

    // 5. Irregular: phis = ths = 1, the rest is the total AR of length NTOT.
    {
        const Backshift one;
        const Backshift model_ma = backshift(c.THTOT, c.NTHTOT);
        const Backshift total = backshift(c.PHTOT, NTOT);
        DECFB(one.a, model_ma.a, 0, model_ma.deg, one.a, total.a, 0, total.deg, kWeightHalf, 0, ESTSPECTRA.VIRR,
              s.PSIUE, kWeightHalf);
    }

    // 6. SA series.
    for (int k = 1; k <= 2 * kWeightHalf + 1; ++k) s.PSIEA(k) = s.PSIEP(k) + s.PSIEC(k) + s.PSIUE(k);

    // 7. The estimators must add up to the series. Where they do not, the
    // partial-fraction systems were degenerate: an MA root of the model on or
    // next to a unit root of a component (the approximated model of a short
    // series can put one at 1.00005) nearly cancels that root, the estimator
    // then decays over thousands of lags and the system cannot separate the
    // two. Nothing sound follows from such weights (errors, revisions and
    // forecasts of the components all rest on them): the series is given up.
    if (weight_identity_deviation() > 1e-2) {
        const char* reason = ma_vanishes_at_a_unit_root(MQ)
                                 ? "THE ESTIMATOR WEIGHTS ARE DEGENERATE: AN MA ROOT OF THE MODEL CANCELS A UNIT ROOT"
                                 : "THE ESTIMATOR WEIGHTS ARE DEGENERATE: THEY DO NOT ADD UP TO THE SERIES";
        end_trial_diversions();
        write_listing("(/,1X,A)", {reason});
        give_up_series(reason);
    }

    // 8, 9. The listing.
    const int L2 = std::max(2 * MQ, 8);
    if (out.full()) list_weight_table(L2);
    else if (out.reduced() || out.no_banners()) list_weight_check(L2);

    // 10. Plot files.
    if (RUNKEYS.PG == 0 && out.full()) {
        if (trend) weight_file("PSITRE.T4", "PSI-WEIGHTS(B,F) TREND-CYCLE", s.PSIEP, L2);
        if (seasonal) weight_file("PSISEAS.T4", "PSI-WEIGHTS(B,F) SEASONAL", s.PSIES, L2);
        if (s.IQUOT > 0 || phic.deg >= 1)
            weight_file("PSICYC.T4", "PSI-WEIGHTS(B,F) TRANSITORY COMPONENT", s.PSIEC, L2);
        if (seasonal) weight_file("PSISA.T4", "PSI-WEIGHTS(B,F) SA SERIES", s.PSIEA, L2);
    }
}

}  // namespace nerfa
