// Canonical decomposition of the spectrum of the model into the spectra of
// its trend-cycle, seasonal, transitory and irregular components, and the
// models of the components.
#pragma once

#include "common/fixed.hpp"
#include "common/text.hpp"
#include "nerfa/blocks/components.hpp"
#include "nerfa/decomposition/listing_word.hpp"

namespace nerfa {

using common::VecRef;

// Most lags of the spectrum of a model that the decomposition handles (the
// counts of its full AR and MA polynomials), and most seasonal minimum searches.
inline constexpr int kMaxSpectrumTerms = 32;
inline constexpr int kMaxSeasonalStarts = 32;

// SPECTRUM: the spectrum of the model, |THTOT|^2 / (|PHIT|^2 |PHIC|^2 |PHIS|^2)
// as a ratio of cosine series, is divided into a polynomial part and a
// remainder; the remainder is split into one partial fraction per component;
// each component spectrum is lowered by its minimum over the frequencies and
// the irregular receives the removed minima (with the polynomial part, unless
// that goes to the transitory). The lowered numerators give the MA
// polynomials and innovation variances of the components (MAK1), the
// numerators of their Wiener-Kolmogorov filters and the model of the SA
// series. Polynomials are 1 + c1 B + ... with counts that include the 1; a
// component is present when its AR has count above 1 (the seasonal also
// needs MQ above 1).
//   NOADMISS     in/out  0 no approximation, 1 or 2 allowed; set to 3 when the
//                        irregular variance is negative and approximation is allowed
//   THTOT        in   the model's MA polynomial (NTHTOT coefficients)
//   PHIT, PHIC, PHIS, PHISA  in  trend-cycle, transitory, seasonal and SA AR
//   NPHTOT       in   count of the model's full AR, (BP + BD) MQ + P + D + 1
//   MQ, TITLE, HS, BD, D  in  observations per year, series title, the key HS,
//                        seasonal and regular differences
//   FILTT, FILTS, FILTC  out  numerators of the trend-cycle, seasonal and
//                        transitory filters (32 each): lag 0, then halved lags
//   EST          out  VIRR, the irregular variance
//   SQG, PG      in   keys: 1 squared gains; 0 plot files written
//   OUT          in   the amount of listing
//   IQUOT        out  1 when the polynomial part went to the transitory
//   THT ... THSA out  MA polynomials of trend-cycle, seasonal, transitory and
//                     SA series, with their counts; (1) when absent
//   VART ... VARSA  out  their innovation variances, 0 when absent
//   DMSG         in/out  status text: set when a factorisation is poor
//   SMTR, HAR    in   keys: 1 no irregular block; 1 list the intermediate series
// Variances are in units of the innovation variance of the model. Returns 0
// when the models were derived or an approximation is requested (NOADMISS
// 1 or 2 turned to 3: the decomposition is not admissible or the spectrum
// cannot be divided accurately), 1 when the decomposition is not valid and
// not to be approximated, or the model is beyond the capacities above, 2 when
// the division of the spectrum fails (an AR root of the model near 0) and the
// model is not to be approximated; a listing record says so in each case.
// Writes COMPSPECTRA.
int SPECTRUM(int& NOADMISS, VecRef<const double> THTOT, int NTHTOT, VecRef<const double> PHIT, int NPHIT,
             VecRef<const double> PHIC, int NPHIC, VecRef<const double> PHIS, int NPHIS,
             VecRef<const double> PHISA, int NPHISA, int NPHTOT, int MQ, const common::Text<80>& TITLE, double HS,
             int BD, int D, VecRef<double> FILTT, VecRef<double> FILTS, VecRef<double> FILTC, EstSpectra& EST,
             int SQG, int PG, ListingWord OUT, double UNUSED, int& IQUOT, VecRef<double> THT, int& NTHT,
             VecRef<double> THS, int& NTHS, VecRef<double> THC, int& NTHC, VecRef<double> THSA, int& NTHSA,
             double& VART, double& VARS, double& VARC, double& VARSA, common::Text<80>& DMSG, int SMTR, int HAR);

}  // namespace nerfa
