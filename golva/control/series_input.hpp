// The series of the input file SERIE: the title and count line, and the
// values by READMODE (in the input file, in a plain data file, or in another
// program's plot-data file).
#pragma once

#include <string>

#include "common/fixed.hpp"
#include "common/lines.hpp"
#include "common/text.hpp"

namespace golva {

inline constexpr int kMinObs = 12;
inline constexpr int kMaxObs = 625;

// GETSERIENAME: the title (first 72 characters of its line, blank-padded) and
// the count line NZ, start year, start period, READMODE in free layout (items
// missing from the line are sought on the following lines; a slash leaves the
// rest as they were). status 0; 1 at the end of the file at the title or
// within the count line. A count line that is not integers stops the run
// with a report on the console.
void GETSERIENAME(common::Text<72>& title, int& NZ, int& year, int& period, int& READMODE, int& status);

// GETSERIE: NZ values in free layout from the input file into x(1..NZ).
// status 0; 1 at the end of the file or at a value that cannot be read; 3 at
// a value that cannot be read where the items up to the series' own INPUT
// block number exactly NZ (the series alone can be given up: the next
// record read is its block).
void GETSERIE(common::VecRef<double> x, int NZ, int& status);

// GETMFILE: reads a file name (80 characters) from the next record of the
// input file, opens that file without an existence test (a missing one reads
// as empty) and reads NZ values in free layout from its first record.
// status 0; 1 at the end of the file or at a value that cannot be read.
void GETMFILE(common::VecRef<double> x, int NZ, int& status);

// GETSFILE: opens the plot-data file `name` without an existence test,
// passes over its six header records (read into `name`, which afterwards
// holds the sixth) and reads NZ values in free layout. status 0; 1 at the
// end of the file or at a value that cannot be read.
void GETSFILE(common::Text<80>& name, common::VecRef<double> x, int NZ, int& status);

// GETSFILE with `nheader` header records: ZEVRO's linearised series XLIN.T
// carries seven, every other plot-data file six.
void read_plot_values(common::Text<80>& name, int nheader, common::VecRef<double> x, int NZ, int& status);

// Why the last of GETSERIE, GETMFILE, GETSFILE and read_plot_values that
// returned status 1 failed: the file, and the value that cannot be read (with
// its record in a named file) or that the values end too soon.
const std::string& values_fault();

// The records of the input file, as every reader of it takes them (the
// block reader among them), and their start anew for a run.
common::LineReader& input_records();
void restart_input_records();

// The next record of the input file as an 80-character name (the file-name
// line of READMODE 0 and 2, the folder line of READMODE 3). The end of the
// file there stops the run with a report on the console.
common::Text<80> read_name_line();

}  // namespace golva
