// What follows the model finally chosen on the automatic modelling path: the
// regression table and the residuals, the residual diagnostics with the
// re-insertion of a significant mean, the forecast pass with the test of the
// one-step-ahead forecasts of the held-back observations, the full residuals
// and the outlier search over the span that the main search left out.
#include <algorithm>
#include <cmath>
#include <span>
#include <string>
#include <vector>

#include "common/record.hpp"
#include "common/units.hpp"
#include "zevro/blocks/model.hpp"
#include "zevro/blocks/outliers.hpp"
#include "zevro/blocks/series.hpp"
#include "zevro/engine/differencing.hpp"
#include "zevro/engine/estimate_covariance.hpp"
#include "zevro/engine/likelihood_driver.hpp"
#include "zevro/engine/mean_regressor.hpp"
#include "zevro/engine/model_setup.hpp"
#include "zevro/engine/polynomial_algebra.hpp"
#include "zevro/engine/starting_values.hpp"
#include "zevro/files/file_units.hpp"
#include "zevro/files/plot_data_files.hpp"
#include "zevro/files/series_fault.hpp"
#include "zevro/modelling/automatic_path_state.hpp"
#include "zevro/modelling/concentrated_regression.hpp"
#include "zevro/modelling/model_statistics.hpp"
#include "zevro/modelling/residual_diagnostics.hpp"
#include "zevro/modelling/residual_files.hpp"
#include "zevro/modelling/series_table.hpp"
#include "zevro/modelling/size_guards.hpp"

