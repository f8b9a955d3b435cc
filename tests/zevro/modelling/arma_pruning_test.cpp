// Removal of one non-significant ARMA term.
#include "zevro/modelling/arma_pruning.hpp"

#include <gtest/gtest.h>

#include <complex>

#include "zevro/blocks/model.hpp"
#include "zevro/blocks/reset_blocks.hpp"
#include "zevro/blocks/series.hpp"
#include "zevro/engine/differencing.hpp"
#include "zevro/engine/root_tables.hpp"

namespace {

using namespace zevro;

class ArmaPruningTest : public ::testing::Test {
protected:
    void SetUp() override { reset_blocks(); }
    // Model (P,d,Q)(BP,bd,BQ), MQ 12, TSIG 1, NZ 120; every coefficient 0.05
    // with t-value 3 and inverse roots of modulus 0.5 unless a case says else.
    void model(int P, int BP, int Q, int BQ, int nz = 120) {
        ModelDims& md = MODELDIMS;
        md.P = P, md.BP = BP, md.Q = Q, md.BQ = BQ;
        md.NPBP = P + BP, md.NQBQ = Q + BQ;
        md.NZ = nz;
        DIFFSPEC.MQ = 12;
        CHECKSET.TSIG = 1.0;
        ESTSWITCH.NPARM = P + BP + Q + BQ;
        for (int k = 1; k <= ESTSWITCH.NPARM; ++k) {
            x_(k) = 0.01 * k;
            FIXEDPARS.TVAL(k) = 3.0;
            MODELROOTS(k) = {0.5, 0.0};
        }
    }
    common::Vec<double, 64> x_;
    common::Vec<double, 625> e_;
    int nq_ = -1;
};

TEST_F(ArmaPruningTest, SmallestTermOfTheFlaggedIsRemoved) {
    // (2,1,1)(1,1,0): candidates at positions 2 (regular AR) and 3 (seasonal AR).
    struct Case {
        double t_ar, t_sar;
        int nq, P, BP;
    };
    const Case cases[] = {{0.4, 0.6, 2, 1, 1},   // regular AR removed, both flags stand
                          {0.6, 0.4, 1, 2, 0},   // seasonal AR smaller: earlier flag cleared
                          {0.5, 0.5, 2, 1, 1}};  // equal |t|: the earlier polynomial
    for (const Case& c : cases) {
        SCOPED_TRACE(c.t_ar);
        reset_blocks();
        model(2, 1, 1, 0);
        FIXEDPARS.TVAL(2) = c.t_ar;
        FIXEDPARS.TVAL(3) = -c.t_sar;
        TESTMOD2(x_, 64, e_, 625, nq_);
        EXPECT_EQ(nq_, c.nq);
        EXPECT_EQ(MODELDIMS.P, c.P);
        EXPECT_EQ(MODELDIMS.BP, c.BP);
        EXPECT_EQ(ESTSWITCH.NPARM, 3);
        EXPECT_EQ(MODELDIMS.NARDEG, c.P + 12 * c.BP);
        EXPECT_EQ(MODELDIMS.NPBP, c.P + c.BP);
        // The entries behind the removed one move up.
        const int removed = c.P == 1 ? 2 : 3;
        for (int k = 1; k <= 3; ++k) EXPECT_EQ(x_(k), 0.01 * (k < removed ? k : k + 1)) << k;
    }
}

TEST_F(ArmaPruningTest, BoundsAreStrict) {
    // (1,1,1)(0,1,1): the seasonal MA term (position 2) is the only candidate.
    struct Case {
        const char* what;
        int nz;
        double coef, t, root;
        int nq;
    };
    const Case cases[] = {
        {"qualifies", 120, 0.1, 0.5, 0.5, 1},
        {"t exactly TSIG", 120, 0.1, 1.0, 0.5, 0},
        {"coefficient exactly 0.15 at NZ 150", 150, 0.15, 0.5, 0.5, 0},
        {"0.12 at NZ 150 (bound 0.15)", 150, 0.12, 0.5, 0.5, 1},
        {"0.12 at NZ 151 (bound 0.1)", 151, 0.12, 0.5, 0.5, 0},
        {"inverse root 0.96 blocks", 120, 0.1, 0.5, 0.96, 0},
        {"inverse root exactly 0.95 does not", 120, 0.1, 0.5, 0.95, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        reset_blocks();
        model(0, 0, 1, 1, c.nz);
        x_(2) = -c.coef;
        FIXEDPARS.TVAL(2) = c.t;
        MODELROOTS(2) = {0.0, c.root};  // modulus by its imaginary part
        TESTMOD2(x_, 64, e_, 625, nq_);
        EXPECT_EQ(nq_, c.nq);
        EXPECT_EQ(MODELDIMS.BQ, c.nq == 1 ? 0 : 1);
        EXPECT_EQ(MODELDIMS.NMADEG, c.nq == 1 ? 1 : 13);
    }
}

TEST_F(ArmaPruningTest, SingleParameterModelIsKept) {
    model(0, 0, 1, 0);
    FIXEDPARS.TVAL(1) = 0.1;
    TESTMOD2(x_, 64, e_, 625, nq_);
    EXPECT_EQ(nq_, 0);
    EXPECT_EQ(MODELDIMS.Q, 1);
    EXPECT_EQ(ESTSWITCH.NPARM, 1);
}

}  // namespace
