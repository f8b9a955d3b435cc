// The designed filter H(B) = K·THE(B)/THETA(B), K = 1/G, whose symmetric form
// H(B)H(F) GOLVA applies, with the differencing polynomial AUX of the
// signal-plus-noise model that the filter implies.
#pragma once

#include "common/fixed.hpp"
#include "golva/numerics/polynomials.hpp"

namespace golva {

using Poly = common::Vec<double, kMaxCoefs>;

struct DesignedFilter {
    Poly THE;       // numerator, THE(1..NTHE+1)
    int NTHE = 0;   // numerator degree
    Poly THETA;     // denominator, THETA(1..DEN+1), THETA(1) = 1
    int DEN = 0;    // denominator degree
    Poly AUX;       // differencing polynomial of the implied model
    int NAUX = 0;   // its degree
    double G = 0;   // gain divisor
    int type = 0;   // 1 Butterworth sine; 2 tangent, airline or comb; 3 band-pass
    double G2 = 0;  // the band-pass design's centre parameter alpha
};

// The first filter of a product, kept while the second is designed.
struct FirstFilter {
    Poly THE1;
    int k1 = 0;  // coefficients of THE1
    Poly THETA1;
    int k2 = 0;  // coefficients of THETA1
    Poly AUX1;
    double G1 = 0;
    int DI1 = 0;
    int type = 0;
};

}  // namespace golva
