/*
 * Finds the tentative turning points of a series and moves them closer to the less smoothed data.
 * TP2 first fills XWORK with the SPAN-term average, then has WTP search XSMOOTH and merge the
 * peaks and troughs into one alternating list. MDP then shifts each turn to a nearby extreme of
 * another curve. The list lives in DATINGSTATE as TT1, NTURN and FIRSTTYPE: odd places hold turns
 * of FIRSTTYPE and even places the other kind. MDP reads the kind from the place alone, so it must
 * follow WTP, and turns may only be dropped in ways that keep the alternation.
 */
#include "mikuv/tentative_turns.hpp"

#include <algorithm>

#include "common/record.hpp"
#include "mikuv/blocks/dating_state.hpp"
#include "mikuv/calendar.hpp"
#include "mikuv/run_files.hpp"
#include "mikuv/tables.hpp"

namespace mikuv {

namespace {

// Room for the 49th turn, at which find_extremes gives up, so a store never runs past the end.
constexpr int kListCap = 50;
constexpr const char* kOverflow = " MORE THAN 50 TENTATIVE TURNS DETERMINED, SERIES MUST BE BROKEN";
constexpr const char* kNoOtherTurns = "0 PROGRAM CANNOT FIND ANY OTHER TURNS ";

void column_heading() {
    common::Record r;
    put(r.X(42).A("OBS   YEAR").X(2).A(DATINGSTATE.PERLETTER.view()).A("    VALUE"));
}

void turn_row(int k, int obs, float value) {
    int year = 0, period = 0;
    CONVR(obs, year, period);
    common::Record r;
    put(r.X(37).I(3, k).I(5, obs).I(7, year).I(3, period).A(fixed_field(9, 2, value)));
}

// Peaks (sign +1) or troughs (sign -1) of v: the opening window, then the
// regular test. Returns the count, or -1 when a 49th was stored.
int find_extremes(SeriesIn v, int sign, common::Vec<int, kListCap>& list) {
    const DatingState& st = DATINGSTATE;
    const int s = st.NSTART, n = st.NOBS;
    const bool print = st.PRINTOPT >= 1;
    // above(a, b): a lies beyond b in the direction of the search.
    auto above = [sign](float a, float b) { return sign > 0 ? a > b : a < b; };
    int count = 0;
    auto store = [&](int i) {
        list(++count) = i;
        if (print) turn_row(count, i, v(i));
        return count < 49;
    };

    // The first seven observations have no full six before them, so their extreme is judged by the
    // six that follow alone. On equal values J moves to the later one. If J stays at s, the series
    // merely starts at its extreme and no turn is stored.
    int J = s;
    for (int i = s; i <= std::min(s + 6, n); ++i)
        if (!above(v(J), v(i))) J = i;
    if (J > s) {
        bool turn = true;
        for (int k = 1; k <= 6 && J + k <= n; ++k)
            if (!above(v(J), v(J + k))) turn = false;
        if (turn && !store(J)) return -1;
    }
    for (int i = s + 6; i <= n - 1; ++i) {
        // A candidate must lie strictly beyond its successor, while ties elsewhere in the window
        // are allowed. A flat top is therefore dated at its last observation: in 1 3 3 3 2 only
        // the third 3 can pass.
        if (!above(v(i), v(i + 1))) continue;
        bool turn = true;
        for (int j = i - 6; j <= std::min(i + 6, n) && turn; ++j)
            if (above(v(j), v(i))) turn = false;
        if (turn && !store(i)) return -1;
    }
    return count;
}

}  // namespace

void WTP(SeriesIn v, int& status) {
    DatingState& st = DATINGSTATE;
    // The lists are static and outlive the call, so they are cleared at each start.
    static common::Vec<int, kListCap> PEAKLIST, TROUGHLIST;
    const bool print = st.PRINTOPT >= 1;
    common::Record r;

    status = 0;
    PEAKLIST.fill(0);
    TROUGHLIST.fill(0);
    // Clears NTURN, so TP2 neither moves nor prints turns after a failure reported here.
    auto fail = [&](const char* message) {
        put(message);
        status = 9;
        st.NTURN = 0;
    };

    if (print) {
        put(r.X(44).A("TENTATIVE PEAKS"));
        empty_lines(1);
        column_heading();
    }
    const int npeaks = find_extremes(v, +1, PEAKLIST);
    if (npeaks < 0) return fail(kOverflow);
    // Not yet a failure: the troughs are still searched and listed, and the test after that search
    // ends the call.
    if (npeaks == 0) put("0  NO PEAKS FOUND");

    if (print) {
        empty_lines(2);
        r.clear();
        put(r.X(43).A("TENTATIVE TROUGHS"));
        empty_lines(1);
        column_heading();
    }
    const int ntroughs = find_extremes(v, -1, TROUGHLIST);
    if (ntroughs < 0) return fail(kOverflow);
    if (ntroughs == 0) return fail("0 NO TROUGHS FOUND ");
    if (npeaks == 0) return fail(kNoOtherTurns);
    // Keeps the merged list below 50 entries, the range of TT1 that TP2 clears.
    if (npeaks + ntroughs >= 50) return fail(kOverflow);

    // Merge in time order; of two turns of one kind in a row the more
    // extreme stays, the later one on equal values.
    int ip = 1, it = 1, kept = 0, last_kind = 0;
    // Takes the earlier head of the two lists each time: peaks 20 and 60 with trough 40 give 20,
    // 40, 60. When one list is used up, the rest comes from the other.
    while (ip <= npeaks || it <= ntroughs) {
        const bool take_peak = it > ntroughs || (ip <= npeaks && PEAKLIST(ip) < TROUGHLIST(it));
        const int obs = take_peak ? PEAKLIST(ip++) : TROUGHLIST(it++);
        const int kind = take_peak ? 1 : 2;
        if (kept == 0) {
            st.FIRSTTYPE = kind;
            st.OTHERTYPE = 3 - kind;
        } else if (kind == last_kind) {
            const int prev = st.TT1(kept);
            // Peaks of 105.0 at 20 and again at 26 with no trough between them leave 26, since
            // equality favours the later one.
            const bool later_wins = kind == 1 ? v(obs) >= v(prev) : v(obs) <= v(prev);
            const int loser = later_wins ? prev : obs;
            if (print) {
                int year = 0, period = 0;
                CONVR(loser, year, period);
                r.clear();
                put(r.X(1).A("REJECTIONS MULTIPLE PEAKS OR TROUGHS : OBS ").I(4, loser).A(" YEAR  MO/Q ")
                        .I(5, year).I(3, period).A(" VALUE ").A(fixed_field(10, 2, v(loser))));
            }
            // The winner takes the loser's place, so kept and last_kind stay as they are and the
            // list still alternates.
            if (later_wins) st.TT1(kept) = obs;
            continue;
        }
        st.TT1(++kept) = obs;
        last_kind = kind;
    }
    st.NTURN = kept;
    // Unlike fail, this keeps NTURN, and TP2 goes on to move the one or two turns found.
    if (st.NTURN <= 2) {
        put(kNoOtherTurns);
        status = 9;
    }
}

void MDP(SeriesIn v, int L) {
    DatingState& st = DATINGSTATE;
    const int n = st.NOBS;
    // TP2 passes L = 6, for which R is 6 whatever SPAN holds.
    const int R = st.SPAN == L ? std::max(st.SPAN, 4) : 6;
    const int h = R / 2;
    int out = 0;
    for (int k = 1; k <= st.NTURN; ++k) {
        const bool peak = (k % 2 == 1) == (st.FIRSTTYPE == 1);
        const int t = st.TT1(k);
        // The window stays h places away from both ends. With n = 120, R = 6 and t = 118 it is 112
        // to 117; t itself still competes, because pos starts there.
        const int lo = std::max(t - R, h);
        const int hi = std::min(t + R, n - h);
        int pos = t;
        for (int q = lo; q <= hi; ++q)
            if (peak ? v(q) >= v(pos) : v(q) <= v(pos)) pos = q;
        st.TT2(++out) = pos;
        // The moved turns must keep rising in time. If they land on 30 and then 28, both go, and
        // the next turn is compared with the one before the pair. Removing two at a time leaves
        // the parity of out equal to that of k, so FIRSTTYPE stays right.
        if (out >= 2 && pos <= st.TT2(out - 1)) {
            if (st.PRINTOPT >= 1) {
                int y1 = 0, p1 = 0, y2 = 0, p2 = 0;
                CONVR(st.TT2(out - 1), y1, p1);
                CONVR(pos, y2, p2);
                common::Record r;
                put(r.X(65).A("ELIMINATE").I(5, y1).I(3, p1).A(" AND").I(5, y2).I(3, p2).A(" CROSS OVER"));
            }
            out -= 2;
        }
    }
    st.NTURN = out;
    for (int k = 1; k <= out; ++k) st.TT1(k) = st.TT2(k);
}

void TP2(int& STAGEWORD) {
    DatingState& st = DATINGSTATE;
    st.PERLETTER = st.PERIOD == 2 ? "Q" : "M";
    // WTP can fail before it writes TT1, and MDP may not run at all, so turns of an earlier series
    // would otherwise remain in these lists.
    for (int k = 1; k <= 50; ++k) st.TT1(k) = st.TT2(k) = 0;

    // XWORK(m) = mean of XDEV(m-h .. m-h+S-1), S = SPAN, h = S div 2.
    const int S = st.SPAN, h = S / 2, s = st.NSTART, n = st.NOBS;
    float sum = 0.0f;
    for (int i = s; i <= s + S - 1; ++i) sum += st.XDEV(i);
    // A running sum: each step drops the value that leaves the window and adds the one that
    // enters. With SPAN = 5 and s = 1, XWORK(3) is the mean of XDEV(1..5) and XWORK(4) that of
    // XDEV(2..6).
    for (int m = s + h; m <= n - h; ++m) {
        if (m > s + h) sum = sum - st.XDEV(m - h - 1) + st.XDEV(m - h + S - 1);
        st.XWORK(m) = sum / static_cast<float>(S);
    }
    // The ends have no full window and repeat the nearest computed mean.
    for (int i = 1; i <= s + h - 1; ++i) st.XWORK(i) = st.XWORK(s + h);
    for (int i = n - h + 1; i <= n; ++i) st.XWORK(i) = st.XWORK(n - h);
    if (st.PERIOD == 2) QTR(st.XWORK);
    if (st.PRINTOPT >= 2) TABWR(st.XWORK, 5);

    common::Record r;
    if (st.PRINTOPT >= 1) put(r.A(st.TITLE.view()).X(31).A(st.SERNAME.view()));
    st.TP3PASS = 0;
    if (st.PRINTOPT >= 1) {
        empty_lines(3);
        r.clear();
        put(r.X(21).A("TENTATIVE TURNING POINTS, 12 MONTH MOVING AVERAGE ").A(st.TITLE10.view()));
    }

    int TURNSTATUS = 0;
    WTP(st.XSMOOTH, TURNSTATUS);
    if (TURNSTATUS == 0) MDP(st.XSPENB, 6);
    // Status 9 with turns left means one or two were found. They are placed on XDEV itself and
    // listed here.
    if (TURNSTATUS == 9 && st.NTURN > 0) {
        MDP(st.XDEV, 6);
        if (st.PRINTOPT >= 1) {
            empty_lines(3);
            r.clear();
            put(r.X(40).A(" TURNING POINTS ").A(st.TITLE10.view()));
            empty_lines(2);
            r.clear();
            put(r.X(42).A("OBS   YEAR  ").A(st.PERLETTER.view()).A("    VALUE"));
            empty_lines(1);
            for (int k = 1; k <= st.NTURN; ++k) {
                int year = 0, period = 0;
                CONVR(st.TT1(k), year, period);
                r.clear();
                put(r.X(37).I(3, st.TT1(k)).I(5, year).X(7).I(3, period)
                        .A(fixed_field(9, 2, st.XDEV(st.TT1(k)))));
            }
        }
    }
    // Set after a failed search too; TP3 copes with a short list.
    STAGEWORD = 3;
}

}  // namespace mikuv
