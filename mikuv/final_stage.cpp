/*
 * Takes the turn list in the shared record through its last checks and lists it at each step. TP4
 * passes it over XWORK and then XDEV with MDP, and the end rules then drop turns at either edge
 * judged on XDEV. The outcome is a stage number: 3 when turns remain, 1 when the list is empty.
 * Turn kinds are not stored per turn but follow from FIRSTTYPE and the position in the list.
 */
#include "mikuv/final_stage.hpp"

#include "common/record.hpp"
#include "mikuv/blocks/dating_state.hpp"
#include "mikuv/calendar.hpp"
#include "mikuv/final_trend.hpp"
#include "mikuv/run_files.hpp"
#include "mikuv/tables.hpp"
#include "mikuv/tentative_turns.hpp"

namespace mikuv {

namespace {

void heading_record() {
    const DatingState& st = DATINGSTATE;
    common::Record r;
    put(r.A(st.TITLE.view()).X(31).A(st.SERNAME.view()));
}

// Kinds alternate, so odd positions share the kind of the first turn. With FIRSTTYPE 2, position 2
// is a peak and position 3 a trough.
bool is_peak(int position) {
    return (position % 2 == 1) == (DATINGSTATE.FIRSTTYPE == 1);
}

// The line of a turn removed by a value rule: the turn and its witness.
void value_rule_line(int turn, int witness) {
    const DatingState& st = DATINGSTATE;
    if (st.PRINTOPT < 1) return;
    int y1 = 0, p1 = 0, y2 = 0, p2 = 0;
    CONVR(turn, y1, p1);
    CONVR(witness, y2, p2);
    empty_lines(2);
    common::Record r;
    put(r.X(10).I(5, y1).I(3, p1).A(fixed_field(10, 2, st.XDEV(turn))).I(5, y2).I(3, p2)
            .A(fixed_field(10, 2, st.XDEV(witness))).X(2)
            .A("ELIMINATE TURN"));
}

// Drops the first turn; the list then starts with the other kind.
void drop_first_turn() {
    DatingState& st = DATINGSTATE;
    for (int i = 1; i < st.NTURN; ++i) st.TT1(i) = st.TT1(i + 1);
    --st.NTURN;
    // Every survivor moves down one place and changes parity, so the two types must swap for
    // is_peak to keep its answer: in peak, trough, peak the trough moves from position 2 to 1 and
    // FIRSTTYPE becomes 2.
    const int t = st.FIRSTTYPE;
    st.FIRSTTYPE = st.OTHERTYPE;
    st.OTHERTYPE = t;
}

// The end rules, each removing at most one turn; false when none is left.
bool end_rules() {
    // Needs at least one turn on entry, since TT1(NTURN) is read at once. False is returned only
    // when the list has become empty.
    DatingState& st = DATINGSTATE;
    const int n = st.NOBS;
    common::Record r;

    // At the end: a later value at least as extreme removes the last turn.
    int L = st.TT1(st.NTURN);
    const bool last_peak = is_peak(st.NTURN);
    for (int j = L + 1; j <= n; ++j) {
        if (last_peak ? st.XDEV(j) >= st.XDEV(L) : st.XDEV(j) <= st.XDEV(L)) {
            --st.NTURN;
            value_rule_line(L, j);
            break;
        }
    }
    if (st.NTURN == 0) return false;

    // Read again, because the rule above may have exposed an earlier turn.
    L = st.TT1(st.NTURN);
    // With n = 100 a last turn at 95 goes and one at 94 stays.
    if (L >= n - 5) {
        --st.NTURN;
        if (st.PRINTOPT >= 1) {
            empty_lines(2);
            put(r.X(35).A(" LAST TURN IS TOO NEAR END OF SERIES"));
        }
        if (st.NTURN == 0) return false;
    }

    // At the start: an earlier value strictly more extreme removes the first turn.
    const int F = st.TT1(1);
    const bool first_peak = is_peak(1);
    for (int j = st.NSTART; j <= F - 1; ++j) {
        if (first_peak ? st.XDEV(j) > st.XDEV(F) : st.XDEV(j) < st.XDEV(F)) {
            value_rule_line(F, j);
            drop_first_turn();
            break;
        }
    }
    if (st.NTURN == 0) return false;

    // Counted from index 1, not from NSTART: a turn at 5 goes, one at 6 stays.
    if (st.TT1(1) < 6) {
        drop_first_turn();
        if (st.PRINTOPT >= 1) {
            empty_lines(2);
            r.clear();
            put(r.X(37).A(" FIRST TURN IS TOO NEAR BEGINNING "));
        }
        if (st.NTURN == 0) return false;
    }
    return true;
}

}  // namespace

// Prints the turns as trough and peak pairs, with the values taken from v at the turn indices. T
// may hold at most kTurnCap turns, the size of the calendar tables. The result is that of TRIPLE
// when flag is 2 and there are at least four turns, and true otherwise.
bool PR1(SeriesIn v, common::VecRef<const int> T, int& count, int flag) {
    const DatingState& st = DATINGSTATE;
    static common::Vec<int, kTurnCap> YR, MO;
    common::Record r;

    empty_lines(2);
    put(r.X(45).A("TROUGHS").X(19).A("PEAKS"));
    empty_lines(1);
    r.clear();
    const std::string_view letter = st.PERLETTER.view();
    put(r.X(38).A("YEAR").X(3).A(letter).X(6).A("VALUE").X(13).A("YEAR").X(3).A(letter).X(6).A("VALUE"));
    empty_lines(1);

    for (int i = 1; i <= count; ++i) CONVR(T(i), YR(i), MO(i));

    int i = 1;
    // A leading peak has no trough to its left, so it gets a line of its own and the pairs start
    // at turn 2. Its offset of 70 matches the peak column below: 38 + 4 + 4 + 12 + 12.
    if (count >= 1 && st.FIRSTTYPE == 1) {
        empty_lines(1);
        r.clear();
        put(r.X(70).I(4, YR(1)).I(4, MO(1)).A(fixed_field(12, 2, v(T(1)))));
        i = 2;
    }
    for (; i <= count; i += 2) {
        empty_lines(1);
        r.clear();
        r.X(38).I(4, YR(i)).I(4, MO(i)).A(fixed_field(12, 2, v(T(i))));
        if (i + 1 <= count) r.X(12).I(4, YR(i + 1)).I(4, MO(i + 1)).A(fixed_field(12, 2, v(T(i + 1))));
        put(r);
    }

    if (flag == 2 && count >= 4) return TRIPLE(YR, MO, count);
    return true;
}

void TP4(int& STAGEWORD) {
    DatingState& st = DATINGSTATE;
    common::Record r;
    const bool print = st.PRINTOPT >= 1;

    if (print) {
        empty_lines(2);
        put(r.X(30).A("TURNING POINTS SPENCER CURVE B ").A(st.TITLE10.view()));
        PR1(st.XSPENB, st.TT1, st.NTURN, 0);
        heading_record();
        empty_lines(2);
        r.clear();
        put(r.X(26).A("TURNING POINTS,").I(1, st.SPAN).A(" MONTH MOVING AVERAGE ").A(st.TITLE10.view()));
    }
    // Both MDP calls stand outside the print tests, so the turns are processed even when PRINTOPT
    // is 0.
    MDP(st.XWORK, 5);
    if (print) {
        PR1(st.XWORK, st.TT1, st.NTURN, 0);
        heading_record();
        empty_lines(3);
        r.clear();
        put(r.X(35).A("TENTATIVE TURNING POINTS ").A(st.TITLE10.view()));
    }
    MDP(st.XDEV, st.SPAN);
    if (print) PR1(st.XDEV, st.TT1, st.NTURN, 0);

    // The count is tested first because end_rules cannot start from an empty list.
    if (st.NTURN > 0 && end_rules()) {
        STAGEWORD = 3;
        return;
    }
    if (print) {
        empty_lines(2);
        r.clear();
        put(r.X(20).A("NOT ENOUGH TURNS LEFT "));
    }
    STAGEWORD = 1;
    st.FINALPASS = 0;
}

}  // namespace mikuv
