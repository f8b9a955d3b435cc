// The one way a NERFA run ends, and the requests that abandon a series.
#pragma once

#include <string_view>

namespace nerfa {

// Flushes and closes every unit (scratch files vanish), writes the stop text
// on standard output when it is not empty, and ends the process with the
// given exit status: 0 after a normal end ("PROCESSING COMPLETED"), 1 after
// "PROGRAM ABORTED" or any stop that follows an error message.
[[noreturn]] void stop_run(std::string_view text, int status);

// Thrown by abandon_series and caught only at the head of the driver's series
// loop, which then goes on with the next series.
struct AbandonSeries {};

// The request of the signal extraction to give up the current series: sets
// REENTRY of APPROXSAVE to 1 and transfers control to the loop head of the
// driver. Nothing of the series runs afterwards.
[[noreturn]] void abandon_series();

// Ends every diversion of the listing that a trial of models opened (the
// alternative models, the seasonal trial, the rest of the first part of an
// approximated model): their scratch files are closed and the listing of the
// series is the current listing unit again.
void end_trial_diversions();

// Gives up the current series on a condition that its numerics cannot treat
// (a zero finder that cannot go on, a degenerate system of the search, a
// model that the decomposition cannot take). The trials' diversions end, the
// console receives the one line
//   "      <reason> - SERIES GIVEN UP : <title>"
// and control goes to the loop head as with abandon_series, so that the run
// goes on with the next series. What failed is written on the listing by the
// caller before the call.
[[noreturn]] void give_up_series(std::string_view reason);

// The console line of give_up_series alone, for a series that ends by a check
// of its own (an order or a length beyond the limits, a decomposition that is
// not admissible) and returns to the loop head by the normal way:
//   "      <reason> - SERIES GIVEN UP : <title>"
// Both remove the plot files of the series that hold values that are not
// finite (remove_nonfinite_plot_files).
void report_series_given_up(std::string_view reason);

}  // namespace nerfa
