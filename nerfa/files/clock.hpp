// The clock of the run.
#pragma once

namespace nerfa {

// DAYSECONDS: the time of day of the local clock in seconds since midnight
// (hours x 3600 + minutes x 60 + seconds + hundredths / 100). It has no date:
// it restarts from 0 at midnight, so a run across midnight shows a negative
// elapsed time.
double DAYSECONDS();

}  // namespace nerfa
