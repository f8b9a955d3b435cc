// NERFA's driver: the start of the run, the loop over the series and INPUT
// blocks of the input file as the key ITER directs it, and the end of the run.
#pragma once

#include "nerfa/files/file_units.hpp"

namespace nerfa {

// NERFA: the driver. INFILE is the input file (-i), ONEFILE the name of the
// one listing of the run (-OF). It never returns: every run ends with a stop.
//
// ITER steers the loop: 0 (or any value but 1, 2 and 3) one series only;
// 1 one series followed by several blocks, each a model for it; 2 several
// series, the block of the first serving them all; 3 several series, each
// with its block. The end of the file before a title (or, with ITER 1, where
// a block should be) is the normal end of the run.
[[noreturn]] void NERFA(const Name& INFILE, const Name& ONEFILE);

// The report of an INPUT block, or of effect rows, that cannot be read: the
// console lines with the title, then the stop "PROCESSING COMPLETED" (exit
// status 1).
[[noreturn]] void block_read_error();

// The last steps of the end of the run: closes the input file, the listing
// and the run's list files or CMPFILE, then stops with "PROCESSING
// COMPLETED" and the given exit status (1 when an error message came before).
[[noreturn]] void close_run_and_stop(int status);

// SETTIME: fills RUNSTAMP with the fixed stamp "2000-06-20 12:24:56".
void SETTIME();

// The end banner on the current listing: six empty records, then three lines
// of asterisks and blanks with "PROCESSING COMPLETED" in the middle one,
// separated by empty records. A finished listing is recognised by its record
// beginning " * * * * *".
void write_end_banner();

// The elapsed-time record of the listing: two empty records, then
// "  ELAPSED TIME : ", the seconds in F7.4 and ' "'.
void write_elapsed_time(double seconds);

// What the driver does with a series once its block is set up, up to the
// next loop head. Tests put a stage of their own in place; the program's is
// the series stages of the driver.
using SeriesStages = void (*)();
void set_series_stages(SeriesStages stages);

}  // namespace nerfa
