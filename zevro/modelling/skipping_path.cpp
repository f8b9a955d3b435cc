#include <algorithm>
#include <cmath>
#include <string_view>

#include "common/f32.hpp"
#include "common/free_write.hpp"
#include "common/record.hpp"
#include "common/units.hpp"
#include "zevro/blocks/model.hpp"
#include "zevro/blocks/outliers.hpp"
#include "zevro/blocks/series.hpp"
#include "zevro/blocks/work_areas.hpp"
#include "zevro/engine/differenced_regression.hpp"
#include "zevro/engine/differencing.hpp"
#include "zevro/engine/gauss_marquardt.hpp"
#include "zevro/engine/likelihood_driver.hpp"
#include "zevro/engine/model_setup.hpp"
#include "zevro/engine/polynomial_algebra.hpp"
#include "zevro/engine/starting_values.hpp"
#include "zevro/files/file_units.hpp"
#include "zevro/files/plot_data_files.hpp"
#include "zevro/modelling/autocorrelations.hpp"
#include "zevro/modelling/character_plot.hpp"
#include "zevro/modelling/concentrated_regression.hpp"
#include "zevro/modelling/modelling_paths.hpp"
#include "zevro/modelling/moment_estimates.hpp"
#include "zevro/modelling/outlier_search.hpp"
#include "zevro/modelling/partial_autocorrelations.hpp"
#include "zevro/modelling/residual_diagnostics.hpp"
#include "zevro/modelling/residual_files.hpp"
#include "zevro/modelling/series_table.hpp"
#include "zevro/modelling/size_guards.hpp"
#include "zevro/modelling/skipped_interpolation.hpp"

