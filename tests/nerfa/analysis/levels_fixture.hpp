// Fixtures of the forecast and levels tests: standard errors in the layout
// that the forecast stages read, with values that tell each array and period
// apart.
#pragma once

#include "common/fixed.hpp"
#include "nerfa/analysis/component_errors.hpp"

namespace nerfa_test {

// Period k of array c (0 seT, 1 rT, 2 seA, 3 rA, 4 seS, 5 rS, 6 seP, 7 rP)
// holds 0.01 (c + 1) + 0.001 k; sx(i) = 0.05 + 0.002 i.
struct LevelErrors {
    common::Vec<double, 49> seT, rT, seA, rA, seS, rS, seP, rP;
    common::Vec<double, 24> sx;
    LevelErrors() {
        common::Vec<double, 49>* all[] = {&seT, &rT, &seA, &rA, &seS, &rS, &seP, &rP};
        for (int c = 0; c < 8; ++c)
            for (int k = -24; k <= 24; ++k) (*all[c])(k + 25) = value(c, k);
        for (int i = 1; i <= 24; ++i) sx(i) = 0.05 + 0.002 * i;
    }
    static double value(int c, int k) { return 0.01 * (c + 1) + 0.001 * k; }
    nerfa::ComponentErrors view() const { return {{seT}, {rT}, {seA}, {rA}, {seS}, {rS}, {seP}, {rP}, sx}; }
};

}  // namespace nerfa_test
