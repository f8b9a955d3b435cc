#include "zevro/engine/estimate_covariance.hpp"

#include <algorithm>
#include <cmath>
#include <string>

#include "common/units.hpp"
#include "zevro/blocks/model.hpp"
#include "zevro/blocks/outliers.hpp"
#include "zevro/blocks/series.hpp"
#include "zevro/blocks/work_areas.hpp"
#include "zevro/engine/differencing.hpp"
#include "zevro/engine/estimation_listing.hpp"
#include "zevro/engine/householder.hpp"
#include "zevro/engine/root_tables.hpp"
#include "zevro/files/file_units.hpp"
#include "zevro/files/result_hook.hpp"
#include "zevro/files/series_fault.hpp"

namespace zevro {

namespace {

constexpr double kLn2Pi = 1.8378770664093453;
constexpr double kNearUnit = 0.9;

// The packed factor of the last filter pass while the covariance is
// factorised: room for the triangle of 64 columns.
common::Vec<double, 2080> saved_factor;
// Right-hand side of the inversion.
common::Vec<double, 64> unit_column;
// Result-hook arrays: entry j belongs to the j-th parameter of the group
// being printed (0 for a fixed one); entries beyond it are those of earlier
// groups.
common::Vec<double, 64> se_hook;
common::Vec<double, 64> t_hook;

// The free number (1 .. npf) of position i, 0 when it is fixed.
int free_number(int i) {
    if (FIXEDPARS.IFIX(i) != 0) return 0;
    int f = 0;
    for (int k = 1; k <= i; ++k)
        if (FIXEDPARS.IFIX(k) == 0) ++f;
    return f;
}

// C := M^-1 / divisor for the npf x npf matrix M in WORKMAT, column by column
// after one factorisation.
void invert_into_covariance(int npf, double divisor) {
    auto& C = ARMAPOLY.COV;
    for (int q = 1; q <= npf; ++q) {
        for (int r = 1; r <= npf; ++r) unit_column(r) = 0.0;
        unit_column(q) = 1.0;
        SOLSAH(npf, npf, unit_column.ref());
        for (int r = 1; r <= npf; ++r) C(q, r) = unit_column(r) / divisor;
    }
}

double integer_power(double base, int n) {
    double v = 1.0;
    for (int k = 0; k < n; ++k) v *= base;
    return v;
}

// The airline model (0,d,1)(0,D,1) with a near non-invertible MA coefficient:
// the information matrix per observation of (theta, THETA),
//   1/(1 - theta^2), 1/(1 - THETA^2), (-theta)^(MQ-1) / (1 + THETA (-theta)^MQ),
// takes the place of the cross product. When further parameters are
// estimated jointly (ICONCE 0), their block is the cross product divided by
// D and they are taken as independent of the two MA coefficients, so that
// their covariances stay those of the cross product.
void airline_information(int npf, double theta, double big_theta, double D) {
    auto& W = WORKMAT;
    const int mq = DIFFSPEC.MQ;
    if (npf > 2) {
        MULAAT();
        for (int j = 3; j <= npf; ++j) {
            for (int i = 3; i <= npf; ++i) W(i, j) /= D;
            for (int i = 1; i <= 2; ++i) W(i, j) = W(j, i) = 0.0;
        }
    }
    W(1, 1) = 1.0 / (1.0 - theta * theta);
    W(2, 2) = 1.0 / (1.0 - big_theta * big_theta);
    W(1, 2) = W(2, 1) = integer_power(-theta, mq - 1) / (1.0 + big_theta * integer_power(-theta, mq));
    int band = npf;
    HOUS(npf, npf, 1, band);
    invert_into_covariance(npf, D);
}

// A near non-invertible MA(1) coefficient at position ma_pos (free number
// fT): its variance (1 - THETA^2)/D; with the AR(1) coefficient of the same
// kind free at ar_pos (0: none), the joint asymptotic covariance of the
// ARMA(1,1) pair; every other covariance of THETA is 0.
void near_unit_ma(int npf, common::VecRef<const double> x, int ma_pos, int ar_pos, double D) {
    auto& C = ARMAPOLY.COV;
    const int ft = free_number(ma_pos);
    const double th = x(ma_pos);
    C(ft, ft) = (1.0 - th * th) / D;
    const int fp = ar_pos > 0 ? free_number(ar_pos) : 0;
    for (int g = 1; g <= npf; ++g) {
        if (g == ft) continue;
        if (g == fp) {
            const double ph = x(ar_pos);
            const double gap2 = (ph - th) * (ph - th);
            const double c = -(1.0 - ph * ph) * (1.0 - ph * th) * (1.0 - th * th) / (gap2 * D);
            C(g, ft) = C(ft, g) = c;
            C(ft, ft) = (1.0 - ph * th) * (1.0 - ph * th) * C(ft, ft) / gap2;
        } else {
            C(g, ft) = C(ft, g) = 0.0;
        }
    }
}

// Whether case c or d applies to the MA(1) coefficient at ma_pos with the
// AR(1) coefficient at ar_pos (0: none) of the same kind. The joint formula
// divides by (PHI - THETA)^2: where PHI equals THETA the pair cancels, the
// formula is undefined and the cross product stands.
bool near_unit_ma_applies(common::VecRef<const double> x, int ma_pos, int ar_pos) {
    if (FIXEDPARS.IFIX(ma_pos) != 0 || std::fabs(x(ma_pos)) < kNearUnit) return false;
    if (ar_pos > 0 && FIXEDPARS.IFIX(ar_pos) == 0 && x(ar_pos) == x(ma_pos)) return false;
    return true;
}

void asymptotic_replacements(int npf, common::VecRef<const double> x, double D) {
    const ModelDims& md = MODELDIMS;
    auto& C = ARMAPOLY.COV;
    const int P = md.P, BP = md.BP, Q = md.Q, BQ = md.BQ;
    const int narma = md.NPBP + md.NQBQ;

    // a. One free parameter, an ARMA coefficient of modulus below one.
    if (npf == 1) {
        int pos = 1;
        while (FIXEDPARS.IFIX(pos) != 0) ++pos;
        const double x0 = x(pos);
        if (pos <= narma && std::fabs(x0) < 1.0) {
            C(1, 1) = (1.0 - x0 * x0) / D;
            return;
        }
    }
    // b. The airline model.
    if (P == 0 && BP == 0 && Q == 1 && BQ == 1 && FIXEDPARS.IFIX(1) == 0 && FIXEDPARS.IFIX(2) == 0 &&
        (std::fabs(x(1)) >= kNearUnit || std::fabs(x(2)) >= kNearUnit)) {
        airline_information(npf, x(1), x(2), D);
        return;
    }
    // c. Near-unit seasonal MA, with the seasonal AR(1) coefficient.
    if (BQ == 1 && BP <= 1) {
        const int ma_pos = P + BP + Q + 1;
        const int ar_pos = BP == 1 ? P + 1 : 0;
        if (near_unit_ma_applies(x, ma_pos, ar_pos)) {
            near_unit_ma(npf, x, ma_pos, ar_pos, D);
            return;
        }
    }
    // d. Near-unit regular MA, with the regular AR(1) coefficient.
    if (Q == 1 && P <= 1) {
        const int ma_pos = P + BP + 1;
        const int ar_pos = P == 1 ? 1 : 0;
        if (near_unit_ma_applies(x, ma_pos, ar_pos)) {
            near_unit_ma(npf, x, ma_pos, ar_pos, D);
            return;
        }
    }
    // e. One regular and one seasonal coefficient whose estimates are
    // (almost) perfectly correlated.
    if (P + Q == 1 && BP + BQ == 1 && npf == 2) {
        const double ratio = std::fabs(C(1, 2)) / (std::sqrt(C(1, 1)) * std::sqrt(C(2, 2)));
        if (1.0 - ratio <= 0.01) C(1, 2) = C(2, 1) = 0.0;
    }
}

// The table of the estimates with the stores and the result-hook calls.
class ResultTable {
public:
    ResultTable(common::VecRef<const double> x, bool quiet, double scale) : x_(x), print_(!quiet), scale_(scale) {}

