// Identification of the differencing orders.
#include "zevro/modelling/differencing_identification.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/zevro/engine/estimation_test_support.hpp"
#include "zevro/engine/gauss_marquardt.hpp"

namespace {

using namespace zevro;
using estimation_test::count_records;
using estimation_test::find_record;

class DifferencingIdentificationTest : public ::testing::Test {
protected:
    void SetUp() override { reset_blocks(); }

    // The log airline series (MQ 12) with one user regressor in column 2, as a
    // modelling path hands it over: orders of the caller's model installed,
    // no differencing, full listing, the usual unit-root keys.
    void airline_with_regressor() {
        const auto y = estimation_test::logs(estimation_test::kAirline);
        ModelDims& md = MODELDIMS;
        md.NZ = md.NZEFF = static_cast<int>(y.size());
        md.IOUT = 1;
        md.P = 0, md.BP = 0, md.Q = 1, md.BQ = 1;
        md.NPBP = 0, md.NQBQ = 2, md.NARDEG = 0, md.NMADEG = 13;
        md.IREG = 1, md.NREGCOL = 1, md.ICONCE = 1, md.IMEAN = 0, md.IROOT = 1;
        DIFFSPEC.MQ = 12;
        ESTSWITCH.IFILT = 3;
        ESTSWITCH.INCON = 0;
        AUTOSET.UB1 = 0.97, AUTOSET.UB2 = 0.88, AUTOSET.CANCEL = 0.1, AUTOSET.UBP = 1.0;
        for (int t = 1; t <= md.NZ; ++t) {
            REGMAT(t, 1) = SERIESBLK.XWORK(t) = y[t - 1];
            SERIESBLK.XLEV(t) = estimation_test::kAirline[t - 1];
            REGMAT(t, 2) = t % 7 == 0 ? 1.0 : 0.0;  // a sparse dummy regressor
        }
    }

