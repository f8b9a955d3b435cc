#include "nerfa/analysis/forecast_correction.hpp"

#include <algorithm>

#include "nerfa/blocks/capacities.hpp"
#include "nerfa/blocks/run.hpp"

namespace nerfa {

namespace {

// The working copy W(-50 .. 50) of SMRFACT: W(i) = X(i) for i = 1 .. N and
// the pre-sample W(0), W(-1), ... = 1.
struct Window {
    double e[101] = {};
    double& operator()(int i) {
        FIXED_RANGE("smoothing window", i + 51, 101);
        return e[i + 50];
    }
};

}  // namespace

void SMRFACT(common::VecRef<double> X, int N, int S) {
    if (N < 1 || S < 1) return;
    Window W;
    Window Y;
    const int h = S % 2 == 1 ? (S - 1) / 2 : S / 2;
    for (int i = 1; i <= N; ++i) W(i) = X(i);
    for (int i = 0; i >= 1 - h; --i) W(i) = 1.0;
    // With N <= h the end windows would reach positions before the first:
    // only those that fall on 1 .. N are formed.
    const int kmax = std::min(h, N - 1);
    if (S % 2 == 1) {
        for (int k = 0; k <= kmax; ++k) {
            double sum = 0.0;
            for (int j = N; j >= N - 2 * k; --j) sum += W(j);
            Y(N - k) = sum * (1.0 / (2 * k + 1));
        }
        for (int i = N - h; i >= 1; --i) {
            double sum = 0.0;
            for (int j = i - h; j <= i + h; ++j) sum += W(j);
            Y(i) = sum * (1.0 / S);
        }
    } else {
        Y(N) = W(N);
        for (int k = 1; k <= kmax; ++k) {
            double sum = 0.0;
            for (int j = N - 1; j >= N - 2 * k + 1; --j) sum += W(j);
            Y(N - k) = (2.0 * sum + W(N) + W(N - 2 * k)) * (1.0 / (4 * k));
        }
        for (int i = N - h - 1; i >= 1; --i) {
            double sum = 0.0;
            for (int j = i - h + 1; j <= i + h - 1; ++j) sum += W(j);
            Y(i) = (2.0 * sum + W(i - h) + W(i + h)) * (1.0 / (2 * S));
        }
    }
    for (int i = 1; i <= N; ++i) X(i) = Y(i);
}

void form_forecast_correction(common::VecRef<const double> X, int NZ, int H, int MQ) {
    H = std::min(H, kSavedForecasts);
    for (int i = 1; i <= H; ++i) {
        const double f = X(NZ + i);
        FCSTCORR(i) = f != 0.0 ? APPROXSAVE.SAVEDFC(i) / f : 1.0;
    }
    SMRFACT(FCSTCORR, H, MQ);
}

}  // namespace nerfa
