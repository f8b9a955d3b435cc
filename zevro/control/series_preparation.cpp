#include "zevro/control/series_preparation.hpp"

namespace zevro {

// Stand-in until the short-series rules and the missing-observation scan land.
Preparation prepare_series() { return Preparation::ready; }

// Stand-in until the regression matrix and the model set-up land.
Preparation set_up_model() { return Preparation::ready; }

}  // namespace zevro
