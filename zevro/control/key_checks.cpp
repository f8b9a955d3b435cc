#include "zevro/control/key_checks.hpp"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "common/record.hpp"
#include "common/units.hpp"
#include "zevro/blocks/model.hpp"
#include "zevro/blocks/run_state.hpp"
#include "zevro/blocks/series.hpp"
#include "zevro/control/presets.hpp"
#include "zevro/control/series_input.hpp"
#include "zevro/engine/differencing.hpp"
#include "zevro/files/file_units.hpp"
#include "zevro/files/run_stop.hpp"

namespace zevro {

namespace {

void put(std::string_view line) { common::units().write_line(unit::listing, line); }

// A mend as the listing reports it: an empty record, the rule, and the key
// with its new value in a field of `width`.
void report_change(std::string_view rule, std::string_view key_text, int width, int value) {
    put("");
    put(rule);
    put(std::string(key_text) + common::fmt_I(width, value));
}

// Copies n coefficients (at most the 64 that the arrays hold).
void copy_coefficients(Vec<double, kMaxCols>& to, const Vec<double, kMaxCols>& from, int n) {
    for (int i = 1; i <= std::min(n, kMaxCols); ++i) to(i) = from(i);
}

// The starting values of an AR and an MA polynomial of the same order that
// are equal would cancel in the model; the last MA coefficient is moved.
void separate_equal_polynomials(int order_ar, int order_ma, const Vec<double, kMaxCols>& ar,
                                Vec<double, kMaxCols>& ma) {
    if (order_ar <= 0 || order_ar != order_ma || order_ma > kMaxCols) return;
    for (int i = 1; i <= order_ma; ++i)
        if (ar(i) != ma(i)) return;
    ma(order_ma) = -0.2;
}

}  // namespace

void corrections_before_listing() {
    InputKeys& k = DRIVER.keys;
    ModelDims& md = MODELDIMS;
    SeriesBlk& sb = SERIESBLK;
    DRIVER.iconce_for_skipping = 0;
    DRIVER.iconce_for_regressors = 0;
    DRIVER.npred_for_nback = 0;

    // Outliers are detected on a regression whose coefficients are
    // concentrated out of the likelihood.
    if (md.ICONCE == 0 && md.INTERP == 1 && k.IATIP > 0) {
        md.ICONCE = 1;
        DRIVER.iconce_for_skipping = 1;
    }
    if (md.INTERP == 2 && md.ICONCE == 0) {
        md.ICONCE = 1;
        DRIVER.iconce_for_regressors = 1;
    }
    // The observations held back are forecast.
    if (sb.NBACK != 0 && sb.NPRED < std::abs(sb.NBACK)) {
        sb.NPRED = std::abs(sb.NBACK);
        DRIVER.npred_for_nback = 1;
    }
    if (k.M >= md.NZ - 8) k.M = std::min(md.NZ - 8, 12);
}

void checks_after_title() {
    InputKeys& k = DRIVER.keys;
    ModelDims& md = MODELDIMS;

    if (k.IATIP > 1) {
        k.IATIP = 1;
        report_change("IATIP CANNOT BE > 1", "IATIP CHANGED TO: ", 1, k.IATIP);
    }
    preset_qmax();
    if (md.IEAST != 0 && std::abs(md.IEAST) != 1) {
        md.IEAST = 0;
        report_change("IEAST SHOULD BE 0, 1 OR -1 ", "IEAST CHANGED TO: ", 1, md.IEAST);
    }
    if (k.MQ == 1 && md.IEAST != 0) {
        md.IEAST = 0;
        report_change("IEAST SHOULD BE 0 WITH MQ = 1 ", "IEAST CHANGED TO: ", 1, md.IEAST);
    }
    if (k.MQ == 1 && md.ITRAD != 0) {
        md.ITRAD = 0;
        report_change("ITRAD SHOULD BE 0 WITH MQ = 1 ", "ITRAD CHANGED TO: ", 1, md.ITRAD);
    }
    DRIVER.itrad_checked = md.ITRAD;
    DRIVER.ieast_checked = md.IEAST;

    // A negative value asks for a pretest of the regressors.
    if (md.ITRAD < 0) {
        md.ITDTEST = -md.ITRAD;
        md.ITRAD = -md.ITRAD;
    }
    if (md.IEAST == -1) {
        md.IEATEST = 1;
        md.IEAST = 1;
    }

    // The Easter dates are known from 1901 on.
    if (md.IEAST == 0) return;
    if (k.IDUR == 0) {
        k.IDUR = 6;
        report_change("IF IEAST NOT = 0, IDUR SHOULD BE > 0", "IDUR CHANGED TO: ", 1, k.IDUR);
    }
    int& year = SERIESID.NYEAR;
    if (year < 100) {
        year += 1900;
        report_change("IF IEAST NOT = 0, INIT.YEAR SHOULD BE > 1900", "INIT. YEAR CHANGED TO: ", 4, year);
    } else if (year <= 1899) {
        md.IEATEST = 0;
        md.IEAST = 0;
        report_change("IF IEAST NOT = 0, INIT.YEAR SHOULD BE > 1900", "IEAST CHANGED TO: ", 1, md.IEAST);
    }
}

void copy_keys_into_records() {
    InputKeys& k = DRIVER.keys;
    ModelDims& md = MODELDIMS;

    DIFFSPEC.D = k.D;
    DIFFSPEC.BD = k.BD;
    DIFFSPEC.MQ = k.MQ;
    md.P = k.P;
    md.BP = k.BP;
    md.Q = k.Q;
    md.BQ = k.BQ;
    ESTSWITCH.LAM = k.LAM;
    AUTOSET.M = k.M;
    md.IGRAPH = k.PG == 0 ? 1 : 0;

    // INIT 2 keeps the given ARMA values instead of estimating them. An
    // unset INIC (9999) becomes 0 with INIT 0 and 1 with INIT 1 and 2.
    switch (k.INIT) {
    case 0:
        md.IESTIM = 1;
        if (k.INIC == 9999) k.INIC = 0;
        break;
    case 1:
        md.IESTIM = 1;
        if (k.INIC == 9999) k.INIC = 1;
        break;
    case 2:
        md.IESTIM = 0;
        if (k.INIC == 9999) k.INIC = 1;
        break;
    default:
        break;
    }

    copy_coefficients(DRIVER.PHI0, k.PHI, k.P);
    copy_coefficients(DRIVER.BPHI0, k.BPHI, k.BP);
    copy_coefficients(DRIVER.TH0, k.TH, k.Q);
    copy_coefficients(DRIVER.BTH0, k.BTH, k.BQ);

    // An annual series has no seasonal part (the keys keep their values).
    if (k.MQ == 1) {
        DIFFSPEC.BD = 0;
        md.BP = 0;
        md.BQ = 0;
    }

    // REGMAT holds the observations and the forecasts in its 689 rows.
    if (md.NZ + SERIESBLK.NPRED > kMaxRows) {
        put("");
        put("");
        put(" SERIES LENGTH PLUS NPRED SHOULD NOT BE GREATER THAN ");
        put(common::fmt_I(3, kMaxRows));
        put("");
        put("");
        put("");
        write_input_warning(SERIESID.STITLE);
        stop_run("", 1);
    }

    // The parameter vector: regular AR, seasonal AR, regular MA, seasonal MA,
    // each with its starting value and its fixed flag. The count of fixed
    // parameters is a 16-bit sum; the AR counts are 32-bit.
    FixedPars& fx = FIXEDPARS;
    fx.NFIXREG = 0;
    fx.NFIXSEAS = 0;
    fx.NFIXED = 0;
    struct Block {
        int order;
        const Vec<double, kMaxCols>& value;
        const Vec<std::int16_t, kMaxCols>& flag;
    };
    const Block blocks[4] = {
        {md.P, DRIVER.PHI0, k.JPR},
        {md.BP, DRIVER.BPHI0, k.JPS},
        {md.Q, DRIVER.TH0, k.JQR},
        {md.BQ, DRIVER.BTH0, k.JQS},
    };
    int pos = 0;
    for (const Block& b : blocks) {
        for (int i = 1; i <= b.order && i <= kMaxCols && pos < kMaxCols; ++i) {
            ++pos;
            fx.XFIX(pos) = b.value(i);
            fx.IFIX(pos) = b.flag(i);
            fx.NFIXED = static_cast<std::int16_t>(fx.NFIXED + b.flag(i));
        }
    }
    for (int i = 1; i <= std::min(md.P, kMaxCols); ++i) fx.NFIXREG += k.JPR(i);
    for (int i = 1; i <= std::min(md.BP, kMaxCols); ++i) fx.NFIXSEAS += k.JPS(i);

    // After the fixed values were taken, so that a fixed coefficient keeps
    // the value given.
    separate_equal_polynomials(k.P, k.Q, DRIVER.PHI0, DRIVER.TH0);
    separate_equal_polynomials(md.BP, md.BQ, DRIVER.BPHI0, DRIVER.BTH0);
}

void check_all_parameters_fixed() {
    if (DRIVER.keys.IMVX != 1 && FIXEDPARS.NFIXED == ESTSWITCH.NPARM) DRIVER.keys.IMVX = 1;
}

void report_iconce_changes() {
    if (DRIVER.iconce_for_skipping == 1) {
        put("");
        put("  WITH SKIPPING APPROACH, IF OUTLIER");
        put("  DETECTION IS TO BE PERFORMED, ICONCE");
        put("  SHOULD BE > 0: ICONCE CHANGED TO 1");
        put("");
    }
    if (DRIVER.iconce_for_regressors == 1) {
        put("");
        put("  WITH INTERVENTION ANALYSIS APPROACH,");
        put("  ICONCE SHOULD BE > 0: ICONCE CHANGED TO 1");
        put("");
    }
}

bool checks_of_estimation_keys() {
    InputKeys& k = DRIVER.keys;
    ModelDims& md = MODELDIMS;
    const int inic_before = k.INIC;  // C7 judges INIC as it stood before the IESTIM check

    // Given parameter values (INIT 2) are kept only for a model given in full.
    if (md.IESTIM == 0) {
        if (k.IDIF == 0 && k.INIC != 1) {
            put("");
            put("IF INIT = 2, INIC SHOULD BE ONE");
            return false;
        }
        if (md.ICONCE == 0) report_change("IF INIT = 2, ICONCE SHOULD BE ONE", "ICONCE CHANGED TO ", 1, 1);
        md.ICONCE = 1;
    }
    if (md.IESTIM == 0 && k.INIC > 1) {
        md.IESTIM = 1;
        put("");
        put("WITH AUTOMATIC MODEL IDENTIFICATION");
        put("IESTIM CANNOT BE ZERO. ");
        put("IESTIM CHANGED TO: " + common::fmt_I(1, md.IESTIM));
    }
    DRIVER.ireg_block = md.IREG;

    // Automatic identification of the differencing orders (IDIF above 0)
    // needs the automatic identification of the ARMA orders (INIC above 1).
    if (k.IDIF > 0) {
        if (k.IDIF != 2 && md.IMEAN != 0 && k.IATIP == 0) {
            md.IMEAN = 0;
            put("");
            put("IF IDIF = 1, 3, 4, 5 AND IATIP ");
            put("EQUAL 0, IMEAN SHOULD BE 0.");
            put("IMEAN CHANGED TO " + common::fmt_I(1, md.IMEAN));
        }
        if (k.IDIF == 2) AUTOSET.UBP = 1.0;
        if (k.INIC < 2) {
            put("");
            put("IF IDIF>0, INIC SHOULD BE GREATER THAN ONE");
            return false;
        }
    }
    if (k.IDIF == 0 && inic_before > 1) {
        put("");
        put("IF IDIF=0, INIC SHOULD NOT BE GREATER THAN ONE.");
        return false;
    }
    return true;
}

void report_deferred() {
    if (MODELDIMS.IOUT != 1) return;
    if (DRIVER.npred_for_nback == 1) {
        report_change("WITH NBACK<>0, NPRED SHOULD BE >0", "NPRED CHANGED TO: ", 3, SERIESBLK.NPRED);
    }
    report_nerfa_presets();
}

}  // namespace zevro
