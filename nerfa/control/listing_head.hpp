// The name of a series' listing and the first records written to it.
#pragma once

#include "common/text.hpp"
#include "nerfa/blocks/capacities.hpp"
#include "nerfa/files/file_units.hpp"

namespace nerfa {

using Title = common::Text<kTitleLen>;

// The characters that a title word naming a listing must not hold, in the
// order in which they are tested.
inline constexpr std::string_view kRejectedNameChars = "=:?*,;+><][/\"\\";

// OPENFILE: names and opens the listing of a series or block on unit 16, and
// TABLE.NRF on unit 36 when asked.
//   ITER     in      1: the listing and the title are "MODEL" and the block
//                    number; 2 or 3: the first word of the title, at most 8
//                    characters, and the title becomes that word; any other
//                    value: the first word names the listing and the title
//                    stays (with NOSERIE 1 the title first becomes "NOSERIE");
//                    TABLE.NRF is opened only here, with the table flag
//   title    in/out  the series title
//   work     -       an 80-character work field
//   onelist  in      1 with -OF: one listing for the run, named by onefile
//   out      in      the internal OUT word: 3 sends the listing to a scratch file
//   banner   in      the single listing is already open (nothing is opened)
//   outdir   in      the output folder
//   onefile  in/out  the -OF name; when blank in a one-listing run (the key
//                    OUT 2 asked for one listing) it becomes the first
//                    series' listing word, so that the listing and CMPFILE
//                    get a name
//   noserie, table, blockno  in
// A title word that holds a rejected character stops the run with a console
// message and "PROGRAM ABORTED". A listing or TABLE.NRF that cannot be opened
// gets a console warning.
void OPENFILE(int ITER, Title& title, Title& work, int onelist, int out, bool banner, const Name& outdir,
              Name& onefile, int noserie, int table, int blockno);

// PROUT1: the first records of the listing on the current listing unit: with
// the internal OUT 2 the compact header (title, frequency, observations,
// start, pre-adjustment, decomposition and estimation, model); otherwise the
// title record and the pre-adjustment record. zvflag is 1 when the series was
// pre-adjusted by ZEVRO.
void PROUT1(int MQ, int LAM, int TYPE, int onelist, int NZ, const Title& title, int ZEVRO, int INTERP, int INIT,
            int P, int D, int Q, int BD, int BP, int BQ, int out, int per0, int year0, int zvflag);

}  // namespace nerfa
