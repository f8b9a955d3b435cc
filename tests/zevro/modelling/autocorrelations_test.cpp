// Sample autocorrelations, Ljung-Box test and the incomplete gamma function.
#include "zevro/modelling/autocorrelations.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "common/fixed.hpp"
#include "common/record.hpp"
#include "tests/support/listing_capture.hpp"
#include "tests/zevro/modelling/residual_fixture.hpp"
#include "zevro/blocks/reset_blocks.hpp"
#include "zevro/blocks/series.hpp"
#include "zevro/engine/differencing.hpp"
#include "zevro/modelling/model_statistics.hpp"

namespace {

using namespace zevro;
using test_support::fixture_residuals;

// Reference values for fixture_residuals(), from R 4.2.2:
//   acf(e, lag.max=36, demean=FALSE, plot=FALSE)$acf[2:37]
const double kAcf[36] = {
    0.030482256596906281, -0.3002729754322111, -0.037761601455868973, 0.1078252957233849,
    -0.065514103730664242, -0.12374886260236578, 0.10691537761601455, -0.0084167424931756146,
    0.1565059144676979, 0.048225659690627844, -0.050045495905368519, -0.18903548680618745,
    0.047088262056414927, 0.093039126478616924, -0.024795268425841673, -0.010464058234758872,
    -0.051410373066424021, 0.082575068243858046, -0.11510464058234759, -0.03662420382165605,
    -0.015696087352138306, -0.175614194722475, -0.077115559599636035, 0.15878070973612374,
    0.24226569608735213, -0.096678798908098273, -0.071428571428571425, -0.087352138307552327,
    0.13444040036396723, 0.030937215650591446, -0.081210191082802557, 0.053912647861692448,
    0.050045495905368519, 0.13808007279344861, -0.1753867151956324, -0.099863512283894451};
//   Box.test(e, lag=k, type="Ljung-Box")$statistic, k = 1 .. 36
const double kQ[36] = {
    0.11431108437301074, 11.30074250051479, 11.479167631212686, 12.94648616556019,
    13.492888875220503, 15.459500750416568, 16.94045956716122, 16.949719570316898,
    20.180292926134396, 20.489824350298115, 20.826215509091369, 25.670214023747342,
    25.97359100281226, 27.169137468646561, 27.254858898394865, 27.270272638546782,
    27.645941642015277, 28.624617302307392, 30.545077758463613, 30.741448807999088,
    30.777881284721811, 35.3850512488102, 36.282590336993948, 40.127315689100797,
    49.172164659733333, 50.627877509921575, 51.431037483588462, 52.645265727278044,
    55.553030552556599, 55.708720659342951, 56.793576758070209, 57.277124911434726,
    57.698580501187188, 60.944252584893114, 66.242296326711326, 67.980399144500481};
//   Box.test(e, lag=k, type="Ljung-Box", fitdf=3)$p.value, k = 4 .. 36
const double kPvalue[33] = {
    0.00032052254360726007, 0.0011750501662574075, 0.0014632464018908831, 0.0019851186123268638,
    0.0045961489550477852, 0.0025719733093944042, 0.0046033855279736802, 0.00762368248053924,
    0.0023127125589361697, 0.0037758673232306528, 0.0043323965003132514, 0.007099940112121117,
    0.011422266988792895, 0.01584763051616489, 0.017970590483536109, 0.015372659233510277,
    0.021467743466115352, 0.030536283453573954, 0.012547283787789465, 0.014245494978004092,
    0.0071760618189574688, 0.00075786548117540153, 0.00076163340669743729, 0.00092759454836166544,
    0.00099250563954889071, 0.0006442719424903931, 0.00093531720248496431, 0.0010283906634092066,
    0.0013306417837618545, 0.0017329989026124704, 0.0010432290324092763, 0.00035165407776560631,
    0.000321371937794801};
//   mean(e^2)
const double kC0 = 36.633333333333333;
//   1 - Box.test(e, lag=24, type="Ljung-Box", fitdf=3)$p.value (the distribution function)
const double kPlbox24 = 0.99282393818104253;

// The blocks in their initial state; ESTSTATS is not among those that
// reset_blocks() clears.
void reset() {
    reset_blocks();
    ESTSTATS = EstStats{};
}

class AutocorrelationsTest : public ::testing::Test {
protected:
    void SetUp() override {
        reset();
        MODELDIMS.IOUT = 1;
        DIFFSPEC.MQ = 12;
    }
    // ARMA orders of the model behind the residuals.
    static void orders(int p, int q) {
        MODELDIMS.P = p;
        MODELDIMS.Q = q;
        MODELDIMS.NPBP = p;
        MODELDIMS.NQBQ = q;
        MODELDIMS.NARDEG = p;
        MODELDIMS.NMADEG = q;
    }
    // Z(k0+1 .. k0+n) = values, Z(1 .. k0) junk that must be passed over.
    static void residuals(const std::vector<double>& values, int k0) {
        for (int i = 1; i <= k0; ++i) z_(i) = 777.0;
        for (std::size_t j = 0; j < values.size(); ++j) z_(k0 + 1 + static_cast<int>(j)) = values[j];
    }
    // Sentinels that show which results a call leaves alone.
    static void mark_untouched() {
        ESTSTATS.PLBOX = -5.0;
        ERRTEST.BLQT = -5.0;
        corr_column(kCorrAcf).fill(-5.0);
    }

