// Gives every shared record of ZEVRO its state at program start.
#pragma once

namespace zevro {

// Every member zero or blank, as at program start; the unit table is not touched.
void reset_blocks();

}  // namespace zevro
