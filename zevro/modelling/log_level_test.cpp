/*
 * Decides whether a series is modelled in logarithms or in levels and passes the answer on in
 * ESTSWITCH.LAM. TESTLOG only scans the data; TESTLTE can also fit one default model twice and
 * compare the scaled objectives. Both work in shared blocks: REGMAT column 1, XWORK and XLEV carry
 * the series, while MODELDIMS and DIFFSPEC carry the orders. TESTLTE therefore saves the caller's
 * state first, fits, runs the pretests, and only then restores the orders.
 */
#include "zevro/modelling/log_level_test.hpp"

#include <algorithm>
#include <cmath>
#include <string>

#include "common/units.hpp"
#include "zevro/blocks/model.hpp"
#include "zevro/blocks/series.hpp"
#include "zevro/engine/admissibility.hpp"
#include "zevro/engine/differenced_regression.hpp"
#include "zevro/engine/differencing.hpp"
#include "zevro/engine/gauss_marquardt.hpp"
#include "zevro/engine/mean_regressor.hpp"
#include "zevro/files/file_units.hpp"
#include "zevro/modelling/autocorrelations.hpp"
#include "zevro/modelling/calendar_pretests.hpp"
#include "zevro/modelling/initial_estimates.hpp"
#include "zevro/modelling/model_orders.hpp"
#include "zevro/modelling/model_statistics.hpp"
#include "zevro/modelling/series_table.hpp"
#include "zevro/modelling/working_logs.hpp"

