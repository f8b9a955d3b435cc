// Size guards of the automatic procedures: whether a series is long enough
// for the Hannan-Rissanen step of a model of given orders, the guards that
// the modelling path applies before each procedure that fits such a model,
// and the check of the least-squares and state-space systems against the
// 64 columns of the work arrays.
#pragma once

#include <string>

#include "zevro/blocks/model.hpp"

namespace zevro {

// AUTLAR: the observations left for the long autoregression of the Hannan-
// Rissanen step when a model (P, D, Q)(BP, BD, BQ) with period MQ is fitted
// to NOBS observations. With n = NOBS - D - BD*MQ the lag count is
// max(trunc(ln(n*n)), P + BP*MQ, 2*(Q + BQ*MQ)), lowered to n - n/4 when it
// reaches n and capped at 150; NLEFT is n less that lag, less the larger of
// the two degrees and less the coefficients P + BP + P*BP + Q + BQ + Q*BQ
// of the expanded factors. A negative NLEFT means too few observations.
void AUTLAR(int& NLEFT, int NOBS, int D, int BD, int P, int BP, int Q, int BQ, int MQ);

// ICONCE counts the concentrated columns (the series and its regressors)
// while the automatic procedures drop regressors; n columns leave it. It
// stays at least 1 once counting, and 0 (regression coefficients estimated
// with the ARMA parameters, nothing concentrated) is left as it is, so that
// no later stage sees a negative count.
void lower_concentrated(int n);

// COMESTI: FLAG := 1 when the current model (orders of MODELDIMS, D, BD and
// MQ of DIFFSPEC) leaves too few observations for its initial estimation,
// counting, for a mixed model, also the pure MA fit on the NZ - (P + BP*MQ)
// values that remain after AR filtering. FLAG is otherwise not changed.
void COMESTI(int& FLAG);

// COMATIP: the guard of the outlier search, for the current model.
//   IATIP  in/out  set to 0 when NZ does not exceed max(MA degree, AR degree
//                  + differencing degree) + ICONCE + trunc(15*NZ/100) + MQ
//   IMVX   in/out  when it is 0 and the model is too large for the Hannan-
//                  Rissanen step (as COMESTI tests it), set to 1 so that the
//                  search uses exact maximum likelihood; the five records of
//                  the change go to the listing at full listing only
void COMATIP(int& IATIP, int& IMVX);

// COMESPA: sets the largest trial orders (P, BP, Q, BQ) of the ARMA order
// search for INIC (2: (2,1,2,1), 3: (3,1,3,1), 4: (3,2,3,2), any other value
// keeps those of the previous call; BP is 0 when BD is 1 and INIC is at most
// 3) in GUARDTRIALS and sets FLAG := 1 when NZ observations are too few for
// them with the current D and BD. FLAG is otherwise not changed.
void COMESPA(int& FLAG, int INIC);

// COMESPD: sets the largest trial model of the differencing identification
// for IDIF (1 or 3: (0,2,0)(0,1,0), 5: (2,2,0)(0,1,0), any other value keeps
// the model of the previous call) in GUARDTRIALS and sets FLAG := 1 when NZ
// observations are too few for it. FLAG is otherwise not changed.
void COMESPD(int& FLAG, int IDIF);

// CHEMEM: FLAG := 0, or 1 when the concentrated regression, the filter's
// state and regression columns or the search over NPARM parameters would not
// fit the 64 columns of the work arrays; each failed test writes its sizes to
// the listing, whatever the output switch, as a group of free-layout records
// that begins with "CHECK MEMORY CONSTRAINTS ". MODELDIMS is left as it was.
void CHEMEM(int& FLAG);

// The reason of a refusal for the work arrays: "CHECK MEMORY CONSTRAINTS: ",
// what needs the columns, " NEED ", the formula of their count, " = ", the
// count, " COLUMNS; THE WORK ARRAYS HOLD 64".
std::string memory_constraint_reason(const std::string& what, const std::string& formula, int columns);

// A model that does not fit the work arrays cannot be estimated: refuses the
// series with what the last failed CHEMEM found (the first of its tests that
// failed, with its sizes).
[[noreturn]] void refuse_for_memory();

// CHEMEM, and the refusal of the series when it fails.
void require_memory();

}  // namespace zevro
