// Conditional residuals of the ARMA filter. Expected values: the recursion
// u(t) = a(B) y(t) - sum_(L>=1) theta_L u(t-L), t > p, evaluated directly in
// the test with the full product polynomials, and a hand case.
#include "zevro/engine/conditional_residuals.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "tests/zevro/engine/dense_gaussian_reference.hpp"
#include "zevro/blocks/model.hpp"
#include "zevro/blocks/reset_blocks.hpp"
#include "zevro/blocks/series.hpp"
#include "zevro/blocks/work_areas.hpp"
#include "zevro/engine/differencing.hpp"

namespace {

namespace ref = dense_reference;
using zevro::ARMAPOLY;
using zevro::MODELDIMS;
using zevro::REGMAT;
using zevro::WORKMAT;

class ConditionalResidualsTest : public ::testing::Test {
protected:
    void SetUp() override { zevro::reset_blocks(); }
    // Orders, the AR polynomial and the sign-changed MA polynomial as the
    // fast recursion leaves them before the call.
    static void model(int mq, int P, int BP, int Q, int BQ, const ref::Vector& phi, const ref::Vector& theta) {
        zevro::DIFFSPEC.MQ = mq;
        auto& md = MODELDIMS;
        md.P = P, md.BP = BP, md.Q = Q, md.BQ = BQ;
        md.NARDEG = P + mq * BP;
        md.NMADEG = Q + mq * BQ;
        ARMAPOLY.PHIFULL.fill(0.0);
        ARMAPOLY.THFULL.fill(0.0);
        for (std::size_t k = 0; k < phi.size(); ++k) ARMAPOLY.PHIFULL(static_cast<int>(k) + 1) = phi[k];
        for (std::size_t k = 0; k < theta.size(); ++k)
            ARMAPOLY.THFULL(static_cast<int>(k) + 1) = k == 0 ? 1.0 : -theta[k];
    }
};

TEST_F(ConditionalResidualsTest, AgreeWithTheDirectRecursion) {
    struct Case {
        const char* what;
        int mq, P, BP, Q, BQ;
        ref::Vector reg_ar, seas_ar, reg_ma, seas_ma;
    };
    const Case cases[] = {
        {"AR(2), q = 0", 4, 2, 0, 0, 0, {0.4, -0.2}, {}, {}, {}},
        {"MA(2), p = 0", 4, 0, 0, 2, 0, {}, {}, {0.5, 0.3}, {}},
        {"monthly (1,1)x(1,1): block sums", 12, 1, 1, 1, 1, {-0.4}, {-0.3}, {0.5}, {-0.6}},
        {"quarterly Q 4, BQ 1 with P 4, BP 1: every lag once", 4, 4, 1, 4, 1, {0.1, 0.2, -0.1, 0.1},
         {0.3}, {0.2, -0.1, 0.1, 0.05}, {-0.4}},
    };
    const int n = 40;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        zevro::reset_blocks();
        const ref::Vector phi = ref::product(c.reg_ar, c.seas_ar, c.mq);
        const ref::Vector theta = ref::product(c.reg_ma, c.seas_ma, c.mq);
        model(c.mq, c.P, c.BP, c.Q, c.BQ, phi, theta);
        const int p = MODELDIMS.NARDEG, q = MODELDIMS.NMADEG;
        // Two columns (the series and one regression column) after an offset
        // K = 3 (NREGCOL 3, ICONCE 1): REGMAT columns 5 and 6.
        MODELDIMS.NZEFF = n;
        MODELDIMS.ICONCE = 1;
        MODELDIMS.NREGCOL = 3;
        std::vector<ref::Vector> y = {ref::test_series(n), ref::Vector(n)};
        for (int t = 1; t <= n; ++t) {
            REGMAT(t, 5) = y[0][t - 1];
            y[1][t - 1] = REGMAT(t, 6) = std::cos(0.4 * t);
        }
        for (int t = 1; t <= p; ++t) WORKMAT(t, 1) = WORKMAT(t, 2) = 77.0;
        zevro::CONDIT(3);
        for (int col = 0; col < 2; ++col) {
            ref::Vector u(n + 1, 0.0);
            for (int t = p + 1; t <= n; ++t) {
                double s = 0.0;
                for (int L = 0; L <= p; ++L) s += phi[L] * y[col][t - L - 1];
                for (int L = 1; L <= q && t - L > p; ++L) s -= theta[L] * u[t - L];
                u[t] = s;
                EXPECT_NEAR(WORKMAT(t, col + 1), s, 1e-13) << "column " << col + 1 << ", t " << t;
            }
            for (int t = 1; t <= p; ++t) EXPECT_EQ(WORKMAT(t, col + 1), 77.0);
        }
    }
}

TEST_F(ConditionalResidualsTest, LagSumsOfOneBlock) {
    // a = (1, 0.5, 0.25); m = (1, -0.5); p = 1.
    model(1, 2, 0, 1, 0, {1, 0.5, 0.25}, {1, 0.5});
    MODELDIMS.NARDEG = 1;  // the conditioning rows for MULTHZ0
    for (int t = 1; t <= 5; ++t) {
        REGMAT(t, 3) = t;    // K 0, column C 2: REGMAT column 3
        WORKMAT(t, 2) = 10 * t;
    }
    double s = 1.0;
    zevro::MULFIZ(5, 0, 2, 2, s, 0);
    EXPECT_EQ(s, 1.0 + 5 + 0.5 * 4 + 0.25 * 3);
    s = 0.0;
    zevro::MULTHZ(4, 0, 1, 2, s);
    EXPECT_EQ(s, 40 - 0.5 * 30);
    // At t = 2 the lag-1 term would reach row 1 = p: left out.
    s = 0.0;
    zevro::MULTHZ0(2, 0, 1, 2, s);
    EXPECT_EQ(s, 20.0);
    s = 0.0;
    zevro::MULTHZ0(3, 0, 1, 2, s);
    EXPECT_EQ(s, 30 - 0.5 * 20);
}

}  // namespace
