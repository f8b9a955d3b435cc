// The spectra of the decomposition at one frequency, their local minima, and
// the partial-fraction split of a ratio of cosine series.
//
// Cosine series: c(1..n) stands for c(1) + c(2) cos w + ... + c(n) cos((n-1) w).
#pragma once

#include "common/fixed.hpp"

namespace nerfa {

using common::VecRef;

// The spectrum that COMPSPECTRA.KSPEC selects, at the frequency W (radians):
// numerator over denominator of the pair SNUM/SDEN (1), TNUM/TDEN (2 and any
// value not listed), CNUM/CDEN (3), XNUM/XDEN (4), GNUM/GDEN (5), each series
// read up to its count. A denominator below 1e-13 in magnitude is replaced by
// -1e-13 or +1e-13 (for 0), so the value is always finite.
double spectrum_ratio(double W);

// The denominator of that spectrum at W, without the replacement: next to a
// unit root of the denominator the ratio is the quotient of two rounding
// errors, and a search for the lowest value must not take it.
double spectrum_denominator(double W);

// The ratio num/den of two cosine series at W, by the rule above. The cosines
// cos((k-1) W) are built by adding W to the angle, term after term.
double cosine_ratio(VecRef<const double> num, int nnum, VecRef<const double> den, int nden, double W);

// The same two ratios at the grid point W_j = (pi/N) j of a plot (N 120, 300
// or 720 from a table of cosines shared by every plot, any other N directly),
// equal to cosine_ratio and spectrum_ratio at W_j to the last bit.
double grid_cosine_ratio(VecRef<const double> num, int nnum, VecRef<const double> den, int nden, int N, int j);
double grid_spectrum_ratio(int N, int j);

// MINIM: a local minimum of spectrum_ratio near COMPSPECTRA.WSTART, by
// successive parabolas through a bracket of three frequencies that is moved or
// widened (by 25 WSTEP) while the three values are not convex; it stops when
// a vertex lies within WTOL of a bracket point. The search stays in [0, pi]
// for its trial points; its first bracket may reach outside.
//   FMIN   out  the value at the last trial point
//   WMIN   out  that point, radians
//   IFAIL  out  0 converged; 1 more than 20 counted evaluations, a bracket
//               that collapsed (points within 1e-12), or more than 40 counted
//               evaluations in one widening, where WMIN is the next trial
//               point, not yet evaluated
// The caller sets KSPEC, WSTART, WSTEP, WTOL and the selected series first.
void MINIM(double& FMIN, double& WMIN, int& IFAIL);

// PARFRA: splits C/(A B) = X1/A + X2/B for cosine series A (NA terms) and
// B (NB terms): X1 B + X2 A = C as products of cosine series, solved as one
// linear system of N = NA + NB - 2 unknowns (N <= 60). C(1..N) is read; NC is
// not. X1 gets NX1 = NA - 1 terms, X2 NX2 = NB - 1; they must not share
// storage with the operands. A and B with a common factor make the system
// singular and the result meaningless.
void PARFRA(VecRef<const double> C, int NC, VecRef<const double> A, int NA, VecRef<const double> B, int NB,
            VecRef<double> X1, int& NX1, VecRef<double> X2, int& NX2);

}  // namespace nerfa
