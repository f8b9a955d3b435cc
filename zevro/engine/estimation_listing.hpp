// The report of an estimation: the method line, the table of the parameters
// with standard errors, t-ratios and lags, the roots, the correlations and the
// criteria. The search prints it when it ends (estimate_covariance.hpp) and
// IMPRES prints it again for the final model.
//
// GOLVA reads the record beginning " METHOD OF ESTIMATION" and the parameter
// rows beginning " AR1", " AR2", " MA1", " MA2" back from the listing: the
// name stands in columns 2 to 5, the index in 6 and 7, the estimate in 17 to
// 27, the standard error in 34 to 44, the t-ratio in 48 to 56 and the lag in
// 62 and 63.
#pragma once

#include <string_view>

#include "common/fixed.hpp"
#include "common/text.hpp"

namespace zevro {

// The method text of the criterion in force (35 characters, blank-padded):
// "EXACT MAXIMUM LIKELIHOOD" for INCON 0, else "UNCONDITIONAL LEAST
// SQUARES"; "CONDITIONAL LEAST SQUARES" for IFILT 4 whatever INCON is.
common::Text<35> estimation_method();

// The head of the table, written to the listing whatever the output switch:
// a blank record, " METHOD OF ESTIMATION: " with the method text, a blank
// record, the column header, a blank record.
void write_table_head(const common::Text<35>& method);

// A row of an estimated parameter, (1X,A,I2,9X,G11.5,6X,G11.5,3X,F9.2,5X,I2);
// a t-ratio that is not finite (a standard error of 0) fills its field with
// asterisks.
void write_estimated_row(std::string_view name, int index, double estimate, double se, double t, int lag);

// A row of a fixed parameter, (1X,A,I2,9X,G11.5): the name, index and value.
void write_fixed_row(std::string_view name, int index, double value);

// The row of the mean, (1X,A,9X,G11.5,6X,G11.5,3X,F9.2,5X,I2) with lag 0.
void write_mean_row(std::string_view name, double estimate, double se, double t);

// The closing records of a report at full listing: a blank record, " CORRELATIONS
// OF THE ESTIMATES ", a blank record, the correlations of the leading n x n
// block of C (C(f, g) / sqrt(C(f, f) C(g, g)); 0 where a parameter has no
// variance, so that no entry is undefined; one row per parameter, fifteen
// values to a record in Fw.d each followed by two blanks), then " AIC " with
// AIC in aic_format, " BIC " with BIC in F12.4, " FINAL VALUE OF OBJECTIVE
// FUNCTION: " with the objective in (14X,G11.5), the iterations and the
// evaluations, each part after a blank record, and a blank record.
void write_closing_records(common::MatRef<const double> C, int n, int w, int d, double aic,
                           std::string_view aic_format, double bic, double objective, int iterations,
                           int evaluations);

// IMPRES: prints the results of the last estimation of the final model once
// more and stores its standard errors and t-ratios.
//   A            in   the parameter vector (ARMA coefficients first)
//   iterations   in   iterations of the last search
//   objective    in   the final value of the objective function
//   evaluations  in   function evaluations of the last search
//   ssr          in   the residual sum of squares
//   s2           in   the residual variance of the fit
//   sigma        out  sqrt(s2)
//   f            in   the scale factor returned by the search (s of MARQMN);
//                     it enters the standard errors as f^2 and AIC as 2N ln f
//   C            in   the covariance factors of the free parameters of the
//                     search, in position order (fixed ones left out):
//                     C(k, l) f^2 s2 is a covariance. It must hold
//                     max(NPBP + NQBQ, NPARM - NFIXED) rows and columns.
// Copies that block of C into ARMAPOLY.COV. Whatever the output switch: the
// head of the table and one row per ARMA coefficient; an estimated one stores
// its t-ratio in FIXEDPARS.TVAL and its standard error in STDERRS, a fixed one
// (flag not 0) stores 1e-6 in STDERRS. Then PROOT(A, 1). At full listing the
// correlations of the NPARM - NFIXED free parameters (F8.4), AIC (F12.4), BIC
// (F12.4), the objective (14X,G11.5), the iterations and the evaluations, with
// N = NZEFF - NSKIP (NZEFF - NMISSR + the missing regressors inside the
// initial span when IMISSR is 1) and p = NPARM + ICONCE - NFIXED:
//   AIC = N ln(2 pi) + N ln(ssr/N) + 2N ln f + N + 2p,  BIC = ln(ssr/N) + p ln(N)/N.
void IMPRES(common::VecRef<const double> A, int iterations, double objective, int evaluations, double ssr,
            double s2, double& sigma, double f, common::MatRef<const double> C);

// N of the criteria: NZEFF - NSKIP, or, with the missing observations as
// regressors (IMISSR 1), NZEFF - NMISSR + the number of those among the first
// min(d, NMISSR) entries of MISSREG.IMISSOBS that lie in 1 .. d (d = NDEG).
int criteria_observations();

}  // namespace zevro
