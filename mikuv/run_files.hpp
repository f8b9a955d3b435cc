// MIKUV's units, the opening of its run files and the end of a run.
#pragma once

#include <string>
#include <string_view>

#include "common/record.hpp"
#include "common/units.hpp"

namespace mikuv {

// Unit numbers.
inline constexpr int kSerieUnit = 1;    // SERIE.KUV, read for the whole run
inline constexpr int kListaUnit = 2;    // FDESC\LISTA.DAT, written for the whole run
inline constexpr int kConsoleUnit = 6;  // standard output
inline constexpr int kListingUnit = 7;  // OUTKUV\<name>.TXT
inline constexpr int kDatUnit = 8;      // OUTKUV\<name>.DAT
inline constexpr int kFekUnit = 9;      // FDESC\<name>.FEK
inline constexpr int kCicUnit = 10;     // FDESC\<name>.CIC
inline constexpr int kTasUnit = 11;     // FDESC\<name>.TAS

// Ends the run: every unit is flushed and closed; the exit status is 0, as
// for every end of a MIKUV run.
[[noreturn]] void end_run();
// Writes text as one console line, then ends the run.
[[noreturn]] void end_run_with_report(std::string_view text);

// Writes text as one console line; the run goes on.
void report_on_console(std::string_view text);

// Gives up the current series: writes "<reason> : SERIES <name> SKIPPED"
// (the reason without its trailing blanks, the name of the option card) to
// its listing and to the console. The caller then passes on to the next
// series; a series that MIKUV refuses or cannot date ends only itself, and
// a user running many series sees which one and why.
void skip_series(std::string_view reason);

// Closes unit n and opens it on the file `name` for writing, replacing any
// file of that name (an existing file is emptied even when nothing is written
// to it). An
// output file that cannot be opened (a missing folder, say) ends the run with
// a console report naming the file.
void open_output(int n, std::string_view name);

// GETINPUT: status 1 when SERIE.KUV does not exist in the working folder;
// otherwise SERIE.KUV is opened for reading, FDESC\LISTA.DAT for writing, and
// the status is 0.
void GETINPUT(int& status);

// The records of SERIE.KUV, counted from 1 since GETINPUT opened it. The
// reader keeps one record of look-ahead: a record given back is the next one
// read again (the option card that ends a broken block opens the next
// series).
bool read_serie_record(std::string& line);  // false at the end of the file
void give_back_serie_record(std::string line);
int serie_records_read();

// The listing of the current series.
common::Unit& listing();
// Writes a record, or k empty records, to the listing.
void put(const common::Record& r);
void put(std::string_view line);
void empty_lines(int k);

}  // namespace mikuv
