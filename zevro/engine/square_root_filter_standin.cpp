// stand-in: reports a failed pass.
#include "zevro/engine/square_root_filter_standin.hpp"

namespace zevro {

// Returns false at once for every input, leaving outputs such as F, FACT, nmiss and the
// innovations exactly as passed.
bool FILRAC(common::VecRef<const double>, common::VecRef<double>, common::VecRef<const double>,
            common::VecRef<double>, common::VecRef<double>, int&, int, int, int, double&, double, double&,
            double&, common::VecRef<const double>, double&) { return false; }

}  // namespace zevro
