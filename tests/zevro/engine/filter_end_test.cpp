// The end of a pass of the filters in levels: the concentrated regression,
// the determinant of the observed values when missing observations are
// regressors, and the stop for a singular concentrated system.
//
// Expected values: least squares by the normal equations and determinants of
// 2 x 2 Gram matrices by hand formulas; the dense Gaussian reference on the
// observed sub-vector (dense_gaussian_reference.hpp); the message texts and
// list-directed records as the format rules give them (a blank before each
// item).
#include "tests/zevro/refusal_reason.hpp"
#include "zevro/engine/filter_end.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "common/units.hpp"
#include "tests/support/listing_capture.hpp"
#include "tests/support/temp_folder.hpp"
#include "tests/zevro/engine/levels_model_support.hpp"
#include "zevro/blocks/outliers.hpp"
#include "zevro/blocks/reset_blocks.hpp"
#include "zevro/blocks/series.hpp"
#include "zevro/blocks/work_areas.hpp"
#include "zevro/engine/differencing.hpp"
#include "zevro/files/series_fault.hpp"

namespace {

namespace ls = levels_support;
namespace ref = dense_reference;
using ref::Vector;
using zevro::MODELDIMS;
using zevro::WORKMAT;

std::vector<std::string> lines_of(const std::string& text) {
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string l; std::getline(in, l);) out.push_back(l);
    return out;
}

class FilterEndTest : public ::testing::Test {
protected:
    static constexpr int kN = 8, kBase = 3;

    void SetUp() override {
        zevro::reset_blocks();
        MODELDIMS.NZEFF = kN;
        MODELDIMS.ICONCE = 2;
        // The standardised innovations of two columns and of the series, as
        // a likelihood pass leaves them from row kBase+1 on.
        for (int i = 1; i <= kN; ++i) {
            x1_[i - 1] = 1.0 + 0.1 * i;
            x2_[i - 1] = std::sin(1.7 * i);
            y_[i - 1] = std::cos(0.9 * i) + 0.3 * i;
            WORKMAT(kBase + i, 1) = x1_[i - 1];
            WORKMAT(kBase + i, 2) = x2_[i - 1];
            E_(i) = y_[i - 1];
        }
    }
    bool filcon() { return zevro::FILCON(D1_, D2_, E_, 625, FACT_, S_, kBase); }
    // The reason with which FILCON refuses the series, empty when it does not.
    std::string refusal() { return zevro::refusal_reason([&] { (void)filcon(); }); }

    double x1_[kN], x2_[kN], y_[kN];
    common::Vec<double, 625> E_;
    double D1_ = 0.75, D2_ = 8.0, FACT_ = 1.5, S_ = std::sqrt(1.5);
    test_support::TempFolder dir_;
    test_support::ListingCapture cap_;
};

TEST_F(FilterEndTest, OutputPassesAndPassesWithoutConcentratedColumnsChangeNothing) {
    struct Case {
        const char* what;
        int interp, npred, iconce;
    };
    for (const Case& c : {Case{"interpolation pass", 1, 0, 2}, Case{"INTERP 2", 2, 0, 2},
                          Case{"forecasting pass", 0, 3, 2}, Case{"no concentrated column", 0, 0, 0}}) {
        SCOPED_TRACE(c.what);
        MODELDIMS.INTERP = c.interp;
        zevro::SERIESBLK.NPRED = c.npred;
        MODELDIMS.ICONCE = c.iconce;
        const auto E = E_;
        ASSERT_TRUE(filcon());
        for (int i = 1; i <= kN; ++i) EXPECT_EQ(E_(i), E(i));
        EXPECT_EQ(D1_, 0.75);
        EXPECT_EQ(FACT_, 1.5);
        EXPECT_EQ(S_, std::sqrt(1.5));
    }
}

