// Carrying the turns to less smoothed curves, the end rules, the turn listing.
#include "mikuv/final_stage.hpp"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "tests/mikuv/mikuv_test_support.hpp"

namespace {

using mikuv_test::contains;

// Runs the end rules of TP4 on a 60-month series with a span of 3 and checks which turns survive,
// the type of the first one, the stage returned and the messages listed. Each test places turns,
// may then overwrite single values of XDEV, and only then calls run(), which copies XDEV as it
// stands at that moment. The last test calls PR1 directly to pin the columns of the turn listing.
class EndRules : public mikuv_test::MonthlyTest {
protected:
    void SetUp() override {
        MonthlyTest::SetUp();
        start_monthly(60);
        st.SPAN = 3;
    }
    int run() {
        // All three curves hold the same values, so a turn that disappears does so because of an
        // end rule and not because the curves differ.
        for (int i = 1; i <= 60; ++i) st.XWORK(i) = st.XSPENB(i) = st.XDEV(i);
        int stage = 0;
        mikuv::TP4(stage);
        return stage;
    }
};

TEST_F(EndRules, TableOfCases) {
    struct Case {
        const char* what;
        int first;
        std::vector<std::pair<int, float>> list;
        std::vector<std::pair<int, float>> other_values;
        std::vector<int> left;
        // Dropping the first turn makes the next one first, so the type flips: without the trough
        // at 10 the list starts with the peak at 25.
        int first_after;
        const char* line;
    };
    // Ties differ at the two ends: a later 108 removes the last peak of 108, but an earlier 90
    // leaves the first trough of 90, which takes 89 to remove. With 60 observations the distance
    // limits fall between 54 and 55 and between 5 and 6.
    const Case cases[] = {
        {"values after the last peak all lower: it stays", T, {{10, 90}, {25, 110}, {35, 92}, {45, 108}}, {},
         {10, 25, 35, 45}, T, nullptr},
        {"a later value equal to the last peak removes it", T, {{10, 90}, {25, 110}, {35, 92}, {45, 108}},
         {{52, 108}}, {10, 25, 35}, T, "ELIMINATE TURN"},
        {"a last turn at n-5 is too near the end", T, {{10, 90}, {25, 110}, {35, 92}, {55, 108}}, {},
         {10, 25, 35}, T, " LAST TURN IS TOO NEAR END OF SERIES"},
        {"a last turn at n-6 stays", T, {{10, 90}, {25, 110}, {35, 92}, {54, 108}}, {}, {10, 25, 35, 54}, T,
         nullptr},
        {"a first turn at 5 is too near the beginning", T, {{5, 90}, {25, 110}, {35, 92}, {45, 108}}, {},
         {25, 35, 45}, P, " FIRST TURN IS TOO NEAR BEGINNING "},
        {"a first turn at 6 stays", T, {{6, 90}, {25, 110}, {35, 92}, {45, 108}}, {}, {6, 25, 35, 45}, T, nullptr},
        {"an equal earlier value keeps the first trough", T, {{10, 90}, {25, 110}, {35, 92}, {45, 108}},
         {{3, 90}}, {10, 25, 35, 45}, T, nullptr},
        {"a lower earlier value removes the first trough", T, {{10, 90}, {25, 110}, {35, 92}, {45, 108}},
         {{3, 89}}, {25, 35, 45}, P, "ELIMINATE TURN"},
    };
    for (const Case& c : cases) {
        mikuv::reset_blocks();
        // The reset clears the shared state, so the fixture has to be set up again for each case.
        SetUp();
        set_turns(c.first, c.list);
        for (const auto& [i, v] : c.other_values) st.XDEV(i) = v;
        EXPECT_EQ(run(), 3) << c.what;
        EXPECT_EQ(turns(), c.left) << c.what;
        EXPECT_EQ(st.FIRSTTYPE, c.first_after) << c.what;
        // The two type codes add up to 3, so one gives the other.
        EXPECT_EQ(st.OTHERTYPE, 3 - c.first_after) << c.what;
        const auto lines = capture.listing();
        if (c.line) {
            EXPECT_TRUE(contains(lines, c.line)) << c.what;
        } else {
            EXPECT_FALSE(contains(lines, "ELIMINATE TURN")) << c.what;
            EXPECT_FALSE(contains(lines, "TOO NEAR")) << c.what;
        }
    }
}

TEST_F(EndRules, WitnessLine) {
    set_turns(T, {{10, 90}, {25, 110}, {35, 92}, {45, 108}});
    st.XDEV(52) = 108.0f;
    run();
    // The last peak (September 1973) and the first later value as high (April 1974).
    EXPECT_TRUE(contains(capture.listing(), std::string(10, ' ') + " 1973  9    108.00 1974  4    108.00  ELIMINATE TURN"));
}

TEST_F(EndRules, NoTurnLeftAbandonsTheSeries) {
    // A lower value after the trough, a higher one before the peak.
    set_turns(P, {{20, 110}, {40, 90}});
    // 80 after the trough of 90 and 120 before the peak of 110 remove both turns.
    st.XDEV(50) = 80.0f;
    st.XDEV(8) = 120.0f;
    // Starts at 1 so that the 0 expected below shows that TP4 cleared it.
    st.FINALPASS = 1;
    EXPECT_EQ(run(), 1);
    EXPECT_EQ(st.NTURN, 0);
    EXPECT_EQ(st.FINALPASS, 0);
    EXPECT_TRUE(contains(capture.listing(), std::string(20, ' ') + "NOT ENOUGH TURNS LEFT "));
}

TEST_F(EndRules, TurnListColumns) {
    st.NTURN = 2;
    st.TT2(1) = 20;
    st.TT2(2) = 40;
    st.XDEV(20) = 110.0f;
    st.XDEV(40) = 90.0f;
    st.FIRSTTYPE = P;
    mikuv::PR1(st.XDEV, st.TT2, st.NTURN, 0);
    auto lines = capture.listing();
    // Stops here on a wrong count, as the fixed indexes below would run past the end.
    ASSERT_EQ(lines.size(), 10u);
    EXPECT_EQ(lines[2], std::string(45, ' ') + "TROUGHS" + std::string(19, ' ') + "PEAKS");
    EXPECT_EQ(lines[4], std::string(38, ' ') + "YEAR   M      VALUE             YEAR   M      VALUE");
    EXPECT_EQ(lines[7], std::string(70, ' ') + "1971   8      110.00");  // the peak alone
    EXPECT_EQ(lines[9], std::string(38, ' ') + "1973   4       90.00");  // the trough alone

    // Trough first, so the pair shares one row: 8 lines instead of 10.
    st.FIRSTTYPE = T;
    st.TT2(1) = 40;
    st.TT2(2) = 50;
    st.XDEV(50) = 105.0f;
    mikuv::PR1(st.XDEV, st.TT2, st.NTURN, 0);
    lines = capture.listing();
    ASSERT_EQ(lines.size(), 8u);
    EXPECT_EQ(lines[7], std::string(38, ' ') + "1973   4       90.00" + std::string(12, ' ') + "1974   2      105.00");
}

}  // namespace
