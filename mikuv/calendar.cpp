/*
 * Converts observation indices on the monthly grid to calendar positions, counting from January of
 * FYEAR, and measures text up to its last non-blank character.
 */
#include "mikuv/calendar.hpp"

#include "common/text.hpp"
#include "mikuv/blocks/dating_state.hpp"

namespace mikuv {

void CONVR(int i, int& year, int& period) {
    const int q = i / 12;
    const int m = i - 12 * q;
    year = q + DATINGSTATE.FYEAR;
    period = m;
    // December divides evenly: i = 24 gives q = 2 and m = 0, which becomes month 12 of FYEAR + 1.
    if (m == 0) {
        year -= 1;
        period = 12;
    }
    // Months 1-3 give quarter 1, ..., 10-12 quarter 4.
    if (DATINGSTATE.PERIOD == 2) period = static_cast<int>(static_cast<float>(period) / 3.3f + 1.0f);
}

int ISTRLEN(std::string_view text, int n) { return common::last_nonblank(text, n); }

}  // namespace mikuv
