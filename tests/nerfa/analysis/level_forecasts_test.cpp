// Forecasts of the components in levels. The level standard error of a
// forecast log 100 with standard error 0.1 is 25 (e^0.196 - e^-0.196) =
// 9.86286696 with c = f32(1.96) (hand, also numpy); the table values are
// closed forms of the inputs worked in the test.
#include "nerfa/analysis/level_forecasts.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "common/record.hpp"
#include "nerfa/blocks/error_analysis.hpp"
#include "nerfa/blocks/reset_blocks.hpp"
#include "nerfa/blocks/run.hpp"
#include "nerfa/model/forecasts.hpp"
#include "tests/nerfa/analysis/levels_fixture.hpp"
#include "tests/nerfa/support/nerfa_capture.hpp"

namespace nerfa {
namespace {

using Lines = std::vector<std::string>;

using Errors = nerfa_test::LevelErrors;

struct Levels {
    common::Vec<double, kMaxRows> x, T, S, P, A, xorig;
    explicit Levels(int n) {
        for (int t = 1; t <= n + 30; ++t) {
            x(t) = std::log(200.0 + t);
            T(t) = 150.0 + t;
            S(t) = 100.0 + (t % 4) - 1.5;
            P(t) = 100.5;
            A(t) = 100.0 * (200.0 + t) / S(t);
        }
    }
};

std::string row(int k, std::initializer_list<double> v) {
    // 2X, I4, 2X, G11.4, 2X, G11.4, 4X, G11.4, 4X, G11.4, 4X, G11.4, 5X, G11.4
    std::vector<common::FmtArg> items{k};
    for (double d : v) items.emplace_back(d);
    return common::format_records("(2X,I4,2X,G11.4,2X,G11.4,4X,G11.4,4X,G11.4,4X,G11.4,5X,G11.4)", items)[0];
}

class NerfaLevelForecasts : public ::testing::Test {
protected:
    void SetUp() override { reset_blocks(); }
};

TEST_F(NerfaLevelForecasts, LevelStandardErrorOfALogForecast) {
    EXPECT_NEAR(level_standard_error(std::log(100.0), 0.1), 9.86286696, 5e-9);
    EXPECT_EQ(level_standard_error(std::log(50.0), 0.0), 0.0);
}

TEST_F(NerfaLevelForecasts, TablesWithAndWithoutTheTransitoryColumns) {
    const int NZ = 40;
    Levels v(NZ);
    Errors e;
    const ComponentErrors se = e.view();
    nerfa_test::Capture cap;
    serrorl_with_errors(se, v.x, v.T, v.S, v.P, v.A, 3, 13, 1, 0, NZ, 4, -1, v.xorig, 0.02, 0, 3);
    const Lines l = cap.listing();
    ASSERT_GE(l.size(), 9u);
    EXPECT_EQ(l[3], "   FORECAST OF COMPONENTS (LEVELS)");
    EXPECT_EQ(l[4], "   -------------------------------");
    EXPECT_EQ(l[6], " PERIOD     SERIES                               TREND-CYCLE                  ADJUSTED");
    auto L = [](double m, double s) { return (std::exp(m + 1.9600000381469727 * s) - std::exp(m - 1.9600000381469727 * s)) / 4; };
    const int first = 10;
    for (int k = 1; k <= 3; ++k) {
        const int t = NZ + k;
        EXPECT_EQ(l[first + k - 1], row(k, {200.0 + t, L(std::log(200.0 + t), e.sx(k)), v.T(t),
                                            L(std::log(v.T(t)), e.seT(k + 25)), v.A(t),
                                            L(std::log(v.A(t)), e.seA(k + 25))}));
    }
    // The seasonal table without transitory columns: factor and 100 x its level S.E.
    const std::string srow = common::format_records(
        "(2X,I4,7X,G11.4,4X,G11.4)", {2, v.S(NZ + 2), 100.0 * L(std::log(v.S(NZ + 2) / 100), e.seS(27))})[0];
    EXPECT_EQ(l.back(), common::format_records("(2X,I4,7X,G11.4,4X,G11.4)",
                                               {3, v.S(NZ + 3), 100.0 * L(std::log(v.S(NZ + 3) / 100), e.seS(28))})[0]);
    EXPECT_EQ(l[l.size() - 2], srow);

    // A transitory component from the quotient alone: the two-column table.
    nerfa_test::Capture cap2;
    serrorl_with_errors(se, v.x, v.T, v.S, v.P, v.A, 3, 13, 1, 1, NZ, 4, -1, v.xorig, 0.02, 0, 1);
    const Lines m = cap2.listing();
    EXPECT_EQ(m.back(), common::format_records("(2X,I4,7X,G11.4,4X,G11.4,8X,G11.4,12X,G11.4)",
                                               {1, v.S(NZ + 1), 100.0 * L(std::log(v.S(NZ + 1) / 100), e.seS(26)),
                                                100.5, 100.0 * L(std::log(1.005), e.seP(26))})[0]);
}

TEST_F(NerfaLevelForecasts, AbsentComponentsShowZeroNotAnEarlierSeries) {
    const int NZ = 40;
    Levels v(NZ);
    Errors e;
    nerfa_test::Capture cap;
    serrorl_with_errors(e.view(), v.x, v.T, v.S, v.P, v.A, 3, 13, 1, 0, NZ, 4, -1, v.xorig, 0.02, 0, 2);
    nerfa_test::Capture cap2;
    // No trend-cycle, no seasonal, no transitory: their S.E. columns are 0.
    serrorl_with_errors(e.view(), v.x, v.T, v.S, v.P, v.A, 1, 1, 1, 0, NZ, 4, -1, v.xorig, 0.02, 0, 2);
    const Lines l = cap2.listing();
    const int t = NZ + 1;
    EXPECT_EQ(l[10], row(1, {200.0 + t, level_standard_error(std::log(200.0 + t), e.sx(1)), v.T(t), 0.0, v.A(t), 0.0}));
    EXPECT_EQ(l.back(), common::format_records("(2X,I4,7X,G11.4,4X,G11.4)", {2, v.S(NZ + 2), 0.0})[0]);
}

// A level forecast that is not positive (the annual correction of the levels
// can take a trend-cycle or a seasonal factor below 0 when the forecasts of
// the model drift) has no log: its level standard error, and after an
// approximation the corrected trend-cycle forecast too, are written as
// UNDEFINED with a note under the table; the other fields keep their values.
TEST_F(NerfaLevelForecasts, ForecastsThatAreNotPositiveHaveNoLevelStandardError) {
    const int NZ = 40;
    Levels v(NZ);
    Errors e;
    v.T(NZ + 2) = -50.0;
    v.S(NZ + 1) = -3.0;
    auto L = [](double m, double s) { return (std::exp(m + 1.9600000381469727 * s) - std::exp(m - 1.9600000381469727 * s)) / 4; };
    auto field = [](double d) { return common::format_records("(G11.4)", {d})[0]; };
    const std::string U = "  UNDEFINED";
    const std::string note = "  UNDEFINED: THE FORECAST IN LEVELS IS NOT POSITIVE";
    struct Case {
        const char* what;
        int approx;
    };
    for (const Case c : {Case{"plain", 0}, Case{"after an approximation", 1}}) {
        SCOPED_TRACE(c.what);
        reset_blocks();
        OUTCTL.APPROXFLAG = c.approx;
        OUTCTL.VABEFORE = 0.02;
        for (int k = 1; k <= 50; ++k) {
            APPROXSAVE.SAVEDFC(k) = std::log(300.0 + k);
            FCSTSE(k) = 0.04;
            FCSTCORR(k) = 1.0;
        }
        nerfa_test::Capture cap;
        serrorl_with_errors(e.view(), v.x, v.T, v.S, v.P, v.A, 3, 13, 1, 0, NZ, 4, -1, v.xorig, 0.02, 0, 3);
        const Lines l = cap.listing();
        ASSERT_GE(l.size(), 14u);
        const int t = NZ + 2;
        const std::string series = c.approx == 1 ? field(300.0 + 2) + "  " + field(L(std::log(302.0), 0.04))
                                                 : field(200.0 + t) + "  " + field(L(std::log(200.0 + t), e.sx(2)));
        const std::string trend = c.approx == 1 ? U + "    " + U : field(-50.0) + "    " + U;
        const std::string adjusted = c.approx == 1 ? field(100.0 * 302.0 / v.S(t)) : field(v.A(t));
        EXPECT_EQ(l[11], "     2  " + series + "    " + trend + "    " + adjusted + "     " +
                             field(L(std::log(v.A(t)), e.seA(27))));
        EXPECT_EQ(l[13], "");
        EXPECT_EQ(l[14], note);
        // The seasonal factor below 0 in period 1.
        const std::string srow = common::format_records("(2X,I4,7X,G11.4,4X,A11)", {1, -3.0, U})[0];
        const auto at = std::find(l.begin() + 15, l.end(), srow);
        ASSERT_NE(at, l.end());
        EXPECT_EQ(*(at + 3), "");  // after the rows of periods 2 and 3, a blank line and the note
        EXPECT_EQ(*(at + 4), note);
        EXPECT_EQ(std::count(l.begin(), l.end(), note), 2);
        for (const std::string& line : l) EXPECT_EQ(line.find("NaN"), std::string::npos) << line;
    }
}

// A forecast in logs above log(DBL_MAX) = 709.78 (a degenerate model whose
// forecasts explode) has no level: its level and its level standard error
// are written TOO LARGE with their own note, not UNDEFINED for a value that
// is not positive, and nothing holds Infinity. exp(709.78) overflows
// (IEEE double, hand check: DBL_MAX = 1.797e308, log = 709.7827).
TEST_F(NerfaLevelForecasts, ForecastsBeyondTheLargestDoubleAreTooLarge) {
    const int NZ = 40;
    Levels v(NZ);
    Errors e;
    v.x(NZ + 2) = 800.0;
    EXPECT_TRUE(std::isinf(level_standard_error(800.0, 0.1)));
    EXPECT_TRUE(std::isnan(level_standard_error(std::log(-1.0), 0.1)));
    nerfa_test::Capture cap;
    serrorl_with_errors(e.view(), v.x, v.T, v.S, v.P, v.A, 3, 13, 1, 0, NZ, 4, -1, v.xorig, 0.02, 0, 3);
    const Lines l = cap.listing();
    ASSERT_GE(l.size(), 15u);
    const int t = NZ + 2;
    // The series and its standard error; the trend-cycle 150 + 42 keeps its field.
    EXPECT_EQ(l[11].substr(0, 47), "     2    TOO LARGE    TOO LARGE    " + common::format_records("(G11.4)", {v.T(t)})[0]);
    EXPECT_EQ(l[14], "  TOO LARGE: THE FORECAST IN LEVELS IS BEYOND THE LARGEST NUMBER");
    for (const std::string& line : l) {
        EXPECT_EQ(line.find("Infinity"), std::string::npos) << line;
        EXPECT_EQ(line.find("UNDEFINED"), std::string::npos) << line;
    }
}

TEST_F(NerfaLevelForecasts, AfterAnApproximation) {
    const int NZ = 40, H = 8;
    Levels v(NZ);
    Errors e;
    OUTCTL.APPROXFLAG = 1;
    OUTCTL.VABEFORE = 0.03;
    for (int k = 1; k <= 50; ++k) {
        APPROXSAVE.SAVEDFC(k) = std::log(300.0 + k);
        FCSTSE(k) = 0.04 + 0.001 * k;
        FCSTCORR(k) = 1.0 + 0.001 * k;
    }
    nerfa_test::Capture cap;
    serrorl_with_errors(e.view(), v.x, v.T, v.S, v.P, v.A, 3, 13, 1, 0, NZ, 4, -1, v.xorig, 0.02, 0, H);
    const Lines l = cap.listing();
    for (int k = 1; k <= 50; ++k) {
        const double before = 0.04 + 0.001 * k;
        if (k <= H)
            EXPECT_DOUBLE_EQ(FCSTSE(k), level_standard_error(std::log(300.0 + k), before)) << k;
        else
            EXPECT_EQ(FCSTSE(k), before) << k;
    }
    const int t = NZ + 2;
    EXPECT_EQ(l[11], row(2, {302.0, FCSTSE(2), std::exp(1.002 * std::log(v.T(t))),
                             1.5 * level_standard_error(std::log(v.T(t)), e.seT(27)), 100.0 * 302.0 / v.S(t),
                             level_standard_error(std::log(v.A(t)), e.seA(27))}));
    const Lines note(l.end() - 5, l.end());
    EXPECT_EQ(note, (Lines{"", "        THE APPROXIMATION WILL LIKELY INDUCE", "        NOZERO IRREGULAR FORECASTS,",
                           "        AND HENCE THE FORECAST OF THE ADJUSTED",
                           "        SERIES WILL NOT BE THAT OF THE TREND-CYCLE"}));
}

TEST_F(NerfaLevelForecasts, NoRowsForAnEmptyHorizon) {
    Levels v(40);
    Errors e;
    OUTCTL.APPROXFLAG = 1;
    nerfa_test::Capture cap;
    serrorl_with_errors(e.view(), v.x, v.T, v.S, v.P, v.A, 3, 13, 2, 0, 40, 4, -1, v.xorig, 0.02, 0, 0);
    const Lines l = cap.listing();
    EXPECT_EQ(l.back(), "");
    EXPECT_EQ(l[l.size() - 2], "                              OF THE COMPONENT MAY BE UNRELIABLE");
    int rows = 0;
    for (const auto& s : l)
        if (s.rfind("     1", 0) == 0) ++rows;
    EXPECT_EQ(rows, 0);
}

TEST_F(NerfaLevelForecasts, SerrorlReadsTheErrorsOfCompse) {
    Levels v(40);
    Errors e;
    for (int k = -24; k <= 24; ++k) {
        COMPSE.seT(k) = e.seT(k + 25);
        COMPSE.seA(k) = e.seA(k + 25);
        COMPSE.seS(k) = e.seS(k + 25);
        COMPSE.seP(k) = e.seP(k + 25);
    }
    for (int i = 1; i <= 24; ++i) COMPSE.sx(i) = e.sx(i);
    nerfa_test::Capture a;
    serrorl_with_errors(e.view(), v.x, v.T, v.S, v.P, v.A, 3, 13, 2, 0, 40, 4, -1, v.xorig, 0.02, 0, 5);
    nerfa_test::Capture b;
    SERRORL(v.x, v.T, v.S, v.P, v.A, 3, 13, 2, 0, 40, 4, -1, v.xorig, 0.02, 0, 5);
    const Lines la = a.listing(), lb = b.listing();
    EXPECT_EQ(la, lb);
    EXPECT_GT(la.size(), 15u);
}

}  // namespace
}  // namespace nerfa
