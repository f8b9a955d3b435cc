// The airline trend-cycle filter and the comb seasonal-adjustment filter,
// each as H(B) = K·THE(B)/THETA(B) with gain 1 at frequency 0 and the
// differencing polynomial AUX = (1 - B)(1 - B^s) of the implied model.
#pragma once

#include "common/fixed.hpp"

namespace golva {

// DESALF: the low-pass filter of the airline model
// (1 - B)(1 - B^s) x(t) = (1 + T1·B)(1 + TS·B^s) a(t).
//   MS       in   period s (1 .. 48)
//   T1, TS   in   the moving-average parameters
//   K        out  (1 + T1)(1 + TS) / (2·s·(1 + b))
//   THE      out  (1 + B)(1 + b·B)(1 + B + ... + B^(s-1)), s+2 coefficients
//   THETA    out  (1 + T1·B)(1 + TS·B^s), s+2 coefficients
//   AUX      out  (1 - B)(1 - B^s), s+2 coefficients
// b is 0 for s = 1, else the root of 2b/(1 + b)^2 = h with
// h = 2·TS·s^2/(1 + TS)^2 + 2·T1/(1 + T1)^2 - (s^2 + 2)/6, taken with the
// minus sign of the square root; it is real for h <= 1/2, h != 0 (checked by
// the filter stage, see airline_root).
void DESALF(int MS, double T1, double TS, double& K, common::VecRef<double> THE, common::VecRef<double> THETA,
            common::VecRef<double> AUX);

// The quantity h of DESALF for s >= 2 (0 for s <= 1).
double airline_h(int MS, double T1, double TS);

// DENOTCHF: the comb filter of period s with notch parameter c.
//   K      out  (1 + c + ... + c^(s-1)) / s
//   THE    out  1 + B + ... + B^(s-1), s coefficients
//   THETA  out  1 + c·B + ... + c^(s-1)·B^(s-1), s coefficients
//   AUX    out  (1 - B)(1 - B^s), s+2 coefficients
void DENOTCHF(int s, double CNOT, double& K, common::VecRef<double> THE, common::VecRef<double> THETA,
              common::VecRef<double> AUX);

}  // namespace golva
