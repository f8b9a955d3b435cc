// ZEVRO's command line, clock and file units: the switches of the run, the
// folder names, the time of day, the opening and closing of files on the
// numbered units of the process's unit table, and the names of the output
// files by numeric code. GOLVA links the same routines.
//
// ZEVRO's units: 2 regression-data file of a REG block, 3 TABLE.ZVR, 5 the
// input file, 6 the console, 7 the listing (or a scratch file that discards
// it), 8 and 9 plot-data files, 10 the hand-over file, 13 and 14 NUMRES1.ZVR
// and NUMRES2.ZVR, 17 and 27 the lists of per-series plot-data and forecast
// files, 18 PREDL.T6, 21 MATRIX.M, 22 LIST.ZVR, 23 VARTABLE.ZVR, 32 the saved
// INPUT block (scratch), 39 the per-series forecast file, 44 the comparison
// file (or a scratch file that discards it).
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "common/lines.hpp"

#include "common/text.hpp"
#include "zevro/blocks/run_state.hpp"

namespace zevro {

// ZEVRO's unit numbers.
namespace unit {
inline constexpr int regression_data = 2;  // data file of a REG block
inline constexpr int table = 3;            // TABLE.ZVR
inline constexpr int input = 5;            // the series input file
inline constexpr int console = 6;          // standard output
inline constexpr int listing = 7;          // the listing, or a scratch file that discards it
inline constexpr int handover = 10;        // NERFA.ITR
inline constexpr int numres1 = 13;         // NUMRES1.ZVR
inline constexpr int numres2 = 14;         // NUMRES2.ZVR
inline constexpr int series_list = 17;     // SERIES\GRAPH.LST
inline constexpr int predl = 18;           // PREDL.T6
inline constexpr int matrix = 21;          // MATRIX.M
inline constexpr int error_report = 22;    // LIST.ZVR
inline constexpr int vartable = 23;        // VARTABLE.ZVR
inline constexpr int forecast_list = 27;   // FORECAST\GRAPH.LST
inline constexpr int saved_block = 32;     // the saved INPUT block (scratch)
inline constexpr int ftx = 39;             // the per-series forecast file
inline constexpr int comparison = 44;      // the comparison file, or a scratch file
}  // namespace unit

// GETCOMLI: reads the switches of common::command_args() into FOLDERS and
// COMLINE. Every value is first set to its default: input "SERIE", output
// folder "OUTPUT", graph folder "GRAPH", hand-over file "NERFA.ITR", -OF name
// blank, flags 0. An argument is a switch only when the whole argument (cut
// at 80 characters) equals one of -t, -s, -i, -o, -g, -k, -OF, case counting;
// anything else is skipped without a message. A switch that takes a value
// takes the next argument as it stands (blank when there is none); a switch
// given again overrides the earlier value. The lengths count the characters
// before the first blank of each value; of_len stays 0 without -OF. Values are
// expected to be shorter than 80 characters.
void GETCOMLI();

// The time of day in seconds for a clock reading in whole hours, minutes,
// seconds and hundredths of a second.
double seconds_of_day(int h, int m, int s, int hundredths);

// SECNDS: the time of day of the local clock in seconds since midnight, to
// the hundredth of a second. It has no date: it restarts from 0 at midnight,
// so an elapsed time across midnight comes out negative.
double SECNDS();

// SETTIME: fills RUNSTAMP with the fixed stamp "1999-01-28 23:24:15",
// blank-padded. ZEVRO writes the stamp nowhere.
void SETTIME();

// OPENDEV: connects `unit` to the file `name` (80 characters; used up to its
// last non-blank character, leading blanks kept) for sequential text records.
//   mode    in   1: test first that the file exists; any other value: no test.
//   status  out  0 opened; 1 the file could not be opened (the unit is then
//                not connected and discards what is written to it); 2 (mode
//                1 only) no file of that name, the unit left as it was.
// An existing file is opened at its beginning and what is written replaces
// its content; a missing file is created, never its folder. A unit already
// connected to the same file stays open where it is; one connected to another
// file has it closed first. A failed open without the existence test writes
// " WARNING: CANNOT OPEN FILE " and the name on the console, since the
// callers of output files do not look at the status and the file would
// otherwise be lost without a word; with the test (the input file) the
// caller reports.
void OPENDEV(const common::Text<80>& name, int unit, int mode, int& status);

// OPENDEVS: connects `unit` to a new scratch file, removed when the unit is
// closed or the program ends.
void OPENDEVS(int unit);

// OPENDSC: the same as OPENDEVS; the block reader saves the INPUT block on
// unit 32 through it.
void OPENDSC(int unit);

// OPENINF: opens the input file `name` on unit 5 with the existence test:
// OPENDEV(name, 5, 1, status).
void OPENINF(const common::Text<80>& name, int& status);

// CLOSEDEV: closes `unit`; a named file is kept, a scratch file removed.
// Closing a unit that is not connected does nothing.
void CLOSEDEV(int unit);

// CLOSEINF: closes the input file, unit 5.
void CLOSEINF();

// The records of the input file as every reader of ZEVRO takes them: first
// those given back by give_back_input (INPUT_GIVEN_BACK), then the records of
// unit 5.
common::LineReader& input_records();

// Gives records read from the input back, so that the next reads take them
// again in their order, before any record given back earlier.
void give_back_input(const std::vector<std::string>& records);

// OPCLO: the closing of the listing between two series or models.
//   iof       in  IOF, 1 when the run writes one listing (-OF).
//   ioutsave  in  the saved OUT mode of the series just treated.
// iof 0: closes unit 7, so that the next series gets a listing of its own.
// iof 1 with ioutsave 3: closes units 7 and 44 and connects each to a new
// scratch file, dropping the discarded output of the last series. Otherwise
// the one listing and its comparison file stay open.
void OPCLO(int iof, int ioutsave);

// ISTRLEN: the position of the last non-blank character among the first n
// characters of text (n at least 1), 0 when they are all blank.
int ISTRLEN(std::string_view text, int n);

// The 14 characters that a series name must not hold: \ " / [ ] < > + ; , * ? : =
inline constexpr std::string_view kInvalidNameChars = "\\\"/[]<>+;,*?:=";

// A part of a file name taken from the title, made harmless: each of the 14
// invalid characters and each ".." become underscores, so that no title can
// lead a file name into another folder.
std::string harmless_file_word(std::string_view word);

// GRNAME: the name of the output file of a numeric code, built from FOLDERS.
//   fname    out  the file name, blank-padded and cut at 80 characters;
//                 unchanged for a code outside the table, and for codes 21,
//                 22 and 230 when the file number falls outside its table.
//   ofname   in   the -OF name; oflen its length (codes 11 and 12).
//   title    in   the series title; its first 8 characters, blanks included,
//                 name the files of codes 15, 34 and 35 (made harmless:
//                 see harmless_file_word).
//   lstname  in   the 20-character listing name built per series: code 10
//                 takes all of it, code 13 its first index + 4 characters.
//   ibase, index  in  for codes 21, 22 and 230 the file number is
//                 index - ibase - 1: code 21 takes regression file name
//                 number i, code 22 number i + 18 (1 ... 18 REG1.T ...
//                 REG18.T, 19 ... 25 TRAD1.T ... TRAD7.T, 26 EAST.T, then
//                 27 ... 72 REG19.T ... REG64.T for user variables beyond the
//                 18th), code 230 OUTLi.T (1 ... 150).
//   code     in   the file code.
// Folder and file names are joined by backslashes; the output folder is used
// up to its first blank, except in MATRIX.M (code 1), which keeps it up to
// its last non-blank character; code 14 is OUTPUT\LIST.ZVR whatever the
// output folder.
void GRNAME(common::Text<80>& fname, const common::Text<80>& ofname, const common::Text<72>& title,
            const common::Text<20>& lstname, int oflen, int ibase, int index, int code);

}  // namespace zevro
