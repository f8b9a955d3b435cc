// The statistics of the outlier search and the regression variables of the
// four outlier types.
//
// An outlier of effect omega at date t0 enters the series y(t) as
// omega xi(B) I_t0(t), with the indicator I_t0 and
//   IO (innovational)  xi = theta(B) / (phi(B) delta(B))
//   AO (additive)      xi = 1
//   LS (level shift)   xi = 1 / (1 - B)
//   TC (transitory)    xi = 1 / (1 - DELTATC B)
// so in the residuals e = pi(B) y, pi = phi delta / theta, it leaves
// omega pi(B) xi(B) I_t0: a spike for an IO, the pattern of the filter
// pi xi for the others. For each date and type the least-squares estimate of
// omega from the residuals at t0 .. NZ and its standardised value lambda are
// computed; the search takes the largest lambda.
//
// Polynomials are in increasing powers of B with leading 1, in the sign form
// 1 + c1 B + c2 B^2 + ... of the parameter vector. A missing residual or
// observation is -99999, tested by exact equality.
//
// These are the steps of the outlier search (outlier_search.hpp); they work
// on the model of MODELDIMS and DIFFSPEC, the keys of OUTLOPTS and AUTOSET,
// and the work arrays of OUTLWORK.
#pragma once

#include "common/fixed.hpp"

namespace zevro {

// Type codes of the candidate search.
inline constexpr int kOutlierIO = 1;
inline constexpr int kOutlierAO = 2;
inline constexpr int kOutlierLS = 3;
inline constexpr int kOutlierTC = 4;

// The two-letter code ("IO", "AO", "LS", "TC") of a type code.
const char* outlier_code(int type);

// The best candidate of one forward search.
struct OutlierCandidate {
    double LMAX = -1.0;  // the largest statistic; -1 when no date qualifies
    int T0 = 0;          // its date (observation number)
    int ITYPE = 0;       // its type code
    double OMEGA = 0.0;  // the estimate of its effect
};

// The residuals of the current model at their observation positions.
//   X     in/out  the parameter vector (VALIN may set the starting values of
//                 initial missing observations)
//   E     out     E(1 .. NZ): the residual of observation t at E(t); 0 at the
//                 first d positions (d the differencing degree), -99999 at an
//                 initial position whose span-map entry is above 0, at a
//                 missing observation that is a regressor and at a skipped one
//   span  in      the initial-span map m(1 .. d) of the search
//   SSQ   out     the residual sum of squares of the pass
// The pass runs with NBACK, NPRED, INTERP and ICONCE at 0 (the regression
// effect is taken with the coefficients of X) and restores them; VALIN runs
// first when initial or skipped missing observations exist. Clears WA, WL and
// WT at 1 .. NZ. Returns false when the likelihood pass failed: E is then not
// usable.
[[nodiscard]] bool outlier_residuals(common::VecRef<double> X, common::VecRef<double> E,
                                     common::VecRef<const int> span, double& SSQ);

// The re-alignment of outlier_residuals alone: on entry E(k) is the k-th
// residual of the likelihood pass (observation d + k, skipped observations
// left out); on exit E(t) belongs to observation t, as described above.
void align_outlier_residuals(common::VecRef<double> E, common::VecRef<const int> span);

// The scale of the statistics from the present residuals E(d+1 .. NZ), which
// are first copied in order into WA(1 .. m).
//   sigma  in/out  with ISTDV 0: 1.483 x the median absolute deviation from
//                  the median; with ISTDV 1 left as it is; in both cases
//                  raised to 1e-5 when below 1e-15
//   S      out     with ISTDV 1: the sum of squares of the m residuals
//   m      out     the number of present residuals
// With ISTDV 1 and INT1 <= d the omit-one scale cannot be used: ISTDV of
// OUTLOPTS becomes 0 for the rest of the run, with a four-record message at
// full listing, and the median scale is computed.
void outlier_scale(common::VecRef<const double> E, double& sigma, double& S, int& m);

// phi(B) delta(B) into OUTLWORK.PHIFULL (AR degree + d + 1 coefficients),
// after SETUP(X, NX) has built phi and theta in ARMAPOLY.
void outlier_ar_product(common::VecRef<const double> X, int NX);

// The test filters, NZ weights each, leading 1, after outlier_ar_product:
//   WA = phi delta / theta, WL = phi delta / (theta (1 - B)),
//   WT = phi delta / (theta (1 - DELTATC B)).
// OUTLWORK.CPOLY and THPROD hold the last factor and product.
void outlier_filters(common::VecRef<const double> X, int NX);

// The statistics of every date t = NZ down to 1 and the best candidate, from
// E at observation positions and the filters in WA, WL, WT.
//   sigma  the scale (with ISTDV 1 replaced at each date with a present
//          residual e by the omit-one scale sqrt((S - e^2) / (m - 1)))
//   S, m   the sum of squares and count of outlier_scale (ISTDV 1)
// At date t the sums run over the residual positions max(t, d+1) .. NZ, a
// missing residual dropping its weight from the denominator. Dates with a
// missing residual or outside INT1 .. INT2 are passed over; with ISTDV 1
// and fewer than two present residuals every date is. The types not in the
// search (AIO 1: AO and TC; 2: AO, LS, TC; 3: AO and LS; 0: all four) count
// -1, as do an IO at t <= d and an LS at t = 1. At one date AO wins over an
// IO of equal value, and an LS, then a TC, replaces the choice only with a
// strictly larger value; over the dates the largest value wins, the latest
// date among equal ones.
OutlierCandidate outlier_candidate(common::VecRef<const double> E, double sigma, double S, int m);

// The regression variable of an outlier of the given type at date t0 in
// REGMAT column col, rows 1 .. NZ+NPRED: zero before t0; IO the weights of
// theta / (phi delta) from t0 on (after outlier_ar_product; NZ+NPRED weights
// are expanded into WA, so that an IO at observation 1 fills every row); AO 1
// at t0; LS 1 from t0 on; TC 1 at t0 and max(0.7^(t - t0), 1e-30) after it
// (the decay is fixed at 0.7 whatever DELTATC).
void outlier_regressor(int type, int t0, int col);

// The IO columns refreshed for the current model (after
// outlier_ar_product): WA := NZ+NPRED weights of theta / (phi delta), and for
// each list entry i = 1 .. NOUTL-1 of type IO, REGMAT column
// IMEAN + NREGBEFORE + 1 + i takes WA(1), WA(2), ... from the row of its
// observation on. The last entry is left out, also in a pass that added
// nothing: it is the newest outlier, whose column a pass that adds one has
// just built for the current model.
void refresh_io_regressors();

}  // namespace zevro
