// Services of the likelihood filters: the Cholesky factor of the state
// covariance, the determinant kept as mantissa and power of two, and the
// prediction variance of an aggregated observation.
#pragma once

namespace zevro {

// Results of CHOLES.
inline constexpr int kCholesOk = 0;            // P = L L' complete
inline constexpr int kCholesSingular = 1;      // complete, but the last pivot was 0: L(n,n) = 0
inline constexpr int kCholesFailed = 2;        // not positive definite: stopped, factor incomplete
inline constexpr int kCholesTooLarge = 3;      // n beyond the 64 the routine holds: nothing done

// CHOLES: in-place Cholesky factorisation P = L L' of the leading n x n block
// of the state covariance ARMAPOLY.COV (leading dimension 150).
//   n  in  order of the matrix, 1 .. 64
// Reads P from the upper triangle (diagonal included); leaves L in the lower
// triangle and L' in the strict upper triangle. A pivot t <= 0 writes
// "MATRIX U IS NOT POSITIVE DEFINITE" to the listing; then
//   - -1e-10 <= t <= -1e-20 (rounding of a semidefinite matrix): goes on
//     with |t|; the result is kCholesOk;
//   - t exactly 0 in the last column: L(n,n) = 0, the factor is completed and
//     copied; the result is kCholesSingular;
//   - any other: also "PROBLEMS IN CHOLES"; returns at once with columns
//     1 .. i-1 of L in the lower triangle, the rest as given, no copy into the
//     upper triangle; the result is kCholesFailed, and the caller must not use
//     the factor.
// n above 64 writes "CHECK MEMORY CONSTRAINTS " and the order, changes
// nothing and gives kCholesTooLarge.
[[nodiscard]] int CHOLES(int n);

// The upper triangular factor U, U'U = P, of the leading n x n block of the
// state covariance P in ARMAPOLY.COV (read from the upper triangle, diagonal
// included), formed so that it holds for a P that is singular or nearly so.
// The state covariance of a model with small moving-average coefficients has
// pivots of the order of the coefficients' powers (theta^(2k)), which are
// lost to rounding, so that CHOLES meets a pivot at or below zero and stops.
// Here the Cholesky factorisation takes the largest remaining diagonal
// element as its pivot and ends when that is within rounding of zero
// (n eps max P(i,i)): R'R = Pi' P Pi, R of k <= n rows, is exact to rounding,
// and Householder reflections bring R Pi' back to upper triangular form,
// U = Q'R Pi' with a non-negative diagonal (rows k+1 .. n of U are zero).
// Leaves U in the upper triangle and U' in the strict lower triangle, as
// CHOLES does.
//   n  in  order of the matrix, 1 .. 64
// Returns kCholesOk for full rank, kCholesSingular when U has zero rows,
// kCholesFailed when the part left after the stop is not zero to rounding
// (P is not semidefinite: "MATRIX U IS NOT POSITIVE DEFINITE" and
// "PROBLEMS IN CHOLES" in the listing, P partly overwritten), and
// kCholesTooLarge as CHOLES does (with its message).
[[nodiscard]] int semidefinite_factor(int n);

// UPDATE: multiplies the running product D * 2^E by F and renormalises it so
// that 1/16 <= |D| < 1 (E changes in steps of 4). The users start from
// D = 1, E = 0. A product that is 0 or not finite has no such form: D and E
// are then left unchanged and the result is false, which the caller treats as
// a failure of the pass (an inadmissible point). Otherwise true.
[[nodiscard]] bool UPDATE(double& D, double& E, double F);

// HTSIGH: the sum of the leading (e+1) x (e+1) block of ARMAPOLY.COV,
// e = NXSTATE of MODELDIMS (element (1,1) without aggregation): the
// prediction variance of an observation that is the sum of the first states.
double HTSIGH();

}  // namespace zevro
