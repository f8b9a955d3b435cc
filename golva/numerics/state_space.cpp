/*
 * Double entry points that forward to the state-space templates. CKF keeps its last gain in
 * storage shared by every call in double, so a call that continues an earlier one must come before
 * another double filter run replaces that gain.
 */
#include "golva/numerics/state_space.hpp"

namespace golva {

double MULFVEC(common::VecRef<const double> delta, int na, int nb, int m, common::VecRef<const double> x) {
    return MULFVEC<double>(delta, na, nb, m, x);
}

void GENB(common::MatRef<double> B, int nr, common::VecRef<const double> dpoly, int nd) {
    GENB<double>(B, nr, dpoly, nd);
}

void MCOVINXI(common::MatRef<double> W, common::MatRef<double> V, int n, common::VecRef<const double> xi) {
    MCOVINXI<double>(W, V, n, xi);
}

void CKF(common::MatRef<double> A, common::MatRef<double> P, common::VecRef<const double> y, int NY, int NX, int ND, int R, int ISTART, int IEND, common::VecRef<const double> delta, common::VecRef<const double> psi, double lambda, common::MatRef<double> S, int mode, int NDP) {
    CKF<double>(A, P, y, NY, NX, ND, R, ISTART, IEND, delta, psi, lambda, S, mode, NDP);
}

}  // namespace golva
