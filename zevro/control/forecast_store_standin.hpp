// The forecasts of the last forecasting pass as the result files read them.
#pragma once

#include "common/fixed.hpp"

namespace zevro {

// stored_forecasts: copies the forecasts of the working series (in logs when
// LAM is 0) that the last forecasting pass kept, horizons 1, 2, ..., into
// f(1 ...) and their standard errors into se(1 ...), at most as many as each
// view holds, and returns how many horizons it copied. Entries after that
// count are left as they were. The result writers treat a horizon beyond the
// count as having no forecast.
// Stand-in: no forecasting pass exists yet, so it returns 0 and copies
// nothing.
int stored_forecasts(common::VecRef<double> f, common::VecRef<double> se);

}  // namespace zevro
