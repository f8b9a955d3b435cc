// The per-series files: the listing OUTPUT\<name>.GLV and the data file
// GNUPLOT\<name>.DAT, named after the first word of the title (or "FILTER"
// and the block number when ITER is 1).
#pragma once

#include "common/text.hpp"

namespace golva {

// SEVFILES: derives the name, opens the listing (unit 7) and the data file
// (unit 8) for writing, and shortens the title.
//   ITER     in      1: the name is "FILTER" and the block counter; 2, 3: the title
//                    becomes the name; other values keep the title whole
//   title    in/out  the series title
//   outdir   in      the output folder, used up to noutdir characters
//   iblock   in      the block counter
// A name holding one of \ " / [ ] < > + ; , * ? : =, and a title without a
// word, stop the run with the title error and "PROGRAM ABORTED".
void SEVFILES(int ITER, common::Text<72>& title, const common::Text<80>& outdir, int noutdir, int iblock);

// OPCLO: closes the listing and the data file of the series or block.
void OPCLO();

}  // namespace golva
