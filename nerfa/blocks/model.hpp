// The ARIMA model being fitted and decomposed, and the working series that
// the estimation reads.
#pragma once

#include "common/fixed.hpp"
#include "nerfa/blocks/capacities.hpp"

namespace nerfa {

// Coefficients of one AR or MA block, c(1) .. c(3).
using Coef3 = common::Vec<double, kMaxCoef>;

// MODELSPEC. The four coefficient blocks hold the internal sign form: the
// polynomial of a block c is 1 - c(1) B - c(2) B^2 - c(3) B^3 (in B^MQ for the
// seasonal blocks). The INPUT block and every listing of estimates carry the
// negated values (input form 1 + c(1) B + ...); the driver negates them right
// after a block is read.
struct ModelSpec {
    Coef3 PHI;   // regular AR
    Coef3 TH;    // regular MA
    Coef3 BPHI;  // seasonal AR
    Coef3 BTH;   // seasonal MA
    // Full polynomials (regular) x (seasonal in B^MQ): ARF(k), MAF(k) are the
    // coefficients of B^k, k = 1 .. 27, in the internal sign form, constant 1
    // implied. Written by CALCFX; zeroed by the driver before every estimation.
    common::Vec<double, kMaxFullPoly> ARF;
    common::Vec<double, kMaxFullPoly> MAF;
    double FACT = 0;  // likelihood scale: sums of squares are divided by FACT^2, residuals by FACT
    int TYPE = 0;     // 0 maximum likelihood, 1 constrained least squares
    int P = 0, D = 0, Q = 0, BP = 0, BD = 0, BQ = 0;  // model orders
    int NARP = 0;     // P + BP: position of the last AR parameter in the search vector
    int NARMAP = 0;   // P + BP + Q: position of the last regular MA parameter
    int NW = 0;       // length of the working series W of DIFFSERIES
    int INIT = 0;     // 0 start values computed, 1 start values given, 2 parameters given and kept
    int NPAR = 0;     // P + Q + BP + BQ: number of ARMA parameters
    int IMEAN = 0;    // 1 the model has a mean
    int OUTKEY = 0;   // the key OUT as read, before the driver swaps 0 and 1
};
inline ModelSpec MODELSPEC;

// DIFFSERIES: the working series of the estimation.
struct DiffSeries {
    double XL = 0;  // root bound of the parameter transformation; also the modulus to which unit roots are moved
    common::Vec<double, kMaxRows> W;  // transformed series, differenced and mean-corrected, W(1 .. NW)
};
inline DiffSeries DIFFSERIES;

// MODELSTORE: the models tried by the search of alternative models, four
// slots; slot k holds the orders P, D, Q, BP, BD, BQ, IMEAN in ORDERS(7k-6 ..
// 7k), the Ljung-Box statistic of its residuals in CRIT(2k-1) and its
// innovation variance in CRIT(2k) (normalised in place by the comparison).
struct ModelStore {
    common::Vec<int, 28> ORDERS;
    common::Vec<double, 8> CRIT;
};
inline ModelStore MODELSTORE;

}  // namespace nerfa
