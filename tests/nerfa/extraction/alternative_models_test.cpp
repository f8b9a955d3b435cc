// Choice among alternative models. The airline models used are admissible or
// not by the irregular variances of tests/data/nerfa/admiss_reference.py
// (TH 0.4, BTH 0.6: 0.3136; TH 0.4, BTH -0.3: -0.0925; TH 1.0, BTH 0.6:
// 0.6135; (3,1,1)(0,1,1) with the AR below: 0.2224); scores of the
// comparison worked by hand.
#include "nerfa/extraction/alternative_models.hpp"

#include <gtest/gtest.h>

#include <string>

#include "common/units.hpp"
#include "nerfa/blocks/driver_state.hpp"
#include "nerfa/blocks/model.hpp"
#include "nerfa/blocks/reset_blocks.hpp"
#include "nerfa/blocks/run.hpp"
#include "tests/nerfa/support/nerfa_capture.hpp"

namespace nerfa {
namespace {

struct Search {
    int P = 0, D = 1, Q = 1, BP = 0, BD = 1, BQ = 1, IMEAN = 1, MQ = 12;
    int INIT = 1, TYPE = 0, L = 5, NOADMISS = 1, AMISTATE = 1, QMAX = 50;
    double W = 0.0;
    char STATE = 'E';
    common::Vec<double, 3> TH, BTH, PHI, BPHI;
    Search() {
        TH(1) = 0.4;
        BTH(1) = 0.6;
        // For the models with P = 3: (1 - 0.3B)(1 + 0.2B)(1 - 0.1B).
        PHI(1) = 0.2;
        PHI(2) = 0.05;
        PHI(3) = -0.006;
    }
    int ami(double qlb, double va) {
        return AMI(qlb, va, QMAX, AMISTATE, P, D, Q, BP, BD, BQ, IMEAN, MQ, INIT, TYPE, TH, BTH, PHI, BPHI, 0.5, 2.0,
                   L, STATE, NOADMISS, W);
    }
    std::string orders() const {
        return "(" + std::to_string(P) + "," + std::to_string(D) + "," + std::to_string(Q) + ")(" + std::to_string(BP) +
               "," + std::to_string(BD) + "," + std::to_string(BQ) + ")" + (IMEAN ? " mean" : "");
    }
};

class AlternativeModels : public ::testing::Test {
protected:
    void SetUp() override {
        reset_blocks();
        DRIVER.BLOCKNO = 1;
        common::units().open_scratch(unit::trial_scratch);
        OUTCTL.LISTUNIT = unit::trial_scratch;
    }
    bool settled() const {
        return OUTCTL.LISTUNIT == unit::listing && !common::units().is_open(unit::trial_scratch);
    }
    nerfa_test::Capture capture;
};

TEST_F(AlternativeModels, FirstModelThatFitsIsAcceptedAtOnce) {
    Search s;
    EXPECT_EQ(s.ami(30.0, 1.0), 1);
    EXPECT_EQ(s.AMISTATE, 0);
    EXPECT_TRUE(settled());
    EXPECT_EQ(s.orders(), "(0,1,1)(0,1,1) mean");
    EXPECT_EQ(s.INIT, 1);
    EXPECT_EQ(s.STATE, 'Z');
    // With the search over, AMI has nothing to do.
    EXPECT_EQ(s.ami(30.0, 1.0), 0);
}

TEST_F(AlternativeModels, WalkThroughRowsFourTwoThree) {
    Search s;
    // Q = QMAX is a rejection.
    EXPECT_EQ(s.ami(50.0, 2.0), 1);
    EXPECT_EQ(s.AMISTATE, 4);
    EXPECT_EQ(s.orders(), "(3,1,1)(0,1,1) mean");
    EXPECT_EQ(s.INIT, 0);
    EXPECT_FALSE(settled());
    // Q 40 fits, but VA = 1.2 VA1 is a rejection too.
    s.INIT = 1;
    EXPECT_EQ(s.ami(40.0, 2.4), 1);
    EXPECT_EQ(s.AMISTATE, 2);
    EXPECT_EQ(s.orders(), "(0,2,2)(0,1,1)");
    EXPECT_EQ(s.INIT, 0);
    // The models with D = 2 as an estimation might give them, with an
    // admissible decomposition (irregular variances 0.2601 and 0.1901, numpy
    // as above): MA (1 - 0.7B)(1 - 0.5B).
    s.TH(1) = 1.2;
    s.TH(2) = -0.35;
    EXPECT_EQ(s.ami(60.0, 1.0), 1);
    EXPECT_EQ(s.AMISTATE, 3);
    EXPECT_EQ(s.orders(), "(3,2,2)(0,1,1)");
    EXPECT_FALSE(settled());
    // The last one fails as well: the four are compared. Q / Qref + VA / VAref
    // with the reference slot 4 (Q 40, VA 2.4), halved: slot 1 (50, 2.0)
    // 1.0417, slot 4 1.0, slot 2 (60, 1.0) 0.9583, slot 3 (70, 3.0) 1.5: slot 2.
    EXPECT_EQ(s.ami(70.0, 3.0), 1);
    EXPECT_EQ(s.AMISTATE, 0);
    EXPECT_TRUE(settled());
    EXPECT_EQ(s.orders(), "(0,2,2)(0,1,1)");
    EXPECT_EQ(s.INIT, 0);
    EXPECT_DOUBLE_EQ(s.W, 0.5);
    const int slot1[7] = {0, 1, 1, 0, 1, 1, 1}, slot4[7] = {3, 1, 1, 0, 1, 1, 1};
    for (int j = 0; j < 7; ++j) {
        EXPECT_EQ(MODELSTORE.ORDERS(1 + j), slot1[j]);
        EXPECT_EQ(MODELSTORE.ORDERS(22 + j), slot4[j]);
    }
    // Normalised in place: slot 2's Q 60/40 and VA 1.0/2.4.
    EXPECT_DOUBLE_EQ(MODELSTORE.CRIT(3), 1.5);
    EXPECT_DOUBLE_EQ(MODELSTORE.CRIT(4), 1.0 / 2.4);
}

TEST_F(AlternativeModels, AlternativeAcceptedWhenItFitsAsTightly) {
    Search s;
    s.ami(60.0, 2.0);
    s.INIT = 1;
    // VA just below 1.2 VA1 = 2.4 with Q below QMAX.
    EXPECT_EQ(s.ami(49.0, 2.39), 1);
    EXPECT_EQ(s.AMISTATE, 0);
    EXPECT_TRUE(settled());
    EXPECT_EQ(s.orders(), "(3,1,1)(0,1,1) mean");
    EXPECT_EQ(s.INIT, 1);  // the accepted model keeps its estimates
}

TEST_F(AlternativeModels, NonInvertibleFirstModelIsKept) {
    // A bad fit with TH(1) >= 1: slot 1 is stored and the search ends with
    // the listing back on unit 16, rather than leaving the series' whole
    // listing on the discarded channel.
    Search s;
    s.TH(1) = 1.0;
    s.BTH(1) = 0.6;
    const int r = s.ami(80.0, 2.0);
    EXPECT_EQ(r, 1);
    EXPECT_EQ(s.AMISTATE, 0);
    EXPECT_TRUE(settled());
    EXPECT_EQ(s.orders(), "(0,1,1)(0,1,1) mean");
    EXPECT_DOUBLE_EQ(MODELSTORE.CRIT(1), 80.0);
    EXPECT_DOUBLE_EQ(MODELSTORE.CRIT(2), 2.0);
}

TEST_F(AlternativeModels, ModelWithoutAdmissibleDecompositionIsApproximated) {
    // (0,1,1)(0,1,1) with TH 0.4, BTH -0.3 is not admissible: the idle fix
    // sets BTH to 0 (POLYVAL(0.4, 12, 1) = -0.21 floored), whatever the state.
    Search s;
    s.BTH(1) = -0.3;
    s.AMISTATE = 4;
    s.STATE = 'Z';
    EXPECT_EQ(s.ami(10.0, 1.0), 2);
    EXPECT_EQ(s.AMISTATE, 4);
    EXPECT_EQ(s.NOADMISS, 1);
    EXPECT_EQ(s.INIT, 2);
    EXPECT_EQ(s.L, -1);
    EXPECT_DOUBLE_EQ(s.BTH(1), 0.0);
    EXPECT_FALSE(settled());
    // The fixed model is admissible (0.1227): the search goes on from its state.
    EXPECT_EQ(s.ami(10.0, 1.0), 1);
    EXPECT_EQ(s.STATE, 'Z');
}

TEST_F(AlternativeModels, ComparisonOfTheStoredModels) {
    // Slot 1 has the smallest Q: Q / 50 and VA / 1.0 halved give slot 1 1.0,
    // slot 2 (52, 0.5) 0.77, slot 3 (70, 2.0) 1.7, slot 4 (80, 0.2) 0.9.
    // Dividing both criteria by VA alone would choose slot 1.
    STOREMODEL(0, 1, 1, 0, 1, 1, 1, 1.0, 50.0, 1);
    STOREMODEL(0, 2, 2, 0, 1, 1, 0, 0.5, 52.0, 2);
    STOREMODEL(3, 2, 2, 0, 1, 1, 0, 2.0, 70.0, 3);
    STOREMODEL(3, 1, 1, 0, 1, 1, 1, 0.2, 80.0, 4);
    int P = 9, D = 9, Q = 9, BP = 9, BD = 9, BQ = 9, IMEAN = 9;
    double W = 0.9;
    MOCOMPARE(P, Q, D, BD, BQ, BP, IMEAN, W);
    EXPECT_DOUBLE_EQ(W, 0.5);
    EXPECT_EQ(P, 0);
    EXPECT_EQ(D, 2);
    EXPECT_EQ(Q, 2);
    EXPECT_EQ(IMEAN, 0);
    EXPECT_DOUBLE_EQ(MODELSTORE.CRIT(3), 1.04);

    // Equal statistics and scores: the first slot wins both scans.
    STOREMODEL(0, 1, 1, 0, 1, 1, 1, 1.0, 50.0, 1);
    STOREMODEL(0, 2, 2, 0, 1, 1, 0, 1.0, 50.0, 2);
    STOREMODEL(3, 2, 2, 0, 1, 1, 0, 1.0, 50.0, 3);
    STOREMODEL(3, 1, 1, 0, 1, 1, 1, 1.0, 50.0, 4);
    MOCOMPARE(P, Q, D, BD, BQ, BP, IMEAN, W);
    EXPECT_EQ(P, 0);
    EXPECT_EQ(D, 1);
    EXPECT_EQ(IMEAN, 1);
}

TEST_F(AlternativeModels, TableRows) {
    const char* rows[] = {"(0,1,1)(0,1,1) mean", "(0,2,2)(0,1,1)", "(3,2,2)(0,1,1)", "(3,1,1)(0,1,1) mean"};
    for (int k = 1; k <= 4; ++k) {
        Search s;
        SETMODEL(s.P, s.D, s.Q, s.BP, s.BD, s.BQ, s.IMEAN, k);
        EXPECT_EQ(s.orders(), rows[k - 1]);
    }
}

}  // namespace
}  // namespace nerfa
