// The per-series road of the driver once a block is set up: the
// transformation stage, the estimation stage, the residual analysis and the
// forecasts with the hand-over to the signal extraction. A stage returns the
// stage that follows it; a model change sends the series back to the
// transformation or the estimation stage, the two entry points of the loop.
#pragma once

#include <initializer_list>

#include "common/fixed.hpp"

namespace nerfa {

enum class Stage {
    transformation,     // model checks, transformation, differencing, autocorrelations, starting values
    estimation,         // search parameters, estimation or evaluation, estimates and roots
    residuals,          // residual statistics, checks of the model, diagnosis
    forecasts,          // forecasts, backcasts, seasonal resets, hand-over
    signal_extraction,  // the polynomials of the model and the call of SIGEX
    done,               // the series ends: control goes to the loop head
};

// Runs the stages from the transformation stage until the series ends.
void series_stages();

// Order limits and lengths, logarithms or levels of Z into ZT, the working
// series w of DIFFSERIES (differenced, centred with IMEAN 1) with DIFMEAN,
// VARZ, VARW, the autocorrelations RHO of w, the model record and, with
// INIT <= 0, the starting values. Leaves the counts of MODELSPEC and the
// degrees ARDEG, MADEG set.
Stage transformation_stage();

// Search parameters X from the coefficients, the estimate by SEARCH (or one
// CALCFX evaluation with INIT 2), CHMODEL at a unit root, RSE, VARA and DW,
// the listing of the estimates, the covariances in CORR and the roots of
// the regular polynomials. A model without series goes to the hand-over.
Stage estimation_stage();

// Statistics and tables of the residuals A, their autocorrelations with the
// Ljung-Box statistics, the check of a model from ZEVRO, AMI, the runs tests,
// the squared residuals and the compact diagnosis; during the seasonal trial
// only the trial step.
Stage residual_analysis();

// The smoother option, the forecasts (FC, FMEAN), the seasonal-sign resets
// and trial, and the backcasts of the reversed series (ZREV, FMEANB); a run
// with forecasts only (L >= 0) ends the series here.
Stage forecast_stage();

// ARR, MAR, SAR, SMA in input form, the end of the diversion of an
// approximated model, and SIGEX, whose result gives the next stage.
Stage signal_extraction_stage();

// Second step of the seasonal trial, run from the residual analysis while a
// trial model is being fitted: keeps the first model's residual variance and
// sets the second model, or, after the second model, chooses between them.
Stage seasonal_trial_step();

// The fix of an approximated model (0, D, 1)(0, 1, 1) (NOADMISS 2) whose MA
// parameters left the region where its decomposition is admissible: they
// are moved to its edge and held (INIT 2, PARFIXED 1), with the listing
// records that say so. Returns true when it fixed them.
bool fix_admissible_region();

// The residuals A(1 .. NRES) of DRIVER beyond SEK standard errors RSE, with
// the observation they fall on and its period and year: one record each in
// the full listing (OUT 1), a table in the compact one (OUT 2).
void list_large_residuals();

// Helpers shared by the stages.
// USRENTRY of one value.
void hand_over_value(double value, int code);
// NARP, NARMAP, NPAR of MODELSPEC and ARDEG, MADEG of SERIESINFO from the orders.
void set_model_counts();
// Ends a diversion of the listing: closes the scratch channel and points
// LISTUNIT to `back`.
void end_diversion(int channel, int back);
// The record and console line of a positive BPHI that ends the series:
// there is no seasonal component to extract.
void refuse_positive_bphi_model();
// (1, c(1) .. c(n)) of an internal-sign block c in input form.
void input_form_factor(common::VecRef<const double> c, int n, common::VecRef<double> poly);
// 1 at power 0 and the input-form coefficients of the seasonal block c at
// powers MQ, 2 MQ, .. (n of them), zeros between: n MQ + 1 coefficients.
void input_form_seasonal(common::VecRef<const double> c, int n, int MQ, common::VecRef<double> poly);

}  // namespace nerfa
