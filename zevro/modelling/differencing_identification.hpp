// Identification of the differencing orders of a series, of a complex
// unit-root pair, and of the need for a mean in the differenced model.
#pragma once

#include "common/fixed.hpp"

namespace zevro {

// ESPDIF: chooses the regular differencing order D (at most 2) and the
// seasonal order BD (at most 1) by fitting small trial models with growing
// differencing and testing their AR roots against the unit-root bounds UB1,
// UB2 and CANCEL of AUTOSET; looks first for a pair of complex unit roots
// 1 + c B + B^2 among AR(2) fits of the differenced series; finally tests the
// mean of the innovations of the last trial model.
//   X       in/out  64 entries: the parameter vector; on return the estimates
//                   of the last trial model (regression entries zero when a
//                   differencing was chosen)
//   NX      in      declared length of X (64)
//   RES     work    625 entries: residuals
//   NR      in      declared length of RES
//   IGRBAR  in      with IDIF 1 the pair scan runs only when IGRBAR is not 0,
//                   and prints each trial with its autocorrelations when 1
//   IDIF    in/out  3 skips the pair scan; 4 becomes 1 and 5 becomes 3 when
//                   the scan starts (4 and 5 try regular orders 0 and 1 only)
//   IMVX    in      2 or more: every trial model is estimated by MARQMN
// On return D, BD and NDEG of DIFFSPEC are the orders found (with MQ 1 a
// seasonal order is merged into D); UNITROOT holds the pair; IMEAN is 1 when
// the mean is significant and its column was added as REGMAT column 2
// (NREGCOL and ICONCE raised), else 0. P, BP, Q, BQ, their degrees, NPARM,
// IFILT, INCON, IREG and IROOT are as on entry; the regression columns of
// REGMAT stand where they stood.
// When an estimation fails ("FAILURE IN UNIT ROOT ESTIMATION") the mean test
// is not done, IMEAN is 0, D and BD are those the last completed pass chose,
// and everything else is restored as on a normal return.
// The caller sets UBP of AUTOSET as the identification wants it.
void ESPDIF(common::VecRef<double> X, int NX, common::VecRef<double> RES, int NR, int IGRBAR, int& IDIF,
            int IMVX);

// Whether an AR(2) fit 1 + x1 B + x2 B^2 of a differenced series has a pair
// of complex roots close enough to the unit circle to be taken as a unit-root
// pair: |1 - x2| <= 0.05 and x1^2 < 3.8 (complex roots of modulus sqrt(x2)).
bool is_unit_root_pair(double x1, double x2);

// The |t| bound of the mean of the final model's innovations for a series
// of nz observations: 1.96 up to 80, 1.98 up to 155, 2.1 up to 230, 2.3 up
// to 350, 2.5 above; the mean is significant unless |t| is below it.
double innovation_mean_threshold(int nz);

// The innovations of the multiplicative ARMA model of the parameter vector X
// (orders P, BP, Q, BQ, period MQ) by the conditional recursion
//   a(t) = z(t) + sum_i phi(i) z(t-i) + sum_j Phi(j) [z(t-jMQ) + sum_i phi(i) z(t-jMQ-i)]
//          - sum_k theta(k) a(t-k) - sum_l Theta(l) [a(t-lMQ) + sum_k theta(k) a(t-lMQ-k)]
// for t = first .. n, with a(1 .. first-1) given in A on entry. The caller
// keeps first - 1 >= max(P + BP*MQ, Q + BQ*MQ), so that no index falls
// below 1. Terms are added in the order written.
void conditional_innovations(common::VecRef<const double> z, common::VecRef<double> A, int first, int n,
                             common::VecRef<const double> X, int P, int BP, int Q, int BQ, int MQ);

}  // namespace zevro
