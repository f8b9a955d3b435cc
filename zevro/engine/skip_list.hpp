// The observations among the first d (d the degree of the differencing
// polynomial) that are missing and whose values are estimated as parameters.
#pragma once

#include "common/fixed.hpp"

namespace zevro {

inline constexpr int kMaxSkipList = 150;

// Entries 1 .. NINIT of MODELDIMS: the observation numbers of the initial
// missing observations, in increasing order; the modelling path for skipped
// observations writes them. The filters and the forecasts take the effect of
// these observations, REGMAT(SKIPLIST(m), 1) times their indicator column,
// off every innovation.
inline common::Vec<int, kMaxSkipList> SKIPLIST;

}  // namespace zevro
