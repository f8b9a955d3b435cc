// The plot-data files of the decomposition, by file name and title as texts:
// spectra (.T3) through PLOTSPECTRUM and filter gains (.T4F) through
// PLOTFILTERS.
#pragma once

#include <string_view>

#include "common/fixed.hpp"

namespace nerfa {

// Spectrum file: the count n, the real r, the short title of the series, the
// plot title, the integer k, then values(1..n).
void write_spectrum_file(std::string_view name, std::string_view title, common::VecRef<const double> values, int n,
                         int k, double r);

// Gain file: the same layout in the filters folder.
void write_gain_file(std::string_view name, std::string_view title, common::VecRef<const double> values, int n,
                     int k, double r);

}  // namespace nerfa
