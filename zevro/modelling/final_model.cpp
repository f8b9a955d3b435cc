/*
 * Prints the chosen model from the shared blocks MODELDIMS and DIFFSPEC, and copies out the
 * covariance of its ARMA estimates. The report is not read-only: at full listing it also stores
 * dates in OUTLIERS. The copy takes its size from MODELDIMS, so the orders there must still be
 * those that ARMAPOLY.COV was computed for.
 */
#include "zevro/modelling/final_model.hpp"

#include "common/record.hpp"
#include "common/units.hpp"
#include "zevro/blocks/model.hpp"
#include "zevro/blocks/outliers.hpp"
#include "zevro/blocks/series.hpp"
#include "zevro/engine/differencing.hpp"
#include "zevro/files/file_units.hpp"

namespace zevro {

void FINMOD(int IATIP, int PERIOD, int YEAR) {
    const ModelDims& md = MODELDIMS;
    const DiffSpec& ds = DIFFSPEC;
    auto& out = common::units().unit(unit::listing);
    if (ds.MQ > 1)
        common::write_format(out, "(/,' MODEL FINALLY CHOSEN:',/,/,'  (',I1,',',I1,',',I1,')(',I1,',',I1,',',I1,')',/)",
                             {md.P, ds.D, md.Q, md.BP, ds.BD, md.BQ});
    else
        common::write_format(out, "(/,' MODEL FINALLY CHOSEN:',/,'  (',I1,',',I1,',',I1,')',/)", {md.P, ds.D, md.Q});
    common::write_format(out, "(A,/)", {md.IMEAN == 1 ? " WITH MEAN" : " WITHOUT MEAN"});
    if (ds.MQ == 12 || ds.MQ == 4) {
        common::write_format(out, "(A,/)",
                             {md.ITRAD > 0 ? " WITH TRADING DAY CORRECTION" : " WITHOUT TRADING DAY CORRECTION"});
        common::write_format(out, "(A,/)", {md.IEAST == 1 ? " WITH EASTER CORRECTION" : " WITHOUT EASTER CORRECTION"});
    }
    if (md.IOUT != 1) return;

    Outliers& ol = OUTLIERS;
    if (ol.NOUTL > 0) {
        common::write_format(out, "(/,/,' OUTLIERS ',/)", {});
        for (int i = 1; i <= ol.NOUTL; ++i) {
            const int u = PERIOD + ol.IOBS(i) - 1;
            int year = YEAR + u / ds.MQ;
            int period = u % ds.MQ;
            // A remainder of 0 is the last period of the year before. With MQ 12, PERIOD 3 and
            // observation 10, u is 12, giving period 12 of YEAR itself. With MQ 1 every
            // observation comes this way.
            if (period == 0) {
                period = ds.MQ;
                --year;
            }
            ol.IPER(i) = period;
            ol.IYEAR(i) = year;
            common::write_format(out, "(I4,1X,A2,4X,'(',I2,1X,I4,')')", {ol.IOBS(i), ol.ITYPE(i), period, year});
        }
    } else if (IATIP == 1) {
        common::write_format(out, "(/,/,' NO OUTLIERS DETECTED',/)", {});
    }
}

void FILW(common::MatRef<double> W) {
    // Entries of W beyond n keep their old values.
    const int n = MODELDIMS.NPBP + MODELDIMS.NQBQ;
    for (int j = 1; j <= n; ++j)
        for (int i = 1; i <= n; ++i) W(i, j) = ARMAPOLY.COV(i, j);
}

}  // namespace zevro
