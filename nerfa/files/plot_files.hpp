// NERFA's plot-data files (PLOTFILE): a header of five or six records that
// say how many values follow and what they are, then one value per record.
//
// Every writer takes the file name (12 characters: lower-cased in the
// caller's buffer, then used up to its last non-blank character) and the plot
// title (50 characters, used up to its last non-blank character); the file is
// the graph folder of CMDLINE, the writer's sub-folder word and the name. It
// is written on unit 8, replacing a file of that name, and closed. A file that
// cannot be opened (a missing sub-folder, say) is skipped without a word.
// The writers remember which files of the current series hold a value that
// is not finite, so that a series given up leaves none of them behind
// (remove_nonfinite_plot_files).
//
// The six header records of most writers: the count (I3); two values of the
// caller (I3 each unless stated); 2 blanks and the first 8 characters of the
// short title of SERIESINFO; 2 blanks and the plot title; MQ (I3). Values are
// written in G16.8 except by PLOTSERIES.
#pragma once

#include <string_view>

#include "common/fixed.hpp"
#include "common/text.hpp"
#include "nerfa/blocks/capacities.hpp"
#include "nerfa/files/forecast_window.hpp"

namespace nerfa {

using PlotName = common::Text<kPlotNameLen>;
using PlotTitle = common::Text<kPlotTitleLen>;
using Values = common::VecRef<const double>;

// "\series\": x(1 .. n); header values i1 (I1) and r1 (F11.4); the values in
// free layout with 17 significant digits, so that they read back exactly.
void PLOTSERIES(PlotName& name, const PlotTitle& title, Values x, int n, int i1, double r1);

// "\acf\": x(1 .. n); header values i1, i2.
void PLOTACF(PlotName& name, const PlotTitle& title, Values x, int n, int i1, int i2);

// "\acf\": an array indexed from 0, given as the view x0 whose element 1 is
// its element 0; elements 1 .. n are written (x0(2) .. x0(n + 1)), element 0 not.
void PLOTACF0(PlotName& name, const PlotTitle& title, Values x0, int n, int i1, int i2);

// "\spectra\": five header records: n (I3), r1 (F11.4), short title, plot
// title, k (I4); then x(1 .. n).
void PLOTSPECTRUM(PlotName& name, const PlotTitle& title, Values x, int n, int k, double r1);

// "\filters\": as PLOTSPECTRUM with k in I3.
void PLOTFILTERS(PlotName& name, const PlotTitle& title, Values x, int n, int k, double r1);

// "\filters\": x(1 .. n); header values i1, i2.
void PLOTFLT(PlotName& name, const PlotTitle& title, Values x, int n, int i1, int i2);

// "\filters\": the weights of lags -L .. L, w(1 .. 2L + 1); count 2L + 1,
// header values i1, i2. c does not change what is written.
void PLOTFLT1(PlotName& name, const PlotTitle& title, Values w, int L, int c, int i1, int i2);

// "\forecast\": the window x(e - L) .. x(e + L) around position e; count
// 2L + 1, header values e, i1.
void PLOTFCAST(PlotName& name, const PlotTitle& title, Values x, int L, int e, int i1);

// "\forecast\": slots -L .. L of a forecast window (L at most 25); count
// 2L + 1, header values i1, i2.
void PLOTFCAST1(PlotName& name, const PlotTitle& title, const ForecastWindow& x, int L, int i1, int i2);

// "\forecast\": rows 25 - L .. 25 + L of each column of a 51 x 3 array (L at
// most 24), column after column; count 2L + 1, header values i1, i2, and L/2
// in place of MQ.
void PLOTFCAST2(PlotName& name, const PlotTitle& title, const common::Mat<double, 51, 3>& x, int L, int i1,
                int i2);

// Removes the plot file of that name (lower-cased in place, as by the
// writers) from the sub-folder word given ("\\acf\\", ...) of the graph
// folder, where a file written in its place would hold no defined value.
void remove_plot_file(PlotName& name, std::string_view subfolder);

// Removes the plot files that the current series (BLOCKNO of DRIVER) wrote
// with a value that is not finite (NaN or Infinity) and that no later write of
// the series replaced by finite values: the series is given up, and what it
// left half-computed is not to be read as its result. Files of earlier series
// are not touched.
void remove_nonfinite_plot_files();

}  // namespace nerfa
