// Installs the orders of a model into the shared records for the tests, as
// the modelling paths leave them before a pass: the ARMA orders with their
// counts and degrees, and for the filters in levels the differencing with the
// dimension of the noise's state.
#pragma once

#include <algorithm>

#include "zevro/blocks/series.hpp"
#include "zevro/engine/differencing.hpp"

namespace orders_support {

// The regular and seasonal AR and MA orders of phi(B) Phi(B^mq) and
// theta(B) Theta(B^mq): DIFFSPEC.MQ, MODELDIMS P, BP, Q, BQ, the counts of
// coefficients NPBP = P + BP and NQBQ = Q + BQ, and the degrees of the
// products NARDEG = P + mq BP and NMADEG = Q + mq BQ. Nothing else is set.
inline void set_arma_orders(int mq, int P, int BP, int Q, int BQ) {
    zevro::ModelDims& md = zevro::MODELDIMS;
    zevro::DIFFSPEC.MQ = mq;
    md.P = P, md.BP = BP, md.Q = Q, md.BQ = BQ;
    md.NPBP = P + BP;
    md.NQBQ = Q + BQ;
    md.NARDEG = P + mq * BP;
    md.NMADEG = Q + mq * BQ;
}

// The differencing (1 - B)^D (1 - B^MQ)^BD into DIFFSPEC, NDEG = D + MQ BD,
// and the dimension r = max(NDEG + NARDEG, NMADEG + 1) of the state of the
// noise in levels into MODELDIMS.NRDIM. The ARMA orders must be set first;
// NSTATE and the differencing polynomial (FIUNI) are left to the caller.
inline void set_differencing(int D, int BD) {
    zevro::ModelDims& md = zevro::MODELDIMS;
    zevro::DiffSpec& ds = zevro::DIFFSPEC;
    ds.D = D;
    ds.BD = BD;
    ds.NDEG = D + BD * ds.MQ;
    md.NRDIM = std::max(ds.NDEG + md.NARDEG, md.NMADEG + 1);
}

}  // namespace orders_support
