// The model check between identification passes: the decision on a further
// pass and its resume code, the switch-back rules, the restored reference
// model with its regressors, and the fixed model of the third failure.
//
// Expected values: the decision and switch-back rules applied by hand to the
// statistics set in each case; the Ljung-Box probabilities of R 4.x
// (pchisq of the Ljung-Box Q about zero, cross-checked with Box.test, see
// the test); the IO response weights of R's ARMAtoMA; the mean column and
// the TC decay by hand; record layouts from their formats.
//
// The Ljung-Box probability LB is an input of the check through ESTSTATS.
// The check first lets AUTCOR recompute it from the residuals; a negative lag
// count in ESTSTATS makes AUTCOR skip its summary test, so the tests that set
// LB themselves give -1 there.
#include "zevro/modelling/model_check.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "tests/support/listing_capture.hpp"
#include "tests/zevro/engine/model_orders_support.hpp"
#include "zevro/blocks/outliers.hpp"
#include "zevro/blocks/reset_blocks.hpp"
#include "zevro/blocks/series.hpp"
#include "zevro/engine/differencing.hpp"
#include "zevro/modelling/final_model.hpp"
#include "zevro/modelling/model_statistics.hpp"
#include "zevro/modelling/outlier_statistics.hpp"

namespace zevro {
namespace {

using Lines = std::vector<std::string>;

class ModelCheckTest : public ::testing::Test {
public:  // the rule table sets the fixture up through a reference
    void SetUp() override {
        reset_blocks();
        reset_arguments();
        ModelDims& md = MODELDIMS;
        md.IOUT = 0;
        DIFFSPEC.MQ = 12;
        AUTOSET.PC = 0.14286;
        AUTOSET.FCT = 1.0;
        CHECKSET.PCR = 0.95;
        ESTSWITCH.IFILT = 2;
        ESTSTATS.LBORD = -1;
        series(48);
        current(0, 1, 1, 0, 1, 1);
        x_(1) = -0.4;
        x_(2) = -0.6;
        reference(0, 1, 1, 0, 1, 1);
        for (int i = 1; i <= 100; ++i) e_(i) = std::sin(0.9 * i);
        idif_ = 3;
    }

    void reset_arguments() {
        x_.fill(0), xref_.fill(0), xwork_.fill(0), e_.fill(0);
        cov_.fill(0), covref_.fill(0);
        iobsref_.fill(0), iperref_.fill(0), iyearref_.fill(0), ityperef_.fill(common::Text<2>{});
        iskip_ = isame_ = dref_ = bdref_ = pref_ = bpref_ = qref_ = bqref_ = imeanref_ = 0;
        m_ = 36, nrows_ = nevalref_ = noutref_ = nout0_ = nioref_ = code_ = 0, nrerun_ = 4;
        inic0_ = 3, nreruncopy_ = neval_ = idif_ = inic_ = nio0_ = 0;
        xmean_ = var_ = varref_ = ssq_ = ssqref_ = c0_ = ssd_ = f_ = sqf_ = vaold_ = 0;
        se_ = seref_ = fctb_ = 1.0, lbref_ = 0.5, va_ = 3.5;
    }
    void series(int n) {
        ModelDims& md = MODELDIMS;
        md.NZ = md.NZEFF = n;
        for (int t = 1; t <= n; ++t)
            REGMAT(t, 1) = SERIESBLK.XWORK(t) = 100 + 0.5 * t + 3 * std::sin(0.5236 * t) + std::sin(1.7 * t);
    }
    // The orders of the current model (P, D, Q)(BP, BD, BQ), with its counts.
    void current(int p, int d, int q, int bp, int bd, int bq) {
        orders_support::set_arma_orders(DIFFSPEC.MQ, p, bp, q, bq);
        orders_support::set_differencing(d, bd);
        ESTSWITCH.NPARM = MODELDIMS.NPBP + MODELDIMS.NQBQ;
        FIUNI();
    }
    void reference(int p, int d, int q, int bp, int bd, int bq) {
        pref_ = p, dref_ = d, qref_ = q, bpref_ = bp, bdref_ = bd, bqref_ = bq;
    }
    // Outliers of the current model, their columns last.
    void current_outlier(int t0, int type) {
        ModelDims& md = MODELDIMS;
        Outliers& ol = OUTLIERS;
        ++ol.NOUTL;
        ol.IOBS(ol.NOUTL) = t0;
        ol.ITYPE(ol.NOUTL) = outlier_code(type);
        if (type == kOutlierIO) ++ol.NIO;
        outlier_regressor(type == kOutlierIO ? kOutlierAO : type, t0, md.IMEAN + md.IREG + 2);
        ++md.IREG;
        ++md.NREGCOL;
        ++md.ICONCE;
    }
    void reference_outlier(int t0, const char* type) {
        ++noutref_;
        iobsref_(noutref_) = t0;
        ityperef_(noutref_) = type;
        iperref_(noutref_) = 1 + (t0 - 1) % 12;
        iyearref_(noutref_) = 1990 + (t0 - 1) / 12;
    }
    void check() {
        PASS2(iskip_, xmean_, isame_, x_, xref_, 64, e_, 625, se_, seref_, var_, varref_, ssq_, ssqref_, dref_,
              bdref_, pref_, bpref_, qref_, bqref_, imeanref_, m_, c0_, nrows_, fctb_, nevalref_, ssd_, cov_,
              kMaxArmaParams, covref_, lbref_, noutref_, iobsref_, iperref_, iyearref_, xwork_, f_, sqf_, va_,
              nout0_, ityperef_, kMaxOutliers, nioref_, vaold_, code_, nrerun_, inic0_, 0, nreruncopy_, neval_,
              idif_, inic_, nio0_);
    }

