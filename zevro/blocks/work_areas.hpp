// The work areas that the filters, the least-squares solver and the
// modelling paths share as scratch.
#pragma once

#include "common/fixed.hpp"
#include "zevro/blocks/model.hpp"

namespace zevro {

// The work matrix (689 x 64, leading dimension 689).
inline common::Mat<double, 689, 64> WORKMAT;

// A work polynomial or vector shared in turn by the model set-up, the
// admissibility test, the state covariance, the filters and the forecasts;
// nothing in it survives from one user to the next.
inline common::Vec<double, kMaxPolyCoef> POLYWORK;

}  // namespace zevro
