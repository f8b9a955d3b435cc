// The finite Wiener-Kolmogorov filters: the symmetric filter
// H(B)H(F) = THE(B)THE(F) / (G^2 THETA(B) THETA(F)) applied to a finite
// series extended by backcasts and forecasts, as a forward recursion through
// 1/THETA(B) and a backward recursion through 1/THETA(F), their start and
// end values from two small systems solved by Householder least squares.
#pragma once

#include "common/fixed.hpp"

namespace golva {

using common::VecRef;

// True when WKF's storage holds the call (d <= 25, d < NZ, NZ + 2d or NZ + d
// places in X, NZ + N rows for the state).
bool wkf_fits(int ntheta, int d, int NZ, int type);

// WKF (method 1): the filter with the model it implies, AUX(B) x = THETA(B) a.
//   AUX, d      in   differencing polynomial and its degree (also the degree with
//                    which THE and THETA enter the recursions and the systems)
//   THE         in   numerator, used for type 2 only
//   THETA       in   denominator; ntheta its degree as the moving average of the model
//   X           in/out  the series; X(1..NZ) the filtered series on return, and the
//                    end values X(NZ+1..NZ+2d) (type 2) or X(NZ+1..NZ+d) (type 1)
//   G           in   gain divisor, K = 1/G
//   type        in   1 numerator 1 (sine), 2 numerator THE
//   status      out  0; 1 when a system is singular; kBeyondPrecision
//                    (wide_evaluation.hpp) when the result cannot be computed
//                    to the printed digits. X is left as it was unless 0.
// Where double precision does not carry the recursions (high orders, low
// cut-offs) the filter runs in wider arithmetic, its Butterworth coefficients
// taken back to their exact spectral identity (evaluate_precisely).
void WKF(VecRef<const double> AUX, VecRef<const double> THE, VecRef<const double> THETA, int ntheta, int d,
         VecRef<double> X, int NZ, double G, int type, int& status);

// True when WKFMOD's storage holds the call for the model and filter degrees.
bool wkfmod_fits(int nthe, int n, int NZ, int type, int D, int BD, int P, int BP, int Q, int BQ, int MQ);

// WKFMOD (method 2): the filter with the ARIMA model of the series,
//   (1 + PHI B ...)(1 + BPHI B^MQ ...)(1 - B)^D (1 - B^MQ)^BD x
//       = (1 + TH B ...)(1 + BTH B^MQ ...) a.
//   THE, nthe   in   numerator and its degree (for types 2 and 3 nthe = n);
//                    lowered by D for the band-pass filter on a differenced model
//   THETA, n    in   denominator and its degree
//   type        in   1 numerator 1, 2 numerator THE, 3 band-pass
//   flag        out  1 when a system was ill-conditioned (its solution is used
//                    all the same), else 0; a singular system leaves no values
//                    (X(1..NZ) not a number)
void WKFMOD(VecRef<const double> THE, VecRef<const double> THETA, int& nthe, int n, VecRef<double> X, int NZ,
            double G, int type, int D, int BD, int P, int BP, int Q, int BQ, int MQ, VecRef<const double> TH,
            VecRef<const double> BTH, VecRef<const double> PHI, VecRef<const double> BPHI, int& flag);

}  // namespace golva
