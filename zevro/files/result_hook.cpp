#include "zevro/files/result_hook.hpp"

namespace zevro {

// No consumer is connected: the hook returns at once.
void USRENTRY(common::VecRef<const double>, int, int, int) {}

void USRENTRY(common::VecRef<const int>, int, int, int) {}

}  // namespace zevro