    static inline common::Vec<double, 625> z_;
    common::Vec<double, 64> coef_;
    test_support::ListingCapture listing_;
};

std::string lag_row(const char* label, const std::vector<double>& v, int d) {
    std::string s = label;
    for (double x : v) s += common::fmt_F(9, d, x);
    return s;
}

// ---------------------------------------------------------------------------
// Residual mode against R's acf and Box.test. The counts are spread over NEFF,
// the skipped count and ICONCE so that n = NEFF - NSKIP - ICONCE = 120 in each
// case and the leading ICONCE entries of Z are passed over.

TEST_F(AutocorrelationsTest, ResidualModeMatchesReference) {
    const auto e = fixture_residuals();
    struct Case { int neff, nskip, iconce; };
    for (const Case c : {Case{120, 0, 0}, Case{121, 0, 1}, Case{123, 2, 1}}) {
        SCOPED_TRACE(c.iconce * 10 + c.nskip);
        reset();
        MODELDIMS.IOUT = 0;
        DIFFSPEC.MQ = 12;
        orders(2, 1);
        MODELDIMS.NZEFF = c.neff;
        MODELDIMS.NSKIP = c.nskip;
        MODELDIMS.ICONCE = c.iconce;
        residuals(e, c.iconce);
        int nlag = 36, iq = 24, ipr = 1;
        double c0 = 0;
        AUTCOR(nlag, c0, iq, z_, coef_, 0, ipr);
        EXPECT_EQ(nlag, 36);
        EXPECT_EQ(iq, 24);
        EXPECT_NEAR(c0, kC0, 1e-12);
        for (int k = 1; k <= 36; ++k) {
            EXPECT_NEAR(corr_column(kCorrAcf)(k), kAcf[k - 1], 1e-13) << k;
            EXPECT_NEAR(corr_column(kCorrAutocov)(k), kAcf[k - 1] * kC0, 1e-11) << k;
            // residual standard errors 1/sqrt(n), n = 120
            EXPECT_NEAR(corr_column(kCorrAcfSe)(k), 1.0 / std::sqrt(120.0), 1e-15) << k;
            EXPECT_NEAR(corr_column(kCorrLbq)(k), kQ[k - 1], 1e-10) << k;
        }
        // MQ 12: summary test on 24 lags with 24 - 3 degrees of freedom
        EXPECT_EQ(ESTSTATS.LBORD, 24);
        EXPECT_NEAR(ERRTEST.BLQT, kQ[23], 1e-10);
        EXPECT_NEAR(ESTSTATS.PLBOX, kPlbox24, 1e-6);
        EXPECT_TRUE(listing_.lines().empty());  // reduced listing: nothing printed
    }
}

TEST_F(AutocorrelationsTest, ResidualTableAndSummaryRecord) {
    const auto e = fixture_residuals();
    orders(2, 1);
    MODELDIMS.NZEFF = 120;
    residuals(e, 0);
    int nlag = 36, iq = 24, ipr = 1;
    double c0 = 0;
    AUTCOR(nlag, c0, iq, z_, coef_, 0, ipr);

    const auto out = listing_.lines();
    // 4 empty records, heading, underline, 3 blocks of 4 records, empty record, summary
    ASSERT_EQ(out.size(), 6u + 12u + 2u);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(out[i], "");
    EXPECT_EQ(out[4], " AUTOCORRELATIONS");
    EXPECT_EQ(out[5], " ----------------");
    for (int b = 0; b < 3; ++b) {
        std::vector<double> r, se, q, pv;
        for (int k = 12 * b + 1; k <= 12 * b + 12; ++k) {
            r.push_back(kAcf[k - 1]);
            se.push_back(1.0 / std::sqrt(120.0));
            q.push_back(kQ[k - 1]);
            // lags up to P+BP+Q+BQ = 3 have no degrees of freedom: 1 - 2
            pv.push_back(k <= 3 ? -1.0 : kPvalue[k - 4]);
        }
        EXPECT_EQ(out[6 + 4 * b], lag_row("   ", r, 4));
        EXPECT_EQ(out[7 + 4 * b], lag_row(" SE", se, 4));
        EXPECT_EQ(out[8 + 4 * b], lag_row(" Q ", q, 2));
        EXPECT_EQ(out[9 + 4 * b], lag_row(" PV", pv, 2));
    }
    EXPECT_EQ(out[7].substr(0, 12), " SE   0.0913");  // 1/sqrt(120) = 0.091287
    EXPECT_EQ(out[9].substr(0, 30), " PV    -1.00    -1.00    -1.00");
    EXPECT_EQ(out[18], "");
    // Q(24) = 40.1273 from Box.test; df 21
    EXPECT_EQ(out[19],
              "  LJUNG-BOX Q VALUE OF ORDER 24 IS    40.13 AND IF RESIDUALS ARE RANDOM IT SHOULD BE "
              "DISTRIBUTED AS CHI-SQUARED(21)");
}

// The second call on squared residuals (IPR -1) prints and replaces BLQT but
// keeps the probability of the first call; negative IQ prints no table and
// runs no test.
TEST_F(AutocorrelationsTest, PrintSwitchAndProbabilityKeeping) {
    const auto e = fixture_residuals();
    MODELDIMS.NZEFF = 120;
    residuals(e, 0);
    mark_untouched();
    int nlag = 36, iq = 24, ipr = -1;
    double c0 = 0;
    AUTCOR(nlag, c0, iq, z_, coef_, 0, ipr);
    EXPECT_EQ(ipr, 1);
    EXPECT_EQ(ESTSTATS.PLBOX, -5.0);
    EXPECT_NEAR(ERRTEST.BLQT, kQ[23], 1e-10);
    EXPECT_EQ(listing_.lines().size(), 20u);

    // IPR 0: no table, but the summary test still runs and is reported
    ipr = 0;
    mark_untouched();
    AUTCOR(nlag, c0, iq, z_, coef_, 0, ipr);
    EXPECT_NEAR(ESTSTATS.PLBOX, 0.97927680377050419, 1e-6);  // R: pchisq(40.127315689100797, 24)
    EXPECT_EQ(listing_.lines().size(), 22u);  // empty record and summary only

    // IQ < 0: autocorrelations only; ESTSTATS, ERRTEST and the listing untouched
    ipr = 1;
    iq = -1;
    mark_untouched();
    ESTSTATS.LBORD = 99;
    AUTCOR(nlag, c0, iq, z_, coef_, 0, ipr);
    EXPECT_EQ(iq, -1);
    EXPECT_NEAR(corr_column(kCorrAcf)(2), kAcf[1], 1e-13);
    EXPECT_EQ(ESTSTATS.PLBOX, -5.0);
    EXPECT_EQ(ERRTEST.BLQT, -5.0);
    EXPECT_EQ(ESTSTATS.LBORD, 99);
    EXPECT_EQ(listing_.lines().size(), 22u);
}

// ---------------------------------------------------------------------------
// Differenced-series mode: the series of REGMAT column NREGCOL+2 less the
// regression effect, a missing value dropping its pairs but not the divisor.

TEST_F(AutocorrelationsTest, DifferencedSeriesWithRegressionAndMissingValue) {
    // a(t) = first 40 fixture values, a(7) missing; stored as y = a + 0.5 t with
    // the differenced regressor t in column NREGCOL+3 and coefficient 0.5.
    const auto e = fixture_residuals();
    orders(1, 0);
    MODELDIMS.NREGCOL = 1;
    MODELDIMS.NZEFF = 40;
    for (int t = 1; t <= 40; ++t) {
        REGMAT(t, 3) = e[t - 1] + 0.5 * t;
        REGMAT(t, 4) = t;
    }
    REGMAT(7, 3) = kMissingValue;
    coef_(1) = 0.9;  // the AR parameter, not a regression coefficient
    coef_(2) = 0.5;
    int nlag = 10, iq = 0, ipr = 0;
    double c0 = 0;
    AUTCOR(nlag, c0, iq, z_, coef_, 40, ipr);

    // R: a <- v[1:40]; a[7] <- NA; sum(a^2, na.rm=TRUE)/40 and
    // sum(a[(k+1):40]*a[1:(40-k)], na.rm=TRUE)/40; Bartlett
    // sqrt((1 + 2*cumsum(c(0, r[1:9]^2)))/40)
    const double c[10] = {-2.6000000000000001, -10.574999999999999, -1.7250000000000001, 7,
                          -4.6749999999999998, -10.225, 8.5250000000000004, 2.7749999999999999,
                          -0.34999999999999998, 0.75};
    const double se[10] = {0.15811388300841897, 0.15882778462447888, 0.17020390128882884,
                           0.17049623365449504, 0.17523998816422864, 0.17731493728409545,
                           0.18692249636569153, 0.19331983469551453, 0.19398532800957935,
                           0.19399589609676712};
    EXPECT_EQ(nlag, 10);
    EXPECT_NEAR(c0, 38.649999999999999, 1e-12);
    for (int k = 1; k <= 10; ++k) {
        EXPECT_NEAR(corr_column(kCorrAutocov)(k), c[k - 1], 1e-12) << k;
        EXPECT_NEAR(corr_column(kCorrAcf)(k), c[k - 1] / 38.65, 1e-12) << k;
        EXPECT_NEAR(corr_column(kCorrAcfSe)(k), se[k - 1], 1e-14) << k;
    }
}

TEST_F(AutocorrelationsTest, DifferencedSeriesOneAfterAnother) {
    // Calls on different series of one length, and on one series with more
    // and then fewer lags, each give the autocovariances of their own series.
    // Series a = fixture values 1 .. 40, b = values 41 .. 80, no regression.
    // numpy: [np.dot(v[k:], v[:40-k]) / 40 for k in 1 .. L]
    const double ca[12] = {0.4, -10.175, -1.725, 4.8, -6.275, -9.225, 8.725, 2.775, 0.65, 2.75, 4.15, -9.275};
    const double cb[6] = {3.6, -6.1, -4.4, 3.425, 0.375, -4.2};
    const auto e = fixture_residuals();
    orders(1, 0);
    MODELDIMS.NZEFF = 40;
    auto run = [&](int first, int lags) {
        for (int t = 1; t <= 40; ++t) REGMAT(t, 2) = e[first + t - 2];
        int nlag = lags, iq = 0, ipr = 0;
        double c0 = 0;
        AUTCOR(nlag, c0, iq, z_, coef_, 40, ipr);
        EXPECT_EQ(nlag, lags);
        return c0;
    };
    const struct {
        int first, lags;
        const double* c;
        double c0;  // numpy: np.dot(v, v) / 40
    } calls[] = {{1, 6, ca, 40.25}, {41, 6, cb, 34.95}, {1, 12, ca, 40.25}, {1, 5, ca, 40.25}, {41, 6, cb, 34.95}};
    for (const auto& k : calls) {
        EXPECT_NEAR(run(k.first, k.lags), k.c0, 1e-12) << k.first;
        for (int j = 1; j <= k.lags; ++j)
            EXPECT_NEAR(corr_column(kCorrAutocov)(j), k.c[j - 1], 1e-12) << k.first << " lag " << j;
    }
}

// A sequence of zeros (a constant series differenced, the residuals of a
// model that fits exactly) has C0 = 0 and no autocorrelation (0/0): the work
// area holds 0 instead, the Ljung-Box statistic is 0 (no finite evidence of
// correlation: its chi-square distribution function GAMMP(df/2, 0) is 0), and
// the listing says the values are undefined instead of printing NaN. A
// sequence with one value of 1 next to zeros is defined (r(k) = 0 by hand).
TEST_F(AutocorrelationsTest, ZeroSequenceHasUndefinedAutocorrelations) {
    struct Case {
        int iq;             // 0 differenced series, 24 residuals with the test
        bool one_nonzero;   // a single value 1 among the zeros
        bool undefined;
    };
    const Case cases[] = {{0, false, true}, {24, false, true}, {0, true, false}, {24, true, false}};
    for (const Case& c : cases) {
        reset();
        MODELDIMS.IOUT = 1;
        DIFFSPEC.MQ = 12;
        orders(0, 1);
        MODELDIMS.NZEFF = 60;
        for (int t = 1; t <= 60; ++t) {
            REGMAT(t, 2) = 0.0;
            z_(t) = 0.0;
        }
        if (c.one_nonzero) REGMAT(30, 2) = z_(30) = 1.0;
        mark_untouched();
        test_support::ListingCapture capture;
        int nlag = 24, iq = c.iq, ipr = 1;
        double c0 = -1;
        AUTCOR(nlag, c0, iq, z_, coef_, 60, ipr);
        const std::string what = "IQ " + std::to_string(c.iq) + (c.one_nonzero ? " one value 1" : " zeros");
        EXPECT_EQ(autocorrelations_undefined(), c.undefined) << what;
        EXPECT_EQ(c0, c.one_nonzero ? 1.0 / 60.0 : 0.0) << what;
        for (int k = 1; k <= nlag; ++k) {
            EXPECT_EQ(corr_column(kCorrAcf)(k), 0.0) << what << " lag " << k;
            EXPECT_TRUE(std::isfinite(corr_column(kCorrAcfSe)(k))) << what << " lag " << k;
        }
        const auto out = capture.lines();
        const bool said = std::find(out.begin(), out.end(), kUndefinedAcfRecord) != out.end();
        EXPECT_EQ(said, c.undefined) << what;
        for (const auto& line : out) EXPECT_EQ(line.find("NaN"), std::string::npos) << what << ": " << line;
        if (c.iq > 0) {
            EXPECT_EQ(ERRTEST.BLQT, 0.0) << what;
            EXPECT_EQ(ESTSTATS.PLBOX, 0.0) << what;
            const bool summary_undefined =
                std::find(out.begin(), out.end(), "  LJUNG-BOX Q VALUE UNDEFINED: EVERY RESIDUAL IS ZERO") != out.end();
            EXPECT_EQ(summary_undefined, c.undefined) << what;
        }
    }
}

TEST_F(AutocorrelationsTest, DifferencedSeriesTableHasNoTestRows) {
    MODELDIMS.NZEFF = 30;
    for (int t = 1; t <= 30; ++t) REGMAT(t, 2) = (t % 3) - 1.0;
    int nlag = 12, iq = 0, ipr = 1;
    double c0 = 0;
    AUTCOR(nlag, c0, iq, z_, coef_, 30, ipr);
    const auto out = listing_.lines();
    ASSERT_EQ(out.size(), 8u);  // 4 empty, heading, underline, r and SE rows
    EXPECT_EQ(out[6].size(), 3u + 12u * 9u);
    // the sequence 0, 1, -1, ... (period 3): c0 = 20/30, r(3) = 18/20
    EXPECT_EQ(out[6].substr(3 + 2 * 9, 9), "   0.9000");
    EXPECT_EQ(out[7].substr(0, 12), " SE   0.1826");  // 1/sqrt(30)
}

// ---------------------------------------------------------------------------
// Lag counts.

TEST_F(AutocorrelationsTest, LagCountAdjustments) {
    const auto e = fixture_residuals();
    struct Case {
        const char* what;
        int neff, iconce, iq, nlag_in, iout;
        int nlag_out, iq_out;
        double se1;  // standard error of lag 1
        std::vector<std::string> listing;
    };
    const Case cases[] = {
        // NN = 30: min(max(1, 36), 30 - 7) = 23; Bartlett SE(1) = 1/sqrt(30)
        {"differenced, NN 30", 30, 0, 0, 36, 1, 23, 0, 1 / std::sqrt(30.0), {" M HAS BEEN MODIFIED TO  23"}},
        {"differenced, reduced listing", 30, 0, 0, 36, 0, 23, 0, 1 / std::sqrt(30.0), {}},
        // NN = 200: trunc((ln 200)^2) = trunc(28.07) = 28; SE with the full count NN
        {"negative IQ, NN 200", 200, 0, -1, 10, 1, 28, -1, 1 / std::sqrt(200.0), {}},
        // n = 20 - 3 = 17 <= NLAG 18: NLAG = 15, IQ = 15; SE 1/sqrt(17)
        {"residuals shorter than NLAG", 20, 3, 24, 18, 0, 15, 15, 1 / std::sqrt(17.0), {}},
        {"residuals shorter, full listing", 20, 3, 24, 18, 1, 15, 15, 1 / std::sqrt(17.0),
         {" M HAS BEEN MODIFIED TO  15"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        test_support::ListingCapture cap;
        reset();
        MODELDIMS.IOUT = c.iout;
        DIFFSPEC.MQ = 12;
        MODELDIMS.NZEFF = c.neff;
        MODELDIMS.ICONCE = c.iconce;
        for (int t = 1; t <= c.neff; ++t) {
            REGMAT(t, 2) = e[(t - 1) % 120];
            z_(t) = e[(t - 1) % 120];
        }
        int nlag = c.nlag_in, iq = c.iq, ipr = 0;
        double c0 = 0;
        AUTCOR(nlag, c0, iq, z_, coef_, 1000, ipr);
        EXPECT_EQ(nlag, c.nlag_out);
        EXPECT_EQ(iq, c.iq_out);
        EXPECT_NEAR(corr_column(kCorrAcfSe)(1), c.se1, 1e-15);
        // with IQ > 0 the summary record (and the empty record before it)
        // follow any lag message
        auto out = cap.lines();
        if (c.iq > 0 && c.iout == 1) {
            ASSERT_GE(out.size(), 2u);
            EXPECT_EQ(out.back().substr(0, 31), "  LJUNG-BOX Q VALUE OF ORDER  7");  // trunc(15/2)
            out.resize(out.size() - 2);
        }
        EXPECT_EQ(out, c.listing);
    }
}

TEST_F(AutocorrelationsTest, TooFewResiduals) {
    // NN 3, ICONCE 1: n = 2 <= NLAG 2, NLAG = 0. The message does not depend
    // on the output switch; C0 is the plain sum of squares 3^2 + 4^2.
    MODELDIMS.IOUT = 0;
    MODELDIMS.NZEFF = 3;
    MODELDIMS.ICONCE = 1;
    z_(1) = 100.0;
    z_(2) = 3.0;
    z_(3) = 4.0;
    mark_untouched();
    int nlag = 2, iq = 24, ipr = 1;
    double c0 = 0;
    AUTCOR(nlag, c0, iq, z_, coef_, 0, ipr);
    EXPECT_EQ(nlag, 0);
    EXPECT_EQ(c0, 25.0);
    EXPECT_EQ(corr_column(kCorrAcf)(1), -5.0);
    EXPECT_EQ(ESTSTATS.PLBOX, -5.0);
    EXPECT_EQ(listing_.lines(), std::vector<std::string>{"    TOO FEW DEGREES OF FREEDOM"});
}

// Lag count of the summary test by MQ (n = number of residuals).
TEST_F(AutocorrelationsTest, SummaryLagTarget) {
    const auto e = fixture_residuals();
    struct Case { int mq, iq, n, nlag, lbord; };
    const Case cases[] = {
        {12, 24, 100, 36, 24},  // 24 for monthly data
        {4, 24, 14, 12, 12},    // L = 16 not below n = 14: trunc(24/2) = 12
        {4, 24, 14, 10, 10},    // then min(12, NLAG)
        {4, 24, 60, 36, 16},    // 4 MQ
        {6, 24, 60, 36, 24},
        {2, 24, 60, 36, 8},
        {1, 24, 60, 36, 8},
        {5, 11, 60, 36, 11},    // no rule: IQ
        {5, 40, 30, 25, 20},    // no rule, IQ not below n: trunc(40/2)
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mq * 1000 + c.n);
        reset();
        DIFFSPEC.MQ = c.mq;
        MODELDIMS.NZEFF = c.n;
        residuals(std::vector<double>(e.begin(), e.begin() + c.n), 0);
        int nlag = c.nlag, iq = c.iq, ipr = 1;
        double c0 = 0;
        AUTCOR(nlag, c0, iq, z_, coef_, 0, ipr);
        EXPECT_EQ(ESTSTATS.LBORD, c.lbord);
    }
    // The checks pass the ESTSTATS lag count itself as IQ.
    reset();
    DIFFSPEC.MQ = 5;
    MODELDIMS.NZEFF = 30;
    residuals(std::vector<double>(e.begin(), e.begin() + 30), 0);
    ESTSTATS.LBORD = 40;
    int nlag = 25, ipr = 1;
    double c0 = 0;
    AUTCOR(nlag, c0, ESTSTATS.LBORD, z_, coef_, 0, ipr);
    EXPECT_EQ(ESTSTATS.LBORD, 20);
}

TEST_F(AutocorrelationsTest, NoDegreesOfFreedom) {
    // MQ 1: 8 lags; P+BP+Q+BQ = 8 leaves df = 0. Probability 2, BLQT kept,
    // message at any listing level.
    const auto e = fixture_residuals();
    MODELDIMS.IOUT = 0;
    DIFFSPEC.MQ = 1;
    orders(5, 3);
    MODELDIMS.NZEFF = 120;
    residuals(e, 0);
    mark_untouched();
    int nlag = 36, iq = 24, ipr = 1;
    double c0 = 0;
    AUTCOR(nlag, c0, iq, z_, coef_, 0, ipr);
    EXPECT_EQ(ESTSTATS.LBORD, 8);
    EXPECT_EQ(ESTSTATS.PLBOX, 2.0);
    EXPECT_EQ(ERRTEST.BLQT, -5.0);
    EXPECT_EQ(listing_.lines(), std::vector<std::string>{"    NOT ENOUGH DEGREES OF FREEDOM"});
}

// ---------------------------------------------------------------------------
// Incomplete gamma function.

TEST(GammaFunctions, ChiSquareDistributionFunction) {
    // {q, f, pchisq(q, f)} from R 4.2.2; both the series (q/2 < f/2 + 1) and the
    // continued fraction are reached.
    const double cases[][3] = {
        {0.5, 1, 0.52049987781304652},   {3, 2, 0.77686983985157021},
        {10, 5, 0.92476475385348778},    {21, 21, 0.54105579110717805},
        {40.127315689100797, 21, 0.99282393818104253},
        {100, 80, 0.93542963107886701},  {0.001, 4, 1.2495834114479175e-07},
        {60, 30, 0.99907931760385138},   {7.5, 3, 0.94244154802736357},
        {250, 200, 0.99062086833117391}, {0, 3, 0.0},
    };
    for (const auto& c : cases) EXPECT_NEAR(GAMMP(c[1] / 2, c[0] / 2), c[2], 1e-6) << c[0] << " " << c[1];
    // P(1, x) = 1 - exp(-x)
    for (double x : {0.1, 1.0, 2.0, 5.0}) EXPECT_NEAR(GAMMP(1.0, x), 1.0 - std::exp(-x), 1e-6) << x;
    // no degrees of freedom
    EXPECT_EQ(GAMMP(0.0, 3.0), 2.0);
    EXPECT_EQ(GAMMP(-1.5, 3.0), 2.0);
    EXPECT_EQ(GAMMP(-1.5, -3.0), 2.0);
}

TEST(GammaFunctions, LogGamma) {
    // {x, lgamma(x)} from R 4.2.2
    const double cases[][2] = {
        {0.3, 1.0957979948180756}, {1, 0},   {1.5, -0.12078223763524518},
        {4.5, 2.4537365708424423}, {10, 12.801827480081469}, {25.5, 56.389167643719929},
        {100, 359.1342053695754},  {0.01, 4.5994798780420219},
    };
    for (const auto& c : cases) EXPECT_NEAR(GAMMLN(c[0]), c[1], 1e-9) << c[0];

    // GSER and GCF both hand back ln Gamma(a), and P + Q = 1 where both converge.
    double p = 0, q = 0, gln1 = 0, gln2 = 0;
    GSER(p, 3.0, 2.5, gln1);
    GCF(q, 3.0, 2.5, gln2);
    EXPECT_NEAR(gln1, std::log(2.0), 1e-10);
    EXPECT_EQ(gln1, gln2);
    EXPECT_NEAR(p + q, 1.0, 1e-6);
}

}  // namespace
