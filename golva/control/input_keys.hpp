// GOLVA's INPUT block: the 31 keys, their defaults, and NMLST, which reads a
// block, saves the block of the first series and restores it for later ones.
#pragma once

#include <array>
#include <string>

#include "common/fixed.hpp"
#include "common/paramblock.hpp"
#include "common/text.hpp"

namespace golva {

inline constexpr int kNumInputKeys = 31;
inline constexpr int kKeyArraySize = 64;

// The keys, named as the block names them.
struct InputKeys {
    int LAM = 0;     // 0 logarithms, 1 levels (carried from block to block)
    int D = 0, BD = 0, P = 0, BP = 0, Q = 0, BQ = 0;  // orders of the series model
    int MQ = 0;      // observations per year of the model; period of the comb filter
    int DI = 0;      // order of the Butterworth or band-pass filter
    int FILTER = 0;  // 1 .. 11
    common::Vec<double, 2> DD;  // pass-band and stop-band tolerances
    double XC = 0;              // cut-off frequency (fraction of pi)
    common::Vec<double, kKeyArraySize> TH, BTH, PHI, BPHI;
    double LAMBDA = 0;
    double XP = 0, XP2 = 0, XS = 0;  // band edges
    double T1 = 0, TS = 0;           // airline trend-cycle filter
    int MS = 0;
    int ITER = 0;  // series and block layout of the input (carried)
    double CNOT = 0;
    int METHOD = 0, GRAPH = 0, MFREC = 0;
    common::Text<1> READ;
    common::Text<80> PATH;
    common::Text<10> COMP;
};

// The key table in the order of the saved copy, pointing into k.
std::array<common::KeyEntry, kNumInputKeys> input_key_table(InputKeys& k);

// NMLST: sets, reads, saves or restores the INPUT keys.
//   k       in/out  the driver's keys
//   NZ      in      not used
//   nsize   in      declared size of the coefficient arrays (64)
//   mode    in      0 defaults (LAM kept, ITER from the routine's copy); 1 read the next block
//                   from the input file; 2 save the keys on the scratch unit 32; 4 restore
//                   the saved block; any other mode does nothing
//   status  out     0; mode 1 under ITER 1 (the caller's value): 1 at the end of the file
//                   before a block; mode 1 under any other ITER: 2 for the end of the file or
//                   an unreadable block. No key changes unless the status is 0.
// Under ITER 1 a block that cannot be read, and in mode 4 a saved copy that
// cannot be read back, stop the run with a report on the console.
// The routine's copy of the keys lives for the run (see reset_input_keys).
void NMLST(InputKeys& k, int NZ, int nsize, int mode, int& status);

// The records that the last block read from the input file (mode 1) passed
// over before its mark, as a console text ("15 RECORDS BEFORE THE BLOCK INPUT
// WERE PASSED OVER, THE FIRST: " $INP""); empty when there were none. Every
// series of a file carries its block, so such records mean that a series
// whose own block is damaged has taken the next series' block.
std::string records_passed_over();

// The key and the value at fault in the last block that mode 1 could not
// read, as a console record after 6 blanks ("      KEY Q: NOT A VALUE OF THE
// KEY'S TYPE "X""); empty after a block read, before any block and after the
// end of the file.
std::string input_block_fault();

// Gives NMLST's copy of the keys its state at the start of the run (all zero).
void reset_input_keys();

}  // namespace golva
