#include "nerfa/extraction/approximation_service.hpp"

#include "nerfa/extraction/approximation.hpp"

namespace nerfa {

namespace {
ApproximateRoutine routine = APPROXIMATE;
}  // namespace

ApproximateRoutine approximate_routine() { return routine; }

void set_approximate_routine(ApproximateRoutine r) { routine = r ? r : APPROXIMATE; }

int approximate_stand_in(int&, int&, int&, int&, int&, int&, common::VecRef<const double>,
                         common::VecRef<const double>, int& L, int&, int& NOADMISS, int&, int&,
                         common::VecRef<double>, common::VecRef<double>, common::VecRef<double>, int, char&) {
    NOADMISS = 0;
    L = -1;
    return 2;
}

}  // namespace nerfa
