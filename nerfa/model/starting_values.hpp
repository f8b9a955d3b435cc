// Starting values of the ARMA coefficients from the sample autocorrelations
// of the working series.
#pragma once

#include "common/fixed.hpp"

namespace nerfa {

// STAVAL: moment estimates, clamped inside the stationary and invertible
// region, of the blocks PHI, TH, BTH, BPHI (internal sign), in that order.
//   R   in/work  autocorrelations R(1..) of w (lags up to Q + 2 MQ + 2 and 2 MQ
//                are read); lags 1, 2 (and MQ with a seasonal MA) are replaced by
//                those of the series filtered with 1 - PHI(1) B when P > 0, and
//                lags 1, 2 by their clamped values for an MA(2) or MA(3)
//   M2  in       2 MQ (not read)
// A coefficient of a block that is not written keeps its value. A zero in a
// denominator takes the limit of its formula at 0: PHI(1) = 0.2 for a zero
// ratio, TH(1) = 0 and BTH(1) = 0.5 for a zero autocorrelation, the MA(1)
// value with TH(2) = 0 for a zero lag-2 autocorrelation of an MA(2), and
// BPHI(1) = 0 for a zero seasonal autocorrelation.
void STAVAL(int P, int Q, int BP, int BQ, common::VecRef<double> PHI, common::VecRef<double> TH,
            common::VecRef<double> BPHI, common::VecRef<double> BTH, common::VecRef<double> R, int MQ, int M2);

}  // namespace nerfa
