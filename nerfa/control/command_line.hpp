// NERFA's command line.
#pragma once

#include "nerfa/blocks/run.hpp"
#include "nerfa/files/file_units.hpp"

namespace nerfa {

// GETCOMMLINE: reads the switches of common::command_args().
//   silent    out  1 when -s was given, else 0
//   onelist   out  1 when -OF was given, else 0
//   outdir    out  value of -o, default "output"
//   graphdir  out  value of -g, default "graph"
//   infile    out  value of -i, default "serie"
//   onefile   out  value of -OF; not set without it
//   table     out  1 when -t was given, else 0
// Each argument, cut or padded to 180 characters, is compared as a whole and
// case counting with -s, -t, -i, -o, -g and -OF; anything else is passed
// over. A switch with a value takes the next argument as it stands, even one
// that looks like a switch, and a blank value when it stands last.
void GETCOMMLINE(int& silent, int& onelist, Name& outdir, Name& graphdir, Name& infile, Name& onefile,
                 int& table);

}  // namespace nerfa
