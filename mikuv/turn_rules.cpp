/*
 * Thins the turn list by minimum durations and decides which stage runs next. TP3 is entered twice
 * per pass, told apart by TP3PASS: first it tests the turns against XSPENB and hands over to stage
 * 4, then it tests them against XDEV and applies minimum_phase. After that it either prints the
 * final turns or settles the turns on which the final trend will rest. TEST works on a TurnList
 * copy and, when it removes a turn, picks companion turns to remove so that peaks and troughs go
 * on alternating. Results return through TT1, TT2, NTURN and FIRSTTYPE in DATINGSTATE, while
 * STAGEWORD and FINALPASS steer the loop in MIKUV.
 */
#include "mikuv/turn_rules.hpp"

#include <string>

#include "common/record.hpp"
#include "mikuv/blocks/dating_state.hpp"
#include "mikuv/calendar.hpp"
#include "mikuv/final_stage.hpp"
#include "mikuv/result_files.hpp"
#include "mikuv/run_files.hpp"
#include "mikuv/tables.hpp"

namespace mikuv {

namespace {

// The values index kText in TEST, so both must keep the same order.
enum class Reject { troughs_close, peaks_close, corresponding_peak, corresponding_trough, double_peaks };

// The turn list while TEST thins it: observation, kind (1 peak, 2 trough)
// and position in the list when TEST began.
struct TurnList {
    // The observation number identifies a turn in all the lookups below, so entries must differ,
    // and 0 is free to mean no turn.
    int obs[kTurnCap];
    int kind[kTurnCap];
    int orig[kTurnCap];
    int len = 0;

