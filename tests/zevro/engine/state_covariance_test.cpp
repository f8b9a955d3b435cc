// The covariance of the initial state. Expected values: hand formulas, and
// V(i,j) = gamma_(j-i) - sum_(k <= i-2) psi_k psi_(k+j-i) with psi-weights and
// autocovariances from the dense reference (20000 psi-weights).
#include "zevro/engine/state_covariance.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "tests/support/listing_capture.hpp"
#include "tests/zevro/engine/dense_gaussian_reference.hpp"
#include "zevro/blocks/model.hpp"
#include "zevro/blocks/reset_blocks.hpp"
#include "zevro/blocks/series.hpp"
#include "zevro/engine/differencing.hpp"

namespace {

namespace ref = dense_reference;
using zevro::ARMAPOLY;
using zevro::MODELDIMS;

class StateCovarianceTest : public ::testing::Test {
protected:
    void SetUp() override { zevro::reset_blocks(); }
    // phi and theta with leading 1; r the state order, e extra states, d the
    // differencing degree.
    static void model(const ref::Vector& phi, const ref::Vector& theta, int r, int e = 0, int d = 0) {
        MODELDIMS.NARDEG = static_cast<int>(phi.size()) - 1;
        MODELDIMS.NMADEG = static_cast<int>(theta.size()) - 1;
        MODELDIMS.NRDIM = r;
        MODELDIMS.NXSTATE = e;
        MODELDIMS.NSTATE = e + r;
        zevro::DIFFSPEC.NDEG = d;
        for (std::size_t k = 0; k < phi.size(); ++k) ARMAPOLY.PHIFULL(static_cast<int>(k) + 1) = phi[k];
        for (std::size_t k = 0; k < theta.size(); ++k) ARMAPOLY.THFULL(static_cast<int>(k) + 1) = theta[k];
    }
    test_support::ListingCapture cap_;
};

TEST_F(StateCovarianceTest, HandCases) {
    const auto& V = ARMAPOLY.COV;
    ARMAPOLY.COV.fill(9.0);
    model({1}, {1}, 1);  // white noise
    zevro::MCOVIN();
    EXPECT_EQ(V(1, 1), 1.0);

    const double th = 0.6;  // MA(1): [[1 + th^2, th], [th, th^2]]
    model({1}, {1, th}, 2);
    zevro::MCOVIN();
    EXPECT_DOUBLE_EQ(V(1, 1), 1 + th * th);
    EXPECT_DOUBLE_EQ(V(1, 2), th);
    EXPECT_DOUBLE_EQ(V(2, 2), th * th);
    EXPECT_EQ(V(2, 1), 9.0);  // the lower triangle is not written

    const double a = -0.8;  // AR(1) 1 + aB: 1/(1 - a^2)
    model({1, a}, {1}, 1);
    zevro::MCOVIN();
    EXPECT_NEAR(V(1, 1), 1 / (1 - a * a), 1e-14);
}

TEST_F(StateCovarianceTest, PureMovingAverageInLevelsHasZeroRowsBeyondItsOrder) {
    // MA(1) in a filter in levels with r = d = 4: only the 2 x 2 block of the
    // MA part is non-zero, whatever the array holds beyond the degree.
    ARMAPOLY.THFULL.fill(5.0);
    model({1}, {1, 0.5}, 4);
    zevro::MCOVIN();
    const double want[4][4] = {{1.25, 0.5, 0, 0}, {0, 0.25, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}};
    for (int i = 1; i <= 4; ++i)
        for (int j = i; j <= 4; ++j) EXPECT_EQ(ARMAPOLY.COV(i, j), want[i - 1][j - 1]) << i << "," << j;
}

TEST_F(StateCovarianceTest, AgreesWithPsiWeightsAndAutocovariances) {
    struct Case {
        const char* what;
        ref::Vector phi, theta;
        int r, e, d;
    };
    const ref::Vector sar = ref::product({-0.5}, {0.3}, 4);  // (1 - 0.5B)(1 + 0.3B^4)
    const ref::Vector sma = ref::product({0.4, 0.2}, {-0.6}, 4);
    const Case cases[] = {
        {"ARMA(1,2)", {1, -0.5}, {1, 0.4, 0.2}, 3, 0, 0},
        {"seasonal ARMA, r = q + 1", sar, sma, 7, 0, 0},
        {"ARMA(2,1) in levels with r = 5", {1, -0.3, 0.2}, {1, 0.7}, 5, 0, 3},
        {"pure MA(2) with an extra state, e <= d", {1}, {1, 0.4, 0.2}, 3, 1, 2},
        {"ARMA(1,1) with 3 extra states, e > d", {1, -0.5}, {1, 0.3}, 2, 3, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        zevro::reset_blocks();
        model(c.phi, c.theta, c.r, c.e, c.d);
        zevro::MCOVIN();
        const int rs = c.e + c.r;
        const ref::Vector g = ref::autocovariances(c.theta, c.phi, rs);
        const ref::Vector psi = ref::psi_weights(c.theta, c.phi, c.r);
        for (int i = 1; i <= rs; ++i)
            for (int j = i; j <= rs; ++j) {
                double want = 0.0;
                if (i > c.e) {
                    want = g[j - i];
                    for (int k = 0; k <= i - c.e - 2; ++k) want -= psi[k] * psi[k + j - i];
                } else if (i > c.d) {
                    want = g[j - i];
                }
                EXPECT_NEAR(ARMAPOLY.COV(i, j), want, 1e-12) << i << "," << j;
            }
    }
}

}  // namespace
