// Installing the ARMA orders of a trial or identified model.
#pragma once

namespace zevro {

// Sets P, BP, Q, BQ of MODELDIMS with their degrees NARDEG = P + BP*MQ,
// NMADEG = Q + BQ*MQ (MQ of DIFFSPEC), the sums NPBP and NQBQ, and the
// parameter count NPARM = NPBP + NQBQ of ESTSWITCH.
void set_orders(int P, int BP, int Q, int BQ);

}  // namespace zevro
