// Calendar of an observation index, and the length of a text.
#pragma once

#include <string_view>

namespace mikuv {

// CONVR: year and month of observation index i (i = 1 is January of FYEAR);
// for a quarterly series the month is then turned into its quarter.
void CONVR(int i, int& year, int& period);

// ISTRLEN: the number of characters of text up to its last non-blank one
// (0 for an all-blank text).
void ISTRLEN(std::string_view text, int& length);

}  // namespace mikuv
