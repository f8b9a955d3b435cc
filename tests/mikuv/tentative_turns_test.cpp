// Tentative turns on the 12-term average and their move to nearby extremes.
#include "mikuv/tentative_turns.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "tests/mikuv/mikuv_test_support.hpp"

namespace {

using mikuv::Series;
using mikuv_test::contains;
using mikuv_test::count_containing;

class Turns : public mikuv_test::MonthlyTest {
protected:
    void SetUp() override {
        MonthlyTest::SetUp();
        start_monthly(60);
    }
};

TEST_F(Turns, RisingCurveHasNoTurns) {
    st.NOBS = 60;
    Series v;
    for (int i = 1; i <= 60; ++i) v(i) = static_cast<float>(i);
    int status = -1;
    mikuv::WTP(v, status);
    EXPECT_EQ(status, 9);
    EXPECT_EQ(st.NTURN, 0);
    const auto lines = capture.listing();
    EXPECT_TRUE(contains(lines, "0  NO PEAKS FOUND"));
    EXPECT_TRUE(contains(lines, "0 NO TROUGHS FOUND "));
}

TEST_F(Turns, PlateauAndOpeningWindowTakeTheLaterPoint) {
    // Equal first two values, a fall to 20, a rise to a plateau at 40..42,
    // a fall to the end.
    st.NOBS = 60;
    Series v;
    v(1) = v(2) = 90.0f;
    for (int i = 3; i <= 20; ++i) v(i) = 90.0f - 2.0f * static_cast<float>(i - 2);
    for (int i = 21; i <= 39; ++i) v(i) = 54.0f + 2.0f * static_cast<float>(i - 20);
    for (int i = 40; i <= 42; ++i) v(i) = 95.0f;
    for (int i = 43; i <= 60; ++i) v(i) = 95.0f - 2.0f * static_cast<float>(i - 42);
    int status = -1;
    mikuv::WTP(v, status);
    EXPECT_EQ(status, 0);
    // The opening peak is the later of the two equal first values; the
    // plateau's peak is its last point, whose next value is lower.
    EXPECT_EQ(turns(), (std::vector<int>{2, 20, 42}));
    EXPECT_EQ(st.FIRSTTYPE, 1);
    EXPECT_EQ(st.OTHERTYPE, 2);
}

TEST_F(Turns, PeaksInARowKeepTheHighest) {
    // A falling line with three spikes and one dip: peaks 20, 30, 40
    // (115, 118, 117), trough 55.
    st.NOBS = 60;
    Series v;
    for (int i = 1; i <= 60; ++i) v(i) = 110.0f - 0.1f * static_cast<float>(i);
    v(20) = 115.0f;
    v(30) = 118.0f;
    v(40) = 117.0f;
    v(55) = 100.0f;
    int status = -1;
    mikuv::WTP(v, status);
    const auto lines = capture.listing();
    EXPECT_EQ(count_containing(lines, "REJECTIONS MULTIPLE PEAKS OR TROUGHS : OBS "), 2);
    std::vector<std::string> rejected;
    for (const auto& l : lines)
        if (l.find("REJECTIONS") != std::string::npos) rejected.push_back(l);
    ASSERT_EQ(rejected.size(), 2u);
    EXPECT_EQ(rejected[0], " REJECTIONS MULTIPLE PEAKS OR TROUGHS : OBS   20 YEAR  MO/Q  1971  8 VALUE     115.00");
    EXPECT_EQ(rejected[1].substr(44, 4), "  40");
    // Two turns are left: the search counts as failed, the turns stay.
    EXPECT_EQ(turns(), (std::vector<int>{30, 55}));
    EXPECT_EQ(status, 9);
    EXPECT_TRUE(contains(lines, "0 PROGRAM CANNOT FIND ANY OTHER TURNS "));
}

TEST_F(Turns, EqualPeaksKeepTheLaterEvenWhenEqualOnlyInSinglePrecision) {
    st.NOBS = 60;
    Series v;
    for (int i = 1; i <= 60; ++i) v(i) = 110.0f - 0.1f * static_cast<float>(i);
    // 118.000001 and 118.000002 differ as decimals but not as floats.
    v(20) = static_cast<float>(118.000001);
    v(30) = static_cast<float>(118.000002);
    v(45) = 90.0f;
    v(55) = 100.0f;
    v(56) = 120.0f;
    int status = -1;
    mikuv::WTP(v, status);
    EXPECT_EQ(turns(), (std::vector<int>{30, 45, 56}));
}

TEST_F(Turns, TooManyTentativeTurns) {
    st.NOBS = 540;
    Series v;
    for (int i = 1; i <= 540; ++i) v(i) = 100.0f + 10.0f * static_cast<float>(std::sin(2 * 3.141592653589793 * i / 10.0));
    int status = -1;
    mikuv::WTP(v, status);
    EXPECT_EQ(status, 9);
    EXPECT_EQ(st.NTURN, 0);
    EXPECT_TRUE(contains(capture.listing(), " MORE THAN 50 TENTATIVE TURNS DETERMINED, SERIES MUST BE BROKEN"));
}

TEST_F(Turns, CrossingTurnsAreBothRemoved) {
    st.NOBS = 80;
    st.SPAN = 3;
    Series v;
    for (int i = 1; i <= 80; ++i) v(i) = 100.0f;
    v(25) = 110.0f;  // the peak at 20 moves here
    v(18) = 90.0f;   // the trough at 22 moves here: before the peak
    v(50) = 105.0f;
    st.NTURN = 3;
    st.TT1(1) = 20;
    st.TT1(2) = 22;
    st.TT1(3) = 48;
    st.FIRSTTYPE = 1;
    st.OTHERTYPE = 2;
    mikuv::MDP(v, 6);
    EXPECT_EQ(turns(), (std::vector<int>{50}));  // appended without comparison
    EXPECT_EQ(st.TT2(1), 50);
    const auto lines = capture.listing();
    EXPECT_EQ(count_containing(lines, "CROSS OVER"), 1);
    EXPECT_TRUE(contains(lines, std::string(65, ' ') + "ELIMINATE 1972  1 AND 1971  6 CROSS OVER"));
}

TEST_F(Turns, MoveNearTheStartLooksOnlyAfterTheHalfRadius) {
    st.NOBS = 40;
    st.SPAN = 3;
    Series v;
    for (int i = 1; i <= 40; ++i) v(i) = 100.0f;
    v(1) = 200.0f;  // never looked at
    v(2) = 150.0f;
    v(9) = 160.0f;  // beyond the radius of 6
    st.NTURN = 1;
    st.TT1(1) = 2;
    st.FIRSTTYPE = 1;
    mikuv::MDP(v, 6);
    EXPECT_EQ(turns(), (std::vector<int>{2}));
    v(8) = 150.0f;  // as extreme: the turn moves to the latest of the equal values
    mikuv::MDP(v, 6);
    EXPECT_EQ(turns(), (std::vector<int>{8}));
}

TEST_F(Turns, ShortMovingAverageOfSixTerms) {
    st.NOBS = 24;
    st.SPAN = 6;
    st.PRINTOPT = 0;
    for (int i = 1; i <= 24; ++i) st.XDEV(i) = static_cast<float>(i * i);
    for (int i = 1; i <= 24; ++i) st.XSMOOTH(i) = st.XSPENB(i) = 100.0f;
    int stage = 0;
    mikuv::TP2(stage);
    EXPECT_EQ(stage, 3);
    EXPECT_EQ(st.TP3PASS, 0);
    // By hand: XWORK(4) = (1 + 4 + 9 + 16 + 25 + 36) / 6, XWORK(21) = (18^2 + ... + 23^2) / 6.
    EXPECT_FLOAT_EQ(st.XWORK(4), 91.0f / 6.0f);
    EXPECT_FLOAT_EQ(st.XWORK(21), (324 + 361 + 400 + 441 + 484 + 529) / 6.0f);
    for (int i = 1; i <= 3; ++i) EXPECT_EQ(st.XWORK(i), st.XWORK(4));
    for (int i = 22; i <= 24; ++i) EXPECT_EQ(st.XWORK(i), st.XWORK(21));
    EXPECT_EQ(st.PERLETTER.view(), "M");
}

}  // namespace

