// The approximation of a model without admissible decomposition, as the
// signal extraction calls it, through a routine that tests may replace.
#pragma once

#include "common/fixed.hpp"

namespace nerfa {

// APPROXIMATE: one step towards a model with an admissible decomposition.
// Result 1: orders changed, the series is redone from the transformation
// stage; 2: parameters fixed, it is redone from the estimation stage.
using ApproximateRoutine = int (*)(int& P, int& Q, int& D, int& BD, int& BP, int& BQ,
                                   common::VecRef<const double> RER, common::VecRef<const double> IMR, int& L,
                                   int& INIT, int& NOADMISS, int& IMEAN, int& TYPE, common::VecRef<double> TH,
                                   common::VecRef<double> BTH, common::VecRef<double> PHI, int MQ, char& STATE);

ApproximateRoutine approximate_routine();
// A null routine puts APPROXIMATE back.
void set_approximate_routine(ApproximateRoutine routine);

}  // namespace nerfa
