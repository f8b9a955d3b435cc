// Rank and free regression variables of a matrix by reduction to echelon form.
#pragma once

namespace zevro {

// ESCAL: reduces rows 1 .. m, columns 1 .. n of WORKMAT to echelon form by
// Householder reflections, column by column, with a pivot row that advances
// only past pivot columns. A column whose sum of squares from the next pivot
// row down is at most 1e-25 is a free parameter (numerically a combination of
// the columns before it); any other column becomes a pivot column.
//   m      in   rows, 1 .. 689
//   n      in   columns, 1 .. 64; column c is regression variable c
//   rank   out  the number of pivot columns
//   print  in   1: at full listing (MODELDIMS.IOUT 1) write, for each free
//               column in column order, the free-layout record
//               "REGRESSION VARIABLE NUMBER " c " IS A FREE PARAMETER " to the
//               listing, then "MATRIX IN ECHELON FORM IS " and rows 1 .. rank
//               (n values each) to the console and then the listing
// On return each column's reduced element stands in its element row (the
// pivot row of a pivot column; the next pivot row of a free column, or the
// last pivot row for a free last column), with zeros below it; rows rank+1 to
// m are zero. OUTLWORK.WORK(1 .. n) holds the reduced elements.
void ESCAL(int m, int n, int& rank, int print);

}  // namespace zevro
