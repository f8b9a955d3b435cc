// The set-up of an INPUT block once it has been read: keys normalised and
// preset, ZEVRO's effect rows read and centred, the block saved for ITER 2,
// the coefficients turned to the internal sign form, the per-series files
// opened, the head of the listing written, and the listing diverted while a
// model is tried.
#pragma once

#include "nerfa/files/file_units.hpp"

namespace nerfa {

// Runs once per block, after the driver has read (or restored) it.
//   ONEFILE  in/out  the -OF name (see OPENFILE)
// Effect rows that cannot be read, or that cannot be centred (a non-positive
// factor in logs, periods per year or a start period that do not fit the
// rows), are a block read error; a TYPE other than 0 and 1 ends the run after
// its message; an invalid title word stops it.
void block_setup(Name& ONEFILE);

// Reads ZEVRO's effect rows of the block into ZEVROEFFECTS and centres the
// Easter, trading-day and, with CENTERIR 1, the outlier and irregular effects
// and the seasonal (and, with CENTERIR 1, irregular and transitory)
// regression columns over the complete years of the rows; the sum T of their
// means goes into the series Z, and IMEAN becomes 1 when |T| > 1e-8.
void read_zevro_effects();

}  // namespace nerfa
