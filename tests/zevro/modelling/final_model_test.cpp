// The report of the model finally chosen and the copy of the covariance of
// the ARMA estimates.
//
// Expected records from the layouts of the report (written out by hand:
// (/,' MODEL FINALLY CHOSEN:',/,/,'  (',I1,',',I1,',',I1,')(',I1,',',I1,',',
// I1,')',/) and (I4,1X,A2,4X,'(',I2,1X,I4,')')) and the dates by hand.
#include "zevro/modelling/final_model.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/listing_capture.hpp"
#include "zevro/blocks/model.hpp"
#include "zevro/blocks/outliers.hpp"
#include "zevro/blocks/reset_blocks.hpp"
#include "zevro/blocks/series.hpp"
#include "zevro/engine/differencing.hpp"

namespace zevro {
namespace {

using Lines = std::vector<std::string>;

class FinalModelTest : public ::testing::Test {
protected:
    void SetUp() override {
        reset_blocks();
        model(12, 0, 1, 1, 0, 1, 1);
    }
    void model(int mq, int p, int d, int q, int bp, int bd, int bq) {
        DIFFSPEC.MQ = mq;
        DIFFSPEC.D = d;
        DIFFSPEC.BD = bd;
        MODELDIMS.P = p, MODELDIMS.Q = q, MODELDIMS.BP = bp, MODELDIMS.BQ = bq;
    }
    void outlier(int t, const char* type) {
        Outliers& ol = OUTLIERS;
        ++ol.NOUTL;
        ol.IOBS(ol.NOUTL) = t;
        ol.ITYPE(ol.NOUTL) = type;
    }
    test_support::ListingCapture capture_;
};

TEST_F(FinalModelTest, AirlineModelWithoutCorrections) {
    FINMOD(1, 1, 2000);
    EXPECT_EQ(capture_.listing(),
              (Lines{"", " MODEL FINALLY CHOSEN:", "", "  (0,1,1)(0,1,1)", "", " WITHOUT MEAN", "",
                     " WITHOUT TRADING DAY CORRECTION", "", " WITHOUT EASTER CORRECTION", ""}));
}

TEST_F(FinalModelTest, ModelRecordByPeriodicity) {
    struct Case {
        int mq, p, d, q, bp, bd, bq, imean, itrad, ieast;
        Lines want;
    };
    const Case cases[] = {
        // Quarterly with every correction; D in column 6, BD in column 13.
        {4, 2, 1, 3, 1, 1, 0, 1, 7, 1,
         {"", " MODEL FINALLY CHOSEN:", "", "  (2,1,3)(1,1,0)", "", " WITH MEAN", "", " WITH TRADING DAY CORRECTION", "",
          " WITH EASTER CORRECTION", ""}},
        // Half-yearly: no calendar lines; an order above 9 is a star.
        {2, 12, 2, 0, 0, 1, 1, 0, 0, 0, {"", " MODEL FINALLY CHOSEN:", "", "  (*,2,0)(0,1,1)", "", " WITHOUT MEAN", ""}},
        // Annual: the regular orders alone, with no empty record before them.
        {1, 1, 1, 0, 0, 0, 0, 0, 0, 0, {"", " MODEL FINALLY CHOSEN:", "  (1,1,0)", "", " WITHOUT MEAN", ""}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mq);
        model(c.mq, c.p, c.d, c.q, c.bp, c.bd, c.bq);
        MODELDIMS.IMEAN = c.imean;
        MODELDIMS.ITRAD = c.itrad;
        MODELDIMS.IEAST = c.ieast;
        FINMOD(0, 1, 2000);
        EXPECT_EQ(capture_.listing(), c.want);
    }
}

TEST_F(FinalModelTest, DifferencingOrdersStandWhereTheFilterDesignReadsThem) {
    model(12, 3, 2, 1, 0, 1, 1);
    FINMOD(0, 1, 2000);
    const Lines got = capture_.listing();
    ASSERT_GE(got.size(), 4u);
    const std::string& rec = got[3];
    ASSERT_GE(rec.size(), 13u);
    EXPECT_EQ(rec[5], '2');   // column 6
    EXPECT_EQ(rec[12], '1');  // column 13
}

TEST_F(FinalModelTest, OutliersAreDatedAndListedAtFullListing) {
    // Monthly from 2000/1: observation 45 is period 9 of 2003, observation
    // 12 period 12 of 2000 (not period 0 of 2001).
    MODELDIMS.IOUT = 1;
    outlier(45, "AO");
    outlier(12, "LS");
    FINMOD(1, 1, 2000);
    const Lines got = capture_.listing();
    const Lines tail(got.end() - 6, got.end());
    EXPECT_EQ(tail, (Lines{"", "", " OUTLIERS ", "", "  45 AO    ( 9 2003)", "  12 LS    (12 2000)"}));
    EXPECT_EQ(tail[4].size(), 20u);
    EXPECT_EQ(OUTLIERS.IPER(1), 9);
    EXPECT_EQ(OUTLIERS.IYEAR(1), 2003);
    EXPECT_EQ(OUTLIERS.IPER(2), 12);
    EXPECT_EQ(OUTLIERS.IYEAR(2), 2000);
}

TEST_F(FinalModelTest, OutlierListByOutputAndSearchKey) {
    // None found with the search on: the message; with the search off:
    // nothing; with reduced output the list is neither written nor dated.
    MODELDIMS.IOUT = 1;
    FINMOD(1, 1, 2000);
    Lines got = capture_.listing();
    EXPECT_EQ(Lines(got.end() - 4, got.end()), (Lines{"", "", " NO OUTLIERS DETECTED", ""}));
    FINMOD(0, 1, 2000);
    EXPECT_EQ(capture_.listing().size(), 11u);

    MODELDIMS.IOUT = 0;
    outlier(45, "AO");
    OUTLIERS.IPER(1) = 77;
    FINMOD(1, 1, 2000);
    EXPECT_EQ(capture_.listing().size(), 11u);
    EXPECT_EQ(OUTLIERS.IPER(1), 77);
    EXPECT_EQ(OUTLIERS.IYEAR(1), 0);
}

TEST_F(FinalModelTest, CovarianceCopyHoldsEveryArmaParameter) {
    // (5,1,3)(2,1,2): the ARMA orders of an identification with INIC 4 plus
    // the two AR parameters of a complex unit-root pair, 12 in all.
    MODELDIMS.NPBP = 7;
    MODELDIMS.NQBQ = 5;
    for (int j = 1; j <= 13; ++j)
        for (int i = 1; i <= 13; ++i) ARMAPOLY.COV(i, j) = 100 * i + j;
    ArmaCovStore w;
    FILW(w);
    for (int j = 1; j <= 12; ++j)
        for (int i = 1; i <= 12; ++i) EXPECT_EQ(w(i, j), 100 * i + j);
    EXPECT_EQ(w(13, 13), 0.0);

    // No ARMA parameter: nothing written.
    MODELDIMS.NPBP = MODELDIMS.NQBQ = 0;
    w(1, 1) = -1.0;
    FILW(w);
    EXPECT_EQ(w(1, 1), -1.0);
}

}  // namespace
}  // namespace zevro
