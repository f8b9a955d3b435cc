#include "golva/control/filter_stage.hpp"

namespace golva {

bool design_filter(InputKeys&) { return true; }

void apply_filter(InputKeys&, common::VecRef<double>, int) {}

}  // namespace golva
