// Forecasts and backcasts of the ARIMA model, their standard errors and the
// forecast table.
#pragma once

#include "common/fixed.hpp"

namespace nerfa {

// FCSTSE: FCSTSE(k) is the standard error sqrt(VA sum psi(j)^2, j < k) of the
// k-step forecast of the transformed series under the model of the last call
// of FCAST with NOADMISS 1 and mode -1; elements 1 .. max(2 MQ, FH) written.
inline common::Vec<double, 50> FCSTSE;

// Longest automatic horizon: max(QF, np) + QF with QF <= 27 and np <= 27 + 2 + 2*12.
inline constexpr int kMaxHorizon = 80;

// RATF: psi weights PSI(1..NPSI) of theta(B) / phi(B), theta(B) = 1 - sum TH(k) B^k
// (NTH coefficients), phi(B) = 1 - sum PHI(k) B^k (NPHI); PSI(1) = 1. The flag
// has no effect.
void RATF(common::VecRef<const double> TH, int NTH, common::VecRef<const double> PHI, int NPHI,
          common::VecRef<double> PSI, int NPSI, int flag);

// FCAST: forecasts Z(NZ+1 .. NZ+NF) of the transformed series Z(1..NZ).
//   ARF, MAF   in      full AR and MA polynomials of MODELSPEC (PF, QF of SERIESINFO)
//   PHID, np   out     (in for mode -2) phi(B)(1-B)^D(1-B^MQ)^BD = 1 - sum PHID(k) B^k
//   MU         in      mean of the differenced series (used with IMEAN 1)
//   RES, NRES  in/out  residuals; positions NRES+1..NRES+NF set to 0
//   NF         in/out  the key L: the horizon. With a negative mode other than -2
//                      the automatic horizon max(max(QF, np) + QF, 2 MQ), at least FH
//                      (FH becomes 2 MQ when the horizon exceeds it); with a table
//                      (mode >= 0) at most 45 (two lines say so)
//   mode       in      the key L (-1 automatic, >= 0 a table of L forecasts), or -2
//                      for backcasts with PHID, np, NF and CONST of the first call
//   VA         in      innovation variance
//   CONST      in/out  constant of the forecast equation (out unless mode -2)
//   FH         in/out  forecast horizon key
//   OUT        in      internal listing word: 2 leaves out the table records
//   EXT, FW    in/out  unless EXT is -300, FW(1..59) the 59-step extension from the
//                      observations alone, for a model in levels as in logs
//   NOADMISS   in      1 with mode -1: FCSTSE is written
// With mode >= 0 the table of forecasts with 95% limits is printed, and for a
// model in logs (LAM 0) also back-transformed by the exponential.
void FCAST(common::VecRef<const double> ARF, common::VecRef<const double> MAF, common::VecRef<double> PHID, int& np,
           common::VecRef<double> Z, int NZ, double MU, common::VecRef<double> RES, int NRES, int& NF, int mode,
           double VA, int LAM, int D, int BD, int IMEAN, double& CONST, int& FH, int OUT, int EXT,
           common::VecRef<double> FW, int NOADMISS);

}  // namespace nerfa
