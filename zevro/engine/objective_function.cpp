#include "zevro/engine/objective_function.hpp"

#include <algorithm>
#include <cmath>

#include "common/record.hpp"
#include "common/units.hpp"
#include "zevro/blocks/model.hpp"
#include "zevro/blocks/outliers.hpp"
#include "zevro/blocks/series.hpp"
#include "zevro/blocks/work_areas.hpp"
#include "zevro/engine/admissible_polynomials.hpp"
#include "zevro/engine/differenced_regression.hpp"
#include "zevro/engine/differencing.hpp"
#include "zevro/engine/likelihood_driver.hpp"
#include "zevro/engine/model_setup.hpp"
#include "zevro/engine/polynomial_algebra.hpp"
#include "zevro/engine/starting_values.hpp"
#include "zevro/engine/unit_root_fixing.hpp"
#include "zevro/files/file_units.hpp"

namespace zevro {

namespace {

// sqrt(1.19e-7): the relative step of the forward differences, the square
// root of (an approximation of) the single-precision machine epsilon.
constexpr double kRelativeStep = 0.0003449637662132068;

// The variance cell that FRPRED receives: it serves the standard errors of a
// pass whose coefficients are given (INIT 2), which a search never is.
double pass_variance = 0.0;

// Private outputs of the trial evaluations of DFUN.
common::Vec<double, 64> trial;
common::Vec<double, 689> trial_r;
common::Vec<double, 689> trial_e;

// Number of residuals of the search: the filter residuals less those of the
// concentrated parameters, less the conditioning values of IFILT 4.
int residual_count() {
    const ModelDims& md = MODELDIMS;
    int m = md.NZEFF - md.NSKIP - md.ICONCE;
    if (ESTSWITCH.IFILT == 4) m -= md.NARDEG;
    return m;
}

void print_initial_values(common::VecRef<const double> x) {
    auto& u = common::units();
    u.write_line(unit::listing, " ");
    u.write_line(unit::listing, "   INITIAL PARAMETER VALUES: ");
    for (int i = 1; i <= ESTSWITCH.NPARM; ++i) common::write_format(u.unit(unit::listing), "(10X,G11.5)", {x(i)});
    u.write_line(unit::listing, " ");
}

// The regressors of the innovational outliers: outlier k at t0 is the
// response psi(t - t0 + 1), t >= t0, of theta(B) / (phi(B) delta(B)) to a
// unit innovation, which depends on x. The differenced or propagated
// columns that the filter reads are then rebuilt from them.
void refresh_innovational_outliers(common::VecRef<double> x) {
    ModelDims& md = MODELDIMS;
    const Outliers& ol = OUTLIERS;
    const int last_row = md.NZ + ol.NPREDOUT;

    SETUP(x, x.size());
    common::VecRef<double> area(ARMAPOLY.COV.data(), kMaxPolyCoef * kMaxPolyCoef);
    common::VecRef<double> ar_delta = area.part(1, 300);
    common::VecRef<double> psi = area.part(301, kMaxRows);
    int n = 0;
    CONV(ARMAPOLY.PHIFULL, md.NARDEG + 1, DIFFSPEC.COEF, DIFFSPEC.NDEG + 1, ar_delta, n);
    DESRAC(ARMAPOLY.THFULL, md.NMADEG, ar_delta, md.NARDEG + DIFFSPEC.NDEG, psi, last_row - 1);

    const int base = ol.NREGBEFORE + ol.IMEANOUT + 1;
    for (int k = 1; k <= ol.NOUTL; ++k) {
        if (ol.ITYPE(k).view() != "IO") continue;
        const int t0 = ol.IOBS(k);
        for (int t = t0; t <= last_row; ++t) REGMAT(t, base + k) = psi(t - t0 + 1);
    }

    // The full set of regression columns while they are rebuilt.
    const int saved_ireg = md.IREG, saved_ninit = md.NINIT, saved_npred = SERIESBLK.NPRED;
    const int saved_iroot = md.IROOT, saved_nregcol = md.NREGCOL, saved_imean = md.IMEAN;
    md.IREG = ol.NREGBEFORE + ol.NOUTL;
    md.NREGCOL = ol.IMEANOUT + md.IREG;
    md.IMEAN = ol.IMEANOUT;
    md.IROOT = -1;
    const int ifilt = ESTSWITCH.IFILT;
    if (ifilt == 2 || ifilt == 4) {
        // With IROOT -1 DIFRES only differences; NZEFF stays as it sets it.
        md.NZEFF = md.NZ;
        double mean = 0.0;
        int rows = 0;
        int mode = 0;
        DIFRES(x, mean, rows, mode);
    } else if (md.ICONCE > 0) {
        // The filters in levels: the columns with their initial-span part
        // removed, over the forecast periods as well.
        SERIESBLK.NPRED = ol.NPREDOUT;
        md.NINIT = SERIESID.NINITSAVE;
        GENREG();
        SERIESBLK.NPRED = saved_npred;
        md.NINIT = saved_ninit;
    }
    md.NREGCOL = saved_nregcol;
    md.IMEAN = saved_imean;
    md.IROOT = saved_iroot;
    md.IREG = saved_ireg;
}

}  // namespace

void DONOTH(double& v) { (void)v; }

void FUN(double& F, common::VecRef<double> R, common::VecRef<double> E, double& s, double& SSQ,
         common::VecRef<double> x, int& count) {
    const ModelDims& md = MODELDIMS;
    ESTFLAGS.IFAIL = 0;
    CONPRE(x);
    const int narma = md.NPBP + md.NQBQ;
    for (int i = 1; i <= narma; ++i)
        if (FIXEDPARS.IFIX(i) == 1) x(i) = FIXEDPARS.XFIX(i);

    if (ESTFLAGS.IURFIX == 1 && count > 2) {
        int changed = 0;
        RFIX(x, changed);
        if (changed > 0) {
            ESTFLAGS.IFAIL = 1;
            return;
        }
    }

    VALIN(x, count);
    ++count;
    if (count == 1 && md.IROOT != -1 && md.IOUT == 1) print_initial_values(x);

    if (OUTLIERS.NIO > 0) refresh_innovational_outliers(x);

    const bool ok = FRPRED(F, E, s, SSQ, x, pass_variance);
    const int m = residual_count();
    const int ncon = md.ICONCE;
    if (!ok) {
        for (int i = 1; i <= m; ++i) R(i) = 0.0;
        return;
    }
    if (ESTSWITCH.INCON == 0 && ESTSWITCH.IFILT != 4) {
        for (int i = 1; i <= m; ++i) R(i) = E(ncon + i) * s;
    } else {
        for (int i = 1; i <= m; ++i) R(i) = E(ncon + i);
    }
}

void DFUN(common::VecRef<const double> R, common::VecRef<double> x, int& count) {
    if (ESTFLAGS.IFAIL == 1) return;
    const ModelDims& md = MODELDIMS;
    const int npar = ESTSWITCH.NPARM;
    const int m = residual_count();
    const int a = md.NSTATE + 1;
    const int b = std::max(npar, md.ICONCE + 1);
    auto& W = WORKMAT;

    const int n = std::min(x.size(), trial.size());
    for (int i = 1; i <= n; ++i) trial(i) = x(i);
    common::VecRef<double> tv = trial.ref().part(1, n);
    double f = 0.0, s = 0.0, ssq = 0.0;
    int j = 0;
    for (int i = 1; i <= npar; ++i) {
        if (FIXEDPARS.IFIX(i) != 0) continue;
        ++j;
        const double xi = x(i);
        double h;
        if (std::fabs(xi) >= 0.1)
            h = xi;
        else
            h = xi >= 0.0 ? 0.1 : -0.1;
        double t = xi + h * kRelativeStep;
        DONOTH(t);
        const double d = t - xi;
        trial(i) = xi + d;

        FUN(f, trial_r, trial_e, s, ssq, tv, count);
        if (ESTFLAGS.IFAIL == 1) {
            carry_over_fixed_model(x, tv);
            return;
        }
        if (std::isfinite(f)) {
            for (int k = 1; k <= m; ++k) W(a + k, b + j) = (trial_r(k) - R(k)) / d;
        } else {
            for (int k = 1; k <= m; ++k) W(a + k, b + j) = 0.0;
        }
        trial(i) = xi;
    }

    const int nfree = npar - FIXEDPARS.NFIXED;
    for (int jj = 1; jj <= nfree; ++jj) {
        double g = 0.0;
        for (int k = 1; k <= m; ++k) g += W(a + k, b + jj) * R(k);
        W(a + jj, b + npar + 1) = g;
    }
}

}  // namespace zevro
