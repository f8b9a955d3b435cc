// The spiral search. References: the minimum of the dense exact likelihood of
// the log airline series (scipy Nelder-Mead: TH 0.40182313, BTH 0.55693651,
// F 0.182957028681; R arima ML: ma1 -0.40182678, sma1 -0.55694664) and its
// forward-difference statistics (numpy: SE 0.07710, 0.07454, correlation
// -0.0489); ordinary least squares by hand for a linear objective.
#include "nerfa/model/search.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "nerfa/files/run_stop.hpp"
#include "nerfa/model/objective.hpp"
#include "tests/nerfa/model/model_fixture.hpp"
#include "tests/nerfa/support/nerfa_capture.hpp"
#include "tests/support/temp_folder.hpp"

namespace nerfa {
namespace {

using V10 = common::Vec<double, 10>;

struct Args {
    V10 x, bl, bu, xtol, se;
    common::Vec<int, 10> ifix;
    common::Mat<double, 10, 10> corr;
    common::Vec<double, kMaxResiduals> a;
    double f = -1.0;
    int nfix = 0;
    explicit Args(double xl = 0.9900000095367432) {
        bl.fill(-xl);
        bu.fill(xl);
    }
};

int run(Objective fn, int nx, Args& g, int na, int maxit = 20, int nar = 0, int out = 1) {
    return search_objective(fn, nx, g.x, g.bl, g.bu, 0.001, g.ifix, g.xtol, na, g.a, g.f, maxit, 10 * maxit, 0, g.se,
                            g.corr, g.nfix, nar, 1.0, out);
}

TEST(NerfaSearch, AirlineModelReachesTheLikelihoodMinimum) {
    nerfa_test::Capture cap;
    nerfa_test::set_model(0, 0, 1, 1);
    Args g;
    g.x(1) = 0.1;
    g.x(2) = 0.1;
    ASSERT_EQ(SEARCH(2, g.x, g.bl, g.bu, 0.001, g.ifix, g.xtol, 144, g.a, g.f, 20, 200, 0, g.se, g.corr, g.nfix, 0,
                     1.0, 1),
              0);
    const double xtol = 2 * 0.001 * 0.9900000095367432;
    EXPECT_NEAR(g.x(1), 0.40182313, 3e-3);  // the step test stops within about XTOL
    EXPECT_NEAR(g.x(2), 0.55693651, 3e-3);
    EXPECT_NEAR(g.f, 0.182957028681, 1e-5 * 0.182957028681);
    EXPECT_EQ(g.nfix, 0);
    EXPECT_NEAR(g.xtol(1), xtol, 1e-18);
    EXPECT_NEAR(g.se(1), 0.07710, 0.03 * 0.07710);
    EXPECT_NEAR(g.se(2), 0.07454, 0.03 * 0.07454);
    EXPECT_NEAR(g.corr(2, 1), -0.0489, 0.01);
    EXPECT_EQ(g.corr(1, 2), g.corr(2, 1));
    EXPECT_EQ(g.corr(1, 1), 1.0);

    const auto lines = cap.listing();
    ASSERT_GE(lines.size(), 6u);
    // The report: convergence line, the point, the fixed list with 0.
    int at = -1;
    for (std::size_t i = 0; i < lines.size(); ++i)
        if (lines[i].rfind("  CONVERGED AFTER ", 0) == 0) at = static_cast<int>(i);
    ASSERT_GE(at, 1);
    EXPECT_EQ(lines[at - 1], "");
    EXPECT_EQ(lines[at].substr(20, 16), " ITERATIONS AND ");
    EXPECT_EQ(lines[at].size(), 1u + 17 + 2 + 16 + 3 + 23 + 17);
    EXPECT_EQ(lines[at + 1].size(), 40u);  // two values in E20.6
    EXPECT_EQ(lines[at + 2], "");
    EXPECT_EQ(lines[at + 3], " PARAMETERS FIXED ");
    EXPECT_EQ(lines[at + 4], "     0");
}

TEST(NerfaSearch, AirlineModelFromTheStartingValues) {
    // STAVAL's values for the series: TH 0.39407002, BTH 0.68929345 (numpy).
    nerfa_test::Capture cap;
    nerfa_test::set_model(0, 0, 1, 1);
    Args g;
    g.x(1) = 0.39407002;
    g.x(2) = 0.68929345;
    ASSERT_EQ(run(CALCFX, 2, g, 144), 0);
    EXPECT_NEAR(g.x(1), 0.40182313, 3e-3);
    EXPECT_NEAR(g.x(2), 0.55693651, 3e-3);
    EXPECT_NEAR(g.f, 0.182957028681, 1e-5 * 0.182957028681);
}

TEST(NerfaSearch, MoreResidualsThanObservations) {
    // 650 values and an MA part of degree 27: NA = 677 residuals, beyond the
    // observations; every row of the Jacobian must have its place.
    std::vector<double> w;
    unsigned s = 7;
    for (int t = 0; t < 650; ++t) {
        s = s * 1103515245u + 12345u;
        w.push_back(((s >> 8) & 0xffff) / 65536.0 - 0.5);
    }
    nerfa_test::Capture cap;
    nerfa_test::set_model(0, 0, 3, 2, 12, w);
    Args g;
    g.x(1) = 0.1;
    g.x(4) = 0.1;
    EXPECT_EQ(run(CALCFX, 5, g, 677, 3), 0);
    EXPECT_GT(g.se(1), 0.0);
    EXPECT_LT(g.se(1), 100.0);
}

TEST(NerfaSearch, IterationLimitReport) {
    nerfa_test::Capture cap;
    nerfa_test::set_model(0, 0, 1, 1);
    Args g;
    g.x(1) = 0.1;
    g.x(2) = 0.1;
    run(CALCFX, 2, g, 144, 2);
    const auto lines = cap.listing();
    ASSERT_GE(lines.size(), 3u);
    EXPECT_EQ(lines[0], "");
    EXPECT_EQ(lines[1], "    2 ITERATIONS COMPLETED ");
    EXPECT_EQ(lines[2].substr(6, 27), " FUNCTION VALUES       F = ");
}

TEST(NerfaSearch, StartOutOfRangeChangesNothing) {
    nerfa_test::Capture cap;
    nerfa_test::set_model(0, 0, 1, 1);
    Args g;
    g.x(1) = 0.2;
    g.x(2) = 1.5;
    SERIESINFO.NFUNC = 7;
    EXPECT_EQ(run(CALCFX, 2, g, 144), 1);
    EXPECT_EQ(g.x(2), 1.5);
    EXPECT_EQ(g.f, -1.0);
    EXPECT_EQ(SERIESINFO.NFUNC, 7);
    EXPECT_EQ(cap.listing(), (std::vector<std::string>{"", "  STARTING VALUES OUT OF RANGE OR BOUNDS IN THE WRONG ORDER"}));

    // Bounds in the wrong order; a fixed parameter is not tested.
    Args h;
    h.bl(1) = 0.5;
    h.bu(1) = -0.5;
    EXPECT_EQ(run(CALCFX, 2, h, 144), 1);
    Args k;
    k.x(1) = 0.995;
    k.ifix(1) = 1;
    k.x(2) = 0.5;
    EXPECT_EQ(run(CALCFX, 2, k, 144, 3), 0);
}

// Linear residuals a(t) = y(t) - x1 u(t) - x2 v(t) - x3 z(t), with the data below.
struct LinearData {
    std::vector<double> y, u, v, z;
    int n = 0;
} L;

int linear(int nx, common::VecRef<const double> x, double& f, int na, common::VecRef<double> a) {
    f = 0.0;
    for (int t = 1; t <= na; ++t) {
        a(t) = L.y[t - 1] - x(1) * L.u[t - 1] - (nx >= 2 ? x(2) * L.v[t - 1] : 0.0) -
               (nx >= 3 ? x(3) * L.z[t - 1] : 0.0);
        f += a(t) * a(t);
    }
    return 0;
}

void make_linear(int n, double slope = 0.2) {
    L = LinearData{};
    L.n = n;
    for (int t = 1; t <= n; ++t) {
        const double s = t / static_cast<double>(n);
        L.u.push_back(1.0);
        L.v.push_back(s - 0.5);
        L.z.push_back(0.0);  // a regressor without effect
        L.y.push_back(0.3 + slope * (s - 0.5) + 0.05 * std::sin(7.0 * t));
    }
}

TEST(NerfaSearch, LinearLeastSquaresGivesTheOrdinaryEstimatesAndErrors) {
    nerfa_test::Capture cap;
    reset_blocks();
    make_linear(40);
    Args g;
    ASSERT_EQ(run(linear, 2, g, 40), 0);
    // Normal equations by hand: [n, sum v; sum v, sum v^2] b = [sum y; sum v y].
    double suu = 0, suv = 0, svv = 0, suy = 0, svy = 0;
    for (int t = 0; t < 40; ++t) {
        suu += 1;
        suv += L.v[t];
        svv += L.v[t] * L.v[t];
        suy += L.y[t];
        svy += L.v[t] * L.y[t];
    }
    const double det = suu * svv - suv * suv;
    const double b1 = (svv * suy - suv * svy) / det, b2 = (suu * svy - suv * suy) / det;
    EXPECT_NEAR(g.x(1), b1, 1e-9);
    EXPECT_NEAR(g.x(2), b2, 1e-9);
    double rss = 0;
    for (int t = 0; t < 40; ++t) rss += std::pow(L.y[t] - b1 - b2 * L.v[t], 2);
    EXPECT_NEAR(g.f, rss, 1e-14);
    const double s2 = rss / 38;
    EXPECT_NEAR(g.se(1), std::sqrt(s2 * svv / det), 1e-9);
    EXPECT_NEAR(g.se(2), std::sqrt(s2 * suu / det), 1e-9);
    EXPECT_NEAR(g.corr(2, 1), -suv / std::sqrt(svv * suu), 1e-9);
    for (int i = 3; i <= 10; ++i) EXPECT_EQ(g.se(i), 0.0);  // only NX positions written
}

TEST(NerfaSearch, LimitBeforeTheFirstIterationStillGivesStatistics) {
    // MAXIT 1: no iteration, so the matrix is formed at the start point; for
    // linear residuals it is the ordinary one, with sigma^2 from the start.
    nerfa_test::Capture cap;
    reset_blocks();
    make_linear(40);
    Args g;
    g.x(1) = 0.1;
    g.x(2) = 0.4;
    ASSERT_EQ(run(linear, 2, g, 40, 1), 0);
    EXPECT_EQ(g.x(1), 0.1);
    double suu = 0, suv = 0, svv = 0, f = 0;
    for (int t = 0; t < 40; ++t) {
        suu += 1;
        suv += L.v[t];
        svv += L.v[t] * L.v[t];
        f += std::pow(L.y[t] - 0.1 - 0.4 * L.v[t], 2);
    }
    EXPECT_NEAR(g.f, f, 1e-14);
    const double det = suu * svv - suv * suv;
    EXPECT_NEAR(g.se(1), std::sqrt(f / 38 * svv / det), 1e-9);
    EXPECT_NEAR(g.se(2), std::sqrt(f / 38 * suu / det), 1e-9);
    const auto lines = cap.listing();
    ASSERT_GE(lines.size(), 3u);
    EXPECT_EQ(lines[1], "    1 ITERATIONS COMPLETED ");
}

TEST(NerfaSearch, PinningNearABound) {
    nerfa_test::Capture cap;
    reset_blocks();
    make_linear(40, 1.0);  // the slope lies just beyond the bound, so pinning lowers F
    Args g;
    g.x(1) = 0.25;
    g.x(2) = 0.985;   // 99.75% of the way from BL to BU
    g.x(3) = -0.985;  // on the low side
    // Position 2 is AR (NAR 2): fixed at UR; position 3 is MA: at BL.
    ASSERT_EQ(run(linear, 3, g, 40, 20, 2, 1), 0);
    EXPECT_EQ(g.x(2), 1.0);
    EXPECT_EQ(g.x(3), -0.9900000095367432);
    EXPECT_EQ(g.ifix(2), 1);
    EXPECT_EQ(g.ifix(3), 1);
    EXPECT_EQ(g.nfix, 2);
    EXPECT_EQ(g.se(2), 100.0);
    EXPECT_EQ(g.corr(2, 1), 100.0);
    // One free parameter: its mean given v fixed at 1, by hand.
    double m = 0;
    for (int t = 0; t < 40; ++t) m += L.y[t] - 1.0 * L.v[t];
    EXPECT_NEAR(g.x(1), m / 40, 2 * 0.001 * 0.99);
    const auto lines = cap.listing();
    ASSERT_GE(lines.size(), 4u);
    EXPECT_EQ(lines[lines.size() - 3], " PARAMETERS FIXED ");
    EXPECT_EQ(lines[lines.size() - 2], "     2");
    EXPECT_EQ(lines[lines.size() - 1], "     3");

    // OUT 2: no fixed list, no convergence report; NFIX still counted.
    nerfa_test::Capture quiet;
    Args h;
    h.x(1) = 0.3;
    h.x(2) = 0.985;
    run(linear, 2, h, 40, 20, 2, 2);
    EXPECT_TRUE(quiet.listing().empty());
    EXPECT_EQ(h.nfix, 1);
}

TEST(NerfaSearch, EveryParameterFixedOrWithoutEffect) {
    nerfa_test::Capture cap;
    reset_blocks();
    make_linear(40);
    Args g;
    g.x(1) = 0.25;
    g.ifix(1) = 1;
    g.se(1) = 7.0;
    run(linear, 1, g, 40, 20, 0, 2);
    EXPECT_EQ(g.nfix, 1);
    EXPECT_EQ(g.se(1), 7.0);
    const auto lines = cap.listing();
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0], "");
    EXPECT_EQ(lines[1].substr(0, 37), "  ALL PARAMETERS AT LIMITS           ");
    EXPECT_EQ(lines[1].substr(37, 4), "F = ");
    EXPECT_EQ(lines[2].size(), 20u);

