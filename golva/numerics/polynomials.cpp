/*
 * Double entry points for the polynomial routines, passing views straight through to the
 * templates. Storage may overlap where the templates allow it: CONV, MPZIZ and DESRAC work from
 * copies, while BSHIFT copies upwards from element 1.
 */
#include "golva/numerics/polynomials.hpp"

namespace golva {

void CONV(common::VecRef<const double> a, int na, common::VecRef<const double> b, int nb, common::VecRef<double> c, int& nc) {
    CONV<double>(a, na, b, nb, c, nc);
}

void MPZIZ(common::VecRef<const double> a, int na, common::VecRef<const double> b, int nb, common::VecRef<double> c) {
    MPZIZ<double>(a, na, b, nb, c);
}

void BSHIFT(common::VecRef<const double> a, int n, int k, common::VecRef<double> dst) {
    BSHIFT<double>(a, n, k, dst);
}

void DESRAC(common::VecRef<const double> a, int L, int na, common::VecRef<const double> b, int nb, common::VecRef<double> c, int nc) {
    DESRAC<double>(a, L, na, b, nb, c, nc);
}

}  // namespace golva
