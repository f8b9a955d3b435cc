// The error exit of the numerical routines and the lines that a fatal
// numerical condition leaves before its series is given up.
#pragma once

#include <string_view>

namespace nerfa {

// ERRUNIT: the unit of error messages, 1 until an error exit stores another.
//   iflag 0: returns the stored unit in nerr; iflag 1: stores nerr.
void ERRUNIT(int iflag, int& nerr);

// ERRLINE: with nout >= 0 writes rec, without its trailing blanks, as one
// record on unit nout (an all-blank rec gives an empty record); with nout < 0
// writes nothing.
void ERRLINE(int nout, std::string_view rec);

// ERRSTOP: gives up the current series after an error exit or a fatal
// condition of the numerics (give_up_series): the console names the series
// and `reason`, and the run goes on with the next series. A batch run must
// not lose every series after the one that its numerics cannot treat.
[[noreturn]] void ERRSTOP(std::string_view reason);

// ERREXIT: the error exit of a numerical routine; returns ierror.
//   ifail    in  the failure mode of the caller: 0, -1, -13, or a positive value
//                with a non-zero tens digit make the exit speak; any other value
//                returns silently
//   ierror   in  the failure code; 0 returns at once
//   name     in  the routine named in the lines
//   nrec, records  in  message lines written first (records[0 .. nrec-1])
// The lines go to the current listing unit, stored as the message unit first:
// the records, then (unless ifail = -13) the abnormal-exit line
// " ** ABNORMAL EXIT from <name>", blanks to column 43, "<name>: IFAIL =" and
// ierror in I6; then, when the last digit of ifail is not 1, the hard-failure
// line " ** <name> hard failure - series given up" and ERRSTOP, otherwise the
// soft-failure line and a return.
// A hard failure first ends the diversions of the model trials, so that its
// lines reach the listing of the series. In the soft mode, when the listing
// unit discards what it is given (a scratch unit of the model trials, or no
// listing file), every line is also written on the console.
int ERREXIT(int ifail, int ierror, std::string_view name, int nrec, const std::string_view* records);

// True when the current listing unit keeps nothing that the user will see:
// another unit than the listing file, or the listing unit not connected to a
// file or the console.
bool listing_discards();

// Writes one line of a fatal condition on the listing of the series, after
// ending the diversions of the model trials; ERRSTOP follows and names the
// condition on the console.
void write_fatal_line(std::string_view line);

}  // namespace nerfa
