// Model change after the estimation, the stored seasonal coefficient and the
// smoother trend-cycle option. POLYVAL's values from numpy (the tables summed
// term by term in their order); the rules and messages by hand.
#include "nerfa/model/model_change.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "nerfa/blocks/reset_blocks.hpp"
#include "nerfa/model/smoothing.hpp"
#include "tests/nerfa/support/nerfa_capture.hpp"

namespace nerfa {
namespace {

const std::string kReest = "    THE MODEL IS CHANGED AND RE-ESTIMATED";

struct Model {
    common::Vec<double, 10> x;
    int P = 0, Q = 0, BP = 0, BQ = 0, D = 1, BD = 1, IMEAN = 0;
    common::Vec<double, 3> phi;
    int change(int seas, double ur = 1.0, double xl = 0.99) {
        return CHMODEL(x, P, Q, BP, BQ, D, BD, 12, ur, xl, seas, IMEAN, phi);
    }
};

TEST(NerfaModelChange, RegularUnitRootsBecomeDifferences) {
    reset_blocks();
    nerfa_test::Capture cap;
    // AR(2) with position 1 at UR, D = 1: P 1, D 2, the second parameter moves up.
    Model m;
    m.P = 2;
    m.Q = 1;
    m.x(1) = 1.0;
    m.x(2) = 0.3;
    m.x(3) = 0.5;
    EXPECT_EQ(m.change(1), 1);
    EXPECT_EQ(m.P, 1);
    EXPECT_EQ(m.D, 2);
    EXPECT_EQ(m.x(1), 0.3);
    EXPECT_EQ(m.x(2), 0.5);
    EXPECT_EQ(m.phi(1), 0.3);
    EXPECT_EQ(cap.listing(), (std::vector<std::string>{"    P CHANGED TO 1", "    D CHANGED TO 2", kReest}));

    // -UR is no unit root; D = 2 blocks the removal.
    Model neg;
    neg.P = 1;
    neg.x(1) = -1.0;
    EXPECT_EQ(neg.change(1), 0);
    Model d2;
    d2.P = 1;
    d2.D = 2;
    d2.x(1) = 1.0;
    EXPECT_EQ(d2.change(1), 0);

    // AR(1) at UR: P 0, PHI not recomputed.
    Model one;
    one.P = 1;
    one.x(1) = 1.0;
    one.phi(1) = 0.77;
    EXPECT_EQ(one.change(1), 1);
    EXPECT_EQ(one.P, 0);
    EXPECT_EQ(one.phi(1), 0.77);
}

TEST(NerfaModelChange, SeasonalRules) {
    reset_blocks();
    nerfa_test::Capture cap;
    // Rule A only with SEAS 0: a seasonal MA at XL cancels a seasonal difference.
    Model a;
    a.Q = 1;
    a.BQ = 1;
    a.x(1) = 0.4;
    a.x(2) = 0.99;
    EXPECT_EQ(a.change(1), 0);
    EXPECT_EQ(a.change(0), 1);
    EXPECT_EQ(a.BD, 0);
    EXPECT_EQ(a.BQ, 0);
    EXPECT_EQ(a.IMEAN, 1);
    EXPECT_EQ(cap.listing(), (std::vector<std::string>{"    BD CHANGED TO 0", "    BQ CHANGED TO 0", kReest}));

    // Rule B: a seasonal AR unit root without seasonal differencing.
    nerfa_test::Capture capb;
    Model b;
    b.BD = 0;
    b.BP = 1;
    b.BQ = 1;
    b.x(1) = 1.0;
    b.x(2) = 0.5;
    EXPECT_EQ(b.change(0), 1);
    EXPECT_EQ(b.BP, 0);
    EXPECT_EQ(b.BQ, 0);
    EXPECT_EQ(capb.listing(), (std::vector<std::string>{"    BP CHANGED TO 0", "    BQ CHANGED TO 0", kReest}));

    // Rule C with BP = 2 and the first seasonal parameter at UR: one seasonal
    // difference; the second position then sees BD = 1.
    nerfa_test::Capture capc;
    Model c;
    c.BD = 0;
    c.BP = 2;
    c.x(1) = 1.0;
    c.x(2) = 1.0;
    EXPECT_EQ(c.change(1), 1);
    EXPECT_EQ(c.BP, 1);
    EXPECT_EQ(c.BD, 1);
    EXPECT_EQ(capc.listing(), (std::vector<std::string>{"    BP CHANGED TO 1", "    BD CHANGED TO 1"}));
}

TEST(NerfaModelChange, PolyvalTables) {
    struct Case { double x; int mq; double value; };
    const Case cases[] = {
        {0.0, 12, -0.13}, {0.0, 4, -0.29}, {0.5, 12, -0.25}, {-0.5, 4, -0.18}, {0.3, 6, 0.02},
        {0.4, 12, -0.21}, {-0.4, 12, -0.10}, {0.8, 12, -0.13}, {0.3, 4, -0.25}, {0.6, 4, -0.12},
    };
    for (const Case& c : cases) EXPECT_DOUBLE_EQ(POLYVAL(c.x, c.mq, 1), c.value) << c.x << " " << c.mq;
}

TEST(NerfaSmoothing, RegularMaLoweredToTheTarget) {
    reset_blocks();
    {
        nerfa_test::Capture cap;
        common::Vec<double, 2> poly;
        common::Vec<double, 3> th;
        poly(1) = 1.0;
        poly(2) = -0.6;
        th(1) = 0.6;
        double thtr = -0.4;
        SMOOTHING(1, 1, 1, thtr, poly, th);
        EXPECT_EQ(poly(2), -0.6);
        EXPECT_EQ(cap.listing(), (std::vector<std::string>{"  SINCE TH(1) <= THTR, NO FURTHER", "  SMOOTHING IS NEEDED"}));
    }
    const std::vector<std::string> closing = {"", "", "",
                                              "  THE TREND-CYCLE HAS BEEN MODIFIED TO BECOME SMOOTHER;",
                                              "  THE IRREGULAR COMPONENT IS LIKELY TO PRESENT (LOW ORDER)",
                                              "  AUTOCORRELATION, AND A LARGER VARIANCE", "", ""};
    struct Case { double c1, thtr, c1_after, thtr_after; bool range; };
    const Case cases[] = {
        {-0.2, -0.4, -0.4, -0.4, false},
        {-0.2, -1.0, -0.4, -0.4, true},
        {0.3, 0.0, 0.0, 0.0, false},
    };
    for (const Case& c : cases) {
        nerfa_test::Capture cap;
        common::Vec<double, 2> poly;
        common::Vec<double, 3> th;
        poly(1) = 1.0;
        poly(2) = c.c1;
        th(1) = -c.c1;
        double thtr = c.thtr;
        SMOOTHING(1, 1, 1, thtr, poly, th);
        EXPECT_EQ(poly(2), c.c1_after);
        EXPECT_EQ(th(1), -c.c1_after);
        EXPECT_EQ(thtr, c.thtr_after);
        std::vector<std::string> expected = closing;
        if (c.range) expected.insert(expected.begin(), "  THTR OUTSIDE LIMITS; RESET TO DEFAULT VALUE");
        EXPECT_EQ(cap.listing(), expected) << c.c1 << " " << c.thtr;
    }
    // THTR 0.3 above c1 = -0.2: smooth enough, no range line.
    nerfa_test::Capture cap;
    common::Vec<double, 2> poly;
    common::Vec<double, 3> th;
    poly(2) = -0.2;
    double thtr = 0.3;
    SMOOTHING(1, 1, 1, thtr, poly, th);
    EXPECT_EQ(cap.listing().size(), 2u);
    EXPECT_EQ(thtr, 0.3);
}

}  // namespace
}  // namespace nerfa
