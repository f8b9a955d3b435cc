/*
 * Resets by assigning a fresh record, whose member initialisers set the values.
 */
#include "mikuv/blocks/reset_blocks.hpp"

#include "mikuv/blocks/dating_state.hpp"

namespace mikuv {

void reset_blocks() { DATINGSTATE = DatingState{}; }

}  // namespace mikuv