namespace zevro::automatic_path {

namespace {

constexpr int kWorkColumns = 64;

// E(first .. last) in (8F12.4), eight to a record.
void write_residuals(VecRef<const double> E, int first, int last) {
    // Eight to a record in F12.4, a residual too wide for the field with the
    // digits it needs.
    std::vector<std::string> fields;
    for (int i = first; i <= last; ++i) fields.push_back(wide_F(12, 4, E(i)));
    std::vector<common::FmtArg> items(fields.begin(), fields.end());
    if (items.empty()) return;
    common::write_format(common::units().unit(unit::listing), "(8A)",
                         std::span<const common::FmtArg>(items.data(), items.size()));
}

int residual_dof() {
    const ModelDims& md = MODELDIMS;
    if (md.IDENSC == 0) return md.NZEFF - md.NSKIP;
    return checked_variance_divisor(md.NZEFF - ESTSWITCH.NPARM - md.NSKIP - md.ICONCE, md.NZEFF - md.NSKIP,
                                    ESTSWITCH.NPARM, md.ICONCE);
}

// The observation of the k-th missing observation handled as a regressor
// and the position of its indicator among the regression columns: the
// indicators follow the mean in reverse order of the list.
int indicator_position(int k) { return MODELDIMS.IMEAN + (MODELDIMS.NMISSR - k + 1); }

// Sets the indicator entries of the missing observations among the held-back
// observations to value (0 while they are forecast, 1 after).
void held_back_indicators(double value) {
    const ModelDims& md = MODELDIMS;
    if (!(md.IMISSR == 1 && md.INTERP == 2 && SERIESBLK.NBACK > 0)) return;
    for (int k = 1; k <= md.NMISSR; ++k) {
        const int obs = MISSREG.IMISSOBS(k);
        if (obs > md.NZ - SERIESBLK.NBACK) REGMAT(obs, 1 + indicator_position(k)) = value;
    }
}

// The interpolated values of the missing observations handled as regressors.
void interpolated_values(AutomaticPath& p) {
    const ModelDims& md = MODELDIMS;
    const bool logs = ESTSWITCH.LAM == 0;
    // A free-layout record puts no blank between two texts: each heading is
    // one text, so that its columns stand over those of the value rows.
    if (full_output()) {
        listing_format("(/A/)", {"INTERPOLATED VALUES "});
        if (logs) {
            listing_list({"OBS" " INTERPOLATED VALUE" "               " " INTERPOLATED VALUE "});
            listing_list({"   (TRANSFORMED SERIES)" "          " "      (ORIGINAL SERIES)"});
        } else {
            listing_list({"OBS" "  INTERPOLATED VALUE"});
        }
    }
    const int narma = md.NPBP + md.NQBQ;
    for (int k = 1; k <= md.NMISSR; ++k) {
        const int obs = MISSREG.IMISSOBS(k);
        const int pos = indicator_position(k);
        const double v = REGMAT(obs, 1) - p.a.X(narma + pos);
        if (!full_output()) continue;
        if (logs)
            listing_format("(1X,I3,5X,F8.4,12X,F8.4)", {obs, v, std::exp(v)});
        else
            listing_format("(1X,I3,5X,F8.4)", {obs, v});
    }
}

// Whether CHERES computes the statistics of the residuals of the current
// model: it needs at least 2 MQ white-noise residuals and otherwise returns
// leaving ESTSTATS as an earlier model left it.
bool residual_statistics_computed() {
    const ModelDims& md = MODELDIMS;
    return md.NZEFF - md.NSKIP - md.ICONCE >= 2 * DIFFSPEC.MQ;
}

// Stage 13 C and D: the residual diagnostics and, after a search, the mean
// put back into the model when the residuals show it.
Stage diagnostics(AutomaticPath& p) {
    auto& a = p.a;
    ModelDims& md = MODELDIMS;
    // The sum of squares of the final model for the out-of-sample test: the
    // model check may have gone back to the model of an earlier pass after
    // the last search.
    p.ssq_copy = a.SSQ;
    const bool computed = residual_statistics_computed();
    CHERES(a.E, a.NYEAR, kMaxObs, a.VA, p.SE, p.variance, a.SSQ, a.M, p.ndiff, a.IGRBAR, a.IATIP);
    if (!p.estimated) return Stage::forecasts;
    // Too few residuals give no evidence for a mean: the t-value of the
    // residual mean is then that of another model (or another series).
    if (a.IDIF == 2 || p.inic0 <= 1 || p.mean_reinserted || md.IMEAN != 0 || !computed ||
        std::fabs(ESTSTATS.TVM) <= 2.5)
        return Stage::forecasts;
    p.mean_reinserted = true;
    for (int t = 1; t <= md.NZ + SERIESBLK.NPRED; ++t)
        for (int j = md.NREGCOL + 1; j >= 2; --j) REGMAT(t, j + 1) = REGMAT(t, j);
    if (md.NREGCOL == 0 && md.ICONCE == 1) md.ICONCE = 0;
    if (full_output()) {
        listing_format("(/A)", {" MEAN IS SIGNIFICANT: "});
        listing_format("(A/)", {" IMEAN CHANGED TO 1 "});
    }
    CHECKSET.IPASS = 3;
    ++md.NREGCOL;
    md.IMEAN = 1;
    OUTLIERS.IMEANOUT = 1;
    ++md.ICONCE;
    GENMED();
    difres(p, 1);
    if (ESTSWITCH.IFILT == 1 || ESTSWITCH.IFILT == 3) GENREG();
    return Stage::search;
}

}  // namespace

// Stage 13 with concentrated regression parameters: the regression table and
// the white-noise residuals.
Stage results(AutomaticPath& p) {
    auto& a = p.a;
    const ModelDims& md = MODELDIMS;
    // The residual tables are dated from the start of the differenced series
    // of the final model; a path that never went back to the identification
    // of the differencing has not dated it yet.
    set_differenced_start(p);
    if (p.estimated) CONCEN(a.X, a.E, a.SSQ, 2);
    const int col = std::max(md.NRDIM + 1, md.ICONCE + 1);
    if (col + md.ICONCE > kWorkColumns) {
        listing_format("(A)", {"CHECK MEMORY CONSTRAINTS:"});
        listing_format("(A,I2,A,I2)", {"MAX(IR+1,ICONCE+1)+ICONCE=", col + md.ICONCE, " GT  NP=", kWorkColumns});
        refuse_series(memory_constraint_reason("THE STATE AND THE COPY OF THE CONCENTRATED REGRESSION",
                                               "MAX(IR+1,ICONCE+1)+ICONCE", col + md.ICONCE));
    }
    keep_regression_covariance();
    if (full_output()) {
        listing_list({" "});
        listing_list({" "});
        listing_list({" NUMBER OF WHITE NOISE RESIDUALS ", md.NZEFF - md.ICONCE});
        listing_list({" "});
        listing_list({"WHITE NOISE RESIDUALS"});
        listing_list({" "});
        write_residuals(a.E, md.ICONCE + 1, md.NZEFF);
    }
    return diagnostics(p);
}

// Stage 13 without concentrated regression parameters: the interpolated
// values and the residual table.
Stage results_plain(AutomaticPath& p) {
    auto& a = p.a;
    ModelDims& md = MODELDIMS;
    set_differenced_start(p);  // as in results()
    if (md.IMISSR == 1) interpolated_values(p);
    const int nz = md.NZ;
    md.NZ = md.NZEFF;
    if (full_output()) {
        if (md.NREGCOL > 0 && a.FULL == 1) {
            listing_list({" NUMBER OF FULL RESIDUALS ", md.NZEFF - md.ICONCE});
            listing_list({" "});
            listing_list({" FULL RESIDUALS"});
            listing_list({" "});
        } else if (md.NREGCOL == 0) {
            listing_list({" "});
            listing_list({" "});
            listing_list({" NUMBER OF WHITE NOISE RESIDUALS ", md.NZEFF - md.ICONCE});
            listing_list({" WHITE NOISE RESIDUALS"});
            listing_list({" "});
        }
    }
    listing_list({" "});
    if ((full_output() && (md.NINIT == 0 || md.NREGCOL == 0)) || md.NREGCOL > 0 || (a.FULL == 1 && md.NINIT > 0))
        TABLA(a.E, 3, p.diff_year, p.diff_period, 0);
    md.NZ = nz;
    return diagnostics(p);
}

// Stage 14: the forecast pass by the Kalman filter and, for observations
// held back by the driver, the test of the one-step-ahead forecasts.
Stage forecasts(AutomaticPath& p) {
    auto& a = p.a;
    ModelDims& md = MODELDIMS;
    SeriesBlk& sb = SERIESBLK;
    EstSwitch& es = ESTSWITCH;
    if (es.IFILT == 4 && md.IESTIM == 1) md.NZEFF += md.NARDEG;
    sb.NPRED = OUTLIERS.NPREDOUT;
    if (sb.NPRED <= 0) return Stage::full_residuals;
    held_back_indicators(0.0);
    require_memory();
    const bool test = sb.NBACK < 0;
    if (test) {
        md.NZ -= sb.NBACK;
        md.NZEFF -= sb.NBACK;
        sb.NBACK = -sb.NBACK;
    }
    set_state_dimension();
    if (md.IMEAN == 1) GENMED();
    keep_regression_covariance();
    // The forecast pass runs the Kalman filter (the square-root filter when
    // it was asked for). Its columns without their initial-span part are
    // built again whatever the filter of the searches: the mean column was
    // just rebuilt over the forecast periods, and a search that changed the
    // differencing rebuilt it over the observations only.
    if (es.IFILT == 2 || es.IFILT == 4) {
        es.IFILT = 3;
        require_memory();
    }
    if (md.ICONCE > 0) {
        require_memory();
        GENREG();
    }
    const int interp = md.INTERP;
    md.INTERP = 0;
    if (md.ICONCE > 0) {
        const int iconce = md.ICONCE;
        md.ICONCE = 0;
        VALIN(a.X, 0);
        md.ICONCE = iconce;
    } else {
        VALIN(a.X, 0);
    }
    if (test) {
        for (int t = md.NZ - sb.NBACK + 1; t <= md.NZ; ++t) {
            const double v = es.LAM == 1 ? sb.XLEV(t) : std::log(sb.XLEV(t));
            sb.XWORK(t) = REGMAT(t, 1) = v;
        }
    }
    (void)FRPRED(p.F, a.E, p.S, a.SSQ, a.X, p.variance);
    md.INTERP = interp;

    if (test) {
        const int nback = sb.NBACK;
        md.NZ -= nback;
        md.NZEFF -= nback;
        const int neff = md.NZEFF;
        SETUP(a.X, 64);
        // c(B) = phi(B) delta(B); the MA polynomial theta(B) of the model.
        common::Vec<double, 300> c;
        int nc = 0;
        CONV(ARMAPOLY.PHIFULL, md.NARDEG + 1, DIFFSPEC.COEF, DIFFSPEC.NDEG + 1, c, nc);
        const int ncdeg = md.NARDEG + DIFFSPEC.NDEG;
        const auto& theta = ARMAPOLY.THFULL;
        const int narma = md.NPBP + md.NQBQ;
        auto regression = [&](int s) {
            double r = 0;
            for (int j = 1; j <= md.NREGCOL; ++j) r += a.X(narma + j) * REGMAT(s, j + 1);
            return r;
        };
        auto z = [&](int s) { return sb.XWORK(s) - regression(s); };
        if (full_output()) {
            listing_format("(/A/)", {" OUT OF SAMPLE ONE PERIOD AHEAD FORECASTS: "});
            // One text: a free-layout record puts no blank between texts.
            listing_list({"OBS " "     FORECAST " "          ACTUAL   " "        RESIDUAL "});
        }
        double sum = 0, sum2 = 0;
        for (int i = 1; i <= nback; ++i) {
            const int t = md.NZ + i;
            // y(t) = regression(t) + z(t), c(B) z(t) = theta(B) a(t).
            double ar = 0, ma = 0;
            // Before the first observation and the first residual nothing is
            // known: those lags add nothing (a short series held back far).
            for (int k = 1; k <= std::min(ncdeg, t - 1); ++k) ar += c(k + 1) * z(t - k);
            for (int m = 1; m <= std::min(md.NMADEG, neff + i - 1); ++m) ma += theta(m + 1) * a.E(neff + i - m);
            const double f = -ar + ma + regression(t);
            a.E(neff + i) = z(t) + ar - ma;
            const double y = sb.XWORK(t);
            const double e = y - f;
            listing_format("(1X,I3,2X,G16.8,2X,G16.8,2X,G16.8)", {t, f, y, e});
            sum += e;
            sum2 += e * e;
        }
        double vo = sum2 / nback - (sum / nback) * (sum / nback);
        if (vo < 0) vo = 0;
        // The in-sample variance of the white-noise residuals: the first
        // ICONCE entries of E belong to the concentrated regression.
        const int n = neff - md.ICONCE;
        double mean = 0;
        for (int s = md.ICONCE + 1; s <= neff; ++s) mean += a.E(s);
        mean /= n;
        const double vi = p.ssq_copy / n - mean * mean;
        if (full_output()) {
            listing_format("(/A,E10.4)", {"OUT OF SAMPLE VARIANCE IS ", vo});
            listing_format("(/A,E10.4)", {"IN SAMPLE VARIANCE IS ", vi});
            // Without an in-sample variance the ratio is not defined.
            if (vi > 0) listing_format("(/A,I3,A,I3,A,F10.3)", {"F(", nback, ",", neff, ") IS ", vo / vi});
        }
        md.NZ += nback;
        md.NZEFF += nback;
        sb.NBACK = 0;
    }
    held_back_indicators(1.0);
    return Stage::full_residuals;
}

// Stage 15: the residuals with the regression effects not concentrated out.
Stage full_residuals(AutomaticPath& p) {
    auto& a = p.a;
    ModelDims& md = MODELDIMS;
    SeriesBlk& sb = SERIESBLK;
    if (md.ICONCE <= 0) return Stage::span_search;
    require_memory();
    const bool listed = full_output() && a.FULL == 1;
    if (listed) {
        listing_list({" "});
        listing_list({"FULL RESIDUALS "});
        listing_list({"  "});
    }
    const int nback = sb.NBACK, npred = sb.NPRED, iconce = md.ICONCE;
    sb.NBACK = sb.NPRED = md.ICONCE = 0;
    // The filters in levels start from the series less the regression effect
    // of the estimates (the last state built may be that of a search with the
    // regression concentrated, when no forecast pass came between).
    if (ESTSWITCH.IFILT == 1 || ESTSWITCH.IFILT == 3) VALIN(a.X, 0);
    (void)FRPRED(p.F, a.E, p.S, a.SSQ, a.X, p.variance);
    sb.NBACK = nback;
    sb.NPRED = npred;
    md.ICONCE = iconce;
    const int nz = md.NZ;
    md.NZ = md.NZEFF;
    p.SE = std::sqrt(a.SSQ / residual_dof());
    if (listed) {
        TABLA(a.E, 3, p.diff_year, p.diff_period, 0);
        STURES(a.E, a.NYEAR, kMaxObs, a.VA, p.SE);
    }
    md.NZ = nz;
    if (a.FULL == 1) ESFICH1(a.E, kMaxObs);
    return Stage::span_search;
}

// Stage 16: the outlier search over the span that the main search left out
// (the last observations, or the held-back ones with the ARMA parameters
// fixed), and its epilogue when the search returns through stage 8.
Stage span_search(AutomaticPath& p) {
    auto& a = p.a;
    ModelDims& md = MODELDIMS;
    Outliers& ol = OUTLIERS;
    OutlOpts& oo = OUTLOPTS;
    const int narma = md.NPBP + md.NQBQ;
    switch (p.span) {
    case SpanSearch::none: return Stage::done;
    case SpanSearch::planned: {
        if (md.ICONCE == 0) md.ICONCE = 1;
        p.span_nout = ol.NOUTL;
        p.span_nio = ol.NIO;
        for (int k = 1; k <= ol.NOUTL; ++k) {
            p.span_iobs(k) = ol.IOBS(k);
            p.span_itype(k) = ol.ITYPE(k);
            p.span_iper(k) = ol.IPER(k);
            p.span_iyear(k) = ol.IYEAR(k);
        }
        for (int i = 1; i <= narma + md.NREGCOL; ++i) p.span_x(i) = a.X(i);
        // The outliers of the model stay as ordinary regressors in front of
        // the columns that the search adds.
        p.span_nregbefore = ol.NREGBEFORE;
        p.span_noutuser = AUTOSET.NOUTUSER;
        ol.NREGBEFORE += ol.NOUTL;
        AUTOSET.NOUTUSER = 0;
        ol.NOUTL = ol.NIO = 0;
        if (p.span_held_back) {
            p.span = SpanSearch::held_back;
            FixedPars& fx = FIXEDPARS;
            fx.NFIXED = static_cast<std::int16_t>(narma);
            for (int i = 1; i <= narma; ++i) {
                fx.IFIX(i) = 1;
                fx.XFIX(i) = a.X(i);
            }
            a.IMVX = 1;
            oo.INT1 = p.span_first;
        } else {
            p.span = SpanSearch::last_observations;
            oo.INT1 = oo.INT2 + 1;
            oo.INT2 = md.NZ;
        }
        listing_format("(/A)", {"RESULTS OF THE SEARCH FOR OUTLIERS "});
        listing_format("(A,1X,I3,A,I3,A)", {"IN THE SPAN (", oo.INT1, ", ", oo.INT2, ")"});
        return Stage::outlier_search;
    }
    case SpanSearch::last_observations: {
        const int found = ol.NOUTL;
        md.NREGCOL -= found;
        md.IREG -= found;
        lower_iconce(found);
        ol.NREGBEFORE = p.span_nregbefore;
        AUTOSET.NOUTUSER = p.span_noutuser;
        ol.NOUTL = p.span_nout;
        ol.NIO = p.span_nio;
        for (int i = 1; i <= narma + md.NREGCOL; ++i) a.X(i) = p.span_x(i);
        for (int k = 1; k <= p.span_nout; ++k) {
            ol.IOBS(k) = p.span_iobs(k);
            ol.ITYPE(k) = p.span_itype(k);
            ol.IPER(k) = p.span_iper(k);
            ol.IYEAR(k) = p.span_iyear(k);
        }
        return Stage::done;
    }
    case SpanSearch::held_back: {
        const int found = ol.NOUTL;
        int found_io = 0;
        for (int i = 1; i <= narma + md.NREGCOL - found; ++i) a.X(i) = p.span_x(i);
        for (int k = found; k >= 1; --k) {
            if (ol.ITYPE(k).view() == "IO") ++found_io;
            ol.IOBS(p.span_nout + k) = ol.IOBS(k);
            ol.ITYPE(p.span_nout + k) = ol.ITYPE(k);
            ol.IPER(p.span_nout + k) = ol.IPER(k);
            ol.IYEAR(p.span_nout + k) = ol.IYEAR(k);
        }
        for (int k = 1; k <= p.span_nout; ++k) {
            ol.IOBS(k) = p.span_iobs(k);
            ol.ITYPE(k) = p.span_itype(k);
            ol.IPER(k) = p.span_iper(k);
            ol.IYEAR(k) = p.span_iyear(k);
        }
        ol.NREGBEFORE = p.span_nregbefore;
        AUTOSET.NOUTUSER = p.span_noutuser;
        ol.NOUTL = p.span_nout + found;
        ol.NIO = p.span_nio + found_io;
        return Stage::done;
    }
    }
    return Stage::done;
}

}  // namespace zevro::automatic_path
