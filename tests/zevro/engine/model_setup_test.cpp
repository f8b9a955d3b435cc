// The full AR and MA polynomials of the noise model. Expected coefficients are
// the products worked out by hand.
#include "zevro/engine/model_setup.hpp"

#include <gtest/gtest.h>

#include <vector>

#include "zevro/blocks/model.hpp"
#include "zevro/blocks/reset_blocks.hpp"
#include "zevro/blocks/series.hpp"
#include "zevro/engine/differencing.hpp"

namespace {

using zevro::ARMAPOLY;
using zevro::MODELDIMS;

// SETUP takes the orders from the shared records and leaves its polynomials in ARMAPOLY, so each
// test starts from reset blocks and no orders or coefficients carry over.
class ModelSetupTest : public ::testing::Test {
protected:
    void SetUp() override { zevro::reset_blocks(); }
    // Sets the period and the four orders alone; the counts and degrees in MODELDIMS stay as
    // reset_blocks left them.
    static void orders(int mq, int P, int BP, int Q, int BQ) {
        zevro::DIFFSPEC.MQ = mq;
        MODELDIMS.P = P, MODELDIMS.BP = BP, MODELDIMS.Q = Q, MODELDIMS.BQ = BQ;
    }
    // The block vectors count from 1 and the result from 0, so h[k] is the coefficient of B^k,
    // taken from v(k + 1).
    static std::vector<double> head(const common::Vec<double, 150>& v, int n) {
        std::vector<double> h;
        for (int k = 1; k <= n; ++k) h.push_back(v(k));
        return h;
    }
};

TEST_F(ModelSetupTest, ProductsOfRegularAndSeasonalFactors) {
    // MQ 12, P 1, BP 1, X = (0.5, -0.4): (1 + 0.5B)(1 - 0.4B^12)
    // = 1 + 0.5B - 0.4B^12 - 0.2B^13. MA (Q 2, BQ 1): (1 + 0.3B - 0.1B^2)(1 - 0.6B^12)
    // = 1 + 0.3B - 0.1B^2 - 0.6B^12 - 0.18B^13 + 0.06B^14.
    orders(12, 1, 1, 2, 1);
    // Order of the parameters: regular AR, seasonal AR, regular MA, seasonal MA, here 1 + 1 + 2 +
    // 1 = 5 values.
    const double x[] = {0.5, -0.4, 0.3, -0.1, -0.6};
    zevro::SETUP(common::VecRef<const double>(x, 5), 5);
    // One entry more than the degrees 1 + 12 = 13 and 2 + 12 = 14; the lags not set below must
    // come out as 0.
    std::vector<double> ar(14, 0.0), ma(15, 0.0);
    ar[0] = 1, ar[1] = 0.5, ar[12] = -0.4, ar[13] = -0.2;
    ma[0] = 1, ma[1] = 0.3, ma[2] = -0.1, ma[12] = -0.6, ma[13] = -0.18, ma[14] = 0.06;
    const auto got_ar = head(ARMAPOLY.PHIFULL, 14), got_ma = head(ARMAPOLY.THFULL, 15);
    for (int k = 0; k < 14; ++k) EXPECT_DOUBLE_EQ(got_ar[k], ar[k]) << "AR lag " << k;
    for (int k = 0; k < 15; ++k) EXPECT_DOUBLE_EQ(got_ma[k], ma[k]) << "MA lag " << k;
}

TEST_F(ModelSetupTest, MissingFactorsAreOne) {
    struct Case {
        const char* what;
        int P, BP, Q, BQ;
        std::vector<double> x, ar, ma;
    };
    const Case cases[] = {
        {"no orders", 0, 0, 0, 0, {}, {1}, {1}},
        {"regular only", 2, 0, 1, 0, {0.2, -0.3, 0.7}, {1, 0.2, -0.3}, {1, 0.7}},
        {"seasonal only (MQ 4)", 0, 1, 0, 1, {0.5, -0.8}, {1, 0, 0, 0, 0.5}, {1, 0, 0, 0, -0.8}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // SetUp runs once per test, not once per case.
        zevro::reset_blocks();
        ARMAPOLY.PHIFULL.fill(7.0);  // entries beyond the degree are left as they were
        ARMAPOLY.THFULL.fill(7.0);
        orders(4, c.P, c.BP, c.Q, c.BQ);
        common::Vec<double, 64> x;
        for (std::size_t i = 0; i < c.x.size(); ++i) x(static_cast<int>(i) + 1) = c.x[i];
        zevro::SETUP(x, static_cast<int>(c.x.size()));
        const int na = static_cast<int>(c.ar.size()), nm = static_cast<int>(c.ma.size());
        // Exact comparison holds because with one factor missing each coefficient is an input
        // value, 0 or 1, and nothing is rounded.
        EXPECT_EQ(head(ARMAPOLY.PHIFULL, na), c.ar);
        EXPECT_EQ(head(ARMAPOLY.THFULL, nm), c.ma);
        EXPECT_EQ(ARMAPOLY.PHIFULL(na + 1), 7.0);
        EXPECT_EQ(ARMAPOLY.THFULL(nm + 1), 7.0);
    }
}

}  // namespace
