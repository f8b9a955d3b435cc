// GOLVA's units and the writing of its listing and console records.
//
// Units: 5 the input file SERIE (ZEVRO's OPENINF connects it), 6 the console,
// 7 the listing OUTPUT\<name>.GLV, 8 the data file GNUPLOT\<name>.DAT, 9
// SERIE.KUV, 10 SERIE.YOX, 11 a data file named by the input (READMODE 0 and
// 2) or an imported listing or series file, 12 and 13 the gain files being
// written (script or command file, data file), 32 the saved INPUT block
// (scratch).
#pragma once

#include <initializer_list>
#include <string_view>

#include "common/fixed.hpp"
#include "common/record.hpp"

namespace golva {

namespace unit {
inline constexpr int input = 5;
inline constexpr int console = 6;
inline constexpr int listing = 7;
inline constexpr int series_data = 8;
inline constexpr int kuv = 9;
inline constexpr int yox = 10;
inline constexpr int data_file = 11;
inline constexpr int gain_text = 12;
inline constexpr int gain_data = 13;
inline constexpr int saved_block = 32;
}  // namespace unit

// One record on the listing or on the console.
void listing(std::string_view text);
void console(std::string_view text);

// One free-layout record of the items on the listing.
void listing_list(std::initializer_list<common::FmtArg> items);

// One free-layout record on the listing: the text, then the reals v(1..n).
void listing_values(std::string_view text, common::VecRef<const double> v, int n);

// Ends the run: flushes and closes every unit (the scratch file of the saved
// block vanishes), writes the stop text on the console when it is not empty,
// and ends the process with the exit status (0 after "PROCESSING COMPLETED",
// 1 after "PROGRAM ABORTED" and after the plain stops that follow an error
// message).
[[noreturn]] void stop_run(std::string_view text, int status);

}  // namespace golva
