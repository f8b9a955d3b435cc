#include "zevro/modelling/modelling_paths.hpp"

namespace zevro {

// Stand-in until the skipping modelling path lands: the series gets no model.
void MISS(VecRef<double>, int&, int&, VecRef<double>, VecRef<double>, int&, double&, int&, int&, int&, int&, int&,
          int&, int&, int&, VecRef<double>, VecRef<double>, VecRef<double>, VecRef<double>, int&, int&, double&, int&,
          int&) {}

// Stand-in until the automatic modelling path lands: the series gets no model.
void NOMISS(VecRef<double>, double&, int&, int&, int&, int&, VecRef<double>, int, int, double&, int&, int&, int&,
            int&, int&, int&, int&, VecRef<double>, VecRef<double>, VecRef<double>, VecRef<double>, VecRef<double>,
            int&, double&, int&, int&, int&, int&) {}

}  // namespace zevro
