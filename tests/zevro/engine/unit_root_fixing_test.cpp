// Unit-root fixing: an AR root near one becomes a difference, and the
// parameter vector, the fixed parameters, the outlier list and the
// differenced data follow the new orders.
//
// Expected values by hand: inverse roots of the AR blocks (1 + c B has the
// inverse root -c; 1 + a B + b B^2 with a = -2 rho cos w, b = rho^2 has
// rho e^(+-iw)); degrees D + BD MQ; the mean of the first differences of lh,
// (2.9 - 2.4)/47, as the initial estimate of the mean after one regular
// difference; record texts as the listing layout gives them
// ("OUTLIER ", a blank, I3, a blank, the type, " OMITTED"; I5 for the orders).
#include "zevro/engine/unit_root_fixing.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "tests/zevro/engine/estimation_test_support.hpp"
#include "zevro/blocks/outliers.hpp"

namespace {

using namespace estimation_test;
using zevro::DIFFSPEC;
using zevro::ESTSWITCH;
using zevro::FIXEDPARS;
using zevro::MODELDIMS;
using zevro::OUTLIERS;
using zevro::REGMAT;

class UnitRootFixingTest : public ::testing::Test {
protected:
    void SetUp() override {
        zevro::reset_blocks();
        zevro::AUTOSET.UBP = 0.96;
        zevro::OUTLOPTS.INT1 = 1;
    }
    int rfix() {
        int changed = -1;
        zevro::RFIX(x_, changed);
        return changed;
    }
    void set(std::initializer_list<double> values) {
        x_.fill(0.0);
        int i = 1;
        for (double v : values) x_(i++) = v;
    }

