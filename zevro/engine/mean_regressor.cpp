#include "zevro/engine/mean_regressor.hpp"

#include <algorithm>

#include "zevro/blocks/model.hpp"
#include "zevro/blocks/series.hpp"

namespace zevro {

void GENMED() {
    const int imean = MODELDIMS.IMEAN;
    if (imean <= 0) return;
    const int c = imean + 1;
    const int rows = MODELDIMS.NZ + SERIESBLK.NPRED;
    const int deg = DIFFSPEC.NDEG;
    const int mq = DIFFSPEC.MQ;
    auto x = REGMAT.col(c);

    // Ones after the first DEG rows, then one running sum per difference:
    // the inverse of (1-B) is a cumulative sum, that of (1-B^MQ) a sum over
    // the same period of the earlier years.
    for (int t = 1; t <= std::max(deg, rows); ++t) x(t) = t <= deg ? 0.0 : 1.0;
    for (int k = 1; k <= DIFFSPEC.D; ++k)
        for (int t = deg + 1; t <= rows; ++t) x(t) += x(t - 1);
    for (int k = 1; k <= DIFFSPEC.BD; ++k)
        for (int t = deg + 1; t <= rows; ++t) x(t) += x(t - mq);
}

}  // namespace zevro
