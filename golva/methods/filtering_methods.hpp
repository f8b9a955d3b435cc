// The four methods that apply the symmetric filter H(B)H(F) to a finite
// series: the finite Wiener-Kolmogorov filter without a model (WKF) and with
// the series model (WKFMOD), the augmented Kalman filter plus smoothing
// (KFSM), and penalised least squares (OPSM).
//
// Not built yet: each leaves the series as it is (and WKFMOD's flag at 0).
#pragma once

#include "common/fixed.hpp"

namespace golva {

using common::VecRef;

void WKF(VecRef<const double> AUX, VecRef<const double> THE, VecRef<const double> THETA, int ntheta, int d,
         VecRef<double> X, int NZ, double G, int type);

void WKFMOD(VecRef<const double> THE, VecRef<const double> THETA, int& nthe, int n, VecRef<double> X, int NZ,
            double G, int type, int D, int BD, int P, int BP, int Q, int BQ, int MQ, VecRef<const double> TH,
            VecRef<const double> BTH, VecRef<const double> PHI, VecRef<const double> BPHI, int& flag);

void KFSM(VecRef<const double> AUX, VecRef<const double> THE, int nthe, int nd, double lambda, VecRef<double> y,
          int n);

void OPSM(VecRef<const double> AUX, VecRef<const double> THE, int nthe, int d, double q, VecRef<double> scratch,
          VecRef<double> Y, int NZ, int type);

}  // namespace golva
