// Householder least squares on the shared work matrix: the triangular
// factorisation of a system held in WORKMAT (HOUS), the solution for a
// right-hand side (SOLSAH), and the cross product of the Jacobian that the
// Gauss-Marquardt search leaves in WORKMAT (MULAAT).
//
// Where the factorisation is kept:
//   - R, upper triangular n x n, packed in OUTLWORK.WORK: R(i,i) at position i;
//     R(i,i+d) (d = 1 .. n-1) at position i + d*n - d*(d-1)/2, that is the
//     first superdiagonal in positions n+1 .. 2n-1, then the second, and
//     R(1,n) last at n(n+1)/2 (at most 2080 for 64 columns);
//   - reflection j is H_j = I + beta_j v_j v_j' on rows j .. min(j+K, m):
//     beta_j in TVALUES(j), v_j in column j of WORKMAT from the diagonal down
//     (after a mode-0 call). Whatever TVALUES held before is lost.
#pragma once

#include "common/fixed.hpp"

namespace zevro {

// HOUS: Householder triangularisation of rows 1 .. m, columns 1 .. n of
// WORKMAT (leading dimension 689).
//   m     in      rows, 1 .. 689
//   n     in      columns, 1 .. 64, n <= m
//   mode  in      0 factorise only; any other value also builds the first n
//                 columns of Q in WORKMAT (so that A = Q R), for SOLSAH
//   band  in/out  in: K, the rows below the diagonal in which a column may be
//                 nonzero (m or more for a full matrix); step j treats rows
//                 j .. min(j+K, m). out: 0, or 1 when a column was negligible
//                 (largest modulus <= 1e-30: R(j,j) = beta_j = 0, the column
//                 is skipped), a column too large (>= 1e30: the listing record
//                 "SCALE IN HOUSHOLDER: " with the value, or with the words
//                 "NOT FINITE" for a column that has overflowed, and an
//                 immediate return), or, in mode 1 with m = n, |R(n,n)| <= 1e-30 (R(n,n)
//                 then set to 0).
// A square system reflects only its first n-1 columns. The columns are not
// rescaled; the largest modulus serves only the two tests.
void HOUS(int m, int n, int mode, int& band);

// The column scale from which HOUS gives up ("SCALE IN HOUSHOLDER: ").
inline constexpr double kHousScaleLimit = 1e30;

// The rank test of a least-squares design after HOUS on n columns, read from
// the packed factor R in OUTLWORK.WORK. Pivot R(j,j) is the norm of what is
// left of column j once its projection on columns 1 .. j-1 is taken away;
// against the norm of column j itself (the norm of column j of R, which the
// reflections preserve) it is the sine of the angle between the column and
// their span. The pivot is negligible when that ratio is at most
// kRankTolerance: column j lies in the span of the columns before it (to
// rounding) and the design is not of full column rank. A ratio within one
// column does not depend on the units of any column, so a regressor measured
// in units far from the others is judged as in units of 1. A column that
// vanishes (norm 0) and a pivot that is not a number are negligible.
//   j  in  the column, 1 .. n
//   n  in  the columns of the factor, 1 .. 64
inline constexpr double kRankTolerance = 1e-10;
bool negligible_pivot(int j, int n);

// Position of R(i, j), i <= j, in the packed triangle of an n-column factor.
inline int packed_position(int i, int j, int n) {
    const int d = j - i;
    return i + d * n - d * (d - 1) / 2;
}

// R(i, j), i <= j, of the packed n-column factor in OUTLWORK.WORK.
double factor_entry(int i, int j, int n);

// True when no pivot of the packed n-column factor is negligible against its
// column (negligible_pivot): the design is of full column rank.
bool full_column_rank(int n);

// The norm of column j of the packed n-column factor R in OUTLWORK.WORK
// (the norm of column j of the matrix that HOUS factorised), formed without
// overflow for columns in large units.
double factor_column_norm(int j, int n);

// SOLSAH: after HOUS in mode 1 on n columns, replaces b(1 .. n) by the least-
// squares solution of A x = b; b(n+1 .. m) are unchanged. m may be smaller
// than the rows factorised: b is then taken as 0 beyond row m. The diagonal of
// R is used as it stands, without a test. WORKMAT and OUTLWORK are not
// changed, so several right-hand sides can follow one factorisation.
void SOLSAH(int m, int n, common::VecRef<double> b);

// MULAAT: the K x K cross product J'J of the Jacobian of the search in
// WORKMAT, written into WORKMAT rows and columns 1 .. K (both triangles).
// The Jacobian rows are s+2 .. s+1+L and its columns c0 .. c0+K-1, with
// s = NSTATE, L = NZEFF - NSKIP - ICONCE (less NARDEG when IFILT is 4),
// c0 = max(NPARM, ICONCE + 1) + 1 and K = NPARM - NFIXED. Nothing is written
// when K <= 0.
void MULAAT();

}  // namespace zevro
