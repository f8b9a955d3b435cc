// The readers of NERFA's input file (unit 5) besides the INPUT block: the
// title and count line of a series record, its observations, and the effect
// rows that ZEVRO hands over after the block.
#pragma once

#include <array>
#include <string>

#include "common/lines.hpp"

#include "common/fixed.hpp"
#include "common/text.hpp"
#include "nerfa/blocks/capacities.hpp"

namespace nerfa {

// GETSERIENAME: reads the title line and the count line of a series record.
//   title   out  the whole line, cut or padded to 80 characters ("***" is an ordinary title)
//   NZ, year0, per0  out  the first three integers of the count line, in free
//                layout; further values on the line (ZEVRO writes the
//                observations per year there) are passed over; an empty value
//                leaves its cell as it was
//   spare   -    not touched
//   status  out  0; 1 at the end of the file on either line
// A count line that cannot be read as integers ends the run: a console report
// with the title and the stop "PROGRAM ABORTED".
// The records of the input file (unit 5) through which the series, its
// block and the effect rows are read.
common::LineReader& input_records();

void GETSERIENAME(common::Text<kTitleLen>& title, int& NZ, int& year0, int& per0, int& spare, int& status);

// GETSERIE: reads x(1) .. x(NZ) in one free-layout read, over any number of
// lines (the rest of the line after the last value is passed over); -99999 is
// an ordinary value. A value that is not a number (ABC, NaN, 1.2.3) is
// counted and read past, its cell left NaN, and the first of them described
// by series_value_fault().
//   x       out  600 reals
//   NZ      in   the number of values, at most 600 (no value is read for NZ below 1)
//   status  out  0; 1 at the end of the file, or for a value that is not a
//                number where the record after the NZ values does not open the
//                INPUT block; 2 when the values end early at a record that opens
//                the INPUT block ($INPUT or &INPUT), which the next read of the
//                input records (NMLST) takes again; 3 for a value that is not a
//                number where the INPUT block follows the NZ values (the count
//                holds, and the series can be given up alone)
void GETSERIE(common::VecRef<double> x, int NZ, int& status);

// The first value of the series that GETSERIE read last that is not a number
// ("OBSERVATION 11 IS NOT A NUMBER: ABC (RECORD 22 OF THE INPUT FILE)"; for
// NaN, Inf or Infinity "OBSERVATION 11 IS NOT A FINITE NUMBER (RECORD 22 ...)");
// empty when every value is one, and from the next title line on.
const std::string& series_value_fault();

// The first value of the effect rows that TAKEDETZEVRO read last that is not
// a number ("EFFECT ROW 11 VALUE 2 IS NOT A NUMBER: ABC (RECORD 169 OF THE
// INPUT FILE)", also REGRESSION FLAG k and REGRESSION EFFECT ROW i VALUE k);
// empty when every value is one.
const std::string& effect_row_fault();

// Starts the count of the input file's records anew (a new input file).
void restart_input_records();

// Passes over the records of a series that is not treated: n values in one
// free-layout read (as GETSERIE reads them), or, with the effects of ZEVRO,
// the rows that TAKEDETZEVRO would read for N rows (the flags and the
// regression rows too with NPAREG 1), past values that are not numbers as it
// reads them, so that the next title is read where it stands.
//   status  out  0; 1 at the end of the file or for a value that cannot be
//                read; 2 when the count exceeds what can be passed over
//                (kMaxSkipped values in one read); 3 (skip_series_values) when
//                the values end early at a record that opens a parameter
//                block, which the next read of the input records takes again
inline constexpr long long kMaxSkipped = 100000;
void skip_series_values(long long n, int& status);
void skip_zevro_effects(int NPAREG, long long N, int& status);

// TAKEDETZEVRO: reads the effect rows that follow a block with ZEVRO at least 1.
//   uncorr, ls, to, east, td  out  column 1 .. 5 of N rows of 5 values, read in one read
//   flags   out  with NPAREG 1: the 6 presence flags (flag 0 first), read in one read;
//                otherwise all 0
//   reg     out  with NPAREG 1: N rows of 6 values into row i, columns 1 .. 6 (codes
//                0 .. 5), read in one read; otherwise rows 1 .. N of every column are
//                1.0 in logs (LAM 0) and 0.0 in levels
//   NPAREG, LAM  in
//   N       in   rows to read, NZ + max(2 MQ, 8); at most the arrays' length
//   status  out  0; 1 at the end of the file in any of the reads, or for N beyond the arrays
// A value that is not a number is read past, its cell left NaN (the flag as it
// was), and described by effect_row_fault(); a slash in the rows stands for
// one value not given (NaN) and does not end them: the rows have a fixed
// count, so the next series is found after them. Only rows that end early, at a record
// that holds no number or that opens the INPUT block (the records of the next
// series), end the run: a console report with the title of RUNKEYS and the
// stop "PROGRAM ABORTED".
void TAKEDETZEVRO(common::VecRef<double> uncorr, common::VecRef<double> ls, common::VecRef<double> to,
                  common::VecRef<double> east, common::VecRef<double> td, std::array<int, kNumRegCols>& flags,
                  common::MatRef<double> reg, int NPAREG, int N, int LAM, int& status);

}  // namespace nerfa
