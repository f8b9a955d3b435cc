#include "nerfa/extraction/approximation_service.hpp"

namespace nerfa {

namespace {
ApproximateRoutine routine = approximate_stand_in;
}  // namespace

ApproximateRoutine approximate_routine() { return routine; }

void set_approximate_routine(ApproximateRoutine r) { routine = r ? r : approximate_stand_in; }

int approximate_stand_in(int&, int&, int&, int&, int&, int&, common::VecRef<const double>,
                         common::VecRef<const double>, int& L, int&, int& NOADMISS, int&, int&,
                         common::VecRef<double>, common::VecRef<double>, common::VecRef<double>, int, char&) {
    NOADMISS = 0;
    L = -1;
    return 2;
}

}  // namespace nerfa
