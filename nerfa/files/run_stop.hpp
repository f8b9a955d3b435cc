// The one way a NERFA run ends, and the request that abandons a series.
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

}  // namespace nerfa
