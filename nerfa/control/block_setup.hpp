// The set-up of an INPUT block once it has been read: the keys normalised,
// ZEVRO's effect rows read, the block saved for ITER 2, the listing opened
// and the console progress line.
#pragma once

#include "nerfa/files/file_units.hpp"

namespace nerfa {

// Runs once per block, after the driver has read (or restored) it; ONEFILE
// is the -OF name. Effect rows that cannot be read are a block read error.
void block_setup(const Name& ONEFILE);

}  // namespace nerfa
