// The estimation stage: the search parameters of the model, the estimation
// (or one evaluation at given parameters), the model change at a unit root,
// the fix of an approximated model outside the admissible region, the
// residual variance, the listing of the estimates with their standard
// errors and correlations, and the roots of the regular polynomials.
#include <algorithm>
#include <array>
#include <cmath>
#include <span>
#include <string>
#include <vector>

#include "common/record.hpp"
#include "nerfa/blocks/driver_state.hpp"
#include "nerfa/blocks/model.hpp"
#include "nerfa/blocks/run.hpp"
#include "nerfa/blocks/series.hpp"
#include "nerfa/control/series_stages.hpp"
#include "nerfa/files/file_units.hpp"
#include "nerfa/files/run_stop.hpp"
#include "nerfa/files/result_hook.hpp"
#include "nerfa/model/model_change.hpp"
#include "nerfa/model/objective.hpp"
#include "nerfa/model/parameter_blocks.hpp"
#include "nerfa/model/sample_statistics.hpp"
#include "nerfa/model/search.hpp"
#include "nerfa/numeric/root_table.hpp"

namespace nerfa {

namespace {

constexpr double kZeroTol = 1e-13;

// One coefficient block of the model with its place in the search vector.
struct Block {
    const char* compact;  // name in the OUT 2 listing
    const char* given;    // name with given parameters
    const char* full;     // name with estimated parameters
    Coef3* coef;
    int order;
    int first;  // position of its first search parameter
    int code;   // result-hook code of its standard errors
    bool seasonal;
};

// The blocks in listing order: regular AR, seasonal AR, regular MA, seasonal MA.
std::array<Block, 4> blocks() {
    ModelSpec& m = MODELSPEC;
    return {{{"PHI   =", "PHI   =", "PHI   = ", &m.PHI, m.P, 1, 1110, false},
             {"BPHI  =", "BPHI  =", "BPHI  = ", &m.BPHI, m.BP, m.P + 1, 1112, true},
             {"THETA =", "TH    =", "THETA = ", &m.TH, m.Q, m.NARP + 1, 1111, false},
             {"BTHETA=", "BTH   =", "BTHETA= ", &m.BTH, m.BQ, m.NARMAP + 1, 1113, true}}};
}

void write_values(const std::string& fmt, std::string_view name, const Coef3& c, int n) {
    std::vector<common::FmtArg> items{name};
    for (int i = 1; i <= n; ++i) items.emplace_back(-c(i));
    write_listing(fmt, std::span<const common::FmtArg>(items.data(), items.size()));
}

// Standard errors of a block's coefficients into SE(1 .. order).
void block_errors(const Block& b) {
    DriverState& d = DRIVER;
    VAR(d.X, d.CORR, b.order, d.SE, b.first, b.first + b.order - 1);
}

void hook_errors(const Block& b, bool given) {
    common::Vec<double, kMaxCoef> zeros;
    if (!given) USRENTRY(DRIVER.SE, 1, b.order, b.code);
    else if (b.seasonal) USRENTRY(zeros, 1, 1, b.code);
    else USRENTRY(zeros, 1, b.order, b.code);
}

void write_given_mean() {
    write_listing("(/,' ',9X,'MEAN     =',G16.6,/,/,' ',9X,'SE       = *******',/,/)", {DRIVER.DIFMEAN});
}

// The parameters of the model in input form with their standard errors.
void list_parameters() {
    const ModelSpec& m = MODELSPEC;
    const bool given = m.INIT == 2;
    const auto bs = blocks();
    if (RUNKEYS.OUT == 2) {
        write_listing("(2X,'PARAMETER ESTIMATES :',/,2X,'-------------------')", {});
        for (const Block& b : bs) {
            if (b.order == 0) continue;
            write_values("(11X,A," + std::to_string(b.order) + "F10.4)", b.compact, *b.coef, b.order);
            if (!given) block_errors(b);
            hook_errors(b, given);
        }
        // A mean beyond F11.6 (a series with a value of -99999) keeps its
        // digits in the places it needs.
        write_listing("(6X,'MEAN OF DIFFERENCED SERIES :',2X," + common::fitting_fixed(DRIVER.DIFMEAN, 11, 6) + ")",
                      {DRIVER.DIFMEAN});
        return;
    }
    if (given) write_given_mean();
    write_listing("(/,/,17X,'ARIMA PARAMETERS ',/)", {});
    for (const Block& b : bs) {
        if (b.order == 0) continue;
        if (given) {
            const std::string n = std::to_string(b.order);
            write_values("(11X,A," + n + "F10.4,/,11X,'SE    =',4X," + n + "('*****',6X))", b.given, *b.coef, b.order);
        } else {
            write_values("(/,' ',11X,A,3F10.4)", b.full, *b.coef, b.order);
            block_errors(b);
            // A coefficient that moves with no free parameter has no standard
            // error; it is written as fixed. The standard error of a parameter
            // that the series hardly identifies (confounded with another) can
            // exceed F7.4: it keeps its seven places with fewer decimals.
            std::string fmt = "(' ',11X,'SE    = '";
            std::vector<common::FmtArg> items;
            for (int i = 1; i <= b.order; ++i) {
                const bool fixed = coefficient_held(DRIVER.IFIX, b.order, b.first, i);
                fmt += fixed ? ",3X,A7" : ",3X," + common::fitting_fixed(DRIVER.SE(i), 7, 4);
                if (fixed) items.emplace_back("  FIXED");
                else items.emplace_back(DRIVER.SE(i));
            }
            write_listing(fmt + ")", std::span<const common::FmtArg>(items.data(), items.size()));
        }
        hook_errors(b, given);
    }
}

void check_mean() {
    const ModelSpec& m = MODELSPEC;
    DriverState& d = DRIVER;
    d.SEMEAN = 0.0;
    CHECK(d.VARW, d.DIFMEAN, m.NW, m.PHI, m.P, m.BPHI, m.BP, m.TH, m.Q, m.BTH, m.BQ, SERIESINFO.MQ, d.SEMEAN);
}

// The residual variance and the scaled standard errors of the estimate.
void residual_variance() {
    ModelSpec& m = MODELSPEC;
    RunKeys& r = RUNKEYS;
    DriverState& d = DRIVER;
    d.SSQ /= m.FACT * m.FACT;
    r.RESDF = m.NW - SERIESINFO.ARDEG - m.NPAR - m.IMEAN;
    d.VARA = d.SSQ / r.RESDF;
    r.RSE = std::sqrt(d.VARA);
}

void list_estimates() {
    ModelSpec& m = MODELSPEC;
    RunKeys& r = RUNKEYS;
    DriverState& d = DRIVER;
    const double k = std::sqrt((SERIESINFO.MADEG + r.RESDF) / r.RESDF);
    for (int i = 1; i <= m.NPAR; ++i) d.SE(i) = k * d.SE(i) / m.FACT;
    if (r.OUT != 2) write_listing("(/,/,/,' ',11X,'PARAMETER ESTIMATES',/)", {});
    if (d.NUNIT > 0) {
        if (r.OUT != 2) write_given_mean();
        hand_over_value(0.0, 1061);
    } else {
        if (r.OUT != 2)
            write_listing("(/,' ',9X,'MEAN     =',G16.6,/,/,' ',9X,'SE       =',G16.6,/,/)", {d.DIFMEAN, d.SEMEAN});
        hand_over_value(d.SEMEAN, 1061);
    }
    // A parameter that the search held (given so, or pinned at a bound) has
    // no standard error and no correlation (the search leaves its marker 100
    // in SE and CORR): its entries are written as fixed.
    auto fixed = [&](int i) { return d.IFIX(i) == 1; };
    if (r.OUT == 1) {
        write_listing("(/,' ',11X,'CORRELATION MATRIX',/,/)", {});
        for (int i = 1; i <= m.NPAR; ++i) {
            std::string fmt = "(";
            std::vector<common::FmtArg> items;
            for (int j = 1; j <= i; ++j) {
                const bool held = fixed(i) || fixed(j);
                fmt += std::string(j > 1 ? "," : "") + (held ? "5X,A6" : "5X,F6.3");
                if (held) items.emplace_back(" FIXED");
                else items.emplace_back(d.CORR(i, j));
            }
            write_listing(fmt + ")", std::span<const common::FmtArg>(items.data(), items.size()));
        }
    }
    // The correlations become covariances. VAR reads both triangles, so the
    // whole matrix is scaled, not only the triangle that was printed.
    covariance_of_estimates(m.NPAR, d.IFIX, d.SE, d.CORR);
}

void durbin_watson() {
    const ModelSpec& m = MODELSPEC;
    DriverState& d = DRIVER;
    double dwn = 0.0;
    for (int i = 2; i <= RUNKEYS.NRES; ++i) dwn += (d.A(i) - d.A(i - 1)) * (d.A(i) - d.A(i - 1));
    dwn /= m.FACT * m.FACT;
    // Residuals that are all 0 (a model that fits the series exactly) have
    // no Durbin-Watson value: it stays 0 and the listing says it is not
    // computed.
    d.DW = d.SSQ > 0.0 ? dwn / d.SSQ : 0.0;
}

// The roots of the regular polynomials; returns the stage that follows.
// A model without series whose first seasonal AR coefficient (input form)
// is positive has no seasonal component: the series ends with the record.
bool refuse_positive_bphi() {
    if (!(-MODELSPEC.BPHI(1) > 0.0)) return false;
    refuse_positive_bphi_model();
    return true;
}

Stage roots() {
    const ModelSpec& m = MODELSPEC;
    RunKeys& r = RUNKEYS;
    DriverState& d = DRIVER;
    if (r.NOADMISS == 2) {
        d.KEPTUNIT18 = OUTCTL.LISTUNIT;
        OPENDEVSCRATCH(unit::approx_scratch);
        OUTCTL.LISTUNIT = unit::approx_scratch;
    }
    input_form_factor(m.PHI, m.P, d.ARR);
    input_form_factor(m.TH, m.Q, d.MAR);
    const int ipr = r.OUT == 1 ? 0 : 1;
    if (d.NOSERIE == 0 && m.Q > 1) {
        if (r.OUT == 1) write_listing("(/,/,/,27X,'ROOTS OF MA(Q) POLYNOMIAL')", {});
        RPQ(d.MAR, m.Q + 1, d.REROOT, d.IMROOT, d.MODROOT, d.ARGROOT, d.PERROOT, ipr);
    }
    // A model without series and without regular AR goes on to the signal
    // extraction at once, but not past the check of the seasonal AR below: a
    // positive BPHI (1 + B^12 and its roots on the unit circle in the
    // "stationary" seasonal AR) gave NaN and Infinity in the moments of the
    // seasonal component.
    if (m.P == 0 && d.NOSERIE == 1) return refuse_positive_bphi() ? Stage::done : Stage::signal_extraction;
    if (m.P <= 1) {
        RPQ(d.ARR, m.P + 1, d.REROOT, d.IMROOT, d.MODROOT, d.ARGROOT, d.PERROOT, 1);
    } else {
        if (r.OUT == 1) write_listing("(/,/,/,27X,'ROOTS OF AR(P) POLYNOMIAL')", {});
        RPQ(d.ARR, m.P + 1, d.REROOT, d.IMROOT, d.MODROOT, d.ARGROOT, d.PERROOT, ipr);
    }
    if (d.NOSERIE == 1) return refuse_positive_bphi() ? Stage::done : Stage::signal_extraction;
    return Stage::residuals;
}

}  // namespace

bool fix_admissible_region() {
    ModelSpec& m = MODELSPEC;
    RunKeys& r = RUNKEYS;
    if (!(r.NOADMISS > 1 && m.BQ == 1 && m.Q == 1 && m.BP == 0 && m.P == 0 && m.D >= 1 && m.BD == 1)) return false;
    double b = -m.BTH(1), t = -m.TH(1);
    const int MQ = SERIESINFO.MQ;
    auto announce = [&](const char* which) {
        r.PARFIXED = 1;
        if (r.OUT != 2) {
            write_listing("(/,/,4X,A,/,/)", {"PARAMETERS OUTSIDE ADMISSIBLE REGION"});
            write_listing("(4X,A,/,/)", {which});
        }
    };
    if (m.D == 2) {
        announce("PARAMETER 1,2 FIXED");
        if (MQ == 12) {
            b = std::min(b, -0.1);
            const double edge = -0.5555555555555556 * (1.0 + b);
            if (t > edge) t = edge;
        } else if (MQ == 4) {
            b = std::min(b, -0.1);
            const double edge = -0.2727272727272727 * (b + 0.1) - 0.6;
            if (t > edge) t = edge;
        }
        b = std::min(b, 0.0);
    } else if (m.D == 1 && b > 0.0) {
        announce("PARAMETER 2 FIXED");
        b = 0.0;
    } else {
        return false;
    }
    m.BTH(1) = -b;
    m.TH(1) = -t;
    m.INIT = 2;
    if (DRIVER.NUNIT == 0) check_mean();
    return true;
}

Stage estimation_stage() {
    ModelSpec& m = MODELSPEC;
    SeriesInfo& s = SERIESINFO;
    RunKeys& r = RUNKEYS;
    DriverState& d = DRIVER;

    if (OUTCTL.LISTUNIT == unit::trial_scratch && r.NOADMISS == 2) end_diversion(unit::trial_scratch, unit::listing);
    if (m.P > 0) TRANS1(m.PHI, m.P, d.X, d.XLOW, d.XUPP, 1, m.P);
    if (m.BP > 0) TRANS1(m.BPHI, m.BP, d.X, d.XLOW, d.XUPP, m.P + 1, m.NARP);
    if (m.Q > 0) TRANS1(m.TH, m.Q, d.X, d.XLOW, d.XUPP, m.NARP + 1, m.NARMAP);
    if (m.BQ > 0) TRANS1(m.BTH, m.BQ, d.X, d.XLOW, d.XUPP, m.NARMAP + 1, m.NPAR);
    for (int k = 1; k <= s.ARDEG; ++k) m.ARF(k) = 0.0;
    for (int k = 1; k <= s.MADEG; ++k) m.MAF(k) = 0.0;

    if (m.INIT == 2) {
        if (d.NOSERIE == 1) {
            list_parameters();
            return roots();
        }
        s.EVALMODE = 1;
        r.NRES = m.NW - s.ARDEG + s.MADEG;
        r.RESDF = m.NW - s.ARDEG - m.NPAR - m.IMEAN;
        CALCFX(m.NPAR, d.X, d.SSQ, r.NRES, d.A);
        residual_variance();
    } else {
        for (int i = 1; i <= m.NPAR; ++i) {
            d.IFIX(i) = 0;
            d.XFIX(i) = 0.0;
        }
        // A block given with zeros below its highest lag estimates that lag only.
        auto leading_zeros = [](const Coef3& c, int n) {
            for (int i = 1; i <= n - 1; ++i)
                if (std::fabs(c(i)) > kZeroTol) return false;
            return true;
        };
        if (m.P > 1 && leading_zeros(m.PHI, m.P))
            for (int i = 1; i <= m.P - 1; ++i) d.IFIX(i) = 1;
        if (m.Q > 1 && leading_zeros(m.TH, m.Q))
            for (int i = m.NARP + 1; i <= m.NARP + m.Q - 1; ++i) d.IFIX(i) = 1;
        r.NRES = m.NW - s.ARDEG + s.MADEG;
        s.CFFLAG = 0;
        s.EVALMODE = 0;
        d.NUNIT = 0;
        if (OUTCTL.LISTUNIT == unit::listing && CMDLINE.MODELORIGIN == 0 && s.ZEVRO == 1) CMDLINE.MODELORIGIN = 1;
        if (SEARCH(m.NPAR, d.X, d.XLOW, d.XUPP, d.EPSIV, d.IFIX, d.XTOL, r.NRES, d.A, d.SSQ, d.MAXIT, d.NLIM, 0,
                   d.SE, d.CORR, d.NUNIT, m.NARP, d.UR, r.OUT) == 1) {
            report_series_given_up("STARTING VALUES OUT OF RANGE OR BOUNDS IN THE WRONG ORDER");
            return Stage::done;
        }
        if (d.NUNIT > 0) {
            if (CHMODEL(d.X, m.P, m.Q, m.BP, m.BQ, m.D, m.BD, s.MQ, d.UR, DIFFSERIES.XL, d.SEAS, m.IMEAN, m.PHI) == 1)
                return Stage::transformation;
        }
        set_model_counts();
        if (fix_admissible_region()) return Stage::estimation;
        if (d.NUNIT <= 0) check_mean();
        residual_variance();
        list_estimates();
    }
    durbin_watson();
    list_parameters();
    return roots();
}

}  // namespace nerfa