    // Positions first .. last of one group; a fixed position (flag not 0)
    // prints its value only. ARMA groups store their standard errors and
    // t-values.
    void group(const char* name, int first, int last, int lag_step, bool arma) {
        for (int i = first; i <= last; ++i) {
            const int j = i - first + 1;
            if (FIXEDPARS.IFIX(i) == 0) {
                double se, t;
                next_free(i, se, t);
                se_hook(j) = se;
                t_hook(j) = t;
                if (arma) {
                    STDERRS(i) = se;
                    FIXEDPARS.TVAL(i) = t;
                }
                if (print_) write_estimated_row(name, j, x_(i), se, t, j * lag_step);
            } else {
                se_hook(j) = 0.0;
                t_hook(j) = 0.0;
                if (arma) STDERRS(i) = 1e-6;
                if (print_) write_fixed_row(name, j, x_(i));
            }
        }
    }

    void mean_row(int i) {
        double se = 0.0, t = 0.0;
        if (FIXEDPARS.IFIX(i) == 0) next_free(i, se, t);
        if (print_) {
            if (FIXEDPARS.IFIX(i) == 0)
                write_mean_row("MU ", x_(i), se, t);
            else
                write_fixed_row("MU ", 1, x_(i));
        }
        USRENTRY(x_.part(i, 1), 1, 1, 60);
        const double se_t[2] = {se, t};
        USRENTRY(common::VecRef<const double>(&se_t[0], 1), 1, 1, 61);
        USRENTRY(common::VecRef<const double>(&se_t[1], 1), 1, 1, 62);
    }

private:
    void next_free(int i, double& se, double& t) {
        ++f_;
        se = std::sqrt(ARMAPOLY.COV(f_, f_) * scale_);
        t = x_(i) / se;
    }