TEST_F(FilterEndTest, ConcentratesTheRegressionByLeastSquares) {
    // Normal equations of y on x1, x2.
    double a11 = 0, a12 = 0, a22 = 0, b1 = 0, b2 = 0, yy = 0;
    for (int i = 0; i < kN; ++i) {
        a11 += x1_[i] * x1_[i];
        a12 += x1_[i] * x2_[i];
        a22 += x2_[i] * x2_[i];
        b1 += x1_[i] * y_[i];
        b2 += x2_[i] * y_[i];
        yy += y_[i] * y_[i];
    }
    const double det = a11 * a22 - a12 * a12;
    const double beta1 = (a22 * b1 - a12 * b2) / det, beta2 = (a11 * b2 - a12 * b1) / det;
    const double rss = yy - beta1 * b1 - beta2 * b2;

    ASSERT_TRUE(filcon());
    double s = 0.0;
    for (int i = 3; i <= kN; ++i) s += E_(i) * E_(i);
    EXPECT_NEAR(s, rss, 1e-12 * yy);
    // R beta = (Q'E)(1 .. 2), R packed by diagonals.
    const auto& R = zevro::OUTLWORK.WORK;
    const double b2f = E_(2) / R(2);
    const double b1f = (E_(1) - R(3) * b2f) / R(1);
    EXPECT_NEAR(b1f, beta1, 1e-12 * std::fabs(beta1));
    EXPECT_NEAR(b2f, beta2, 1e-12 * std::fabs(beta2));
    EXPECT_EQ(FACT_, 1.5);  // no missing observations as regressors

    // As many columns as innovations: nothing is left for the residuals.
    zevro::reset_blocks();
    SetUp();
    MODELDIMS.NZEFF = 2;
    ASSERT_TRUE(filcon());
    const double b2e = E_(2) / R(2), b1e = (E_(1) - R(3) * b2e) / R(1);
    EXPECT_NEAR(b1e * x1_[0] + b2e * x2_[0], y_[0], 1e-13);
    EXPECT_NEAR(b1e * x1_[1] + b2e * x2_[1], y_[1], 1e-13);

    // Fewer innovations than columns: the pass cannot be used.
    zevro::reset_blocks();
    SetUp();
    MODELDIMS.NZEFF = 1;
    EXPECT_FALSE(filcon());
}

TEST_F(FilterEndTest, DeterminantOfTheObservedValuesWithMissingObservationsAsRegressors) {
    // A mean and three indicators: the concentrated column 1 + i belongs to
    // observation IMISSOBS(4 - i) of the list 2, 5, 7; with d = 3 observation
    // 2 is an initial one (no determinant term, one more value in the root).
    // The columns' innovations are arbitrary: |X'X| is the Gram determinant
    // of columns 2 and 3 (observations 7 and 5) as they stand, not a product
    // of their pivots after the mean (column 1).
    MODELDIMS.ICONCE = 4;
    MODELDIMS.IMEAN = 1;
    MODELDIMS.IMISSR = 1;
    MODELDIMS.NMISSR = 3;
    zevro::DIFFSPEC.NDEG = 3;
    zevro::MISSREG.IMISSOBS(1) = 2;
    zevro::MISSREG.IMISSOBS(2) = 5;
    zevro::MISSREG.IMISSOBS(3) = 7;
    double g22 = 0, g23 = 0, g33 = 0;
    for (int i = 1; i <= kN; ++i) {
        const double c2 = std::cos(0.4 * i * i), c3 = 0.2 * i - std::sin(i);
        WORKMAT(kBase + i, 2) = c2;
        WORKMAT(kBase + i, 3) = c3;
        WORKMAT(kBase + i, 4) = 0.5 + 0.05 * i * i;  // observation 2
        g22 += c2 * c2;
        g23 += c2 * c3;
        g33 += c3 * c3;
    }
    const double gram = g22 * g33 - g23 * g23;
    const int n_obs = kN - 3 + 1;

    for (int icdet : {1, 0}) {
        SCOPED_TRACE(icdet);
        D1_ = 0.75, D2_ = 8.0, FACT_ = 1.5;
        for (int i = 1; i <= kN; ++i) WORKMAT(kBase + i, 1) = 1.0 + 0.1 * i;
        zevro::DIFFSPEC.ICDET = icdet;
        ASSERT_TRUE(filcon());
        if (icdet == 1) {
            EXPECT_NEAR(FACT_, std::pow(0.75 * 256.0 * gram, 1.0 / n_obs), 1e-12 * FACT_);
            EXPECT_NEAR(S_, std::sqrt(FACT_), 1e-15);
        } else {
            EXPECT_EQ(FACT_, 1.5);
        }
    }
}

