// Results of the regression estimates concentrated out of the likelihood.
#pragma once

#include "common/fixed.hpp"

namespace zevro {

// t-values of the concentrated regression estimates (element 1 the mean);
// the Householder solver keeps its reflection factors here as well.
inline common::Vec<double, 64> TVALUES;

}  // namespace zevro
