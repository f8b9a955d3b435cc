// The extension of a series by backcasts and forecasts of an ARIMA model
// phi(B) delta(B) y(t) = theta(B) a(t), through the Kalman filter run over
// the reversed series and over the series, and FCAST, one prediction step
// of its state.
#pragma once

#include "common/fixed.hpp"
#include "golva/numerics/polynomials.hpp"

namespace golva {

// A series extended at both ends: indices -50 .. 675.
class ExtendedSeries {
public:
    static constexpr int first = -50;
    static constexpr int last = 675;
    double& operator()(int t) { return v_(t - first + 1); }
    double operator()(int t) const { return v_(t - first + 1); }

private:
    common::Vec<double, last - first + 1> v_;
};

// The model of an extension: the polynomials, their degrees, the state
// dimension N = max(p + d, q + 1) and the weights psi (theta/(phi delta))
// and xi (1/delta), N of each.
struct ExtensionModel {
    common::Vec<double, kMaxCoefs> phi, delta, theta, phidelta, psi, xi;
    int p = 0, d = 0, q = 0, N = 0;
};

// Forms phi·delta, N, psi and xi from phi, delta, theta and their degrees.
void complete_model(ExtensionModel& m);

// FCAST: one prediction step without an observation: the state block (rows
// R+1..R+N, columns 1..NDP+1 of W) moves on by T and P := T P T' + psi psi'.
void FCAST(common::MatRef<double> W, common::MatRef<double> P, int p, int d, int N, int R,
           common::VecRef<const double> phidelta, common::VecRef<const double> psi, int NDP);

// The extension: backcasts y(0), y(-1), ..., y(1 - max(NB, N)) and, when NF
// is not negative, forecasts y(NZ+1), ..., y(NZ + max(NF, N)) into XE from
// the series y(1..NZ) (NZ > d, NZ + N <= rows of W). W is the work matrix of
// the Kalman filter, P the state covariance, V a scratch matrix, B the start
// matrix (N + d rows).
void extend_series(const ExtensionModel& m, common::VecRef<const double> y, int NZ, int NB, int NF,
                   ExtendedSeries& XE, common::MatRef<double> W, common::MatRef<double> P, common::MatRef<double> V,
                   common::MatRef<double> B);

}  // namespace golva
