// Reading the series records of the input file (unit 5).
#pragma once

#include <string>

#include "common/fixed.hpp"
#include "common/text.hpp"

namespace zevro {

// GETSERIENAME: reads the title line and the count line of the next series record.
//   title   out  the first 72 characters of the title line, blank-padded
//   NZ      out  number of observations
//   year    out  start year
//   period  out  start period
//   status  out  0 read; 1 the file ended before the title or within the count line
// Whatever follows the third integer on its line is ignored; a count line with
// fewer integers continues on the following lines. A count that is not an
// integer is a fatal input error: the run stops with a console report naming
// the input file.
void GETSERIENAME(common::Text<72>& title, int& NZ, int& year, int& period, int& status);

// GETSERIE: reads NZ values in free layout into x(1..NZ) (room for 625).
//   status  out  0 read; 1 the file ended first or a value is not a number;
//                2 read, but more than NZ/2 (integer division) values lie in [-1e-9, 1e-8];
//                3 a value is not a number, but the records from the count line
//                  to the series' own INPUT mark hold exactly NZ items: the
//                  series' end is known, the next read starts at its block, and
//                  value_fault_reason() names the value and its record
// Nothing is read when NZ is 0 or less.
void GETSERIE(common::VecRef<double> x, int NZ, int& status);

// How the last read of the series readers ended, for the report of an input
// from which no series could be read.
enum class SeriesReadEnd { none, end_of_file, bad_value };

// The console report of an input file from which not one series could be
// read: the file's name and why (no record at all, the end of the file within
// the first record, or the first record that could not be read as numbers),
// then a stop of the run with status 1.
[[noreturn]] void stop_no_series();

// After a later series whose values GETSERIE could not read (status 1): when
// a record holds a value that is not a number and the series' INPUT block does
// not show where its values end (GETSERIE status 3 is not this case), the
// records after it cannot be told apart, so the run stops (status 1) with the record and the series
// named on the console; when the file ended within the values, the console
// warning of write_input_warning and the end of the input.
void report_values_not_read(const common::Text<72>& title);

// The console record of an input file that does not exist (status 2 of
// OPENINF) or cannot be opened (1); the run then ends as usual.
void report_input_not_opened(int status);

// The console record of an input whose first title is the end mark "***".
void report_end_mark_first();

// Reads the NZ values of a series that is refused before it is kept (a count
// above the 625 observations the arrays hold) and forgets them, so that the
// next read starts at the series' INPUT block. Status 0 read; 1 the file
// ended first, a value is not a number, or NZ is above kMaxSkippedValues.
constexpr int kMaxSkippedValues = 1 << 22;
void skip_series_values(int NZ, int& status);

// The reason given when a series is refused for its length: its count and the
// 625 observations the arrays hold.
std::string series_too_long_reason(int NZ);

// The reason given when GETSERIE gave status 3: the value that is not a
// number and its record.
std::string value_fault_reason();

// The reason given when the values of the last series read by GETSERIE are
// mostly zero (status 2): how many of the NZ values lie in [-1e-9, 1e-8].
std::string near_zero_reason(int NZ);

// The console warning about the input: "WARNING : POSSIBLE ERROR IN INPUT
// FILE", "PLEASE CHECK SERIES LENGTH", "FOR THE SERIES :" and the title.
void write_input_warning(const common::Text<72>& title);

// The value as ZEVRO keeps it: anything within 1e-7 of -99999 becomes exactly -99999.0.
double normalise_missing(double x);

}  // namespace zevro
