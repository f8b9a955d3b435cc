// The last stage of a series: the hand-over file for NERFA (NERFA.ITR) with
// its effect rows, the plot-data files of the series and its effects, and the
// feeders of the result hook.
//
// Per series (per model with ITER 1) the hand-over file holds a series
// record that NERFA reads as one of its input series: the series name, the
// count line, the linearised series (one free-form value a record), an INPUT
// block with the model and NERFA's keys, and, when the model has user,
// calendar or outlier effects (ZEVRO=1), the effect rows: NZ + NF rows
// (NF = max(2 MQ, 8) forecast rows) of the series, the level-shift and
// innovational outlier effect, the additive and transitory outlier effect,
// the Easter effect and the trading-day effect, each F18.8; with user
// variables (NPAREG=1) a row of six component flags and NZ + NF rows of the
// user-variable effects by component 0 ... 5. In logs (LAM 0) the effects
// are written as factors, exp of the effect.
#pragma once

#include "common/fixed.hpp"
#include "common/text.hpp"

namespace zevro {

// ESFICH3: the result files of the series after its modelling path.
//   X             in/out  the parameter vector of the final model (NX = 64
//                         entries): P regular AR, BP seasonal AR, Q regular MA
//                         and BQ seasonal MA coefficients, then the regression
//                         coefficients in REGMAT column order. With NERFA 2 the
//                         ARMA blocks handed over are replaced by the
//                         coefficients of their bounded parameters (TRANS1,
//                         TRANSC).
//   NX            in      its declared length.
//   handover      in      the hand-over file name (switch -k).
//   handover_len  in      its length (a negative value counts as 0).
// In order: IOUTSAVE 3 becomes 2; the hook receives the series with its
// forecasts (code 213, when NPRED is above 0); IQM of AUTOSET is set from MQ
// (24 for MQ 12, 4 MQ for MQ 2, 3, 4 and 6, 8 for MQ 1); USERENTRY; with
// NERFA above 0 the series name, count line and linearised series; with
// IGRAPH 1 the plot-data files (write_effect_plot_files); with NERFA above 0
// the INPUT block and the effect rows; finally ESFICH4.
// Unit 10 is opened and closed here when ITER is 0 or below; with ITER above
// 0 the driver's file set-up keeps it open for the run, so the series or
// models follow one another (with ITER 1 the series records only before the
// first model). BLQT and TMU of ERRTEST are written when not 0 and then
// cleared.
// Mends reported in the listing: NERFA 2 with a polynomial of more than three
// coefficients (which NERFA cannot take as given coefficients) hands the
// model over as NERFA 1, without INIT and coefficients; a field too narrow
// for its value, which NERFA could not read, is named in a warning.
void ESFICH3(common::VecRef<double> X, int NX, const common::Text<80>& handover, int handover_len);

// USERENTRY: hands the model descriptors to the result hook, as reals:
// codes 21, 22 (trading day and Easter present), 23 IMEAN, 24 LAM, 20 the
// number of outliers, for each outlier 30 its observation number and 31 its
// type (1 IO, 2 LS, 3 TC, 4 any other; in either case), 16 D, 17 BD, 18 MQ,
// then the coefficients of X: 10 regular AR, 12 seasonal AR, 11 regular MA,
// 13 seasonal MA (each the range of X that holds them; NX is not used).
void USERENTRY(common::VecRef<const double> X, int NX);

// OUTMATENTRY: hands the columns of the effect rows to the result hook:
// series(1 ... n) with code 200, then aotc (201), lsio (202), easter (203)
// and td (204) over 1 ... n + nf, as they are when lam is 1 and as their
// exponentials otherwise. The arrays hold up to 775 values.
void OUTMATENTRY(common::VecRef<const double> series, common::VecRef<const double> lsio,
                 common::VecRef<const double> aotc, common::VecRef<const double> easter,
                 common::VecRef<const double> td, int lam, int n, int nf);

// OUTREGARRAY: hands column j + 1 of effects (the user-variable effect of
// component j, j = 0 ... 5), rows 1 ... n, to the result hook with code
// 207 + j: as exponentials when lam is 0, as they are otherwise. effects has
// 775 rows and 6 columns.
void OUTREGARRAY(int lam, common::MatRef<const double> effects, int n);

}  // namespace zevro