    // One free parameter without effect: the gradient exit, SE from m = 1e-6.
    Args h;
    h.x(1) = 0.25;
    h.ifix(1) = 1;
    h.x(2) = 0.0;
    h.x(3) = 0.1;
    h.ifix(2) = 1;
    run(linear, 3, h, 40, 20, 0, 1);
    EXPECT_EQ(h.x(3), 0.1);
    EXPECT_NEAR(h.se(3), std::sqrt(h.f / 39 / 1e-6), 1e-12);
}

// The series is given up, not the run: the listing of the series (not the
// scratch unit of a model trial that is running) holds the condition, the
// console one line with the series title, and control goes to the series loop.
TEST(NerfaSearch, DegenerateNormalMatrixGivesUpTheSeries) {
    test_support::TempFolder dir;
    reset_blocks();
    make_linear(40);
    RUNKEYS.TITLE = "LINEAR SERIES";
    common::units().open_file(unit::listing, "LISTING.NRF", false);
    common::units().open_file(unit::console, "CONSOLE.TXT", false);
    common::units().open_scratch(unit::trial_scratch);
    OUTCTL.LISTUNIT = unit::trial_scratch;
    Args g;
    g.x(1) = 0.1;
    g.x(2) = 0.1;
    g.x(3) = 0.1;  // z has no effect: a zero column of the Jacobian
    EXPECT_THROW(run(linear, 3, g, 40), AbandonSeries);
    EXPECT_EQ(OUTCTL.LISTUNIT, unit::listing);
    EXPECT_FALSE(common::units().is_open(unit::trial_scratch));
    EXPECT_EQ(APPROXSAVE.REENTRY, 1);
    common::units().close(unit::listing);
    common::units().close(unit::console);
    EXPECT_EQ(dir.read("LISTING.NRF"), "\n MODEL DEGENERATE - DET < 0\n");
    EXPECT_EQ(dir.read("CONSOLE.TXT"), "      MODEL DEGENERATE - DET < 0 - SERIES GIVEN UP : LINEAR SERIES\n");
}

TEST(NerfaSearch, FeasibleFraction) {
    V10 x, x0, bl, bu;
    common::Vec<int, 10> ifix;
    bl.fill(-1.0);
    bu.fill(1.0);
    x0(1) = 0.5;
    x(1) = 1.5;   // (1 - 0.5) / (1.5 - 0.5) = 0.5
    x0(2) = 0.0;
    x(2) = -4.0;  // (-1 - 0) / (-4 - 0) = 0.25
    double alpha = 0.0;
    FEASI(2, x, x0, ifix, bl, bu, alpha);
    EXPECT_EQ(alpha, 0.25);
    ifix(2) = 1;
    FEASI(2, x, x0, ifix, bl, bu, alpha);
    EXPECT_EQ(alpha, 0.5);
    x(1) = 0.9;
    FEASI(2, x, x0, ifix, bl, bu, alpha);
    EXPECT_EQ(alpha, 1.0);
}

}  // namespace
}  // namespace nerfa
