// The work matrix that the filters, the least-squares solver and the
// modelling paths share as scratch (689 x 64, leading dimension 689).
#pragma once

#include "common/fixed.hpp"

namespace zevro {

inline common::Mat<double, 689, 64> WORKMAT;

}  // namespace zevro
