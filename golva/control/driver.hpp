// GOLVA's driver: the loop over the series and blocks of the input file SERIE.
#pragma once

namespace golva {

// GOLVA: reads each series of SERIE with its INPUT block, designs the filter,
// filters the series, writes the listing, the data file, SERIE.KUV and
// SERIE.YOX. A series that cannot be filtered (a length outside 12 to 625,
// keys that its filter or method cannot use, a method that fails, an import
// that leaves nothing to filter) is named on the console with the reason and
// passed over; the run goes on. The run ends with a stop: "PROCESSING
// COMPLETED" after the last series (with the count of the series passed
// over), "PROGRAM ABORTED" after an unreadable block or a title that cannot
// name a file.
void GOLVA();

}  // namespace golva
