#include "zevro/control/result_files.hpp"

namespace zevro {

// Stand-in until the hand-over file and the plot-data files land.
void ESFICH3(common::VecRef<double>, int, const common::Text<80>&, int) {}

// Stand-in until the run tables land.
void write_run_table_rows() {}

// Stand-in until the forecast-error report lands.
void TRERROR() {}

}  // namespace zevro
