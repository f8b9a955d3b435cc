// The error analysis of a decomposition. Expected values come from
// tests/data/nerfa/errors_reference.py (numpy, a separate transcription of the
// formulas; the airline weights there by convolution of FFT Wiener-Kolmogorov
// filters with the model's psi-weights) and, for the airline model without a
// series, from the published reference figures of that model (final-error
// variances by integration, concurrent variances confirmed by a steady-state
// Kalman filter). Interval bounds: 100 exp(+-z s) by hand.
#include "nerfa/analysis/error_analysis.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <type_traits>
#include <vector>

#include "nerfa/blocks/error_analysis.hpp"
#include "nerfa/blocks/reset_blocks.hpp"
#include "nerfa/extraction/analysis_services.hpp"
#include "tests/nerfa/support/nerfa_capture.hpp"

namespace nerfa {
namespace {

using Lines = std::vector<std::string>;

// The "KEY v1 v2 ..." lines of errors_reference.txt.
const std::map<std::string, std::vector<double>>& reference() {
    static const auto ref = [] {
        std::map<std::string, std::vector<double>> m;
        std::ifstream f(std::string(NERFA_DATA_DIR) + "/errors_reference.txt");
        EXPECT_TRUE(f.good()) << "errors_reference.txt";
        std::string line;
        while (std::getline(f, line)) {
            if (line.empty() || line[0] == '#') continue;
            std::istringstream in(line);
            std::string key;
            in >> key;
            double v;
            while (in >> v) m[key].push_back(v);
        }
        return m;
    }();
    return ref;
}

const std::vector<double>& refv(const std::string& key) {
    static const std::vector<double> none;
    const auto it = reference().find(key);
    EXPECT_NE(it, reference().end()) << key;
    return it == reference().end() ? none : it->second;
}

void expect_near_rel(double got, double want, const std::string& what) {
    EXPECT_NEAR(got, want, 1e-12 * std::max(1.0, std::abs(want))) << what;
}

// The arguments of one SECOND call.
struct Call {
    common::Vec<double, kWeightCap> wt, wa, wp, ws, psix;
    common::Vec<double, 13> ft, fa, fp;
    common::Vec<double, 650> x;
    common::Vec<double, 625> trend, sa, trans, seas, irreg;
    common::Vec<double, 600> xlev;
    common::Vec<double, 60> fw, seasfc, trendfc;
    common::Vec<double, 650> uncorr;
    common::Text<kTitleLen> title = "TEST";
    int mq = 12, nz = 72, nfc = 0, lam = 0, nphic = 1, nphis = 12, fh = 8, noserie = 0, nannua = 0, out = 1;
    int bias = 0, iquot = 0;
    double sigma = 1.0;

