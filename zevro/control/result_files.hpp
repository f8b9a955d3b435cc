// The result files written after the modelling path of a series.
#pragma once

#include "common/fixed.hpp"
#include "common/text.hpp"

namespace zevro {

// ESFICH3: writes the plot-data files of the series and its effects and,
// when the key NERFA asks for it, the series block of the hand-over file.
//   X (n) the parameter vector of the series; handover the hand-over file
//   name (-k) and handover_len its length.
void ESFICH3(common::VecRef<double> X, int n, const common::Text<80>& handover, int handover_len);

}  // namespace zevro
