// The report of the model that the automatic procedure finally chose, and the
// copy of the covariance of the ARMA estimates that the modelling path keeps
// for its later stages.
#pragma once

#include "common/fixed.hpp"

namespace zevro {

// Every ARMA parameter the parameter vector can hold: an identification with
// INIC 4 reaches (3,2,3,2), and a complex unit-root pair adds two regular AR
// parameters to that, so a store of ten would overflow.
inline constexpr int kMaxArmaParams = 64;

// A covariance store of the ARMA estimates (leading dimension kMaxArmaParams).
using ArmaCovStore = common::Mat<double, kMaxArmaParams, kMaxArmaParams>;

// FINMOD: writes into the listing the model finally chosen: an empty record,
// " MODEL FINALLY CHOSEN:", (for MQ > 1) an empty record, the orders
// "  (P,D,Q)(BP,BD,BQ)" (D in column 6, BD in column 13, where the filter
// design program reads them; an order above 9 as "*") or "  (P,D,Q)" for
// MQ 1, an empty record; " WITH MEAN" or " WITHOUT MEAN"; for MQ 12 or 4 the
// trading-day and Easter lines; each of these followed by an empty record.
// At full listing it then dates and lists the outliers of OUTLIERS (period
// and year stored in the list, rows (I4,1X,A2,4X,'(',I2,1X,I4,')')), or,
// with none and IATIP 1, reports " NO OUTLIERS DETECTED". With reduced
// output the list is neither written nor dated.
//   IATIP   in  the key of the outlier search
//   PERIOD  in  the period of the first observation
//   YEAR    in  the year of the first observation
void FINMOD(int IATIP, int PERIOD, int YEAR);

// FILW: W(i, j) := the covariance area of ARMAPOLY, i, j = 1 .. n with
// n = NPBP + NQBQ (the ARMA parameters, first in the area after an
// estimation); nothing is written when n is 0. W must have room for n rows
// and columns (an ArmaCovStore has room for any model).
void FILW(common::MatRef<double> W);

}  // namespace zevro
