/*
 * Writes the residuals and the autocorrelations of their squares to plot-data files and has AUTCOR
 * tabulate both. ESFICH1 calls AUTCOR twice, first on x as given and then on the centred squares
 * formed in place, with the file-wide buffer saved holding the residuals in between, so two calls
 * must not overlap. Both AUTCOR calls work on M and IQM of AUTOSET directly, so a limit lowered by
 * the first also holds for the second.
 */
#include "zevro/modelling/residual_files.hpp"

#include <algorithm>
#include <cmath>

#include "common/free_write.hpp"
#include "common/record.hpp"
#include "common/units.hpp"
#include "zevro/blocks/series.hpp"
#include "zevro/files/file_units.hpp"
#include "zevro/files/plot_data_files.hpp"
#include "zevro/modelling/autocorrelations.hpp"
#include "zevro/modelling/concentrated_regression.hpp"
#include "zevro/modelling/model_statistics.hpp"

namespace zevro {

namespace {

constexpr int kResidualUnit = 9;
constexpr int kAcfUnit = 8;
constexpr int kFresid = 18, kAutos = 19;

// The residuals as they came, while x holds their squares.
common::Vec<double, kMaxObs> saved;

}  // namespace

void ESFICH1(common::VecRef<double> x, int capacity) {
    const ModelDims& md = MODELDIMS;
    // Keeps the loops inside both x, which has capacity values, and saved, which has kMaxObs.
    const int n = std::min({md.NZEFF, capacity, kMaxObs});
    auto& u = common::units();

    if (md.IGRAPH == 1) {
        double sum = 0.0, sum2 = 0.0;
        for (int i = 1; i <= n; ++i) {
            sum += x(i);
            sum2 += x(i) * x(i);
        }
        // The divisor is n: residuals 3 and 5 give mean 4, sum2 / n = 17 and a standard deviation
        // of 1.
        const double mean = n > 0 ? sum / n : 0.0;
        // Rounding can leave the difference a little below zero for a constant series.
        const double sd = n > 0 ? std::sqrt(std::max(sum2 / n - mean * mean, 0.0)) : 0.0;
        open_plot_file(kFresid, kResidualUnit);
        write_plot_header(kResidualUnit, {common::fmt_I(4, n), common::fmt_I(4, 0), wide_F(12, 7, sd)},
                          "FULL RESIDUALS ");
        for (int i = 1; i <= n; ++i) u.write_line(kResidualUnit, common::list_directed({x(i)}));
        CLOSEDEV(kResidualUnit);
    }

    double c0 = 0.0;
    int mode = 1;
    AUTCOR(AUTOSET.M, c0, AUTOSET.IQM, x, TVALUES.ref(), n, mode);

    double m2 = 0.0;
    for (int i = 1; i <= n; ++i) {
        saved(i) = x(i);
        x(i) = x(i) * x(i);
        m2 += x(i);
    }
    if (n > 0) m2 /= n;
    // A separate loop, since m2 is complete only after the first. Residuals 1 and 3 have squares 1
    // and 9, mean 5, and become -4 and 4.
    for (int i = 1; i <= n; ++i) x(i) -= m2;

    if (md.IOUT == 1) {
        for (int k = 0; k < 3; ++k) u.write_line(unit::listing, "");
        u.write_line(unit::listing, " SQUARED RESIDUALS:");
        u.write_line(unit::listing, " ------------------");
    }
    // AUTCOR turns the mode -1 into 1; the word is put back afterwards.
    const int former = mode;
    mode = -1;
    AUTCOR(AUTOSET.M, c0, AUTOSET.IQM, x, TVALUES.ref(), n, mode);
    mode = former;

    if (md.IGRAPH == 1 && SERIESID.NERFA == 0) {
        // M is read after the second AUTCOR call, so it is the number of lags left for the
        // squares.
        const int m = autocorrelations_undefined() ? 0 : AUTOSET.M;  // no lag of a sequence of zeros
        open_plot_file(kAutos, kAcfUnit);
        write_plot_header(kAcfUnit, {common::fmt_I(4, m), common::fmt_I(3, n), common::fmt_I(3, 1)},
                          "ACF OF SQUARED RESIDUALS");
        const auto acf = corr_column(kCorrAcf);
        for (int k = 1; k <= m; ++k) u.write_line(kAcfUnit, common::fmt_F(18, 9, acf(k)));
        CLOSEDEV(kAcfUnit);
    }

    // Without this the caller would get back centred squares instead of its residuals.
    for (int i = 1; i <= n; ++i) x(i) = saved(i);
}

}  // namespace zevro
