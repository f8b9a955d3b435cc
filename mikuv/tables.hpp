// The shared writers of MIKUV's listing: year-by-period tables, the title
// qualifier and the summary measures of a series and its components.
#pragma once

#include <string>

#include "common/lines.hpp"
#include "common/record.hpp"
#include "mikuv/smoothing.hpp"

namespace mikuv {

// TABWR: the title lines of table kind `kind` (1 to 9, 11 to 14) and X as a
// year-by-month (year-by-quarter) table of NOBS values (NOBS - SPAN div 2 for
// kind 5). Kind 8 also writes the final-trend table to the .DAT file.
void TABWR(SeriesIn X, int kind);

// TITPR: TITLE10 for the first trend (kind 1) or, with FIRST changed to
// FINAL, for the final trend (kind 2).
void TITPR(int kind);

// BAR: the summary measures (average absolute percent change over 1 to 11
// months, 1 to 3 quarters) of the series, its deviation, the trend T, the
// Spencer curve C of the deviation and the irregular I; kind 1 for the first
// trend, any other for the final. Leaves XSPENB and XWORK zero over
// 1..NOBS+14 and XSMOOTH used as work area.
void BAR(SeriesIn T, int kind);

// CBAR: the two lines of component `line` (1 TCI, 2 CI, 3 T, 4 C, 5 I) for
// the series S; `mark` asks for the mark of the components that carry one.
void CBAR(SeriesIn S, int line, bool mark);

// Appends x to r in a field of width w with d decimals, widened by
// value_width for a value too large for it; an infinite value is beyond any
// field and is written as w asterisks.
void put_fixed(common::Record& r, int w, int d, double x);

// The width of the field of x with d decimals: w, or one more than its
// digits need when they would fill w or more, so that a value too large for
// its column is still written in full with a blank before it (a final trend
// in the units of the series as read can be far larger than the scaled
// series the columns were made for).
int value_width(int w, int d, double x);

// x in Fw.d, in the field of value_width(w, d, x).
std::string fixed_field(int w, int d, double x);

// The rows of a year table of X(1..n) from FYEAR: monthly rows of 12 values
// in width 9 with `dm` decimals, or (quarterly) rows of the first month of
// each quarter in width 12 with `dq` decimals; a value too large for its
// width gets a wider field (value_width).
void write_year_rows(common::LineWriter& out, SeriesIn X, int n, bool quarterly, int dm, int dq);

}  // namespace mikuv
