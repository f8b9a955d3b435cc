// Changes of the model after its estimation: AR parameters fixed at a unit
// root become differences, a seasonal MA fixed at the bound cancels a
// seasonal difference; and the stored seasonal MA coefficient of an
// airline-type model as a polynomial in its regular MA coefficient.
#pragma once

#include "common/fixed.hpp"

namespace nerfa {

// CHMODEL: changes the orders when parameters the search fixed at a bound
// stand for roots of the differencing, writes the change lines on the
// listing and returns 1; otherwise returns 0 and changes nothing.
//   X                       in/out  search vector at the estimate; a regular AR
//                                   position that becomes a difference is removed
//   P, Q, BP, BQ, D, BD     in/out  the orders
//   MQ, UR, XL              in      period, and the values at which an AR and
//                                   an MA parameter are fixed
//   SEAS                    in      0: the seasonal rules first (seasonal MA at XL with
//                                   seasonal differencing; seasonal AR at UR without);
//                                   1: only the unit roots of the AR blocks
//   IMEAN                   out     1 after a seasonal rule
//   PHI                     out     the regular AR block, recomputed from X when
//                                   a regular root was removed and P > 0 remains
// Only a parameter fixed at +UR is a unit root; no regular root is removed
// with D = 2, no seasonal one with BD > 0.
int CHMODEL(common::VecRef<double> X, int& P, int& Q, int& BP, int& BQ, int& D, int& BD, int MQ, double UR,
            double XL, int SEAS, int& IMEAN, common::VecRef<double> PHI);

// POLYVAL: the seasonal MA coefficient (internal sign) that goes with the
// regular MA coefficient X of an airline-type model of period MQ (4 or 12;
// 0 for any other period), rounded to two decimals after adding 0.02. MODE is
// the number of regular differences (not 2); it does not change the value.
double POLYVAL(double X, int MQ, int MODE);

}  // namespace nerfa
