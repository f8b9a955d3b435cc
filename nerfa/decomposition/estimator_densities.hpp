// Spectra of the Wiener-Kolmogorov estimators of the components and their
// plot files.
#pragma once

#include "common/fixed.hpp"
#include "common/text.hpp"

namespace nerfa {

using common::VecRef;

// The estimator spectrum ESNUM/ESDEN of ESTSPECTRA at the frequency W, by the
// rule of spectrum_ratio. The plots of SPCEST take the same values on their
// grids from grid_cosine_ratio.
double estimator_spectrum_ratio(double W);

// SPCEST: writes the plot file of the spectrum of one estimator, g_k^2 / g_X
// with g_k = n / d the canonical spectrum of the component and g_X = XNUM/XDEN
// that of the model (for the irregular VIRR^2 / g_X), as the ratio ESNUM/ESDEN
// in ESTSPECTRA, on 300 frequencies pi j / 300 (720 for the irregular), each
// value divided by 2 pi. All series are cosine series with their counts.
//   N, NN      in  the canonical numerator; for the irregular XDEN
//   O1, NO1    in  a denominator of another component
//   O2, NO2    in  a second one (not read for the SA series)
//   OWN, NOWN  in  the component's own denominator
//   XNUM, NX   in  the cosine series of the model's MA polynomial
//   CODE       in  0 irregular, 1 trend-cycle, 2 seasonal, 3 SA series, 4 transitory
//   MQ         in  observations per year
//   TITLE      in  series title (not read)
//   HS         in  value plotted at the first frequency of the trend-cycle and
//                  SA estimators of a differenced model
//   D, BD      in  regular and seasonal differences
// Reads VIRR of ESTSPECTRA and the non-stationary counts of COMPMODELS.
void SPCEST(VecRef<const double> N, int NN, VecRef<const double> O1, int NO1, VecRef<const double> O2, int NO2,
            VecRef<const double> OWN, int NOWN, VecRef<const double> XNUM, int NX, int CODE, int MQ,
            const common::Text<80>& TITLE, double HS, int D, int BD);

}  // namespace nerfa
