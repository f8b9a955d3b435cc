// The plot-data files of the decomposition: spectra (.T3) in the graph
// folder's "spectra" folder and filter gains (.T4F) in its "filters" folder.
// Each file is written whole in one call on the plot unit; one that cannot be
// opened is skipped without a word.
#pragma once

#include <string_view>

#include "common/fixed.hpp"

namespace nerfa {

// Spectrum file: the count n, the real r (F11.4), the short title of the
// series, the plot title, the integer k (I4), then values(1..n), one a record.
void write_spectrum_file(std::string_view name, std::string_view title, common::VecRef<const double> values, int n,
                         int k, double r);

// Gain file: as the spectrum file, with k in I3.
void write_gain_file(std::string_view name, std::string_view title, common::VecRef<const double> values, int n,
                     int k, double r);

}  // namespace nerfa
