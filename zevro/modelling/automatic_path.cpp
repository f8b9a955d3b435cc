// The automatic modelling path of a series without skipped observations:
// NOMISS, its loop over the stages, the steps the stages share, and the
// stages from the pretests to the starting values.
#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "common/free_write.hpp"
#include "common/record.hpp"
#include "common/units.hpp"
#include "zevro/blocks/model.hpp"
#include "zevro/blocks/outliers.hpp"
#include "zevro/blocks/series.hpp"
#include "zevro/blocks/work_areas.hpp"
#include "zevro/engine/differenced_regression.hpp"
#include "zevro/engine/differencing.hpp"
#include "zevro/engine/mean_regressor.hpp"
#include "zevro/files/file_units.hpp"
#include "zevro/files/plot_data_files.hpp"
#include "zevro/files/series_fault.hpp"
#include "zevro/modelling/arma_identification.hpp"
#include "zevro/modelling/autocorrelations.hpp"
#include "zevro/modelling/automatic_path_state.hpp"
#include "zevro/modelling/character_plot.hpp"
#include "zevro/modelling/default_model_check.hpp"
#include "zevro/modelling/differencing_identification.hpp"
#include "zevro/modelling/log_level_test.hpp"
#include "zevro/modelling/model_statistics.hpp"
#include "zevro/modelling/modelling_paths.hpp"
#include "zevro/modelling/outlier_search.hpp"
#include "zevro/modelling/partial_autocorrelations.hpp"
#include "zevro/modelling/series_table.hpp"
#include "zevro/modelling/size_guards.hpp"
#include "zevro/modelling/working_logs.hpp"

