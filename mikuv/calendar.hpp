// Calendar of an observation index, and the length of a text.
#pragma once

#include <string_view>

namespace mikuv {

// CONVR: year and month of observation index i (i = 1 is January of FYEAR);
// for a quarterly series the month is then turned into its quarter.
void CONVR(int i, int& year, int& period);

// ISTRLEN: the position of the last non-blank character among the first n
// characters of text (0 when they are all blank).
int ISTRLEN(std::string_view text, int n);

}  // namespace mikuv
