#include "zevro/modelling/outlier_search.hpp"

#include <algorithm>
#include <cmath>

#include "common/free_write.hpp"
#include "common/record.hpp"
#include "common/units.hpp"
#include "zevro/blocks/model.hpp"
#include "zevro/blocks/outliers.hpp"
#include "zevro/blocks/series.hpp"
#include "zevro/engine/admissibility.hpp"
#include "zevro/engine/differenced_regression.hpp"
#include "zevro/engine/differencing.hpp"
#include "zevro/engine/gauss_marquardt.hpp"
#include "zevro/engine/likelihood_driver.hpp"
#include "zevro/engine/starting_values.hpp"
#include "zevro/modelling/autocorrelations.hpp"
#include "zevro/modelling/concentrated_regression.hpp"
#include "zevro/modelling/initial_estimates.hpp"
#include "zevro/modelling/moment_estimates.hpp"
#include "zevro/modelling/outlier_statistics.hpp"
#include "zevro/modelling/partial_autocorrelations.hpp"
#include "zevro/modelling/size_guards.hpp"

namespace zevro {

namespace {

constexpr int kListing = 7;
constexpr int kMaxRegColumns = 30;   // regression columns the search may fill
constexpr int kMaxSearches = 32;     // forward searches after which an addition stops the search
constexpr int kMaxEstimateCalls = 4; // calls of the estimation in a row that may run out of iterations

void listing(std::string_view line) { common::units().write_line(kListing, line); }

enum class Exit { report, no_fit_initial, no_fit_estimate, no_convergence };

// One call of the search: the arguments, the switches saved on entry and the
// flags of the pass loop.
class OutlierSearch {
public:
    OutlierSearch(common::VecRef<double> X, double& XMEAN, double& C0, common::VecRef<double> E, int NE, int NX,
                  double& VA, int& NEVAL, double& SSQ, double& TOL, int& IERR, int imvx)
        : X_(X), XMEAN_(XMEAN), C0_(C0), E_(E), NE_(NE), NX_(NX), VA_(VA), NEVAL_(NEVAL), SSQ_(SSQ), TOL_(TOL),
          IERR_(IERR), imvx_(imvx) {}

    void enter();
    Exit run();
    void leave(Exit how, int NYEAR);
    int imvx() const { return imvx_; }

private:
    void prepare_pass();
    bool initial_estimates();
    bool estimate(Exit& failure);
    bool in_search_deletion(bool& cycle);
    void forward_search(OutlierCandidate& c, bool& appended, bool& column_limit);
    void add(const OutlierCandidate& c);
    bool final_deletion();
    int least_significant() const;
    void remove(int k, bool track);
    void report(int NYEAR) const;

    common::VecRef<double> X_;
    double& XMEAN_;
    double& C0_;
    common::VecRef<double> E_;
    int NE_, NX_;
    double& VA_;
    int& NEVAL_;
    double& SSQ_;
    double& TOL_;
    int& IERR_;
    int imvx_;

    // Switches and counts saved on entry.
    int ifilt0_ = 0, incon0_ = 0, iroot0_ = 0, idensc0_ = 0, nback0_ = 0, npred0_ = 0;
    int nmiss_ = 0;  // skipped plus initial missing observations
    int d_ = 0;      // degree of the differencing polynomial on entry (the span of the map)

    common::Vec<int, kMaxInitial> span_;  // initial-span map m(1 .. d)
    common::Vec<double, 64> tval_;        // t-values of the regression parameters of the last pass
    double sigma_ = 0, sumsq_ = 0;        // scale of the statistics; sum of squares (omit-one scale)
    int npresent_ = 0;                    // present residuals behind the scale
    int nrows_ = 0;                       // complete differenced rows of DIFRES
    int admissible_fail_ = 0;             // 1 when the initial ARMA estimates are not admissible

