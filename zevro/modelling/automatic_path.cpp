#include "zevro/modelling/modelling_paths.hpp"

namespace zevro {

// Stand-in until the automatic modelling path lands: the series gets no model.
void NOMISS(VecRef<double>, double&, int&, int&, int&, double&, VecRef<double>, int, int, double&, int&, int&,
            int&, int&, int&, int&, double&, VecRef<double>, VecRef<double>, VecRef<double>, VecRef<double>,
            VecRef<double>, int&, double&, int&, int&, int&, int&) {}

}  // namespace zevro
