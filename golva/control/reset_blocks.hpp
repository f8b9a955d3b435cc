// GOLVA's state that lives for the run, set to its start.
#pragma once

namespace golva {

// Gives NMLST's copy of the INPUT keys its initial state (all zero, so the
// first block starts under ITER 0).
void reset_blocks();

}  // namespace golva
