// The forecasts that the final state vector of a filter pass still holds.
#pragma once

#include "common/fixed.hpp"

namespace zevro {

// RESPRE: after the forecast table of a forecasting pass of the Kalman or
// square-root filter, forms the further forecasts held in POLYWORK (state
// elements e+2 .. e+r, e = NXSTATE, r = NRDIM), one per period after the last
// one filtered.
//   x  in  the parameter vector; x(NPBP+NQBQ+j) is the coefficient of
//          regression column j (REGMAT column 1+j), j = 1 .. NREGCOL
// Acts only when NPRED > 0 and NBACK = 0. Forecast i (i = 1 .. r-1) is for
// observation t = NZEFF + NPRED + e + max(e, d) + i (d the differencing
// degree); it stops before t passes 689, or NZ + NPRED when there are
// regression columns. With regression columns the effect at row
// NZEFF + NPRED + d + e + i is added and the sum stored back into POLYWORK.
// The original-scale value is exp of it when LAM is 0. At full listing each
// is written as (1X,I3,2X,G16.6,2X,54X,G16.6): t, the forecast of the
// transformed series and that of the original series, under the forecast
// table's columns; the standard-error, observed-value and difference columns
// stay blank.
void RESPRE(common::VecRef<const double> x);

}  // namespace zevro
