/*
 * Takes at most one term out of an estimated ARMA model per call. The roots and t-values already
 * in the shared blocks decide the choice, and the parameter vector, the orders and the degrees are
 * then changed together.
 */
#include "zevro/modelling/arma_pruning.hpp"

#include <cmath>
#include <complex>

#include "zevro/blocks/model.hpp"
#include "zevro/blocks/series.hpp"
#include "zevro/engine/differencing.hpp"
#include "zevro/engine/root_tables.hpp"
#include "zevro/modelling/model_orders.hpp"

namespace zevro {

void TESTMOD2(common::VecRef<double> X, int /*NX*/, common::VecRef<double> /*E*/, int /*NE*/, int& NQ) {
    ModelDims& md = MODELDIMS;
    NQ = 0;
    const double cb = md.NZ <= 150 ? 0.15 : 0.1;
    // The four polynomials: first position in the parameter vector, order.
    int order[4] = {md.P, md.BP, md.Q, md.BQ};
    // With P = 2, BP = 1, Q = 1 the starts are 1, 3, 4 and 5, so the highest regular AR lag is at
    // 1 + 2 - 1 = 2.
    const int first[4] = {1, md.P + 1, md.P + md.BP + 1, md.P + md.BP + md.Q + 1};
    int near_unit = 0;
    int count[4] = {0, 0, 0, 0};
    for (int g = 0; g < 4; ++g)
        for (int k = first[g]; k < first[g] + order[g]; ++k)
            if (std::abs(MODELROOTS(k)) > 0.95) ++count[g], ++near_unit;

    bool flag[4] = {false, false, false, false};
    double smallest = 99999.0;
    for (int g = 0; g < 4; ++g) {
        if (order[g] == 0 || count[g] != 0) continue;
        const int pos = first[g] + order[g] - 1;
        const double t = std::abs(FIXEDPARS.TVAL(pos));
        // Written as a negation so that a NaN t-value also leaves the term unflagged.
        if (!(t < CHECKSET.TSIG && std::abs(X(pos)) < cb)) continue;
        flag[g] = true;
        if (g == 0) {
            smallest = t;
        } else if (t < smallest) {
            smallest = t;
            // The first flag left standing thus has the smallest |t|: 0.5, 0.8, 0.3 leaves only
            // the third, while 0.3, 0.8 leaves both and NQ = 2.
            for (int e = 0; e < g; ++e) flag[e] = false;
        }
    }
    for (bool f : flag) NQ += f ? 1 : 0;
    if (near_unit > 0 || md.NPBP + md.NQBQ == 1) NQ = 0;
    if (NQ > 0) {
        int g = 0;
        while (!flag[g]) ++g;
        const int r = first[g] + order[g] - 1;
        // Must run before set_orders, while NPARM still counts the removed term.
        for (int k = r; k <= ESTSWITCH.NPARM - 1; ++k) X(k) = X(k + 1);
        --order[g];
        md.P = order[0], md.BP = order[1], md.Q = order[2], md.BQ = order[3];
    }
    set_orders(md.P, md.BP, md.Q, md.BQ);
}

}  // namespace zevro
