#include "zevro/modelling/model_check.hpp"

#include <algorithm>

#include "common/free_write.hpp"
#include "common/record.hpp"
#include "common/units.hpp"
#include "zevro/blocks/model.hpp"
#include "zevro/blocks/outliers.hpp"
#include "zevro/blocks/series.hpp"
#include "zevro/engine/differenced_regression.hpp"
#include "zevro/engine/differencing.hpp"
#include "zevro/engine/likelihood_driver.hpp"
#include "zevro/engine/mean_regressor.hpp"
#include "zevro/engine/model_setup.hpp"
#include "zevro/engine/polynomial_algebra.hpp"
#include "zevro/engine/starting_values.hpp"
#include "zevro/files/file_units.hpp"
#include "zevro/modelling/autocorrelations.hpp"
#include "zevro/modelling/mean_test.hpp"
#include "zevro/modelling/model_orders.hpp"
#include "zevro/modelling/model_statistics.hpp"
#include "zevro/modelling/size_guards.hpp"

namespace zevro {

namespace {

constexpr double kTcDecay = 0.7;   // decay of a rebuilt TC regressor
constexpr double kVaFloor = 2.8;   // VA is not lowered below this

void listing(std::string_view line) { common::units().write_line(unit::listing, line); }

// The degrees, parameter counts and state dimension of the orders in
// MODELDIMS and DIFFSPEC.
void set_order_counts() {
    ModelDims& md = MODELDIMS;
    set_orders(md.P, md.BP, md.Q, md.BQ);
    md.NRDIM = std::max(md.NARDEG + DIFFSPEC.NDEG, md.NMADEG + 1);
    md.NSTATE = md.NRDIM + md.NXSTATE;
}

// The outliers found in this series are dropped from the model; their
// columns stood last in REGMAT and stay there unused.
void cut_outliers(int NOUT0, int NIO0) {
    ModelDims& md = MODELDIMS;
    Outliers& ol = OUTLIERS;
    const int drop = ol.NOUTL - NOUT0;
    md.NREGCOL -= drop;
    md.IREG -= drop;
    lower_concentrated(drop);
    ol.NOUTL = NOUT0;
    ol.NIO = NIO0;
}

void copy_block(common::MatRef<double> to, common::MatRef<const double> from, int n) {
    for (int j = 1; j <= n; ++j)
        for (int i = 1; i <= n; ++i) to(i, j) = from(i, j);
}

// The regressor of a listed outlier rebuilt in column col, rows 1 .. L, for
// the model now in MODELDIMS (IO: from the parameters in XWORK).
void rebuild_regressor(std::string_view type, int t0, int col, int L, common::VecRef<double> XWORK, int NX,
                       common::VecRef<const double> X) {
    const ModelDims& md = MODELDIMS;
    for (int t = 1; t <= L; ++t) REGMAT(t, col) = 0.0;
    if (type == "IO") {
        const int npar = md.NPBP + md.NQBQ;
        for (int i = 1; i <= npar; ++i) XWORK(i) = X(i);
        SETUP(XWORK, NX);
        FIUNI();
        // The product goes into the first column of the matrix area, the
        // weights from the second column on (running into the next columns
        // when L exceeds a column).
        common::VecRef<double> product = ARMAPOLY.COV.col(1);
        common::VecRef<double> weights(ARMAPOLY.COV.data() + kMaxPolyCoef, kMaxPolyCoef * (kMaxPolyCoef - 1));
        int n = 0;
        CONV(ARMAPOLY.PHIFULL, md.NARDEG + 1, DIFFSPEC.COEF, DIFFSPEC.NDEG + 1, product, n);
        DESRAC(ARMAPOLY.THFULL, md.NMADEG, product, md.NARDEG + DIFFSPEC.NDEG, weights, L - 1);
        for (int t = t0; t <= L; ++t) REGMAT(t, col) = weights(t - t0 + 1);
    } else if (type == "AO") {
        REGMAT(t0, col) = 1.0;
    } else if (type == "TC") {
        REGMAT(t0, col) = 1.0;
        for (int t = t0 + 1; t <= L; ++t) REGMAT(t, col) = kTcDecay * std::max(REGMAT(t - 1, col), 1e-20);
    } else if (type == "LS") {
        for (int t = t0; t <= L; ++t) REGMAT(t, col) = 1.0;
    }
}

}  // namespace

void PASS2(int& ISKIP, double& XMEAN, int& ISAME, common::VecRef<double> X, common::VecRef<double> XREF, int NX,
           common::VecRef<double> E, int NE, double& SE, double& SEREF, double& VAR, double& VARREF, double& SSQ,
           double& SSQREF, int& DREF, int& BDREF, int& PREF, int& BPREF, int& QREF, int& BQREF, int& IMEANREF,
           int& M, double& C0, int& NROWS, double FCTB, int& NEVALREF, double& SSD, common::MatRef<double> COV,
           int LDCOV, common::MatRef<double> COVREF, double& LBREF, int& NOUTREF, common::VecRef<int> IOBSREF,
           common::VecRef<int> IPERREF, common::VecRef<int> IYEARREF, common::VecRef<double> XWORK, double& F,
           double& SQF, double& VA, int NOUT0, common::VecRef<common::Text<2>> ITYPEREF, int NDIMOUT,
           int& NIOREF, double& VAOLD, int& CODE, int& NRERUN, int INIC0, int NERFA, int& NRERUNCOPY, int& NEVAL,
           int IDIF, int& INIC, int NIO0) {
    static_cast<void>(NE);
    static_cast<void>(LDCOV);
    static_cast<void>(NDIMOUT);
    static_cast<void>(NERFA);
    ModelDims& md = MODELDIMS;
    DiffSpec& ds = DIFFSPEC;
    CheckSet& cs = CHECKSET;
    Outliers& ol = OUTLIERS;
    auto& out = common::units().unit(unit::listing);
    const int L = md.NZ + SERIESBLK.NPRED;

    // 1. The Ljung-Box probability of the current residuals.
    if (ISAME == 0) {
        const int iout = md.IOUT;
        md.IOUT = 0;
        int ipr = 1;
        AUTCOR(M, C0, ESTSTATS.LBORD, E, X, NROWS, ipr);
        md.IOUT = iout;
    }

    // 2. Is the current model worse than the reference?
    const double lb = ESTSTATS.PLBOX;
    const double s = SE, s_ref = SEREF, lb_ref = LBREF;
    const double x = X(1);
    const bool differs = ds.D != DREF || ds.BD != BDREF || md.P != PREF || md.BP != BPREF || md.Q != QREF ||
                         md.BQ != BQREF || md.IMEAN != IMEANREF;
    const bool rule_a = s_ref < s && lb_ref < 0.75 && lb < 0.95;
    const bool rule_b = lb >= 0.95 && lb_ref < 0.95 && FCTB * s > s_ref;
    const bool rule_c = cs.IPASS == 1 && lb >= 0.95 && lb_ref < 0.95;
    const bool rule_d = lb_ref < lb && lb_ref < 0.75 && lb < 0.95 && AUTOSET.FCT * s > s_ref;
    const bool rule_e = md.P == 1 && ds.D == 0 && ds.BD == 1 && md.BP == 0 && md.Q <= 1 && md.BQ == 1 && x <= -0.82;
    const bool rule_f = md.P == 0 && ds.D == 1 && ds.BD == 0 && md.BP == 1 && md.Q == 1 && md.BQ <= 1 && x <= -0.65;
    const bool switch_back = ISAME == 1 || (cs.IPASS > 0 && NOUTREF <= ol.NOUTL && differs &&
                                            (rule_a || rule_b || rule_c || rule_d || rule_e || rule_f));

    if (switch_back) {
        // 3. The reference model comes back.
        if (md.IOUT == 1) common::write_list(out, {"PROB. > LJUNG-BOX STATISTIC: ", 1.0 - lb});
        const int npar_current = md.NPBP + md.NQBQ;
        const int npar_ref = PREF + BPREF + QREF + BQREF;
        ESTSTATS.PLBOX = LBREF;
        SSQ = SSQREF;
        VAR = VARREF;
        SE = SEREF;
        NEVAL = NEVALREF;
        // Both blocks, so that no entry of the current model is left behind
        // in a store that becomes the reference's.
        copy_block(COV, COVREF, std::max(npar_current, npar_ref));

        if (md.IMEAN == 1)
            for (int k = 1; k <= md.NREGCOL; ++k)
                for (int t = 1; t <= L; ++t) REGMAT(t, k + 1) = REGMAT(t, k + 2);

        const int rest = md.NREGCOL - md.IMEAN - ol.NOUTL;
        int conc = md.ICONCE - md.IMEAN - ol.NOUTL;
        if (conc == 1 && rest == 0) conc = 0;  // ICONCE 1 only marked the concentration
        md.IREG = md.IREG - ol.NOUTL + NOUTREF;
        ol.NOUTL = NOUTREF;
        ol.NIO = 0;
        for (int k = 1; k <= NOUTREF; ++k)
            if (ITYPEREF(k).view() == "IO") ++ol.NIO;
        ds.D = DREF;
        ds.BD = BDREF;
        md.P = PREF;
        md.BP = BPREF;
        md.Q = QREF;
        md.BQ = BQREF;
        md.IMEAN = IMEANREF;
        // The copy of IMEAN in the outlier record follows: the counts are
        // rebuilt from it after a search that changes the model.
        ol.IMEANOUT = md.IMEAN;
        md.NREGCOL = rest + md.IMEAN + ol.NOUTL;
        md.ICONCE = conc + md.IMEAN + ol.NOUTL;
        ds.NDEG = ds.BD * ds.MQ + ds.D;

        if (md.IMEAN == 1) {
            for (int j = md.NREGCOL + 1; j >= 3; --j)
                for (int t = 1; t <= L; ++t) REGMAT(t, j) = REGMAT(t, j - 1);
            GENMED();
            double sd = 0;
            int mode = -2;
            DIF(XMEAN, sd, mode, SSD);
        }

        set_order_counts();
        const int npar = md.NPBP + md.NQBQ;
        for (int i = 1; i <= npar; ++i) X(i) = XREF(i);
        FIUNI();

        if (md.IOUT == 1 && ISAME == 0) {
            common::write_format(out, "(/,A)", {" MODEL CHANGED TO: "});
            common::write_list(out, {"(", md.P, ",", ds.D, ",", md.Q, ")"});
            common::write_list(out, {"(", md.BP, ",", ds.BD, ",", md.BQ, ")"});
            common::write_list(out, {" "});
            common::write_list(out, {md.IMEAN == 1 ? "WITH MEAN" : "WITHOUT MEAN"});
        }

        for (int k = 1; k <= ol.NOUTL; ++k) {
            ol.IOBS(k) = IOBSREF(k);
            ol.IPER(k) = IPERREF(k);
            ol.IYEAR(k) = IYEARREF(k);
            ol.ITYPE(k) = ITYPEREF(k);
            rebuild_regressor(ITYPEREF(k).view(), IOBSREF(k), md.NREGCOL + 1 - ol.NOUTL + k, L, XWORK, NX, X);
        }

        md.NZEFF = md.NZ;
        int mode = 0;
        DIFRES(X, XMEAN, NROWS, mode);
        // One filter pass at the restored parameters (a failed pass leaves F
        // and SSQ infinite for the caller). The filters in levels read the
        // restored columns without their initial-span part and start from the
        // state of the restored model, built as a search builds it (with the
        // concentrated columns out of sight).
        const bool levels = ESTSWITCH.IFILT == 1 || ESTSWITCH.IFILT == 3;
        if (md.ICONCE > 0) {
            if (levels) GENREG();
            const int nregcol = md.NREGCOL, interp = md.INTERP, nback = SERIESBLK.NBACK, npred = SERIESBLK.NPRED;
            SERIESID.NREGSAVE = nregcol;
            md.NREGCOL = md.INTERP = 0;
            SERIESBLK.NBACK = SERIESBLK.NPRED = 0;
            if (levels) VALIN(X, 0);
            static_cast<void>(FRPRED(F, E, SQF, SSQ, X, VA));
            md.NREGCOL = nregcol;
            md.INTERP = interp;
            SERIESBLK.NBACK = nback;
            SERIESBLK.NPRED = npred;
        } else {
            if (levels) VALIN(X, 0);
            static_cast<void>(FRPRED(F, E, SQF, SSQ, X, VA));
        }
    }

    // 4. The surviving model becomes the reference (its orders follow in 9).
    const int npar = md.NPBP + md.NQBQ;
    LBREF = ESTSTATS.PLBOX;
    SSQREF = SSQ;
    VARREF = VAR;
    NEVALREF = NEVAL;
    SEREF = SE;
    for (int i = 1; i <= npar; ++i) XREF(i) = X(i);
    copy_block(COVREF, COV, npar);
    NOUTREF = ol.NOUTL;
    NIOREF = ol.NIO;
    for (int k = 1; k <= ol.NOUTL; ++k) {
        ITYPEREF(k) = ol.ITYPE(k);
        IOBSREF(k) = ol.IOBS(k);
        IPERREF(k) = ol.IPER(k);
        IYEARREF(k) = ol.IYEAR(k);
    }

    // 5 .. 7.
    if (md.IOUT == 1 && ISAME == 0)
        common::write_list(out, {"PROB. > LJUNG-BOX STATISTIC: ", 1.0 - ESTSTATS.PLBOX});
    if (cs.IPASS == 1)
        cs.PCR += 0.025;
    else if (cs.IPASS >= 2)
        cs.PCR += 0.015;
    if (cs.IPASS == 0 && cs.AGGR == 1) ISKIP = 1;

    // 8. Adequate residuals end the passes.
    if (!(ESTSTATS.PLBOX > cs.PCR || (cs.IPASS == 0 && ISKIP == 0))) {
        if (ISAME == 1) ISAME = 0;
        return;
    }

    // 9. A further pass.
    VAOLD = VA;
    if (cs.IPASS == 1) {
        VA -= AUTOSET.PC * VA;
        if (VA < kVaFloor) VA = kVaFloor;
    }
    ++NRERUN;
    ++cs.IPASS;
    INIC = INIC0;
    DREF = ds.D;
    BDREF = ds.BD;
    PREF = md.P;
    BPREF = md.BP;
    QREF = md.Q;
    BQREF = md.BQ;
    IMEANREF = md.IMEAN;
    if (md.NREGCOL + md.NINIT == 0) md.ICONCE = 1;

    if (cs.IPASS > 2) {
        // The third failure: a fixed model and a last outlier search.
        md.P = 3;
        if (ds.BD > 0) md.BP = 0;
        md.Q = 1;
        if (ds.MQ > 1) md.BQ = 1;
        set_order_counts();
        cut_outliers(NOUT0, NIO0);
        NRERUN = 1;
        CODE = kResumeOutliers;
        return;
    }
    if (VA != VAOLD) {
        listing("");
        common::Record r;
        listing(r.A("VA CHANGED TO:").X(1).F(12, 3, VA).str());
        listing("");
    }
    if (ISAME == 1) {
        ISAME = 0;
        cut_outliers(NOUT0, NIO0);
        CODE = kResumeOutliers;
    } else if (IDIF >= 3) {
        CODE = kResumeDifferencing;
    } else if (IDIF == 2) {
        NRERUNCOPY = NRERUN;
        CODE = kResumeArma;
    }
}

}  // namespace zevro
