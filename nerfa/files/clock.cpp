#include "nerfa/files/clock.hpp"

#include "common/clock.hpp"

namespace nerfa {

double X05BAF() { return common::time_of_day(); }

}  // namespace nerfa
