// A forecast window: 51 reals indexed -25 .. 25, whose slot i holds the value
// of a series at observation NZ + i (the slots above 0 are forecasts).
#pragma once

#include "common/fixed.hpp"

namespace nerfa {

inline constexpr int kWindowHalf = 25;

struct ForecastWindow {
    double e[2 * kWindowHalf + 1] = {};

    double& operator()(int i) {
        FIXED_RANGE("forecast window", i + kWindowHalf + 1, 2 * kWindowHalf + 1);
        return e[i + kWindowHalf];
    }
    double operator()(int i) const {
        FIXED_RANGE("forecast window", i + kWindowHalf + 1, 2 * kWindowHalf + 1);
        return e[i + kWindowHalf];
    }
};

}  // namespace nerfa
