#include "mikuv/smoothing_step.hpp"

#include <cmath>
#include <limits>

#include "common/record.hpp"
#include "mikuv/blocks/dating_state.hpp"
#include "mikuv/calendar.hpp"
#include "mikuv/run_files.hpp"
#include "mikuv/smoothing.hpp"
#include "mikuv/tables.hpp"

namespace mikuv {

namespace {

// The adjusted span ratio: r - 1 for a ratio not above 1; a ratio above 1
// ranks below all of those, the smaller the better (1 - r - 50).
float adjusted_ratio(float r) { return r <= 1.0f ? r - 1.0f : 1.0f - r - 50.0f; }

}  // namespace

int span_from_ratios(const float r[8]) {
    if (r[7] > 1.0f) return 6;
    int best = 1;
    float qbest = 0.0f;
    for (int k = 1; k <= 5; ++k) {
        const float q = adjusted_ratio(r[k - 1]);
        if (k == 1 || q > qbest) {
            best = k;
            qbest = q;
        }
    }
    return best;
}

void span_ratios(common::VecRef<float> R, float r[8]) {
    const DatingState& st = DATINGSTATE;
    const int n = st.NOBS;
    // The irregular is not defined where the Spencer curve is 0 (a flat
    // difference from the trend): R is 0 there, and pairs that touch such a
    // point are left out of both sums.
    for (int i = 1; i <= n; ++i) R(i) = st.XSMOOTH(i) != 0.0f ? st.XDEV(i) / st.XSMOOTH(i) * 100.0f : 0.0f;
    for (int k = 1; k <= 8; ++k) {
        float a = 0.0f, b = 0.0f;
        for (int j = 1; j <= n - k; ++j) {
            if (st.XSMOOTH(j) == 0.0f || st.XSMOOTH(j + k) == 0.0f) continue;
            if (R(j) != 0.0f) a += std::fabs(R(j + k) / R(j) - 1.0f) * 100.0f;
            b += std::fabs(st.XSMOOTH(j + k) / st.XSMOOTH(j) - 1.0f) * 100.0f;
        }
        // A Spencer curve without change: an irregular that changes
        // dominates it without bound (span 6); with neither changing the
        // ratio counts as 1.
        if (b > 0.0f)
            r[k - 1] = a / b;
        else
            r[k - 1] = a > 0.0f ? std::numeric_limits<float>::infinity() : 1.0f;
    }
}

void smoothing_step(int& STAGEWORD) {
    DatingState& st = DATINGSTATE;
    static Series R;  // work table; also the Spencer work area
    const int n = st.NOBS;

    SPECV(st.XDEV, st.XSMOOTH, R);

    if (st.SPAN == 0) {
        float r[8];
        span_ratios(R, r);
        for (int k = 1; k <= 8; ++k) {
            st.XWORK(k) = r[k - 1];
            st.XWORK(100 + k) = adjusted_ratio(r[k - 1]);
        }
        st.SPAN = span_from_ratios(r);
    }

    if (st.PERIOD == 2) QTR(st.XSMOOTH);
    if (st.PRINTOPT > 1) TABWR(st.XSMOOTH, 2);
    if (st.SPAN < 3) st.SPAN = 3;

    // Band of the ratios d to the Spencer curve: MEAN +- SIGBAND * STD. A
    // ratio is defined only where the Spencer curve is not 0; the others are
    // left out of MEAN and STD and are never extreme. With no ratio defined
    // (a flat deviation whose Spencer curve is 0 throughout) there is no
    // band, and so no extreme value.
    const bool plain_ratio = st.DEVIATION != 0 || st.DETRENDING != 0;
    float sum = 0.0f, sum2 = 0.0f;
    int defined = 0;
    for (int i = 1; i <= n; ++i) {
        float d = 0.0f;
        if (st.XSMOOTH(i) != 0.0f) {
            d = st.XDEV(i) / st.XSMOOTH(i) * 100.0f;
            if (plain_ratio) d = d / 100.0f;
            sum += d;
            sum2 += d * d;
            ++defined;
        }
        st.XSPENB(i) = d;
    }
    const float mean = defined > 0 ? sum / static_cast<float>(defined) : 0.0f;
    const float var = defined > 0 ? sum2 / static_cast<float>(defined) - mean * mean : 0.0f;
    const float sd = var > 0.0f ? std::sqrt(var) : 0.0f;
    const float low = mean - st.SIGBAND * sd;
    const float high = mean + st.SIGBAND * sd;

    common::Record r;
    if (st.PRINTOPT > 1) {
        empty_lines(2);
        if (defined > 0)
            put(r.X(5).A("MEAN OF RATIOS TO SPENCER CURVE=").A(fixed_field(9, 2, mean)).X(5).A("STD.DEV. = ")
                    .A(fixed_field(10, 3, sd)));
        else
            put(r.X(5).A("MEAN OF RATIOS TO SPENCER CURVE= NOT DEFINED").X(5).A("STD.DEV. = NOT DEFINED")
                    .A("  (THE SPENCER CURVE IS 0 AT EVERY OBSERVATION)"));
        empty_lines(1);
        r.clear();
        put(r.X(5).A("EXTREME OBSERVATIONS AND THEIR SUBSTITUTES"));
    }

    // The end points are never extreme; an extreme value is replaced by the
    // Spencer curve.
    bool any_extreme = false;
    for (int i = 2; i <= n - 1; ++i) {
        const float d = st.XSPENB(i);
        if (st.XSMOOTH(i) != 0.0f && (d < low || d > high)) {
            any_extreme = true;
            st.XSPENB(i) = st.XSMOOTH(i);
            if (st.PRINTOPT > 1) {
                int year = 0, period = 0;
                CONVR(i, year, period);
                r.clear();
                put(r.I(5, i).I(6, year).I(6, period).A(fixed_field(10, 2, st.XDEV(i)))
                        .A(fixed_field(10, 2, st.XSMOOTH(i))));
            }
        } else {
            st.XSPENB(i) = st.XDEV(i);
        }
    }
    st.XSPENB(1) = st.XDEV(1);
    st.XSPENB(n) = st.XDEV(n);

    if (any_extreme) {
        MOVAV(12, st.XSPENB, st.XSMOOTH, st.NSTART, n);
        SPECV(st.XSPENB, st.XWORK, R);
        for (int i = 1; i <= n; ++i) st.XSPENB(i) = st.XWORK(i);
    } else {
        if (st.PRINTOPT > 1) {
            empty_lines(3);
            r.clear();
            put(r.X(5).A(" NO EXTREME VALUES BEYOND").F(4, 1, st.SIGBAND).A("  SIGMA"));
        }
        for (int i = 1; i <= n; ++i) st.XSPENB(i) = st.XSMOOTH(i);
        MOVAV(12, st.XDEV, st.XSMOOTH, st.NSTART, n);
    }

    if (st.PERIOD == 2) QTR(st.XSMOOTH);
    if (st.PRINTOPT > 1) TABWR(st.XSMOOTH, 6);
    if (st.DETRENDING == 1) st.FINALPASS = 1;
    STAGEWORD = 2;
}

}  // namespace mikuv