namespace zevro {

namespace {

// The residual plot-data files and the correlations of the squared residuals.
void residual_files(VecRef<double> E) { ESFICH1(E, kMaxObs); }

constexpr double kMissing = kMissingValue;

void listing(std::string_view line) { common::units().write_line(unit::listing, line); }

void free_record(std::initializer_list<common::FmtArg> items) { listing(common::list_directed(items)); }

void format(std::string_view fmt, std::initializer_list<common::FmtArg> items) {
    common::write_format(common::units().unit(unit::listing), fmt, items);
}

bool full_listing() { return MODELDIMS.IOUT == 1; }

// The product phi(B) delta(B) and the psi-weights of the innovational
// outliers' regressors.
common::Vec<double, 300> ar_times_differencing;
common::Vec<double, kMaxRows + 1> psi_weights;

// X(1 .. npq) := the given coefficients: regular AR, seasonal AR, regular MA,
// seasonal MA.
void given_coefficients(VecRef<double> X, VecRef<double> PHI0, VecRef<double> BPHI0, VecRef<double> TH0,
                        VecRef<double> BTH0) {
    const ModelDims& md = MODELDIMS;
    int i = 0;
    for (int j = 1; j <= md.P; ++j) X(++i) = PHI0(j);
    for (int j = 1; j <= md.BP; ++j) X(++i) = BPHI0(j);
    for (int j = 1; j <= md.Q; ++j) X(++i) = TH0(j);
    for (int j = 1; j <= md.BQ; ++j) X(++i) = BTH0(j);
}

// The start of the differenced series: BD*MQ + D periods after the start of
// the series.
void differenced_start(int NPER, int NYEAR, int& period, int& year) {
    const DiffSpec& ds = DIFFSPEC;
    period = NPER;
    year = NYEAR;
    if (ds.NDEG <= 0) return;
    period += ds.BD * ds.MQ + ds.D;
    while (period > ds.MQ) {
        period -= ds.MQ;
        ++year;
    }
}

// Keeps the covariance of the concentrated estimates (WORKMAT rows and
// columns 1 .. k) beside itself, in columns c0 + 1 .. c0 + k, where the output
// passes of the filters take it from.
void save_regression_covariance() {
    const ModelDims& md = MODELDIMS;
    const int k = md.ICONCE;
    const int c0 = std::max(md.NSTATE + 1, k + 1);
    for (int j = 1; j <= k; ++j)
        for (int i = 1; i <= k; ++i) WORKMAT(i, c0 + j) = WORKMAT(i, j);
}

// The residuals E(1 .. NZEFF - NSKIP) spread over the time axis of the
// differenced series, -99999 at the skipped observations.
void spread_residuals(VecRef<double> E) {
    const ModelDims& md = MODELDIMS;
    const int d = DIFFSPEC.NDEG;
    int c = md.NSKIP;
    for (int t = md.NZEFF; t >= 1; --t) {
        if (REGMAT(d + t, 1) != kMissing) {
            E(t) = E(t - c);
        } else {
            E(t) = kMissing;
            --c;
        }
    }
}

// TABLA of E over the differenced span (NZ set to NZEFF for the call).
void table_of_residuals(VecRef<double> E, int decimals, int NPER, int NYEAR) {
    ModelDims& md = MODELDIMS;
    int period = 0, year = 0;
    differenced_start(NPER, NYEAR, period, year);
    const int nz = md.NZ;
    md.NZ = md.NZEFF;
    TABLA(E, decimals, year, period, 0);
    md.NZ = nz;
}

// After the unit-root fixing raised the differencing degree d: the counts of
// the regression and of the missing observations rebuilt from REGMAT column 1.
// A missing observation inside the new initial span becomes an initial missing
// observation, the others stay skipped. SKIPLIST follows the new initial-
// missing map, so that the filters take the effect of the right observations
// off the innovations.
void rebuild_missing_counts(int& nmiss) {
    ModelDims& md = MODELDIMS;
    MissReg& mr = MISSREG;
    const int d = DIFFSPEC.NDEG;
    md.IREG = OUTLIERS.NREGBEFORE + OUTLIERS.NOUTL;
    md.NREGCOL = OUTLIERS.IMEANOUT + md.IREG;
    md.NSKIP = 0;
    md.NINIT = 0;
    for (int t = 1; t <= md.NZ; ++t) {
        SERIESBLK.XWORK(t) = REGMAT(t, 1);
        if (REGMAT(t, 1) == kMissing) {
            if (t > d) {
                mr.IMISSOBS(t) = ++md.NSKIP;
            } else {
                mr.IMISSMAP(t) = ++md.NINIT;
                mr.IMISSOBS(t) = 0;
                SKIPLIST(md.NINIT) = t;
            }
        } else {
            mr.IMISSOBS(t) = 0;
            if (t <= d) mr.IMISSMAP(t) = 0;
        }
    }
    for (int t = 1; t <= d; ++t) SERIESID.IMISSMAPCOPY(t) = mr.IMISSMAP(t);
    nmiss = md.NSKIP + md.NINIT;
    md.ICONCE = md.NREGCOL + md.NINIT;
    ESTSWITCH.NPARM = md.NPBP + md.NQBQ;
    if (nmiss == 0) {
        md.IMISSR = 0;
        md.NMISSR = 0;
        mr.IMISSMAP(1) = 0;
    }
}

// The regressors of the innovational outliers for the estimated model: from
// its observation t0 on, the psi-weights of theta(B) / (phi(B) delta(B)).
void rebuild_innovational_outliers(VecRef<double> X) {
    const ModelDims& md = MODELDIMS;
    const Outliers& ol = OUTLIERS;
    const int pstar = md.NARDEG, d = DIFFSPEC.NDEG;
    const int last = md.NZ + ol.NPREDOUT;
    SETUP(X, kMaxCols);
    int nc = 0;
    CONV(ARMAPOLY.PHIFULL.ref(), pstar + 1, DIFFSPEC.COEF.ref(), d + 1, ar_times_differencing.ref(), nc);
    DESRAC(ARMAPOLY.THFULL.ref(), md.NMADEG, ar_times_differencing.ref(), pstar + d, psi_weights.ref(), last - 1);
    for (int j = 1; j <= ol.NOUTL; ++j) {
        if (ol.ITYPE(j).view() != "IO") continue;
        const int t0 = ol.IOBS(j);
        const int c = ol.NREGBEFORE + ol.IMEANOUT + 1 + j;
        for (int t = t0; t <= last; ++t) REGMAT(t, c) = psi_weights(t - t0 + 1);
    }
}

// The series of a cumulated series (AGGR 1) back from its sums: the working
// series and the regression columns differenced once and moved up a row, so
// that NZ is one less.
void undo_cumulation() {
    ModelDims& md = MODELDIMS;
    const int nreg = md.NREGCOL, nm = md.NINIT;
    const int m = md.NZ + SERIESBLK.NPRED;
    auto each_column = [&](auto&& f) {
        f(1);
        for (int c = 2; c <= nreg + 1; ++c) f(c);
        for (int c = nreg + nm + 2; c <= 2 * nreg + nm + 1; ++c) f(c);
    };
    each_column([&](int c) {
        for (int t = m; t >= 2; --t) REGMAT(t, c) -= REGMAT(t - 1, c);
        for (int t = 1; t <= m - 1; ++t) REGMAT(t, c) = REGMAT(t + 1, c);
    });
    md.NZ -= 1;
}

}  // namespace

// The stages of the path: the size checks, the outlier search, the sample
// statistics of the differenced series, the starting values, the search
// (repeated after a unit-root fix added a difference), the concentrated
// regression and the residual diagnostics, the forecasts, the interpolation
// and the undoing of a cumulation. Symbols: d the differencing degree, s the
// extra states, k = ICONCE the concentrated parameters, nm = NINIT the
// initial missing observations, npq the ARMA parameters.
void MISS(VecRef<double> X, int& M, double& V0, VecRef<double> E, VecRef<double> RG, int& INIC, double& VA,
          int& NPER, int& NYEAR, int& IATIP, int& NPRED, int& IMVX, int& IGRBAR, int& NFE, double& SSQ,
          VecRef<double> PHI0, VecRef<double> BPHI0, VecRef<double> TH0, VecRef<double> BTH0, int& /*report*/,
          int& nmiss, double& TOL, int& FULL, int& /*NERFA*/) {
    ModelDims& md = MODELDIMS;
    DiffSpec& ds = DIFFSPEC;
    SeriesBlk& sb = SERIESBLK;
    SeriesId& id = SERIESID;
    const int s = md.NXSTATE;
    const bool estimated = md.IESTIM == 1;

    double xmean = 0.0;
    int n = 0;
    double F = 0.0, S = 0.0, variance = 0.0, deviation = 0.0;
    int iterations = 0;
    // Never -1: the search lists its iterations at full listing.
    int code = 0;

    // 1. The observations needed: a span for the starting state and the
    // statistics, plus one per parameter.
    ESTFLAGS.IURFIX = 0;
    const int mq = ds.MQ;
    const int t0 = s > 0 ? (mq == 12 ? 2 * mq : 3 * mq) : (mq == 12 ? 3 * mq : 4 * mq);
    const int need = t0 + md.NINIT + ESTSWITCH.NPARM + md.ICONCE;
    if (md.NZ - need <= 0) {
        listing("");
        listing(" TOO FEW OBSERVATIONS TO");
        listing(" ESTIMATE MODEL PARAMETERS.");
        listing(" MINIMUM NUMBER OF OBSERVATIONS");
        format("(A,I3,/)", {" REQUIRED IS ", need + 1});
        return;
    }

    // 2. The length of the differenced series and its present values.
    // With extra states the span starts after max(s, d) observations; the
    // skipped observations before it do not count.
    int skip_aggregated = 0;
    auto aggregated_counts = [&]() {
        const int nd = std::max(s + 1, ds.NDEG + 1);
        md.NZEFF = md.NZ - (nd - 1);
        skip_aggregated = md.NSKIP;
        for (int t = 1; t <= nd - 1; ++t)
            if (MISSREG.IMISSOBS(t) != 0) --skip_aggregated;
        n = md.NZEFF - skip_aggregated;
    };
    if (s > 0) {
        aggregated_counts();
    } else {
        md.NZEFF = md.NZ;
        int mode = 2;
        DIFRES(X, xmean, n, mode);
    }

    // 3. Lags of the sample autocorrelations: enough for the moment estimates
    // of the model, fewer than the present values.
    const int kmin = std::max(md.NARDEG + md.NMADEG, 2 * md.NMADEG - 1);
    if (INIC == 0 && M < kmin) M = kmin;
    if (M >= n) M -= n / 4;
    if (M < kmin) INIC = 1;

    // 4. The outlier search needs a margin of observations beyond the model.
    if (IATIP > 0 && (md.NZ <= need + (10 * md.NZ) / 100 || M < kmin)) {
        IATIP = 0;
        listing("");
        listing(" TOO FEW OBSERVATIONS FOR");
        listing(" AUTOMATIC OUTLIER DETECTION.");
        listing(" IATIP CHANGED TO 0.");
    }

    // 5. The initial missing observations, whose values are parameters.
    int j = 0;
    for (int t = 1; t <= ds.NDEG; ++t) {
        id.IMISSMAPCOPY(t) = MISSREG.IMISSMAP(t);
        if (MISSREG.IMISSMAP(t) > 0) SKIPLIST(++j) = t;
    }
    id.NINITSAVE = md.NINIT;
    OUTLIERS.IMEANOUT = md.IMEAN;
    OUTLIERS.NPREDOUT = NPRED;

    // 6. The outlier search (it also sets up the user's outliers).
    if (OUTLIERS.NOUTL > 0 || IATIP > 0) {
        const double tol = TOL;
        TOL = common::f32(0.001);
        int status = 0;
        ATIP(X, xmean, V0, E, kMaxObs, kMaxCols, VA, IMVX, M, NFE, SSQ, TOL, status, NYEAR, IATIP);
        TOL = tol;
        if (status == 1) return;
        md.NZEFF = md.NZ;
        NFE = 0;
    }

    // 7.
    require_memory();

    // 8.-11. Without extra states: the differenced series and its sample
    // statistics, then the starting values and the search; again after the
    // unit-root fixing added a difference.
    for (;;) {
        if (s == 0) {
            // 9. The differenced series.
            md.NZEFF = md.NZ;
            int mode = 1;
            DIFRES(X, xmean, n, mode);
            const int d = ds.NDEG;
            if (full_listing() && md.IMEAN > 0)
                format("(/,2X,A,G11.5,/)", {d > 0 ? "MEAN OF DIFFERENCED SERIES " : "MEAN OF SERIES ", xmean});
            if (d > 0 && md.NINIT == 0 && full_listing()) {
                int period = 0, year = 0;
                differenced_start(NPER, NYEAR, period, year);
                free_record({ESTSWITCH.LAM == 0 ? "DIFFERENCED TRANSFORMED SERIES" : "DIFFERENCED SERIES"});
                TABLA(sb.XLEV, 2, year, period, 1);
            }
            bool statistics = true;
            if (n < md.NZEFF / 4) {
                if (full_listing()) {
                    listing("");
                    format("(2X,A)", {"TOO FEW DATA TO COMPUTE SAMPLE"});
                    format("(2X,A)", {"AUTOCORRELATIONS AND PARTIAL "});
                    format("(2X,A)", {"AUTOCORRELATIONS. DEFAULT "});
                    format("(2X,A,/)", {"VALUES USED "});
                }
                if (estimated) {
                    INIC = 1;
                    statistics = false;
                }
            }
            if (!estimated) {
                md.NZEFF = md.NZ - d;
                given_coefficients(X, PHI0, BPHI0, TH0, BTH0);
                const int npq = md.NPBP + md.NQBQ;
                if (md.NREGCOL > 0 && md.ICONCE == 0)
                    for (int i = 1; i <= md.NREGCOL; ++i) X(npq + i) = RG(i);
            } else if (statistics) {
                require_memory();
                int iq = 0, ipr = 1;
                AUTCOR(M, V0, iq, E, X, n, ipr);
                if (IGRBAR == 1) AUTGR(M, 1, 2, 3);
                int pmode = -2;
                PARCOR(M, V0, pmode, n);
                if (IGRBAR == 1) AUTGR(M, 1, 5, 6);
            }
        }

        // 10. Starting values; the unit-root fixing is armed once per series.
        if (md.IROOT == 2) {
            ESTFLAGS.IURFIX = 1;
            md.IROOT = 1;
        }
        // The filter passes count the skipped observations of the span only,
        // with fixed coefficients as well.
        if (s > 0) md.NSKIP = skip_aggregated;
        if (!estimated) break;
        if (INIC == 0) {
            int ifail = 0;
            ESTINM(V0, X, ifail);
        } else {
            given_coefficients(X, PHI0, BPHI0, TH0, BTH0);
        }

        // 11. The estimation.
        if (full_listing()) {
            listing(" ");
            free_record({"ARIMA MODEL ESTIMATION BEGINS "});
        }
        const int ifilt = ESTSWITCH.IFILT;
        if ((ifilt == 3 || ifilt == 1) && md.ICONCE > 0) {
            require_memory();
            GENREG();
        }
        if (s > 0) md.NSKIP = skip_aggregated;
        MODEL_SEARCH(X, E, iterations, F, TOL, code, NFE, SSQ, variance, deviation, S);
        if (code != kSearchModelChanged) break;
        rebuild_missing_counts(nmiss);
        // With extra states there is no differencing stage; the counts of the
        // span follow the new degree.
        if (s > 0) aggregated_counts();
    }

    if (estimated) {
        // 12. The results of the estimation.
        const int ifilt = ESTSWITCH.IFILT;
        if (OUTLIERS.NIO > 0) {
            rebuild_innovational_outliers(X);
            if ((ifilt == 3 || ifilt == 1) && md.ICONCE > 0) GENREG();
        }
        if (md.ICONCE > 0) {
            CONCEN(X, E, SSQ, 1);
            save_regression_covariance();
            id.NINITSAVE = md.NINIT;
            md.NINIT = 0;
        }
        const int d = ds.NDEG;
        const int nm = md.NINIT;
        if (nm > 0 && full_listing())
            for (int t = 1; t <= d; ++t) {
                const int c = MISSREG.IMISSMAP(t);
                if (c <= 0) continue;
                free_record({"INITIAL ESTIMATED VALUE I= ", t});
                const double x = X(ESTSWITCH.NPARM - nm + c);
                free_record({ESTSWITCH.LAM == 0 ? std::exp(x) : x});
            }

        const int k = md.ICONCE;
        const int nw = md.NZEFF - md.NSKIP - k;
        if (k > 0) {
            if (full_listing()) {
                listing(" ");
                listing(" ");
                free_record({" NUMBER OF WHITE NOISE RESIDUALS ", nw});
                listing(" ");
                free_record({"WHITE NOISE RESIDUALS"});
                listing(" ");
                for (int i = 1; i <= nw; i += 8) {
                    common::Record rec;
                    for (int l = i; l <= std::min(nw, i + 7); ++l) rec.A(wide_F(12, 4, E(k + l)));
                    listing(rec.str());
                }
            }
        } else {
            if (full_listing() && (nm > 0 || md.NREGCOL > 0)) {
                if (FULL == 1) {
                    free_record({" NUMBER OF FULL RESIDUALS ", nw});
                    listing(" ");
                    free_record({" FULL RESIDUALS"});
                    listing(" ");
                    listing(" ");
                }
            } else {
                listing(" ");
                listing(" ");
                free_record({" NUMBER OF WHITE NOISE RESIDUALS ", nw});
                free_record({" WHITE NOISE RESIDUALS"});
                listing(" ");
            }
            listing(" ");
            // The residuals on the time axis of the differenced series, for
            // the table and the plot-data files only.
            static common::Vec<double, kMaxObs> kept;
            const int ne = std::min(md.NZEFF, kMaxObs);
            for (int t = 1; t <= ne; ++t) kept(t) = E(t);
            spread_residuals(E);
            if (full_listing()) table_of_residuals(E, 3, NPER, NYEAR);
            if (md.NREGCOL > 0 || (nm > 0 && FULL == 1)) residual_files(E);
            for (int t = 1; t <= ne; ++t) E(t) = kept(t);
        }
        CHERES(E, NYEAR, kMaxObs, VA, deviation, variance, SSQ, M, n, IGRBAR, IATIP);
    } else if (ESTSWITCH.IFILT == 3 || ESTSWITCH.IFILT == 1) {
        // 13. Fixed coefficients: one likelihood pass for the residuals and
        // the concentrated regression; no diagnostics.
        require_memory();
        GENREG();
        const int interp = md.INTERP, imean = md.IMEAN, nback = sb.NBACK;
        id.NPREDSAVE = sb.NPRED;
        id.NREGSAVE = md.NREGCOL;
        id.NINITSAVE = md.NINIT;
        md.NREGCOL = md.INTERP = md.IMEAN = md.NINIT = sb.NBACK = sb.NPRED = 0;
        VALIN(X, 0);
        (void)FRPRED(F, E, S, SSQ, X, VA);
        md.NREGCOL = id.NREGSAVE;
        md.INTERP = interp;
        md.IMEAN = imean;
        md.NINIT = id.NINITSAVE;
        sb.NBACK = nback;
        sb.NPRED = id.NPREDSAVE;
        if (md.ICONCE > 0) {
            // The given coefficients were not searched for: the residual
            // variance of the concentrated estimates takes no degree of
            // freedom off for them.
            const int npar = ESTSWITCH.NPARM;
            ESTSWITCH.NPARM = 0;
            CONCEN(X, E, SSQ, 1);
            ESTSWITCH.NPARM = npar;
            save_regression_covariance();
            // As after an estimation: CONCEN has put the estimates of the
            // initial missing observations into the series, so the forecast
            // and interpolation passes take them as known values.
            id.NINITSAVE = md.NINIT;
            md.NINIT = 0;
            if (full_listing() && FULL == 1) {
                listing(" ");
                free_record({"FULL RESIDUALS "});
                free_record({"  "});
            }
            spread_residuals(E);
            if (full_listing() && FULL == 1) table_of_residuals(E, 3, NPER, NYEAR);
            if (FULL == 1) residual_files(E);
        }
    }

    // 14. Forecasts, with the innovation variance of the estimation.
    const double SSQ0 = SSQ;
    if (NPRED > 0) {
        bool extended = false;
        if (sb.NBACK < 0) {
            md.NZ -= sb.NBACK;
            md.NZEFF -= sb.NBACK;
            sb.NBACK = -sb.NBACK;
            extended = true;
        }
        const int interp = md.INTERP;
        md.INTERP = 0;
        const int k = md.ICONCE;
        // Only the concentrated case rebuilds the starting state: with nothing
        // concentrated VALIN(X, 0) would reset the values of the initial
        // missing observations that the search estimated.
        if (k > 0) {
            md.ICONCE = 0;
            VALIN(X, 0);
            md.ICONCE = k;
        }
        double v = SSQ0 / skipping_residual_divisor();
        (void)FRPRED(F, E, S, SSQ, X, v);
        if (k > 0) save_regression_covariance();
        md.INTERP = interp;
        if (extended) {
            md.NZ -= sb.NBACK;
            md.NZEFF -= sb.NBACK;
            sb.NBACK = 0;
        }
    }

    // 15. The skipped observations.
    if (md.INTERP == 1 && interpolate_skipped(X, E, F, S, SSQ, VA, SSQ0, nmiss)) return;

    // 16. A cumulated series back to its values; the full residuals.
    if (OUTLIERS.ICUMUL == -1) undo_cumulation();
    if (md.ICONCE > 0 && estimated) {
        if (full_listing() && FULL == 1) {
            listing(" ");
            free_record({"FULL RESIDUALS "});
            free_record({"  "});
        }
        const int nback = sb.NBACK, k = md.ICONCE, interp = md.INTERP, npred = sb.NPRED;
        sb.NBACK = md.ICONCE = md.INTERP = sb.NPRED = 0;
        VALIN(X, 0);
        (void)FRPRED(F, E, S, SSQ, X, VA);
        sb.NBACK = nback;
        md.ICONCE = k;
        md.INTERP = interp;
        sb.NPRED = npred;
        if (full_listing() && FULL == 1) table_of_residuals(E, 2, NPER, NYEAR);
        if (FULL == 1) residual_files(E);
    }
}

}  // namespace zevro
