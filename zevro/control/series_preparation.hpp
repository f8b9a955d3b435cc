// What the driver does between the key checks and the modelling path: the
// short-series rules, the missing observations, the REG blocks, the calendar
// regressors and the model set-up of the series.
#pragma once

namespace zevro {

// The outcome of the preparation of a series.
enum class Preparation {
    ready,          // the model is set up: go on to the modelling path
    next_series,    // too many regression variables: the series gets no model
    end_run,        // a key combination that cannot be mended: the run ends
};

// Short-series rules and the scan of the missing observations, up to the
// table of the series.
Preparation prepare_series();

// The treatment of the missing observations, the REG blocks, the calendar
// regressors, the model set-up and the printing of the model parameters.
Preparation set_up_model();

}  // namespace zevro
