// ZEVRO's INPUT block: the 83 keys, their defaults, the reading, saving and
// restoring of a block (NMLST), and the per-series reset (INITVAL).
#pragma once

#include <string>

#include <array>
#include <cstdint>

#include "common/fixed.hpp"
#include "common/paramblock.hpp"
#include "zevro/blocks/run_state.hpp"

namespace zevro {

inline constexpr int kNumInputKeys = 83;
inline constexpr int kInputArraySize = 64;
inline constexpr int kSavedBlockUnit = 32;

// The key table in the order of the saved copy, pointing at the driver's key
// variables in k and at the members of the shared records.
std::array<common::KeyEntry, kNumInputKeys> input_key_table(InputKeys& k);

// NMLST: sets, reads, saves or restores the INPUT keys.
//   k       in/out  the driver's key variables (the other keys are members of the shared records)
//   NZ      in      observations of the series, for the defaults of VA and INT2
//   nsize   in      size of the array keys (64)
//   mode    in      0 defaults (every key but ITER); 1 read the next block from the input file
//                   (unit 5); 2 save every key on scratch unit 32; 4 restore the saved block;
//                   any other mode does nothing
//   status  out     0; in mode 1: under ITER 1, 1 for the end of the file; otherwise 2 for the
//                   end of the file or an unreadable block. No key changes unless the status is 0.
// An unreadable block under ITER 1, and a saved copy that cannot be read back,
// stop the run with a report on the console.
void NMLST(InputKeys& k, int NZ, int nsize, int mode, int& status);

// The record that says what made the last block read by NMLST unreadable:
// the key and the reason ("      KEY LAM: NOT A VALUE OF THE KEY'S TYPE "1E2""),
// or the reason alone when no key can be named (the end of the file).
std::string input_block_fault_record();

// INITVAL: resets the per-series cells before the block of a new series is
// read: members of MODELDIMS, ESTSWITCH, DIFFSPEC, OUTLIERS and FIXEDPARS and
// three cells of the driver's run state (DRIVER).
void INITVAL();

}  // namespace zevro
