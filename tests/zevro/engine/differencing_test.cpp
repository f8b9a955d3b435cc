// The differencing polynomial and the power series of its inverse.
#include "zevro/engine/differencing.hpp"

#include <gtest/gtest.h>

#include <vector>

#include "zevro/blocks/reset_blocks.hpp"
#include "zevro/blocks/series.hpp"

namespace {

using zevro::DIFFSPEC;
using zevro::MODELDIMS;

class DifferencingTest : public ::testing::Test {
protected:
    void SetUp() override {
        zevro::reset_blocks();
        DIFFSPEC.INV.fill(99.0);
    }
    static void model(int D, int BD, int MQ, int r, int extra = 0) {
        DIFFSPEC.D = D;
        DIFFSPEC.BD = BD;
        DIFFSPEC.MQ = MQ;
        DIFFSPEC.NDEG = D + BD * MQ;
        MODELDIMS.NRDIM = r;
        MODELDIMS.NXSTATE = extra;
    }
};

TEST_F(DifferencingTest, Coefficients) {
    struct Case {
        int D, BD, MQ;
        std::vector<double> want;  // hand expansion of (1 - B)^D (1 - B^MQ)^BD
    };
    const Case cases[] = {
        {0, 0, 12, {1}},
        {1, 0, 12, {1, -1}},
        {2, 0, 12, {1, -2, 1}},
        {3, 0, 4, {1, -3, 3, -1}},
        {0, 1, 4, {1, 0, 0, 0, -1}},
        {2, 1, 4, {1, -2, 1, 0, -1, 2, -1}},
        {0, 2, 2, {1, 0, -2, 0, 1}},
        {1, 1, 12, {1, -1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, -1, 1}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(testing::Message() << "D " << k.D << " BD " << k.BD << " MQ " << k.MQ);
        model(k.D, k.BD, k.MQ, static_cast<int>(k.want.size()) + 2);
        zevro::FIUNI();
        for (std::size_t i = 0; i < k.want.size(); ++i)
            EXPECT_EQ(DIFFSPEC.COEF(static_cast<int>(i) + 1), k.want[i]) << "coefficient " << i + 1;
    }
}

TEST_F(DifferencingTest, InverseSeriesOfTheAirlineDifferencing) {
    // 1/((1 - B)(1 - B^12)) = (1 + B + B^2 + ...)(1 + B^12 + B^24 + ...):
    // the coefficient of B^k is floor(k/12) + 1. r = 40: L = r - 1 = 39.
    model(1, 1, 12, 40);
    zevro::FIUNI();
    for (int k = 0; k <= 39; ++k) EXPECT_EQ(DIFFSPEC.INV(k + 1), k / 12 + 1) << "B^" << k;
    EXPECT_EQ(DIFFSPEC.INV(41), 99.0);
}

TEST_F(DifferencingTest, InverseSeriesLength) {
    struct Case {
        int D, r, extra;
        int terms;  // L + 1, L = max(extra, degree) + r - degree - 1
    };
    const Case cases[] = {
        {2, 5, 0, 5},  // 1/(1 - B)^2 = 1 + 2B + 3B^2 + ...: r terms
        {2, 5, 1, 5},  // extra states below the degree: no change
        {2, 5, 2, 5},  // or equal to it
        {1, 3, 4, 6},  // three extra states beyond the degree: three more terms
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(testing::Message() << "D " << k.D << " r " << k.r << " extra " << k.extra);
        DIFFSPEC.INV.fill(99.0);
        model(k.D, 0, 12, k.r, k.extra);
        zevro::FIUNI();
        for (int i = 1; i <= k.terms; ++i) EXPECT_EQ(DIFFSPEC.INV(i), k.D == 2 ? i : 1.0) << i;
        EXPECT_EQ(DIFFSPEC.INV(k.terms + 1), 99.0);
    }
}

TEST_F(DifferencingTest, NoDifferencingLeavesTheInverseSeries) {
    model(0, 0, 12, 4);
    DIFFSPEC.COEF.fill(5.0);
    zevro::FIUNI();
    EXPECT_EQ(DIFFSPEC.COEF(1), 1.0);
    EXPECT_EQ(DIFFSPEC.INV(1), 99.0);
    EXPECT_EQ(DIFFSPEC.INV(4), 99.0);
}

TEST_F(DifferencingTest, ANewModelReplacesTheOld) {
    // FIUNI keeps nothing of its own: after (1 - B)^2 (1 - B^12) the model
    // 1 - B^4 gives its own coefficients and series.
    model(2, 1, 12, 20);
    zevro::FIUNI();
    model(0, 1, 4, 6);
    zevro::FIUNI();
    const double want[] = {1, 0, 0, 0, -1};
    for (int i = 1; i <= 5; ++i) EXPECT_EQ(DIFFSPEC.COEF(i), want[i - 1]);
    const double inv[] = {1, 0, 0, 0, 1, 0};  // 1/(1 - B^4), 6 terms
    for (int i = 1; i <= 6; ++i) EXPECT_EQ(DIFFSPEC.INV(i), inv[i - 1]);
}

}  // namespace
