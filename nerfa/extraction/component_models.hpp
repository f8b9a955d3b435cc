// The AR polynomials of the component models, derived from the orders, the
// seasonal AR factor and the roots of the regular AR polynomial, and the
// second part of the listing that shows them.
#pragma once

#include "common/fixed.hpp"
#include "common/text.hpp"
#include "nerfa/decomposition/listing_word.hpp"

namespace nerfa {

using common::VecRef;

// The model being decomposed as SIGEX receives it: orders and the four
// polynomials 1 + c1 B + ... (PHIP P+1, BPHIP BP MQ+1, THETAP Q+1, BTHETAP
// BQ MQ+1 coefficients), with the roots of PHIP as RPQ gives them.
struct DecomposedModel {
    int P = 0, D = 0, Q = 0, BP = 0, BD = 0, BQ = 0, MQ = 0;
    VecRef<const double> PHIP, BPHIP, THETAP, BTHETAP;
    VecRef<const double> IMR, RER, MODR, ARGR;
};

// Header of the second part and the parameters passed from the estimation
// (full listing only).
void list_model_parameters(const DecomposedModel& m, const common::Text<80>& title);

// True when every component polynomial of the model fits its COMPMODELS
// capacity; otherwise a listing record says so.
bool components_fit(const DecomposedModel& m);

// Fills the polynomials of COMPMODELS with their counts: the model MA, the
// non-stationary and stationary AR factors of trend-cycle, seasonal and
// transitory (the differences, the seasonal AR factor, the regular AR roots
// through FIRST with the keys EPSPHI and RMOD of RUNKEYS) and their products;
// lists them on the full listing; writes the dimension warning when the total
// AR has another length than n = (BP + BD) MQ + P + D + 1, and returns n.
// A seasonal AR coefficient c with no real MQ-th root of -c (c > 0) gives the
// whole factor 1 + c B^MQ to the seasonal stationary AR.
int derive_component_models(const DecomposedModel& m, ListingWord out);

// The decomposition summary of a listing without part banners: which
// components have stationary and non-stationary factors, and the status text.
void list_decomposition_summary(const common::Text<80>& status, double virr, int iquot);

}  // namespace nerfa
