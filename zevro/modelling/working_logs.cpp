/*
 * Takes logs of the levels in one pass, leaving flagged rows raw.
 */
#include "zevro/modelling/working_logs.hpp"

#include <cmath>

#include "zevro/blocks/series.hpp"

namespace zevro {

void TRLOG(int N) {
    for (int t = 1; t <= N; ++t) {
        // The marker must be read before the store below overwrites it.
        const double v = REGMAT(t, 1) == kMissingValue ? SERIESBLK.XLEV(t) : std::log(SERIESBLK.XLEV(t));
        REGMAT(t, 1) = v;
        SERIESBLK.XWORK(t) = v;
    }
}

}  // namespace zevro