    common::Vec<double, 64> x_, xref_, xwork_;
    common::Vec<double, 625> e_;
    ArmaCovStore cov_, covref_;
    common::Vec<int, kMaxOutliers> iobsref_, iperref_, iyearref_;
    common::Vec<common::Text<2>, kMaxOutliers> ityperef_;
    int iskip_ = 0, isame_ = 0, dref_ = 0, bdref_ = 0, pref_ = 0, bpref_ = 0, qref_ = 0, bqref_ = 0, imeanref_ = 0;
    int m_ = 36, nrows_ = 0, nevalref_ = 0, noutref_ = 0, nout0_ = 0, nioref_ = 0, code_ = 0, nrerun_ = 4;
    int inic0_ = 3, nreruncopy_ = 0, neval_ = 0, idif_ = 0, inic_ = 0, nio0_ = 0;
    double xmean_ = 0, se_ = 1.0, seref_ = 1.0, var_ = 0, varref_ = 0, ssq_ = 0, ssqref_ = 0, c0_ = 0;
    double fctb_ = 1.0, ssd_ = 0, lbref_ = 0.5, f_ = 0, sqf_ = 0, va_ = 3.5, vaold_ = 0;
    test_support::ListingCapture capture_;
};

// Decisions with the reference orders equal to the current ones (no switch
// back): the thresholds by hand.
struct DecisionCase {
    const char* what;
    int ipass, aggr, idif;
    double lb, va;
    int code, ipass_after;
    double pcr_after, va_after;
    Lines listing;
};

TEST_F(ModelCheckTest, FurtherPassDecision) {
    const double lb_at_pcr = 0.95 + 0.025;  // PCR after its rise at IPASS 1
    const DecisionCase cases[] = {
        {"first check always orders a second pass", 0, 0, 3, 0.5, 3.5, kResumeDifferencing, 1, 0.95, 3.5, {}},
        {"... at the ARMA orders with IDIF 2", 0, 0, 2, 0.5, 3.5, kResumeArma, 1, 0.95, 3.5, {}},
        {"... with no resume code with IDIF 1", 0, 0, 1, 0.5, 3.5, kResumeNone, 1, 0.95, 3.5, {}},
        {"cumulated series with adequate residuals", 0, 1, 3, 0.5, 3.5, kResumeNone, 0, 0.95, 3.5, {}},
        {"cumulated series with inadequate residuals", 0, 1, 3, 0.96, 3.5, kResumeDifferencing, 1, 0.95, 3.5, {}},
        {"LB exactly at PCR is adequate", 1, 0, 3, lb_at_pcr, 3.5, kResumeNone, 1, lb_at_pcr, 3.5, {}},
        // 3.5 - 0.14286 x 3.5 = 2.99999, shown as 3.000 whatever the switch.
        {"LB above PCR lowers VA", 1, 0, 3, std::nextafter(lb_at_pcr, 1.0), 3.5, kResumeDifferencing, 2,
         lb_at_pcr, 2.99999, {"", "VA CHANGED TO:        3.000", ""}},
        // 3.0 - 0.42858 is below 2.8.
        {"VA is not lowered below 2.8", 1, 0, 2, 0.99, 3.0, kResumeArma, 2, lb_at_pcr, 2.8,
         {"", "VA CHANGED TO:        2.800", ""}},
        {"no degrees of freedom fails every threshold", 1, 0, 3, 2.0, 2.8, kResumeDifferencing, 2, lb_at_pcr, 2.8,
         {}},
    };
    for (const DecisionCase& c : cases) {
        SCOPED_TRACE(c.what);
        SetUp();
        CHECKSET.IPASS = c.ipass;
        CHECKSET.AGGR = c.aggr;
        idif_ = c.idif;
        ESTSTATS.PLBOX = c.lb;
        va_ = c.va;
        check();
        EXPECT_EQ(code_, c.code);
        EXPECT_EQ(CHECKSET.IPASS, c.ipass_after);
        EXPECT_DOUBLE_EQ(CHECKSET.PCR, c.pcr_after);
        EXPECT_NEAR(va_, c.va_after, 1e-12);
        EXPECT_EQ(capture_.listing(), c.listing);
        const bool further = c.ipass_after > c.ipass;
        EXPECT_EQ(nrerun_, further ? 5 : 4);
        EXPECT_EQ(inic_, further ? inic0_ : 0);
        EXPECT_EQ(nreruncopy_, c.code == kResumeArma ? 5 : 0);
        EXPECT_EQ(iskip_, c.aggr == 1 ? 1 : 0);
        // The survivor is the reference now.
        EXPECT_EQ(lbref_, c.lb);
    }
}

TEST_F(ModelCheckTest, LjungBoxProbabilityComesFromTheResiduals) {
    // 100 residuals of the generator s := (69069 s + 1) mod 2^32, s0 = 12345,
    // u = s / 2^32 - 0.5, and their AR(0.9) filter. R: with the lag-24 test
    // about zero and 2 fitted parameters, pchisq(Q, 22) is 0.796677 for u
    // (Box.test about the mean: 0.79669) and 1 for the filtered series.
    std::uint64_t s = 12345;
    std::vector<double> u(100);
    for (double& v : u) {
        s = (69069 * s + 1) % 4294967296ULL;
        v = static_cast<double>(s) / 4294967296.0 - 0.5;
    }
    MODELDIMS.NZEFF = 100;
    CHECKSET.IPASS = 1;
    ESTSTATS.LBORD = 24;
    for (int i = 1; i <= 100; ++i) e_(i) = u[i - 1];
    check();
    EXPECT_NEAR(ESTSTATS.PLBOX, 0.796677, 1e-5);
    EXPECT_EQ(code_, kResumeNone);

    SetUp();
    MODELDIMS.NZEFF = 100;
    CHECKSET.IPASS = 1;
    ESTSTATS.LBORD = 24;
    double prev = 0;
    for (int i = 1; i <= 100; ++i) e_(i) = prev = u[i - 1] + 0.9 * prev;
    check();
    EXPECT_GT(ESTSTATS.PLBOX, 0.999);
    EXPECT_EQ(code_, kResumeDifferencing);
}

// The switch-back rules, each alone (reference (1,1,1)(0,1,1)); the switch
// shows in the evaluation count, which comes from the reference.
struct RuleCase {
    const char* what;
    std::function<void(ModelCheckTest&)> setup;
    bool switched;
};

TEST_F(ModelCheckTest, SwitchBackRules) {
    auto stats = [](ModelCheckTest& t, int ipass, double s, double s_ref, double lb, double lb_ref) {
        CHECKSET.IPASS = ipass;
        t.se_ = s;
        t.seref_ = s_ref;
        ESTSTATS.PLBOX = lb;
        t.lbref_ = lb_ref;
    };
    const RuleCase cases[] = {
        {"A", [&](ModelCheckTest& t) { stats(t, 1, 1.1, 1.0, 0.9, 0.5), AUTOSET.FCT = 0.5; }, true},
        {"A needs LB_ref below 0.75", [&](ModelCheckTest& t) { stats(t, 1, 1.1, 1.0, 0.9, 0.75), AUTOSET.FCT = 0.5; },
         false},
        {"B", [&](ModelCheckTest& t) { stats(t, 2, 1.0, 1.05, 0.97, 0.9), t.fctb_ = 1.1; }, true},
        {"B needs f s strictly above s_ref", [&](ModelCheckTest& t) { stats(t, 2, 1.0, 1.05, 0.97, 0.9), t.fctb_ = 1.05; },
         false},
        {"C, LB at 0.95", [&](ModelCheckTest& t) { stats(t, 1, 1.0, 1.2, 0.95, 0.94); }, true},
        {"D", [&](ModelCheckTest& t) { stats(t, 1, 1.0, 1.0, 0.8, 0.6), AUTOSET.FCT = 1.1; }, true},
        {"E at x = -0.82",
         [&](ModelCheckTest& t) {
             stats(t, 1, 1.0, 1.0, 0.5, 0.5);
             t.current(1, 0, 1, 0, 1, 1);
             t.x_(1) = -0.82;
         },
         true},
        {"E above -0.82",
         [&](ModelCheckTest& t) {
             stats(t, 1, 1.0, 1.0, 0.5, 0.5);
             t.current(1, 0, 1, 0, 1, 1);
             t.x_(1) = -0.8199;
         },
         false},
        {"F at x = -0.65",
         [&](ModelCheckTest& t) {
             stats(t, 1, 1.0, 1.0, 0.5, 0.5);
             t.current(0, 1, 1, 1, 0, 1);
             t.x_(1) = -0.65;
         },
         true},
        {"F above -0.65",
         [&](ModelCheckTest& t) {
             stats(t, 1, 1.0, 1.0, 0.5, 0.5);
             t.current(0, 1, 1, 1, 0, 1);
             t.x_(1) = -0.6499;
         },
         false},
        {"not at the first check", [&](ModelCheckTest& t) { stats(t, 0, 1.1, 1.0, 0.9, 0.5), AUTOSET.FCT = 0.5; },
         false},
        {"same orders and mean",
         [&](ModelCheckTest& t) {
             stats(t, 1, 1.1, 1.0, 0.9, 0.5), AUTOSET.FCT = 0.5;
             t.reference(0, 1, 1, 0, 1, 1);
         },
         false},
        {"a mean of its own differs",
         [&](ModelCheckTest& t) {
             stats(t, 1, 1.1, 1.0, 0.9, 0.5), AUTOSET.FCT = 0.5;
             t.reference(0, 1, 1, 0, 1, 1);
             t.imeanref_ = 1;
         },
         true},
        {"more outliers than the reference",
         [&](ModelCheckTest& t) {
             stats(t, 1, 1.1, 1.0, 0.9, 0.5), AUTOSET.FCT = 0.5;
             t.current_outlier(30, kOutlierAO);
         },
         true},
        {"fewer outliers than the reference",
         [&](ModelCheckTest& t) {
             stats(t, 1, 1.1, 1.0, 0.9, 0.5), AUTOSET.FCT = 0.5;
             t.reference_outlier(30, "AO");
         },
         false},
    };
    for (const RuleCase& c : cases) {
        SCOPED_TRACE(c.what);
        SetUp();
        reference(1, 1, 1, 0, 1, 1);
        xref_(1) = -0.5, xref_(2) = -0.3, xref_(3) = -0.6;
        neval_ = 11;
        nevalref_ = 22;
        c.setup(*this);
        check();
        EXPECT_EQ(neval_, c.switched ? 22 : 11);
    }
}

TEST_F(ModelCheckTest, SameModelFlagSwitchesBackWhateverTheStatistics) {
    // Orders equal to the reference: only the restored statistics show it.
    CHECKSET.IPASS = 1;
    isame_ = 1;
    neval_ = 11;
    nevalref_ = 22;
    xref_(1) = -0.45, xref_(2) = -0.55;
    lbref_ = 0.99;
    ESTSTATS.PLBOX = 0.1;
    check();
    EXPECT_EQ(neval_, 22);
    EXPECT_EQ(x_(1), -0.45);
    EXPECT_EQ(x_(2), -0.55);
    EXPECT_EQ(ESTSTATS.PLBOX, 0.99);
    // The restored LB fails 0.975: a new outlier search, the flag cleared.
    EXPECT_EQ(code_, kResumeOutliers);
    EXPECT_EQ(isame_, 0);
    EXPECT_EQ(capture_.listing(), (Lines{"", "VA CHANGED TO:        3.000", ""}));
}

TEST_F(ModelCheckTest, RestoredReferenceModelWithItsOutliers) {
    // Current: the airline model with AO 5, 20, 33; reference (1,1,1)(0,1,1)
    // with IO 1, TC 20, LS 30 and three ARMA parameters (one more than the
    // current model: its covariance block must come back whole). Rule A.
    MODELDIMS.IOUT = 1;
    series(160);
    current(0, 1, 1, 0, 1, 1);
    current_outlier(5, kOutlierAO);
    current_outlier(20, kOutlierAO);
    current_outlier(33, kOutlierAO);
    reference(1, 1, 1, 0, 1, 1);
    xref_(1) = -0.5, xref_(2) = -0.3, xref_(3) = -0.6;
    reference_outlier(1, "IO");
    reference_outlier(20, "TC");
    reference_outlier(30, "LS");
    nioref_ = 1;
    for (int j = 1; j <= 3; ++j)
        for (int i = 1; i <= 3; ++i) covref_(i, j) = 10 * i + j;
    CHECKSET.IPASS = 1;
    se_ = 1.1;
    seref_ = 1.0;
    ESTSTATS.PLBOX = 0.875;
    lbref_ = 0.5;
    AUTOSET.FCT = 0.5;
    // Stale values where the IO weights go.
    for (int i = 1; i <= 150; ++i) ARMAPOLY.COV(i, 2) = ARMAPOLY.COV(i, 3) = 99.0;
    check();

    EXPECT_EQ(capture_.listing(),
              (Lines{" PROB. > LJUNG-BOX STATISTIC:  0.12500000000000000", "", " MODEL CHANGED TO: ",
                     " ( 1 , 1 , 1 )", " ( 0 , 1 , 1 )", "  ", " WITHOUT MEAN",
                     " PROB. > LJUNG-BOX STATISTIC:  0.50000000000000000"}));
    const ModelDims& md = MODELDIMS;
    EXPECT_EQ(md.P, 1);
    EXPECT_EQ(md.Q, 1);
    EXPECT_EQ(md.NPBP + md.NQBQ, 3);
    EXPECT_EQ(ESTSWITCH.NPARM, 3);
    EXPECT_EQ(md.NARDEG, 1);
    EXPECT_EQ(md.NMADEG, 13);
    EXPECT_EQ(md.NRDIM, 14);
    EXPECT_EQ(DIFFSPEC.NDEG, 13);
    EXPECT_EQ(md.NREGCOL, 3);
    EXPECT_EQ(md.ICONCE, 3);
    EXPECT_EQ(md.IREG, 3);
    const Outliers& ol = OUTLIERS;
    EXPECT_EQ(ol.NOUTL, 3);
    EXPECT_EQ(ol.NIO, 1);
    EXPECT_EQ(ol.IOBS(2), 20);
    EXPECT_EQ(ol.ITYPE(3).view(), "LS");
    EXPECT_EQ(ol.IYEAR(3), 1992);
    EXPECT_EQ(x_(1), -0.5);
    EXPECT_EQ(x_(3), -0.6);
    for (int j = 1; j <= 3; ++j)
        for (int i = 1; i <= 3; ++i) EXPECT_EQ(cov_(i, j), 10 * i + j);
    EXPECT_TRUE(std::isfinite(ssq_));

    // IO 1: psi weights of (1 - 0.3B)(1 - 0.6B^12) / ((1 - 0.5B)(1 - B)(1 - B^12)),
    // R ARMAtoMA; all 160 rows, the last included.
    const std::pair<int, double> io[] = {{1, 1.0},
                                         {2, 1.2},
                                         {3, 1.2999999999999998},
                                         {13, 1.7999023437499986},
                                         {14, 1.8799511718749988},
                                         {100, 5.8599951159950896},
                                         {159, 8.6399902319900619},
                                         {160, 8.6599951159949455}};
    for (const auto& [t, w] : io) EXPECT_NEAR(REGMAT(t, 2), w, 1e-12) << t;
    // TC 20: 0.7^k, floored by 0.7 x 1e-20 = 7e-21 once 0.7^130 drops below
    // 1e-20.
    EXPECT_EQ(REGMAT(19, 3), 0.0);
    EXPECT_EQ(REGMAT(20, 3), 1.0);
    EXPECT_NEAR(REGMAT(30, 3), std::pow(0.7, 10), 1e-15);
    EXPECT_NEAR(REGMAT(150, 3), std::pow(0.7, 130), 1e-33);
    EXPECT_NEAR(REGMAT(151, 3), 7e-21, 1e-35);
    EXPECT_NEAR(REGMAT(160, 3), 7e-21, 1e-35);
    // LS 30.
    EXPECT_EQ(REGMAT(29, 4), 0.0);
    EXPECT_EQ(REGMAT(30, 4), 1.0);
    EXPECT_EQ(REGMAT(160, 4), 1.0);

    // The reference is the restored model; its LB 0.5 passes: no further pass.
    EXPECT_EQ(code_, kResumeNone);
    EXPECT_EQ(noutref_, 3);
    EXPECT_EQ(lbref_, 0.5);
}

TEST_F(ModelCheckTest, MeanColumnLeavesAndComesBack) {
    // Column 3 a user regressor u(t) = t, one AO of the current model, an LS
    // at 30 in the reference. The flag forces the switch; at IPASS 1 the
    // restored LB 0.5 passes, so the outliers stay.
    auto user_regressor = [] {
        ModelDims& md = MODELDIMS;
        for (int t = 1; t <= md.NZ; ++t) REGMAT(t, md.IMEAN + md.IREG + 2) = t;
        ++md.IREG;
        ++md.NREGCOL;
        ++md.ICONCE;
    };
    // With the mean: it leaves, the user regressor moves to column 2.
    MODELDIMS.IMEAN = MODELDIMS.NREGCOL = MODELDIMS.ICONCE = 1;
    OUTLIERS.IMEANOUT = 1;
    for (int t = 1; t <= 48; ++t) REGMAT(t, 2) = 1.0;
    user_regressor();
    current_outlier(10, kOutlierAO);
    reference_outlier(30, "LS");
    isame_ = 1;
    CHECKSET.IPASS = 1;
    check();
    const ModelDims& md = MODELDIMS;
    EXPECT_EQ(md.IMEAN, 0);
    // The copy that the counts are rebuilt from after a search changing the
    // model follows IMEAN.
    EXPECT_EQ(OUTLIERS.IMEANOUT, 0);
    EXPECT_EQ(md.NREGCOL, 2);
    EXPECT_EQ(md.IREG, 2);
    EXPECT_EQ(md.ICONCE, 2);
    EXPECT_EQ(REGMAT(7, 2), 7.0);
    EXPECT_EQ(REGMAT(29, 3), 0.0);
    EXPECT_EQ(REGMAT(30, 3), 1.0);

    // Without the mean, back to a reference with the mean: the mean column
    // of (1 - B)(1 - B^12), by hand 0 up to 13, then 1, 2, .., 12 at 25, 14
    // at 26, 16 at 27.
    SetUp();
    user_regressor();
    current_outlier(10, kOutlierAO);
    reference_outlier(30, "LS");
    imeanref_ = 1;
    isame_ = 1;
    CHECKSET.IPASS = 1;
    check();
    EXPECT_EQ(md.IMEAN, 1);
    EXPECT_EQ(OUTLIERS.IMEANOUT, 1);
    EXPECT_EQ(md.NREGCOL, 3);
    EXPECT_EQ(md.ICONCE, 3);
    const std::pair<int, double> mean[] = {{13, 0}, {14, 1}, {15, 2}, {25, 12}, {26, 14}, {27, 16}};
    for (const auto& [t, v] : mean) EXPECT_NEAR(REGMAT(t, 2), v, 1e-12) << t;
    EXPECT_EQ(REGMAT(7, 3), 7.0);
    EXPECT_EQ(REGMAT(30, 4), 1.0);
}

TEST_F(ModelCheckTest, PassAtTheRestoredModelIsTheSameWithTheFilterInLevels) {
    // Back to a reference with the mean and an LS at 30 (as above): the
    // filter pass at the restored parameters gives the exact likelihood. The
    // fast recursion's value (IFILT 2, checked against R and a dense Gaussian
    // computation in the engine's tests) is the reference for the Kalman
    // filter (3) and the square-root filter (1), which must read the restored
    // columns and start from the restored model.
    auto scenario = [this](int ifilt) {
        SetUp();
        ESTSWITCH.IFILT = ifilt;
        ModelDims& md = MODELDIMS;
        // A user regressor that the differencing does not annihilate.
        for (int t = 1; t <= md.NZ; ++t) REGMAT(t, md.IMEAN + md.IREG + 2) = std::sin(0.37 * t);
        ++md.IREG;
        ++md.NREGCOL;
        ++md.ICONCE;
        current_outlier(10, kOutlierAO);
        reference_outlier(30, "LS");
        imeanref_ = 1;
        isame_ = 1;
        CHECKSET.IPASS = 1;
        check();
        EXPECT_EQ(MODELDIMS.NREGCOL, 3);
        return std::pair<double, double>{f_, ssq_};
    };
    const auto [f2, ssq2] = scenario(2);
    ASSERT_GT(ssq2, 0.0);
    for (int ifilt : {3, 1}) {
        SCOPED_TRACE(ifilt);
        const auto [f, ssq] = scenario(ifilt);
        EXPECT_NEAR(f, f2, 1e-8 * f2);
        EXPECT_NEAR(ssq, ssq2, 1e-8 * ssq2);
    }
}

TEST_F(ModelCheckTest, ThirdFailureTakesTheFixedModel) {
    // BD 0 and MQ 12: (1,1,0)(1,0,1) becomes (3,1,1)(1,0,1); the outliers
    // found go (one user outlier stays), the IO among them with them.
    current(1, 1, 0, 1, 0, 1);
    reference(1, 1, 0, 1, 0, 1);
    current_outlier(4, kOutlierAO);
    current_outlier(9, kOutlierIO);
    current_outlier(17, kOutlierLS);
    nout0_ = 1;
    nio0_ = 0;
    CHECKSET.IPASS = 2;
    ESTSTATS.PLBOX = 0.99;
    check();
    const ModelDims& md = MODELDIMS;
    EXPECT_EQ(code_, kResumeOutliers);
    EXPECT_EQ(CHECKSET.IPASS, 3);
    EXPECT_DOUBLE_EQ(CHECKSET.PCR, 0.95 + 0.015);
    EXPECT_EQ(nrerun_, 1);
    EXPECT_EQ(md.P, 3);
    EXPECT_EQ(DIFFSPEC.D, 1);
    EXPECT_EQ(md.Q, 1);
    EXPECT_EQ(md.BP, 1);
    EXPECT_EQ(DIFFSPEC.BD, 0);
    EXPECT_EQ(md.BQ, 1);
    EXPECT_EQ(md.NARDEG, 15);
    EXPECT_EQ(md.NMADEG, 13);
    EXPECT_EQ(md.NPBP, 4);
    EXPECT_EQ(md.NQBQ, 2);
    EXPECT_EQ(ESTSWITCH.NPARM, 6);
    EXPECT_EQ(md.NRDIM, 16);
    EXPECT_EQ(OUTLIERS.NOUTL, 1);
    EXPECT_EQ(OUTLIERS.NIO, 0);
    EXPECT_EQ(md.NREGCOL, 1);
    EXPECT_EQ(md.IREG, 1);
    EXPECT_EQ(md.ICONCE, 1);
    // The VA message belongs to the passes that go on identifying.
    EXPECT_TRUE(capture_.listing().empty());

    // With a seasonal difference the seasonal AR term goes.
    SetUp();
    current(0, 1, 1, 1, 1, 0);
    reference(0, 1, 1, 1, 1, 0);
    CHECKSET.IPASS = 2;
    ESTSTATS.PLBOX = 0.99;
    check();
    EXPECT_EQ(md.BP, 0);
    EXPECT_EQ(md.BQ, 1);
    EXPECT_EQ(md.NARDEG, 3);
}

}  // namespace
}  // namespace zevro
