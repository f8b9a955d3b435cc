// Names of the per-series copies of the plot-data files that a run over
// several series writes.
#pragma once

#include <string_view>

#include "common/text.hpp"
#include "nerfa/blocks/capacities.hpp"

namespace nerfa {

// The per-series file name: the series title up to its last non-blank
// character followed by the extension (".FX", ".FTR", ...), in the 12
// characters of a plot-file name. The title part is cut so that the extension
// always fits whole, and the characters "\", "/" and ":" of the title become
// "_", so that a title never names another folder. The case is left as it is:
// the plot writers lower-case the name in place.
//   title      in  the series title (80 characters)
//   extension  in  the extension with its dot, at most 12 characters
common::Text<kPlotNameLen> series_file_name(const common::Text<kTitleLen>& title, std::string_view extension);

// Writes `name` as one record (A) to the unit of a GRAPH.LST list (17 or 27).
void list_per_series_file(int unit, const common::Text<kPlotNameLen>& name);

// True when the plot file `name` exists in the sub-folder `subfolder` (for
// example "\series\") of the graph folder of CMDLINE: the series GRAPH.LST of
// the final components lists a per-series file only when its writer could
// create it (the forecast lists name every file, written or not).
bool plot_file_exists(const common::Text<kPlotNameLen>& name, std::string_view subfolder);

}  // namespace nerfa
