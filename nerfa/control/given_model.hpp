// The check of a model whose coefficients are given (INIT 2): coefficients
// that are taken as they stand must describe a model that the decomposition
// can take.
#pragma once

#include <string>

#include "common/fixed.hpp"

namespace nerfa {

// True when every inverse root x of the block 1 - c1 B - ... - cn B^n, the
// roots of x^n - c1 x^(n-1) - ... - cn, has modulus below R. Decided by the
// step-down (Schur-Cohn) recursion on the polynomial scaled to the circle of
// radius R, so that no root needs to be found. n = 0 is true.
bool inverse_roots_within(common::VecRef<const double> c, int n, double R);

// The first block of the model in MODELSPEC (internal form) that a given
// model cannot have: an AR block with an inverse root beyond the unit circle
// (an explosive model) or an MA block with one on or beyond it (a model that
// is not invertible). Blocks in the order PHI, BPHI, TH, BTH. Returns the name of the
// block ("PHI", "BPHI", "TH", "BTH"), empty when every block is sound.
std::string unsound_given_block();

// At the end of the block set-up: a model with given coefficients (INIT 2)
// whose blocks are not all sound is refused before anything is computed: the
// listing names the block, its coefficients (input form) and why, and the
// series is given up with the console line that names it.
void check_given_model();

}  // namespace nerfa
