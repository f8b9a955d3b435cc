// Lag sums of the transition row. Expected values: plain sums over every
// position of the row, evaluated in the test, and positional "digit" sums
// (A = 1, 10, 100, ...) worked out by hand.
#include "zevro/engine/seasonal_lag_sums.hpp"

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

using common::Vec;
using zevro::ARMAPOLY;
using zevro::MODELDIMS;

class SeasonalLagSumsTest : public ::testing::Test {
protected:
    void SetUp() override { zevro::reset_blocks(); }
    static void dims(int r, int mq) {
        MODELDIMS.NRDIM = r;
        zevro::DIFFSPEC.MQ = mq;
    }
    // The transition row A(i) = -a_(r+1-i) of a(B), r at least its degree.
    static Vec<double, 150> row(const std::vector<double>& a, int r, int mq) {
        dims(r, mq);
        Vec<double, 150> A;
        for (int i = 1; i <= r; ++i) {
            const int lag = r + 1 - i;
            A(i) = lag < static_cast<int>(a.size()) ? -a[lag] : 0.0;
        }
        return A;
    }
    static double value(int k) { return std::sin(0.7 * k) + 0.1 * k; }
};

TEST_F(SeasonalLagSumsTest, BlockSumsEqualTheFullSumOfAProductRow) {
    struct Case {
        const char* what;
        int mq, P, BP, r;
        std::vector<double> reg, seas;
    };
    const Case cases[] = {
        {"monthly P 1, BP 1: lags 1, 12, 13", 12, 1, 1, 14, {0.5}, {-0.4}},
        {"quarterly P 2, BP 2", 4, 2, 2, 10, {0.3, -0.2}, {0.5, 0.25}},
        {"quarterly P 4, BP 1: full form, every lag once", 4, 4, 1, 8, {0.1, 0.2, -0.1, 0.3}, {-0.5}},
        {"regular only", 4, 2, 0, 3, {0.3, -0.2}, {}},
        {"NB 0, NP 0: nothing", 4, 0, 0, 2, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto a = dense_reference::product(c.reg, c.seas, c.mq);
        const auto A = row(a, c.r, c.mq);
        double full = 0.0;
        for (int i = 1; i <= c.r; ++i) {
            zevro::POLYWORK(i) = value(i);
            full += A(i) * value(i);
        }
        double s = 0.5;  // added to
        zevro::ARPA(A, s, 2, 0, 0, 0, c.BP, c.P);
        EXPECT_NEAR(s, 0.5 + full, 1e-15);

        // ARPAQ over the lags 1 .. M from a state-like vector and ARPAP over
        // M+1 .. r from observed values make up the same sum, for every M.
        const int T = 20, COL = 2;
        MODELDIMS.ICONCE = 1;
        MODELDIMS.NREGCOL = 3;  // K = 3: column K+1+COL = 6
        for (int M = 0; M <= c.r; ++M) {
            SCOPED_TRACE(M);
            const int n = c.r - M;
            ARMAPOLY.THFULL.fill(0.0);
            for (int k = 1; k <= M; ++k) ARMAPOLY.THFULL(k) = value(n + k);
            for (int k = 1; k <= n; ++k) zevro::REGMAT(T - n + k, 6) = value(k);
            double q = 0.0, p = 0.0;
            zevro::ARPAQ(A, q, 2, 0, c.BP, c.P, M);
            zevro::ARPAP(A, p, T, COL, c.BP, c.P, M);
            EXPECT_NEAR(q + p, full, 1e-15);
            if (M == 0) { EXPECT_EQ(q, 0.0); }
            if (M == c.r) { EXPECT_EQ(p, 0.0); }
        }
    }
}

TEST_F(SeasonalLagSumsTest, BlockFormReadsOnlyTheBlockLags) {
    // Monthly P 1, BP 1, r 13: positions 13 (lag 1), 2 (lag 12), 1 (lag 13).
    // A coefficient elsewhere (position 7, lag 7) is not read; with P at
    // MQ - 1 or more every position is.
    dims(13, 12);
    Vec<double, 150> A;
    for (int i = 1; i <= 13; ++i) A(i) = std::pow(2.0, i - 1);
    for (int i = 1; i <= 13; ++i) zevro::POLYWORK(i) = 1.0;
    double s = 0.0;
    zevro::ARPA(A, s, 2, 0, 0, 0, 1, 1);
    EXPECT_EQ(s, 1.0 + 2.0 + 4096.0);
    s = 0.0;
    zevro::ARPA(A, s, 2, 0, 0, 0, 1, 11);
    EXPECT_EQ(s, 8191.0);
}

TEST_F(SeasonalLagSumsTest, SourcesOfArpa) {
    // MQ 1 (full form), r 3, one extra state: A = (1, 10, 100) gives
    // w(1) + 10 w(2) + 100 w(3).
    dims(3, 1);
    Vec<double, 150> a;
    a(1) = 1, a(2) = 10, a(3) = 100;
    MODELDIMS.NXSTATE = 1;
    for (int k = 1; k <= 5; ++k) {
        zevro::WORKMAT(k, 3) = k;
        ARMAPOLY.COV(1, k) = 2 * k;
        zevro::POLYWORK(k) = 3 * k;
        ARMAPOLY.THFULL(k) = 4 * k;
        ARMAPOLY.PHIFULL(k) = 5 * k;
        ARMAPOLY.COV(3, k) = 6 * k;
    }
    struct Case {
        const char* what;
        int mode, col, c1, c2;
        double want;
    };
    const Case cases[] = {
        {"C1 + C2 = 3: WORKMAT(e+k, 3), MODE ignored", 1, 0, 2, 1, 2 + 30 + 400},
        {"MODE 1: first covariance row, no offset", 1, 0, 0, 0, 2 + 40 + 600},
        {"MODE 2: POLYWORK(e+k)", 2, 0, 0, 0, 6 + 90 + 1200},
        {"MODE 3: MA array (e+k)", 3, 0, 0, 0, 8 + 120 + 1600},
        {"MODE 4: AR array (e+k)", 4, 0, 0, 0, 10 + 150 + 2000},
        {"other MODE: covariance row COL+1 = 3", 7, 2, 0, 0, 12 + 180 + 2400},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        double s = 0.0;
        zevro::ARPA(a, s, c.mode, c.col, c.c1, c.c2, 0, 0);
        EXPECT_EQ(s, c.want);
    }
    // ARPAQ reads column COL of the covariance when MODE is not 2:
    // M 2 pairs positions 2, 3 with V(1, 2), V(2, 2).
    ARMAPOLY.COV(1, 2) = 1.0;
    ARMAPOLY.COV(2, 2) = 2.0;
    double s = 0.0;
    zevro::ARPAQ(a, s, 3, 2, 0, 0, 2);
    EXPECT_EQ(s, 10.0 * 1.0 + 100.0 * 2.0);
}

}  // namespace
