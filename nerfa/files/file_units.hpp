// NERFA's files: its unit numbers, the opening and closing of files on the
// process's unit table, the listing and console channels that the printing
// routines write to, and the trimming and lower-casing of names.
//
// Every NERFA file is a sequential text file reached through a fixed unit:
//    5  the input file (SERIESFILE or NERFA.ITR)
//    8  one PLOTFILE at a time
//   12, 18, 44  scratch files that swallow listing text to be discarded
//   16  the listing (.NRF), or a scratch file with OUT 3
//   17  graph folder \SERIES\GRAPH.LST        27  graph folder \FORECAST\GRAPH.LST
//   22  CMPFILE under the -OF name            32  the saved INPUT block (scratch)
//   36  the run table TABLE.NRF
// The console is standard output, reached through unit 6, which no file uses.
#pragma once

#include <initializer_list>
#include <span>
#include <string_view>

#include "common/record.hpp"
#include "common/text.hpp"
#include "common/units.hpp"
#include "nerfa/blocks/capacities.hpp"

namespace nerfa {

namespace unit {
inline constexpr int input = 5;
inline constexpr int console = 6;
inline constexpr int plot = 8;
inline constexpr int trial_scratch = 12;     // alternative models and models from ZEVRO being tried
inline constexpr int listing = 16;
inline constexpr int series_list = 17;       // \SERIES\GRAPH.LST
inline constexpr int approx_scratch = 18;    // rest of the first part of an approximated model
inline constexpr int cmpfile = 22;
inline constexpr int forecast_list = 27;     // \FORECAST\GRAPH.LST
inline constexpr int saved_block = 32;
inline constexpr int table = 36;             // TABLE.NRF
inline constexpr int seasonal_scratch = 44;  // the seasonal trial
}  // namespace unit

using Name = common::Text<kNameLen>;

// OPENDEVICE: connects `unit` to the file `name` for sequential text records.
//   name    in   180 characters, used up to its last non-blank character
//   unit    in   the unit number
//   mode    in   1: test first that the file exists; any other value: no test
//   status  out  0 opened; 1 the file could not be opened (the unit is then not
//                connected and discards what is written to it); 2 (mode 1) no
//                file of that name, nothing opened
// A missing file is created (never its folder); an existing one (mode other
// than 1) that no unit is connected to is removed and created anew, so that
// what is written replaces it without waiting for the data of the program
// that wrote it last. A unit already connected to the same file stays where
// it is. OPENDEVICE reports nothing: what a failed
// open means is its caller's decision.
void OPENDEVICE(const Name& name, int unit, int mode, int& status);

// Opens an output file of the run (a listing, TABLE.NRF, a GRAPH.LST list,
// CMPFILE) with OPENDEVICE mode 0. When it cannot be opened, the console
// receives " WARNING: CANNOT OPEN FILE " and the name, since the run goes on
// and what is written to the unit is lost.
void open_output_file(const Name& name, int unit);

// CLOSEDEVICE: closes `unit`; a named file is kept, a scratch file deleted.
void CLOSEDEVICE(int unit);

// OPENDEVSCRATCH: connects `unit` to a new unnamed scratch file that vanishes
// when it is closed. When the host cannot create one the run stops with a
// file error.
void OPENDEVSCRATCH(int unit);

// OPENINFILE: OPENDEVICE(name, 5, 1, status): the input file must exist.
void OPENINFILE(const Name& name, int& status);

// CLOSEINFILE: CLOSEDEVICE(5).
void CLOSEINFILE();

// ISTRLEN: the position of the last non-blank character of text (its declared
// length is text.size()), 0 when every character is blank. The second form
// looks at the first n characters only.
inline int ISTRLEN(std::string_view text) { return common::last_nonblank(text, static_cast<int>(text.size())); }
inline int ISTRLEN(std::string_view text, int n) { return common::last_nonblank(text, n); }

// STRTOLOW: turns the upper-case letters A to Z among the first ISTRLEN(text)
// characters into lower case, in place; every other character is unchanged.
template <int N>
void STRTOLOW(common::Text<N>& text) {
    const int n = ISTRLEN(text.view());
    for (int i = 1; i <= n; ++i)
        if (text(i) >= 'A' && text(i) <= 'Z') text(i) = static_cast<char>(text(i) - 'A' + 'a');
}

// The unit that the printing routines write to: LISTUNIT of OUTCTL.
common::Unit& listing();

// Writes the records of a format to the current listing unit.
void write_listing(std::string_view fmt, std::initializer_list<common::FmtArg> items);
void write_listing(std::string_view fmt, std::span<const common::FmtArg> items);

// Writes the records of a format to the console (unit 6, connected to
// standard output when nothing else is connected to it).
void write_console(std::string_view fmt, std::initializer_list<common::FmtArg> items);
common::Unit& console();

}  // namespace nerfa
