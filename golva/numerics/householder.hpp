// Linear systems and least squares by Householder reflections.
//
// HOUS triangularises the m×n corner of A (m >= n) in place: A(k..m, k)
// holds the vector v_k of reflection k (H_k = I + v_k v_k' / e(k)), the
// strict upper triangle the off-diagonal part of R, d the diagonal of R.
// A square system takes n-1 reflections; its last pivot is what is left.
//   A      in/out  the matrix (leading dimension and declared columns in the view)
//   m, n   in      rows and columns of the problem
//   e, d   out     reflection scalings and diagonal of R (n elements)
//   flag   out     0 good; 1 a column whose largest entry is at most 1e-30
//                  (no reflection, e(k) = d(k) = 0), an entry of 1e30 or more
//                  (the scale on the console, "SCALE IN HOUSHOLDER: ", and an
//                  immediate return), or a square system whose last pivot is at
//                  most 1e-30 (d(n) = 0); 2 a square system whose last pivot
//                  is at most 1e-16
// SOLSAH applies the reflections to b (m elements) and solves R x = b in
// b(1..n) with BACKSUS. Neither looks at the flag: a zero pivot divides by
// zero, so callers act on the flag first.
#pragma once

#include "common/fixed.hpp"

namespace golva {

void HOUS(common::MatRef<double> A, int m, int n, common::VecRef<double> e, common::VecRef<double> d, int& flag);

void SOLSAH(common::MatRef<const double> A, int m, int n, common::VecRef<const double> e,
            common::VecRef<const double> d, common::VecRef<double> b);

void BACKSUS(common::MatRef<const double> A, int n, common::VecRef<const double> d, common::VecRef<double> b);

}  // namespace golva
