// stand-in: the Gauss-Marquardt search reports convergence without moving.
#include "zevro/engine/estimation_standin.hpp"

namespace zevro {

void MARQMN(common::VecRef<double> x, common::VecRef<double> E, int& iterations, double& F, double& TOL, int& code,
            int& count, double& SSQ, double& variance, double& deviation, double& s) {
    code = 0;  // stand-in
    if (MARQMN_STANDIN_HOOK) MARQMN_STANDIN_HOOK(x, E, iterations, F, TOL, code, count, SSQ, variance, deviation, s);
}

}  // namespace zevro
