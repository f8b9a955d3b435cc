/*
 * Completes up to NRDIM - 1 values that must already stand in POLYWORK: adds the regression
 * effect, takes the exponential when LAM is 0, and lists both forms under full output.
 */
#include "zevro/engine/original_forecasts.hpp"

#include <algorithm>
#include <cmath>

#include "common/record.hpp"
#include "common/units.hpp"
#include "zevro/blocks/model.hpp"
#include "zevro/blocks/series.hpp"
#include "zevro/blocks/work_areas.hpp"
#include "zevro/engine/differencing.hpp"
#include "zevro/files/file_units.hpp"

namespace zevro {

namespace {
}

void RESPRE(common::VecRef<const double> x) {
    const ModelDims& md = MODELDIMS;
    const int npred = SERIESBLK.NPRED;
    const int nback = SERIESBLK.NBACK;
    if (npred <= 0 || nback != 0) return;

    const int N = md.NZEFF;
    const int e = md.NXSTATE;
    const int d = DIFFSPEC.NDEG;
    const int nreg = md.NREGCOL;
    const int npq = md.NPBP + md.NQBQ;
    for (int i = 1; i <= md.NRDIM - 1; ++i) {
        const int t = N - nback + npred + e + std::max(e, d) + i;
        if (t > kMaxRows) return;
        // Rows of later periods are later still, so returning here drops only the remaining ones.
        if (t > md.NZ + npred && nreg > 0) return;  // no regression rows for that period
        double f = POLYWORK(e + 1 + i);
        if (nreg > 0) {
            const int row = N - nback + npred + d + e + i;
            // Regression coefficients follow the ARMA ones: with npq = 2, x(3) multiplies REGMAT
            // column 2.
            for (int j = 1; j <= nreg; ++j) f += x(npq + j) * REGMAT(row, 1 + j);
            // The cell keeps the sum before any exponential; without regressors it already equals
            // f.
            POLYWORK(e + 1 + i) = f;
        }
        const double g = (ESTSWITCH.LAM == 0) ? std::exp(f) : f;
        if (md.IOUT == 1)
            common::write_format(common::units().unit(unit::listing), "(1X,I3,2X,G16.6,2X,54X,G16.6)", {t, f, g});
    }
}

}  // namespace zevro
