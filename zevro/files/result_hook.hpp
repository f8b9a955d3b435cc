// The result hook: the program hands each of its main results to USRENTRY as
// a range of an array with a numeric code that says what the values are
// (model orders and coefficients, residual statistics, regression estimates,
// the series and effect columns of the hand-over file). The hook has no
// effect here; it is the one place where an outside consumer of the results
// would be connected. GOLVA links the same hook and never calls it.
#pragma once

#include "common/fixed.hpp"

namespace zevro {

// USRENTRY: receives values(first ... last) of a result array with its code.
//   values  in  the array handed over, as a view of its storage: values(1) is
//               its lowest element. The part handed over is elements first
//               ... last counted in the array's own numbering, which starts
//               at 1 for every code but 206.
//   first, last  in  first and last index of the part handed over (1 and 1
//               for a single value; last below first for an empty part, as
//               the AR coefficients of a model without AR terms).
//   code    in  what the values are.
// Code 206 hands over the six flags of the regression-effect components as
// 32-bit integers numbered 0 ... 5 (values(1) is component 0), through the
// integer overload. No effect, no result; the values are not touched.
void USRENTRY(common::VecRef<const double> values, int first, int last, int code);
void USRENTRY(common::VecRef<const int> values, int first, int last, int code);

}  // namespace zevro
