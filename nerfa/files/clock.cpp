/*
 * Hands on the time of day from the common clock unchanged.
 */
#include "nerfa/files/clock.hpp"

#include "common/clock.hpp"

namespace nerfa {

double DAYSECONDS() { return common::time_of_day(); }

}  // namespace nerfa