namespace {

class TurnsRun : public mikuv_test::MonthlyTest {
protected:
    void SetUp() override {
        MonthlyTest::SetUp();
        start_monthly(60);
    }
};

TEST_F(TurnsRun, PeakAtTheEndOfTheOpeningWindowIsFoundTwice) {
    // The largest of the first seven values is the seventh, and it passes
    // the regular test too: one copy is rejected.
    mikuv::Series v;
    for (int i = 1; i <= 60; ++i) v(i) = 100.0f - std::fabs(static_cast<float>(i - 7));
    v(30) = 80.0f;
    for (int i = 31; i <= 60; ++i) v(i) = 80.0f + static_cast<float>(i - 30);
    v(60) = 50.0f;
    int status = -1;
    mikuv::WTP(v, status);
    const auto lines = capture.listing();
    EXPECT_EQ(mikuv_test::count_containing(lines, "REJECTIONS MULTIPLE PEAKS OR TROUGHS : OBS    7 "), 1);
    ASSERT_GE(st.NTURN, 1);
    EXPECT_EQ(st.TT1(1), 7);
    EXPECT_TRUE(st.NTURN < 2 || st.TT1(2) != 7);
}

TEST_F(TurnsRun, TwoTurnsFromAFailedSearchMoveOnTheDeviation) {
    // One peak and one trough on the 12-term average; the deviation has its
    // extremes two months later.
    st.SPAN = 3;
    for (int i = 1; i <= 60; ++i) {
        st.XSMOOTH(i) = 100.0f + 10.0f * static_cast<float>(std::sin(2 * 3.141592653589793 * (i - 8) / 48.0));
        st.XSPENB(i) = st.XSMOOTH(i);
        st.XDEV(i) = 100.0f + 10.0f * static_cast<float>(std::sin(2 * 3.141592653589793 * (i - 10) / 48.0));
    }
    int stage = 0;
    mikuv::TP2(stage);
    EXPECT_EQ(stage, 3);
    EXPECT_EQ(turns(), (std::vector<int>{22, 46}));
    const auto lines = capture.listing();
    EXPECT_TRUE(contains(lines, "0 PROGRAM CANNOT FIND ANY OTHER TURNS "));
    EXPECT_TRUE(contains(lines, std::string(40, ' ') + " TURNING POINTS "));
    EXPECT_TRUE(contains(lines, std::string(37, ' ') + " 22 1971        10   110.00"));
}

}  // namespace
