// The plot-data files (PLOTFILE) that the modelling paths and the result
// writers open and head.
//
// A plot-data file lies in a sub-folder of the graph folder under the name
// that GRNAME gives its code. It holds six header records (the count of
// values, an integer, a number, the 72-character series title, the plot
// title, MQ in I3; XLIN.T has an empty record before the number, seven in
// all) and then one value per record.
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

namespace zevro {

// Opens the plot-data file of GRNAME code `code` on `unit` (OPENDEV without
// existence test; the status is not examined). For codes 21, 22 and 230 the
// file number is index - ibase - 1.
void open_plot_file(int code, int unit, int ibase = 0, int index = 0);

// Writes the header records of a plot-data file on `unit`: the `leading`
// records as given (the count and the two records that follow it, already
// formatted), the series title STITLE (all 72 characters), the plot title as
// given and MQ of DIFFSPEC in I3.
void write_plot_header(int unit, std::initializer_list<std::string_view> leading, std::string_view plot_title);

// A value in the fixed field Fw.d of a plot-data or hand-over record; a value
// too wide for the field is written in free layout instead (it reads back to
// the same double), right-aligned in w characters when it is shorter, so that
// no record is a field of asterisks.
std::string wide_F(int w, int d, double v);

// An integer in the field Iw of such a record; one too wide for the field is
// written with all its digits.
std::string wide_I(int w, long long v);

}  // namespace zevro
