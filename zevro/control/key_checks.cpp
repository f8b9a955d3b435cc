#include "zevro/control/key_checks.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "common/record.hpp"
#include "common/units.hpp"
#include "common/value_limits.hpp"
#include "zevro/blocks/model.hpp"
#include "zevro/blocks/run_state.hpp"
#include "zevro/blocks/series.hpp"
#include "zevro/control/presets.hpp"
#include "zevro/control/series_input.hpp"
#include "zevro/engine/admissibility.hpp"
#include "zevro/engine/differencing.hpp"
#include "zevro/files/file_units.hpp"
#include "zevro/files/run_stop.hpp"
#include "zevro/files/series_fault.hpp"

namespace zevro {

namespace {

// The largest orders and frequency that the arrays take: with MQ 24, BD and
// BP 2 and P 12 plus three differences the AR side of the state has degree
// 111, within the 150 coefficients of the model polynomials.
constexpr int kMaxFrequency = 24;
constexpr int kMaxRegularOrder = 12;
constexpr int kMaxSeasonalOrder = 2;
constexpr int kMaxRegularDiff = 3;
constexpr int kMaxLags = 150;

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

// Refuses the series when value lies outside lo .. hi.
void require_range(const char* key, long long value, long long lo, long long hi) {
    if (value >= lo && value <= hi) return;
    refuse_series(std::string(key) + " = " + std::to_string(value) + " OUTSIDE THE ALLOWED RANGE " +
                  std::to_string(lo) + " TO " + std::to_string(hi));
}

// Series values and given regression coefficients are kept within the
// magnitudes of common/value_limits. ARMA coefficients: those of a stationary
// or invertible polynomial of degree 12 are at most C(12,6) = 924 in
// magnitude.
constexpr double kMaxCoefficient = 1000;

// Refuses the series when |value| exceeds hi (or is not a number).
void require_magnitude(const std::string& key, double value, double hi) {
    if (std::fabs(value) <= hi) return;
    refuse_series(key + " = " + common::short_real_beside(value, std::copysign(hi, value)) + " OUTSIDE THE ALLOWED RANGE " + common::short_real(-hi) + " TO " +
                  common::short_real(hi));
}

void check_real_values(const InputKeys& k, const ModelDims& md) {
    for (int t = 1; t <= md.NZ; ++t) {
        const double x = SERIESBLK.XLEV(t);
        if (x == kMissingValue || common::magnitude_allowed(x)) continue;
        refuse_series(common::magnitude_refusal("OBSERVATION " + std::to_string(t), x));
    }
    auto coefficients = [](const char* key, const Vec<double, kMaxCols>& c, int order, double hi) {
        for (int i = 1; i <= std::min(order, kMaxCols); ++i)
            require_magnitude(std::string(key) + "(" + std::to_string(i) + ")", c(i), hi);
    };
    coefficients("PHI", k.PHI, k.P, kMaxCoefficient);
    coefficients("BPHI", k.BPHI, k.BP, kMaxCoefficient);
    coefficients("TH", k.TH, k.Q, kMaxCoefficient);
    coefficients("BTH", k.BTH, k.BQ, kMaxCoefficient);
    if (md.IREG < 0) coefficients("RG", k.RG, -md.IREG, common::kMaxMagnitude);
}

}  // namespace

void check_key_ranges() {
    const InputKeys& k = DRIVER.keys;
    const ModelDims& md = MODELDIMS;
    const SeriesBlk& sb = SERIESBLK;
    const int nz = md.NZ;
    require_range("NUMBER OF OBSERVATIONS", nz, 1, kMaxObs);
    bool observed = false;
    for (int t = 1; t <= nz && !observed; ++t) observed = sb.XLEV(t) != kMissingValue;
    if (!observed) refuse_series("NO OBSERVATION IS PRESENT: EVERY VALUE IS MISSING (-99999)");
    // The frequency sets the seasonal lags: with the largest seasonal orders
    // the polynomials and the state stay within their 150 coefficients.
    require_range("MQ", k.MQ, 1, kMaxFrequency);
    require_range("START PERIOD", SERIESID.NPER, 1, k.MQ);
    require_range("START YEAR", SERIESID.NYEAR, 0, 9999);  // two digits stand for 19xx
    // A negative D stands for -D-1 differences with differenced calendar regressors.
    require_range("D", k.D, -kMaxRegularDiff - 1, kMaxRegularDiff);
    require_range("BD", k.BD, 0, kMaxSeasonalOrder);
    require_range("P", k.P, 0, kMaxRegularOrder);
    require_range("Q", k.Q, 0, kMaxRegularOrder);
    require_range("BP", k.BP, 0, kMaxSeasonalOrder);
    require_range("BQ", k.BQ, 0, kMaxSeasonalOrder);
    // AGGR above 1 aggregates that many periods of the year.
    require_range("AGGR", CHECKSET.AGGR, 0, std::max(k.MQ, 1));
    // The likelihood takes any other IFILT as the square-root filter, but the
    // modelling paths know the filters in levels only as 1 and 3: another
    // value would difference the regression for a filter that works in levels.
    require_range("IFILT", ESTSWITCH.IFILT, 1, 4);
    require_range("IMEAN", md.IMEAN, 0, 1);
    require_range("ICONCE", md.ICONCE, 0, 1);
    // An extended series is skipped by the filter with its regression concentrated out.
    if (CHECKSET.AGGR > 1 && md.ICONCE == 0)
        refuse_series("ICONCE = 0 WITH AGGR = " + std::to_string(CHECKSET.AGGR) + ": AN EXTENDED SERIES NEEDS ICONCE = 1");
    require_range("NPRED", sb.NPRED, 0, kMaxRows);  // with the series, the length check follows
    require_range("NBACK", sb.NBACK, -(nz / 2), nz / 2);
    // The autocorrelations of the residuals are kept for at most 150 lags.
    require_range("M", k.M, 0, kMaxLags);
    require_range("IQM", AUTOSET.IQM, 0, kMaxLags);
    require_range("IREG", md.IREG, -kMaxCols, kMaxCols);
    require_range("ITRAD", md.ITRAD, -7, 7);
    require_range("IDUR", k.IDUR, 0, 25);
    require_range("INTD1", k.INTD1, 1, kMaxRows);
    require_range("INTD2", k.INTD2, -1, kMaxRows);  // -1 stands for the last forecast
    require_range("INT1", OUTLOPTS.INT1, 1, nz);
    require_range("INT2", OUTLOPTS.INT2, -nz, nz);  // 0 or below counts from the end
    // A model taken as given (INIT 2) is not estimated, so nothing would move
    // a non-stationary AR polynomial: its exact likelihood has no initial
    // state covariance.
    if (k.INIT == 2) {
        ARMAPOLY.IADMIS = 0;
        FIUG(k.PHI, 0, k.P);
        if (ARMAPOLY.IADMIS != 0) refuse_series("INIT = 2 WITH A NON-STATIONARY AR POLYNOMIAL IN PHI");
        FIUG(k.BPHI, 0, k.MQ > 1 ? k.BP : 0);
        if (ARMAPOLY.IADMIS != 0) refuse_series("INIT = 2 WITH A NON-STATIONARY AR POLYNOMIAL IN BPHI");
    }
    // Each flag keeps (1) or estimates (0) one coefficient of the model's orders.
    auto flags = [](const char* key, const Vec<std::int16_t, kMaxCols>& f, int order) {
        for (int i = 1; i <= std::min(order, kMaxCols); ++i)
            require_range((std::string(key) + "(" + std::to_string(i) + ")").c_str(), f(i), 0, 1);
    };
    flags("JPR", k.JPR, k.P);
    flags("JPS", k.JPS, k.BP);
    flags("JQR", k.JQR, k.Q);
    flags("JQS", k.JQS, k.BQ);
    check_real_values(k, md);
}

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
    if (md.IEAST != 0 && md.IEAST != 1 && md.IEAST != -1) {  // |IEAST| would overflow at -2^31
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
        refuse_series("SERIES LENGTH " + std::to_string(md.NZ) + " PLUS NPRED " + std::to_string(SERIESBLK.NPRED) +
                      " SHOULD NOT BE GREATER THAN " + std::to_string(kMaxRows));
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

void check_trading_day_interval() {
    const InputKeys& k = DRIVER.keys;
    const ModelDims& md = MODELDIMS;
    // Outside INTD1 .. INTD2 the trading-day regressors are zero. With fewer
    // observations present in the interval than regressors, the columns are
    // dependent where the series is observed and their coefficients are
    // undetermined (0/0 in the regression).
    const int ntd = std::abs(md.ITRAD);
    if (ntd == 0) return;
    const int first = std::max(k.INTD1, 1);
    const int last = k.INTD2 == -1 ? md.NZ : std::min(k.INTD2, md.NZ);
    int held = 0;
    for (int t = first; t <= last; ++t) held += SERIESBLK.XLEV(t) != kMissingValue ? 1 : 0;
    if (held < ntd)
        refuse_series("THE TRADING-DAY INTERVAL (INTD1, INTD2) FROM OBSERVATION " + std::to_string(first) + " TO " +
                      std::to_string(std::max(last, 0)) + " LEAVES " + std::to_string(held) +
                      " OBSERVATIONS PRESENT FOR THE " + std::to_string(ntd) +
                      " TRADING-DAY REGRESSORS: AT LEAST " + std::to_string(ntd) + " ARE NEEDED");
}

void checks_of_estimation_keys() {
    InputKeys& k = DRIVER.keys;
    ModelDims& md = MODELDIMS;
    const int inic_before = k.INIC;  // C7 judges INIC as it stood before the IESTIM check

    // Given parameter values (INIT 2) are kept only for a model given in full.
    if (md.IESTIM == 0) {
        if (k.IDIF == 0 && k.INIC != 1) {
            put("");
            put("IF INIT = 2, INIC SHOULD BE ONE");
            refuse_series("IF INIT = 2, INIC SHOULD BE ONE");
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
            refuse_series("IF IDIF>0, INIC SHOULD BE GREATER THAN ONE");
        }
    }
    if (k.IDIF == 0 && inic_before > 1) {
        put("");
        put("IF IDIF=0, INIC SHOULD NOT BE GREATER THAN ONE.");
        refuse_series("IF IDIF=0, INIC SHOULD NOT BE GREATER THAN ONE");
    }
}

void report_deferred() {
    if (MODELDIMS.IOUT != 1) return;
    if (DRIVER.npred_for_nback == 1) {
        report_change("WITH NBACK<>0, NPRED SHOULD BE >0", "NPRED CHANGED TO: ", 3, SERIESBLK.NPRED);
    }
    report_nerfa_presets();
}

int series_and_forecast_rows() {
    const long long rows = static_cast<long long>(MODELDIMS.NZ) + SERIESBLK.NPRED;
    return static_cast<int>(std::clamp<long long>(rows, 0, kMaxRows));
}

}  // namespace zevro
