// Pseudo-innovations of the components: the innovations of each component
// model as the residuals of the series model reveal them, through the
// Wiener-Kolmogorov filter run forward in time.
#pragma once

#include "common/fixed.hpp"
#include "common/text.hpp"
#include "nerfa/decomposition/listing_word.hpp"

namespace nerfa {

using ComponentName = common::Text<32>;

// Most coefficients of the forward filter A B of PINNOV: the transitory MA
// (32) times the trend-cycle and seasonal ARs (8 + 27 - 1).
inline constexpr int kPseudoFilter = 65;

// PINNOV: the pseudo-innovations y(1 .. NZ) of a component (NZ of SERIESINFO),
//   theta(F) y(t) = VX A(F) B(F) r(t),  with r and y taken as 0 after NZ,
// where r(t) is the residual of period t (RES(NRES) belongs to period NZ,
// periods before the first residual have none). Prints them with TABLE and,
// with PG 0, writes the PLOTFILE named after the component.
//   A, LA    in  the component's MA polynomial 1 + a1 B + ... and its count
//   B, LB    in  the product of the AR polynomials of the other components
//   T, LT    in  the model's MA polynomial
//   RES, NRES in the residuals and their count
//   NDEC     in  decimals of the table
//   VX       in  the component's innovation variance (units of the model's)
//   PG       in  0: write the file
//   NAME     in  "TREND-CYCLE" (file PITREND.T), "SEASONAL" (PISEAS.T),
//                "TRANSITORY" (PICYCLE.T), "SEASONALLY ADJUSTED SERIES"
//                (PISA.T); another name writes to the file of the last call
//   TITLE    in  the series title; not used
// The file is titled "PSEUDO INNOVATIONS IN " and at most 28 characters of
// the name, with the header values 0 and 999.0.
// Precondition: LA + LB - 1 <= kPseudoFilter.
void PINNOV(common::VecRef<const double> A, int LA, common::VecRef<const double> B, int LB,
            common::VecRef<const double> T, int LT, common::VecRef<const double> RES, int NRES, int NDEC, double VX,
            int PG, const ComponentName& NAME, const common::Text<80>& TITLE);

// The pseudo-innovations of the trend-cycle, seasonal, transitory and SA
// series of the models of COMPMODELS, each when the component is present,
// with their heading; only on the full listing, without the smoother
// trend-cycle option (SMTR 1) and for a series (NOSERIE 0). The tables use
// NDEC of RUNKEYS, the files PG.
void pseudo_innovation_stage(common::VecRef<const double> RES, int NOSERIE, int SMTR, ListingWord out);

}  // namespace nerfa
