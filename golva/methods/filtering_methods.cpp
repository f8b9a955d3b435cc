/*
 * Passes a series through unchanged, with or without a model; the parameters stay unnamed because
 * nothing reads them.
 */
#include "golva/methods/filtering_methods.hpp"

namespace golva {

void WKF(VecRef<const double>, VecRef<const double>, VecRef<const double>, int, int, VecRef<double>, int, double,
         int) {}

void WKFMOD(VecRef<const double>, VecRef<const double>, int&, int, VecRef<double>, int, double, int, int, int, int,
            int, int, int, int, VecRef<const double>, VecRef<const double>, VecRef<const double>,
            VecRef<const double>, int& flag) {
    // Overwrites whatever the caller's variable held before; nthe, also a reference, keeps its
    // value.
    flag = 0;
}



}  // namespace golva
