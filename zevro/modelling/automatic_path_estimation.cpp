// The estimation and model-check loop of the automatic modelling path: the
// search with its re-runs, the pass over a model whose coefficients are held
// fixed, the model check, the significance tests of the regression effects
// and the model finally chosen.
#include <algorithm>
#include <cmath>
#include <iterator>

#include <string>

#include "common/record.hpp"
#include "common/units.hpp"
#include "zevro/blocks/model.hpp"
#include "zevro/blocks/outliers.hpp"
#include "zevro/blocks/series.hpp"
#include "zevro/blocks/work_areas.hpp"
#include "zevro/engine/admissible_polynomials.hpp"
#include "zevro/engine/differenced_regression.hpp"
#include "zevro/engine/differencing.hpp"
#include "zevro/engine/estimate_covariance.hpp"
#include "zevro/engine/estimation_listing.hpp"
#include "zevro/engine/gauss_marquardt.hpp"
#include "zevro/engine/likelihood_driver.hpp"
#include "zevro/engine/model_setup.hpp"
#include "zevro/engine/polynomial_algebra.hpp"
#include "zevro/engine/starting_values.hpp"
#include "zevro/files/file_units.hpp"
#include "zevro/files/series_fault.hpp"
#include "zevro/modelling/arma_pruning.hpp"
#include "zevro/modelling/automatic_path_state.hpp"
#include "zevro/modelling/concentrated_regression.hpp"
#include "zevro/modelling/final_model.hpp"
#include "zevro/modelling/initial_estimates.hpp"
#include "zevro/modelling/model_check.hpp"
#include "zevro/modelling/outlier_search.hpp"
#include "zevro/modelling/regressor_pruning.hpp"
#include "zevro/modelling/size_guards.hpp"

