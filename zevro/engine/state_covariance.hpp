// The covariance of the initial state vector of the noise model.
#pragma once

namespace zevro {

// MCOVIN: the covariance V of the initial state into the upper triangle
// (diagonal included) of ARMAPOLY.COV, rows and columns 1 .. rs; the lower
// triangle is not written.
//
// The state is that of the stationary ARMA part phi(B)Phi(B^MQ) z = theta(B)
// Theta(B^MQ) a with unit innovation variance, the polynomials as SETUP left
// them in ARMAPOLY (degrees p = NARDEG, q = NMADEG of MODELDIMS). After e =
// NXSTATE extra states (temporal aggregation) comes element e+k, the
// prediction of the observation k-1 steps ahead, k = 1 .. r (r = NRDIM,
// rs = NSTATE = e + r, at most 150). With psi_k the psi-weights and gamma_h
// the autocovariances:
//   V(e+i, e+j) = gamma_(j-i) - sum_(k=0 .. i-2) psi_k psi_(k+j-i);
// rows d+1 .. e of the extra states (d = DIFFSPEC.NDEG), when d < e, hold
// gamma_(j-i); rows 1 .. min(d, e) are zero. A pure moving average without
// extra states is formed directly from the MA coefficients (zero beyond q,
// whatever ARMAPOLY holds past the degree). Otherwise FUGAUT supplies the
// autocovariances: it overwrites WORKMAT, TVALUES and the general work vector
// of OUTLWORK, writes " IFLAG = 1 IN FUGAUT " to the listing when its system
// is singular, and the values are used as returned. The model must be
// admissible (stationary and invertible).
void MCOVIN();

}  // namespace zevro
