// Admissibility check of the decomposition. The irregular variances (S) come
// from tests/data/nerfa/admiss_reference.py (numpy: least-squares split of the
// model spectrum on 800 frequencies, minima on a grid of 200001 points); the
// minimum search stops within 5e-4 of a minimum, which leaves about 2e-7 in S.
#include "nerfa/extraction/admissibility.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "nerfa/blocks/reset_blocks.hpp"
#include "nerfa/numeric/root_table.hpp"
#include "tests/nerfa/support/nerfa_capture.hpp"

namespace nerfa {
namespace {

struct Model {
    int P = 0, D = 1, Q = 1, BP = 0, BD = 1, BQ = 1, MQ = 12;
    std::vector<double> phi, th, bth, bphi;
};

common::Vec<double, 3> block(const std::vector<double>& c) {
    common::Vec<double, 3> v;
    for (std::size_t i = 0; i < c.size(); ++i) v(static_cast<int>(i) + 1) = c[i];
    return v;
}

// S of the model, with the component polynomials built as CHECKADM builds them.
double margin(const Model& m, ComponentAr& c) {
    const auto phi = block(m.phi), th = block(m.th), bth = block(m.bth), bphi = block(m.bphi);
    common::Vec<double, 64> re, im, mod, arg, per;
    if (m.P > 0) {
        common::Vec<double, 4> ar;
        ar(1) = 1.0;
        for (int i = 1; i <= m.P; ++i) ar(i + 1) = -phi(i);
        RPQ(ar, m.P + 1, re, im, mod, arg, per, 1);
    }
    component_ar_polynomials(m.P, m.Q, m.BP, m.BQ, m.D, m.BD, th, bth, bphi, m.MQ, im, re, mod, arg, 0.5, 2.0, c);
    return irregular_margin(c.THTOT, c.NTHTOT, c.PHIT, c.NPHIT, c.PHIC, c.NPHIC, c.PHIS, c.NPHIS, c.NPHTOT, m.MQ);
}

int checkadm(const Model& m) {
    return CHECKADM(m.P, m.Q, m.BP, m.BQ, m.D, m.BD, block(m.th), block(m.bth), block(m.phi), block(m.bphi), m.MQ,
                    0.5, 2.0);
}

class Admissibility : public ::testing::Test {
protected:
    void SetUp() override { reset_blocks(); }
    nerfa_test::Capture capture;
};

TEST_F(Admissibility, AirlineModelsAgreeWithTheIrregularVarianceOfTheReference) {
    // (0,1,1)(0,1,1)12: NTHTOT = NPHTOT = 14, so the constant quotient enters S.
    struct Case {
        double th, bth, virr;
    };
    const Case cases[] = {
        {0.4, 0.6, 0.3136389103},   {0.4, 0.0, 0.1227431891},   {0.4, -0.1, 0.0995192588},
        {0.4, -0.2, 0.0410494979},  {0.4, -0.3, -0.0925360902}, {-0.9, 0.2, 0.0021273550},
        {0.40182678, 0.55694664, 0.2977730221},
    };
    for (const Case& k : cases) {
        Model m;
        m.th = {k.th};
        m.bth = {k.bth};
        ComponentAr c;
        EXPECT_NEAR(margin(m, c), k.virr, 1e-6) << k.th << " " << k.bth;
        EXPECT_EQ(c.NTHTOT, 14);
        EXPECT_EQ(c.NPHTOT, 14);
        EXPECT_EQ(checkadm(m), k.virr >= 0 ? 1 : 0) << k.th << " " << k.bth;
    }
}

TEST_F(Admissibility, OtherShapesOfTheModel) {
    struct Case {
        const char* what;
        Model m;
        double virr;
    };
    Case cases[] = {
        // More MA than AR coefficients: the quotient 0.528 + 0.36 cos w is the
        // transitory spectrum, its minimum 0.168 enters S instead of a constant.
        {"(0,1,2)(0,1,1)12", {0, 1, 2, 0, 1, 1, 12, {}, {0.4, 0.3}, {0.6}, {}}, 0.1944004613},
        {"(0,1,1)(0,1,1)4", {0, 1, 1, 0, 1, 1, 4, {}, {0.4}, {0.6}, {}}, 0.3051750000},
        // BD 2: U enters twice; this one is not admissible.
        {"(0,1,1)(0,2,2)4", {0, 1, 1, 0, 2, 2, 4, {}, {0.5}, {0.3, 0.2}, {}}, -0.0369650269},
        // No AR at all: the MA spectrum itself is the transitory; min |1 - 0.5z - 0.3z^2|^2 = 0.2^2.
        {"(0,0,2) pure MA", {0, 0, 2, 0, 0, 0, 1, {}, {0.5, 0.3}, {}, {}}, 0.04},
        // A real root 0.3 < RMOD gives a transitory AR: three components.
        {"(1,1,1)(0,1,1)12", {1, 1, 1, 0, 1, 1, 12, {0.3}, {0.4}, {0.6}, {}}, 0.1856951978},
        // Seasonal AR 1 - 0.5 B^4 shared as 1 - rB and 1 + rB + r^2B^2 + r^3B^3.
        {"(0,1,1)(1,1,1)4", {0, 1, 1, 1, 1, 1, 4, {}, {0.4}, {0.6}, {0.5}}, 0.0802092705},
    };
    for (const Case& k : cases) {
        ComponentAr c;
        EXPECT_NEAR(margin(k.m, c), k.virr, 1e-6) << k.what;
        EXPECT_EQ(checkadm(k.m), k.virr >= 0 ? 1 : 0) << k.what;
    }
}

TEST_F(Admissibility, ComponentPolynomialsOfTheSeasonalArFactor) {
    // r = 0.5^(1/4) = 0.8408964152537145 (hand): 1 - rB to the trend-cycle
    // stationary factor, 1 + rB + r^2 B^2 + r^3 B^3 to the seasonal one.
    Model m{0, 1, 1, 1, 1, 1, 4, {}, {0.4}, {0.6}, {0.5}};
    ComponentAr c;
    margin(m, c);
    const double r = 0.8408964152537145;
    ASSERT_EQ(c.NTS, 2);
    EXPECT_NEAR(c.TS(2), -r, 1e-15);
    ASSERT_EQ(c.NSS, 4);
    EXPECT_NEAR(c.SS(2), r, 1e-15);
    EXPECT_NEAR(c.SS(3), r * r, 1e-15);
    EXPECT_NEAR(c.SS(4), r * r * r, 1e-15);
    // Non-stationary: (1 - B)^2 and U = 1 + B + B^2 + B^3.
    ASSERT_EQ(c.NTNS, 3);
    EXPECT_DOUBLE_EQ(c.TNS(2), -2.0);
    ASSERT_EQ(c.NSNS, 4);
    EXPECT_EQ(c.NPHIT + c.NPHIC + c.NPHIS - 2, c.NPHTOT);

    // A unit seasonal root r = 1: both factors go to the non-stationary side.
    m.bphi = {1.0};
    margin(m, c);
    EXPECT_EQ(c.NTS, 1);
    EXPECT_EQ(c.NSS, 1);
    EXPECT_EQ(c.NTNS, 4);
    EXPECT_EQ(c.NSNS, 7);
}

TEST_F(Admissibility, NegativeSeasonalArIsNotAdmissible) {
    // 1 + 0.5 B^12 has no positive real 12th root to share out.
    Model m{0, 1, 1, 1, 0, 1, 12, {}, {0.4}, {0.6}, {-0.5}};
    EXPECT_EQ(checkadm(m), 0);
}

TEST_F(Admissibility, RootTableOfTheRegularArOnTheListing) {
    Model m{1, 1, 1, 0, 1, 1, 12, {0.3}, {0.4}, {0.6}, {}};
    checkadm(m);
    const auto with_ar = capture.listing().size();
    EXPECT_GT(with_ar, 0u);
    Model a;
    a.th = {0.4};
    a.bth = {0.6};
    checkadm(a);
    EXPECT_EQ(capture.listing().size(), with_ar);  // P = 0: nothing printed
}

}  // namespace
}  // namespace nerfa
