// Mean regressor of the undifferenced series.
#include "zevro/engine/mean_regressor.hpp"

#include <gtest/gtest.h>

#include <vector>

#include "zevro/blocks/reset_blocks.hpp"
#include "zevro/blocks/series.hpp"
#include "zevro/engine/differencing.hpp"

namespace {

using namespace zevro;

class MeanRegressorTest : public ::testing::Test {
protected:
    void SetUp() override { reset_blocks(); }
    static void model(int d, int bd, int mq, int nz, int npred) {
        MODELDIMS.IMEAN = 1;
        MODELDIMS.NZ = nz;
        SERIESBLK.NPRED = npred;
        DIFFSPEC.D = d;
        DIFFSPEC.BD = bd;
        DIFFSPEC.MQ = mq;
        DIFFSPEC.NDEG = d + bd * mq;
    }
    static std::vector<double> column2(int rows) {
        std::vector<double> v;
        for (int t = 1; t <= rows; ++t) v.push_back(REGMAT(t, 2));
        return v;
    }
};

TEST_F(MeanRegressorTest, MeanColumnByHand) {
    struct Case { int d, bd, mq, nz, npred; std::vector<double> col; };
    const Case cases[] = {
        {0, 0, 12, 5, 1, {1, 1, 1, 1, 1, 1}},
        {1, 0, 12, 4, 2, {0, 1, 2, 3, 4, 5}},
        {2, 0, 12, 6, 0, {0, 0, 1, 3, 6, 10}},          // second running sum
        {0, 1, 4, 8, 1, {0, 0, 0, 0, 1, 1, 1, 1, 2}},  // a seasonal count of years
        // DEG 13 not below L = 10: zero over all DEG rows, none receives 1
        {1, 1, 12, 8, 2, std::vector<double>(13, 0.0)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.d * 100 + c.bd * 10 + c.nz);
        reset_blocks();
        REGMAT.col(2).fill(-7.0);
        model(c.d, c.bd, c.mq, c.nz, c.npred);
        GENMED();
        const int rows = static_cast<int>(c.col.size());
        EXPECT_EQ(column2(rows), c.col);
        EXPECT_EQ(REGMAT(rows + 1, 2), -7.0);  // rows after max(L, DEG) stay
    }
}

TEST_F(MeanRegressorTest, MonthlyAirlineDifferencing) {
    // D = 1, BD = 1, MQ = 12: rows 1 .. 13 are 0, rows 14 .. 25 are 1 .. 12,
    // row 26 is 14 (hand calculation of the two running sums).
    model(1, 1, 12, 30, 6);
    GENMED();
    for (int t = 1; t <= 13; ++t) EXPECT_EQ(REGMAT(t, 2), 0.0) << t;
    for (int t = 14; t <= 25; ++t) EXPECT_EQ(REGMAT(t, 2), t - 13.0) << t;
    EXPECT_EQ(REGMAT(26, 2), 14.0);
}

TEST_F(MeanRegressorTest, DifferencingGivesOnes) {
    // Applying (1-B)^D (1-B^MQ)^BD to the column (in the test, by repeated
    // differencing) gives 1 at every row after D + BD*MQ.
    struct Case { int d, bd, mq; };
    for (const Case c : {Case{2, 1, 4}, Case{1, 2, 12}, Case{3, 0, 1}, Case{0, 2, 6}}) {
        SCOPED_TRACE(c.d * 100 + c.bd * 10 + c.mq);
        reset_blocks();
        const int nz = 60, npred = 8, L = nz + npred;
        model(c.d, c.bd, c.mq, nz, npred);
        GENMED();
        std::vector<double> x = column2(L);
        for (int k = 0; k < c.bd; ++k)
            for (int t = L - 1; t >= c.mq; --t) x[t] -= x[t - c.mq];
        for (int k = 0; k < c.d; ++k)
            for (int t = L - 1; t >= 1; --t) x[t] -= x[t - 1];
        const int deg = c.d + c.bd * c.mq;
        for (int t = deg + 1; t <= L; ++t) EXPECT_EQ(x[t - 1], 1.0) << t;
    }
}

TEST_F(MeanRegressorTest, NoMeanNoColumn) {
    model(1, 0, 12, 10, 0);
    MODELDIMS.IMEAN = 0;
    REGMAT(3, 1) = 5.0;
    REGMAT(3, 2) = 6.0;
    GENMED();
    EXPECT_EQ(REGMAT(3, 1), 5.0);
    EXPECT_EQ(REGMAT(3, 2), 6.0);
}

}  // namespace
