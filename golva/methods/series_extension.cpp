/*
 * Gives the extension templates plain double overloads, so that callers can pass matrix and vector
 * objects that template deduction would not convert to views.
 */
#include "golva/methods/series_extension.hpp"

namespace golva {

// The explicit <double> picks the template; a bare call would choose this overload again and
// recurse without end.
void complete_model(ExtensionModel& m) { complete_model<double>(m); }

void FCAST(common::MatRef<double> W, common::MatRef<double> P, int p, int d, int N, int R,
           common::VecRef<const double> phidelta, common::VecRef<const double> psi, int NDP) {
    FCAST<double>(W, P, p, d, N, R, phidelta, psi, NDP);
}

void extend_series(const ExtensionModel& m, common::VecRef<const double> y, int NZ, int NB, int NF,
                   ExtendedSeries& XE, common::MatRef<double> W, common::MatRef<double> P, common::MatRef<double> V,
                   common::MatRef<double> B) {
    extend_series<double>(m, y, NZ, NB, NF, XE, W, P, V, B);
}

}  // namespace golva