    int position(int t) const {
        for (int i = 0; i < len; ++i)
            if (obs[i] == t) return i;
        return -1;
    }
    bool is_last(int t) const { return position(t) == len - 1; }
    // The first turn of kind k after the turn t (0 when there is none).
    int after(int t, int k) const {
        // For a turn not in the list, position gives -1 and i starts at 0; the test i > 0 then
        // ends the search with 0 instead of scanning from the front.
        for (int i = position(t) + 1; i > 0 && i < len; ++i)
            if (kind[i] == k) return obs[i];
        return 0;
    }
    int before(int t, int k) const {
        for (int i = position(t) - 1; i >= 0; --i)
            if (kind[i] == k) return obs[i];
        return 0;
    }
    int first_of(int k) const {
        for (int i = 0; i < len; ++i)
            if (kind[i] == k) return obs[i];
        return 0;
    }
    void erase(int t) {
        const int p = position(t);
        // Erasing an unlisted turn, 0 included, changes nothing.
        if (p < 0) return;
        for (int i = p; i + 1 < len; ++i) {
            obs[i] = obs[i + 1];
            kind[i] = kind[i + 1];
            orig[i] = orig[i + 1];
        }
        --len;
    }
};

void heading_record() {
    const DatingState& st = DATINGSTATE;
    common::Record r;
    put(r.A(st.TITLE.view()).X(31).A(st.SERNAME.view()));
}

}  // namespace

// The first phase shorter than 5 observations removes its two turns (its
// last turn when it is the last phase); the scan starts again while more
// than two turns remain.
void minimum_phase() {
    DatingState& st = DATINGSTATE;
    common::Record r;
    int n = st.NTURN;
    while (n >= 2) {
        // Finds the first short phase, or ends with k = n when there is none. For turns 10, 30,
        // 33, 50 the phase from 30 to 33 has length 3, so k is 2 and both its turns go, leaving 10
        // and 50.
        int k = 1;
        while (k <= n - 1 && st.TT1(k + 1) - st.TT1(k) >= 5) ++k;
        if (k > n - 1) break;
        // In the last phase one turn is enough: the turn before it becomes the end of the list and
        // the alternation holds.
        if (k == n - 1) {
            if (st.PRINTOPT >= 1) {
                int y = 0, p = 0;
                CONVR(st.TT1(n), y, p);
                empty_lines(1);
                r.clear();
                put(r.X(40).A("LAST PHASE TOO SHORT, ELIMINATE LAST TURN").I(5, y).I(5, p));
            }
            --n;
            break;
        }
        if (st.PRINTOPT >= 1) {
            int y1 = 0, p1 = 0, y2 = 0, p2 = 0;
            CONVR(st.TT1(k), y1, p1);
            CONVR(st.TT1(k + 1), y2, p2);
            empty_lines(1);
            r.clear();
            put(r.X(40).A("PHASE TOO SHORT, ELIMINATE BOTH,").I(5, y1).I(5, p1).A(" AND").I(5, y2).I(5, p2));
        }
        // Closing the gap by two places keeps odd and even places with their kinds, so FIRSTTYPE
        // needs no change.
        for (int i = k; i + 2 <= n; ++i) st.TT1(i) = st.TT1(i + 2);
        n -= 2;
        // The two turns left are not measured again.
        if (n <= 2) break;
    }
    st.NTURN = n;
    // TP3 prints from TT2, so the thinned list is copied there even when nothing was removed.
    for (int i = 1; i <= n; ++i) st.TT2(i) = st.TT1(i);
}

// Heights come from v and durations from the observation numbers, with M the least distance
// between turns of one kind. Status is 99 when nothing was removed, otherwise 1.
void TEST(SeriesIn v, int& status) {
    DatingState& st = DATINGSTATE;
    const int M = st.MINCYC;
    const bool print = st.PRINTOPT >= 1;
    common::Record r;

    status = 1;
    if (print) {
        empty_lines(2);
        put(r.X(40).A("TEST FOR MINIMUM DURATION OF").I(3, M).A(" MONTHS"));
        empty_lines(2);
    }

    static TurnList L;
    L.len = st.NTURN;
    for (int i = 0; i < L.len; ++i) {
        L.obs[i] = st.TT1(i + 1);
        // The stored list has no kinds of its own; they follow from the place, starting with
        // FIRSTTYPE.
        L.kind[i] = (i % 2 == 0) ? st.FIRSTTYPE : st.OTHERTYPE;
        L.orig[i] = i + 1;
    }
    const int start_count = L.len;
    int deleted = 0;

    // Reports, counts and removes one turn. The count alone decides at the end whether the list is
    // written back. Neighbours must be looked up before the call, since the lookups find nothing
    // around a turn that is gone.
    auto del = [&](int t, Reject why) {
        ++deleted;
        if (print) {
            static constexpr const char* kText[] = {"REJECT", "REJECT  ", "REJECT  ", "REJECT  ", "REJECT  "};
            int year = 0, period = 0;
            CONVR(t, year, period);
            r.clear();
            r.X(1).A(kText[static_cast<int>(why)]).I(5, t).I(5, year).I(5, period)
                    .A(fixed_field(9, 2, v(t))).X(5);
            switch (why) {
            case Reject::troughs_close: r.A("TROUGHS LESS THAN ").I(2, M).A(" MO APART"); break;
            case Reject::peaks_close: r.A(" PEAKS LESS THAN ").I(2, M).A(" MO APART"); break;
            case Reject::corresponding_peak: r.A(" CORRESPONDING  PEAK "); break;
            case Reject::corresponding_trough: r.A(" CORRESPONDING TROUGH"); break;
            case Reject::double_peaks: r.A(" DOUBLE PEAKS"); break;
            }
            put(r);
        }
        L.erase(t);
    };
    auto too_large = [&](int original_position) {
        if (!print) return;
        r.clear();
        put(r.A(" I IS TOO LARGE").X(2).I(4, original_position).X(2).I(4, start_count));
    };

    // Opening troughs less than M apart: the higher goes, with the lower of
    // the peaks around the later one.
    if (L.len > 0 && L.kind[0] == 2) {
        const int A = L.obs[0];
        int X = L.after(A, 1);
        int B = X ? L.after(X, 2) : 0;
        while (B && B < A + M) {
            // The opening trough can go alone, because the list then simply starts with peak X.
            if (v(A) >= v(B)) {
                del(A, Reject::troughs_close);
                break;
            }
            const int Y = L.after(B, 1);
            del(B, Reject::troughs_close);
            if (!Y) break;
            // Removing B leaves peaks X and Y side by side, and the lower goes, X on equal values.
            // With M = 15 and troughs 10 (95) and 20 (97), 20 goes, then the lower of the peaks
            // around it; A is then measured against the next trough.
            if (v(X) <= v(Y)) {
                del(X, Reject::corresponding_peak);
                X = Y;
            } else {
                del(Y, Reject::corresponding_peak);
            }
            B = L.after(X, 2);
        }
    }

    // P is the peak under test. Peaks closer than M are settled first, and only when Q is far
    // enough away are the troughs behind P and Q compared.
    int P = L.first_of(1);
    while (P) {
        const int Q = L.after(P, 1);
        if (!Q) break;
        const int T1 = L.after(P, 2);
        if (Q < P + M) {
            // Peaks too close.
            if (print) {
                r.clear();
                put(r.A(" PEAKS TOO CLOSE").I(10, Q).I(10, P));
            }
            const int T2 = L.after(Q, 2);
            if (v(P) > v(Q)) {
                const bool q_last = L.is_last(Q);
                del(Q, Reject::peaks_close);
                // With no trough after Q, T1 would be left dangling behind P, so it goes too and P
                // ends the list. It has no message of its own; the removal of Q is already
                // counted.
                if (q_last || !T2) {
                    L.erase(T1);
                    break;
                }
                // Removing Q puts T1 and T2 side by side, and the lower stays, T2 on equal values.
                // P keeps its place and meets the next peak.
                if (v(T1) >= v(T2))
                    del(T1, Reject::corresponding_trough);
                else
                    del(T2, Reject::corresponding_trough);
                continue;
            }
            const int T0 = L.before(P, 2);
            // Read before the removal, because position returns -1 once P is gone.
            const int p_position = L.orig[L.position(P)];
            del(P, Reject::peaks_close);
            const bool troughs_close = T2 && T2 < T1 + M;
            if (!T0) {
                // P opened the list: it now starts with T1.
                P = Q;
                // With T1 now opening the list, two close troughs leave the lower one. If T1 goes,
                // the list starts with Q. If T2 goes, Q and R become neighbours and the higher
                // stays, R on equal values.
                if (troughs_close) {
                    if (v(T1) >= v(T2)) {
                        del(T1, Reject::troughs_close);
                    } else {
                        const int R = L.after(T2, 1);
                        del(T2, Reject::corresponding_trough);
                        if (R) {
                            if (v(Q) <= v(R)) {
                                del(Q, Reject::double_peaks);
                                P = R;
                            } else {
                                del(R, Reject::double_peaks);
                            }
                        }
                        if (!L.after(P, 1)) too_large(p_position);
                    }
                }
                continue;
            }
            // T2 is the higher of two close troughs and goes with the lower of the peaks around
            // it. P is gone as well, so T0 and T1 are neighbours and one of them must follow.
            if (troughs_close && v(T1) < v(T2)) {
                const int R = L.after(T2, 1);
                del(T2, Reject::corresponding_trough);
                P = Q;
                if (R) {
                    if (v(Q) <= v(R)) {
                        del(Q, Reject::double_peaks);
                        P = R;
                    } else {
                        del(R, Reject::double_peaks);
                    }
                }
                if (v(T0) < v(T1))
                    del(T1, Reject::corresponding_trough);
                else
                    del(T0, Reject::corresponding_trough);
                if (!L.after(P, 1)) too_large(p_position);
            } else if (troughs_close) {
                // P and T1 make a full pair, so nothing else has to go. With M = 15, trough 10,
                // peak 20, trough 24, peak 30 and trough 34 become 10, 30, 34.
                del(T1, Reject::corresponding_trough);
                P = Q;
            } else {
                // Of the two troughs now side by side the lower stays (the
                // later on equal values), also when Q ends the list.
                if (v(T0) >= v(T1))
                    del(T0, Reject::corresponding_trough);
                else
                    del(T1, Reject::corresponding_trough);
                P = Q;
            }
            continue;
        }

        // Peaks far enough apart: the troughs after P and after Q.
        bool back_to_scan = false;
        bool finished = false;
        while (!back_to_scan && !finished) {
            // Looked up afresh each round, since the removals below change the neighbours of P.
            const int q = L.after(P, 1);
            const int t1 = L.after(P, 2);
            const int t2 = q ? L.after(q, 2) : 0;
            if (!q || !t2) {
                finished = true;
                break;
            }
            // Both distances from P now reach M, so the outer scan goes on from the next peak.
            if (t2 >= t1 + M) {
                P = q;
                back_to_scan = true;
                break;
            }
            if (v(t1) < v(t2)) {
                const bool t2_last = L.is_last(t2);
                // Taken before t2 is removed, because the search for R starts from t2.
                const int R = L.after(t2, 1);
                del(t2, Reject::troughs_close);
                if (t2_last || !R) {
                    finished = true;
                    break;
                }
                // Without t2 the peaks q and R are neighbours, and the higher stays, R on equal
                // values. P needs no new peak test, as its next peak has only moved further away.
                if (v(q) > v(R))
                    del(R, Reject::corresponding_peak);
                else
                    del(q, Reject::corresponding_peak);
                continue;
            }
            del(t1, Reject::troughs_close);
            const int R = L.after(t2, 1);
            // Removing t1 joins P and q. If no peak follows q within M, dropping the lower of the
            // two is enough, and P takes over q when q survives.
            if (!R || R >= q + M) {
                if (v(P) > v(q)) {
                    del(q, Reject::corresponding_peak);
                } else {
                    del(P, Reject::corresponding_peak);
                    P = q;
                }
                continue;
            }
            if (v(q) > v(R)) {
                // T3 is needed after R has gone, so it is found first.
                const int T3 = L.after(R, 2);
                del(R, Reject::peaks_close);
                if (v(P) > v(q)) {
                    del(q, Reject::double_peaks);
                } else {
                    del(P, Reject::double_peaks);
                    P = q;
                }
                if (T3) {
                    if (v(t2) < v(T3))
                        del(T3, Reject::corresponding_trough);
                    else
                        del(t2, Reject::corresponding_trough);
                }
                // P may now be a different peak with new neighbours, so the distance between peaks
                // is tested again from the outer scan.
                back_to_scan = true;
                break;
            }
            // R is at least as high as q and too close to it, so q goes. The list now runs P, t2,
            // R, and the next round takes R as q.
            del(q, Reject::corresponding_peak);
        }
        if (finished) break;
    }

    // With nothing removed, the lists and NTURN are left as they were.
    if (deleted == 0) {
        status = 99;
        return;
    }
    st.NTURN = L.len;
    for (int i = 0; i < L.len; ++i) st.TT1(i + 1) = st.TT2(i + 1) = L.obs[i];
    if (L.len > 0) {
        // The opening turn may have been removed, so the kinds are taken from the new first entry.
        // An empty list leaves them unchanged.
        st.FIRSTTYPE = L.kind[0];
        st.OTHERTYPE = 3 - L.kind[0];
    }
}

void TP3(int& STAGEWORD) {
    DatingState& st = DATINGSTATE;
    common::Record r;
    int status = 0;

    if (st.TP3PASS == 0) {
        if (st.PRINTOPT >= 1) {
            heading_record();
            empty_lines(3);
            put(r.X(25).A("TENTATIVE TURNING POINTS, SPENCER CURVE B ").A(st.TITLE10.view()));
            PR1(st.XSPENB, st.TT2, st.NTURN, 0);
        }
        // Four alternating turns are the fewest that hold two peaks and two troughs, so that both
        // distances can be measured.
        if (st.NTURN >= 4) {
            TEST(st.XSPENB, status);
            if (status == 99 && st.PRINTOPT >= 1) {
                r.clear();
                put(r.X(45).A("NO EXCLUSIONS"));
            }
        }
        // Makes the next entry take the second half; TP2 sets TP3PASS back to 0 for a new list.
        st.TP3PASS = 1;
        STAGEWORD = 4;
        return;
    }

    if (st.NTURN >= 4) {
        TEST(st.XDEV, status);
        if (status == 99 && st.PRINTOPT >= 1) {
            r.clear();
            put(r.X(45).A("NO EXCLUSIONS"));
        }
    }
    // Runs for a list of any length, after TEST, because removing close cycles changes which
    // phases are left to measure.
    minimum_phase();

    if (st.FINALPASS == 1) {
        heading_record();
        empty_lines(2);
        r.clear();
        put(r.X(35).A("FINAL TURNING POINTS ").A(st.TITLE10.view()));
        FINALTP(st.XDEV);
        PR1(st.XDEV, st.TT2, st.NTURN, 0);
        // Cleared before stage 1 runs again, so that what follows does not count as a final pass.
        st.FINALPASS = 0;
        STAGEWORD = 1;
        return;
    }

    heading_record();
    empty_lines(2);
    r.clear();
    put(r.X(20).A(st.TPINPUT == 0 ? "  INPUT TURNING POINTS " : "  DATED TURNING POINTS ").A(st.TITLE10.view()));
    // Turns given as input replace the dated ones, but only in TT2; TT1 keeps the dated list.
    // Their kinds alternate from TPLABEL: T starts with a trough, anything else with a peak.
    if (st.TPINPUT != 1) {
        for (int i = 1; i <= kTurnCap; ++i) st.TT2(i) = st.TPIDX(i);
        st.NTURN = st.NTPIN;
        const bool trough_first = st.TPLABEL == common::Text<4>("T");
        st.FIRSTTYPE = trough_first ? 2 : 1;
        st.OTHERTYPE = trough_first ? 1 : 2;
    }
    if (!PR1(st.XDEV, st.TT2, st.NTURN, 2)) {
        // No final trend for this series: the next one is read.
        STAGEWORD = 1;
        return;
    }
    // Fewer than four turns give no final trend, and FINALPASS is not set on this way out.
    if (st.NTURN < 4) {
        if (st.DETRENDING == 0) {
            empty_lines(2);
            put("THE NUMBER OF TURNING POINT LESS THAN 4. IMPOSSIBLE TO COMPUTE THE FINAL TREND. JUMP TO NEXT SERIES OR EXIT.");
        }
        // Input turns too few: the list that the user wrote ends early (a
        // period of 0 ends it), which the console must say as well.
        if (st.TPINPUT == 0)
            skip_series(" ONLY " + std::to_string(st.NTPIN) +
                        " INPUT TURNING POINTS (THE LIST ENDS WITH A PERIOD OF 0). NO FINAL TREND");
        STAGEWORD = 1;
        return;
    }
    // STAGEWORD is 1 on the early exits as well, so FINALPASS is what marks the return to stage 1
    // for the final trend. It also sends the second entry to TP3 of the coming pass into the final
    // branch above.
    st.FINALPASS = 1;
    STAGEWORD = 1;
}

}  // namespace mikuv
