// NERFA's INPUT block: its 58 keys with their defaults, and NMLST, the single
// entry through which the driver resets, reads, saves, discards and restores
// a block.
#pragma once

#include <string>

#include <array>

#include "common/f32.hpp"
#include "common/paramblock.hpp"
#include "nerfa/blocks/model.hpp"

namespace nerfa {

inline constexpr int kNumInputKeys = 58;

// The keys in the order of the block (also the order of the saved copy):
// type, name, default. The coefficient blocks PHI, TH, BPHI and BTH are in the
// input sign form here, as the block gives them.
#define NERFA_INPUT_KEYS(X)                                                                       \
    X(int, TYPE, 0) X(int, INIT, 0) X(int, LAM, 0) X(int, IMEAN, 1) X(int, P, 0) X(int, D, 1)      \
    X(int, Q, 1) X(int, BP, 0) X(int, BD, 1) X(int, BQ, 1) X(int, SQG, 1) X(int, MQ, 12)           \
    X(Coef3, PHI, {}) X(Coef3, TH, {}) X(Coef3, BPHI, {}) X(Coef3, BTH, {})                      \
    X(int, L, -1) X(double, SEK, 3.0) X(int, M, 36) X(int, IQM, 999) X(int, NDEC, 2)              \
    X(int, MAXIT, 20) X(double, EPSIV, 0.001) X(double, EPSPHI, 2.0) X(int, FH, 8)                \
    X(int, NOSERIE, 0) X(int, PG, 0) X(int, NDEC1, 3) X(int, NANNUA, 0) X(double, HS, 1.5)        \
    X(double, TA, 100.0) X(double, XL, common::f32(0.99)) X(double, UR, 1.0) X(int, OUT, 0)        \
    X(int, SEAS, 1) X(int, NOADMISS, 0) X(double, CRMEAN, 0.0) X(int, ITER, 0) X(int, BIAS, 1)    \
    X(int, ZEVRO, 999) X(int, MODEL, 0) X(int, NOUTR, 0) X(int, NOUIR, 0) X(int, NEAST, 0)         \
    X(int, NPATD, 0) X(int, NPAREG, 0) X(int, INTERP, 0) X(int, RSA, 0) X(int, QMAX, 50)           \
    X(double, RMOD, 0.5) X(double, MAXBIAS, 0.5) X(int, SMTR, 0) X(double, THTR, -0.4)             \
    X(int, HAR, 0) X(int, FORTR, 1) X(double, BLQT, 0.0) X(double, TMU, 0.0) X(int, CENTERIR, 0)

// The values of the 58 keys, each at its default.
struct InputKeys {
#define NERFA_KEY_MEMBER(type, name, def) type name = def;
    NERFA_INPUT_KEYS(NERFA_KEY_MEMBER)
#undef NERFA_KEY_MEMBER
};

// Where the 58 keys live: one pointer per key, to a member of a shared block
// or to a key cell of the driver.
struct KeyCells {
#define NERFA_KEY_CELL(type, name, def) type* name = nullptr;
    NERFA_INPUT_KEYS(NERFA_KEY_CELL)
#undef NERFA_KEY_CELL
};

// The key table of the block notation over the keys of k, in block order.
std::array<common::KeyEntry, kNumInputKeys> input_key_table(InputKeys& k);

// The cells of the run: MODELSPEC (TYPE, INIT, IMEAN, the orders and the
// coefficients), RUNKEYS (LAM, SQG, L, SEK, NDEC, EPSPHI, PG, NANNUA, OUT,
// NOADMISS, ITER, BIAS, RSA, RMOD, MAXBIAS, HAR, FORTR), SERIESINFO (MQ, M,
// ZEVRO and the five effect keys), DIFFSERIES (XL) and the driver (IQM,
// MAXIT, EPSIV, FH, NOSERIE, NDEC1, HS, TA, UR, SEAS, CRMEAN, MODEL, INTERP,
// QMAX, SMTR, THTR, BLQT, TMU, CENTERIR).
KeyCells run_key_cells();

// Cells over the members of one InputKeys value (for tests and callers that
// keep the keys together).
KeyCells key_cells_of(InputKeys& k);

// SETDEFAULT: gives every cell its default; ITER keeps 1 and 3 and becomes 0
// otherwise.
void SETDEFAULT(const KeyCells& cells);

// NMLST: resets, reads, saves or restores the 58 keys.
//   cells   in/out  where the keys live
//   mode    in      0 defaults (SETDEFAULT); 1 read the next INPUT block from
//                   the input file (unit 5); 2 save the keys as one block on a
//                   new scratch file on unit 32, which stays open; 3 close unit 32;
//                   4 restore every key (ITER included) from the saved block
//   status  out     0; 1 in mode 1 at the end of the file or for a block that
//                   cannot be read, and for any mode other than 0 to 4
// A failed read changes no key: a block is taken whole or not at all.
void NMLST(const KeyCells& cells, int mode, int& status);

// With ITER 2 the first block read is kept (NMLST mode 2) for the series that
// follow without one; once kept (SAVEDBLOCK of DRIVER) nothing is done.
void keep_block_for_later_series();

// What made the last INPUT block that NMLST mode 1 read unreadable: the key
// and the reason ("KEY PHI(4): ELEMENT NUMBER OUT OF RANGE"), the reason
// alone when no key can be named; empty when that block was read.
std::string input_block_fault();

}  // namespace nerfa