    void run(SecondRoutine second = &SECOND) {
        second(mq, wt, wa, wp, ft, fa, fp, ws, psix, x, trend, sa, trans, seas, kFutureWeights, sigma, nz, nfc, lam,
               title, nphic, nphis, fh, noserie, irreg, xlev, nannua, 1, out, 0, 0, bias, fw, seasfc, trendfc, 0,
               uncorr, 0, 0.5, 0, iquot, 1990, 1, 0);
    }
    // Weights of the reference, held with NLAG future weights; the program
    // array holds 550, so the reference's element k goes to 550 - nlag + k.
    static void load(common::Vec<double, kWeightCap>& w, const std::vector<double>& v, int nlag) {
        w.fill(0.0);
        for (std::size_t k = 0; k < v.size(); ++k) w(kFutureWeights - nlag + 1 + static_cast<int>(k)) = v[k];
    }
    static void load(common::Vec<double, 13>& f, const std::vector<double>& v) {
        for (std::size_t k = 0; k < v.size() && k < 13; ++k) f(static_cast<int>(k) + 1) = v[k];
    }
};

class NerfaErrorAnalysis : public ::testing::Test {
protected:
    void SetUp() override { reset_blocks(); }
    nerfa_test::Capture capture;
};

bool has(const Lines& lines, const std::string& text) {
    return std::any_of(lines.begin(), lines.end(), [&](const std::string& l) { return l.find(text) != std::string::npos; });
}
int count(const Lines& lines, const std::string& text) {
    return static_cast<int>(
        std::count_if(lines.begin(), lines.end(), [&](const std::string& l) { return l.find(text) != std::string::npos; }));
}
// The numbers of the first line from line `from` on that starts with `head`.
std::vector<double> numbers(const Lines& lines, const std::string& head, std::size_t from = 0) {
    for (std::size_t i = from; i < lines.size(); ++i)
        if (lines[i].rfind(head, 0) == 0) {
            std::istringstream in(lines[i].substr(head.size()));
            std::vector<double> v;
            std::string tok;
            while (in >> tok) {
                try {
                    v.push_back(std::stod(tok));
                } catch (...) {
                }
            }
            return v;
        }
    ADD_FAILURE() << "no line " << head;
    return {};
}
std::size_t line_of(const Lines& lines, const std::string& text) {
    for (std::size_t i = 0; i < lines.size(); ++i)
        if (lines[i].find(text) != std::string::npos) return i;
    ADD_FAILURE() << "no line " << text;
    return lines.size();
}
// A printed value agrees with the reference in every printed digit: within
// half a unit of its last decimal (given as `unit`).
void expect_printed(double printed, double want, double unit, const std::string& what) {
    EXPECT_LE(std::abs(printed - want), 0.5 * unit + 1e-12) << what << ": " << printed << " vs " << want;
}

// ---------------------------------------------------------------- synthetic

struct SyntheticCase {
    const char* key;
    int mq, fh, lam, nannua;
    double sigma;
};

TEST_F(NerfaErrorAnalysis, WorkResultsAndCompseMatchTheTranscription) {
    const SyntheticCase cases[] = {
        {"M12", 12, 8, 0, 0, 0.7}, {"Q4", 4, 5, 1, 1, 1.3}, {"M6", 6, 0, 0, 2, 1.0}, {"Z12", 12, 3, 0, 0, 1.0}};
    constexpr int nlag = 40;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        const std::string k = c.key;
        Call call;
        call.mq = c.mq;
        call.fh = c.fh;
        call.lam = c.lam;
        call.nannua = c.nannua;
        call.sigma = c.sigma;
        // The reference holds nlag future weights; the program array 550, of
        // which the first 550 - nlag are 0: the sums are the same.
        Call::load(call.wt, refv(k + "_IN_WT"), nlag);
        Call::load(call.wa, refv(k + "_IN_WA"), nlag);
        Call::load(call.wp, refv(k + "_IN_WP"), nlag);
        Call::load(call.ws, refv(k + "_IN_WS"), nlag);
        Call::load(call.psix, refv(k + "_IN_WX"), nlag);
        Call::load(call.ft, refv(k + "_IN_FT"));
        Call::load(call.fa, refv(k + "_IN_FA"));
        Call::load(call.fp, refv(k + "_IN_FP"));
        call.run();
        const ErrorAnalysisWork& w = error_analysis_work();
        const char* names = "TAP";
        for (int ci = 0; ci < 3; ++ci) {
            const std::string n(1, names[ci]);
            for (int lag = 0; lag <= c.mq; ++lag) {
                expect_near_rel(w.R[ci][lag], refv(k + "_R" + n)[lag], "R" + n);
                expect_near_rel(w.G[ci][lag], refv(k + "_G" + n)[lag], "G" + n);
            }
            for (int p = 0; p <= 5; ++p) expect_near_rel(w.V[ci][p], refv(k + "_V" + n)[p], "V" + n);
        }
        for (int y = 1; y <= 5; ++y) {
            expect_near_rel(w.PRT(y), refv(k + "_PRT")[y - 1], "PRT");
            expect_near_rel(w.PRA(y), refv(k + "_PRA")[y - 1], "PRA");
        }
        for (int lag = 0; lag <= c.mq; ++lag) expect_near_rel(w.U[lag], refv(k + "_U")[lag], "U");
        expect_near_rel(w.D, refv(k + "_D")[0], "D");

        const int H = c.fh;
        struct Se {
            const PeriodSe& se;
            const PeriodSe& r;
            const char* n;
        } ses[] = {{COMPSE.seT, COMPSE.rT, "T"}, {COMPSE.seA, COMPSE.rA, "A"}, {COMPSE.seS, COMPSE.rS, "S"},
                   {COMPSE.seP, COMPSE.rP, "P"}};
        for (const auto& s : ses)
            for (int i = -H; i <= H; ++i) {
                expect_near_rel(s.se(i), refv(k + "_SE" + s.n)[i + H], std::string("se") + s.n);
                expect_near_rel(s.r(i), refv(k + "_REV" + s.n)[i + H], std::string("r") + s.n);
            }
        for (int h = 1; h <= H; ++h) expect_near_rel(COMPSE.sx(h), refv(k + "_SX")[h - 1], "sx");
        expect_near_rel(COMPSE.fS, refv(k + "_FS")[0], "fS");

        for (int ci = 0; ci < 2; ++ci) {
            const std::string n(1, names[ci]);
            for (int r = 0; r <= w.NP; ++r) expect_near_rel(w.E1[ci][r], refv(k + "_E1" + n)[r], "E1" + n);
            expect_near_rel(w.E1F[ci], refv(k + "_E1F" + n)[0], "E1F" + n);
            if (c.mq >= 6) {
                for (int r = 0; r <= w.NP; ++r) expect_near_rel(w.E3[ci][r], refv(k + "_E3" + n)[r], "E3" + n);
                expect_near_rel(w.E3F[ci], refv(k + "_E3F" + n)[0], "E3F" + n);
            }
            if (c.mq == 4 || c.mq == 12)
                for (int m = 1; m <= c.mq; ++m) {
                    expect_near_rel(w.EA[ci][m], refv(k + "_EA" + n)[m - 1], "EA" + n);
                    expect_near_rel(w.EF[ci][m], refv(k + "_EF" + n)[m - 1], "EF" + n);
                }
            expect_near_rel(w.ET[ci], refv(k + "_ET" + n)[0], "ET" + n);
            expect_near_rel(w.ETF[ci], refv(k + "_ETF" + n)[0], "ETF" + n);
        }
        expect_near_rel(w.Ex, refv(k + "_EX")[0], "Ex");
        EXPECT_EQ(w.NP, c.mq >= 6 ? c.mq : 2 * c.mq);
    }
}

// Without any future weight nothing is revised: the concurrent period-to-
// period error is the final one, while the centred 3-term mean still needs a
// forecast and stays above it.
TEST_F(NerfaErrorAnalysis, NoFutureWeightsMeanNoRevision) {
    Call call;
    call.fh = 3;
    Call::load(call.wt, refv("Z12_IN_WT"), 40);
    Call::load(call.wa, refv("Z12_IN_WA"), 40);
    Call::load(call.ws, refv("Z12_IN_WS"), 40);
    Call::load(call.psix, refv("Z12_IN_WX"), 40);
    Call::load(call.ft, refv("Z12_IN_FT"));
    Call::load(call.fa, refv("Z12_IN_FA"));
    call.run();
    const ErrorAnalysisWork& w = error_analysis_work();
    for (int c = 0; c < 2; ++c) {
        EXPECT_EQ(w.R[c][0], 0.0);
        EXPECT_DOUBLE_EQ(w.G[c][0], c == 0 ? call.ft(1) : call.fa(1));
        for (int n = 0; n <= w.NP; ++n) EXPECT_NEAR(w.E1[c][n], w.E1F[c], 1e-9);
        EXPECT_GT(w.E3[c][0], w.E3F[c]);
        EXPECT_NEAR(w.E3[c][1], w.E3F[c], 1e-9);
    }
    const Lines out = capture.listing();
    EXPECT_EQ(numbers(out, "   AFTER 1 YEAR"), (std::vector<double>{0.0, 0.0}));
}

// ---------------------------------------------------------------- airline

void load_airline(Call& call) {
    Call::load(call.wt, refv("AIR_IN_WT"), kFutureWeights);
    Call::load(call.wa, refv("AIR_IN_WA"), kFutureWeights);
    Call::load(call.ws, refv("AIR_IN_WS"), kFutureWeights);
    Call::load(call.psix, refv("AIR_IN_WX"), kFutureWeights);
    Call::load(call.ft, refv("AIR_IN_FT"));
    Call::load(call.fa, refv("AIR_IN_FA"));
}

TEST_F(NerfaErrorAnalysis, AirlineModelWithoutSeriesFullListing) {
    Call call;
    call.noserie = 1;
    load_airline(call);
    call.run();
    const Lines out = capture.listing();
    ASSERT_GE(out.size(), 3u);
    EXPECT_EQ(out[0], "");
    EXPECT_EQ(out[1], " THIRD PART:");
    EXPECT_EQ(out[2], " ERROR ANALYSIS");
    EXPECT_FALSE(has(out, "ESTIMATION ERROR VARIANCE"));

    // Final error and revision ACF, lags 1, 2, 12: T final, SA final, T revision, SA revision.
    struct Row {
        const char* head;
        double ft, fa, rt, ra;
    } rows[] = {{"       1", 0.735945, 0.268841, 0.612699, 0.381116},
                {"       2", 0.330218, 0.079006, 0.368649, 0.190867},
                {"      12", 0.131381, 0.716125, 0.137146, 0.612144}};
    const std::size_t t2 = line_of(out, "FINAL ESTIMATION ERROR");
    for (const auto& r : rows) {
        const auto v = numbers(out, r.head, t2);
        ASSERT_EQ(v.size(), 4u) << r.head;
        expect_printed(v[0], r.ft, 1e-3, "FT");
        expect_printed(v[1], r.fa, 1e-3, "FA");
        expect_printed(v[2], r.rt, 1e-3, "RT");
        expect_printed(v[3], r.ra, 1e-3, "RA");
    }
    const auto var = numbers(out, " VAR.(*)", t2);
    ASSERT_EQ(var.size(), 4u);
    expect_printed(var[0], 0.1194539, 1e-3, "FT(0)");
    expect_printed(var[1], 0.1002661, 1e-3, "FA(0)");
    expect_printed(var[2], 0.1499649, 1e-3, "RT(0)");
    expect_printed(var[3], 0.1033983, 1e-3, "RA(0)");

    const std::size_t t4 = line_of(out, "TOTAL ESTIMATION ERROR (CONCURRENT ESTIMATOR)");
    const auto g1 = numbers(out, "           1", t4);
    ASSERT_EQ(g1.size(), 2u);
    expect_printed(g1[0], 0.667343, 1e-3, "GT(1)");
    expect_printed(g1[1], 0.325842, 1e-3, "GA(1)");
    const auto gv = numbers(out, "       VAR.(*)", t4);
    ASSERT_EQ(gv.size(), 2u);
    expect_printed(gv[0], 0.2694188, 1e-3, "GT(0)");
    expect_printed(gv[1], 0.2036644, 1e-3, "GA(0)");
    EXPECT_EQ(count(out, "  (*) IN UNITS OF VAR(A)"), 2);

    // Revision variances after 0 .. 60 periods (G11.4: four significant digits).
    const double VT[] = {0.1500, 0.9424E-02, 0.3393E-02, 0.1221E-02, 0.4397E-03, 0.1583E-03};
    const double VA[] = {0.1034, 0.3880E-01, 0.1397E-01, 0.5029E-02, 0.1810E-02, 0.6517E-03};
    const std::size_t t6 = line_of(out, "VARIANCE OF THE REVISION ERROR (*)");
    for (int p = 0; p <= 5; ++p) {
        const auto v = numbers(out, "  " + std::string(5 - std::to_string(12 * p).size(), ' ') + std::to_string(12 * p),
                               t6);
        ASSERT_EQ(v.size(), 2u) << p;
        EXPECT_EQ(v[0], VT[p]) << p;
        EXPECT_EQ(v[1], VA[p]) << p;
    }
    const double PT[] = {74.93, 84.96, 90.98, 94.59, 96.75};
    const double PA[] = {38.74, 63.24, 77.95, 86.77, 92.06};
    for (int y = 1; y <= 5; ++y) {
        const auto v = numbers(out, "   AFTER " + std::to_string(y) + " YEAR");
        ASSERT_EQ(v.size(), 2u);
        EXPECT_EQ(v[0], PT[y - 1]);
        EXPECT_EQ(v[1], PA[y - 1]);
    }
    const double U[] = {0.1034, 0.1602, 0.1661, 0.1693, 0.1706, 0.1709, 0.1709,
                        0.1715, 0.1734, 0.1774, 0.1843, 0.1950, 0.2102};
    const std::size_t t7 = line_of(out, "SEASONAL COMPONENT (ONE YEAR AHEAD ADJUSTMENT)");
    for (int k = 0; k <= 12; ++k) {
        const std::string n = std::to_string(k);
        const auto v = numbers(out, "  " + std::string(8 - n.size(), ' ') + n, t7);
        ASSERT_EQ(v.size(), 1u) << k;
        EXPECT_EQ(v[0], U[k]) << k;
    }
    EXPECT_EQ(numbers(out, " AVERAGE PERCENTAGE REDUCTION IN RMSE FROM  CONCURRENT ADJUSTMENT"),
              (std::vector<double>{21.49}));

    // COMPSE per unit sigma; nothing after it for a model without a series.
    EXPECT_NEAR(COMPSE.seT(0), 0.519056, 5e-7);
    EXPECT_NEAR(COMPSE.rT(0), 0.387253, 5e-7);
    EXPECT_NEAR(COMPSE.seT(-8), 0.368385, 5e-7);
    EXPECT_NEAR(COMPSE.seA(0), 0.451292, 5e-7);
    EXPECT_NEAR(COMPSE.rA(0), 0.321556, 5e-7);
    EXPECT_NEAR(COMPSE.seA(-8), 0.415504, 5e-7);
    for (int h = 1; h <= 8; ++h) EXPECT_NEAR(COMPSE.sx(h), std::sqrt(1 + 0.36 * (h - 1)), 1e-9) << h;
    for (int i = -7; i <= 8; ++i) EXPECT_LE(COMPSE.seT(i - 1), COMPSE.seT(i)) << i;
    EXPECT_FALSE(has(out, "DECOMPOSITION OF THE SERIES"));
    EXPECT_FALSE(has(out, "SAMPLE MEANS"));
    EXPECT_FALSE(has(out, "RATES OF GROWTH"));
}

TEST_F(NerfaErrorAnalysis, AirlineReducedListingPrintsTheCompactVarianceTable) {
    Call call;
    call.noserie = 1;
    call.out = 0;  // input OUT 1
    load_airline(call);
    call.run();
    const Lines out = capture.listing();
    EXPECT_FALSE(has(out, " THIRD PART:"));
    EXPECT_TRUE(has(out, "                              ESTIMATION ERROR VARIANCE"));
    EXPECT_EQ(numbers(out, "  FINAL ESTIMATION"), (std::vector<double>{0.119, 0.100}));
    EXPECT_EQ(numbers(out, "  REVISION IN CON-"), (std::vector<double>{0.150, 0.103}));
    EXPECT_EQ(numbers(out, "  TOTAL ESTIMATION"), (std::vector<double>{0.269, 0.204}));
    EXPECT_FALSE(has(out, "VARIANCE OF THE REVISION ERROR"));
    EXPECT_TRUE(has(out, "  PERCENTAGE REDUCTION IN THE STANDARD ERROR"));
    EXPECT_TRUE(has(out, "AVERAGE PERCENTAGE REDUCTION IN RMSE FROM"));
}

// With a series, sigma 1 and logs, the airline's growth errors (NANNUA 0).
TEST_F(NerfaErrorAnalysis, AirlineGrowthStandardErrors) {
    Call call;
    load_airline(call);
    call.run();
    const ErrorAnalysisWork& w = error_analysis_work();
    EXPECT_NEAR(w.E1[0][0], 30.3372, 5e-5);
    EXPECT_NEAR(w.E1F[0], 25.1167, 5e-5);
    EXPECT_NEAR(w.E1[1][0], 51.2958, 5e-5);
    EXPECT_NEAR(w.E1F[1], 38.2911, 5e-5);
    EXPECT_NEAR(w.Ex, 177.7639, 5e-5);
    EXPECT_NEAR(COMPSE.fS, 0.316648, 5e-7);
    const Lines out = capture.listing();
    EXPECT_TRUE(has(out, "          RATE OF ANNUAL GROWTH, T(1 12)"));
    EXPECT_EQ(numbers(out, "  CONCURRENT ESTIMATOR ").at(0), 30.337);
    EXPECT_EQ(count(out, " - PERIOD REVISION "), 24);
    EXPECT_TRUE(has(out, " JANUARY  "));
}

// The growth errors scale with sigma: at sigma 1e7 (a model next to a unit
// root gives such errors in per cent) the values of the test above are beyond
// F12.3 and F10.3. They keep their places with fewer decimals, or take the
// places they need, instead of asterisks: 30.3372e7 as F12.2, 177.7639e7 as
// F11.0 (fitting_fixed's rule).
TEST_F(NerfaErrorAnalysis, GrowthErrorsWiderThanTheirFieldsAreWrittenInFull) {
    Call call;
    load_airline(call);
    call.sigma = 1e7;
    call.run();
    const Lines out = capture.listing();
    for (const auto& l : out) EXPECT_EQ(l.find("*****"), std::string::npos) << l;
    // The reference values of the test above times 1e7, within their
    // rounding (5e-5 times 1e7).
    const std::string concurrent = out.at(line_of(out, "  CONCURRENT ESTIMATOR "));
    const std::string f12 = concurrent.substr(23, 12);  // after the 23 places of the lead
    EXPECT_EQ(f12.find('.'), 9u) << concurrent;          // F12.2
    EXPECT_NEAR(std::stod(f12), 30.3372e7, 1e3);
    const std::string centred = out.at(line_of(out, "      CONCURRENT   "));
    const std::string f11 = centred.substr(centred.size() - 11);  // the last field, F11.0
    EXPECT_EQ(f11.back(), '.') << centred;
    EXPECT_NEAR(std::stod(f11), 177.7639e7, 1e3);
}

// The signal extraction reaches SECOND through its table of analysis
// routines: the routine fits the slot and fills COMPSE when called there.
static_assert(std::is_same_v<SecondRoutine, decltype(&SECOND)>);

TEST_F(NerfaErrorAnalysis, CalledThroughTheTableOfTheSignalExtraction) {
    set_analysis_services({nullptr, &SECOND, nullptr, nullptr, nullptr});
    Call call;
    call.noserie = 1;
    call.fh = 5;
    load_airline(call);
    call.run(analysis_services().second);
    set_analysis_services({});
    EXPECT_NEAR(COMPSE.seT(0), 0.519056, 5e-7);
    EXPECT_EQ(analysis_services().second, &second_stand_in);
}

// ---------------------------------------------------------------- gates

TEST_F(NerfaErrorAnalysis, WhatEachListingModePrints) {
    const char* marks[] = {" THIRD PART:",
                           "ESTIMATION ERROR VARIANCE",
                           "FINAL ESTIMATION ERROR",
                           "VARIANCE OF THE REVISION ERROR (*)",
                           "  PERCENTAGE REDUCTION IN THE STANDARD ERROR",
                           "(ONE YEAR AHEAD ADJUSTMENT)",
                           "AVERAGE PERCENTAGE REDUCTION IN RMSE FROM",
                           "DECOMPOSITION OF THE SERIES: RECENT ESTIMATES",
                           "CONFIDENCE INTERVAL AROUND A SEASONAL FACTOR OF 100",
                           "SAMPLE MEANS",
                           "STANDARD ERROR OF THE RATES OF GROWTH ESTIMATES",
                           "2.    RATE OF GROWTH OF A 3 - PERIOD",
                           "3.    ACCUMULATED RATE OVER THE LAST DECEMBER",
                           "RATE OF ANNUAL GROWTH, T(1 12)",
                           "STANDARD ERROR OF THE CONCURRENT RATES OF GROWTH ESTIMATORS"};
    // Internal word 0 (reduced), 1 (full), 2 (no banners), 3 (scratch).
    const char* expected[] = {"010010100000001", "101111111111110", "000000000000000", "000110100001100"};
    for (int mode = 0; mode <= 3; ++mode) {
        SCOPED_TRACE(mode);
        reset_blocks();
        nerfa_test::Capture cap;
        Call call;
        call.out = mode;
        load_airline(call);
        call.run();
        const Lines out = cap.listing();
        for (int m = 0; m < 15; ++m) EXPECT_EQ(has(out, marks[m]), expected[mode][m] == '1') << marks[m];
        EXPECT_NEAR(COMPSE.seT(0), 0.519056, 5e-7);
    }
}

TEST_F(NerfaErrorAnalysis, TransitoryColumnsAndAbsentSeasonal) {
    Call call;
    call.iquot = 1;
    call.nphis = 1;
    load_airline(call);
    call.run();
    const Lines out = capture.listing();
    EXPECT_TRUE(has(out, "       TRANS."));
    EXPECT_TRUE(has(out, "                    TOTAL ESTIMATION ERROR (CONCURRENT ESTIMATOR)"));
    // Only the footnote that closes the revision part: none after table 4.
    EXPECT_EQ(count(out, "  (*) IN UNITS OF VAR(A)"), 1);
    EXPECT_FALSE(has(out, "(ONE YEAR AHEAD ADJUSTMENT)"));
    EXPECT_FALSE(has(out, "AVERAGE PERCENTAGE REDUCTION"));
    EXPECT_TRUE(has(out, "  TRANS.  "));
}

TEST_F(NerfaErrorAnalysis, SeasonalIntervals) {
    struct Case {
        int lam;
        double l95, u95, l70, u70;
    } cases[] = {{0, 82.201223, 121.652691, 90.149571, 110.926762}, {1, -0.196, 0.196, -0.1037, 0.1037}};
    for (const auto& c : cases) {
        reset_blocks();
        nerfa_test::Capture cap;
        Call call;
        call.lam = c.lam;
        call.fa(1) = 0.01;  // fS = 0.1 with sigma 1; no seasonal revision
        call.run();
        const Lines out = cap.listing();
        const std::size_t at = line_of(out, "CONFIDENCE INTERVAL AROUND");
        // Title, dashes, an empty line, the column heads and at once the
        // "95%" record (the layout has one end of record between them).
        EXPECT_EQ(out.at(at + 2), "");
        EXPECT_NE(out.at(at + 3).find("FINAL ESTIMATOR"), std::string::npos);
        EXPECT_EQ(out.at(at + 4), "    95%");
        const auto v95 = numbers(out, " CONFIDENCE", at + 1);
        const auto v70 = numbers(out, " CONFIDENCE", line_of(out, "    70%"));
        ASSERT_EQ(v95.size(), 4u);
        ASSERT_EQ(v70.size(), 4u);
        const double unit = c.lam == 0 ? 1e-2 : 1e-4;
        expect_printed(v95[0], c.l95, unit, "L95F");
        expect_printed(v95[1], c.u95, unit * (c.lam == 0 ? 10 : 1), "U95F");
        expect_printed(v70[0], c.l70, unit, "L70F");
        expect_printed(v70[1], c.u70, unit * (c.lam == 0 ? 10 : 1), "U70F");
        // Without seasonal revision the concurrent interval is the final one,
        // and concurrent adjustment reduces nothing.
        EXPECT_EQ(v95[2], v95[0]);
        EXPECT_EQ(v95[3], v95[1]);
        EXPECT_EQ(numbers(out, " AVERAGE PERCENTAGE REDUCTION IN RMSE FROM"), (std::vector<double>{0.0}));
    }
}

TEST_F(NerfaErrorAnalysis, GrowthHeadingByScaleAndAnnualisation) {
    struct Case {
        int lam, nannua;
        const char* heading;  // nullptr: no heading
    } cases[] = {{0, 1, "          (IN POINTS OF ANNUALIZED PERCENT GROWTH)"},
                 {0, 0, "          (IN POINTS OF NONANNUALIZED PERCENT GROWTH)"},
                 {1, 1, "                      (ANNUALIZED GROWTH)"},
                 {1, 0, "                    (NONANNUALIZED GROWTH)"},
                 {0, 2, nullptr}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.lam * 10 + c.nannua);
        reset_blocks();
        nerfa_test::Capture cap;
        Call call;
        call.lam = c.lam;
        call.nannua = c.nannua;
        load_airline(call);
        call.run();
        const Lines out = cap.listing();
        if (c.heading) {
            EXPECT_EQ(out.at(line_of(out, "GROWTH)")), c.heading);
        } else {
            EXPECT_FALSE(has(out, "1. PERIOD TO PERIOD"));
        }
        // The rows are there in every case; levels print hundredths.
        const double e1 = numbers(out, "  CONCURRENT ESTIMATOR ").at(0);
        const double want = 30.3372 * (c.nannua != 0 ? 12 : 1) * (c.lam == 0 ? 1.0 : 0.01);
        EXPECT_NEAR(e1, want, 0.5e-3 + 1e-3 * want * 1e-3);
    }
}

