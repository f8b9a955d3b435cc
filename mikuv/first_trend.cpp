#include "mikuv/first_trend.hpp"

#include <cmath>

#include "common/record.hpp"
#include "mikuv/blocks/dating_state.hpp"
#include "mikuv/run_files.hpp"
#include "mikuv/smoothing.hpp"
#include "mikuv/tables.hpp"

namespace mikuv {

namespace {

// Mean of X(i..j), summed from i upwards.
float mean_of(SeriesIn X, int i, int j) {
    float s = 0.0f;
    for (int k = i; k <= j; ++k) s += X(k);
    return s / static_cast<float>(j - i + 1);
}

// Mean and population standard deviation of X(1..n), in single precision.
// Where a sum overflows it (a value many orders above the rest of the
// series, or a deviation from a trend whose extrapolated ends have run
// away) both are formed again in double precision, so that the listing
// shows the values rather than an overflow.
void mean_and_deviation(SeriesIn X, int n, double& mean, double& sd) {
    const float m = mean_of(X, 1, n);
    float s = 0.0f;
    for (int k = 1; k <= n; ++k) s += (X(k) - m) * (X(k) - m);
    mean = m;
    sd = std::sqrt(s / static_cast<float>(n));
    if (std::isfinite(mean) && std::isfinite(sd)) return;
    double dm = 0.0;
    for (int k = 1; k <= n; ++k) dm += X(k);
    dm /= n;
    double ds = 0.0;
    for (int k = 1; k <= n; ++k) ds += (X(k) - dm) * (X(k) - dm);
    mean = dm;
    sd = std::sqrt(ds / n);
}

}  // namespace

void NEWSUB(int& status) {
    DatingState& st = DATINGSTATE;
    static Series TREND1;
    static Series average;
    static Series D;

    status = 0;
    TITPR(1);
    if (st.PERIOD == 2) {
        const int q = st.NOBS;
        for (int k = q; k >= 1; --k) {
            const float x = st.XDATA(k);
            st.XDATA(3 * k - 2) = x;
            st.XDATA(3 * k - 1) = x;
            st.XDATA(3 * k) = x;
        }
        st.NOBS = 3 * q;
        QTR(st.XDATA);
    }
    TABWR(st.XDATA, 1);

    const int n = st.NOBS;
    if (st.DETRENDING == 1) {
        for (int i = 1; i <= n; ++i) st.XDEV(i) = st.XDATA(i);
        if (st.PRINTOPT >= 1) BAR(TREND1, 1);
        return;
    }

    const int L = st.MALEN;
    const int h = (L + 1) / 2 - 1;
    if (L + 24 > n) {
        common::Record r;
        put(r.A("0 ERROR: NUMBER OF DATA TOO SMALL ").I(5, n).I(5, L + 24)
                .A(" ARE NECESSARY.  JUMP TO THE NEXT SERIES OR EXIT"));
        status = 2;
        return;
    }

    // Monthly growth rates from the means of the first and last two windows
    // 24 months apart: gB = (ln B - ln A)/24, gE = (ln Z - ln Y)/24.
    const float A = mean_of(st.XDATA, 1, L);
    const float B = mean_of(st.XDATA, 25, L + 24);
    const float Z = mean_of(st.XDATA, n - L + 1, n);
    const float Y = mean_of(st.XDATA, n - L - 23, n - 24);
    const float gB = (std::log(B) - std::log(A)) / 24.0f;
    const float gE = (std::log(Z) - std::log(Y)) / 24.0f;

    // Ends: T(h+1-k) = A (1 - gB)^k and T(n-h+i) = Z (1 + gE)^i, built step by step.
    float e = A - A * gB;
    for (int k = 1; k <= h; ++k) {
        TREND1(h + 1 - k) = e;
        e = e - gB * e;
    }
    float g = Z + Z * gE;
    for (int i = 1; i <= h; ++i) {
        TREND1(n - h + i) = g;
        g = g + gE * g;
    }
    MOVAV(L, st.XDATA, average, st.NSTART, n);
    for (int k = h + 1; k <= n - h; ++k) TREND1(k) = average(k);

    // The trend of a positive series is positive, unless single precision
    // fails it: the running sums of the moving average lose the small values
    // of a window once a value of a far larger order has passed through it,
    // and growth rates beyond 1 per month turn the extrapolated ends. A
    // ratio to such a trend means nothing (and is infinite where the trend
    // is 0): the series is dropped.
    for (int k = 1; k <= n; ++k) {
        if (!std::isfinite(TREND1(k)) || (st.DEVIATION == 0 && !(TREND1(k) > 0.0f))) {
            status = 3;
            return;
        }
    }

    for (int i = 1; i <= n; ++i)
        D(i) = st.DEVIATION == 0 ? 100.0f * st.XDATA(i) / TREND1(i) : st.XDATA(i) - TREND1(i);

    if (st.PERIOD == 2) QTR(TREND1);
    if (st.PRINTOPT >= 2) TABWR(TREND1, 11);
    if (st.PERIOD == 2) QTR(D);
    if (st.PRINTOPT >= 1) TABWR(D, st.DEVIATION == 1 ? 13 : 12);

    common::Record r;
    if (st.PRINTOPT >= 3) {
        put(r.X(2).A("MOVING AVERAGES FOR GROWTH RATE CALCULATIONS"));
        empty_lines(3);
        r.clear();
        put(r.X(5).A("A=").A(fixed_field(9, 2, A)).X(5).A("B=").A(fixed_field(9, 2, B)).X(5).A("Y=")
                .A(fixed_field(9, 2, Y)).X(5).A("Z=").A(fixed_field(9, 2, Z)));
        empty_lines(2);
        r.clear();
        put(r.X(5).A("GROWTH RATE BEGINNING").X(20).A("GROWTH RATE END"));
        empty_lines(2);
        r.clear();
        put(r.X(8).A("(LN B - LN A)/2N").X(21).A("(LN Z - LN Y)/2N"));
        empty_lines(1);
        r.clear();
        put(r.X(9).A(fixed_field(9, 6, gB)).X(29).A(fixed_field(9, 6, gE)));
        empty_lines(3);
        r.clear();
        put(r.X(2).A("N =").I(3, 12));
        empty_lines(1);
        r.clear();
        put(r.X(6).A("EXTRAPOLATED MOVING AVERAGES"));
        empty_lines(1);
        r.clear();
        put(r.X(10).A("BEGINNING").X(22).A("END"));
        empty_lines(2);
        for (int k = 1; k <= h; ++k) {
            r.clear();
            put(r.I(3, k).X(7).A(fixed_field(7, 0, TREND1(k))).X(23).A(fixed_field(7, 0, TREND1(n - h + k))));
        }
    }
    if (st.PRINTOPT >= 1) {
        double mx = 0, sx = 0, md = 0, sd = 0;
        mean_and_deviation(st.XDATA, n, mx, sx);
        mean_and_deviation(D, n, md, sd);
        empty_lines(5);
        r.clear();
        put(r.X(28).A("MEAN").X(8).A("STANDARD DEVIATION"));
        empty_lines(2);
        empty_lines(1);
        r.clear();
        r.X(10).A("S.A. DATA ").X(5);
        put_fixed(r, 11, 4, mx);
        put_fixed(r.X(5), 11, 4, sx);
        put(r);
        empty_lines(3);
        r.clear();
        r.X(10).A("RATIO DATA ").X(4);
        put_fixed(r, 11, 4, md);
        put_fixed(r.X(5), 11, 4, sd);
        put(r);
        empty_lines(2);
    }
    for (int i = 1; i <= n; ++i) st.XDEV(i) = D(i);
    if (st.PRINTOPT >= 3) BAR(TREND1, 1);
}

}  // namespace mikuv
