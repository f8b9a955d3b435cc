// The writer of the plot-data files of the full residuals that the automatic
// modelling path calls with FULL 1. The writer (ESFICH1) belongs to the run
// control, which the modelling library does not link; the run control
// installs it here. Empty, nothing is written.
#pragma once

#include <functional>

#include "common/fixed.hpp"

namespace zevro {

using ResidualFileWriter = std::function<void(common::VecRef<double> E, int capacity)>;
inline ResidualFileWriter FULL_RESIDUAL_FILES;

}  // namespace zevro
