#include "zevro/engine/filter_end.hpp"

#include <algorithm>
#include <cmath>
#include <string>

#include "common/free_write.hpp"
#include "common/units.hpp"
#include "zevro/blocks/outliers.hpp"
#include "zevro/blocks/results.hpp"
#include "zevro/blocks/series.hpp"
#include "zevro/blocks/work_areas.hpp"
#include "zevro/engine/cholesky.hpp"
#include "zevro/engine/differencing.hpp"
#include "zevro/engine/echelon_form.hpp"
#include "zevro/engine/householder.hpp"
#include "zevro/files/file_units.hpp"
#include "zevro/files/series_fault.hpp"

namespace zevro {

namespace {

void message(const char* text) { common::units().write_line(unit::listing, common::list_directed({text})); }

// The observations that cannot be estimated without the free parameters
// among the first ki concentrated columns (the initial missing
// observations), then the refusal of the series. Rows 1 .. nc of WORKMAT hold R.
[[noreturn]] void report_singular_system() {
    auto& W = WORKMAT;
    const ModelDims& md = MODELDIMS;
    const int ki = SERIESID.NINITSAVE;
    const int c0 = SERIESID.NREGSAVE;
    const int d = DIFFSPEC.NDEG;
    if (ki > 0) {
        int rho = 0;
        ESCAL(ki, ki, rho, 1);
        // The echelon rows are kept below the row that each observation uses.
        for (int i = 1; i <= rho; ++i)
            for (int j = 1; j <= ki; ++j) W(rho + 2 + i, j) = W(i, j);
        const int inside = md.NZEFF + d;
        std::string first;
        for (int idx = d + 1; idx <= inside + SERIESID.NPREDSAVE; ++idx) {
            for (int j = 1; j <= ki; ++j) W(rho + 1, j) = REGMAT(idx, c0 + 1 + j);
            for (int i = 1; i <= rho; ++i)
                for (int j = 1; j <= ki; ++j) W(i, j) = W(rho + 2 + i, j);
            int rank = 0;
            ESCAL(rho + 1, ki, rank, 0);
            if (rank <= rho) continue;
            const std::string number = common::list_directed({" OBSERVATION NUMBER ", idx});
            const char* what = idx <= inside ? " CANNOT BE INTERPOLATED " : " CANNOT BE PREDICTED ";
            common::units().write_line(unit::listing, number);
            message(what);
            if (first.empty()) first = "OBSERVATION NUMBER " + std::to_string(idx) + what + "WITHOUT DEPENDENCE ON THE FREE PARAMETER(S)";
            message(" WITHOUT DEPENDENCE ON  ");
            message(" THE FREE PARAMETER(S)  ");
        }
        if (!first.empty()) refuse_series(first);
    }
    // No observation to name: the reason says what is wrong.
    refuse_series("THE CONCENTRATED REGRESSION SYSTEM IS SINGULAR");
}

}  // namespace

namespace {
common::Mat<double, 64, 64> indicator_gram_factor;
}  // namespace

int mean_columns_before_indicators() {
    const ModelDims& md = MODELDIMS;
    // A search that concentrates the regression sets IMEAN and NREGCOL aside
    // (NREGSAVE keeps the column count IMEAN + IREG, IREG stays): the mean's
    // column is then told from the counts. With indicators among the columns
    // NREGCOL is 0 only while they are set aside.
    if (md.IMEAN > 0 || md.NREGCOL > 0) return md.IMEAN;
    return std::clamp(SERIESID.NREGSAVE - md.IREG, 0, 1);
}

bool missing_indicator_determinant(int nc, double& D1, double& D2) {
    const ModelDims& md = MODELDIMS;
    const int nm = md.NMISSR;
    const int d = DIFFSPEC.NDEG;
    const int k0 = mean_columns_before_indicators();
    auto& B = indicator_gram_factor;
    int ns = 0, rows = 0;
    for (int i = 1; i <= nm; ++i) {
        if (MISSREG.IMISSOBS(nm + 1 - i) <= d) continue;
        const int j = k0 + i;  // its concentrated column
        if (j > nc) continue;
        ++ns;
        for (int row = 1; row <= nc; ++row) B(row, ns) = row <= j ? factor_entry(row, j, nc) : 0.0;
        rows = std::max(rows, j);
    }
    // X'X = B'B: Givens rotations reduce B to triangular form, whose squared
    // pivots multiply to the determinant.
    for (int s = 1; s <= ns; ++s)
        for (int i = s + 1; i <= rows; ++i) {
            const double a = B(s, s), b = B(i, s);
            if (b == 0.0) continue;
            const double h = std::hypot(a, b), co = a / h, si = b / h;
            for (int col = s; col <= ns; ++col) {
                const double u = B(s, col), v = B(i, col);
                B(s, col) = co * u + si * v;
                B(i, col) = co * v - si * u;
            }
        }
    for (int s = 1; s <= ns; ++s)
        if (!UPDATE(D1, D2, B(s, s) * B(s, s))) return false;
    return true;
}

bool FILCON(double& D1, double& D2, common::VecRef<double> E, int ne, double& FACT, double& S, int w0) {
    const ModelDims& md = MODELDIMS;
    auto& W = WORKMAT;
    const int nc = md.ICONCE;
    if (md.INTERP != 0 || nc <= 0 || SERIESBLK.NPRED != 0) return true;
    const auto e = E.part(1, ne);
    const int n = md.NZEFF - md.NSKIP;
    if (n < nc) return false;

    for (int i = 1; i <= n; ++i)
        for (int j = 1; j <= nc; ++j) W(i, j) = W(w0 + i, j);
    int flag = n;
    HOUS(n, nc, 0, flag);

    if (md.IMISSR == 1 && DIFFSPEC.ICDET == 1) {
        if (!missing_indicator_determinant(nc, D1, D2)) return false;
        const int d = DIFFSPEC.NDEG;
        int initial = 0;
        for (int i = 1; i <= std::min(d, kMaxObs); ++i) {
            const int t = MISSREG.IMISSOBS(i);
            if (t >= 1 && t <= d) ++initial;
        }
        const int nn = md.NZEFF - md.NMISSR + initial;
        if (nn < 1) return false;
        const double fact = std::exp2(D2 / nn) * std::pow(D1, 1.0 / nn);
        if (!(fact > 0.0) || !std::isfinite(fact)) return false;
        FACT = fact;
        S = std::sqrt(fact);
    }

    if (flag == 1) {
        for (int i = 1; i <= nc; ++i) {
            W(i, i) = OUTLWORK.WORK(i);
            for (int j = 1; j < i; ++j) W(i, j) = 0.0;
        }
        report_singular_system();
    }

    // E := Q'E; a square system has no reflection for its last column.
    const int nref = n > nc ? nc : nc - 1;
    for (int k = 1; k <= nref; ++k) {
        double s = 0.0;
        for (int i = k; i <= n; ++i) s += W(i, k) * e(i);
        s *= TVALUES(k);
        for (int i = k; i <= n; ++i) e(i) += s * W(i, k);
    }
    return true;
}

}  // namespace zevro
