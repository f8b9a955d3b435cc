// The approximation of a model without admissible decomposition, as the
// signal extraction calls it. The routine that changes the model is installed
// here; until it is, a stand-in takes its place.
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
// A null routine puts the stand-in back.
void set_approximate_routine(ApproximateRoutine routine);

// The stand-in changes no model: it turns the approximation off (NOADMISS 0,
// L -1) and asks for the estimation again (2), so that the repeated
// decomposition ends the series with the advice of an invalid decomposition
// instead of looping.
int approximate_stand_in(int& P, int& Q, int& D, int& BD, int& BP, int& BQ, common::VecRef<const double> RER,
                         common::VecRef<const double> IMR, int& L, int& INIT, int& NOADMISS, int& IMEAN, int& TYPE,
                         common::VecRef<double> TH, common::VecRef<double> BTH, common::VecRef<double> PHI, int MQ,
                         char& STATE);

}  // namespace nerfa
