// Allocation of the roots of the regular AR polynomial to the components.
#pragma once

#include "common/fixed.hpp"

namespace nerfa {

using common::VecRef;

// FIRST: gives each real root or complex pair of the regular AR polynomial to
// the trend-cycle, seasonal or transitory component, to its stationary or its
// non-stationary factor, and multiplies that factor (1 + c1 B + ..., count with
// the leading 1) by (1 - r B), or by 1 - 2a B + (a^2 + b^2) B^2 for a pair
// a +- ib, in place.
//   NP              in  number of roots, 0 to 3 (the order P)
//   IMR, RER, ARGR  in  imaginary parts, real parts, arguments in degrees of
//                       the roots as RPQ gives them: a complex pair first, in
//                       places 1 and 2
//   EPSPHI          in  width of the frequency bands, degrees
//   MQ              in  observations per year, at least 1
//   CNS, NCNS ...   in/out  the six factors with their counts: transitory
//                       non-stationary, seasonal non-stationary, transitory
//                       stationary, trend-cycle non-stationary, trend-cycle
//                       stationary, seasonal stationary
//   MODR            in  moduli of the roots
//   RMOD            in  modulus from which a real root is given to the
//                       trend-cycle or the seasonal rather than the transitory
// A root is a unit root when it lies within 1e-6 of 1 or -1 (a pair: its
// modulus within 1e-6 of 1). Nothing is printed.
void FIRST(int NP, VecRef<const double> IMR, VecRef<const double> RER, VecRef<const double> ARGR, double EPSPHI,
           int MQ, VecRef<double> CNS, int& NCNS, VecRef<double> SNS, int& NSNS, VecRef<double> CS, int& NCS,
           VecRef<double> TNS, int& NTNS, VecRef<double> TS, int& NTS, VecRef<const double> MODR,
           VecRef<double> SS, int& NSS, double RMOD);

}  // namespace nerfa
