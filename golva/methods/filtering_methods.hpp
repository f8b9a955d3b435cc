// The finite Wiener-Kolmogorov filters, without a model (WKF) and with the
// series model (WKFMOD).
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



}  // namespace golva
