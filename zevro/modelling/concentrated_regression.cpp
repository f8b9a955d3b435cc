#include "zevro/modelling/concentrated_regression.hpp"

#include <algorithm>
#include <cmath>
#include <string_view>

#include "common/record.hpp"
#include "common/units.hpp"
#include "zevro/blocks/outliers.hpp"
#include "zevro/blocks/series.hpp"
#include "zevro/blocks/work_areas.hpp"
#include "zevro/engine/differencing.hpp"
#include "zevro/engine/estimate_covariance.hpp"
#include "zevro/engine/householder.hpp"
#include "zevro/files/file_units.hpp"
#include "zevro/files/plot_data_files.hpp"
#include "zevro/files/result_hook.hpp"
#include "zevro/files/series_fault.hpp"

namespace zevro {

namespace {

constexpr int kWorkColumns = 64;

void listing(std::string_view line) { common::units().write_line(unit::listing, line); }

// The values, standard errors and t-values of one group of parameters as
// they are handed to the result hook (the interpolations put their
// observation numbers in the third array).
common::Vec<double, kWorkColumns> group_value, group_se, group_t;

void hand_over(int first, int last, int code_value, int code_se, int code_t) {
    USRENTRY(group_value, first, last, code_value);
    USRENTRY(group_se, first, last, code_se);
    USRENTRY(group_t, first, last, code_t);
}

// The regression parameters (1 .. ICONCE) that the last quiet pass (mode 0)
// found not determined by the data: 2 for a column left out (its pivot
// vanishes: it lies in the span of the columns before it), 1 for another
// column of a linear dependency, else 0.
common::Vec<int, kWorkColumns> undetermined_in_last_pass;
int undetermined_count = 0;

// Number of missing-observation regressors (NMISSR may hold another
// series' count when the missing observations are not regressors).
int missing_regressors() { return MODELDIMS.IMISSR == 1 ? MODELDIMS.NMISSR : 0; }

// The heading of the table; its first text line is also how the filter-
// design program finds the table in a listing.
void table_heading() {
    listing("");
    listing(" ESTIMATES OF REGRESSION PARAMETERS ");
    listing(" CONCENTRATED OUT OF THE LIKELIHOOD ");
    listing("");
    listing(" PARAMETER           VALUE          ST. ERROR     T VALUE");
}

// The record pieces shared by the rows of the table.
void value_fields(common::Record& r, double v, double se) { r.G(11, 5, v).A("    (").A(wide_F(12, 5, se)).A(")"); }

constexpr const char* kNotFullRank =
    "DESIGN MATRIX NOT OF FULL COLUMN RANK: THE REGRESSION PARAMETERS CANNOT BE ESTIMATED";

// The t-value v / se of an estimate; a standard error of 0 (a regressor that
// the data determine exactly, or a series without variance) leaves it
// undefined: 0 for what reads it, "UNDEF" in the table.
bool t_defined(double se) { return se > 0.0 && std::isfinite(se); }
double t_value(double v, double se) { return t_defined(se) ? v / se : 0.0; }
void t_field(common::Record& r, double se, double t) {
    if (t_defined(se)) r.A(wide_F(8, 2, t));
    else r.A("   UNDEF");
}

// A row "label nn   value (se) t" (REG, TRAD, EAST, ZJ), or without the
// standard error and t-value when coefficients are fixed.
void numbered_row(std::string_view label, int k, double v, double se, double t, bool short_form) {
    common::Record r;
    r.X(1).A(label).I(2, k).X(9);
    if (short_form) {
        r.G(11, 5, v);
    } else {
        value_fields(r, v, se);
        t_field(r, se, t);
    }
    listing(r.str());
}

void outlier_row(int i, double v, double se, double t, bool short_form) {
    const Outliers& o = OUTLIERS;
    common::Record r;
    r.X(1).A("OUT").I(2, i).A(" (").I(3, o.IOBS(i)).A(")").X(8);
    if (short_form) {
        r.G(11, 5, v).X(29);
    } else {
        value_fields(r, v, se);
        t_field(r, se, t);
        r.X(3);
    }
    r.A(2, o.ITYPE(i).view()).X(4).A("(").I(2, o.IPER(i)).X(1).I(4, o.IYEAR(i)).A(")");
    listing(r.str());
}

// C = s2 (R'R)^-1 = s2 R^-1 R^-T into WORKMAT rows and columns 1 .. nc, with
// R unpacked from the work vector. R^-1 is formed by back substitution in
// columns nc+1 .. 2nc. Working on R itself rather than on R'R keeps the
// condition of the design, not its square: the columns of R^-1 rescale with
// the regressors, so a regressor in units far from the others leaves the
// covariance of the others as it is and its own rescaled, and the matrix
// stays symmetric. The factor in the work vector is left as it is.
void covariance(int nc, double s2) {
    auto& W = WORKMAT;
    auto T = [&](int i, int j) { return factor_entry(i, j, nc); };
    for (int j = 1; j <= nc; ++j) {
        W(j, nc + j) = 1.0 / T(j, j);
        for (int i = j - 1; i >= 1; --i) {
            double s = 0.0;
            for (int k = i + 1; k <= j; ++k) s += T(i, k) * W(k, nc + j);
            W(i, nc + j) = -s / T(i, i);
        }
        for (int i = j + 1; i <= nc; ++i) W(i, nc + j) = 0.0;
    }
    for (int i = 1; i <= nc; ++i)
        for (int j = i; j <= nc; ++j) {
            double s = 0.0;
            for (int k = j; k <= nc; ++k) s += W(i, nc + k) * W(j, nc + k);
            W(i, j) = s2 * s;
            W(j, i) = W(i, j);
        }
}


// The estimates and t-values of a quiet pass (mode 0) whose design is not of
// full column rank: a leap-year column that vanishes on a span without a
// 29 February, an outlier that coincides with another regressor. A column
// with a negligible pivot lies in the span of the columns before it: it is
// left out (coefficient 0), which leaves the fit unchanged, and the others
// are estimated by least squares on R without those columns (normal
// equations: a pretest needs t-values, not the last digits). A coefficient
// that takes part in a linear dependency of the columns is not determined by
// the data: its t-value is 0, so that the test finds it not significant. A
// coefficient outside every dependency keeps its estimate and t-value.
// Returns the estimates in b(1 .. nc) and the t-values in t(1 .. nc).
void rank_deficient_estimates(common::VecRef<const double> Y, double SSQ, common::Vec<double, kWorkColumns>& b,
                              common::Vec<double, kWorkColumns>& t) {
    const ModelDims& md = MODELDIMS;
    const int nc = md.ICONCE;
    auto T = [&](int i, int j) { return i <= j ? factor_entry(i, j, nc) : 0.0; };
    common::Vec<int, kWorkColumns> left_out;
    auto& undetermined = undetermined_in_last_pass;
    for (int i = 1; i <= nc; ++i) {
        left_out(i) = negligible_pivot(i, nc) ? 1 : 0;
        undetermined(i) = 2 * left_out(i);
        b(i) = 0.0;
        t(i) = 0.0;
    }
    auto column_norm = [&](int j) { return factor_column_norm(j, nc); };

    // For each column j left out, the null vector v of R with v(j) = 1 and 0
    // at the other columns left out: column j = -sum v(i) column i. Column i
    // takes part when its share |v(i)| |column i| is not negligible.
    common::Vec<double, kWorkColumns> v;
    for (int j = 1; j <= nc; ++j) {
        if (left_out(j) == 0) continue;
        const double norm_j = column_norm(j);
        v.fill(0.0);
        v(j) = 1.0;
        for (int i = j - 1; i >= 1; --i) {
            if (left_out(i) == 1) continue;
            double s = 0.0;
            for (int k = i + 1; k <= j; ++k) s += T(i, k) * v(k);
            v(i) = -s / T(i, i);
        }
        for (int i = 1; i < j; ++i)
            if (std::fabs(v(i)) * column_norm(i) > 1e-8 * norm_j) undetermined(i) = 1;
    }
    undetermined_count = 0;
    for (int i = 1; i <= nc; ++i) undetermined_count += undetermined(i) > 0 ? 1 : 0;

    // Normal equations M c = A'Y of the columns kept (A: R without the columns
    // left out), factorised M = L L' in place.
    common::Vec<int, kWorkColumns> kept;
    int m = 0;
    for (int j = 1; j <= nc; ++j)
        if (left_out(j) == 0) kept(++m) = j;
    if (m == 0) return;
    static common::Mat<double, kWorkColumns, kWorkColumns> M;
    common::Vec<double, kWorkColumns> c;
    for (int a = 1; a <= m; ++a) {
        for (int e = 1; e <= a; ++e) {
            double s = 0.0;
            for (int k = 1; k <= nc; ++k) s += T(k, kept(a)) * T(k, kept(e));
            M(a, e) = s;
        }
        double s = 0.0;
        for (int k = 1; k <= nc; ++k) s += T(k, kept(a)) * Y(k);
        c(a) = s;
    }
    for (int j = 1; j <= m; ++j) {
        double d = M(j, j);
        for (int k = 1; k < j; ++k) d -= M(j, k) * M(j, k);
        // The kept columns are independent; a failed factor (rounding on a
        // nearly singular design) leaves every t-value at 0.
        if (!(d > 0.0) || !std::isfinite(d)) return;
        M(j, j) = std::sqrt(d);
        for (int i = j + 1; i <= m; ++i) {
            double s = M(i, j);
            for (int k = 1; k < j; ++k) s -= M(i, k) * M(j, k);
            M(i, j) = s / M(j, j);
        }
    }
    // Solves L L' x = x in place.
    auto solve = [&](common::Vec<double, kWorkColumns>& x) {
        for (int i = 1; i <= m; ++i) {
            double s = x(i);
            for (int k = 1; k < i; ++k) s -= M(i, k) * x(k);
            x(i) = s / M(i, i);
        }
        for (int i = m; i >= 1; --i) {
            double s = x(i);
            for (int k = i + 1; k <= m; ++k) s -= M(k, i) * x(k);
            x(i) = s / M(i, i);
        }
    };
    solve(c);
    for (int a = 1; a <= m; ++a) b(kept(a)) = std::isfinite(c(a)) ? c(a) : 0.0;

    const int n = md.NZEFF - md.NSKIP;
    const int divisor = md.IDENSC == 0 ? n : n - ESTSWITCH.NPARM - m;
    if (divisor < 1) return;
    const double s2 = SSQ / divisor;
    common::Vec<double, kWorkColumns> e;
    for (int a = 1; a <= m; ++a) {
        if (undetermined(kept(a)) > 0) continue;
        e.fill(0.0);
        e(a) = 1.0;
        solve(e);
        const double se = std::sqrt(s2 * e(a));
        t(kept(a)) = std::isfinite(se) ? t_value(b(kept(a)), se) : 0.0;
    }
}

// Mode 0 on a design that is not of full column rank: the estimates and
// t-values of rank_deficient_estimates take the place of those of R b = y.
// The covariance in WORKMAT is not formed: no table follows a quiet pass.
void quiet_rank_deficient(common::VecRef<double> X, common::VecRef<const double> Y, double SSQ) {
    ModelDims& md = MODELDIMS;
    MissReg& mr = MISSREG;
    const int npar = md.NPBP + md.NQBQ;
    const int imisp = md.NINIT;
    common::Vec<double, kWorkColumns> b, t;
    rank_deficient_estimates(Y, SSQ, b, t);
    for (int k = 1; k <= md.ICONCE - imisp; ++k) X(npar + k) = b(imisp + k);
    for (int i = 1; i <= DIFFSPEC.NDEG; ++i)
        if (mr.IMISSMAP(i) > 0) REGMAT(i, 1) = b(mr.IMISSMAP(i));
    if (imisp > 0)
        for (int i = 1; i <= DIFFSPEC.NDEG; ++i) {
            mr.IMISSMAP(i) = 0;
            mr.IMISSOBS(i) = 0;
        }
    for (int k = 1; k <= md.NREGCOL; ++k) TVALUES(k) = t(imisp + k);
}

}  // namespace

int undetermined_regression_parameters(common::VecRef<int> flags) {
    const int n = std::min(MODELDIMS.ICONCE, kWorkColumns);
    for (int i = 1; i <= flags.size(); ++i) flags(i) = i <= n ? undetermined_in_last_pass(i) : 0;
    return undetermined_count;
}

void SHUFFLE() {
    auto& W = WORKMAT;
    const int n = MODELDIMS.ICONCE;
    const int first = MODELDIMS.IMEAN + 1;
    const int m = missing_regressors();
    for (int k = 0; k < m / 2; ++k) {
        const int a = first + k, b = first + m - 1 - k;
        for (int c = 1; c <= n; ++c) std::swap(W(a, c), W(b, c));
        for (int r = 1; r <= n; ++r) std::swap(W(r, a), W(r, b));
    }
}

void CONCEN(common::VecRef<double> X, common::VecRef<const double> Y, double SSQ, int MODE) {
    ModelDims& md = MODELDIMS;
    MissReg& mr = MISSREG;
    const auto& C = WORKMAT;
    const int nc = md.ICONCE;
    const int npar = md.NPBP + md.NQBQ;
    const int imisp = md.NINIT;
    const int d = DIFFSPEC.NDEG;
    const bool full = md.IOUT == 1;

    if (MODE == 0) {
        undetermined_count = 0;
        for (int i = 1; i <= std::min(nc, kWorkColumns); ++i) undetermined_in_last_pass(i) = 0;
        if (nc <= kWorkColumns && !full_column_rank(nc)) {
            quiet_rank_deficient(X, Y, SSQ);
            return;
        }
    }

    // The printed model: a column in the span of the others (to rounding)
    // leaves its coefficient, and those it is confounded with, undetermined.
    if (MODE == 1 && nc <= kWorkColumns && !full_column_rank(nc)) refuse_series(kNotFullRank);

    if (MODE != 2) {
        // Back substitution R b = y.
        common::Vec<double, kWorkColumns> b;
        const auto& R = OUTLWORK.WORK;
        for (int i = nc; i >= 1; --i) {
            double s = Y(i);
            for (int j = i + 1; j <= nc; ++j) s -= b(j) * factor_entry(i, j, nc);
            b(i) = s / R(i);
            // A zero pivot: the design matrix is not of full column rank and
            // the coefficient is not determined by the data (0/0). A quiet
            // pass finds it not significant (t-value 0, below).
            if (!std::isfinite(b(i)) && MODE != 0) refuse_series(kNotFullRank);
        }
        for (int k = 1; k <= nc - imisp; ++k) X(npar + k) = b(imisp + k);
        if (MODE == 1 && full) table_heading();
        for (int i = 1; i <= d; ++i)
            if (mr.IMISSMAP(i) > 0) REGMAT(i, 1) = b(mr.IMISSMAP(i));

        if (2 * nc > kWorkColumns) {
            listing("CHECK MEMORY CONSTRAINTS");
            common::Record r;
            r.A("2*ICONCE=").I(2, 2 * nc).A(" GT ").I(2, kWorkColumns);
            listing(r.str());
            return;
        }
        const int n = md.NZEFF - md.NSKIP;
        const int dof = md.IDENSC == 0 ? n : n - ESTSWITCH.NPARM - nc;
        // A quiet pass without a degree of freedom leaves the variance, and
        // with it every t-value, undefined: none is significant.
        const bool undefined = MODE == 0 && dof < 1;
        if (!undefined) covariance(nc, SSQ / checked_variance_divisor(dof, n, ESTSWITCH.NPARM, nc));
        // A design that is singular to rounding leaves a negative or
        // non-finite variance on the diagonal; a quiet pass reads the
        // t-value of such a parameter as 0.
        for (int i = 1; i <= nc; ++i)
            if ((!(C(i, i) >= 0.0) || !std::isfinite(C(i, i))) && MODE != 0) refuse_series(kNotFullRank);

        if (MODE == 0) {
            if (imisp > 0)
                for (int i = 1; i <= d; ++i) {
                    mr.IMISSMAP(i) = 0;
                    mr.IMISSOBS(i) = 0;
                }
            for (int k = 1; k <= md.NREGCOL; ++k) {
                const double v = X(npar + k), c = undefined ? -1.0 : C(imisp + k, imisp + k);
                TVALUES(k) = std::isfinite(v) && c >= 0.0 ? t_value(v, std::sqrt(c)) : 0.0;
            }
            return;
        }

        // The initial missing observations, as estimated above.
        if (imisp > 0)
            for (int i = 1; i <= d; ++i) {
                const int p = mr.IMISSMAP(i);
                if (p <= 0) continue;
                const double v = REGMAT(i, 1), se = std::sqrt(C(p, p));
                if (full) numbered_row("ZJ      ", i, v, se, t_value(v, se), false);
                mr.IMISSMAP(i) = 0;
                mr.IMISSOBS(i) = 0;
            }
    } else if (full) {
        table_heading();
    }

    const int nfix = AUTOSET.NRGFIX;
    const bool fixed = nfix > 0;
    for (int k = 1; k <= nfix; ++k) X(npar + k) = AUTOSET.RGFIX(k);

    // Estimate, standard error and t-value of regression parameter j.
    auto estimate = [&](int j, double& v, double& se, double& t) {
        v = X(npar + j);
        se = std::sqrt(C(imisp + j, imisp + j));
        t = t_value(v, se);
    };

    int j = 0;  // regression parameters in column order
    if (md.IMEAN > 0) {
        ++j;
        estimate(j, group_value(1), group_se(1), group_t(1));
        ERRTEST.TMU = group_t(1);
        if (full) {
            common::Record r;
            r.X(1).A("MU     ").X(12);
            if (fixed) {
                r.G(11, 5, group_value(1));
            } else {
                value_fields(r, group_value(1), group_se(1));
                t_field(r, group_se(1), group_t(1));
            }
            listing(r.str());
        }
        hand_over(1, 1, 60, 61, 62);
    }

    // User variables; the missing-observation regressors stand latest first
    // in the model and are listed in time order.
    const int nmiss = missing_regressors();
    const int nuser = md.NUSERREG;
    for (int k = 1; k <= nuser; ++k) {
        const bool missing = k <= nmiss;
        estimate(missing ? md.IMEAN + nmiss + 1 - k : md.IMEAN + k, group_value(k), group_se(k), group_t(k));
        if (!full) continue;
        if (missing) {
            common::Record r;
            r.X(1).A("MO-REG  ").I(2, k).X(9);
            if (fixed) r.G(11, 5, group_value(k));
            else value_fields(r, group_value(k), group_se(k));
            listing(r.str());
        } else {
            numbered_row("REG     ", k - nmiss, group_value(k), group_se(k), group_t(k), fixed);
        }
    }
    j += nuser;
    hand_over(nmiss + 1, nuser, 72, 73, 74);
    hand_over(1, nmiss, 75, 76, 77);

    if (md.ITRAD > 0) {
        for (int k = 1; k <= md.ITRAD; ++k) {
            estimate(j + k, group_value(k), group_se(k), group_t(k));
            if (full) numbered_row("TRAD    ", k, group_value(k), group_se(k), group_t(k), fixed);
        }
        j += md.ITRAD;
        hand_over(1, md.ITRAD, 63, 64, 65);
    }

    for (int k = 1; k <= md.IEAST; ++k) {
        estimate(j + k, group_value(k), group_se(k), group_t(k));
        if (full) numbered_row("EAST    ", k, group_value(k), group_se(k), group_t(k), fixed);
    }
    j += std::max(md.IEAST, 0);
    hand_over(1, md.IEAST, 66, 67, 68);

    const int noutl = OUTLIERS.NOUTL;
    if (noutl > 0) {
        for (int i = 1; i <= noutl; ++i) {
            estimate(j + i, group_value(i), group_se(i), group_t(i));
            if (full) outlier_row(i, group_value(i), group_se(i), group_t(i), j + i <= nfix);
        }
        hand_over(1, noutl, 69, 70, 71);
    }

    if (md.IMISSR == 1) {
        const bool logs = ESTSWITCH.LAM == 0;
        if (full) {
            listing("");
            listing("INTERPOLATED VALUES ");
            listing("");
            listing(logs ? "PARAMETER           VALUE          ST. ERROR        LEVELS"
                         : "PARAMETER           VALUE          ST. ERROR");
            listing("");
        }
        for (int k = 1; k <= nmiss; ++k) {
            const int o = mr.IMISSOBS(k);
            const int q = md.IMEAN + nmiss + 1 - k;
            const double v = REGMAT(o, 1) - X(npar + q);
            const double se = std::sqrt(C(imisp + q, imisp + q));
            group_value(k) = v;
            group_se(k) = se;
            group_t(k) = o;
            if (!full) continue;
            common::Record r;
            r.X(1).A("INT ").I(3, o).X(9);
            if (fixed) r.G(11, 5, v).X(18);
            else value_fields(r, v, se);
            if (logs) r.X(9).G(11, 5, std::exp(v));
            listing(r.str());
        }
        if (nmiss > 0) {
            USRENTRY(group_value, 1, nmiss, 78);
            USRENTRY(group_se, 1, nmiss, 79);
            USRENTRY(group_t, 1, nmiss, 81);
        }
    }

    if (full) {
        listing("");
        listing(" COVARIANCE MATRIX OF ESTIMATORS ");
        listing("");
    }
    // The matrix is printed with the missing-observation regressors in time
    // order, as in the table, and put back into model order afterwards.
    SHUFFLE();
    if (full) {
        constexpr int kPerRecord = 12;
        common::Record r;
        for (int row = nfix + 1; row <= nc; ++row) {
            r.clear();
            int in_record = 0;
            for (int c = nfix + 1; c <= nc; ++c) {
                if (in_record == kPerRecord) {
                    listing(r.str());
                    r.clear();
                    in_record = 0;
                }
                r.E(10, 3, C(row, c)).X(2);
                ++in_record;
            }
            listing(r.str());
        }
    }
    SHUFFLE();
}

}  // namespace zevro
