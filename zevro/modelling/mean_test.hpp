// Test of a non-zero mean of the differenced working series.
#pragma once

namespace zevro {

// DIF: copies the working series (REGMAT column 1, rows 1 .. NZ) into the
// spare column NREGCOL+2, differences it there in place (BD seasonal
// differences, then D regular ones, from DIFFSPEC; -99999 is differenced as a
// number) and tests the mean of the differenced values by
// t = sqrt(n) mean / s, n = NEFF, against 1.96 (NZ <= 80), 2.0 (NZ <= 200)
// or 2.55 (NZ > 200).
//
//   XMEAN  out     mean of the differenced series.
//   XSTD   out     its standard deviation s = sqrt(SSD / n).
//   MODE   in/out  in: -2 copy only; -3 copy and difference; -4 copy,
//                  difference and test without printing; other values the
//                  same with the orders and the result printed at full
//                  listing. out, after a test: 1 when |t| is below the
//                  threshold (mean not significant), 0 otherwise (also for
//                  s = 0). -2 and -3 leave MODE as it is.
//   SSD    out     sum of squared deviations from the mean.
// XMEAN, XSTD and SSD are written only when the test runs.
//
// The caller sets MODELDIMS.NZEFF (NEFF) to NZ before a call that
// differences; DIF lowers it by MQ per seasonal and 1 per regular difference.
void DIF(double& XMEAN, double& XSTD, int& MODE, double& SSD);

}  // namespace zevro
