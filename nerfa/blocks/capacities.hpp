// Capacities of NERFA's shared data blocks and of the driver's series arrays.
#pragma once

namespace nerfa {

inline constexpr int kMaxObs = 600;       // observations of a series
inline constexpr int kMaxRows = 650;      // observations with forecasts: the working series, the effect rows
inline constexpr int kMaxCoef = 3;        // coefficients of one AR or MA block
inline constexpr int kMaxFullPoly = 27;   // coefficients of B^1 .. B^27 of a full AR or MA polynomial
inline constexpr int kMaxSearch = 10;     // parameters of the search vector
inline constexpr int kMaxAcfLags = 48;    // autocorrelations used (RHO holds one more)
inline constexpr int kTitleLen = 80;      // series title
inline constexpr int kShortTitleLen = 19; // short title of the plot-data files
inline constexpr int kNameLen = 180;      // file and folder names
inline constexpr int kPlotNameLen = 12;   // plot-data file name
inline constexpr int kPlotTitleLen = 50;  // plot title
inline constexpr int kNumRegCols = 6;     // regression-effect columns handed over by ZEVRO (codes 0 .. 5)
inline constexpr int kSavedForecasts = 50;
// The transformed series with its forecasts or backcasts: the longest
// automatic horizon is max(AR degree with differences, MA degree) + MA degree
// <= 53 + 27.
inline constexpr int kMaxExtended = kMaxObs + 80;
// Residuals (NW - ARDEG + MADEG <= 600 + 27) followed by the zeros of the
// forecast horizon.
inline constexpr int kMaxResidualRows = kMaxExtended + kMaxFullPoly;

}  // namespace nerfa
