// The full AR and MA polynomials of the noise model and their work space.
#pragma once

#include "common/fixed.hpp"

namespace zevro {

inline constexpr int kMaxPolyCoef = 150;

struct ArmaPoly {
    int IADMIS = 0;                              // 1 after a partial autocorrelation of modulus 1 or more
    common::Vec<double, kMaxPolyCoef> PHIFULL;   // phi(B) Phi(B^MQ), coefficient k of B^(k-1)
    common::Vec<double, kMaxPolyCoef> THFULL;    // theta(B) Theta(B^MQ)
    common::Mat<double, kMaxPolyCoef, kMaxPolyCoef> COV;  // initial state covariance, then the filters' work matrix
};
inline ArmaPoly ARMAPOLY;

// A work polynomial or vector shared in turn by the model set-up, the
// admissibility test, the state covariance, the filters and the forecasts;
// nothing in it survives from one user to the next.
inline common::Vec<double, kMaxPolyCoef> POLYWORK;

}  // namespace zevro
