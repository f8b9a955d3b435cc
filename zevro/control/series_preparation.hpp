// What the driver does between the key checks and the modelling path: the
// short-series rules, the missing observations, the REG blocks, the calendar
// regressors and the model set-up of the series.
#pragma once

namespace zevro {

// The outcome of a stretch of the preparation of a series.
enum class Preparation {
    ready,          // go on with the next stage
    next_series,    // too many regression variables: the series gets no model
};

// The model dimensions and the short-series rules: while the series is not
// longer than the model needs, the model is simplified one pass at a time and
// each change is reported in the listing. A series too short for the model
// (0,D,0) without mean and regressors stops the program (plain stop).
void short_series_rules();

// The scan of the missing observations (NSKIP, NINIT, IMISSOBS, IMISSMAP,
// DRIVER.nmiss), the fixed regression coefficients of a negative IREG, and
// the table of the series as read.
void scan_missing_observations();

// The rules that turn missing observations into regressors (INTERP 2) and
// the restrictions of the skipping approach.
void rules_of_missing_treatment();

// The treatment of the missing observations (skipped by the filter, or
// replaced by their neighbours' mean and additive-outlier regressors) and the
// state dimension. next_series when the regressors would exceed 31 columns.
Preparation treat_missing_observations();

// The differencing polynomial, the mean column, the REG blocks, the calendar
// regressors, the model set-up and the printing of the model parameters.
Preparation set_up_model();

}  // namespace zevro