    test_support::ListingCapture cap_;
    common::Vec<double, 64> x_;
    common::Vec<double, 625> res_;
};

TEST(UnitRootPair, CloseToTheUnitCircleWithComplexRoots) {
    // Hand values: |1 - x2| <= 0.05 and x1^2 < 3.8.
    struct Case {
        double x1, x2;
        bool pair;
    };
    const Case cases[] = {
        {-1.7, 0.96, true},    // 0.04, 2.89
        {-1.7, 0.94, false},   // 0.06
        {-1.96, 0.96, false},  // 3.8416
        {1.0, 1.04, true},     // above 1 on the other side, 1.0
        {0.0, 1.0, true},
    };
    for (const Case& c : cases) EXPECT_EQ(is_unit_root_pair(c.x1, c.x2), c.pair) << c.x1 << " " << c.x2;
}

TEST(InnovationMean, ThresholdByLength) {
    // Thresholds and their boundaries from the rule table of the mean test.
    const std::pair<int, double> cases[] = {{50, 1.96},  {80, 1.96}, {81, 1.98}, {155, 1.98}, {156, 2.1},
                                            {230, 2.1},  {231, 2.3}, {350, 2.3}, {351, 2.5},  {600, 2.5}};
    for (const auto& [nz, thr] : cases) EXPECT_EQ(innovation_mean_threshold(nz), thr) << nz;
}

TEST(ConditionalInnovations, EqualsFilteringWithTheExpandedPolynomials) {
    // Model (1 + 0.5B)(1 - 0.3B^4) z = (1 + 0.4B)(1 - 0.2B^4) a, MQ 4.
    // Reference: scipy.signal.lfilter(b = (1+.5B)(1-.3B^4), a = (1+.4B)(1-.2B^4), z)
    // with zero pre-sample; its first five outputs are handed in as the
    // starting residuals, the recursion must then reproduce the rest.
    const std::vector<double> z = {0.3, -1.2, 0.8, 2.1, -0.5, 0.9, -1.7, 0.4, 1.1, -0.6, 0.2, 1.5, -0.9, 0.7, -0.3};
    const std::vector<double> ref = {0.3,
                                     -1.17,
                                     0.668,
                                     2.2328,
                                     -0.3731200000000001,
                                     0.904248,
                                     -1.6316992,
                                     -0.04732031999999986,
                                     1.257928128,
                                     -0.5971712512,
                                     0.2598685004800001,
                                     1.491052599808,
                                     -0.8886210399232001,
                                     0.6016484159692801,
                                     -0.15645936638771205};
    common::Vec<double, 20> zz, a, x;
    for (int t = 1; t <= 15; ++t) zz(t) = z[t - 1];
    for (int t = 1; t <= 5; ++t) a(t) = ref[t - 1];
    x(1) = 0.5, x(2) = -0.3, x(3) = 0.4, x(4) = -0.2;
    conditional_innovations(zz, a, 6, 15, x, 1, 1, 1, 1, 4);
    for (int t = 1; t <= 15; ++t) EXPECT_NEAR(a(t), ref[t - 1], 1e-13) << t;
}

TEST_F(DifferencingIdentificationTest, RestoresTheCallersModelAndRegressors) {
    // Smoke test on the airline series: whatever orders are chosen, they lie
    // in range, the listing reports them, and the caller's model, switches
    // and regressor come back.
    airline_with_regressor();
    std::vector<double> reg(145);
    for (int t = 1; t <= 144; ++t) reg[t] = REGMAT(t, 2);
    int idif = 5;
    ESPDIF(x_, 64, res_, 625, 0, idif, 0);
    EXPECT_EQ(idif, 3);  // 5 becomes 3 once the pair scan starts
    const ModelDims& md = MODELDIMS;
    EXPECT_GE(DIFFSPEC.D, 0);
    EXPECT_LE(DIFFSPEC.D, 2);
    EXPECT_GE(DIFFSPEC.BD, 0);
    EXPECT_LE(DIFFSPEC.BD, 1);
    EXPECT_EQ(DIFFSPEC.NDEG, DIFFSPEC.D + 12 * DIFFSPEC.BD);
    EXPECT_EQ(md.P, 0);
    EXPECT_EQ(md.BP, 0);
    EXPECT_EQ(md.Q, 1);
    EXPECT_EQ(md.BQ, 1);
    EXPECT_EQ(md.NMADEG, 13);
    EXPECT_EQ(ESTSWITCH.NPARM, 2);
    EXPECT_EQ(ESTSWITCH.IFILT, 3);
    EXPECT_EQ(ESTSWITCH.INCON, 0);
    EXPECT_EQ(md.IREG, 1);
    EXPECT_EQ(md.IROOT, 1);
    EXPECT_EQ(md.NREGCOL, 1 + md.IMEAN);
    EXPECT_EQ(md.ICONCE, 1 + md.IMEAN);
    const int col = 2 + md.IMEAN;  // the regressor moves right when a mean was added
    for (int t = 1; t <= 144; ++t) ASSERT_EQ(REGMAT(t, col), reg[t]) << t;
    const auto lines = cap_.lines();
    const int at = find_record(lines, "  DIFFERENCE ORDERS ARE");
    ASSERT_GE(at, 1);
    EXPECT_EQ(lines[at - 1], " ");
    EXPECT_EQ(lines[at + 1].find('('), 1u);
    EXPECT_EQ(count_records(lines, " MEAN IS SIGNIFICANT") + count_records(lines, " MEAN IS NOT SIGNIFICANT"), 1);
    EXPECT_EQ(count_records(lines, "FAILURE IN UNIT ROOT ESTIMATION"), 0);
}

// A search that fails ends the identification with its text, and every item
// saved on entry comes back as after a normal return.
TEST_F(DifferencingIdentificationTest, AFailedSearchRestoresTheCallersModel) {
    airline_with_regressor();
    std::vector<double> reg(145);
    for (int t = 1; t <= 144; ++t) reg[t] = REGMAT(t, 2);
    const SearchFunction saved = MODEL_SEARCH;
    MODEL_SEARCH = [](common::VecRef<double>, common::VecRef<double>, int&, double&, double&, int& code, int&,
                      double&, double&, double&, double&) { code = kSearchSingular; };
    // IMVX 2 asks for the exact estimation in every pass.
    int idif = 3;
    ESPDIF(x_, 64, res_, 625, 0, idif, 2);
    MODEL_SEARCH = saved;
    const ModelDims& md = MODELDIMS;
    EXPECT_EQ(count_records(cap_.lines(), "FAILURE IN UNIT ROOT ESTIMATION"), 1);
    EXPECT_EQ(md.P, 0);
    EXPECT_EQ(md.BP, 0);
    EXPECT_EQ(md.Q, 1);
    EXPECT_EQ(md.BQ, 1);
    EXPECT_EQ(md.NMADEG, 13);
    EXPECT_EQ(ESTSWITCH.NPARM, 2);
    EXPECT_EQ(ESTSWITCH.IFILT, 3);
    EXPECT_EQ(ESTSWITCH.INCON, 0);
    EXPECT_EQ(md.IREG, 1);
    EXPECT_EQ(md.NREGCOL, 1);
    EXPECT_EQ(md.ICONCE, 1);
    EXPECT_EQ(md.IROOT, 1);
    EXPECT_EQ(md.IMEAN, 0);
    EXPECT_EQ(md.NZEFF, md.NZ);
    EXPECT_EQ(DIFFSPEC.NDEG, DIFFSPEC.D + 12 * DIFFSPEC.BD);
    for (int t = 1; t <= 144; ++t) ASSERT_EQ(REGMAT(t, 2), reg[t]) << t;
}

TEST_F(DifferencingIdentificationTest, ReducedListingWritesNothing) {
    airline_with_regressor();
    MODELDIMS.IOUT = 0;
    int idif = 3;
    ESPDIF(x_, 64, res_, 625, 0, idif, 0);
    EXPECT_EQ(idif, 3);
    EXPECT_TRUE(cap_.lines().empty());
}

}  // namespace
