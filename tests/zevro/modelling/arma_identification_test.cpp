// Identification of the ARMA orders.
#include "zevro/modelling/arma_identification.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "tests/zevro/engine/estimation_test_support.hpp"

namespace {

using namespace zevro;
using estimation_test::count_records;
using estimation_test::find_record;

ModelScore score(double bic, int P, int BP, int Q, int BQ) { return ModelScore{bic, P, BP, Q, BQ}; }

TEST(BestModels, InsertionAndEqualCriteria) {
    common::Vec<ModelScore, 5> best;
    enter_best(best, score(-1.0, 1, 0, 0, 0));
    enter_best(best, score(-3.0, 2, 0, 0, 0));
    enter_best(best, score(-2.0, 0, 0, 1, 0));
    EXPECT_EQ(best(1).P, 2);
    EXPECT_EQ(best(2).Q, 1);
    EXPECT_EQ(best(3).P, 1);
    EXPECT_EQ(best(4).bic, 9999999.0);
    // Equal criterion: the later model enters in front of the one it equals,
    // which is then removed; the fifth entry (empty) now stands twice.
    enter_best(best, score(-2.0, 0, 1, 1, 0));
    EXPECT_EQ(best(2).bic, -2.0);
    EXPECT_EQ(best(2).BP, 1);
    EXPECT_EQ(best(3).P, 1);
    EXPECT_EQ(best(3).bic, -1.0);
    // A full list: a model worse than all five is discarded, a better one
    // pushes the fifth out.
    enter_best(best, score(-0.5, 3, 0, 0, 0));
    enter_best(best, score(-0.2, 3, 0, 1, 0));
    enter_best(best, score(0.5, 3, 0, 2, 0));
    EXPECT_EQ(best(5).bic, -0.2);
    enter_best(best, score(-4.0, 3, 1, 3, 1));
    EXPECT_EQ(best(1).bic, -4.0);
    EXPECT_EQ(best(5).bic, -0.5);
}

TEST(ParsimonyRules, SmallerSeasonalPartWithinTheTolerance) {
    // Entry 2 has the regular orders of entry 1 and a smaller non-zero seasonal
    // part, 0.001 worse. With a spread of 1 (h = 1) T2 = 0.0025 > 0.001: entry
    // 2 is taken; with every entry within 0.003 (h = 1/16) T2 = 1.5625e-4 and
    // entry 1 stays. Entries 3 .. 5, (3,1,3,1) with D 1, meet no rule.
    for (bool narrow : {false, true}) {
        SCOPED_TRACE(narrow);
        common::Vec<ModelScore, 5> best;
        best(1) = score(-5.0, 1, 1, 1, 1);
        best(2) = score(-4.999, 1, 0, 1, 1);
        const double rest = narrow ? -4.998 : -4.0;
        for (int e = 3; e <= 5; ++e) best(e) = score(rest, 3, 1, 3, 1);
        common::Vec<int, 4> changed;
        int n = 0;
        const int sel = parsimonious_choice(best, 1, 1, false, changed, n);
        EXPECT_EQ(sel, narrow ? 1 : 2);
        EXPECT_EQ(n, narrow ? 0 : 1);
    }
}

TEST(ParsimonyRules, UnitRootPairWidensTheBalanceTolerance) {
    // Rule 8: same R and S, better balanced (U smaller), within T1. Spread 0.01
    // gives h = 1/4: T1 = 0.0025 without the pair, 0.0045 with it (hand
    // values); entry 2 is 0.003 worse.
    for (bool pair : {false, true}) {
        SCOPED_TRACE(pair);
        common::Vec<ModelScore, 5> best;
        best(1) = score(-5.0, 2, 0, 0, 1);  // D 1: U = 3, V = |1 - 1| = 0
        best(2) = score(-4.997, 1, 0, 1, 1);  // U = 1, V = 0
        for (int e = 3; e <= 5; ++e) best(e) = score(-4.99, 3, 1, 3, 1);
        common::Vec<int, 4> changed;
        int n = 0;
        EXPECT_EQ(parsimonious_choice(best, 1, 1, pair, changed, n), pair ? 2 : 1);
    }
}

class ArmaIdentificationTest : public ::testing::Test {
protected:
    void SetUp() override { reset_blocks(); }
    test_support::ListingCapture cap_;
    common::Vec<double, 64> x_;
    common::Vec<double, 625> a_;
};

// 100 values of a deterministic uniform sequence centred on 0 (a linear
// congruential generator), MQ 1, no differencing, no regression.
void white_noise_series() {
    std::vector<double> y;
    unsigned long s = 12345;
    for (int t = 0; t < 100; ++t) {
        s = (1103515245UL * s + 12345UL) % 2147483648UL;
        y.push_back(static_cast<double>(s) / 2147483648.0 - 0.5);
    }
    estimation_test::prepare({1, 1, 0, 0, 0, 0, 0}, y, 2, 0);
    MODELDIMS.IOUT = 1;
}

TEST_F(ArmaIdentificationTest, WhiteNoiseIsScoredByHandAndNeverChosen) {
    white_noise_series();
    const ModelDims& md = MODELDIMS;
    // Hand value of the white-noise criterion: ln(sum w^2 / N), N = 100.
    double ss = 0.0;
    for (int t = 1; t <= 100; ++t) ss += REGMAT(t, 2) * REGMAT(t, 2);
    const double bic_wn = std::log(ss / 100.0);
    int flag = 0;
    ESPAUT(x_, 64, a_, 625, 2, flag);
    EXPECT_EQ(flag, 0);
    EXPECT_EQ(md.NZEFF, 100);
    EXPECT_EQ(md.BP, 0);
    EXPECT_EQ(md.BQ, 0);
    EXPECT_GT(md.P + md.Q, 0);
    EXPECT_EQ(md.NARDEG, md.P);
    EXPECT_EQ(md.NMADEG, md.Q);
    EXPECT_EQ(ESTSWITCH.NPARM, md.P + md.Q);
    const auto lines = cap_.lines();
    EXPECT_EQ(count_records(lines, "  --- MODEL NUMBER "), 5);
    // The list is in increasing criterion and, for this series, white noise
    // heads it (numpy, tests/data/arma_identification_reference.txt) with the
    // hand value.
    std::vector<double> bics;
    int wn_at = -1;
    for (int i = find_record(lines, "  --- MODEL NUMBER "); i >= 0; i = find_record(lines, "  --- MODEL NUMBER ", i + 1)) {
        const int b = find_record(lines, "  BIC IS", i);
        bics.push_back(std::stod(lines[b].substr(9)));
        if (lines[i + 1] == " ( 0 , 0 , 0 )") wn_at = static_cast<int>(bics.size());
    }
    ASSERT_EQ(bics.size(), 5u);
    for (int k = 1; k < 5; ++k) EXPECT_LE(bics[k - 1], bics[k]);
    ASSERT_EQ(wn_at, 1);
    EXPECT_NEAR(bics[0], bic_wn, 1e-12);
    const int chosen = find_record(lines, "  MODEL IS");
    ASSERT_GE(chosen, 0);
    // White noise at the top of the list gives way to entry 2.
    const int second = find_record(lines, "  --- MODEL NUMBER  2 ");
    ASSERT_GE(second, 0);
    EXPECT_EQ(lines[chosen + 1], lines[second + 1]);
    EXPECT_EQ(lines[chosen + 4], lines[second + 4]);
}

TEST_F(ArmaIdentificationTest, ReducedListingWritesNothing) {
    white_noise_series();
    MODELDIMS.IOUT = 0;
    int flag = 0;
    ESPAUT(x_, 64, a_, 625, 3, flag);
    EXPECT_EQ(flag, 0);
    EXPECT_TRUE(cap_.lines().empty());
}

// The phases try some orders twice (the choice of one phase is a candidate
// of the next); with the reduced listing a second try takes what the first
// left. The outcome must be, to the bit, that of the full listing, where
// every try is computed afresh: the orders chosen, the parameters and the
// innovations. The log airline series with (1,1) differencing and its mean
// removed, INIC 2 to 4; and the lh series, MQ 1.
TEST_F(ArmaIdentificationTest, SecondTryOfAnOrderIsTheFreshTry) {
    struct Case {
        const char* what;
        estimation_test::Orders o;
        std::vector<double> y;
        int inic;
    };
    const std::vector<double> airline = estimation_test::logs(estimation_test::kAirline);
    const Case cases[] = {
        {"airline, INIC 2", {12, 0, 1, 1, 1, 1, 1}, airline, 2},
        {"airline, INIC 3", {12, 0, 1, 1, 1, 1, 1}, airline, 3},
        {"airline, INIC 4", {12, 0, 1, 1, 1, 1, 1}, airline, 4},
        {"lh, INIC 3", {1, 1, 0, 0, 0, 0, 0}, estimation_test::kLh, 3},
    };
    struct Outcome {
        int flag, P, BP, Q, BQ;
        std::vector<double> x, a;
    };
    auto identify = [&](const Case& c, int iout) {
        reset_blocks();
        estimation_test::prepare(c.o, c.y, 2, 1);
        MODELDIMS.IOUT = iout;
        x_.fill(0.0);
        a_.fill(0.0);
        int flag = 0;
        ESPAUT(x_, 64, a_, 625, c.inic, flag);
        const ModelDims& md = MODELDIMS;
        Outcome o{flag, md.P, md.BP, md.Q, md.BQ, {}, {}};
        for (int k = 1; k <= 64; ++k) o.x.push_back(x_(k));
        for (int t = 1; t <= 625; ++t) o.a.push_back(a_(t));
        return o;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Outcome fresh = identify(c, 1);
        const Outcome kept = identify(c, 0);
        EXPECT_EQ(kept.flag, fresh.flag);
        EXPECT_EQ(kept.P, fresh.P);
        EXPECT_EQ(kept.BP, fresh.BP);
        EXPECT_EQ(kept.Q, fresh.Q);
        EXPECT_EQ(kept.BQ, fresh.BQ);
        for (int k = 0; k < 64; ++k) ASSERT_EQ(kept.x[k], fresh.x[k]) << "x " << k + 1;
        for (int t = 0; t < 625; ++t) ASSERT_EQ(kept.a[t], fresh.a[t]) << "a " << t + 1;
    }
}

}  // namespace