namespace zevro::automatic_path {

namespace {

constexpr double kVaFloor = 2.8;

// The result code of the last search; it starts at 0 and keeps its value
// from one series to the next, since a search that is not quiet takes any
// code but -1 as a request to print.
int search_code = 0;

bool levels_filter() { return ESTSWITCH.IFILT == 1 || ESTSWITCH.IFILT == 3; }

// The regression columns changed: the differenced data again and, for the
// filters in levels, the columns without their initial-span part.
void regression_changed(AutomaticPath& p, int mode) {
    difres(p, mode);
    if (MODELDIMS.ICONCE > 0 && levels_filter()) GENREG();
}

// The columns of the innovational outliers rebuilt from the psi-weights of
// the model just estimated: theta(B) / (phi(B) delta(B)).
void rebuild_innovational_outliers(AutomaticPath& p) {
    auto& a = p.a;
    ModelDims& md = MODELDIMS;
    const DiffSpec& ds = DIFFSPEC;
    const Outliers& ol = OUTLIERS;
    SETUP(a.X, 64);
    common::VecRef<double> full_ar = ARMAPOLY.COV.col(1);
    int n = 0;
    CONV(ARMAPOLY.PHIFULL, md.NARDEG + 1, ds.COEF, ds.NDEG + 1, full_ar, n);
    common::VecRef<double> psi = OUTLWORK.WA.ref();
    const int last = md.NZ + ol.NPREDOUT;
    DESRAC(ARMAPOLY.THFULL, md.NMADEG, full_ar, md.NARDEG + ds.NDEG, psi, last - 1);
    for (int k = 1; k <= ol.NOUTL; ++k) {
        if (ol.ITYPE(k).view() != "IO") continue;
        const int col = 1 + md.IMEAN + ol.NREGBEFORE + k;
        for (int t = ol.IOBS(k); t <= last; ++t) REGMAT(t, col) = psi(t - ol.IOBS(k) + 1);
    }
    md.NZEFF = md.NZ;
    const int iroot = md.IROOT;
    md.IROOT = -1;
    int count = 0, mode = 0;
    DIFRES(a.X, a.XMEAN, count, mode);
    if (md.ICONCE > 0 && levels_filter()) GENREG();
    md.IROOT = iroot;
}

// The divisor of the residual variance.
int residual_dof() {
    const ModelDims& md = MODELDIMS;
    if (md.IDENSC == 0) return md.NZEFF - md.NSKIP;
    return checked_variance_divisor(md.NZEFF - ESTSWITCH.NPARM - md.NSKIP - md.ICONCE, md.NZEFF - md.NSKIP,
                                    ESTSWITCH.NPARM, md.ICONCE);
}

// The pass over a model whose coefficients are given and held fixed: one
// filter pass, the concentrated regression, the residual variance.
Stage fixed_parameter_pass(AutomaticPath& p) {
    auto& a = p.a;
    ModelDims& md = MODELDIMS;
    SeriesBlk& sb = SERIESBLK;
    SeriesId& id = SERIESID;
    if (a.IDIF > 0) return Stage::done;
    require_memory();
    if (md.ICONCE > 0 && levels_filter()) {
        require_memory();
        GENREG();
    }
    id.NPREDSAVE = sb.NPRED;
    id.NINITSAVE = md.NINIT;
    id.NREGSAVE = md.NREGCOL;
    const int imean = md.IMEAN, nback = sb.NBACK, interp = md.INTERP;
    sb.NPRED = md.NINIT = md.NREGCOL = md.IMEAN = sb.NBACK = md.INTERP = 0;
    a.NFE = 0;
    VALIN(a.X, a.NFE);
    (void)FRPRED(p.F, a.E, p.S, a.SSQ, a.X, a.VA);
    sb.NPRED = id.NPREDSAVE;
    md.NINIT = id.NINITSAVE;
    md.NREGCOL = id.NREGSAVE;
    md.IMEAN = imean;
    sb.NBACK = nback;
    md.INTERP = interp;

    p.ssq_copy = a.SSQ;
    const int dof = residual_dof();
    p.variance = a.SSQ / dof;
    if (md.ICONCE > 0) {
        CONCEN(a.X, a.E, a.SSQ, 1);
        keep_regression_covariance();
    }
    p.SE = std::sqrt(a.SSQ / dof);
    p.estimated = false;
    return md.ICONCE > 0 ? Stage::results : Stage::results_plain;
}

}  // namespace

// Stage 10: the estimation of the current model, entered at its
// estimation-switch test.
Stage estimation(AutomaticPath& p) {
    auto& a = p.a;
    ModelDims& md = MODELDIMS;
    if (md.IESTIM != 1) return fixed_parameter_pass(p);
    if (p.isame == 1) return Stage::model_check;
    p.ndeg_noted = DIFFSPEC.NDEG;
    p.inic_noted = a.INIC;
    p.d_noted = DIFFSPEC.D;
    p.bd_noted = DIFFSPEC.BD;
    return new_start(p);
}

// Stage 10 from its starting values on (a search whose model the unit-root
// fixing changed starts again here).
Stage new_start(AutomaticPath& p) {
    auto& a = p.a;
    ModelDims& md = MODELDIMS;
    if (a.INIC == 0) {
        int flag = 0;
        ESTIN(a.C0, a.X, a.E, kMaxObs, flag);
        if (flag == 1) {
            a.INIC = 1;
            return Stage::given_start;
        }
    }
    a.INIC = p.inic_noted;
    if (md.ICONCE > 0 && levels_filter()) {
        require_memory();
        GENREG();
    }
    return Stage::search;
}

// Stage 10 from the search on: the search, the rebuilding after it, and the
// checks that run it again or send the path back to the identification.
Stage search(AutomaticPath& p) {
    auto& a = p.a;
    ModelDims& md = MODELDIMS;
    Outliers& ol = OUTLIERS;
    CheckSet& cs = CHECKSET;
    if (md.NREGCOL == 0 && md.NINIT == 0) {
        ESTSWITCH.NPARM = md.NPBP + md.NQBQ;
        md.ICONCE = 0;
    }
    if (full_output()) {
        listing_list({" "});
        listing_list({"ARIMA MODEL ESTIMATION BEGINS "});
    }
    const bool quiet = ol.IOUTNEG == 0 && p.inic0 > 1;
    if (quiet) search_code = kSearchQuiet;
    // The filters in levels build their starting state on the first
    // evaluation of a search only.
    a.NFE = 0;
    MODEL_SEARCH(a.X, a.E, p.iterations, p.F, a.TOL, search_code, a.NFE, a.SSQ, p.SIGMA2, p.SE, p.S);
    if (quiet) FILW(p.corr.ref());
    p.ssq_copy = a.SSQ;
    p.variance = p.SIGMA2;
    p.estimated = true;
    ++cs.IMARQ;
    if (search_code == kSearchModelChanged) {
        md.IREG = ol.NREGBEFORE + ol.NOUTL;
        md.NREGCOL = ol.IMEANOUT + md.IREG;
        return Stage::new_start;
    }
    if (DIFFSPEC.NDEG > p.ndeg_noted) set_differenced_start(p);
    if (ol.NIO > 0) rebuild_innovational_outliers(p);

    int dropped = 0;
    if (p.inic0 > 1) {
        TESTMOD2(a.X, 64, a.E, kMaxObs, dropped);
        if (dropped == 1) return Stage::search;
        if (dropped > 1 && (a.IATIP == 0 || cs.IPASS > 1)) return Stage::search;
    }
    if (a.IATIP > 0 && a.IDIF > 1 && p.inic0 > 1 && cs.IPASS == 1 && dropped > 1) {
        p.va0 = a.VA;
        const double va = std::max(a.VA - AUTOSET.PC * a.VA, kVaFloor);
        if (va != a.VA) listing_format("(/A,1X,F12.3,/)", {"VA CHANGED TO:", va});
        a.VA = va;
        ++p.stage;
        ++cs.IPASS;
        p.DREF = DIFFSPEC.D;
        p.BDREF = DIFFSPEC.BD;
        p.PREF = md.P;
        p.BPREF = md.BP;
        p.QREF = md.Q;
        p.BQREF = md.BQ;
        p.IMEANREF = md.IMEAN;
        p.ref_estimated = false;
        a.INIC = p.inic0;
        if (md.NREGCOL == 0 && md.NINIT == 0) md.ICONCE = 1;
        if (a.IDIF >= 3) return Stage::differencing;
        p.prev_stage = p.stage;
        return Stage::arma_orders;
    }
    if (cs.IPASS == 0 && p.inic0 > 1 && a.IATIP > 0) {
        if (md.ICONCE > 0) CONCEN(a.X, a.E, a.SSQ, 0);
        int flag = 0;
        PASS0(flag, a.X, 64, a.SSQ, a.E, kMaxObs, 0, p.meanflag, a.IDIF);
        if (flag > 0) {
            regression_changed(p, 0);
            return Stage::search;
        }
    }
    return Stage::model_check;
}

// Stage 11: the model check between the passes of the identification.
Stage model_check(AutomaticPath& p) {
    auto& a = p.a;
    if (!(a.IATIP > 0 && a.IDIF > 1 && CHECKSET.IPASS <= 2 && p.inic0 > 1)) return Stage::final_model;
    p.resume = kResumeNone;
    const ModelDims& md = MODELDIMS;
    const int orders[] = {DIFFSPEC.D, DIFFSPEC.BD, md.P, md.BP, md.Q, md.BQ, md.IMEAN};
    const bool same_model = p.isame == 1;
    const bool ref_estimated = p.ref_estimated;
    PASS2(p.iskip, a.XMEAN, p.isame, a.X, p.XREF, 64, a.E, kMaxObs, p.SE, p.SEREF, p.SIGMA2, p.VARREF, a.SSQ,
          p.SSQREF, p.DREF, p.BDREF, p.PREF, p.BPREF, p.QREF, p.BQREF, p.IMEANREF, a.M, a.C0, p.ndiff, p.FCTB,
          p.NEVALREF, p.SSD, p.corr.ref(), kMaxArmaParams, p.covref.ref(), p.LBREF, p.NOUTREF, p.IOBSREF,
          p.IPERREF, p.IYEARREF, p.XWORK, p.F, p.S, a.VA, p.nout0, p.ITYPEREF, kMaxOutliers, p.NIOREF, p.va0,
          p.resume, p.stage, p.inic0, a.NERFA, p.prev_stage, a.NFE, a.IDIF, a.INIC, p.nio0);
    // PASS2 has made the current model the reference, coefficients and orders.
    p.ref_estimated = true;
    const int now[] = {DIFFSPEC.D, DIFFSPEC.BD, md.P, md.BP, md.Q, md.BQ, md.IMEAN};
    const bool switched_back = same_model || !std::equal(std::begin(orders), std::end(orders), std::begin(now));
    if (p.resume == kResumeNone && switched_back && !ref_estimated) {
        // The reference came back with orders that were noted without
        // estimates: its coefficients belong to another model (they need not
        // even be invertible for these orders). The model is estimated,
        // from those values brought into the admissible region, without a
        // further model check.
        listing_format("(/A)", {" THE MODEL IS ESTIMATED AGAIN: ITS REFERENCE COEFFICIENTS BELONG TO ANOTHER MODEL"});
        CONPRE(a.X);
        CHECKSET.IPASS = 3;
        regression_changed(p, 1);
        return Stage::search;
    }
    switch (p.resume) {
    case kResumeOutliers: return Stage::outlier_search;
    case kResumeDifferencing: return Stage::differencing;
    case kResumeArma: return Stage::arma_orders;
    default: return Stage::final_model;
    }
}

// The regression columns that the last quiet pass found to lie in the span
// of the columns before them (a mean under a unit-root AR, an outlier that
// coincides with another regressor): the procedure drops those it chose
// itself (the mean when it identifies the model or tests the mean, a calendar
// set it added after a pretest, an outlier it found), says so in the listing
// and estimates the model again. A column of the user's leaves the model
// singular: the series is refused. True when a column was dropped.
bool drop_undetermined_regressors(AutomaticPath& p) {
    ModelDims& md = MODELDIMS;
    Outliers& ol = OUTLIERS;
    common::Vec<int, 64> flag;
    if (md.NREGCOL + md.NINIT == 0 || undetermined_regression_parameters(flag.ref()) == 0) return false;
    auto left_out = [&](int j) { return flag(md.NINIT + j) == 2; };
    auto note = [](const std::string& what, const std::string& change) {
        listing_format("(/A)", {what});
        listing_format("(A)", {change});
    };
    const std::string singular = "DESIGN MATRIX NOT OF FULL COLUMN RANK: ";
    for (int i = 1; i <= md.NINIT; ++i)
        if (flag(i) == 2)
            refuse_series(singular + "INITIAL MISSING OBSERVATION " + std::to_string(i) +
                          " IS NOT DETERMINED BY THE DATA");
    const int m = md.IMEAN + md.NUSERREG;
    for (int j = md.IMEAN + 1; j <= m; ++j)
        if (left_out(j))
            refuse_series(singular + "REGRESSION VARIABLE " + std::to_string(j - md.IMEAN) +
                          " IS NOT DETERMINED BY THE DATA");
    bool td = false, easter = false;
    for (int j = m + 1; j <= m + md.ITRAD; ++j) td = td || left_out(j);
    if (md.IEAST == 1) easter = left_out(m + md.ITRAD + 1);
    if ((td && md.ITDTEST == 0) || (easter && md.IEATEST == 0))
        refuse_series(singular + "THE " + (td ? "TRADING-DAY" : "EASTER") + " REGRESSORS ARE NOT DETERMINED BY THE DATA");
    // The mean is the procedure's choice when it identifies the model or
    // tests the mean; otherwise it is the user's.
    if (md.IMEAN == 1 && left_out(1) && p.inic0 <= 1 && p.a.IDIF <= 2)
        refuse_series(singular + "THE MEAN IS NOT DETERMINED BY THE DATA");
    const int first_outlier = m + md.ITRAD + std::max(md.IEAST, 0);
    for (int pos = 1; pos <= std::min(ol.NOUTL, AUTOSET.NOUTUSER); ++pos)
        if (left_out(first_outlier + pos))
            refuse_series(singular + "OUTLIER " + std::to_string(pos) + " IS NOT DETERMINED BY THE DATA");

    bool dropped = false;
    // Outliers from the last, so that the positions of those before stay.
    for (int pos = ol.NOUTL; pos > AUTOSET.NOUTUSER; --pos) {
        if (!left_out(first_outlier + pos)) continue;
        common::Record r;
        r.A(" OUTLIER ").A(2, ol.ITYPE(pos).view()).A(" (").I(3, ol.IOBS(pos)).A(") IS NOT DETERMINED BY THE DATA: ");
        note(r.str(), " IT IS REMOVED ");
        remove_outlier(pos);
        dropped = true;
    }
    if (easter) {
        note(" EASTER EFFECT IS NOT DETERMINED BY THE DATA: ", " IEAST CHANGED TO 0 ");
        remove_easter_column();
        dropped = true;
    }
    if (td) {
        note(" TRADING DAY EFFECT IS NOT DETERMINED BY THE DATA: ", " ITRAD CHANGED TO 0 ");
        remove_trading_day_columns();
        dropped = true;
    }
    if (md.IMEAN == 1 && left_out(1)) {
        note(" MEAN IS NOT DETERMINED BY THE DATA: ", " IMEAN CHANGED TO 0 ");
        p.mean_removed = true;
        remove_mean_column();
        dropped = true;
    }
    return dropped;
}

// Stage 12: the significance of the mean and of the calendar regressors,
// then the model finally chosen with its estimates, printed now that the
// output switch is back.
Stage final_model(AutomaticPath& p) {
    auto& a = p.a;
    ModelDims& md = MODELDIMS;
    const bool automatic = p.inic0 > 1;
    auto report = [&] {
        if (!automatic) return;
        md.IOUT = p.saved_iout;
        FINMOD(a.IATIP, a.NPER, a.NYEAR);
        if (OUTLIERS.IOUTNEG == 0) {
            keep_regression_covariance();
            IMPRES(a.X, p.iterations, p.F, a.NFE, a.SSQ, p.SIGMA2, p.SE, p.S, p.corr.ref());
            restore_regression_covariance();
        }
    };
    if (md.ICONCE <= 0) {
        report();
        return Stage::results_plain;
    }
    CONCEN(a.X, a.E, a.SSQ, 0);
    if (drop_undetermined_regressors(p)) {
        // As after the significance pruning: the model is estimated again
        // without the model check, which would bring back the reference
        // model with the columns just dropped.
        CHECKSET.IPASS = 3;
        regression_changed(p, 1);
        return Stage::search;
    }
    const int rsa = a.RSA;
    if (!p.mean_removed && md.IMEAN == 1 && std::fabs(TVALUES(1)) < CHECKSET.TSIG &&
        (rsa == 1 || rsa == 2 || rsa == 5 || rsa == 7)) {
        p.mean_removed = true;
        --md.NREGCOL;
        lower_iconce(1);
        if (full_output()) {
            listing_format("(/A)", {" MEAN IS NOT SIGNIFICANT: "});
            listing_format("(A)", {" IMEAN CHANGED TO 0 "});
        }
        md.IMEAN = 0;
        OUTLIERS.IMEANOUT = 0;
        for (int t = 1; t <= md.NZ + SERIESBLK.NPRED; ++t)
            for (int j = 3; j <= md.NREGCOL + 2; ++j) REGMAT(t, j - 1) = REGMAT(t, j);
        regression_changed(p, 1);
        return Stage::search;
    }
    if (automatic) {
        int flag = 0;
        PASS0(flag, a.X, 64, a.SSQ, a.E, kMaxObs, 1, p.meanflag, a.IDIF);
        if (flag > 0) {
            CHECKSET.IPASS = 3;
            regression_changed(p, 1);
            return Stage::search;
        }
    }
    report();
    return Stage::results;
}

}  // namespace zevro::automatic_path
