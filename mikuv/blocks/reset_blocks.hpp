// Initial state of MIKUV's shared record.
#pragma once

namespace mikuv {

// Gives DATINGSTATE its state at the start of a run: every number zero, every
// text blank, STAGEWORD and FINALPASS 0.
void reset_blocks();

}  // namespace mikuv
