#include "zevro/modelling/size_guards.hpp"

#include <algorithm>
#include <cmath>
#include <string>
#include <string_view>

#include "common/free_write.hpp"
#include "common/units.hpp"
#include "zevro/blocks/series.hpp"
#include "zevro/engine/differencing.hpp"
#include "zevro/files/file_units.hpp"
#include "zevro/files/series_fault.hpp"

namespace zevro {

namespace {

constexpr int kWorkColumns = 64;
constexpr int kMaxLongArLag = 150;

void listing(std::string_view line) { common::units().write_line(unit::listing, line); }
void memory_heading() { common::write_list(common::units().unit(unit::listing), {"CHECK MEMORY CONSTRAINTS "}); }
void listing_pair(std::string_view name, int value) {
    common::write_list(common::units().unit(unit::listing), {name, value});
}

// What the last failed CHEMEM found: the first of its tests that failed, in
// words, for the refusal of the series.
std::string memory_reason;

// The filter's state and the concentrated regression, for the reason.
std::string state_and_concentrated(int ir, int icon) {
    return "THE STATE (IR " + std::to_string(ir) + ") AND THE CONCENTRATED REGRESSION (ICON " + std::to_string(icon) + ")";
}

// The regression variables of IMRTE: the mean, the regressors, and among
// them those of the missing observations.
std::string regression_variables(int imrte) {
    const ModelDims& md = MODELDIMS;
    std::string s = std::to_string(imrte) + " REGRESSION VARIABLES (IMRTE";
    if (md.IMISSR == 1 && md.NMISSR > 0) s += ", " + std::to_string(md.NMISSR) + " OF THEM FOR MISSING OBSERVATIONS";
    return s + ")";
}

// The two AUTLAR evaluations of a guard: the model fitted to NOBS values,
// and, when the second is asked for, the pure MA fit on what is left after
// the AR filter has taken its P + BP*MQ values. True when either leaves too
// few observations.
bool too_few(int nobs, int d, int bd, int p, int bp, int q, int bq, int mq, bool second) {
    int left = 0;
    AUTLAR(left, nobs, d, bd, p, bp, q, bq, mq);
    if (left < 0) return true;
    if (!second) return false;
    AUTLAR(left, nobs - (p + bp * mq), d, bd, 0, 0, q, bq, mq);
    return left < 0;
}

// The test of COMESTI and COMATIP on the current model; the second
// evaluation only for a mixed model.
bool current_model_too_large() {
    const ModelDims& md = MODELDIMS;
    const DiffSpec& ds = DIFFSPEC;
    const bool mixed = md.NPBP > 0 && md.NQBQ > 0;
    return too_few(md.NZ, ds.D, ds.BD, md.P, md.BP, md.Q, md.BQ, ds.MQ, mixed);
}

}  // namespace

void AUTLAR(int& NLEFT, int NOBS, int D, int BD, int P, int BP, int Q, int BQ, int MQ) {
    const int n = NOBS - (D + BD * MQ);
    const int ardeg = P + BP * MQ;
    const int madeg = Q + BQ * MQ;
    // The logarithm of the square, not the square of the logarithm that the
    // Hannan-Rissanen step uses: a deliberately mild lag for the guard. An
    // empty series has no lag term of its own.
    const int lag0 = n == 0 ? 0 : static_cast<int>(std::log(static_cast<double>(n) * n));
    int lag = std::max({lag0, ardeg, 2 * madeg});
    if (lag >= n) lag = std::min(lag, n - n / 4);
    lag = std::min(lag, kMaxLongArLag);
    const int coefficients = (P + 1) * BP + P + (Q + 1) * BQ + Q;
    NLEFT = n - lag - std::max(ardeg, madeg) - coefficients;
}

void COMESTI(int& FLAG) {
    if (current_model_too_large()) FLAG = 1;
}

void COMATIP(int& IATIP, int& IMVX) {
    const ModelDims& md = MODELDIMS;
    const DiffSpec& ds = DIFFSPEC;
    if (current_model_too_large() && IMVX == 0) {
        if (md.IOUT == 1) {
            listing("");
            listing(" TOO FEW OBSERVATIONS TO APPLY ");
            listing(" HANNAN-RISSANEN'S METHOD FOR");
            listing(" AUTOMATIC OUTLIER DETECTION.");
            listing(" EXACT MAXIMUM LIKELIHOOD WILL BE ");
            listing(" USED. IMVX CHANGED TO 1.");
        }
        IMVX = 1;
    }
    const int ddeg = ds.D + ds.BD * ds.MQ;
    const int needed = std::max(md.NMADEG, md.NARDEG + ddeg) + md.ICONCE + 15 * md.NZ / 100 + ds.MQ;
    if (md.NZ - needed <= 0) IATIP = 0;
}

void COMESPA(int& FLAG, int INIC) {
    GuardTrials& g = GUARDTRIALS;
    const DiffSpec& ds = DIFFSPEC;
    switch (INIC) {
        case 2: g.P = 2; g.BP = 1; g.Q = 2; g.BQ = 1; break;
        case 3: g.P = 3; g.BP = 1; g.Q = 3; g.BQ = 1; break;
        case 4: g.P = 3; g.BP = 2; g.Q = 3; g.BQ = 2; break;
        default: break;
    }
    // With a seasonal difference a seasonal AR term is tried only in the
    // largest search.
    if (ds.BD == 1 && INIC <= 3) g.BP = 0;
    if (too_few(MODELDIMS.NZ, ds.D, ds.BD, g.P, g.BP, g.Q, g.BQ, ds.MQ, true)) FLAG = 1;
}

void COMESPD(int& FLAG, int IDIF) {
    GuardTrials& g = GUARDTRIALS;
    switch (IDIF) {
        case 1: case 3: g.DP = 0; g.DD = 2; g.DQ = 0; g.DBP = 0; g.DBD = 1; g.DBQ = 0; break;
        case 5: g.DP = 2; g.DD = 2; g.DQ = 0; g.DBP = 0; g.DBD = 1; g.DBQ = 0; break;
        default: break;
    }
    if (too_few(MODELDIMS.NZ, g.DD, g.DBD, g.DP, g.DBP, g.DQ, g.DBQ, DIFFSPEC.MQ, true)) FLAG = 1;
}

void CHEMEM(int& FLAG) {
    const ModelDims& md = MODELDIMS;
    const DiffSpec& ds = DIFFSPEC;
    FLAG = 0;
    const int imrte = md.IMEAN + md.IREG;
    const int icon = (md.NINIT + imrte) * std::min(md.ICONCE, 1) + 1;
    const int ddeg = ds.D + ds.BD * ds.MQ;
    const int n = ESTSWITCH.NPARM;

    if (ESTSWITCH.IFILT == 2) {
        // The fast recursion works on the differenced data: its state holds
        // the ARMA part only.
        const int ir = std::max(md.NARDEG, md.NMADEG + 1);
        const int regression = 2 + 2 * imrte;
        const int state = ir + 2 + icon;
        if (regression > kWorkColumns || state > kWorkColumns) {
            memory_reason = regression > kWorkColumns
                                ? memory_constraint_reason(regression_variables(imrte), "2+2*IMRTE", regression)
                                : memory_constraint_reason(state_and_concentrated(ir, icon), "IR+2+ICON", state);
            memory_heading();
            listing_pair("IMRTE ", imrte);
            listing_pair("ICON ", icon);
            listing_pair("IR ", ir);
            listing_pair("2+2*IMRTE ", regression);
            listing_pair("IR+2+ICON ", state);
            FLAG = 1;
        }
    } else {
        const int ir = std::max(md.NARDEG + ddeg, md.NMADEG + 1);
        const int regression = 1 + 2 * imrte + md.NINIT;
        const int state = std::max(ir + 1, icon) + icon;
        if (regression > kWorkColumns || state > kWorkColumns) {
            memory_reason =
                regression > kWorkColumns
                    ? memory_constraint_reason(regression_variables(imrte) + " AND " + std::to_string(md.NINIT) +
                                                   " INITIAL MISSING OBSERVATIONS (IMISP)",
                                               "1+2*IMRTE+IMISP", regression)
                    : memory_constraint_reason(state_and_concentrated(ir, icon), "MAX0(IR+1,ICON)+ICON", state);
            memory_heading();
            listing_pair("IMRTE ", imrte);
            listing_pair("IMISP ", md.NINIT);
            listing_pair("ICON ", icon);
            listing_pair("IR ", ir);
            listing_pair("1+2*IMRTE+IMISP ", regression);
            listing_pair("MAX0(IR+1,ICON)+ICON ", state);
            FLAG = 1;
        }
    }

    const int search = std::max(icon, n) + n + 1;
    if (search > kWorkColumns) {
        if (FLAG == 0)
            memory_reason = memory_constraint_reason(std::to_string(n) +
                                                         " PARAMETERS TO ESTIMATE (N) AND THE CONCENTRATED REGRESSION (ICON " +
                                                         std::to_string(icon) + ")",
                                                     "MAX0(N,ICON)+N+1", search);
        memory_heading();
        listing_pair("N ", n);
        listing_pair("ICON ", icon);
        listing_pair("MAX0(N,ICON)+N+1 ", search);
        FLAG = 1;
    }
}

std::string memory_constraint_reason(const std::string& what, const std::string& formula, int columns) {
    return "CHECK MEMORY CONSTRAINTS: " + what + " NEED " + formula + " = " + std::to_string(columns) +
           " COLUMNS; THE WORK ARRAYS HOLD " + std::to_string(kWorkColumns);
}

void refuse_for_memory() { refuse_series(memory_reason); }

void require_memory() {
    int flag = 0;
    CHEMEM(flag);
    if (flag == 1) refuse_for_memory();
}

void lower_concentrated(int n) {
    int& c = MODELDIMS.ICONCE;
    if (c > 0) c = std::max(c - n, 1);
}

}  // namespace zevro
