#include "zevro/modelling/calendar_pretests.hpp"

#include <cmath>
#include <string>

#include "common/units.hpp"
#include "zevro/blocks/outliers.hpp"
#include "zevro/blocks/series.hpp"
#include "zevro/engine/differenced_regression.hpp"
#include "zevro/engine/differencing.hpp"
#include "zevro/engine/likelihood_driver.hpp"
#include "zevro/engine/mean_regressor.hpp"
#include "zevro/files/file_units.hpp"
#include "zevro/modelling/concentrated_regression.hpp"
#include "zevro/modelling/mean_test.hpp"
#include "zevro/modelling/model_statistics.hpp"
#include "zevro/modelling/size_guards.hpp"

namespace zevro {

namespace {

constexpr double kNotFound = -99999.0;

void write(const std::string& text) { common::units().write_line(unit::listing, text); }

// Full-listing message: an empty record, then the lines.
void report(std::initializer_list<const char*> lines) {
    if (MODELDIMS.IOUT != 1) return;
    write("");
    for (const char* l : lines) write(l);
}

// Removes REGMAT columns first .. first+count-1: the columns after them, up to
// `last`, move count places to the left (rows 1 .. rows).
void drop_columns(int first, int count, int last, int rows) {
    for (int j = first + count; j <= last; ++j)
        for (int t = 1; t <= rows; ++t) REGMAT(t, j - count) = REGMAT(t, j);
}

}  // namespace

MeanDecision mean_decision(bool have_t, bool first, double t, int IDIF, int IATIP, int IM, double T) {
    MeanDecision d;
    d.keep = IM == 1;
    if (!have_t) {
        d.remove = IM == 0;
    } else if (!first && t < 0.5 && IDIF != 2) {
        d.remove = true;
        d.report_removed = IM == 1;
        d.keep = false;
    } else if (first && IM == 0) {
        d.remove = true;
    } else if (first && IM == 1 && t < T && IDIF == 3 && IATIP == 1) {
        d.remove = true;
        d.report_removed = true;
        d.keep = false;
    } else if (!first && IDIF != 2 && t >= 1.96) {
        d.report_added = IM == 0;
        d.keep = true;
    } else {
        d.remove = IM == 0;
    }
    if (d.remove) d.keep = false;
    return d;
}

bool trading_day_significant(common::VecRef<const double> t, double T, bool first, int rsa) {
    const int itrad = t.size();
    int count = 0;
    double last = kNotFound, before = kNotFound;
    for (int k = 1; k <= itrad; ++k) {
        const double a = std::fabs(t(k));
        if (a >= T) {
            ++count;
            before = last;
            last = a;
        }
    }
    // With the seasonal adjustment to follow, a six- or seven-day set needs
    // a second clearly significant variable.
    if (first && rsa > 0 && ((itrad == 7 && before < 2.25) || (itrad == 6 && before < 2.0))) count = 0;
    return count >= 1;
}

void calendar_mean_pretests(common::VecRef<double> X, common::VecRef<double> RES, int SECONDCALL, int IDIF,
                            int IATIP, int IM) {
    ModelDims& md = MODELDIMS;
    md.IMEAN = IM;
    if (md.ITDTEST == 0 && md.IEATEST == 0 && IDIF <= 2) return;

    const bool first = SECONDCALL == 0;
    const double T = first ? 1.96 : 1.6;
    const int rows = md.NZ + SERIESBLK.NPRED;

    // A mean column in front of the regressors for the tests.
    if (IM == 0) {
        for (int j = md.NREGCOL + 1; j >= 2; --j)
            for (int t = 1; t <= rows; ++t) REGMAT(t, j + 1) = REGMAT(t, j);
        if (!(md.NREGCOL == 0 && md.ICONCE == 1)) md.ICONCE += 1;
        md.NREGCOL += 1;
        md.IMEAN = 1;
        GENMED();
        double xm = 0.0, xs = 0.0, ssd = 0.0;
        int mode = -2;
        DIF(xm, xs, mode, ssd);
    }
    if (DIFFSPEC.NDEG == 0) {
        const int n = md.NREGCOL;
        for (int j = 2; j <= n + 1; ++j)
            for (int t = 1; t <= md.NZEFF + SERIESBLK.NPRED; ++t) REGMAT(t, j + n + 1) = REGMAT(t, j);
    }

    md.IROOT = -1;
    md.NZEFF = md.NZ;
    {
        double xmean = 0.0;
        int nrows = 0, mode = 0;
        DIFRES(X, xmean, nrows, mode);
    }

    // Generalised least squares with the regression concentrated out: the
    // pass runs with the regression columns hidden and CONCEN reads the
    // triangular system it leaves.
    // The pass runs with the fast exact recursion on the differenced series,
    // as the fit of the default model did: the filters in levels would need
    // the missing-observation regressors that the pretests switch off, and an
    // indicator inside the initial span would leave them a singular system
    // (which stops the run); on a well-posed system every filter gives the
    // same estimates.
    bool have_t = false;
    if (md.ICONCE > 0) {
        const int nreg = md.NREGCOL, interp = md.INTERP, nback = SERIESBLK.NBACK, npred = SERIESBLK.NPRED;
        const int ifilt = ESTSWITCH.IFILT;
        md.NREGCOL = md.INTERP = SERIESBLK.NBACK = SERIESBLK.NPRED = 0;
        if (ifilt == 1 || ifilt == 3) ESTSWITCH.IFILT = 2;
        double F = 0.0, sqf = 0.0, ssq = 0.0, w = 0.0;
        const bool ok = FRPRED(F, RES, sqf, ssq, X, w);
        ESTSWITCH.IFILT = ifilt;
        md.NREGCOL = nreg, md.INTERP = interp, SERIESBLK.NBACK = nback, SERIESBLK.NPRED = npred;
        if (ok) {
            CONCEN(X, RES, ssq, 0);
            have_t = true;
        }
    }

    if (have_t) {
        ESTSTATS.TVM = TVALUES(1);
        const int c = 1 + md.NUSERREG;
        const int itrad = md.ITRAD;

        if (md.ITDTEST > 0) {
            if (trading_day_significant(TVALUES.from(c + 1).part(1, itrad), T, first, PASSONKEYS.RSA)) {
                report({" TRADING DAY CORRECTION IS SIGNIFICANT. "});
            } else {
                const int last_col = md.NREGCOL + 1;
                md.NREGCOL -= itrad;
                lower_concentrated(itrad);
                md.IREG -= itrad;
                OUTLIERS.NREGBEFORE -= itrad;
                drop_columns(c + 2, itrad, last_col, rows);
                report({" TRADING DAY CORRECTION IS NOT SIGNIFICANT: ", " ITRAD CHANGED TO 0 "});
                md.ITRAD = 0;
                md.ITDTEST = 0;
            }
        }

        if (md.IEATEST == 1) {
            if (std::fabs(TVALUES(c + itrad + 1)) >= T) {
                report({" EASTER CORRECTION IS SIGNIFICANT. "});
            } else {
                report({" EASTER CORRECTION IS NOT SIGNIFICANT: ", " IEAST CHANGED TO 0 "});
                md.IEAST = 0;
                md.IEATEST = 0;
                const int last_col = md.NREGCOL + 1;
                md.NREGCOL -= 1;
                lower_concentrated(1);
                md.IREG -= 1;
                OUTLIERS.NREGBEFORE -= 1;
                drop_columns(c + md.ITRAD + 2, 1, last_col, rows);
            }
        }
    }

    // The mean: IM says whether the model keeps it.
    const MeanDecision m = mean_decision(have_t, first, std::fabs(ESTSTATS.TVM), IDIF, IATIP, IM, T);
    if (m.report_removed) report({" MEAN IS NOT SIGNIFICANT: ", " IMEAN CHANGED TO 0 "});
    if (m.report_added) report({" MEAN IS SIGNIFICANT: ", " IMEAN CHANGED TO 1 "});
    const bool remove = m.remove;
    IM = m.keep ? 1 : 0;
    if (remove) {
        md.NREGCOL -= 1;
        lower_concentrated(1);
        drop_columns(2, 1, md.NREGCOL + 2, rows);
        IM = 0;
    }
    md.IMEAN = IM;
}

}  // namespace zevro
