/*
 * Stores trial ARMA orders in the shared model blocks; DIFFSPEC.MQ must already be set, since the
 * degrees use it.
 */
#include "zevro/modelling/model_orders.hpp"

#include "zevro/blocks/series.hpp"
#include "zevro/engine/differencing.hpp"

namespace zevro {

void set_orders(int P, int BP, int Q, int BQ) {
    ModelDims& md = MODELDIMS;
    const int mq = DIFFSPEC.MQ;
    md.P = P, md.BP = BP, md.Q = Q, md.BQ = BQ;
    // P 3, BP 1 and MQ 12 give degree 15.
    md.NARDEG = P + BP * mq;
    md.NMADEG = Q + BQ * mq;
    md.NPBP = P + BP;
    md.NQBQ = Q + BQ;
    ESTSWITCH.NPARM = md.NPBP + md.NQBQ;
}

}  // namespace zevro