    common::VecRef<const double> x_;
    bool print_;
    double scale_;
    int f_ = 0;
};

// The regression groups of a joint search (ICONCE 0), with their hook calls.
void regression_groups(ResultTable& table, common::VecRef<const double> x, int narma) {
    const ModelDims& md = MODELDIMS;
    int pos = narma + 1;
    for (int i = 1; i <= md.IMEAN; ++i) table.mean_row(pos++);

    struct Block {
        const char* name;
        int count, before, after_se, after_t;
    };
    const Block blocks[3] = {
        {"REG ", md.NUSERREG, 72, 73, 74},
        {"TRAD", md.ITRAD, 63, 64, 65},
        {"EAST", md.IEAST, 66, 67, 68},
    };
    for (const Block& b : blocks) {
        if (b.count > 0) USRENTRY(x, pos, pos + b.count - 1, b.before);
        table.group(b.name, pos, pos + b.count - 1, 0, false);
        if (b.count > 0) {
            USRENTRY(se_hook.ref(), 1, b.count, b.after_se);
            USRENTRY(t_hook.ref(), 1, b.count, b.after_t);
        }
        pos += b.count;
    }

    // Outlier k stands in REGMAT column 1 + IMEAN + NREGBEFORE + k, so its
    // coefficient at position narma + IMEAN + NREGBEFORE + k.
    const int last_regression = narma + md.NREGCOL;
    if (OUTLIERS.NOUTL > 0) {
        const int first = narma + md.IMEAN + OUTLIERS.NREGBEFORE + 1;
        const bool hooks = last_regression - first + 1 > 1;
        if (hooks) USRENTRY(x, first, last_regression, 69);
        table.group("OUT ", first, last_regression, 0, false);
        if (hooks) {
            USRENTRY(se_hook.ref(), 1, md.NREGCOL, 70);
            USRENTRY(t_hook.ref(), 1, md.NREGCOL, 71);
        }
    }
    table.group("IEV ", last_regression + 1, ESTSWITCH.NPARM, 0, false);
}

}  // namespace

void finish_search(common::VecRef<double> x, common::VecRef<const double> XT, const common::Text<35>& method,
                   bool quiet, int iterations, int count, double F, double SSQ, double s, double& variance,
                   double& deviation, bool concentrated) {
    ModelDims& md = MODELDIMS;
    auto& u = common::units();
    auto& W = WORKMAT;
    auto& C = ARMAPOLY.COV;
    const int npar = ESTSWITCH.NPARM;
    const int narma = md.NPBP + md.NQBQ;
    const int mq = DIFFSPEC.MQ;

    // The cross product over every residual of the last Jacobian: formed
    // before the count of observations is lowered for conditional least
    // squares, which would drop that many rows from the sum.
    MULAAT();
    if (ESTSWITCH.IFILT == 4) md.NZEFF -= md.NARDEG;
    const int n0 = md.NZEFF - md.NSKIP;
    for (int i = 1; i <= npar; ++i) x(i) = XT(i);

    const int packed = npar * (npar + 1) / 2;
    for (int i = 1; i <= packed; ++i) saved_factor(i) = OUTLWORK.WORK(i);

    int npf = npar - FIXEDPARS.NFIXED;
    if (npf > 1) {
        int band = npf;
        HOUS(npf, npf, 1, band);
        if (band == 1) {
            u.write_line(unit::listing, "  MATRIX X'X SINGULAR ");
            u.write_line(unit::listing, "");
            // Fixed at their estimates from here on.
            for (int i = 1; i <= npar; ++i) {
                if (FIXEDPARS.IFIX(i) == 0) FIXEDPARS.XFIX(i) = x(i);
                FIXEDPARS.IFIX(i) = 1;
            }
            FIXEDPARS.NFIXED = static_cast<std::int16_t>(npar);
            npf = 0;
        }
    }
    if (npf > 1) invert_into_covariance(npf, 1.0);
    if (npf == 1) C(1, 1) = 1.0 / W(1, 1);

    const int denominator = checked_variance_divisor(md.IDENSC == 0 ? n0 : n0 - npf - md.ICONCE, n0, npf, md.ICONCE);
    variance = SSQ / denominator;
    const int n = criteria_observations();
    const double N = n;
    const double D = N * variance * s * s;

    if (npf > 0) asymptotic_replacements(npf, x, D);

    // The table.
    if (!quiet) write_table_head(method);
    ResultTable table(x, quiet, variance * s * s);
    struct Arma {
        const char* name;
        int first, last, lag_step, count, se_code, t_code;
    };
    const Arma arma[4] = {
        {"AR1 ", 1, md.P, 1, md.P, 110, 120},
        {"AR2 ", md.P + 1, md.P + md.BP, mq, md.BP, 112, 122},
        {"MA1 ", md.P + md.BP + 1, md.P + md.BP + md.Q, 1, md.Q, 111, 121},
        {"MA2 ", md.P + md.BP + md.Q + 1, narma, mq, md.Q + md.BQ, 113, 123},
    };
    for (const Arma& g : arma) {
        table.group(g.name, g.first, g.last, g.lag_step, true);
        if (g.count > 0) {
            USRENTRY(se_hook.ref(), 1, g.count, g.se_code);
            USRENTRY(t_hook.ref(), 1, g.count, g.t_code);
        }
    }
    regression_groups(table, x, narma);

    PROOT(x, quiet ? 0 : 1);

    const int k = npf + md.ICONCE;
    const double l2 = N * kLn2Pi + N + N * std::log(SSQ / N) + 2.0 * N * std::log(s);
    const double aic = l2 + 2.0 * k;
    const double bic = std::log(SSQ / N) + k * std::log(N) / N;
    deviation = std::sqrt(variance);

    if (md.IOUT == 1 && !quiet) {
        USRENTRY(common::VecRef<const double>(&aic, 1), 1, 1, 45);
        USRENTRY(common::VecRef<const double>(&bic, 1), 1, 1, 46);
        write_closing_records(C.ref(), npf, 7, 3, aic, "(F12.3)", bic, F, iterations, count);
    }

    if (concentrated)
        for (int i = 1; i <= packed; ++i) OUTLWORK.WORK(i) = saved_factor(i);
}

int checked_variance_divisor(int divisor, int residuals, int parameters, int regression) {
    if (divisor >= 1) return divisor;
    refuse_series("TOO FEW OBSERVATIONS FOR ZEVRO: " + std::to_string(residuals) + " RESIDUALS FOR " +
                  std::to_string(parameters) + " FREE PARAMETERS AND " + std::to_string(regression) +
                  " REGRESSION COEFFICIENTS");
}

}  // namespace zevro
