// GOLVA's driver: the loop over the series and blocks of the input file SERIE.
#pragma once

namespace golva {

// GOLVA: reads each series of SERIE with its INPUT block, designs the filter,
// filters the series, writes the listing, the data file, SERIE.KUV and
// SERIE.YOX. It ends the run with a stop ("PROCESSING COMPLETED" after the
// last series; "PROGRAM ABORTED" after an unreadable block, a refused
// combination of keys or a title that cannot name a file; a plain stop
// after a series length outside 12 to 625), or returns after an import that
// leaves nothing to filter.
void GOLVA();

}  // namespace golva
