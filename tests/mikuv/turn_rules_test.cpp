// The minimum-cycle and minimum-phase rules.
#include "mikuv/turn_rules.hpp"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "tests/mikuv/mikuv_test_support.hpp"

namespace {

using mikuv_test::contains;
using mikuv_test::count_containing;

// Fixture for a 120-month series with a minimum cycle of 15 months. Tests of the cycle rule alone
// go through test(), while those that also need the phase rule or the pass counters call TP3. Both
// work on the turn list held in st, so a test has to set its turns before either call.
class CycleRules : public mikuv_test::MonthlyTest {
protected:
    void SetUp() override {
        MonthlyTest::SetUp();
        start_monthly(120);
        st.MINCYC = 15;
    }
    // Runs the cycle rule on XDEV and hands back its status. The tests below expect 1 when turns
    // were removed and 99 when the list stayed as it was.
    int test() {
        int status = 0;
        // Parenthesised: TEST is also the name of the test framework's macro.
        (mikuv::TEST)(st.XDEV, status);
        return status;
    }
};

// Peaks 20 and 32 are 12 months apart, and 105 is below 110, so 32 goes. A trough must go with it
// to keep peaks and troughs alternating: of 26 (95) and 40 (92) the higher, 26, is dropped.
TEST_F(CycleRules, LaterPeakTooCloseGoesWithTheHigherTroughAroundIt) {
    set_turns(T, {{5, 90}, {20, 110}, {26, 95}, {32, 105}, {40, 92}, {60, 108}});
    EXPECT_EQ(test(), 1);
    EXPECT_EQ(turns(), (std::vector<int>{5, 20, 40, 60}));
    EXPECT_EQ(st.FIRSTTYPE, T);
    const auto lines = capture.listing();
    EXPECT_TRUE(contains(lines, " PEAKS TOO CLOSE        32        20"));
    // Position 1 is January 1970, so position 32 prints as 1972 8 and position 26 as 1972 2.
    EXPECT_TRUE(contains(lines, " REJECT     32 1972    8   105.00      PEAKS LESS THAN 15 MO APART"));
    EXPECT_TRUE(contains(lines, " REJECT     26 1972    2    95.00      CORRESPONDING TROUGH"));
    EXPECT_TRUE(contains(lines, std::string(40, ' ') + "TEST FOR MINIMUM DURATION OF 15 MONTHS"));
}

// In the second case peaks 10 and 20 are too close and 10 is lower. No trough stands before it, so
// it goes alone and the list then starts with the trough at 15, which is why first_after differs
// from first. In the last case trough 20 (93) yields to 33 (92), which leaves peaks 30 (108) and
// 40 (109) side by side, and the lower, 30, goes too.
TEST_F(CycleRules, TableOfCases) {
    struct Case {
        const char* what;
        int first;
        std::vector<std::pair<int, float>> list;
        std::vector<int> left;
        int first_after;
    };
    const Case cases[] = {
        {"equal peaks 10 apart: the earlier goes", T, {{5, 90}, {20, 110}, {25, 95}, {30, 110}, {45, 91}},
         {5, 30, 45}, T},
        {"a first peak before a higher one goes alone", P, {{10, 100}, {15, 90}, {20, 110}, {35, 88}, {50, 105}},
         {15, 20, 35, 50}, T},
        {"opening troughs 8 apart: the later, and the lower peak around it", T,
         {{5, 90}, {10, 105}, {13, 95}, {25, 108}, {40, 92}, {55, 100}}, {5, 25, 40, 55}, T},
        {"opening troughs, equal peaks: the earlier peak goes", T,
         {{5, 90}, {10, 108}, {13, 95}, {25, 108}, {40, 92}, {55, 100}}, {5, 25, 40, 55}, T},
        {"opening troughs, the first peak higher", T,
         {{5, 90}, {10, 110}, {13, 95}, {25, 108}, {40, 92}, {55, 100}}, {5, 10, 40, 55}, T},
        {"opening troughs, the first higher: it goes and the list starts with a peak", T,
         {{5, 96}, {10, 110}, {13, 95}, {30, 108}, {45, 92}, {60, 100}}, {10, 13, 30, 45, 60}, P},
        {"last two peaks too close, the earlier higher: the last peak and the trough before it", T,
         {{5, 90}, {20, 110}, {26, 95}, {30, 100}}, {5, 20}, T},
        // Q ends the list and the troughs around the removed peak are a full
        // cycle apart: of the two troughs now side by side the lower stays.
        {"peak removed before a higher last peak: the lower trough stays", T,
         {{5, 90}, {20, 105}, {26, 95}, {30, 110}}, {5, 30}, T},
        {"troughs too close after distant peaks, the later higher: it goes with the lower peak after it", P,
         {{10, 110}, {20, 90}, {30, 108}, {33, 92}, {55, 105}, {70, 91}}, {10, 20, 30, 70}, P},
        {"troughs too close after distant peaks, the earlier higher: it goes with the lower peak around it", P,
         {{10, 110}, {20, 93}, {30, 108}, {33, 92}, {55, 105}, {70, 91}}, {10, 33, 55, 70}, P},
        {"troughs too close and the next peak too close and lower: three more removals", P,
         {{10, 110}, {20, 93}, {30, 108}, {33, 92}, {40, 105}, {60, 91}, {75, 100}}, {10, 60, 75}, P},
        {"troughs too close and the next peak too close and higher: the middle peak goes", P,
         {{10, 110}, {20, 93}, {30, 108}, {33, 92}, {40, 109}, {60, 91}, {75, 100}}, {10, 33, 40, 60, 75}, P},
    };
    for (const Case& c : cases) {
        // All cases share one fixture object, so each needs a fresh state. SetUp follows the reset
        // so that the series and MINCYC are in place before the turns are set.
        mikuv::reset_blocks();
        SetUp();
        set_turns(c.first, c.list);
        EXPECT_EQ(test(), 1) << c.what;
        EXPECT_EQ(turns(), c.left) << c.what;
        EXPECT_EQ(st.FIRSTTYPE, c.first_after) << c.what;
        // The codes of the two turn types add up to 3, so this expects the opposite type.
        EXPECT_EQ(st.OTHERTYPE, 3 - c.first_after) << c.what;
        // After removals TT2 must match TT1 at each remaining position.
        for (int i = 1; i <= st.NTURN; ++i) EXPECT_EQ(st.TT2(i), st.TT1(i)) << c.what;
    }
}

// Peak 30 and trough 26 both leave the list, yet a single REJECT line is expected, unlike a
// removal in the middle of the list, where the trough has a line of its own.
TEST_F(CycleRules, OnlyThePeakOfTheLastPairGetsALine) {
    set_turns(T, {{5, 90}, {20, 110}, {26, 95}, {30, 100}});
    test();
    const auto lines = capture.listing();
    EXPECT_EQ(count_containing(lines, " REJECT  "), 1);
}

// Peaks are 20 and 25 months apart and the troughs 20, all at least 15.
TEST_F(CycleRules, NoExclusionsLeavesTheList) {
    set_turns(P, {{10, 110}, {20, 90}, {30, 108}, {40, 92}, {55, 105}});
    EXPECT_EQ(test(), 99);
    EXPECT_EQ(turns(), (std::vector<int>{10, 20, 30, 40, 55}));
    const auto lines = capture.listing();
    EXPECT_EQ(count_containing(lines, "REJECT"), 0);
    EXPECT_EQ(count_containing(lines, "TOO CLOSE"), 0);
}

TEST_F(CycleRules, FirstVisitTestsOnTheSpencerCurve) {
    set_turns(P, {{10, 110}, {20, 90}, {30, 108}, {40, 92}, {55, 105}});
    // With the same heights in both curves the spacing alone decides, and the turns are far enough
    // apart.
    for (int i = 1; i <= 120; ++i) st.XSPENB(i) = st.XDEV(i);
    for (int i = 1; i <= st.NTURN; ++i) st.TT2(i) = st.TT1(i);
    int stage = 0;
    mikuv::TP3(stage);
    // A first visit leads to stage 4 and counts the pass; with TP3PASS already 1, the tests below
    // expect stage 1.
    EXPECT_EQ(stage, 4);
    EXPECT_EQ(st.TP3PASS, 1);
    EXPECT_TRUE(contains(capture.listing(), std::string(45, ' ') + "NO EXCLUSIONS"));
}

TEST_F(CycleRules, ShortPhasesAreRemoved) {
    struct Case { std::vector<int> list; std::vector<int> left; const char* line; };
    const Case cases[] = {
        // Phases of 3, 10 and 4: the first pair goes; the scan stops with two turns left.
        {{20, 23, 33, 37}, {33, 37}, "PHASE TOO SHORT, ELIMINATE BOTH, 1971    8 AND 1971   11"},
        {{20, 30, 40, 43}, {20, 30, 40}, "LAST PHASE TOO SHORT, ELIMINATE LAST TURN 1973    7"},
        {{20, 30, 40, 50}, {20, 30, 40, 50}, nullptr},
    };
    for (const Case& c : cases) {
        mikuv::reset_blocks();
        SetUp();
        // This has to follow SetUp, which sets 15. At 15 the peaks 20 and 33 of the first list, 13
        // months apart, would fall to the cycle rule before their phases were examined.
        st.MINCYC = 5;  // the cycle rule removes nothing here
        std::vector<std::pair<int, float>> list;
        // Even indexes are peaks at 110 and odd ones troughs at 90, which matches the P passed to
        // set_turns.
        for (std::size_t i = 0; i < c.list.size(); ++i) list.push_back({c.list[i], i % 2 ? 90.0f : 110.0f});
        set_turns(P, list);
        st.TP3PASS = 1;
        // Set to 1 beforehand so that the 0 expected below shows that TP3 cleared it.
        st.FINALPASS = 1;
        int stage = 0;
        mikuv::TP3(stage);
        EXPECT_EQ(stage, 1);
        EXPECT_EQ(st.FINALPASS, 0);
        EXPECT_EQ(turns(), c.left);
        const auto lines = capture.listing();
        // A null line means that no removal message is looked for; the unchanged list is the
        // check.
        if (c.line) {
            EXPECT_TRUE(contains(lines, std::string(40, ' ') + c.line)) << c.line;
        }
        EXPECT_TRUE(contains(lines, "FINAL TURNING POINTS"));
    }
}

// Three turns spaced 20 months apart give the rules nothing to remove, so the count alone leads to
// the message. TPINPUT = 1 also changes the heading from FINAL to DATED TURNING POINTS.
TEST_F(CycleRules, FewerThanFourTurnsLeaveNoFinalTrend) {
    set_turns(P, {{20, 110}, {40, 90}, {60, 108}});
    for (int i = 1; i <= st.NTURN; ++i) st.TT2(i) = st.TT1(i);
    st.TPINPUT = 1;
    st.TP3PASS = 1;
    int stage = 0;
    mikuv::TP3(stage);
    EXPECT_EQ(stage, 1);
    EXPECT_EQ(st.FINALPASS, 0);
    const auto lines = capture.listing();
    EXPECT_TRUE(contains(lines, "  DATED TURNING POINTS "));
    EXPECT_TRUE(contains(lines, "THE NUMBER OF TURNING POINT LESS THAN 4. IMPOSSIBLE TO COMPUTE THE FINAL TREND. "
                                "JUMP TO NEXT SERIES OR EXIT."));
}

}  // namespace
