#include "zevro/modelling/modelling_paths.hpp"

namespace zevro {

// Stand-in until the skipping modelling path lands: the series gets no model.
void MISS(VecRef<double>, int&, double&, VecRef<double>, VecRef<double>, int&, double&, int&, int&, int&, int&,
          int&, int&, int&, double&, VecRef<double>, VecRef<double>, VecRef<double>, VecRef<double>, int&, int&,
          double&, int&, int&) {}

}  // namespace zevro
