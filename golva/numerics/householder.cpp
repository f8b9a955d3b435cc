/*
 * Gives the Householder routines plain double entry points, each handing its arguments to the
 * template of the same name. The written <double> selects the template; without it each wrapper
 * would call itself.
 */
#include "golva/numerics/householder.hpp"

namespace golva {

void HOUS(common::MatRef<double> A, int m, int n, common::VecRef<double> e, common::VecRef<double> d, int& flag) {
    HOUS<double>(A, m, n, e, d, flag);
}

void SOLSAH(common::MatRef<const double> A, int m, int n, common::VecRef<const double> e, common::VecRef<const double> d, common::VecRef<double> b) {
    SOLSAH<double>(A, m, n, e, d, b);
}

void BACKSUS(common::MatRef<const double> A, int n, common::VecRef<const double> d, common::VecRef<double> b) {
    BACKSUS<double>(A, n, d, b);
}

}  // namespace golva
