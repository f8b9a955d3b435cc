// The result hook: the driver and the decomposition stages hand each printed
// result to USRENTRY as a range of an array with a numeric code. The hook has
// no effect here; it is the one place where an outside consumer of the
// results would be connected.
#pragma once

#include "common/fixed.hpp"

namespace nerfa {

// USRENTRY: receives values(first .. last) of a result array with its code.
//   values       in  the array, as a view whose element 1 is its element 1
//   first, last  in  indices of the part handed over (kept in two private cells)
//   code         in  what the values are
// It writes nothing and changes nothing that a caller sees.
void USRENTRY(common::VecRef<const double> values, int first, int last, int code);

}  // namespace nerfa
