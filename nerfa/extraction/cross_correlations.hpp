// Cross-correlations at lag 0 of the stationary transformations of the
// component estimators: as the model implies them and as the estimates of
// the series show them.
#pragma once

#include "nerfa/decomposition/listing_word.hpp"

namespace nerfa {

// The pairs of components, in the order of the columns of the
// cross-correlation arrays of SIGEXERRORS.
enum class CrossPair {
    trend_seasonal = 1,
    trend_transitory = 2,
    trend_irregular = 3,
    seasonal_transitory = 4,
    seasonal_irregular = 5,
    transitory_irregular = 6
};

// Cross-correlations of the stationary estimators and estimates, with the
// closing note of the component moments and their table on the listing.
//   MQ       in  observations per year: the lags -MQ .. MQ are computed (the
//                sample ones up to 12 lags on each side)
//   NOSERIE  in  1: model only; the sample arrays stay 0
//   out      in  the listing word: note and table on the full listing; the
//                three empty records that close the stage also on the reduced
//                one when the model has no transitory AR
// CCFMODEL(k, pair) = sum_j X(j) Y(j - k) over the stationary estimator
// weights of SIGEXRESULTS (PSIEPS, PSIESS, PSIECS and PSIUE for the
// irregular): the covariance of the first estimator at t with the second at
// t - k, in units of the model's innovation variance, divided by the square
// root of the product of the two estimator variances that AUTOCOMP left in
// COMPMODELS; a product of 0 leaves the covariances as they are. CCFSAMPLE
// holds CROSS of the stationary estimates that AUTOCOMP left (TRENDST,
// SEASST, TRANSST) and of IRREG, for the pairs whose components are present
// (the transitory by its AR alone); the other pairs keep 0.
void estimator_cross_correlations(int MQ, int NOSERIE, ListingWord out);

}  // namespace nerfa