namespace zevro {

namespace automatic_path {

namespace {

constexpr int kSaveColumn = 64;         // REGMAT column that keeps column 1 while outliers are taken out
constexpr int kDifferencedAcfFile = 36;  // GRNAME code of DAUTOT.T2
constexpr int kPlotUnit = 8;

void too_few_for_outlier_detection() {
    listing_format("(/A)", {" TOO FEW OBSERVATIONS FOR"});
    listing_format("(A)", {" AUTOMATIC OUTLIER DETECTION."});
    listing_format("(A)", {" IATIP CHANGED TO 0."});
}

// The log/level decision and the calendar and mean pretests with no fixed
// parameter in force.
void log_level_test(AutomaticPath& p) {
    auto& a = p.a;
    TESTLTE(a.X, 64, a.E, kMaxObs, p.logtest, a.IDIF, a.IATIP);
    OUTLIERS.IMEANOUT = MODELDIMS.IMEAN;
}

bool airline_model() {
    const ModelDims& md = MODELDIMS;
    const DiffSpec& ds = DIFFSPEC;
    if (md.P != 0 || md.BP != 0 || md.Q != 1 || ds.D != 1) return false;
    if (ds.MQ == 1) return md.BQ == 0 && ds.BD == 0;
    return md.BQ == 1 && ds.BD == 1;
}

bool model_differs_from_previous_pass(const AutomaticPath& p) {
    const ModelDims& md = MODELDIMS;
    const DiffSpec& ds = DIFFSPEC;
    return ds.D != p.DREF || ds.BD != p.BDREF || md.P != p.PREF || md.BP != p.BPREF || md.Q != p.QREF ||
           md.BQ != p.BQREF || md.IMEAN != p.IMEANREF;
}

// The default differencing D = BD = 1 of a fall-back, with the differencing
// polynomial, the state dimension and the mean column rebuilt for it.
void default_differencing(int bd) {
    DiffSpec& ds = DIFFSPEC;
    ds.D = 1;
    ds.BD = bd;
    ds.NDEG = ds.D + ds.BD * ds.MQ;
    set_state_dimension();
    if (MODELDIMS.IMEAN == 1) GENMED();
}

// The plot-data file DAUTOT.T2 of the autocorrelations of the differenced
// series; a differenced series of zeros has none, and the file no lag.
void write_differenced_acf_file(int m) {
    if (autocorrelations_undefined()) m = 0;
    open_plot_file(kDifferencedAcfFile, kPlotUnit);
    auto& out = common::units().unit(kPlotUnit);
    common::write_format(out, "(I4/I3/I3/A/A/I3)",
                         {m, MODELDIMS.NZ, 1, SERIESID.STITLE.view(), "ACF OF DIFFERENCED SERIES", DIFFSPEC.MQ});
    const auto r = corr_column(kCorrAcf);
    for (int k = 1; k <= m; ++k) common::write_format(out, "(F18.9)", {r(k)});
    CLOSEDEV(kPlotUnit);
}

}  // namespace

void listing(std::string_view line) { common::units().write_line(unit::listing, line); }

void listing_format(std::string_view fmt, std::initializer_list<common::FmtArg> items) {
    common::write_format(common::units().unit(unit::listing), fmt, items);
}

void listing_list(std::initializer_list<common::FmtArg> items) {
    common::write_list(common::units().unit(unit::listing), items);
}

bool full_output() { return MODELDIMS.IOUT == 1; }

void set_state_dimension() {
    ModelDims& md = MODELDIMS;
    md.NRDIM = std::max(DIFFSPEC.NDEG + md.NARDEG, md.NMADEG + 1);
    md.NSTATE = md.NRDIM + md.NXSTATE;
    FIUNI();
}

int difres(AutomaticPath& p, int mode) {
    MODELDIMS.NZEFF = MODELDIMS.NZ;
    DIFRES(p.a.X, p.a.XMEAN, p.ndiff, mode);
    return mode;
}

void lower_iconce(int n) { lower_concentrated(n); }

void drop_outliers_found(AutomaticPath& p) {
    ModelDims& md = MODELDIMS;
    Outliers& ol = OUTLIERS;
    const int found = ol.NOUTL - p.nout0;
    md.NREGCOL -= found;
    md.IREG -= found;
    lower_iconce(found);
    ol.NOUTL = p.nout0;
    ol.NIO = p.nio0;
}

void set_differenced_start(AutomaticPath& p) {
    const DiffSpec& ds = DIFFSPEC;
    p.diff_year = p.a.NYEAR;
    p.diff_period = p.a.NPER;
    if (ds.NDEG == 0) return;
    p.diff_period += ds.BD * ds.MQ + ds.D;
    while (p.diff_period > ds.MQ) {
        p.diff_period -= ds.MQ;
        ++p.diff_year;
    }
}

namespace {
int regression_copy_column() { return std::max(MODELDIMS.NRDIM + 1, MODELDIMS.ICONCE + 1); }
}  // namespace

void keep_regression_covariance() {
    const int n = MODELDIMS.ICONCE;
    const int a = regression_copy_column();
    for (int j = 1; j <= n; ++j)
        for (int i = 1; i <= n; ++i) WORKMAT(i, a + j) = WORKMAT(i, j);
}

void restore_regression_covariance() {
    const int n = MODELDIMS.ICONCE;
    const int a = regression_copy_column();
    for (int j = 1; j <= n; ++j)
        for (int i = 1; i <= n; ++i) WORKMAT(i, j) = WORKMAT(i, a + j);
}

// Whether the differenced regression of the pretests, the series, its
// regressors and a mean, each with its differenced copy, fits the 64 columns
// of the work arrays; when not, the size check lists the sizes.
bool memory_fits_with_mean() {
    ModelDims& md = MODELDIMS;
    if (2 + 2 * (1 + md.IREG) <= 64) return true;
    const int imean = md.IMEAN;
    md.IMEAN = 1;
    int flag = 0;
    CHEMEM(flag);
    md.IMEAN = imean;
    return flag == 0;
}

// Stage 1: the log/level test and the calendar pretests.
Stage pretests(AutomaticPath& p) {
    auto& a = p.a;
    ModelDims& md = MODELDIMS;
    EstSwitch& es = ESTSWITCH;
    if (!(md.IEATEST == 1 || es.LAM == -1 || md.ITDTEST > 0 || (a.INIC >= 2 && a.IDIF >= 2)))
        return Stage::start_identification;
    // The pretests fit the regression with a mean column in front of the
    // regressors; a series whose regressors (one per missing value among
    // them) leave no room for it in the work arrays is refused here, as the
    // size checks refuse it later.
    if (!memory_fits_with_mean()) refuse_for_memory();
    const auto nfixed = FIXEDPARS.NFIXED;
    FIXEDPARS.NFIXED = 0;
    if (es.LAM == -1) TESTLOG(a.X, 64, a.E, kMaxObs, a.NYEAR, a.NPER, a.NERFA);
    const bool undecided = es.LAM == -1;
    log_level_test(p);
    if (undecided) {
        if (es.LAM == 0) {
            const int nback = SERIESBLK.NBACK;
            TRLOG(nback < 0 ? md.NZ - nback : md.NZ);
            if (full_output()) {
                listing_format("(/A)", {"TRANSFORMED SERIES (LOGARITHMS OF THE DATA) "});
                TABLA(SERIESBLK.XWORK, 3, a.NYEAR, a.NPER, 0);
            }
        } else if (full_output()) {
            listing_format("(/A)", {"SERIES IS NOT TRANSFORMED "});
        }
    }
    FIXEDPARS.NFIXED = nfixed;
    return Stage::start_identification;
}

// Stage 2: the start of the automatic identification. The output switch is
// lowered to 2 until the final model, so that the routines of the
// identification print none of their detail.
Stage start_identification(AutomaticPath& p) {
    auto& a = p.a;
    ModelDims& md = MODELDIMS;
    if (!(a.IDIF >= 2 && a.INIC >= 2)) return Stage::differencing;
    p.logtest = 1;
    if (full_output()) {
        listing_list({" "});
        listing_list({" AUTOMATIC MODEL IDENTIFICATION BEGINS"});
    }
    p.saved_iout = md.IOUT;
    if (OUTLIERS.IOUTNEG == 0) md.IOUT = 2;
    if (a.IATIP <= 0) return Stage::differencing;
    COMATIP(a.IATIP, a.IMVX);
    if (a.IATIP == 0) {
        too_few_for_outlier_detection();
        listing_format("(A)", {" DEFAULT MODEL USED."});
        OUTLIERS.NOUTL = OUTLIERS.NIO = 0;
        p.nout0 = p.nio0 = 0;
        return Stage::differencing;
    }
    p.stage = 0;
    return Stage::outlier_search;
}

// Takes the mean out of the regression model: the columns after it move one
// place to the left over the whole span with the forecasts.
void remove_mean_column() {
    ModelDims& md = MODELDIMS;
    for (int t = 1; t <= md.NZ + OUTLIERS.NPREDOUT; ++t)
        for (int j = 3; j <= md.NREGCOL + 1; ++j) REGMAT(t, j - 1) = REGMAT(t, j);
    --md.NREGCOL;
    md.IMEAN = 0;
    lower_iconce(1);
}

// Stage 3: the identification of the differencing orders, on the series
// freed of the outliers of the model.
Stage differencing(AutomaticPath& p) {
    auto& a = p.a;
    ModelDims& md = MODELDIMS;
    DiffSpec& ds = DIFFSPEC;
    Outliers& ol = OUTLIERS;
    const bool freed = a.IDIF > 0 && a.IDIF != 2 && a.IATIP > 0 && p.stage <= 2;
    if (freed) {
        const int narma = md.NPBP + md.NQBQ;
        for (int j = 1; j <= md.NREGCOL; ++j) a.RG(j) = a.X(narma + j);
        a.IMVX = p.imvx0;
        const int before = ol.NREGBEFORE + ol.IMEANOUT;
        for (int t = 1; t <= md.NZ; ++t) {
            REGMAT(t, kSaveColumn) = REGMAT(t, 1);
            double v = REGMAT(t, 1);
            for (int k = 1; k <= ol.NOUTL; ++k) v -= a.X(narma + before + k) * REGMAT(t, 1 + before + k);
            REGMAT(t, 1) = SERIESBLK.XWORK(t) = SERIESBLK.XLEV(t) = v;
        }
        if (ds.NDEG < ds.MQ + 2 && md.IMEAN == 1 && (ol.NOUTL > 0 || p.stage != 2)) remove_mean_column();
    }

    if (a.IDIF == 2) {
        md.NZEFF = md.NZ;
    } else if (a.IDIF > 0) {
        int flag = 0;
        COMESPD(flag, a.IDIF);
        if (flag == 1) {
            listing_format("(/A)", {" TOO FEW OBSERVATIONS FOR"});
            listing_format("(A)", {" AUTOMATIC IDENTIFICATION OF"});
            listing_format("(A)", {" THE DIFFERENCING ORDERS."});
            listing_format("(A)", {" IDIF CHANGED TO 2 USING DEFAULT VALUES."});
            default_differencing(1);
            a.IDIF = 2;
        } else {
            const bool imissr = md.IMISSR == 1;
            if (imissr) md.IMISSR = 0;
            bool identify = true;
            if (p.stage == 1) {
                ds.D = ds.BD = ds.NDEG = 0;
            } else if (p.stage == 2 && (ol.NOUTL == 0 || (ds.BD > 0 && ds.D >= 2))) {
                identify = false;
            }
            if (identify) {
                // The identification decides the mean itself and takes every
                // regression column it finds for one other than the mean. A
                // mean column left in (the outlier search was switched off for
                // a short series, so the series was not freed) would stay as a
                // second mean beside the one it may add, and the regression
                // becomes singular.
                if (md.IMEAN == 1) remove_mean_column();
                const double ubp = AUTOSET.UBP;
                AUTOSET.UBP = 1.0;
                ESPDIF(a.X, 64, a.E, kMaxObs, a.IGRBAR, a.IDIF, a.IMVX);
                AUTOSET.UBP = ubp;
            }
            set_state_dimension();
            if (imissr) md.IMISSR = 1;
            md.NZEFF = md.NZ;
            if (a.IDIF == 1) return Stage::done;
        }
    }

    if (freed) {
        for (int t = 1; t <= md.NZ; ++t)
            REGMAT(t, 1) = SERIESBLK.XWORK(t) = SERIESBLK.XLEV(t) = REGMAT(t, kSaveColumn);
        if (CHECKSET.IPASS == 1 && (ds.D != p.d_noted || ds.BD != p.bd_noted)) drop_outliers_found(p);
    }
    if (a.IMVX == 2) a.IMVX = 0;
    if (a.IMVX == 3) a.IMVX = 1;
    if (difres(p, 0) == -1 && p.inic0 >= 2 && a.IDIF >= 2 && ol.NOUTL > p.nout0 && p.stage <= 2) {
        drop_outliers_found(p);
        difres(p, 0);
        a.VA = p.va0;
    }
    if (full_output() && md.IMEAN > 0)
        listing_format("(/2X,A,G11.5,/)",
                       {ds.NDEG > 0 ? "MEAN OF DIFFERENCED SERIES " : "MEAN OF SERIES ", a.XMEAN});
    set_differenced_start(p);
    if (ds.NDEG != 0 && full_output() && md.NINIT == 0) {
        listing_list({ESTSWITCH.LAM != 0 ? "DIFFERENCED SERIES" : "DIFFERENCED TRANSFORMED SERIES"});
        TABLA(a.E, 3, p.diff_year, p.diff_period, 1);
    }
    return Stage::outlier_feasibility;
}

// Stage 4: whether the series is long enough for the outlier search.
Stage outlier_feasibility(AutomaticPath& p) {
    auto& a = p.a;
    ModelDims& md = MODELDIMS;
    Outliers& ol = OUTLIERS;
    p.prev_stage = p.stage;
    p.stage = 1;
    if (a.IATIP > 0) {
        COMATIP(a.IATIP, a.IMVX);
        if (a.IATIP == 0) {
            too_few_for_outlier_detection();
            md.NREGCOL -= ol.NOUTL;
            md.IREG -= ol.NOUTL;
            lower_iconce(ol.NOUTL);
            ol.NOUTL = ol.NIO = 0;
            p.nout0 = p.nio0 = 0;
            difres(p, 0);
        }
    }
    return Stage::arma_orders;
}

// Stage 5: the identification of the ARMA orders.
Stage arma_orders(AutomaticPath& p) {
    auto& a = p.a;
    DiffSpec& ds = DIFFSPEC;
    if (!(a.IDIF >= 2 && a.INIC >= 2)) return Stage::size_checks;
    if (ds.D == p.d_noted && ds.BD == p.bd_noted && p.prev_stage == 2 && OUTLIERS.NOUTL == 0)
        return Stage::size_checks;

    int flag = 0;
    COMESPA(flag, a.INIC);
    while (flag == 1) {
        --a.INIC;
        listing_format("(/A)", {" TOO FEW OBSERVATIONS FOR"});
        listing_format("(A)", {" AUTOMATIC MODEL IDENTIFICATION."});
        if (a.INIC > 1) {
            listing_format("(A,I3)", {" INIC CHANGED TO ", a.INIC});
            flag = 0;
            COMESPA(flag, a.INIC);
            continue;
        }
        a.INIC = 0;
        listing_format("(A,I3)", {" INIC CHANGED TO ", 0});
        listing_format("(A)", {" DEFAULT MODEL USED."});
        default_differencing(ds.MQ > 1 ? 1 : ds.BD);
        difres(p, 0);
        return Stage::size_checks;
    }

    EstSwitch& es = ESTSWITCH;
    const int ifilt = es.IFILT;
    es.IFILT = 2;
    const double ubp = AUTOSET.UBP;
    AUTOSET.UBP = 1.0;
    int memory = 0;
    ESPAUT(a.X, 64, a.E, kMaxObs, a.INIC, memory);
    AUTOSET.UBP = ubp;
    if (p.prev_stage == 1 && a.IATIP == 0) {
        TESTMOD1(a.X, 64, a.E, kMaxObs);
        if (!airline_model()) {
            const auto nfixed = FIXEDPARS.NFIXED;
            FIXEDPARS.NFIXED = 0;
            log_level_test(p);
            FIXEDPARS.NFIXED = nfixed;
        }
    }
    es.IFILT = ifilt;
    if (memory == 1) refuse_for_memory();

    if (CHECKSET.IPASS > 0 && a.IATIP > 0 && p.prev_stage <= 2 && model_differs_from_previous_pass(p)) {
        drop_outliers_found(p);
    } else if (CHECKSET.IPASS == 1 && a.IATIP > 0) {
        p.isame = 1;
        return Stage::estimation;
    }
    difres(p, 0);
    set_state_dimension();
    return Stage::size_checks;
}

// Stage 6: whether the series can carry the model at all.
Stage size_checks(AutomaticPath&) {
    const ModelDims& md = MODELDIMS;
    if (md.NZ - (std::max(DIFFSPEC.NDEG + md.NARDEG, md.NMADEG) + md.ICONCE) <= 0) {
        listing_format("(/A)", {" TOO FEW OBSERVATIONS FOR ZEVRO: "});
        listing_format("(A)", {" CHECK INPUT FILE."});
        refuse_series("TOO FEW OBSERVATIONS FOR ZEVRO: " + std::to_string(md.NZ) + " OBSERVATIONS; THE MODEL NEEDS AT LEAST " +
                      std::to_string(std::max(DIFFSPEC.NDEG + md.NARDEG, md.NMADEG) + md.ICONCE + 1));
    }
    require_memory();
    return Stage::outlier_search;
}

// Stage 7: the outlier search with the model as it stands, by the fast
// recursion, with tolerance 0.001 and the unit-root bound at 1.
Stage outlier_search(AutomaticPath& p) {
    auto& a = p.a;
    ModelDims& md = MODELDIMS;
    EstSwitch& es = ESTSWITCH;
    Outliers& ol = OUTLIERS;
    const int narma = md.NPBP + md.NQBQ;
    if (narma == 0) md.IESTIM = 0;
    if (ol.NOUTL == 0 && a.IATIP <= 0) {
        ol.IMEANOUT = md.IMEAN;
        return Stage::autocorrelations;
    }
    const int iconce = md.ICONCE;
    const int ifilt = es.IFILT;
    es.IFILT = 2;
    es.NPARM = narma - md.NINIT;
    const int iatip = a.IATIP;
    for (int k = ol.NOUTL + 1; k <= kMaxOutliers; ++k) ol.IOBS(k) = 0;
    md.ICONCE = md.NREGCOL + md.NINIT;
    const double tol = a.TOL;
    a.TOL = 0.001;
    const double ubp = AUTOSET.UBP;
    AUTOSET.UBP = 1.0;
    int memory = 0;
    ATIP(a.X, a.XMEAN, a.C0, a.E, kMaxObs, 64, a.VA, a.IMVX, a.M, a.NFE, a.SSQ, a.TOL, memory, a.NYEAR, a.IATIP);
    AUTOSET.UBP = ubp;
    a.IATIP = iatip;
    a.TOL = tol;
    if (iconce == 0)
        md.ICONCE = 0;
    else if (md.ICONCE == 0)
        md.ICONCE = iconce;
    es.IFILT = ifilt;
    es.NPARM = md.NPBP + md.NQBQ + md.NREGCOL - md.ICONCE;
    if (memory == 1) refuse_for_memory();
    a.NFE = 0;
    difres(p, 0);
    return Stage::autocorrelations;
}

// Stage 8: a complex unit-root pair found by the differencing identification
// becomes two AR parameters; the autocorrelations of the differenced series.
Stage autocorrelations(AutomaticPath& p) {
    auto& a = p.a;
    ModelDims& md = MODELDIMS;
    if (p.span == SpanSearch::last_observations || p.span == SpanSearch::held_back) return Stage::span_search;
    if (UNITROOT.IPAIR == 1) {
        UNITROOT.IPAIR = 0;
        // The orders are raised before the regression is estimated again, so
        // that its estimates land behind the two new AR entries.
        md.P += 2;
        md.NARDEG += 2;
        md.NPBP += 2;
        ESTSWITCH.NPARM = md.NPBP + md.NQBQ;
        difres(p, 1);
        ESTSWITCH.INCON = 1;
        set_state_dimension();
    }
    if (md.IROOT == 2) {
        ESTFLAGS.IURFIX = 1;
        md.IROOT = 1;
    }
    if (a.M >= p.ndiff) a.M -= p.ndiff / 4;
    int iq = 0, ipr = 1;
    AUTCOR(a.M, a.C0, iq, a.E, a.X, p.ndiff, ipr);
    if (md.IGRAPH == 1) write_differenced_acf_file(a.M);
    if (a.IGRBAR == 1) AUTGR(a.M, 1, kCorrAcf, kCorrAcfSe);
    int mode = 0;
    PARCOR(a.M, a.C0, mode, 0);
    if (a.IGRBAR == 1) AUTGR(a.M, 1, kCorrPacf, kCorrPacfSe);
    return Stage::starting_values;
}

// Stage 9: the starting values: computed at the estimation (INIC 0) or the
// given ones (INIC 1).
Stage starting_values(AutomaticPath& p) {
    auto& a = p.a;
    if (a.INIC >= 2) a.INIC = 0;
    if (a.INIC == 0) {
        int flag = 0;
        COMESTI(flag);
        if (flag == 1) a.INIC = 1;
    }
    return given_start(p);
}

Stage given_start(AutomaticPath& p) {
    auto& a = p.a;
    ModelDims& md = MODELDIMS;
    if (a.INIC == 1) {
        int k = 0;
        for (int i = 1; i <= md.P; ++i) a.X(++k) = a.PHI0(i);
        for (int i = 1; i <= md.BP; ++i) a.X(++k) = a.BPHI0(i);
        for (int i = 1; i <= md.Q; ++i) a.X(++k) = a.TH0(i);
        for (int i = 1; i <= md.BQ; ++i) a.X(++k) = a.BTH0(i);
        for (int j = 1; j <= md.NREGCOL; ++j) a.X(++k) = a.RG(j);
    }
    if (md.NREGCOL == 0 && md.NINIT == 0) {
        ESTSWITCH.NPARM = md.NPBP + md.NQBQ;
        md.ICONCE = 0;
    }
    return Stage::estimation;
}

}  // namespace automatic_path

// NOMISS: entry settings, the plan of the span search, then the stages until
// one returns to the driver.
void NOMISS(VecRef<double> X, double& XMEAN, int& NYEAR, int& NPER, int& M, double& C0, VecRef<double> E, int,
            int, double& VA, int& IATIP, int& IMVX, int& IDIF, int& IGRBAR, int& INIC, int& NFE, double& SSQ,
            VecRef<double> PHI0, VecRef<double> BPHI0, VecRef<double> TH0, VecRef<double> BTH0,
            VecRef<double> RG, int&, double& TOL, int& NPRED, int& FULL, int& NERFA, int& RSA) {
    using namespace automatic_path;
    AutomaticPath p(PathArgs{X, XMEAN, NYEAR, NPER, M, C0, E, VA, IATIP, IMVX, IDIF, IGRBAR, INIC, NFE, SSQ,
                             PHI0, BPHI0, TH0, BTH0, RG, TOL, FULL, NERFA, RSA});
    ModelDims& md = MODELDIMS;
    Outliers& ol = OUTLIERS;
    OutlOpts& oo = OUTLOPTS;
    const int nback = SERIESBLK.NBACK;

    ol.IMEANOUT = md.IMEAN;
    ol.NPREDOUT = NPRED;
    SERIESID.NINITSAVE = md.NINIT;
    CHECKSET.IMARQ = 0;
    CHECKSET.IPASS = 0;
    ESTFLAGS.IURFIX = 0;
    p.nout0 = ol.NOUTL;
    p.nio0 = ol.NIO;
    p.inic0 = INIC;
    p.imvx0 = IMVX;
    p.d_noted = DIFFSPEC.D;
    p.bd_noted = DIFFSPEC.BD;
    p.va0 = VA;
    p.saved_iout = md.IOUT;
    p.FCTB = NERFA > 0 ? AUTOSET.FCT : 1.0;

    const int held_back = nback < 0 ? -nback : 0;
    if (oo.INT2 >= 0 && NERFA > 0) {
        oo.INT2 = md.NZEFF + held_back;
    } else if (IATIP == 1 && nback < 0 && oo.INT2 > md.NZEFF) {
        p.span = SpanSearch::planned;
        p.span_held_back = true;
        p.span_first = md.NZEFF + 1;
    } else if (oo.INT2 <= 0 && IATIP == 1) {
        oo.INT2 = md.NZEFF + oo.INT2 + held_back;
        p.span = SpanSearch::planned;
    }

    Stage s = Stage::pretests;
    while (s != Stage::done) {
        switch (s) {
        case Stage::pretests: s = pretests(p); break;
        case Stage::start_identification: s = start_identification(p); break;
        case Stage::differencing: s = differencing(p); break;
        case Stage::outlier_feasibility: s = outlier_feasibility(p); break;
        case Stage::arma_orders: s = arma_orders(p); break;
        case Stage::size_checks: s = size_checks(p); break;
        case Stage::outlier_search: s = outlier_search(p); break;
        case Stage::autocorrelations: s = autocorrelations(p); break;
        case Stage::starting_values: s = starting_values(p); break;
        case Stage::given_start: s = given_start(p); break;
        case Stage::estimation: s = estimation(p); break;
        case Stage::new_start: s = new_start(p); break;
        case Stage::search: s = search(p); break;
        case Stage::model_check: s = model_check(p); break;
        case Stage::final_model: s = final_model(p); break;
        case Stage::results: s = results(p); break;
        case Stage::results_plain: s = results_plain(p); break;
        case Stage::forecasts: s = forecasts(p); break;
        case Stage::full_residuals: s = full_residuals(p); break;
        case Stage::span_search: s = span_search(p); break;
        case Stage::done: break;
        }
    }
}

}  // namespace zevro
