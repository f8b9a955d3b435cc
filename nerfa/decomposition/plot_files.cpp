/*
 * Turns name and title texts into the plot writers' own types and forwards the other arguments
 * unchanged.
 */
#include "nerfa/decomposition/plot_files.hpp"

#include "nerfa/files/plot_files.hpp"

namespace nerfa {

void write_spectrum_file(std::string_view name, std::string_view title, common::VecRef<const double> values, int n,
                         int k, double r) {
    PlotName pname;
    pname = name;
    PLOTSPECTRUM(pname, PlotTitle(title), values, n, k, r);
}

// Differs from write_spectrum_file only in the routine called, so keep both conversions alike.
void write_gain_file(std::string_view name, std::string_view title, common::VecRef<const double> values, int n,
                     int k, double r) {
    PlotName pname;
    pname = name;
    PLOTFILTERS(pname, PlotTitle(title), values, n, k, r);
}

}  // namespace nerfa
