// Free-layout (list-directed) output: one record of items separated by blanks.
//
// Each item is written after one blank, so the record begins with a blank and
// items are separated by one blank; an empty list gives an empty record.
// Texts are written as they stand, integers plainly ("-12").
// Every real is written with 17 significant digits and exactly one decimal
// point, so that it reads back (strtod, or a Fortran list-directed read) to
// the same double, and a reader counting decimal points counts one per real:
//   - fixed form when the value rounded to 17 digits lies in [0.1, 1e15):
//     0.10000000000000001, 3.1415926535897931, 123456789012345.67;
//   - zero (of either sign) in fixed form: 0.0000000000000000, -0.0000000000000000;
//   - otherwise exponent form, one digit before the point and the exponent
//     with its sign in at least two digits: 1.0000000000000001E-05,
//     -1.0000000000000000E+15, 4.9406564584124654E-324;
//   - Infinity, -Infinity and NaN as those words.
#pragma once

#include <initializer_list>
#include <string>

#include "common/lines.hpp"
#include "common/record.hpp"

namespace common {

// The record for the items.
std::string list_directed(std::initializer_list<FmtArg> items);

// Writes list_directed(items) to out as one record.
void write_list(LineWriter& out, std::initializer_list<FmtArg> items);

}  // namespace common
