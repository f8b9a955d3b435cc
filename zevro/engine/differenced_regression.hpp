// The differencing of the working series and of the regression variables by
// the model's differencing, and the least-squares estimates of the
// regression coefficients from the differenced data (DIFRES).
#pragma once

#include "common/fixed.hpp"
#include "zevro/blocks/model.hpp"

namespace zevro {

// DIFRES: differences REGMAT column 1 (the working series) and the regression
// columns with (1 - B^MQ)^BD, then (1 - B)^D, then the pair of UNITROOT, and
// estimates the regression coefficients from the complete differenced rows.
//   X      in/out  parameter vector: entries P+BP+Q+BQ+1 .. +NREGCOL receive
//                  the estimates in column order (the ARMA entries are not touched)
//   XMEAN  out     the estimate of the mean when IMEAN is not 0 (else unchanged)
//   NROWS  out     the complete differenced rows used, unless IROOT is -1
//   MODE   in/out  0 estimate; 1 estimate and print at full listing; 2
//                  difference only. Out -1 when the design is singular.
// The caller sets NZEFF of MODELDIMS to NZ; on return NZEFF = NZ - BD*MQ - D
// - 2*IPAIR. The differenced copy of column j (j = 1 .. NREGCOL+1) stands in
// REGMAT column j + NREGCOL + 1, rows 1 .. NZEFF (-99999 where a value is
// missing); WORKMAT holds the design (the mean column, then the differenced
// regressors) compacted to the complete rows. The working series of SERIESBLK
// is scratch and leaves equal to REGMAT column 1.
void DIFRES(common::VecRef<double> X, double& XMEAN, int& NROWS, int& MODE);

}  // namespace zevro