namespace zevro {

namespace {

// Both limits are inclusive: 0.2 itself counts as close to zero, and 99999 itself as too large.
constexpr double kCloseToZero = 0.2;
constexpr double kTooLarge = 99999.0;

// The series as TESTLTE found it: in levels, its logarithms and the working
// series. They live here, not in spare REGMAT columns, because the
// differencing of a model with many regression columns writes as far as
// column 2*NREGCOL+2.
struct SavedSeries {
    common::Vec<double, kMaxObs> levels;
    // Filled only when the levels/logs comparison is to run; otherwise it holds what an earlier
    // call left.
    common::Vec<double, kMaxObs> logs;
    common::Vec<double, kMaxObs> working;
};
SavedSeries saved;

void write(const std::string& text) { common::units().write_line(unit::listing, text); }

// A LAM decision: the text indented by four blanks between empty records.
void lam_line(const char* text) {
    write("");
    write(std::string("    ") + text);
    write("");
}

// Copies REGMAT columns first .. last by `shift` places, rows 1 .. rows, in
// the order that never overwrites a column before it is copied.
void shift_columns(int first, int last, int shift, int rows) {
    if (first > last || shift == 0) return;
    if (shift > 0) {
        // Going down matters when the ranges overlap: moving columns 2 to 4 by 1 copies 4 to 5
        // first, whereas starting at 2 would overwrite column 3 before it was copied.
        for (int j = last; j >= first; --j)
            for (int t = 1; t <= rows; ++t) REGMAT(t, j + shift) = REGMAT(t, j);
    } else {
        for (int j = first; j <= last; ++j)
            for (int t = 1; t <= rows; ++t) REGMAT(t, j + shift) = REGMAT(t, j);
    }
}

// Column 1 and the working series := v(1 .. NZ); the levels too when asked.
void set_series(const common::Vec<double, kMaxObs>& v, bool levels_too) {
    for (int t = 1; t <= MODELDIMS.NZ; ++t) {
        // Column 1 and XWORK must stay equal: the range scans read the first, and TESTLTE takes
        // its saved working copy from the second.
        REGMAT(t, 1) = SERIESBLK.XWORK(t) = v(t);
        if (levels_too) SERIESBLK.XLEV(t) = v(t);
    }
}

void restore_levels() {
    for (int t = 1; t <= MODELDIMS.NZ; ++t) SERIESBLK.XLEV(t) = saved.levels(t);
}

}  // namespace

void TESTLOG(common::VecRef<double> /*X*/, int /*NX*/, common::VecRef<double> /*RES*/, int /*NRES*/, int YEAR,
             int PERIOD, int /*NERFAKEY*/) {
    ModelDims& md = MODELDIMS;
    const int nz = md.NZ;
    bool large = false;
    for (int t = 1; t <= nz && !large; ++t) large = REGMAT(t, 1) >= kTooLarge;
    if (!large) return;

    lam_line("LAM SET TO 0: SERIES HAS VALUES GREATER THAT 99999.");
    // Provisional: the second scan below can still turn it into 1, so one small value outweighs
    // the large one.
    ESTSWITCH.LAM = 0;
    bool stopped = false;
    for (int t = 1; t <= nz && !stopped; ++t) {
        const double v = REGMAT(t, 1);
        // A column 1 value of zero or less fails this test and is left to the XLEV test, which
        // looks at the level in the same row. The first row that meets either condition ends the
        // scan.
        if (v > 0.0 && v <= kCloseToZero) {
            lam_line("LAM CHANGED TO 1: SERIES HAS VALUES CLOSE TO 0");
            stopped = true;
        } else if (SERIESBLK.XLEV(t) <= kCloseToZero) {
            lam_line("LAM CHANGED TO 1: SERIES HAS NEGATIVE OR ZERO VALUES");
            stopped = true;
        }
    }
    if (stopped) {
        ESTSWITCH.LAM = 1;
    } else {
        // A negative NBACK lengthens the range to be logged: NZ 120 with NBACK -12 gives 132 rows.
        TRLOG(SERIESBLK.NBACK < 0 ? nz - SERIESBLK.NBACK : nz);
        if (md.IOUT == 1) {
            write("");
            write("TRANSFORMED SERIES (LOGARITHMS OF THE DATA) ");
            TABLA(SERIESBLK.XWORK.ref(), 3, YEAR, PERIOD, 0);
        }
    }
    if (ESTSWITCH.LAM == 1 && md.IOUT <= 1) {
        write("");
        write("SERIES IS NOT TRANSFORMED ");
    }
}

void TESTLTE(common::VecRef<double> X, int /*NX*/, common::VecRef<double> RES, int NRES, int SECONDCALL, int IDIF,
             int IATIP) {
    ModelDims& md = MODELDIMS;
    DiffSpec& ds = DIFFSPEC;
    EstSwitch& es = ESTSWITCH;
    const int nz = md.NZ;

    // What the frame gives back on every return.
    const int iroot0 = md.IROOT, imean0 = md.IMEAN, idensc0 = md.IDENSC, imissr0 = md.IMISSR;
    const int p0 = md.P, bp0 = md.BP, q0 = md.Q, bq0 = md.BQ, d0 = ds.D, bd0 = ds.BD;
    const int ifilt0 = es.IFILT, incon0 = es.INCON;
    md.IMISSR = 0;
    md.IDENSC = 1;
    md.NZEFF = nz;

    // Taken before TRLOG or a fit can replace the series, so both copies hold the state on entry.
    for (int t = 1; t <= nz; ++t) {
        saved.levels(t) = SERIESBLK.XLEV(t);
        saved.working(t) = SERIESBLK.XWORK(t);
    }

    bool fit = true;
    bool pending = false;         // the levels/logs comparison is to be made
    bool hand_back_levels = false;  // the caller takes the logs when LAM ends at 0
    double gm = 0.0;
    if (es.LAM != -1) {
        fit = SECONDCALL != 1;
    } else {
        // The first value out of range decides alone. With 0.1 in row 3 and 100000 in row 5, hit
        // is 3 and LAM becomes 1, unlike TESTLOG, which needs a large value before it looks for
        // small ones.
        int hit = 0;
        for (int t = 1; t <= nz && hit == 0; ++t)
            if (REGMAT(t, 1) <= kCloseToZero || REGMAT(t, 1) >= kTooLarge) hit = t;
        if (hit > 0 && REGMAT(hit, 1) >= kTooLarge) {
            lam_line("LAM SET TO 0: SERIES HAS VALUES GREATER THAT 99999.");
            es.LAM = 0;
            TRLOG(nz);
            hand_back_levels = true;
        } else if (hit > 0) {
            lam_line(REGMAT(hit, 1) > 0.0 ? "LAM CHANGED TO 1: SERIES HAS VALUES CLOSE TO 0"
                                          : "LAM CHANGED TO 1: SERIES HAS NEGATIVE OR ZERO VALUES");
            es.LAM = 1;
        } else {
            // Every value is above 0.2 here, so each logarithm exists. The geometric mean is the
            // exponential of the mean logarithm: for 1 and 100 the sum is 4.605, half of it 2.303,
            // and gm is 10.
            double sum = 0.0;
            for (int t = 1; t <= nz; ++t) {
                saved.logs(t) = std::log(REGMAT(t, 1));
                sum += saved.logs(t);
            }
            gm = std::exp(sum / nz);
            pending = true;
            hand_back_levels = true;
        }
    }

    // The caller's model and switches, given back on every return.
    auto restore_model = [&]() {
        md.IROOT = iroot0;
        ds.D = d0, ds.BD = bd0;
        es.IFILT = ifilt0;
        es.INCON = incon0;
        md.IDENSC = idensc0;
        md.IMISSR = imissr0;
        ds.NDEG = ds.D + ds.BD * ds.MQ;
        set_orders(p0, bp0, q0, bq0);
        md.NRDIM = std::max(md.NARDEG + ds.NDEG, md.NMADEG + 1);
        md.NSTATE = md.NRDIM + md.NXSTATE;
        md.NZEFF = nz;
        FIUNI();
    };

    if (fit) {
        // The default model (0,1,1)(0,1,1), or (0,1,1) for annual data.
        const int seas = ds.MQ > 1 ? 1 : 0;
        // For monthly data (MQ 12) NDEG and NMADEG are both 1 + 12 = 13, with two MA parameters;
        // for MQ 1 both are 1, with one parameter.
        md.P = 0, md.BP = 0, md.Q = 1, md.BQ = seas;
        ds.D = 1, ds.BD = seas;
        ds.NDEG = ds.D + ds.BD * ds.MQ;
        md.NARDEG = 0;
        md.NMADEG = md.Q + md.BQ * ds.MQ;
        md.NPBP = 0;
        md.NQBQ = md.BQ + 1;
        // Each pass cuts the regression down to a single mean column, so these counts are needed
        // to put the caller's regression back after the search.
        const int nreg0 = md.NREGCOL, iconce0 = md.ICONCE, ireg0 = md.IREG, itrad0 = md.ITRAD,
                  ieast0 = md.IEAST, nuser0 = md.NUSERREG;
        const int rows = nz + SERIESBLK.NPRED;
        // Declared outside the loop, so a tolerance loosened for the levels also governs the log
        // fit, and the two objectives are reached under settings no tighter for one than left by
        // the other.
        double tol = 0.001;
        int incon_fit = 0;  // least squares once a retry needed it, for both passes

        common::Vec<double, kMaxCols> x_levels;
        double f_levels = 0.0, lb_levels = 0.0, s_levels = 0.0, t1_levels = 0.0, t2_levels = 0.0;

        // Ends by break or return: after one pass when LAM is already decided, after two when
        // levels and logs are compared.
        for (int pass = 1;; ++pass) {
            // The regression columns step aside: the fit's differenced
            // series and mean take columns 3 and 4.
            shift_columns(2, nreg0 + 1, 3, rows);
            md.NZEFF = nz;
            md.NUSERREG = md.IREG = md.ITRAD = md.IEAST = 0;
            md.IMEAN = 1;
            md.ICONCE = 1;
            md.NREGCOL = 1;
            es.NPARM = md.NPBP + md.NQBQ;
            es.IFILT = 2;
            es.INCON = incon_fit;
            // The mean column of the default model's differencing; column 2
            // may hold the caller's regressor or a mean of other orders.
            GENMED();
            double xmean = 0.0;
            int nrows = 0, mode = 0;
            DIFRES(X, xmean, nrows, mode);
            md.IROOT = -1;
            double c0 = 0.0;
            int flag = 0;
            ESTIN(c0, X, RES, NRES, flag);
            // Without usable starting estimates the search starts from fixed values. NPBP is 0 for
            // the default model, so only the MA loop runs and each MA parameter starts at -0.2.
            if (flag == 0) {
                if (pass == 1) FIUT(X);
            } else {
                for (int k = 1; k <= md.NPBP; ++k) X(k) = -0.1;
                for (int k = md.NPBP + 1; k <= md.NPBP + md.NQBQ; ++k) X(k) = -0.2;
            }
            // For monthly data this is max(0 + 13, 13 + 1) = 14.
            md.NRDIM = std::max(md.NARDEG + ds.NDEG, md.NMADEG + 1);
            md.NSTATE = md.NRDIM + md.NXSTATE;
            FIUNI();

            int iterations = 0, code = kSearchQuiet, count = 0;
            double F = 0.0, ssq = 0.0, variance = 0.0, sdev = 0.0, sqf = 0.0;
            MODEL_SEARCH(X, RES, iterations, F, tol, code, count, ssq, variance, sdev, sqf);
            ESTSTATS.TRAT1 = FIXEDPARS.TVAL(1);
            ESTSTATS.TRAT2 = FIXEDPARS.TVAL(2);
            // Only a search that ran out of iterations is repeated, with tol going from 0.001 to
            // 0.01, 0.1 and 1 at most. X is not reset between tries.
            for (int retry = 1; retry <= 3 && code == kSearchTooManyIterations; ++retry) {
                code = kSearchQuiet;
                tol *= 10.0;
                incon_fit = 1;
                es.INCON = 1;
                MODEL_SEARCH(X, RES, iterations, F, tol, code, count, ssq, variance, sdev, sqf);
                ESTSTATS.TRAT1 = FIXEDPARS.TVAL(1);
                ESTSTATS.TRAT2 = FIXEDPARS.TVAL(2);
            }

            const bool failed = code == kSearchSingular || code == kSearchTooManyIterations;
            // The log pass reuses X, so the levels estimates are set aside in case levels win.
            if (pending && pass == 1 && !failed)
                for (int k = 1; k <= es.NPARM; ++k) x_levels(k) = X(k);
            // Undone before the failure branch, so that both ways out see the caller's columns in
            // place.
            shift_columns(5, nreg0 + 4, -3, rows);
            md.NREGCOL = nreg0, md.ICONCE = iconce0, md.IREG = ireg0, md.ITRAD = itrad0;
            md.IEAST = ieast0, md.NUSERREG = nuser0;

            if (failed) {
                // The listing's report that the fit in logs or in levels failed.
                if (md.IOUT == 1) {
                    if (code == kSearchSingular) {
                        write("FAILURE IN LOG-LEVEL SPECIFICATION.");
                        write("LAM CHANGED TO 1");
                    } else {
                        write("FAILURE IN LOG-LEVEL SPECIFICATION");
                    }
                }
                if (code == kSearchSingular) es.LAM = 1;
                restore_model();
                md.IMEAN = imean0;
                // LAM still at -1, after a comparison that did not converge, also takes this
                // branch and gets the levels back.
                if (es.LAM != 0) {
                    set_series(saved.levels, true);
                } else {
                    set_series(saved.working, false);
                    restore_levels();
                }
                return;
            }

            for (int t = 1; t <= nz; ++t) REGMAT(t, md.NREGCOL + 2) = REGMAT(t, 1);
            ESTSTATS.RSD = sdev;
            md.IROOT = iroot0;
            es.IFILT = ifilt0;
            es.INCON = incon0;
            md.IMEAN = 0;
            {
                // IOUT is 0 only during AUTCOR, which keeps its tables out of the listing.
                const int iout = md.IOUT;
                md.IOUT = 0;
                int ipr = 1;
                double c0r = 0.0;
                AUTCOR(AUTOSET.M, c0r, ESTSTATS.LBORD, RES, X, nrows, ipr);
                md.IOUT = iout;
            }
            ESTSTATS.PLBDEF = ESTSTATS.PLBOX;

            const double objective = sqf * sqf * ssq;  // FACT * SSQ
            if (!pending) break;
            // Pass 2 overwrites these statistics, so the levels results are kept before the logs
            // replace the series.
            if (pass == 1) {
                f_levels = objective;
                lb_levels = ESTSTATS.PLBDEF;
                s_levels = ESTSTATS.RSD;
                t1_levels = ESTSTATS.TRAT1;
                t2_levels = ESTSTATS.TRAT2;
                set_series(saved.logs, true);
                continue;
            }
            // Both fits done: the log fit is scaled back to the units of the
            // levels by the squared geometric mean.
            if (AUTOSET.FCT * gm * gm * objective > f_levels) {
                // With FCT 1, gm 10 and a log objective of 0.05, the scaled value is 5: levels win
                // against 4 but not against 6, and a tie goes to logs. The statistics and X still
                // belong to the log fit, so those of pass 1 are put back.
                es.LAM = 1;
                ESTSTATS.PLBDEF = ESTSTATS.PLBOX = lb_levels;
                ESTSTATS.RSD = s_levels;
                ESTSTATS.TRAT1 = t1_levels;
                ESTSTATS.TRAT2 = t2_levels;
                for (int k = 1; k <= es.NPARM; ++k) X(k) = x_levels(k);
                set_series(saved.levels, true);
            } else {
                es.LAM = 0;
            }
            break;
        }
    }

    // Runs before restore_model, so after a fit the default orders are still in force. IMEAN is 0
    // by then, hence the caller's value is passed as imean0.
    calendar_mean_pretests(X, RES, SECONDCALL, IDIF, IATIP, imean0);

    restore_model();
    // True also when logs were chosen: handing back logs here would make the caller take
    // logarithms twice.
    if (hand_back_levels) {
        set_series(saved.levels, true);
    } else {
        restore_levels();
        if (es.LAM == 0) set_series(saved.working, false);
    }
}

}  // namespace zevro
