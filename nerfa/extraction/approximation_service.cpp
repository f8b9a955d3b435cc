/*
 * Holds the routine in one process-wide pointer that is never null, so callers can use it without
 * a test.
 */
#include "nerfa/extraction/approximation_service.hpp"

#include "nerfa/extraction/approximation.hpp"

namespace nerfa {

namespace {
ApproximateRoutine routine = APPROXIMATE;
}  // namespace

ApproximateRoutine approximate_routine() { return routine; }

void set_approximate_routine(ApproximateRoutine r) { routine = r ? r : APPROXIMATE; }

}  // namespace nerfa
