// The clock of the programs: the time of day, without a date.
#pragma once

namespace common {

// The time of day in seconds for a clock reading in whole hours, minutes,
// seconds and hundredths of a second.
double seconds_of_day(int h, int m, int s, int hundredths);

// The time of day of the local clock in seconds since midnight, to the
// hundredth of a second. It has no date: it restarts from 0 at midnight, so
// an elapsed time across midnight comes out negative.
double time_of_day();

}  // namespace common
