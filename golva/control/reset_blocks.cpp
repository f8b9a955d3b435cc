/*
 * Delegates to the input keys' own reset; no state lives here.
 */
#include "golva/control/reset_blocks.hpp"

#include "golva/control/input_keys.hpp"

namespace golva {

void reset_blocks() { reset_input_keys(); }

}  // namespace golva
