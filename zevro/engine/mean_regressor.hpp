// The mean regressor of the undifferenced series.
#pragma once

namespace zevro {

// GENMED: the mean column, REGMAT column IMEAN+1 (column 2), rows
// 1 .. max(NZ+NPRED, DEG): the column x with x(t) = 0 for t <= DEG that the
// differencing polynomial (1-B)^D (1-B^MQ)^BD maps to 1 at every t > DEG, so
// that the constant of the differenced model is a regressor of the series.
// D, BD, MQ and DEG = D + BD*MQ come from DIFFSPEC (DEG as NDEG, which must be
// consistent with D, BD and MQ). With IMEAN 0 there is no mean column and
// nothing is written (column 1 is the working series).
void GENMED();

}  // namespace zevro
