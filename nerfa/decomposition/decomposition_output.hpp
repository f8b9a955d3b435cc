// The parts of the spectral decomposition of the model that write files or
// listing records besides its arithmetic: the spectrum and gain files, the
// listing of the intermediate series and the listing of the component models.
// Used by SPECTRUM only.
#pragma once

#include <string_view>

#include "common/fixed.hpp"
#include "common/text.hpp"
#include "nerfa/decomposition/listing_word.hpp"

namespace nerfa {

using common::VecRef;

// What the plot files of one decomposition depend on.
struct PlotSettings {
    int PG;           // 0: files are written
    ListingWord OUT;  // gain files only with the full listing
    int SQG;          // 1: squared gains
    int MQ, D, BD;
    double HS;        // value plotted at the first frequency of a differenced model
};

// Each plot sets KSPEC (and the gain pair where it uses one) and evaluates and
// writes its file only when the file is written: the values have no other use.
// The spectrum of the model, F + 0.01 on 300 frequencies (XNUM/XDEN).
void plot_model_spectrum(const PlotSettings& s);
// The canonical spectrum of a component, F - FMIN + 0.01, from its pair in
// COMPSPECTRA: KSPEC 2 trend-cycle, 3 transitory, 1 seasonal.
void plot_component_spectrum(const PlotSettings& s, int kspec, double fmin);
// The spectrum of the SA series, VARSA |THSA|^2 / |PHISA|^2.
void plot_sa_spectrum(const PlotSettings& s, VecRef<const double> THSA, int NTHSA, VecRef<const double> PHISA,
                      int NPHISA, double VARSA);

enum class GainFile { trend, irregular, seasonal, transitory, sa };
// The gain of a filter with the cosine-series numerator num over XNUM, times
// scale, on 120 frequencies; squared with SQG 1.
void plot_gain(const PlotSettings& s, GainFile g, VecRef<const double> num, int nnum, double scale);

// The listing of the intermediate series of the decomposition (the HAR key).
void list_harmonic_series();
void list_division(VecRef<const double> Q, int NQ, VecRef<const double> R, int NR);
// One partial-fraction split C/(A B) = X1/A + X2/B and what is left of C.
void list_split(std::string_view picture, VecRef<const double> C, VecRef<const double> A, int NA,
                VecRef<const double> B, int NB, VecRef<const double> X1, int NX1, VecRef<const double> X2, int NX2);

// One minimum search: its value, frequency and failure flag.
struct MinimumRun {
    double f = 0, w = 0;
    int fail = 0;
};
void list_minima(bool seasonal, const MinimumRun* seas, int nseas, double FMINS, bool transitory,
                 const MinimumRun* trans, bool trend, const MinimumRun* tr);

// Writes v(1..n) in the layout fmt, continued on further records.
void list_values(std::string_view fmt, VecRef<const double> v, int n);
// v(1..n) as one free-layout record.
void list_free(VecRef<const double> v, int n);

}  // namespace nerfa
