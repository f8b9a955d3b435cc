#include "zevro/control/forecast_store_standin.hpp"

namespace zevro {

// Stand-in until the forecasting pass keeps its forecasts: there are none.
int stored_forecasts(common::VecRef<double>, common::VecRef<double>) { return 0; }

}  // namespace zevro
