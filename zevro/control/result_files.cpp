#include "zevro/control/result_files.hpp"

namespace zevro {

// Stand-in until the hand-over file and the plot-data files land.
void ESFICH3(common::VecRef<double>, int, const common::Text<80>&, int) {}

}  // namespace zevro
