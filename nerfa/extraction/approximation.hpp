// Approximation of a model whose decomposition is not admissible: one step
// towards a nearby model that has one.
#pragma once

#include "common/fixed.hpp"

namespace nerfa {

using common::VecRef;

// Most approximation steps of one series before it is given up.
inline constexpr int kMaxApproximationSteps = 10;

// APPROXIMATE: replaces the model (P,D,Q)(BP,BD,BQ) of period MQ by one step
// of the approximation: orders are lowered or raised towards the standard
// models (0,1,1)(0,1,1) and (0,2,2)(0,1,1), or the orders are kept and the
// seasonal MA parameter is fixed (and the regular one bounded) where the
// decomposition of such a model is admissible.
//   P, Q, D, BD, BP, BQ   in/out  model orders
//   RER, IMR              in   real and imaginary parts of the roots of the
//                              regular AR polynomial as RPQ gives them (a root
//                              with imaginary part exactly 0 is real)
//   L                     out  -1 (decompose after the restart)
//   INIT                  out  2 when parameters were fixed, else 0
//   NOADMISS              out  2: the model is an approximation
//   IMEAN, TYPE           in/out  mean switch; 1 conditional least squares
//   TH, BTH               in/out  regular and seasonal MA blocks (internal sign)
//   PHI                   in   regular AR block (internal sign), not rewritten
//   MQ                    in   observations per year
//   STATE                 in/out  the driver's state letter: 'Z' idle, or A, C,
//                              D, E, F, G, H, I within a chain of steps
// Returns 1 when the orders (or TYPE, IMEAN) changed and the caller redoes
// the model from its transformation stage, 2 when parameters were fixed
// (INIT 2) and it redoes it from its estimation stage. A fix writes its two
// records on the current listing.
//
// A step that would leave the model as the previous step of the series left
// it, or the eleventh step of one series, would not end: the series is then
// given up. Scratch channels 12 and 18 are closed, the listing returns to
// unit 16 with the record " PROBLEMS IN THE APPROX. ROUTINE", STATE becomes
// 'Z', the console names the series and the reason (give_up_series) and
// control goes to the driver's series loop.
int APPROXIMATE(int& P, int& Q, int& D, int& BD, int& BP, int& BQ, VecRef<const double> RER, VecRef<const double> IMR,
                int& L, int& INIT, int& NOADMISS, int& IMEAN, int& TYPE, VecRef<double> TH, VecRef<double> BTH,
                VecRef<double> PHI, int MQ, char& STATE);

// Forgets the model the last approximation step left, once a model of the
// series has been found admissible: the next step starts a new chain.
void forget_approximation_step();

}  // namespace nerfa
