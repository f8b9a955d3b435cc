/*
 * Sets XDEV to the deviation of the series from a final trend drawn through the phases between its
 * turning points. The work runs in logs inside XDATA itself: phase averages, then triplets of
 * phases, then the stepwise line P, which a moving average turns into FTREND. exp brings both back
 * to levels before deviation and growth are formed. XDATA must be positive on entry, and NOBS must
 * count months even for a quarterly series.
 */
#include "mikuv/final_trend.hpp"

#include <cmath>

#include "common/record.hpp"
#include "mikuv/blocks/dating_state.hpp"
#include "mikuv/calendar.hpp"
#include "mikuv/run_files.hpp"
#include "mikuv/smoothing.hpp"
#include "mikuv/tables.hpp"

namespace mikuv {

namespace {

// The date list holds the turns plus the two entries of an added start.
constexpr int kDateCap = kTurnCap + 2;

// January 1900 is 1, so May 1960 is 12 * 60 + 5 = 725; dates before 1900 come out at 0 or below.
int NDATE(int year, int month) { return 12 * (year - 1900) + month; }

// Year - 1900 and month (quarter) of a date number.
void date_of(int d, int& year, int& period) {
    CONVR(d, year, period);
    year -= DATINGSTATE.FYEAR;
}

}  // namespace

float integer_power(float x, int k) {
    // k must not be negative, as the loop ends when shifting leaves 0; k = 0 gives 1. For k = 12
    // the bits 4 and 8 are set, so the result is x^4 times x^8.
    float result = (k & 1) ? x : 1.0f;
    while (k >>= 1) {
        x = x * x;
        if (k & 1) result = result * x;
    }
    return result;
}

bool TRIPLE(common::VecRef<const int> YR, common::VecRef<int> MO, int& NT) {
    DatingState& st = DATINGSTATE;
    static Series FTREND, GROWTH, P;
    static common::Vec<int, kDateCap> date, by, bm;       // boundaries and their printable dates
    static common::Vec<float, kDateCap> PH, W, MID, TA, TM, SL, WSL, S;
    static common::Vec<int, kDateCap> my, mm;             // phase midpoint dates
    const int n = st.NOBS;
    const bool quarterly = st.PERIOD == 2;
    common::Record r;

    for (int i = 1; i <= kSeriesCap; ++i) {
        st.XDEV(i) = 100.0f;
        GROWTH(i) = 100.0f;
    }
    if (quarterly)
        for (int i = 1; i <= NT; ++i) MO(i) = 3 * MO(i) - 1;
    TITPR(2);

    const int D0 = NDATE(st.FYEAR, st.NSTART);
    const int N1 = NDATE(YR(1), MO(1));
    int J = 1;
    // A first turn 7 or more months in makes the series start a boundary of its own. date(1) is
    // then only a filler and the phases begin at J = 2; with a smaller gap the data before the
    // first turn enter no phase.
    if (N1 - D0 > 6) {
        date(1) = 0;
        date(2) = D0;
        for (int i = 1; i <= NT; ++i) date(i + 2) = NDATE(YR(i), MO(i));
        NT += 2;
        J = 2;
    } else {
        for (int i = 1; i <= NT; ++i) date(i) = NDATE(YR(i), MO(i));
    }

    for (int i = 1; i <= n; ++i) st.XDATA(i) = std::log(st.XDATA(i));
    SeriesOut X = st.XDATA;

    // Phases: PH(k) = (X(a)/2 + X(a+1) + ... + X(b-1) + X(b)/2) / c, c = b - a.
    int LP = NT - 1;
    for (int k = J; k <= NT - 1; ++k) {
        const int e = date(k + 1);
        if (e < 0) {
            // A turn before 1900 has no date number: this series gets no
            // final trend, and the run goes on with the next one.
            put(" ERROR IN COMPUTING NDATE OR LOG READIN IN TRIPLE");
            skip_series(" A TURNING POINT BEFORE 1900. NO FINAL TREND");
            // XDATA is still in logs here, and NT and MO may already be changed, so the caller
            // must drop the series.
            return false;
        }
        if (e == 0) {
            LP = k - 1;
            break;
        }
        const int a = date(k) - (D0 - 1);
        const int b = e - (D0 - 1);
        const int c = b - a;
        // Halving the end values makes the weights sum to c: a = 1 and b = 4 give (X(1)/2 + X(2) +
        // X(3) + X(4)/2) / 3. A turn shared by two phases counts half in each.
        float s = 0.5f * X(a);
        for (int i = a + 1; i <= b - 1; ++i) s += X(i);
        s += 0.5f * X(b);
        const float fc = static_cast<float>(c);
        PH(k) = s / fc;
        W(k) = 2.0f * fc * fc / (2.0f * fc - 1.0f);
        MID(k) = static_cast<float>(a + b) / 2.0f;
    }

    // Triplets of phases m-1, m, m+1: averages, midpoints and slopes.
    for (int m = J + 1; m <= LP - 1; ++m) {
        float sp = 0, sm = 0, spm = 0, smm = 0, sw = 0, swp = 0, swm = 0, swpm = 0, swmm = 0;
        for (int j = m - 1; j <= m + 1; ++j) {
            sp += PH(j);
            sm += MID(j);
            spm += PH(j) * MID(j);
            smm += MID(j) * MID(j);
            sw += W(j);
            swp += W(j) * PH(j);
            swm += W(j) * MID(j);
            swpm += W(j) * PH(j) * MID(j);
            swmm += W(j) * MID(j) * MID(j);
        }
        TA(m) = sp / 3.0f;
        TM(m) = sm / 3.0f;
        // Least-squares slopes of the three phase averages on their midpoints, plain and weighted
        // by W. Both are only listed; the trend is built from TA and TM.
        SL(m) = (spm - sp * sm / 3.0f) / (smm - sm * sm / 3.0f);
        WSL(m) = (swpm - swp * swm / sw) / (swmm - swm * swm / sw);
    }

    for (int k = J; k <= NT && k <= kDateCap; ++k) date_of(date(k), by(k), bm(k));
    for (int k = J + 1; k <= LP - 1; ++k)
        date_of(static_cast<int>(static_cast<float>(D0 - 1) + MID(k)), my(k), mm(k));

    const std::string_view letter = st.PERLETTER.view();
    if (st.PRINTOPT >= 1) {
        put(r.A(st.TITLE.view()).X(31).A(st.SERNAME.view()));
        empty_lines(1);
        r.clear();
        put(r.X(35).A("PRELIMINARY STEPS FOR COMP           THE FINAL TREND"));
        empty_lines(2);
        r.clear();
        put(r.X(11).A("PHASE: FROM YEAR  ").A(letter).A("  TO YEAR  ").A(letter).X(6).A("AVG. ANTILOG").X(4)
                .A("TRIPLETS AVG.").X(4).A("MIDPOINTS : YEAR   ").A(letter));
        empty_lines(1);
        for (int k = J; k <= LP; ++k) {
            r.clear();
            r.X(14).I(2, k - 1).X(7).I(4, by(k) + 1900).I(3, bm(k)).X(5).I(4, by(k + 1) + 1900).I(3, bm(k + 1)).X(6)
                .A(fixed_field(12, 2, std::exp(PH(k))));
            if (k >= J + 1 && k <= LP - 1)
                r.X(5).A(fixed_field(12, 2, std::exp(TA(k)))).X(16).I(4, my(k) + 1900).I(4, mm(k));
            put(r);
        }
    }

    // Preliminary trend: steps from triplet midpoint to triplet midpoint,
    // each segment lifted with the one before it to the level of the data,
    // and a last segment whose slope fits the sum of the data.
    if (st.PRINTOPT >= 3) {
        empty_lines(3);
        r.clear();
        put(r.X(26).A("1ST PHASE").X(6).A("LAST PHASE").X(3).A("MIDPOINT").X(8).A("SLOPE").X(4).A("WTD. SLOPE").X(2)
                .A("LEVEL ADJMT."));
        empty_lines(2);
    }
    P(1) = X(1);
    // f is the next value to draw, rr the first to lift. With segment ends E1, E2, E3 the lifted
    // ranges are 1..E1, 1..E2 and E1+1..E3, so a segment is lifted again together with its
    // successor.
    int f = 2, rr = 1, s = 1;
    float last_step = 0.0f;
    for (int m = J + 1; m <= LP - 1; ++m) {
        if (st.PRINTOPT >= 3) {
            r.clear();
            put(r.X(25).X(2).I(3, by(m - 1)).I(3, bm(m - 1)).I(3, by(m)).I(3, bm(m)).X(2).I(3, by(m + 1))
                    .I(3, bm(m + 1)).I(3, by(m + 2)).I(3, bm(m + 2)).I(4, my(m)).I(4, mm(m))
                    .A(fixed_field(14, 5, SL(m)))
                    .A(fixed_field(14, 5, WSL(m))));
        }
        // The last triplet has no successor to step to. With just three phases the loop stops here
        // at once, f stays 2 and the end slope draws the whole trend.
        if (m == LP - 1) break;
        S(m) = (TA(m + 1) - TA(m)) / (TM(m + 1) - TM(m));
        last_step = S(m);
        if (st.PRINTOPT >= 3) {
            r.clear();
            put(r.X(61).A(fixed_field(14, 5, S(m))));
        }
        const int E = static_cast<int>(TM(m + 1));
        for (int i = f; i <= E; ++i) P(i) = P(i - 1) + S(m);
        if (E >= rr) {
            double sx = 0.0, sp = 0.0;
            for (int i = rr; i <= E; ++i) {
                sx += X(i);
                sp += P(i);
            }
            // The mean gap between data and trend; adding it makes their sums over rr..E equal.
            const float adj = static_cast<float>((sx - sp) / static_cast<double>(E - rr + 1));
            if (st.PRINTOPT >= 3) {
                r.clear();
                put(r.X(89).A(fixed_field(14, 5, adj)));
            }
            for (int i = rr; i <= E; ++i) P(i) = P(i) + adj;
        }
        rr = s;
        s = E + 1;
        f = E + 1;
    }
    {
        // C values drawn from P(f-1) with slope b sum to C * P(f-1) + b * C(C+1)/2; b solves this
        // for the sum of the data, with divisor 91 at C = 13. An end of 12 values or fewer keeps
        // the last step's slope.
        const int C = n - f + 1;
        float b = last_step;
        if (C > 12) {
            double sx = 0.0;
            for (int i = f; i <= n; ++i) sx += X(i);
            const float cp = static_cast<float>(C) * P(f - 1);
            b = static_cast<float>((sx - static_cast<double>(cp)) / static_cast<double>(C * (C + 1) / 2));
        }
        for (int i = f; i <= n; ++i) P(i) = P(i - 1) + b;
        if (st.PRINTOPT >= 3) {
            r.clear();
            put(r.X(89).A(fixed_field(14, 5, b)));
        }
    }

    if (quarterly) QTR(P);
    if (st.PRINTOPT >= 3) TABWR(P, 4);
    // A lift can leave a jump in P where its range begins; the average smooths it out.
    MOV3(12, P, FTREND, st.NSTART, n);
    if (quarterly) QTR(FTREND);
    if (st.PRINTOPT >= 3) TABWR(FTREND, 7);

    for (int i = 1; i <= n; ++i) {
        X(i) = std::exp(X(i));
        FTREND(i) = std::exp(FTREND(i));
    }
    for (int i = 1; i <= n; ++i)
        st.XDEV(i) = st.DEVIATION == 1 ? X(i) - FTREND(i) : 100.0f * X(i) / FTREND(i);

    if (quarterly) {
        // Three places back on the monthly grid is the previous quarter, so the fourth power gives
        // a yearly rate: 1 percent a quarter becomes 4.06.
        for (int i = 4; i <= n; ++i) GROWTH(i) = 100.0f * (integer_power(FTREND(i) / FTREND(i - 3), 4) - 1.0f);
        for (int i = 1; i <= 3; ++i) GROWTH(i) = GROWTH(4);
    } else {
        for (int i = 2; i <= n; ++i) GROWTH(i) = 100.0f * (integer_power(FTREND(i) / FTREND(i - 1), 12) - 1.0f);
        GROWTH(1) = GROWTH(2);
    }

    // Six months beyond the data, continuing the last monthly (quarterly) change.
    if (quarterly) {
        const float u1 = 2.0f * FTREND(n) - FTREND(n - 3);
        const float u2 = 2.0f * u1 - FTREND(n);
        for (int i = n + 1; i <= n + 3; ++i) FTREND(i) = u1;
        for (int i = n + 4; i <= n + 6; ++i) FTREND(i) = u2;
    } else {
        for (int i = n + 1; i <= n + 6; ++i) FTREND(i) = 2.0f * FTREND(i - 1) - FTREND(i - 2);
    }
    // NOBS counts the six added values only while the extended trend is listed; the tables after
    // it hold n values.
    st.NOBS = n + 6;
    TABWR(FTREND, 8);
    for (int i = 1; i <= n + 6; ++i) FTREND(i) = FTREND(i) * st.DESCALE;
    st.NOBS = n;

    if (st.PRINTOPT >= 1) TABWR(GROWTH, 3);
    TABWR(st.XDEV, 9);
    if (st.PRINTOPT >= 1) BAR(FTREND, 2);
    return true;
}

}  // namespace mikuv