TEST_F(FilterEndTest, MissingObservationsAsRegressorsGiveTheLikelihoodOfTheObservedValues) {
    // ARMA(1,1) with a mean; observations 5 and 12 of 30 missing, filled with
    // 0.3 and taken out by their indicators (columns 3 = observation 12, 4 =
    // observation 5: the latest first, after the mean).
    const ls::Model m{1, 0, 0, 1, 0, 1, 0, {-0.6, 0.3}};
    const int n = 30;
    Vector y = ref::test_series(n);
    y[4] = y[11] = 0.3;
    Vector ind5(n, 0.0), ind12(n, 0.0);
    ind5[4] = ind12[11] = 1.0;
    std::vector<int> at;
    Vector yo, one;
    for (int t = 0; t < n; ++t)
        if (t != 4 && t != 11) {
            at.push_back(t);
            yo.push_back(y[t]);
            one.push_back(1.0);
        }
    const ref::Matrix C = ref::toeplitz(ref::autocovariances(m.theta(), m.phi(), n), n);
    const ref::Fit fit = ref::gls(ls::submatrix(C, at), yo, {one});
    // aside: the counts as the search leaves them, IMEAN and NREGCOL set
    // aside and NREGSAVE = 1 + IREG; the mean's column still comes first.
    for (auto [ifilt, aside] : {std::pair{3, false}, std::pair{1, false}, std::pair{3, true}, std::pair{1, true}}) {
        SCOPED_TRACE(testing::Message() << "IFILT " << ifilt << (aside ? ", mean set aside" : ""));
        zevro::reset_blocks();
        ls::load_levels(m, y, {Vector(n, 1.0), ind12, ind5}, ifilt);
        MODELDIMS.IMEAN = 1;
        if (aside) {
            // The filters read the concentrated columns after the NREGSAVE
            // columns of the design.
            MODELDIMS.IMEAN = MODELDIMS.NREGCOL = 0;
            MODELDIMS.IREG = 2;
            zevro::SERIESID.NREGSAVE = 3;
            for (int t = 1; t <= n; ++t)
                for (int j = 3; j >= 1; --j) zevro::REGMAT(t, 4 + j) = zevro::REGMAT(t, 1 + j);
        }
        MODELDIMS.IMISSR = 1;
        MODELDIMS.NMISSR = 2;
        zevro::MISSREG.IMISSOBS(1) = 5;
        zevro::MISSREG.IMISSOBS(2) = 12;
        zevro::DIFFSPEC.ICDET = 1;
        const ls::Pass p = ls::run(m);
        ASSERT_TRUE(p.ok);
        EXPECT_NEAR(p.SSQ, fit.ssq, 1e-10 * fit.ssq);
        EXPECT_NEAR(p.F, fit.objective(), 1e-10 * fit.objective());
    }
}

TEST_F(FilterEndTest, SingularSystemNamesTheObservationsThatCannotBeEstimated) {
    // Column 1 belongs to an initial missing observation whose innovations
    // vanish at the observations used: a free parameter. Its column is
    // nonzero at observation 3 (inside the sample, skipped) and at 8, the
    // second forecast.
    MODELDIMS.IOUT = 1;
    for (int i = 1; i <= kN; ++i) WORKMAT(kBase + i, 1) = 0.0;
    MODELDIMS.NZEFF = 6;
    zevro::SERIESID.NINITSAVE = 1;
    zevro::SERIESID.NPREDSAVE = 2;
    zevro::REGMAT(3, 2) = 0.5;
    zevro::REGMAT(8, 2) = -1.0;
    common::units().open_file(7, "LISTING.TXT", false);
    EXPECT_EQ(refusal(),
              "OBSERVATION NUMBER 3 CANNOT BE INTERPOLATED WITHOUT DEPENDENCE ON THE FREE PARAMETER(S)");
    common::units().close(7);
    const std::vector<std::string> want = {
        " REGRESSION VARIABLE NUMBER  1  IS A FREE PARAMETER ",
        " MATRIX IN ECHELON FORM IS ",
        "  OBSERVATION NUMBER  3",
        "  CANNOT BE INTERPOLATED ",
        "  WITHOUT DEPENDENCE ON  ",
        "  THE FREE PARAMETER(S)  ",
        "  OBSERVATION NUMBER  8",
        "  CANNOT BE PREDICTED ",
        "  WITHOUT DEPENDENCE ON  ",
        "  THE FREE PARAMETER(S)  ",
    };
    EXPECT_EQ(lines_of(dir_.read("LISTING.TXT")), want);

    // Without initial missing observations no observation is named, and the
    // series is refused all the same.
    zevro::SERIESID.NINITSAVE = 0;
    common::units().open_file(7, "LISTING0.TXT", false);
    EXPECT_EQ(refusal(), "THE CONCENTRATED REGRESSION SYSTEM IS SINGULAR");
    common::units().close(7);
    EXPECT_TRUE(lines_of(dir_.read("LISTING0.TXT")).empty());
}

}  // namespace