    int added_ = 0;     // an outlier was added in the previous pass
    int removed_ = 0;   // the last deletion step removed an outlier
    int fallback_ = 1;  // the ARMA estimates were replaced by the backup
    int nremoved_ = 0;  // removals of the in-search deletion
    int npass_ = 0;     // forward searches done
    int mode_ = 0;      // 0 forward search, 2 final deletion
    bool io_built_ = false;
};

void OutlierSearch::enter() {
    ModelDims& md = MODELDIMS;
    ifilt0_ = ESTSWITCH.IFILT;
    incon0_ = ESTSWITCH.INCON;
    iroot0_ = md.IROOT;
    idensc0_ = md.IDENSC;
    md.IDENSC = 1;
    OUTLIERS.IMEANOUT = md.IMEAN;
    OUTLIERS.NPREDOUT = SERIESBLK.NPRED;
    nback0_ = SERIESBLK.NBACK;
    npred0_ = SERIESBLK.NPRED;
    IERR_ = 0;
    nmiss_ = md.NSKIP + md.NINIT;
    d_ = DIFFSPEC.NDEG;

    if (md.IMISSR == 1) {
        for (int k = 1; k <= md.NMISSR; ++k)
            if (const int o = MISSREG.IMISSOBS(k); o <= d_) span_(o) = 1;
    } else if (nmiss_ > 0) {
        for (int i = 1; i <= d_; ++i) span_(i) = MISSREG.IMISSMAP(i);
        if (md.NREGCOL == 0) md.ICONCE = 0;
    }

    if (VA_ == 1.0) {
        VA_ = 3.5;
        if (md.IOUT == 1) common::write_list(common::units().unit(kListing), {"VA HAS BEEN CHANGED TO ", VA_});
    }
}

// P1 .. P3: the differenced data of the current regression columns.
void OutlierSearch::prepare_pass() {
    ModelDims& md = MODELDIMS;
    md.NZEFF = md.NZ;
    // The degree as it stands now: a unit-root fixing in an earlier pass may
    // have added a difference.
    if (DIFFSPEC.NDEG == 0 && md.NREGCOL > 0) {
        const int rows = md.NZ + SERIESBLK.NPRED;
        for (int c = 2; c <= md.NREGCOL + 1; ++c)
            for (int t = 1; t <= rows; ++t) REGMAT(t, c + md.NREGCOL + 1) = REGMAT(t, c);
    }
    if (fallback_ == 0 && (nmiss_ == 0 || npass_ > 0))
        md.IROOT = -1;
    else if (fallback_ == 1)
        md.IROOT = 0;
    int mode = 0;
    DIFRES(X_, XMEAN_, nrows_, mode);
}

// P4: initial ARMA estimates and their admissibility. False when the model
// does not fit the work arrays.
bool OutlierSearch::initial_estimates() {
    ModelDims& md = MODELDIMS;
    if (removed_ == 1) {
        admissible_fail_ = 0;
        fallback_ = 0;
        return true;
    }
    int status = 0;
    if (nmiss_ == 0) {
        ESTIN(C0_, X_, E_, NE_, status);
    } else {
        for (int i = 1; i <= d_; ++i) MISSREG.IMISSMAP(i) = span_(i);
        int lags = std::max(md.NARDEG + md.NMADEG, 2 * md.NMADEG - 1);
        int iq = 0, ipr = 0, pmode = -3;
        AUTCOR(lags, C0_, iq, E_, X_, nrows_, ipr);
        PARCOR(lags, C0_, pmode, nrows_);
        ESTINM(C0_, X_, status);
        int flag = 0;
        CHEMEM(flag);
        if (flag == 1) return false;
        const int npred = SERIESBLK.NPRED;
        SERIESBLK.NPRED = OUTLIERS.NPREDOUT;
        GENREG();
        SERIESBLK.NPRED = npred;
        NEVAL_ = 0;
    }
    FIUT(X_);
    admissible_fail_ = ARMAPOLY.IADMIS;
    fallback_ = 0;
    if (imvx_ != 1 && admissible_fail_ == 1 && npass_ > 0) {
        const int npar = md.NPBP + md.NQBQ;
        for (int i = 1; i <= npar; ++i) X_(i) = ATIPSTATE.XBACKUP(i);
        admissible_fail_ = 0;
        fallback_ = 1;
    }
    return true;
}

// P5 and P6: the evaluation or estimation of the pass and the t-values of
// the regression parameters. False when the search must end (failure says
// how).
bool OutlierSearch::estimate(Exit& failure) {
    ModelDims& md = MODELDIMS;
    bool ran = false, evaluated = true;
    if (!(md.NREGCOL == 0 && admissible_fail_ == 0 && imvx_ != 1)) {
        int flag = 0;
        CHEMEM(flag);
        if (flag == 1) {
            failure = Exit::no_fit_estimate;
            return false;
        }
        ran = true;
        if (removed_ == 1 || (admissible_fail_ == 0 && imvx_ != 1)) {
            // Only an evaluation at the current parameters. With the
            // regression concentrated the columns are out of sight as in a
            // search, which also tells the filters in levels where the
            // columns without their initial-span part stand; the starting
            // state is built in that view.
            const int nregcol = md.NREGCOL, interp = md.INTERP;
            if (md.ICONCE > 0) {
                SERIESID.NREGSAVE = nregcol;
                md.NREGCOL = md.INTERP = 0;
                SERIESBLK.NBACK = SERIESBLK.NPRED = 0;
            }
            VALIN(X_, 0);
            double F = 0, S = 0, W = 0;
            evaluated = FRPRED(F, E_, S, SSQ_, X_, W);
            md.NREGCOL = nregcol;
            md.INTERP = interp;
            SERIESBLK.NBACK = nback0_;
            SERIESBLK.NPRED = npred0_;
        } else {
            int code = -1, iterations = 0;
            double F = 0, variance = 0, deviation = 0, s = 0;
            md.IROOT = -1;
            md.NRDIM = std::max(md.NARDEG + DIFFSPEC.NDEG, md.NMADEG + 1);
            md.NSTATE = md.NRDIM + md.NXSTATE;
            FIUNI();
            for (int calls = 1;; ++calls) {
                OUTLIER_ESTIMATOR(X_, E_, iterations, F, TOL_, code, NEVAL_, SSQ_, variance, deviation, s);
                if (code != 3) break;
                // Out of iterations: least squares with a looser tolerance.
                code = -1;
                ESTSWITCH.INCON = 1;
                TOL_ *= 10.0;
                if (calls == kMaxEstimateCalls) {
                    failure = Exit::no_convergence;
                    return false;
                }
            }
            if (code == 1) {
                if (md.IOUT == 1) listing("FAILURE IN OUTLIER DETECTION");
                if (imvx_ == 1) {
                    imvx_ = 0;
                    if (md.IOUT == 1) {
                        listing("");
                        listing("DUE TO NONCONVERGENCE IN THE");
                        listing("OPTIMIZATION ALGORITHM, ");
                        common::Record r;
                        listing(r.A("IMVX CHANGED TO ").I(3, imvx_).str());
                        listing("IN THIS SEARCH FOR OUTLIERS.");
                    }
                }
            }
        }
    }
    // A failed evaluation leaves nothing to estimate from: the t-values of
    // the previous pass stand.
    if (!evaluated) return true;
    if (ran && md.ICONCE > 0) CONCEN(X_, E_, SSQ_, 0);
    for (int j = 1; j <= md.NREGCOL; ++j) tval_(j) = TVALUES(j);
    return true;
}

// The detected outlier (k-th from the end of the list) with the smallest
// |t| below VA, the most recent one on ties; 0 when there is none.
int OutlierSearch::least_significant() const {
    const int ndetected = OUTLIERS.NOUTL - AUTOSET.NOUTUSER;
    int best_k = 0;
    double best = VA_;
    for (int k = 1; k <= ndetected; ++k) {
        const double t = std::abs(tval_(MODELDIMS.NREGCOL - k + 1));
        if (t < best) {
            best = t;
            best_k = k;
        }
    }
    return best_k;
}

// Takes the k-th outlier from the end out of the list and its column out of
// REGMAT. With track, the removal is recorded in the reserved entries
// 149 and 150 for the cycle test.
void OutlierSearch::remove(int k, bool track) {
    Outliers& ol = OUTLIERS;
    const int pos = ol.NOUTL - k + 1;
    if (track) {
        if (nremoved_ > 0) {
            ol.IOBS(kPreviousRemovedOutlier) = ol.IOBS(kLastRemovedOutlier);
            ol.ITYPE(kPreviousRemovedOutlier) = ol.ITYPE(kLastRemovedOutlier);
        }
        ol.IOBS(kLastRemovedOutlier) = ol.IOBS(pos);
        ol.ITYPE(kLastRemovedOutlier) = ol.ITYPE(pos);
    }
    removed_ = 1;
    remove_outlier(pos);
}

// P7. True when an outlier was removed; cycle is then set when the same
// outlier has been removed twice in a row.
bool OutlierSearch::in_search_deletion(bool& cycle) {
    removed_ = 0;
    cycle = false;
    const int k = least_significant();
    if (k == 0) return false;
    remove(k, true);
    added_ = 0;
    ++nremoved_;
    const Outliers& ol = OUTLIERS;
    cycle = nremoved_ >= 2 && ol.IOBS(kPreviousRemovedOutlier) == ol.IOBS(kLastRemovedOutlier) &&
            ol.ITYPE(kPreviousRemovedOutlier) == ol.ITYPE(kLastRemovedOutlier);
    return true;
}

// S1 .. S6: the best candidate of the current model, appended to the list
// when it passes VA at a date without an outlier.
void OutlierSearch::forward_search(OutlierCandidate& c, bool& appended, bool& column_limit) {
    ModelDims& md = MODELDIMS;
    Outliers& ol = OUTLIERS;
    c = OutlierCandidate{};
    if (outlier_residuals(X_, E_, span_, SSQ_)) {
        outlier_scale(E_, sigma_, sumsq_, npresent_);
        outlier_filters(X_, NX_);
        c = outlier_candidate(E_, sigma_, sumsq_, npresent_);
    } else {
        // No residuals: no candidate, but the product for the IO refresh.
        outlier_ar_product(X_, NX_);
    }

    appended = false;
    column_limit = false;
    if (c.LMAX > VA_) {
        bool taken = false;
        for (int i = 1; i <= ol.NOUTL; ++i) taken = taken || ol.IOBS(i) == c.T0;
        if (!taken) {
            ++ol.NOUTL;
            ol.IOBS(ol.NOUTL) = c.T0;
            ol.ITYPE(ol.NOUTL) = outlier_code(c.ITYPE);
            appended = true;
        }
    }
    ++npass_;
    io_built_ = false;
    if (!appended) return;

    if (md.NREGCOL + 2 > kMaxRegColumns + 1) {
        --ol.NOUTL;
        appended = false;
        column_limit = true;
        if (md.IOUT == 1) {
            listing("    NUMBER OF REGRESSION VARIABLES TOO LARGE,");
            listing("    PROGRAM ADJUST TO MAXIMUM");
            listing("");
        }
        return;
    }
    outlier_regressor(c.ITYPE, c.T0, md.IMEAN + md.IREG + 2);
    if (c.ITYPE == kOutlierIO) {
        ++ol.NIO;
        io_built_ = true;
    }
}

// A4, addition: the new regression parameter starts at the estimate omega.
void OutlierSearch::add(const OutlierCandidate& c) {
    ModelDims& md = MODELDIMS;
    const int npar = md.NPBP + md.NQBQ;
    X_(npar + md.NREGCOL + 1) = c.OMEGA;
    ++md.NREGCOL;
    ++md.ICONCE;
    ++md.IREG;
    ++NEVAL_;
    for (int i = 1; i <= npar; ++i) ATIPSTATE.XBACKUP(i) = X_(i);
}

// A4, final deletion: true when an outlier was removed.
bool OutlierSearch::final_deletion() {
    removed_ = 0;
    const int k = least_significant();
    if (k == 0) return false;
    remove(k, false);
    return true;
}

Exit OutlierSearch::run() {
    for (;;) {
        prepare_pass();
        if (!initial_estimates()) return Exit::no_fit_initial;
        Exit failure = Exit::report;
        if (!estimate(failure)) return failure;

        if (added_ == 1) {
            bool cycle = false;
            if (in_search_deletion(cycle)) {
                if (!cycle) continue;
                mode_ = 2;
            }
        }

        OutlierCandidate c;
        bool appended = false, column_limit = false;
        if (mode_ == 2)
            outlier_ar_product(X_, NX_);
        else
            forward_search(c, appended, column_limit);

        if (!column_limit) {
            if (OUTLIERS.NIO > 0 && !io_built_) refresh_io_regressors();
            if (appended) {
                add(c);
                if (npass_ <= kMaxSearches) {
                    added_ = 1;
                } else {
                    listing("");
                    listing("");
                    common::Record r;
                    listing(r.X(2).A("TOO MANY ITERATIONS   ").A("TO FIND OUTLIERS:     ").I(2, kMaxSearches).str());
                    listing("  SEARCH STOPPED");
                    mode_ = 2;
                }
                continue;
            }
        }
        if (!final_deletion()) {
            // The forward search's filter passes use TVALUES as work space:
            // the caller gets the t-values of the last estimation back.
            for (int j = 1; j <= MODELDIMS.NREGCOL; ++j) TVALUES(j) = tval_(j);
            return Exit::report;
        }
        mode_ = 2;
    }
}

// R: the dates of the list entries, stored in the list, and the rows.
void OutlierSearch::report(int NYEAR) const {
    Outliers& ol = OUTLIERS;
    const int mq = DIFFSPEC.MQ;
    const bool full = MODELDIMS.IOUT == 1;
    if (ol.NOUTL > 0) {
        if (full) {
            listing("");
            listing("");
            listing(" OUTLIERS ");
            listing("");
        }
        for (int i = 1; i <= ol.NOUTL; ++i) {
            const int u = OUTLOPTS.NPERSTART + ol.IOBS(i) - 1;
            int period = u % mq;
            int year = NYEAR + u / mq;
            if (period == 0) {
                period = mq;
                --year;
            }
            ol.IPER(i) = period;
            ol.IYEAR(i) = year;
            if (full)
                common::write_format(common::units().unit(kListing), "(I4,1X,A2,4X,'(',I2,1X,I4,')')",
                                     {ol.IOBS(i), ol.ITYPE(i).view(), period, year});
        }
        listing("");
        listing("");
        listing("");
    } else if (full) {
        listing("");
        listing("");
        listing(" NO OUTLIERS DETECTED");
        listing("");
    }
}

void OutlierSearch::leave(Exit how, int NYEAR) {
    ModelDims& md = MODELDIMS;
    if (how == Exit::report) report(NYEAR);
    if (how == Exit::no_fit_estimate) IERR_ = 1;
    if (how == Exit::no_convergence) {
        ESTSWITCH.IFILT = ifilt0_;
        ESTSWITCH.INCON = incon0_;
        if (md.IOUT == 1) listing("FAILURE IN OUTLIER DETECTION");
    }
    // Every exit puts back what the search changed for its own passes, so
    // that the later estimates and root tables run with the caller's switches.
    SERIESBLK.NBACK = nback0_;
    SERIESBLK.NPRED = npred0_;
    if (nmiss_ > 0)
        for (int i = 1; i <= d_; ++i) MISSREG.IMISSMAP(i) = span_(i);
    md.IROOT = iroot0_;
    md.IDENSC = idensc0_;
}

}  // namespace

void remove_outlier(int pos) {
    ModelDims& md = MODELDIMS;
    Outliers& ol = OUTLIERS;
    if (ol.ITYPE(pos).view() == "IO") --ol.NIO;
    const int rows = md.NZ + SERIESBLK.NPRED;
    // The outlier columns are the last NOUTL of the IREG regression columns.
    for (int c = 1 + md.IMEAN + md.IREG - ol.NOUTL + pos; c <= md.NREGCOL; ++c)
        for (int t = 1; t <= rows; ++t) REGMAT(t, c) = REGMAT(t, c + 1);
    for (int i = pos; i < ol.NOUTL; ++i) {
        ol.IPER(i) = ol.IPER(i + 1);
        ol.IYEAR(i) = ol.IYEAR(i + 1);
        ol.IOBS(i) = ol.IOBS(i + 1);
        ol.ITYPE(i) = ol.ITYPE(i + 1);
    }
    --ol.NOUTL;
    --md.NREGCOL;
    --md.ICONCE;
    --md.IREG;
}

void ATIP(common::VecRef<double> X, double& XMEAN, double& C0, common::VecRef<double> E, int NE, int NX,
          double& VA, int& IMVX, int IUNUSED, int& NEVAL, double& SSQ, double& TOL, int& IERR, int NYEAR,
          int ISEARCH) {
    static_cast<void>(IUNUSED);
    OutlierSearch search(X, XMEAN, C0, E, NE, NX, VA, NEVAL, SSQ, TOL, IERR, IMVX == 3 ? 1 : IMVX);
    search.enter();
    const Exit how = ISEARCH == 0 ? Exit::report : search.run();
    search.leave(how, NYEAR);
    if (how != Exit::no_convergence) IMVX = search.imvx();
}

}  // namespace zevro
