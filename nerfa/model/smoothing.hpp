// The smoother trend-cycle option: the regular MA coefficient of the default
// model lowered to a target value.
#pragma once

#include "common/fixed.hpp"

namespace nerfa {

// SMOOTHING: for the default model (Q = D = 1, SMTR = 1) sets the regular MA
// factor 1 + c1 B to 1 + THTR B when c1 > THTR, with TH(1) = -THTR, and says so
// on the listing; a THTR outside (-1, 0] is first reset to -0.4 with a line.
// With c1 <= THTR nothing changes but a note.
//   POLY  in/out  the regular MA factor, POLY(1) = 1, POLY(2) = c1
//   TH    in/out  the regular MA block (internal sign)
void SMOOTHING(int Q, int D, int SMTR, double& THTR, common::VecRef<double> POLY, common::VecRef<double> TH);

}  // namespace nerfa
