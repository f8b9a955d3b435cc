#include "nerfa/files/result_hook.hpp"

namespace nerfa {

namespace {
// The indices of the last call, where a consumer would find them.
int last_first = 0;
int last_last = 0;
}  // namespace

void USRENTRY(common::VecRef<const double>, int first, int last, int) {
    last_first = first;
    last_last = last;
}

}  // namespace nerfa
