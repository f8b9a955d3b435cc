// stand-in: reports a failed pass.
#include "zevro/engine/kalman_filter_standin.hpp"

namespace zevro {

bool KALNOR(common::VecRef<const double>, common::VecRef<double>, common::VecRef<const double>,
            common::VecRef<double>, int&, int, int, int, double&, double, double&, double&,
            common::VecRef<const double>, double&) { return false; }

}  // namespace zevro
