// Turning an estimated autoregressive root near one into a further
// difference while a search is under way.
#pragma once

#include "common/fixed.hpp"

namespace zevro {

// RFIX: tests the regular AR block (offset 0, P values) and then the seasonal
// AR block (where it stands after the regular test, BP values) of x for real
// positive inverse roots of modulus at least UBP of AUTOSET (ROOTPR: imaginary
// part at most 0.05 in modulus). For the regular block with D below 2 it adds
// one regular difference (D, NDEG + 1; P, NPBP, NARDEG, NPARM - 1); for the
// seasonal block with BD 0 or less one seasonal difference (BD, NDEG + MQ;
// BP, NPBP, NPARM - 1, NARDEG - MQ). So D reaches 2 at most and BD 1, by one
// step per call.
//   x        in/out  the parameter vector of the search (layout in
//                    zevro/blocks/model.hpp)
//   changed  out     0 when nothing changed, else the differences added (1, 2)
// Each added difference removes the last coefficient of its AR block from x,
// and with it its fixed value and flag (FIXEDPARS.XFIX, IFIX): every later
// entry moves down one position, so the vector, the values and the flags keep
// the layout of the new orders; the remaining coefficients of the changed
// block lose their fixed flags, NFIXREG (NFIXSEAS) becomes 0, and NFIXED is
// the number of flags still set among positions 1 .. NPARM.
// After a change, with the full set of regression columns of REGMAT in force
// for the time of the update (IMEAN := OUTLIERS.IMEANOUT, IREG := NREGBEFORE
// + NOUTL, NREGCOL := IMEAN + IREG; restored afterwards, less the dropped
// outliers): NZEFF := NZ; the mean column by GENMED when IMEAN is 1; when
// OUTLOPTS.INT1 is at most the new degree, every innovational outlier at an
// observation inside the new initial span leaves the outlier list (listing:
// "OUTLIER ", the observation, the type, " OMITTED"); the list and the REGMAT
// columns of the later outliers (rows 1 .. NZ + NPREDOUT) move up. Dropped
// outliers lower NOUTL, NIO and IREG, and ICONCE when it is above 0 (the
// search's saved regression count in SERIESID as well); with ICONCE 0 their
// coefficients leave x and NPARM. Then, without extra states, DIFRES with mode
// 1 re-differences the series and writes new initial regression estimates
// into x after the ARMA block; finally NRDIM := max(NDEG + NARDEG, NMADEG + 1)
// and FIUNI rebuilds the differencing polynomial.
// At full listing each change writes an empty record and " UNIT ROOT IN
// REGULAR AR PART: ", " D CHANGED TO " with D (I5), " P CHANGED TO " with P
// (I5), or the same for " SEASONAL AR PART: ", " BD ", " BP ".
void RFIX(common::VecRef<double> x, int& changed);

// After RFIX changed the model on a trial copy of the parameter vector,
// brings the caller's vector x to the new layout: the positions that RFIX
// removed from the trial vector are removed from x in the same order, and the
// regression coefficients that it re-estimated are taken from the trial
// vector: positions NARMA+1 .. NARMA+ICONCE when ICONCE is above 0, else
// NARMA+1 .. NARMA+NREGCOL, with the counts as RFIX left them. The ARMA
// coefficients keep the values of x.
void carry_over_fixed_model(common::VecRef<double> x, common::VecRef<const double> trial);

}  // namespace zevro
