#include "mikuv/smoothing.hpp"

#include <algorithm>

#include "mikuv/blocks/dating_state.hpp"

namespace mikuv {

void MOVAV(int N, SeriesIn X, SeriesOut Y, int b, int e) {
    for (int t = 1; t <= e; ++t) Y(t) = 0.0f;
    if (e < b) return;
    const int h = N / 2;
    // Window of the centre t: lo..hi, cut to b..e.
    int lo = b;
    int hi = std::min(e, b - h + N - 1);
    float s = 0.0f;
    for (int i = b; i <= hi; ++i) s += X(i);
    Y(b) = s / static_cast<float>(hi - lo + 1);
    for (int t = b + 1; t <= e; ++t) {
        // Y(t) = (1/|W|) sum of X over W = [max(b, t-h), min(e, t-h+N-1)]
        if (t - h + N - 1 <= e) s += X(++hi);
        if (t - h > b) s -= X(lo++);
        Y(t) = s / static_cast<float>(hi - lo + 1);
    }
}

void MOV3(int N, SeriesIn X, SeriesOut Y, int b, int e) {
    for (int t = 1; t <= e; ++t) Y(t) = 0.0f;
    const int h = N / 2;
    const int K = b + h;            // first centre with a full window
    const int E = e - (N - h) + 1;  // last one
    // S(t) is kept in Y and divided by N at the end.
    float s = 0.0f;
    for (int i = K - h; i <= K - h + N - 1; ++i) s += X(i);
    Y(K) = s;
    for (int t = K + 1; t <= E; ++t) {
        s += X(t - h + N - 1);
        s -= X(t - h - 1);
        Y(t) = s;
    }
    // Geometric ends: S(K - j) = S(K) / g^j, S(E + j) = S(E) * g'^j.
    const float g = (Y(K + 1) / Y(K) + Y(K + 2) / Y(K + 1)) / 2.0f;
    for (int t = K - 1; t >= 1 && t >= K - h; --t) Y(t) = Y(t + 1) / g;
    const float ge = (Y(E) / Y(E - 1) + Y(E - 1) / Y(E - 2)) / 2.0f;
    for (int t = E + 1; t <= e; ++t) Y(t) = Y(t - 1) * ge;
    const float fn = static_cast<float>(N);
    for (int t = 1; t <= e; ++t) Y(t) = Y(t) / fn;
}

void SPECV(SeriesIn X, SeriesOut Y, SeriesOut W) {
    static constexpr float kWeight[15] = {-3.0f, -6.0f, -5.0f, 3.0f,  21.0f, 46.0f, 67.0f, 74.0f,
                                          67.0f, 46.0f, 21.0f, 3.0f, -5.0f, -6.0f, -3.0f};
    const int n = DATINGSTATE.NOBS;
    const float head = (X(1) + X(2) + X(3) + X(4)) / 4.0f;
    const float tail = (X(n - 3) + X(n - 2) + X(n - 1) + X(n)) / 4.0f;
    for (int i = 1; i <= 7; ++i) W(i) = head;
    for (int i = 1; i <= n; ++i) W(i + 7) = X(i);
    for (int i = n + 8; i <= n + 14; ++i) W(i) = tail;
    for (int i = 1; i <= n; ++i) {
        float s = 0.0f;
        for (int k = 0; k < 15; ++k) s += kWeight[k] * W(i + k);
        Y(i) = s / 320.0f;
    }
}

void QTR(SeriesOut X) {
    const int groups = (DATINGSTATE.NOBS + 2) / 3;
    for (int g = 1; g <= groups; ++g) {
        const float m = (X(3 * g - 2) + X(3 * g - 1) + X(3 * g)) / 3.0f;
        X(3 * g - 2) = m;
        X(3 * g - 1) = m;
        X(3 * g) = m;
    }
}

}  // namespace mikuv