// More than 12 periods a year: the lag tables end at 12, said once; a final
// error variance a hair below 0 gives a standard error of 0.
TEST_F(NerfaErrorAnalysis, BeyondTheLagTablesAndTinyNegativeVariances) {
    Call call;
    call.mq = 13;
    call.ft(1) = -1e-17;
    call.run();
    const Lines out = capture.listing();
    EXPECT_EQ(count(out, " MQ ABOVE 12: THE ERROR ANALYSIS SHOWS LAGS UP TO 12 ONLY."), 1);
    EXPECT_EQ(count(out, " - PERIOD REVISION "), 24);
    EXPECT_FALSE(has(out, "RATE OF ANNUAL GROWTH"));
    EXPECT_EQ(COMPSE.seT(0), 0.0);
    EXPECT_EQ(COMPSE.seT(-8), 0.0);
    EXPECT_EQ(numbers(out, " STANDARD ERROR OF").at(0), 0.0);
}

// An annual series shorter than the 12-observation window averages what it
// has; its growth tables have one lag and no annual-growth row.
TEST_F(NerfaErrorAnalysis, ShortAnnualSeries) {
    Call call;
    call.mq = 1;
    call.nz = 5;
    call.fh = 2;
    call.nphis = 1;
    for (int t = 1; t <= 7; ++t) call.x(t) = t;
    call.run();
    Lines out = capture.listing();
    EXPECT_TRUE(has(out, "LAST 12 OBSERVATIONS"));
    EXPECT_EQ(numbers(out, " SERIES  "), (std::vector<double>{3.0, 3.0}));  // (1 + ... + 5) / 5
    EXPECT_EQ(count(out, " - PERIOD REVISION "), 2);

    reset_blocks();
    nerfa_test::Capture cap;
    call.out = 0;
    call.run();
    out = cap.listing();
    EXPECT_TRUE(has(out, "  SERIES (T11)"));
    EXPECT_FALSE(has(out, "(T 1"));
    EXPECT_FALSE(has(out, "A 3-PERIOD CENTERED"));
}

TEST_F(NerfaErrorAnalysis, QuarterlyTables) {
    Call call;
    call.mq = 4;
    load_airline(call);  // any weights: only the layout is checked
    call.run();
    const Lines out = capture.listing();
    EXPECT_EQ(count(out, " - PERIOD REVISION "), 8);
    EXPECT_FALSE(has(out, "RATE OF GROWTH OF A 3 - PERIOD"));
    EXPECT_EQ(count(out, "  QUARTER"), 4);
    EXPECT_TRUE(has(out, "RATE OF ANNUAL GROWTH, T(1  4)"));
}

}  // namespace
}  // namespace nerfa