    test_support::ListingCapture cap_;
    common::Vec<double, 64> x_;
};

TEST_F(UnitRootFixingTest, RegularAutoregressiveBlock) {
    const double a = -2.0 * 0.99 * std::cos(0.1), b = 0.99 * 0.99;  // roots 0.99 e^(+-0.1i): imaginary component 0.099
    struct Case {
        const char* what;
        int P, D;
        std::vector<double> x;
        int changed;
    };
    const Case cases[] = {
        {"inverse root 0.97", 1, 0, {-0.97}, 1},
        {"D already 2", 1, 2, {-0.97}, 0},
        {"inverse root 0.95, below UBP", 1, 0, {-0.95}, 0},
        {"complex pair of modulus 0.99", 2, 0, {a, b}, 0},
        {"negative inverse root -0.99", 1, 0, {0.99}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        zevro::reset_blocks();
        zevro::AUTOSET.UBP = 0.96;
        prepare(Orders{1, c.P, 0, 0, 0, c.D, 0}, kLh, 2, 0);
        x_.fill(0.0);
        for (std::size_t i = 0; i < c.x.size(); ++i) x_(static_cast<int>(i) + 1) = c.x[i];
        const int nz_eff = MODELDIMS.NZEFF;
        EXPECT_EQ(rfix(), c.changed);
        const auto lines = cap_.listing();
        if (c.changed == 0) {
            EXPECT_EQ(DIFFSPEC.D, c.D);
            EXPECT_EQ(MODELDIMS.P, c.P);
            EXPECT_EQ(MODELDIMS.NZEFF, nz_eff);
            EXPECT_TRUE(lines.empty());
            continue;
        }
        EXPECT_EQ(DIFFSPEC.D, 1);
        EXPECT_EQ(DIFFSPEC.NDEG, 1);
        EXPECT_EQ(DIFFSPEC.COEF(2), -1.0);
        EXPECT_EQ(MODELDIMS.P, 0);
        EXPECT_EQ(MODELDIMS.NPBP, 0);
        EXPECT_EQ(MODELDIMS.NARDEG, 0);
        EXPECT_EQ(ESTSWITCH.NPARM, 0);
        EXPECT_EQ(MODELDIMS.NRDIM, 1);
        EXPECT_EQ(MODELDIMS.NZEFF, 47);
        const std::vector<std::string> expected = {"", " UNIT ROOT IN REGULAR AR PART: ", " D CHANGED TO     1",
                                                   " P CHANGED TO     0"};
        EXPECT_EQ(lines, expected);
    }
}

TEST_F(UnitRootFixingTest, SeasonalAutoregressiveBlock) {
    prepare(Orders{4, 0, 1, 1, 0, 0, 0}, kLh, 2, 0);
    set({-0.98, 0.4});
    EXPECT_EQ(rfix(), 1);
    EXPECT_EQ(DIFFSPEC.BD, 1);
    EXPECT_EQ(DIFFSPEC.NDEG, 4);
    EXPECT_EQ(MODELDIMS.BP, 0);
    EXPECT_EQ(MODELDIMS.NARDEG, 0);
    EXPECT_EQ(ESTSWITCH.NPARM, 1);
    EXPECT_EQ(MODELDIMS.NRDIM, 4);  // max(4 + 0, 1 + 1)
    EXPECT_EQ(x_(1), 0.4);
    const std::vector<std::string> expected = {"", " UNIT ROOT IN SEASONAL AR PART: ", " BD CHANGED TO     1",
                                               " BP CHANGED TO     0"};
    EXPECT_EQ(cap_.listing(), expected);

    // With BD already 1 nothing changes.
    set({-0.98, 0.4});
    MODELDIMS.BP = 1;
    MODELDIMS.NPBP = 1;
    EXPECT_EQ(rfix(), 0);
}

// The vector follows the orders: the dropped coefficient leaves it and the
// later entries move down with their fixed values and flags; the seasonal
// block is then tested where it stands. Model (1,0,1)(1,0,1)_4 with the mean
// concentrated out, as during a search (NREGCOL and IMEAN 0).
TEST_F(UnitRootFixingTest, ParameterVectorAndFixedFlagsFollowTheOrders) {
    struct Case {
        double big_phi;
        int changed;
        std::vector<double> arma;
    };
    // With Phi = -0.3 the seasonal test must read -0.3, not the regular
    // coefficient still standing in position 1 of the old layout.
    for (const Case& c : {Case{-0.3, 1, {-0.3, 0.2, -0.4}}, Case{-0.98, 2, {0.2, -0.4}}}) {
        SCOPED_TRACE(c.changed);
        zevro::reset_blocks();
        zevro::AUTOSET.UBP = 0.96;
        prepare(Orders{4, 1, 1, 1, 1, 0, 0}, kLh, 2, 0, true);
        MODELDIMS.NREGCOL = 0;
        MODELDIMS.IMEAN = 0;
        zevro::SERIESID.NREGSAVE = 1;
        set({-0.97, c.big_phi, 0.2, -0.4, 2.4});
        // theta fixed; a stale flag of the regular block.
        FIXEDPARS.IFIX(1) = 1;
        FIXEDPARS.XFIX(1) = -0.97;
        FIXEDPARS.IFIX(3) = 1;
        FIXEDPARS.XFIX(3) = 0.2;
        FIXEDPARS.NFIXED = 2;
        FIXEDPARS.NFIXREG = 1;
        EXPECT_EQ(rfix(), c.changed);
        const int narma = static_cast<int>(c.arma.size());
        EXPECT_EQ(ESTSWITCH.NPARM, narma);
        EXPECT_EQ(MODELDIMS.NPBP + MODELDIMS.NQBQ, narma);
        for (int i = 1; i <= narma; ++i) EXPECT_EQ(x_(i), c.arma[i - 1]) << i;
        // theta's flag and value moved with it; one flag remains.
        const int theta = narma - 1;
        EXPECT_EQ(FIXEDPARS.IFIX(theta), 1);
        EXPECT_EQ(FIXEDPARS.XFIX(theta), 0.2);
        for (int i = 1; i <= 64; ++i) EXPECT_EQ(FIXEDPARS.IFIX(i), i == theta ? 1 : 0) << i;
        EXPECT_EQ(FIXEDPARS.NFIXED, 1);
        EXPECT_EQ(FIXEDPARS.NFIXREG, 0);
        // The mean's new initial estimate after the ARMA block: with D = 1
        // the mean of the first differences (the seasonal difference, when
        // added too, makes it the mean of (1 - B)(1 - B^4) y).
        if (c.changed == 1) {
            EXPECT_NEAR(x_(narma + 1), (2.9 - 2.4) / 47.0, 1e-12);
        }
        EXPECT_EQ(MODELDIMS.NREGCOL, 0);
        EXPECT_EQ(MODELDIMS.IMEAN, 0);
        EXPECT_EQ(MODELDIMS.ICONCE, 1);
    }
}

// Model with D 0 and BD 1 (MQ 12): a regular unit root raises the degree to
// 13, so the IO at observation 3 falls inside the initial span and leaves the
// list; the AO at 20 and the IO at 30 move up with their columns, periods and
// years. INT1 above the new degree keeps the list as it is.
TEST_F(UnitRootFixingTest, InnovationalOutliersInTheNewInitialSpan) {
    struct Case {
        int iconce, int1;
        bool dropped;
    };
    for (const Case& c : {Case{3, 1, true}, Case{0, 1, true}, Case{3, 14, false}}) {
        SCOPED_TRACE(testing::Message() << c.iconce << " " << c.int1);
        zevro::reset_blocks();
        zevro::AUTOSET.UBP = 0.96;
        zevro::OUTLOPTS.INT1 = c.int1;
        prepare(Orders{12, 1, 0, 0, 0, 0, 1}, kLh, 2, 0);
        auto& ol = OUTLIERS;
        const int obs[3] = {3, 20, 30};
        const char* type[3] = {"IO", "AO", "IO"};
        for (int k = 1; k <= 3; ++k) {
            ol.IOBS(k) = obs[k - 1];
            ol.ITYPE(k) = type[k - 1];
            ol.IPER(k) = 100 + k;
            ol.IYEAR(k) = 1900 + k;
            for (int t = 1; t <= 50; ++t) REGMAT(t, 1 + k) = 10.0 * k + t;
        }
        ol.NOUTL = 3;
        ol.NIO = 2;
        ol.NPREDOUT = 2;
        MODELDIMS.IREG = 3;
        MODELDIMS.ICONCE = c.iconce;
        // The search's state: with ICONCE above 0 the regression count is 0
        // and kept in SERIESID; with ICONCE 0 the coefficients are parameters.
        MODELDIMS.NREGCOL = c.iconce > 0 ? 0 : 3;
        zevro::SERIESID.NREGSAVE = 3;
        ESTSWITCH.NPARM = c.iconce > 0 ? 1 : 4;
        set({-0.97, 0.5, 0.6, 0.7});
        EXPECT_EQ(rfix(), 1);
        EXPECT_EQ(DIFFSPEC.NDEG, 13);
        const auto lines = cap_.listing();
        const int at = find_record(lines, "OUTLIER ");
        if (!c.dropped) {
            EXPECT_EQ(at, -1);
            EXPECT_EQ(ol.NOUTL, 3);
            EXPECT_EQ(MODELDIMS.ICONCE, c.iconce);
            continue;
        }
        ASSERT_GE(at, 1);
        EXPECT_EQ(lines[at - 1], "");
        EXPECT_EQ(lines[at], "OUTLIER    3 IO OMITTED");
        EXPECT_EQ(lines[at + 1], "");
        EXPECT_EQ(ol.NOUTL, 2);
        EXPECT_EQ(ol.NIO, 1);
        EXPECT_EQ(ol.IOBS(1), 20);
        EXPECT_EQ(ol.ITYPE(1).view(), "AO");
        EXPECT_EQ(ol.IPER(1), 102);
        EXPECT_EQ(ol.IYEAR(1), 1902);
        EXPECT_EQ(ol.IOBS(2), 30);
        EXPECT_EQ(ol.ITYPE(2).view(), "IO");
        for (int t = 1; t <= 50; ++t) {
            EXPECT_EQ(REGMAT(t, 2), 20.0 + t) << t;
            EXPECT_EQ(REGMAT(t, 3), 30.0 + t) << t;
        }
        EXPECT_EQ(MODELDIMS.IREG, 2);
        if (c.iconce > 0) {
            EXPECT_EQ(MODELDIMS.ICONCE, 2);
            EXPECT_EQ(MODELDIMS.NREGCOL, 0);
            EXPECT_EQ(zevro::SERIESID.NREGSAVE, 2);
            EXPECT_EQ(ESTSWITCH.NPARM, 0);
        } else {
            // The count of concentrated parameters stays 0; the dropped
            // coefficient leaves the vector.
            EXPECT_EQ(MODELDIMS.ICONCE, 0);
            EXPECT_EQ(MODELDIMS.NREGCOL, 2);
            EXPECT_EQ(ESTSWITCH.NPARM, 2);
        }
    }
}

// With extra states the series is not differenced again: the differenced
// block of REGMAT keeps what it held, and NZEFF stays at NZ.
TEST_F(UnitRootFixingTest, ExtraStatesLeaveTheDifferencedDataAlone) {
    prepare(Orders{1, 1, 0, 0, 0, 0, 0}, kLh, 2, 0);
    MODELDIMS.NXSTATE = 1;
    REGMAT(1, 2) = -5.0;
    set({-0.97});
    EXPECT_EQ(rfix(), 1);
    EXPECT_EQ(REGMAT(1, 2), -5.0);
    EXPECT_EQ(MODELDIMS.NZEFF, 48);
}

// The carry-over repeats on the caller's vector what RFIX did to a trial copy.
TEST_F(UnitRootFixingTest, CarryOverToTheCallersVector) {
    prepare(Orders{4, 1, 1, 1, 0, 0, 0}, kLh, 2, 0, true);
    MODELDIMS.NREGCOL = 0;
    MODELDIMS.IMEAN = 0;
    zevro::SERIESID.NREGSAVE = 1;
    set({-0.97, -0.98, 0.3, 2.4});
    common::Vec<double, 64> current;
    current.fill(0.0);
    current(1) = -0.96;
    current(2) = -0.975;
    current(3) = 0.25;
    current(4) = 2.0;
    EXPECT_EQ(rfix(), 2);
    zevro::carry_over_fixed_model(current, x_);
    EXPECT_EQ(current(1), 0.25);
    EXPECT_EQ(current(2), x_(2));
    EXPECT_EQ(current(3), 0.0);
}

}  // namespace
