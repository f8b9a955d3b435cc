#include "golva/control/model_import.hpp"

namespace golva {

void GETSTOUT(InputKeys&, const common::Text<80>&, int, common::VecRef<double>, int, int& status) { status = 0; }

void GETTROUT(InputKeys&, const common::Text<80>&, int, common::VecRef<double>, int, int& status) { status = 0; }

}  // namespace golva
