// The result files written after the modelling path of a series, the run
// tables and the forecast-error report.
#pragma once

#include "common/fixed.hpp"
#include "common/text.hpp"

namespace zevro {

// ESFICH3: writes the plot-data files of the series and its effects and,
// when the key NERFA asks for it, the series block of the hand-over file.
//   X (n) the parameter vector of the series; handover the hand-over file
//   name (-k) and handover_len its length.
void ESFICH3(common::VecRef<double> X, int n, const common::Text<80>& handover, int handover_len);

// The rows of the run tables (MATRIX.M, TABLE.ZVR, NUMRES1.ZVR, NUMRES2.ZVR,
// VARTABLE.ZVR) for the series just treated, written at the head of the loop.
void write_run_table_rows();

// TRERROR: the forecast-error report LIST.ZVR at the end of a KLUDAR run.
void TRERROR();

}  // namespace zevro
