/*
 * Builds the coefficient arrays of two filters of period s by multiplying short polynomials with
 * CONV, index i holding the coefficient of B^(i-1). Both designs scale K so that K·THE/THETA is 1
 * at B = 1, and both end with the same differencing product, for which AUX needs room for s + 2
 * coefficients.
 */
#include "golva/design/airline_comb.hpp"

#include <cmath>

#include "golva/numerics/polynomials.hpp"

namespace golva {

namespace {

// AUX := (1 - B^s)(1 - B).
void seasonal_differences(int s, common::VecRef<double> AUX) {
    common::Vec<double, kMaxCoefs> d;
    d(1) = 1.0;
    d(s + 1) = -1.0;
    common::Vec<double, 2> f;
    f(1) = 1.0;
    f(2) = -1.0;
    int n = 0;
    CONV(f, 2, d, s + 1, AUX, n);
}

}  // namespace

double airline_h(int MS, double T1, double TS) {
    if (MS <= 1) return 0.0;
    const double s = MS;
    return 2.0 * TS * s * s / ((1.0 + TS) * (1.0 + TS)) + 2.0 * T1 / ((1.0 + T1) * (1.0 + T1)) - (s * s + 2.0) / 6.0;
}

void DESALF(int MS, double T1, double TS, double& K, common::VecRef<double> THE, common::VecRef<double> THETA,
            common::VecRef<double> AUX) {
    const int s = MS;
    double b = 0.0;
    if (s > 1) {
        const double h = airline_h(MS, T1, TS);
        // The two roots multiply to 1, and the minus sign picks the one within [-1, 1]: h = -4
        // gives (5 - 3)/(-4) = -0.5, where the other root is -2.
        b = (1.0 - h - std::sqrt(1.0 - 2.0 * h)) / h;
    }
    K = (1.0 + T1) * (1.0 + TS) / (2.0 * s * (1.0 + b));

    common::Vec<double, kMaxCoefs> w;
    int n = 0;
    // THE = (1 + B)(1 + b·B) times the s-term sum.
    w(1) = 1.0;
    w(2) = 1.0 + b;
    w(3) = b;
    common::Vec<double, kMaxCoefs> ones;
    for (int i = 1; i <= s; ++i) ones(i) = 1.0;
    CONV(w, 3, ones, s, THE, n);
    // THETA = (1 + TS·B^s)(1 + T1·B).
    common::Vec<double, kMaxCoefs> ts;
    ts(1) = 1.0;
    ts(s + 1) = TS;
    common::Vec<double, 2> t1;
    t1(1) = 1.0;
    t1(2) = T1;
    CONV(t1, 2, ts, s + 1, THETA, n);
    seasonal_differences(s, AUX);
}

void DENOTCHF(int s, double CNOT, double& K, common::VecRef<double> THE, common::VecRef<double> THETA,
              common::VecRef<double> AUX) {
    K = 1.0;
    THETA(1) = 1.0;
    THE(1) = 1.0;
    double p = 1.0;
    for (int i = 1; i <= s - 1; ++i) {
        p *= CNOT;  // the integer power c^i
        // With s = 4 and c = 0.5 the sum reaches 1.875, so K ends as 0.46875.
        K += p;
        THETA(i + 1) = p;
        THE(i + 1) = 1.0;
    }
    K /= s;
    seasonal_differences(s, AUX);
}

}  // namespace golva
