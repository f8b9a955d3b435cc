// Forecasts of the ARIMA model. References: R's predict() on
// arima(log(AirPassengers), c(0,1,1), c(0,1,1), fixed = c(-0.4018268,
// -0.5569466), transform.pars = FALSE) for the twelve forecasts of 1961 (a
// numpy recursion agrees within 4e-7), and the psi weights of
// (1 - 0.4018268B)(1 - 0.5569466B^12) / ((1-B)(1-B^12)) from numpy.
#include "nerfa/model/forecasts.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <utility>
#include <string>
#include <vector>

#include "common/record.hpp"
#include "nerfa/model/objective.hpp"
#include "tests/nerfa/model/model_fixture.hpp"
#include "tests/nerfa/support/nerfa_capture.hpp"

namespace nerfa {
namespace {

const double kForecasts1961[12] = {6.110186, 6.053775, 6.171715, 6.199300, 6.232556, 6.368779,
                                   6.507294, 6.502906, 6.324698, 6.209008, 6.063487, 6.168025};
const double kSqrtSumPsi2[12] = {1, 1.1652516, 1.3098177, 1.4399422, 1.5592449, 1.6700467,
                                 1.7739411, 1.8720786, 1.9653217, 2.0543370, 2.1396523, 2.2216937};

// The airline model with its residuals (exact objective over the scale
// factor), the series in logs and the call's other arguments.
struct Airline {
    common::Vec<double, 700> z, res;
    common::Vec<double, 60> phid, fw;
    int np = 0, nz = 144, nres = 144;
    double va = 0.0013, cnst = 0.0;
    int fh = 8;
    Airline() {
        nerfa_test::set_model(0, 0, 1, 1);
        MODELSPEC.INIT = 2;
        MODELSPEC.TH(1) = 0.4018268;
        MODELSPEC.BTH(1) = 0.5569466;
        common::Vec<double, kMaxResiduals> a;
        common::Vec<double, 10> x;
        double f = 0.0;
        CALCFX(2, x, f, 144, a);
        for (int t = 1; t <= 144; ++t) res(t) = a(t) / MODELSPEC.FACT;
        const std::vector<double> x0 = nerfa_test::airline_series();
        for (int t = 1; t <= 144; ++t) z(t) = std::log(x0[t - 1]);
    }
    void call(int& nf, int mode, int lam = 0, int out = 1, int ext = 0, int noadmiss = 1, int imean = 0,
              double mu = 0.0) {
        FCAST(MODELSPEC.ARF, MODELSPEC.MAF, phid, np, z, nz, mu, res, nres, nf, mode, va, lam, 1, 1, imean, cnst, fh,
              out, ext, fw, noadmiss);
    }
};

std::string row(double a, double b, double c) {
    common::Record r;
    r.X(1).F(27, 6, a).F(27, 6, b).F(27, 6, c);
    return r.str();
}

TEST(NerfaForecasts, PsiWeightsOfTheAirlineModel) {
    Airline m;
    int nf = 12;
    m.call(nf, -1);
    EXPECT_EQ(m.np, 13);
    EXPECT_EQ(m.phid(1), 1.0);
    EXPECT_EQ(m.phid(12), 1.0);
    EXPECT_EQ(m.phid(13), -1.0);
    common::Vec<double, 30> psi;
    RATF(MODELSPEC.MAF, 13, m.phid, 13, psi, 14, 1);
    EXPECT_EQ(psi(1), 1.0);
    for (int k = 2; k <= 12; ++k) EXPECT_NEAR(psi(k), 0.5981732, 1e-15);
    EXPECT_NEAR(psi(13), 1.0412266, 1e-7);
    EXPECT_NEAR(psi(14), 0.8631959, 1e-7);
}

TEST(NerfaForecasts, AutomaticHorizonAndForecastErrors) {
    Airline m;
    FCSTSE.fill(-1.0);
    int nf = -1;
    m.call(nf, -1);
    EXPECT_EQ(nf, 26);   // max(13 + 13, 24)
    EXPECT_EQ(m.fh, 24);  // 26 > FH 8: FH becomes 2 MQ
    for (int k = 1; k <= 12; ++k) {
        EXPECT_NEAR(m.z(144 + k), kForecasts1961[k - 1], 1e-6) << k;
        EXPECT_NEAR(FCSTSE(k), std::sqrt(m.va) * kSqrtSumPsi2[k - 1], 1e-7 * std::sqrt(m.va)) << k;
        EXPECT_EQ(m.res(144 + k), 0.0);
    }
    EXPECT_EQ(FCSTSE(25), -1.0);  // elements 1 .. max(2 MQ, FH) = 24 only
    // The extension from the observations alone equals the forecasts.
    for (int k = 1; k <= 26; ++k) EXPECT_NEAR(m.fw(k), m.z(144 + k), 1e-13);

    // NOADMISS 2 (an approximated model) leaves FCSTSE as it was.
    Airline n;
    n.va = 4.0;
    int nf2 = -1;
    n.call(nf2, -1, 0, 1, 0, 2);
    EXPECT_NEAR(FCSTSE(1), std::sqrt(m.va), 1e-15);

    // Backcasts: mode -2 takes PHID, np and the horizon as they stand; with
    // zero residuals the recursion is z(t) = z(t-1) + z(t-12) - z(t-13).
    for (int t = 1; t <= 144; ++t) n.res(t) = 0.0;
    for (int t = 1; t <= 72; ++t) std::swap(n.z(t), n.z(145 - t));  // the series reversed in time
    int nf3 = 20;
    n.fh = 8;
    n.call(nf3, -2, 0, 1, -300);
    EXPECT_EQ(nf3, 20);
    EXPECT_EQ(n.fh, 8);
    for (int k = 1; k <= 20; ++k)
        EXPECT_NEAR(n.z(144 + k), n.z(143 + k) + n.z(132 + k) - n.z(131 + k), 1e-13) << k;
}

TEST(NerfaForecasts, KeyLMinusTwoForecastsTheSeriesAsTheAutomaticHorizonDoes) {
    // L = -2 (a decomposition without backcasts) reaches the forecast call
    // as its mode. That call is not the backcast call (its extension switch
    // is BIAS, not -300): it builds PHID and forecasts over the automatic
    // horizon, the forecasts of R's predict() above, whatever an earlier call
    // left in PHID and np.
    Airline m;
    m.np = 3;
    m.phid.fill(0.5);
    int nf = -2;
    m.call(nf, -2, 0, 1, 1);
    EXPECT_EQ(m.np, 13);
    EXPECT_EQ(nf, 26);
    EXPECT_EQ(m.fh, 24);
    for (int k = 1; k <= 12; ++k) EXPECT_NEAR(m.z(144 + k), kForecasts1961[k - 1], 1e-6) << k;
    for (int k = 1; k <= 26; ++k) EXPECT_NEAR(m.fw(k), m.z(144 + k), 1e-13);
}

TEST(NerfaForecasts, TableInLogsAndLevels) {
    nerfa_test::Capture cap;
    Airline m;
    int nf = 12;
    m.call(nf, 12);
    EXPECT_EQ(nf, 12);
    const auto lines = cap.listing();
    ASSERT_EQ(lines.size(), 3u + 3u + 24u + 1u + 3u + 24u);
    EXPECT_EQ(lines[0], "");
    EXPECT_EQ(lines[1], "");
    EXPECT_EQ(lines[2], std::string(37, ' ') + " FORECAST OF TRANSFORMED SERIES");
    EXPECT_EQ(lines[5], " " + std::string(16, ' ') + "LOWER LIMIT" + std::string(19, ' ') + "FORECAST" +
                            std::string(16, ' ') + "UPPER LIMIT");
    const double h1 = 1.9600000381469727 * std::sqrt(m.va);
    EXPECT_EQ(lines[6], "");
    EXPECT_EQ(lines[7], row(m.z(145) - h1, m.z(145), m.z(145) + h1));
    const int levels = 6 + 24;
    EXPECT_EQ(lines[levels], "1" + std::string(37, ' ') + "FORECAST OF ACTUAL SERIES");
    EXPECT_EQ(lines[levels + 5], row(std::exp(m.z(145) - h1), std::exp(m.z(145)), std::exp(m.z(145) + h1)));
    const double h12 = 1.9600000381469727 * std::sqrt(m.va) * kSqrtSumPsi2[11];
    // The last row: the limits of twelve steps (reference psi sums to 7 digits).
    const std::string& last = lines.back();
    EXPECT_NEAR(std::stod(last.substr(1, 27)), std::exp(m.z(156) - h12), 2e-5);
    EXPECT_EQ(last.substr(28, 27), common::fmt_F(27, 6, std::exp(m.z(156))));
    EXPECT_NEAR(std::stod(last.substr(55, 27)), std::exp(m.z(156) + h12), 2e-5);
}

TEST(NerfaForecasts, ValuesBeyondTheirFieldOrTheLargestDoubleAreTooLarge) {
    // The log series raised by a constant, which the differences of the
    // airline model take out: the forecasts in logs rise by it too. At +41
    // the levels are near exp(47) = 2.6e20, beyond the 20 integer places of
    // F27.6 (1e20 and above); at +710 their exponential is beyond the largest
    // double (exp(709.78)). The table of the transformed series fits; the
    // table of the actual series is all TOO LARGE with one note under it.
    // With LAM 1 the same holds for forecasts of 1e21 in levels.
    const std::string field = std::string(18, ' ') + "TOO LARGE";  // A27, right-justified
    const std::string too_large = " " + field + field + field;
    const std::string note = "  TOO LARGE: THE FORECAST IN LEVELS IS BEYOND ITS FIELD OR THE LARGEST NUMBER";
    struct Case {
        double shift, scale;
        int lam;
    };
    for (const Case c : {Case{41.0, 1.0, 0}, Case{710.0, 1.0, 0}, Case{0.0, 1e20, 1}}) {
        SCOPED_TRACE(c.shift);
        nerfa_test::Capture cap;
        Airline m;
        for (int t = 1; t <= 144; ++t) m.z(t) = m.z(t) * c.scale + c.shift;
        for (int t = 1; t <= 144; ++t) m.res(t) *= c.scale;
        int nf = 12;
        m.call(nf, 12, c.lam);
        const auto lines = cap.listing();
        // The title of the table of the actual series, then two blank
        // records, the heading, and a blank record before each row.
        const std::size_t first_levels_row = (c.lam == 0 ? 6 + 24 : 0) + 5;
        ASSERT_EQ(lines.size(), first_levels_row + 23u + 2u);
        if (c.lam == 0) {
            const double h1 = 1.9600000381469727 * std::sqrt(m.va);
            EXPECT_EQ(lines[7], row(m.z(145) - h1, m.z(145), m.z(145) + h1));
            EXPECT_EQ(std::count(lines.begin(), lines.begin() + 30, note), 0);
        }
        for (std::size_t k = 0; k < 12; ++k) {
            EXPECT_EQ(lines[first_levels_row + 2 * k - 1], "");
            EXPECT_EQ(lines[first_levels_row + 2 * k], too_large) << k + 1;
        }
        EXPECT_EQ(lines[lines.size() - 2], "");
        EXPECT_EQ(lines.back(), note);
    }
}

TEST(NerfaForecasts, LongTablesAreCutAt45) {
    nerfa_test::Capture cap;
    Airline m;
    m.z(145 + 45) = 123.0;  // the place after the 45th forecast stays untouched
    int nf = 50;
    m.call(nf, 50, 1);
    EXPECT_EQ(nf, 45);
    EXPECT_EQ(m.z(190), 123.0);
    EXPECT_NEAR(m.fw(1), m.z(145), 1e-13);  // the extension also in levels
    const auto lines = cap.listing();
    ASSERT_EQ(lines.size(), 1u + 3u + 3u + 90u);  // one table in levels (LAM 1)
    EXPECT_EQ(lines[0], "1" + std::string(37, ' ') + "FORECAST OF ACTUAL SERIES");
    EXPECT_EQ(lines[1], "  MAXIMUM ALLOWED VALUE FOR L IS 45");
    EXPECT_EQ(lines[2], "  L CHANGED TO 45");
    EXPECT_EQ(lines[3], "");

    // Internal OUT 2: only the three lines of the cut.
    nerfa_test::Capture quiet;
    Airline q;
    int nf2 = 50;
    q.call(nf2, 50, 0, 2);
    EXPECT_EQ(quiet.listing(), (std::vector<std::string>{"  MAXIMUM ALLOWED VALUE FOR L IS 45", "  L CHANGED TO 45", ""}));
}

TEST(NerfaForecasts, ConstantOfTheForecastEquation) {
    Airline m;
    int nf = -1;
    m.call(nf, -1, 0, 1, 0, 1, 0, 0.05);
    EXPECT_EQ(m.cnst, 0.0);  // IMEAN 0
    m.call(nf, -1, 0, 1, 0, 1, 1, 0.05);
    EXPECT_EQ(m.cnst, 0.05);  // PF 0: the mean itself
    SERIESINFO.ARDEG = 2;
    MODELSPEC.ARF(1) = 0.3;
    MODELSPEC.ARF(2) = 0.2;
    m.call(nf, -1, 0, 1, 0, 1, 1, 0.05);
    EXPECT_DOUBLE_EQ(m.cnst, 0.05 * 0.5);
    EXPECT_EQ(m.np, 15);
}

}  // namespace
}  // namespace nerfa
