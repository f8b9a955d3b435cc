// The Wiener-Kolmogorov estimators of the components as two-sided moving
// averages of the model's innovations: their weights, the table or the check
// of them on the listing, and their plot files.
#pragma once

#include "nerfa/decomposition/listing_word.hpp"

namespace nerfa {

// Lags on each side of the weight arrays (lag 0 in place kWeightHalf + 1).
inline constexpr int kWeightHalf = 550;

// Fills the weight arrays of SIGEXRESULTS (PSIEP, PSIES, PSIEC, PSIUE, PSIEA
// and the stationary weights) from the component models of COMPMODELS, the
// variances of SIGEXRESULTS and the irregular variance of ESTSPECTRA; prints
// the central weights (full listing) or their check with the list of ZEVRO's
// deterministic effects (reduced listing and listing without banners); writes
// the psi-weight files when PG is 0 on the full listing. NTOT is the length
// of the total AR from the dimension check. COMPMODELS is left as it is.
void derive_estimator_weights(ListingWord out, int MQ, int NTOT);

// S = sum of the weight sums over lags -L2 .. -1 plus (sum at lag 0 - 1), and
// whether it marks the filters as unstable: S > 0.1 (L2 + 1).
double weight_check_sum(int L2);
bool filters_unstable(double S, int L2);

}  // namespace nerfa
