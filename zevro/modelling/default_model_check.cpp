/*
 * Refits the identified ARMA model with the mean as sole regressor and replaces it by the default
 * model where the comparison rules favour the latter. Data pass through shared blocks: MODELDIMS,
 * DIFFSPEC and ESTSWITCH describe the fit, and REGMAT holds the caller's regressors, parked three
 * columns to the right during a pass. A pass takes starting values, searches, restores the
 * caller's state and counts weak terms; it may be repeated once with one term less. The residuals
 * then go to AUTCOR and the two models are compared.
 */
#include "zevro/modelling/default_model_check.hpp"

#include <algorithm>
#include <cmath>
#include <string>

#include "common/free_write.hpp"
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
#include "zevro/modelling/initial_estimates.hpp"
#include "zevro/modelling/mean_test.hpp"
#include "zevro/modelling/model_statistics.hpp"

namespace zevro {

namespace {

void write(const std::string& text) { common::units().write_line(unit::listing, text); }

// Trailing coefficients of one polynomial with |t| < 1.8, from the highest lag.
int trailing_insignificant(int offset, int order) {
    // The count stops at the first |t| of 1.8 or more: t-values 2.5, 1.0, 0.4 at lags 1 to 3 give
    // 2, but 0.4, 2.5, 1.0 give 1, since the weak lag 1 lies below a strong one.
    int n = 0;
    for (int k = order; k >= 1 && std::fabs(FIXEDPARS.TVAL(offset + k)) < 1.8; --k) ++n;
    return n;
}

// Needed after every change of an order, because NPBP also serves as the offset of the MA terms in
// X and TVAL. With MQ 12, Q = BQ = 1 gives NMADEG 13 but NQBQ 2.
void recompute_degrees() {
    ModelDims& md = MODELDIMS;
    md.NARDEG = md.P + md.BP * DIFFSPEC.MQ;
    md.NMADEG = md.Q + md.BQ * DIFFSPEC.MQ;
    md.NPBP = md.P + md.BP;
    md.NQBQ = md.Q + md.BQ;
}

// "(" P "," D "," Q ")", "(" BP "," BD "," BQ ")" and a blank, in free layout.
void list_orders(const char* head) {
    const ModelDims& md = MODELDIMS;
    write("");
    write(head);
    write(common::list_directed({"(", md.P, ",", DIFFSPEC.D, ",", md.Q, ")"}));
    write(common::list_directed({"(", md.BP, ",", DIFFSPEC.BD, ",", md.BQ, ")"}));
    write(common::list_directed({" "}));
}

}  // namespace

bool prefer_default_model(const ModelComparison& m) {
    return (m.P == 0 && m.D == 1 && m.BD == 0 && m.BP == 1 && m.Q == 1 && m.BQ <= 1 && m.x <= -0.65) ||
           (m.lb >= 0.95 && m.lb_def < 0.95 && m.s > m.s_def) ||
           (m.lb_def < 0.75 && m.lb < 0.95 && m.s_def < m.s) ||
           (m.lb_def < m.lb && m.lb_def < 0.75 && m.lb < 0.95 && 1.025 * m.s > m.s_def) ||
           (m.P == 1 && m.D == 0 && m.BD == 1 && m.BP == 0 && m.Q <= 1 && m.BQ == 1 && m.x <= -0.82);
}

void TESTMOD1(common::VecRef<double> X, int /*NX*/, common::VecRef<double> E, int NE) {
    ModelDims& md = MODELDIMS;
    DiffSpec& ds = DIFFSPEC;
    EstSwitch& es = ESTSWITCH;
    if (!(std::fabs(ESTSTATS.TRAT1) >= 1.96 || (ds.MQ > 1 && std::fabs(ESTSTATS.TRAT2) >= 1.96))) return;
    const bool regular_default = md.P == 0 && ds.D == 1 && md.Q == 1;
    // With MQ 1 the seasonal orders are not looked at.
    if (ds.MQ == 1 ? regular_default : regular_default && md.BP == 0 && ds.BD == 1 && md.BQ == 1) return;

    const int imean0 = md.IMEAN, idensc0 = md.IDENSC, imissr0 = md.IMISSR, iconce0 = md.ICONCE,
              nuser0 = md.NUSERREG, ireg0 = md.IREG, ieast0 = md.IEAST, ifilt0 = es.IFILT, itrad0 = md.ITRAD,
              incon0 = es.INCON, iroot0 = md.IROOT, nreg0 = md.NREGCOL;
    md.IMISSR = 0;
    es.INCON = 0;
    const bool calendar_free = md.ITRAD == 0 && md.IEAST == 0;
    int iterations = 50;
    double tol = 0.001;
    md.IDENSC = 1;
    es.IFILT = 2;
    const int nz = md.NZ;
    const int rows = nz + SERIESBLK.NPRED;

    int nrows = 0;
    double F = 0.0, ssq = 0.0, variance = 0.0, s = 0.0, sqf = 0.0;
    auto restore_after_pass = [&]() {
        // Ascending order, the reverse of the parking loop: with four regressors column 5 is both
        // a source (for 2) and a target (from 8), and must be read first.
        for (int j = 2; j <= nreg0 + 1; ++j)
            for (int t = 1; t <= rows; ++t) REGMAT(t, j) = REGMAT(t, j + 3);
        // Has to follow the loop above: from three regressors on, column nreg0 + 2 is still one of
        // the parked columns until then.
        for (int t = 1; t <= nz; ++t) REGMAT(t, nreg0 + 2) = REGMAT(t, 1);
        md.ICONCE = iconce0, md.NREGCOL = nreg0, md.IREG = ireg0, md.NUSERREG = nuser0, md.ITRAD = itrad0;
        es.IFILT = ifilt0, md.IEAST = ieast0, md.IROOT = iroot0, es.INCON = incon0;
    };
    // Kept apart from restore_after_pass because IMISSR and IDENSC are set once before the loop
    // and must hold for a second pass too.
    auto restore_final = [&]() {
        md.IMEAN = imean0, md.IMISSR = imissr0, md.IDENSC = idensc0;
        md.NZEFF = nz;
    };
    auto set_dimension = [&]() {
        // Example: (0,1,1)(0,1,1) with MQ 12 has NDEG 13 and NMADEG 13, so NRDIM is max(13, 14) =
        // 14.
        md.NRDIM = std::max(md.NARDEG + ds.NDEG, md.NMADEG + 1);
        md.NSTATE = md.NRDIM + md.NXSTATE;
        FIUNI();
    };

    for (int pass = 1;; ++pass) {
        // Highest column first, so that no regressor is overwritten before it has moved; columns 2
        // to 4 become free for the pass.
        for (int j = nreg0 + 1; j >= 2; --j)
            for (int t = 1; t <= rows; ++t) REGMAT(t, j + 3) = REGMAT(t, j);
        md.NZEFF = nz;
        md.NUSERREG = md.IREG = md.ITRAD = md.IEAST = 0;
        md.IMEAN = 1;
        md.ICONCE = 1;
        md.NREGCOL = 1;
        es.NPARM = md.NPBP + md.NQBQ;
        {
            double xmean = 0.0;
            int mode = 0;
            DIFRES(X, xmean, nrows, mode);
        }
        md.IROOT = -1;
        double c0 = 0.0;
        int flag = 0;
        ESTIN(c0, X, E, NE, flag);
        if (pass == 1 && flag == 0) {
            FIUT(X);
        } else {
            // Fixed starting values, AR -0.1 and MA -0.2, serve when ESTIN reports a failure and
            // in the second pass.
            for (int k = 1; k <= md.NPBP; ++k) X(k) = -0.1;
            for (int k = md.NPBP + 1; k <= md.NPBP + md.NQBQ; ++k) X(k) = -0.2;
        }
        set_dimension();

        int code = kSearchQuiet, count = 0;
        MODEL_SEARCH(X, E, iterations, F, tol, code, count, ssq, variance, s, sqf);
        // Up to three further searches, each with a tolerance ten times wider: 0.001 in the first
        // pass grows to 0.01, 0.1 and 1.
        for (int limits = 1; code == kSearchTooManyIterations && limits < 4; ++limits) {
            code = kSearchQuiet;
            tol *= 10.0;
            es.INCON = 1;
            MODEL_SEARCH(X, E, iterations, F, tol, code, count, ssq, variance, s, sqf);
        }
        if (code == kSearchSingular || code == kSearchTooManyIterations) {
            if (md.IOUT == 1)
                write(code == kSearchSingular ? "FAILURE IN MODEL TESTING." : "FAILURE IN MODEL TESTING");
            restore_after_pass();
            restore_final();
            set_dimension();
            return;
        }
        // Must precede both the repeat and the exit: a second parking of unrestored columns would
        // overwrite the regressors with working data.
        restore_after_pass();

        const int cp = trailing_insignificant(0, md.P), cbp = trailing_insignificant(md.P, md.BP),
                  cq = trailing_insignificant(md.NPBP, md.Q), cbq = trailing_insignificant(md.NPBP + md.Q, md.BQ);
        // Exactly one weak term in all four polynomials; two or more leave the model alone.
        // Requiring two parameters keeps at least one after the drop.
        if (cp + cbp + cq + cbq == 1 && pass == 1 && calendar_free && md.NPBP + md.NQBQ >= 2) {
            if (cp == 1) --md.P;
            else if (cbp == 1) --md.BP;
            else if (cq == 1) --md.Q;
            else --md.BQ;
            recompute_degrees();
            tol = 0.0001;
            if (md.IOUT == 1) list_orders(" MODEL CHANGED TO: ");
            continue;
        }
        break;
    }

    restore_final();
    {
        const int iout = md.IOUT;
        // Zero for the AUTCOR call only; list_orders below depends on the caller's value.
        md.IOUT = 0;
        int ipr = 1;
        double c0 = 0.0;
        AUTCOR(AUTOSET.M, c0, ESTSTATS.LBORD, E, X, nrows, ipr);
        md.IOUT = iout;
    }
    const ModelComparison cmp{md.P, ds.D, ds.BD, md.BP, md.Q, md.BQ, X(1),
                              ESTSTATS.PLBOX, ESTSTATS.PLBDEF, s, ESTSTATS.RSD};
    if (prefer_default_model(cmp)) {
        const int seas = ds.MQ > 1 ? 1 : 0;
        md.P = 0, md.BP = 0, ds.D = 1, md.Q = 1, ds.BD = seas, md.BQ = seas;
        // The regular difference adds 1, the seasonal one MQ: 13 for MQ 12, and 1 for MQ 1, where
        // seas is 0.
        ds.NDEG = ds.BD * ds.MQ + 1;
        recompute_degrees();
        es.NPARM = md.NQBQ;
        if (md.IOUT == 1) list_orders(" MODEL CHANGED TO DEFAULT: ");
        if (md.IMEAN == 0 && std::fabs(ESTSTATS.TVM) >= 1.96) {
            write(common::list_directed({" MEAN IS SIGNIFICANT: "}));
            write(common::list_directed({" IMEAN CHANGED TO 1 "}));
            // Without regressors an ICONCE of 1 is cleared first, so that the increment below ends
            // at 1 and not at 2.
            if (md.NREGCOL == 0 && md.ICONCE == 1) md.ICONCE = 0;
            // Moves the regressors one column right, last one first, to free column 2 for the
            // mean. The bound uses the old NREGCOL, so the count is raised afterwards.
            for (int j = md.NREGCOL + 2; j >= 3; --j)
                for (int t = 1; t <= rows; ++t) REGMAT(t, j) = REGMAT(t, j - 1);
            md.NREGCOL += 1;
            md.ICONCE += 1;
            md.IMEAN = 1;
            GENMED();
            double xm = 0.0, xs = 0.0, ssd = 0.0;
            int mode = -2;
            DIF(xm, xs, mode, ssd);
        }
    }
    // Runs whether or not the model was switched, since the orders may also have changed by a
    // dropped term.
    set_dimension();
}

}  // namespace zevro
