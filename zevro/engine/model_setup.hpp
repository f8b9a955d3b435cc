// The full AR and MA polynomials of the noise model from the ARMA part of a
// parameter vector.
#pragma once

#include "common/fixed.hpp"

namespace zevro {

// SETUP: phi(B) Phi(B^MQ) into ARMAPOLY.PHIFULL and theta(B) Theta(B^MQ) into
// ARMAPOLY.THFULL, coefficient k of B^(k-1), leading 1.
//   X  in  the parameter vector: X(1 .. P) regular AR, X(P+1 .. P+BP)
//          seasonal AR (coefficients of B^MQ, B^2MQ, ...), then Q regular MA
//          and BQ seasonal MA coefficients; every factor is 1 + X(.) B + ...,
//          with the signs as they stand
//   N  in  the declared length of X; only X(1 .. N) is read
// P, BP, Q, BQ come from MODELDIMS and MQ from DIFFSPEC. The products have
// degrees P + MQ*BP and Q + MQ*BQ (each at most 149); entries beyond them are
// left as they were, so a reader takes only as many as the degree or clears
// the tail itself. POLYWORK is overwritten by the seasonal factors.
void SETUP(common::VecRef<const double> X, int N);

}  // namespace zevro
