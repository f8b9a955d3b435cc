// The canonical decomposition of the model spectrum. Expected values from
// tests/data/nerfa/decomposition_reference.py (numpy and scipy from the
// definitions: cosine series, least-squares division and partial fractions
// on a frequency grid, minima by dense grid and bounded refinement, MA
// factors from the roots of the Laurent polynomial); the listing records from
// their field layout.
#include "nerfa/decomposition/canonical_decomposition.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "common/record.hpp"
#include "nerfa/blocks/components.hpp"
#include "nerfa/blocks/reset_blocks.hpp"
#include "tests/nerfa/decomposition/decomposition_model.hpp"
#include "tests/nerfa/support/nerfa_capture.hpp"

namespace nerfa {
namespace {

using nerfa_test::Decomposition;

template <class V>
void expect_near(const V& got, int n, const std::vector<double>& want, double tol, const char* what) {
    ASSERT_EQ(n, static_cast<int>(want.size())) << what;
    for (int k = 1; k <= n; ++k) EXPECT_NEAR(got(k), want[static_cast<std::size_t>(k) - 1], tol) << what << " " << k;
}

// Index of the first record equal to text, or -1.
int find(const std::vector<std::string>& lines, const std::string& text) {
    auto it = std::find(lines.begin(), lines.end(), text);
    return it == lines.end() ? -1 : static_cast<int>(it - lines.begin());
}

TEST(NerfaModelSpectrum, MonthlyAirlineAgainstTheReference) {
    reset_blocks();
    nerfa_test::Capture cap;
    Decomposition m = Decomposition::airline(12, {1.0, -0.5}, -0.7);
    ASSERT_EQ(m.run(), 0);
    EXPECT_EQ(m.iquot, 0);
    EXPECT_NEAR(ESTSPECTRA.VIRR, 0.4064208530040243, 1e-9);
    const CompSpectra& c = COMPSPECTRA;
    // The partial fractions (the trend-cycle's last place is cleared afterwards).
    EXPECT_NEAR(c.TNUM(1), 0.354505208333, 1e-10);
    EXPECT_NEAR(c.TNUM(2), -0.354348958333, 1e-10);
    EXPECT_EQ(c.TNUM(3), 0.0);
    const std::vector<double> snum = {0.309088541667, 0.554583333333, 0.470078125, 0.3775, 0.2865625, 0.204166666667,
                                      0.134713541667, 0.080416666667, 0.041614583333, 0.017083333333, 0.004348958333};
    for (int k = 1; k <= 11; ++k) EXPECT_NEAR(c.SNUM(k), snum[static_cast<std::size_t>(k) - 1], 1e-10) << k;
    expect_near(m.tht, m.ntht, {1.0, 0.029255931682, -0.970744068318}, 1e-7, "THT");
    EXPECT_NEAR(m.vart, 0.04563858473367952, 1e-7);
    expect_near(m.ths, m.nths,
                {1.0, 1.273654337408, 1.249555348239, 1.115614924295, 0.892178728045, 0.644079380503, 0.395266940509,
                 0.164187672474, -0.021083922366, -0.186785299134, -0.292713343467, -0.535227007179},
                1e-5, "THS");
    EXPECT_NEAR(m.vars, 0.022639865776649844, 1e-5);
    expect_near(m.thsa, m.nthsa, {1.0, -1.4746252926, 0.489153358311}, 1e-7, "THSA");
    EXPECT_NEAR(m.varsa, 0.7402943502987317, 1e-7);
    EXPECT_EQ(m.nthc, 1);
    EXPECT_EQ(m.varc, 0.0);
    const std::vector<double> filtt = {0.179010416667, 0.090325520833, 0.0015625, 0.00140625, 0.00125, 0.00109375,
                                       0.0009375, 0.00078125, 0.000625, 0.00046875, 0.0003125, -0.044147135417,
                                       -0.088567708333, -0.044303385417};
    for (int k = 1; k <= 32; ++k)
        EXPECT_NEAR(m.filtt(k), k <= 14 ? filtt[static_cast<std::size_t>(k) - 1] : 0.0, 1e-10) << k;
    EXPECT_EQ(m.dmsg.trimmed(), "OK");
    EXPECT_EQ(m.noadmiss, 1);
}

TEST(NerfaModelSpectrum, QuarterlySeasonalMinimumAtFrequencyZero) {
    reset_blocks();
    Decomposition m = Decomposition::airline(4, {1.0, -0.5}, -0.7);
    ASSERT_EQ(m.run(), 0);
    EXPECT_NEAR(ESTSPECTRA.VIRR, 0.3999902343749985, 1e-9);
    expect_near(m.tht, m.ntht, {1.0, 0.084585920057, -0.915414079943}, 1e-7, "THT");
    EXPECT_NEAR(m.vart, 0.04913674558381311, 1e-7);
    // The seasonal numerator vanishes at frequency 0: its MA has the factor 1 - B.
    expect_near(m.ths, m.nths, {1.0, -0.097800371466, -0.489391800246, -0.412807828288}, 1e-5, "THS");
    EXPECT_NEAR(m.ths(1) + m.ths(2) + m.ths(3) + m.ths(4), 0.0, 1e-5);
    EXPECT_NEAR(m.vars, 0.012135829995702022, 1e-5);
    expect_near(m.thsa, m.nthsa, {1.0, -1.415405315082, 0.457998811643}, 1e-7, "THSA");
    EXPECT_NEAR(m.varsa, 0.7751325038406778, 1e-7);
    const std::vector<double> filtt = {0.18484375, 0.0941796875, 0.0028125, -0.04357421875, -0.089609375,
                                       -0.04498046875};
    for (int k = 1; k <= 6; ++k) EXPECT_NEAR(m.filtt(k), filtt[static_cast<std::size_t>(k) - 1], 1e-10) << k;
}

TEST(NerfaModelSpectrum, PolynomialPartOfASecondOrderMaGoesToTheTransitory) {
    reset_blocks();
    nerfa_test::Capture cap;
    // (1 - 0.5B - 0.2B^2)(1 - 0.7B^12): 15 MA coefficients against 14 AR.
    Decomposition m = Decomposition::airline(12, {1.0, -0.5, -0.2}, -0.7);
    m.out = 0;
    ASSERT_EQ(m.run(), 0);
    EXPECT_EQ(m.iquot, 1);
    // The quotient 0.56 + 0.28 cos w has its minimum 0.28 at pi, which the
    // irregular does not receive as well.
    EXPECT_NEAR(ESTSPECTRA.VIRR, 0.30556156030882037, 1e-9);
    expect_near(m.thc, m.nthc, {1.0, 1.0}, 1e-9, "THC");
    EXPECT_NEAR(m.varc, 0.14, 1e-9);
    expect_near(m.tht, m.ntht, {1.0, 0.029112989159, -0.970887010841}, 1e-7, "THT");
    EXPECT_NEAR(m.vart, 0.016591625565215522, 1e-7);
    expect_near(m.thsa, m.nthsa, {1.0, -1.475729093459, 0.293982222197, 0.190495492147}, 1e-7, "THSA");
    EXPECT_NEAR(m.varsa, 0.7349255272261155, 1e-7);
    const auto lines = cap.listing();
    const int at = find(lines, " TRANSITORY NUMERATOR");
    ASSERT_GE(at, 0);
    EXPECT_EQ(lines[static_cast<std::size_t>(at) - 3], "");
    EXPECT_EQ(lines[static_cast<std::size_t>(at) + 2], " TRANSITORY DENOMINATOR");
    EXPECT_EQ(lines[static_cast<std::size_t>(at) + 3], "     1.0000");
}

TEST(NerfaModelSpectrum, ComponentModelsOnTheFullListing) {
    reset_blocks();
    nerfa_test::Capture cap;
    Decomposition m = Decomposition::airline(12, {1.0, -0.5}, -0.7);
    ASSERT_EQ(m.run(), 0);
    const auto lines = cap.listing();
    // The root tables with their headings come first.
    EXPECT_GE(find(lines, " MA ROOTS OF TREND-CYCLE"), 0);
    EXPECT_GE(find(lines, " MA ROOTS OF SEASONALLY ADJUSTED SERIES"), 0);
    EXPECT_EQ(find(lines, " MA ROOTS OF TRANSITORY"), -1);
    const int banner = find(lines, "                     MODELS FOR THE COMPONENTS");
    ASSERT_GE(banner, 4);
    for (int k = 1; k <= 4; ++k) EXPECT_EQ(lines[static_cast<std::size_t>(banner - k)], "");
    EXPECT_EQ(lines[static_cast<std::size_t>(banner) + 1], std::string(21, ' ') + std::string(25, '-'));
    // The status line belongs to the reduced listing only.
    EXPECT_EQ(find(lines, "      DERIVATION OF THE COMPONENT MODELS :  OK" + std::string(78, ' ')), -1);

    const int tn = find(lines, " TREND-CYCLE NUMERATOR");
    ASSERT_GT(tn, banner);
    // One free-layout record: three numbers, each with one decimal point.
    const std::string& coef = lines[static_cast<std::size_t>(tn) + 1];
    EXPECT_EQ(std::count(coef.begin(), coef.end(), '.'), 3);
    double t1 = 0, t2 = 0, t3 = 0;
    ASSERT_EQ(std::sscanf(coef.c_str(), "%lf %lf %lf", &t1, &t2, &t3), 3) << coef;
    EXPECT_EQ(t1, 1.0);
    EXPECT_EQ(t2, m.tht(2));
    EXPECT_EQ(t3, m.tht(3));
    EXPECT_EQ(lines[static_cast<std::size_t>(tn) + 2], " TREND-CYCLE DENOMINATOR");
    EXPECT_EQ(lines[static_cast<std::size_t>(tn) + 3], "     1.0000    -2.0000     1.0000");
    EXPECT_EQ(lines[static_cast<std::size_t>(tn) + 4], " INNOV. VAR. (*)     0.04564");
    const int sn = find(lines, " SEAS. NUMERATOR");
    ASSERT_GT(sn, tn);
    const std::string& scoef = lines[static_cast<std::size_t>(sn) + 1];
    EXPECT_EQ(std::count(scoef.begin(), scoef.end(), '.'), 12);
    EXPECT_EQ(lines[static_cast<std::size_t>(sn) + 3],
              "     1.0000     1.0000     1.0000     1.0000     1.0000     1.0000     1.0000     1.0000     1.0000"
              "     1.0000     1.0000     1.0000");
    EXPECT_EQ(find(lines, " TRANSITORY NUMERATOR"), -1);
    const int irr = find(lines, " IRREGULAR");
    ASSERT_GT(irr, sn);
    EXPECT_EQ(lines[static_cast<std::size_t>(irr) + 1], " VAR.     0.40642");
    const int sa = find(lines, " SEASONALLY ADJUSTED NUMERATOR");
    ASSERT_GT(sa, irr);
    EXPECT_EQ(lines[static_cast<std::size_t>(sa) + 1], "     1.0000    -1.4746     0.4892");
    EXPECT_EQ(lines[static_cast<std::size_t>(sa) + 2], "");
    EXPECT_EQ(lines[static_cast<std::size_t>(sa) + 3], " SEASONALLY ADJUSTED DENOMINATOR");
    EXPECT_EQ(lines[static_cast<std::size_t>(sa) + 5], " INNOV. VAR. (*)     0.74029");
    EXPECT_EQ(lines[static_cast<std::size_t>(sa) + 6], "");
    EXPECT_EQ(lines[static_cast<std::size_t>(sa) + 7], "  (*)   IN UNITS OF VAR(A)");
    EXPECT_EQ(lines.size(), static_cast<std::size_t>(sa) + 8);
}

TEST(NerfaModelSpectrum, ReducedListingStatusAndSwitches) {
    reset_blocks();
    {
        nerfa_test::Capture cap;
        Decomposition m = Decomposition::airline(12, {1.0, -0.5}, -0.7);
        m.out = 0;
        m.smtr = 1;
        ASSERT_EQ(m.run(), 0);
        const auto lines = cap.listing();
        EXPECT_EQ(find(lines, " MA ROOTS OF TREND-CYCLE"), -1);
        const int st = find(lines, "      DERIVATION OF THE COMPONENT MODELS :  OK" + std::string(78, ' '));
        ASSERT_GE(st, 1);
        EXPECT_EQ(lines[static_cast<std::size_t>(st) - 1], "");
        EXPECT_EQ(find(lines, " IRREGULAR"), -1);  // SMTR 1
        EXPECT_GE(find(lines, " TREND-CYCLE NUMERATOR"), 0);
    }
    {
        // A status text whose 8th character is not blank prints on its own
        // record between double quotes.
        nerfa_test::Capture cap;
        Decomposition m = Decomposition::airline(12, {1.0, -0.5}, -0.7);
        m.out = 0;
        m.dmsg = "THE SPECIFICATION OF SOME OF THE MODELS MAY BE UNRELIABLE";
        ASSERT_EQ(m.run(), 0);
        const auto lines = cap.listing();
        const int st = find(lines, "      DERIVATION OF THE COMPONENT MODELS :");
        ASSERT_GE(st, 0);
        common::Text<80> t = "THE SPECIFICATION OF SOME OF THE MODELS MAY BE UNRELIABLE";
        EXPECT_EQ(lines[static_cast<std::size_t>(st) + 1], std::string(10, ' ') + "\"" + t.str() + "\"");
    }
    {
        // Without part banners nothing of the component models is listed.
        nerfa_test::Capture cap;
        Decomposition m = Decomposition::airline(12, {1.0, -0.5}, -0.7);
        m.out = 2;
        ASSERT_EQ(m.run(), 0);
        EXPECT_TRUE(cap.listing().empty());
        EXPECT_NEAR(m.varsa, 0.7402943502987317, 1e-7);
    }
}

// (1 - 0.4B)(1 + 0.3B^12): the irregular variance is negative.
Decomposition inadmissible() { return Decomposition::airline(12, {1.0, -0.4}, 0.3); }

TEST(NerfaModelSpectrum, NegativeIrregularVarianceWithoutApproximation) {
    reset_blocks();
    for (int out : {1, 2}) {
        nerfa_test::Capture cap;
        Decomposition m = inadmissible();
        m.noadmiss = 0;
        m.out = out;
        EXPECT_EQ(m.run(), 1);
        EXPECT_EQ(m.noadmiss, 0);
        EXPECT_NEAR(ESTSPECTRA.VIRR, -0.0925360902159876, 1e-6);
        const std::vector<std::string> expected = {
            "", "", "", "", " DECOMPOSITION INVALID,IRREGULAR SPECTRUM NEGATIVE",
            " TRY ANOTHER MODEL OR, FOR AN APPROXIMATION, SET NOADMISS=1."};
        EXPECT_EQ(cap.listing(), expected);
        // Nothing after the validity test ran.
        EXPECT_EQ(m.ntht, 0);
        EXPECT_EQ(m.vart, -1.0);
    }
}

TEST(NerfaModelSpectrum, NegativeIrregularVarianceAsksForAnApproximation) {
    reset_blocks();
    for (int noadmiss : {1, 2}) {
        nerfa_test::Capture cap;
        Decomposition m = inadmissible();
        m.noadmiss = noadmiss;
        EXPECT_EQ(m.run(), 0);
        EXPECT_EQ(m.noadmiss, 3);
        const std::string stars(29, '*');
        const std::vector<std::string> expected = {"", "", "", "", " DECOMPOSITION INVALID,IRREGULAR SPECTRUM NEGATIVE",
                                                   "", std::string(10, ' ') + stars,
                                                   std::string(12, ' ') + "THE MODEL IS APPROXIMATED",
                                                   std::string(10, ' ') + stars, ""};
        EXPECT_EQ(cap.listing(), expected);
    }
    nerfa_test::Capture cap;
    Decomposition m = inadmissible();
    m.out = 2;
    EXPECT_EQ(m.run(), 0);
    EXPECT_EQ(m.noadmiss, 3);
    EXPECT_TRUE(cap.listing().empty());
}

TEST(NerfaModelSpectrum, NoComponentArTheIrregularTakesTheQuotient) {
    reset_blocks();
    // A white-noise model: no AR, MA (1): nothing to split, VIRR = Q(1) = 1.
    Decomposition m;
    m.thtot = {1.0};
    m.phit = m.phic = m.phis = m.phisa = {1.0};
    m.nphtot = 1;
    m.mq = 12;
    m.bd = m.d = 0;
    m.out = 2;
    ASSERT_EQ(m.run(), 0);
    EXPECT_EQ(m.iquot, 0);
    EXPECT_DOUBLE_EQ(ESTSPECTRA.VIRR, 1.0);
    EXPECT_EQ(m.ntht, 1);
    EXPECT_EQ(m.nthsa, 1);
    EXPECT_EQ(m.varsa, 0.0);
}

TEST(NerfaModelSpectrum, WithoutSeasonalArTheSaSeriesFollowsTheModel) {
    reset_blocks();
    // (1 - B) x = (1 - 0.5B) a: trend-cycle (1 - B) only; the SA model is the model.
    Decomposition m;
    m.thtot = {1.0, -0.5};
    m.phit = m.phisa = {1.0, -1.0};
    m.phic = m.phis = {1.0};
    m.nphtot = 2;
    m.mq = 12;
    m.bd = 0;
    m.out = 2;
    ASSERT_EQ(m.run(), 0);
    expect_near(m.thsa, m.nthsa, {1.0, -0.5}, 0.0, "THSA");
    EXPECT_EQ(m.varsa, 1.0);
    // By hand: (1.25 - cos w)/(2 - 2 cos w) = 1/2 + 0.25/(2 - 2 cos w); the
    // trend-cycle part has its minimum 0.0625 at pi, so the canonical trend is
    // 0.0625 |1 + B|^2 / |1 - B|^2 and the irregular 0.5 + 0.0625.
    EXPECT_NEAR(ESTSPECTRA.VIRR, 0.5625, 1e-12);
    expect_near(m.tht, m.ntht, {1.0, 1.0}, 1e-9, "THT");
    EXPECT_NEAR(m.vart, 0.0625, 1e-9);
}

TEST(NerfaModelSpectrum, TransitoryMinimumBehindTheArPeak) {
    reset_blocks();
    // x = (1 - 1.4918903552 B + 0.7225 B^2) / (1 - 0.6160081826 B + 0.7225 B^2) a:
    // an MA zero pair at 0.5 rad and an AR peak at 1.2 rad, both of modulus 0.85,
    // all AR in the transitory. The spectrum falls from pi/2 to pi, so both
    // searches of the Part end at pi (value 1.8893806), but its lowest value
    // lies behind the peak: numpy (grid of 200001 frequencies, then bounded
    // refinement) gives 0.0203248158 at 0.4509621 rad. The irregular takes the
    // lowest value (the quotient plus the transitory minimum), and the
    // transitory keeps a spectrum that is nowhere negative.
    Decomposition m;
    m.thtot = {1.0, -1.4918903552136333, 0.7225};
    m.phic = m.phisa = {1.0, -0.6160081826103453, 0.7225};
    m.phit = m.phis = {1.0};
    m.nphtot = 3;
    m.mq = 12;
    m.bd = m.d = 0;
    m.out = 2;
    ASSERT_EQ(m.run(), 0);
    EXPECT_NEAR(ESTSPECTRA.VIRR, 0.02032481577129787, 1e-6);
    EXPECT_GT(m.varc, 0.0);
    EXPECT_EQ(m.dmsg.trimmed(), "OK");  // the factor fits its spectrum
}

TEST(NerfaModelSpectrum, SeasonalMinimumInANarrowDip) {
    reset_blocks();
    // The model of a noisy monthly batch series as ZEVRO handed it over:
    // (1 - 1.7409 B + B^2)(1 - 0.111 B^12) x = (1 - 1.3315 B + 0.1611 B^2 + 0.4496 B^3) a,
    // the AR pair on the unit circle at 0.515 rad (in the seasonal
    // component) beside an MA pair of modulus 0.99 at 0.443 rad. The seasonal
    // spectrum dips sharply between them; the searches from 0 and from the
    // midpoints between the seasonal frequencies end elsewhere, and the
    // seasonal numerator left after their minimum was negative from 0.35 to
    // 0.46 rad: its factor fitted with a squared error of 1.6e-4 and the
    // estimator weights failed their identity, so the series was given up.
    // tests/data/nerfa/canonical_minima_reference.py (numpy and scipy): the
    // seasonal minimum is -0.1404634984 at 0.4408 rad, the trend-cycle
    // minimum 0.0097304124, so the irregular would be -0.1307330860: the
    // model has no admissible decomposition and is approximated.
    const double r = 0.8326137555665943;  // 0.111^(1/12)
    Decomposition m;
    m.thtot = {1.0, -1.3315, 0.1611, 0.4496};
    m.phit = m.phisa = {1.0, -r};
    m.phis = {1.0,
              -0.9082862444334056,
              0.24374837889282452,
              0.20294825316322385,
              0.1689775072519119,
              0.1406929969192956,
              0.11714292454689407,
              0.09753481034504363,
              0.08120882473986224,
              0.06761558455180616,
              0.056297665788509865,
              0.04687421094180419,
              -0.07197188718852363,
              0.133315116712748};
    m.nphtot = 15;
    m.mq = 12;
    m.bd = m.d = 0;
    m.out = 2;
    ASSERT_EQ(m.run(), 0);
    EXPECT_NEAR(ESTSPECTRA.VIRR, -0.13073308603732825, 1e-6);
    EXPECT_EQ(m.noadmiss, 3);
}

TEST(NerfaModelSpectrum, TrendUnitRootAtFrequencyZero) {
    reset_blocks();
    // (1 - 0.285113 B - 0.231770 B^2)(1 - B^12) x = (1 - 0.559526 B^12) a, a
    // batch series: the trend-cycle AR (1 - B)(1 - 0.6446 B) vanishes at
    // frequency 0, where its cosine series rounds to a tiny negative number.
    // The trend-cycle spectrum read there on the grid is then the quotient of
    // two rounding errors, -7.3e9; it was taken as the minimum, the
    // irregular variance came out negative and the model was approximated
    // (131 of 10,000 batch series). Grid points at a root of the denominator
    // are passed over. tests/data/nerfa/canonical_minima_reference.py (numpy
    // and scipy): minima 0.1090581156 (trend-cycle), 0.0879910517
    // (transitory), 0.0274067306 (seasonal), irregular 0.2244558978.
    const double r1 = 0.6446444959650998, r2 = -0.3595314959650998;
    Decomposition m;
    m.thtot.assign(13, 0.0);
    m.thtot[0] = 1.0;
    m.thtot[12] = -0.559526;
    m.phit = {1.0, -1.0 - r1, r1};
    m.phic = {1.0, -r2};
    m.phisa = {1.0, -1.0 - r1 - r2, r1 + r2 + r1 * r2, -r1 * r2};
    m.phis.assign(12, 1.0);
    m.nphtot = 15;
    m.mq = 12;
    m.bd = 1;
    m.d = 0;
    m.out = 2;
    ASSERT_EQ(m.run(), 0);
    EXPECT_NEAR(ESTSPECTRA.VIRR, 0.22445589783478448, 1e-6);
    EXPECT_EQ(m.noadmiss, 1);
    EXPECT_EQ(m.dmsg.trimmed(), "OK");
}

TEST(NerfaModelSpectrum, DivisionByANearlyLowerDegreeArIsRefusedOrApproximated) {
    // (1 - B)(1 + a B) x = (1 + 0.609 B^12) e, the model a key set left after
    // its estimate a = 0.0102. As polynomials in c = cos w the denominator is
    // (2 - 2c)(1 + a^2 + 2ac), whose root c = -(1 + a^2)/(2a) = -49 makes a
    // quotient of the degree-12 numerator by it grow like 49^k (by hand): the
    // program's quotient reached -5e21, the irregular variance overflowed
    // its field and the estimator weights failed. The spectrum is split
    // without that quotient; the model has no admissible decomposition (its
    // irregular variance is -85.274433 by
    // tests/data/nerfa/small_ar_root_reference.py, mpmath), and with
    // NOADMISS 0 it is refused for that reason, with NOADMISS 1 it goes to
    // the approximation (NOADMISS 3, result 0). With a = 0.5 the same holds
    // (irregular variance below 0).
    struct Case {
        double a;
        int noadmiss;
        int result, noadmiss_after;
    };
    const Case cases[] = {
        {0.0102, 0, 1, 0},
        {0.0102, 1, 0, 3},
        {0.5, 0, 1, 0},
        {0.5, 1, 0, 3},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(testing::Message() << k.a << " NOADMISS " << k.noadmiss);
        reset_blocks();
        nerfa_test::Capture cap;
        Decomposition m;
        m.thtot.assign(13, 0.0);
        m.thtot[0] = 1.0;
        m.thtot[12] = 0.609;
        m.phit = {1.0, -1.0};
        m.phic = {1.0, k.a};
        m.phis = {1.0};
        m.phisa = {1.0, k.a - 1.0, -k.a};
        m.nphtot = 3;
        m.mq = 12;
        m.bd = 0;
        m.d = 1;
        m.out = 2;
        m.noadmiss = k.noadmiss;
        const int result = m.run();
        const auto lines = cap.listing();
        auto has = [&](const std::string& text) { return std::find(lines.begin(), lines.end(), text) != lines.end(); };
        EXPECT_EQ(result, k.result);
        EXPECT_EQ(m.noadmiss, k.noadmiss_after);
        EXPECT_FALSE(has(" THE SPECTRUM OF THE MODEL CANNOT BE DIVIDED ACCURATELY: AN AR ROOT OF THE MODEL IS NEAR 0"));
        // The listing without banners (OUT 2) says why only where the model is refused.
        EXPECT_EQ(has(" DECOMPOSITION INVALID,IRREGULAR SPECTRUM NEGATIVE"), k.noadmiss == 0);
    }
}

TEST(NerfaModelSpectrum, AnInaccurateDivisionIsApproximatedUnderEitherNoadmissThatAllowsIt) {
    // (1 - B)(1 - 0.01 B) x = (1 - 0.4 B)(1 - 0.6 B^12) e with both AR
    // factors in the trend-cycle and no transitory AR, so that the spectrum's
    // numerator is divided by the whole denominator. As a polynomial in
    // c = cos w the denominator's second root is c = (1 + a^2) / (2a) = 50.005
    // (by hand), so the quotient of the degree-13 numerator grows like 50^k
    // and its rounding (1e-16 x 50^11, some 5e2) far exceeds the 1e-5 of the
    // numerator that the division must keep: the split fails its test.
    // NOADMISS 0 refuses the model (result 2); NOADMISS 1 and 2 (the value
    // that a model approximated once carries) both approximate it (result 0,
    // NOADMISS 3), with the box of the approximation.
    struct Case {
        int noadmiss, result, noadmiss_after;
    };
    for (const Case k : {Case{0, 2, 0}, Case{1, 0, 3}, Case{2, 0, 3}}) {
        SCOPED_TRACE(testing::Message() << "NOADMISS " << k.noadmiss);
        reset_blocks();
        nerfa_test::Capture cap;
        Decomposition m;
        m.thtot = {1.0, -0.4, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, -0.6, 0.24};
        m.phit = {1.0, -1.01, 0.01};
        m.phic = {1.0};
        m.phis = {1.0};
        m.phisa = {1.0, -1.01, 0.01};
        m.nphtot = 3;
        m.mq = 12;
        m.bd = 0;
        m.d = 1;
        m.out = 1;
        m.noadmiss = k.noadmiss;
        EXPECT_EQ(m.run(), k.result);
        EXPECT_EQ(m.noadmiss, k.noadmiss_after);
        const auto lines = cap.listing();
        auto has = [&](const std::string& text) { return std::find(lines.begin(), lines.end(), text) != lines.end(); };
        EXPECT_TRUE(has(" THE SPECTRUM OF THE MODEL CANNOT BE DIVIDED ACCURATELY: AN AR ROOT OF THE MODEL IS NEAR 0"));
        EXPECT_EQ(has("            THE MODEL IS APPROXIMATED"), k.result == 0);
    }
}

TEST(NerfaModelSpectrum, SmallTransitoryArRootsAreDividedToThePrintedPrecision) {
    // (1 + aB)(1 - B) x = (1 - 0.4B)(1 - 0.6B^12) e, the model of log
    // AirPassengers with a small AR estimate: a quotient of the degree-13
    // numerator by the whole AR grows like (2a)^-k, its rounding reached
    // 1e-7 (a = 0.15), 6.5e-6 (a = 0.12) and 1.5e-5 (a = 0.1) of the
    // numerator, and the model was refused from a = 0.1 on. The canonical
    // irregular variance, from the pseudo-spectrum on 2e6 frequencies
    // (tests/data/nerfa/n18_numerics/division_reference.py, numpy): the
    // trend-cycle minimum theta(1)^2 / (4 (1 + a)^2) at pi plus the minimum of
    // the transitory part; at a = 0.1 and 0.01 from
    // tests/data/nerfa/small_ar_root_reference.py (mpmath, 60 digits), the
    // grid's values agree to 1e-9. The listing prints it with five decimals.
    struct Case {
        double a, virr;
        int result;
    };
    const Case cases[] = {{0.2, 0.061932554, 0}, {0.15, 0.065893186, 0}, {0.12, 0.068350403, 0}, {0.1, 0.070014399, 0}, {0.01, 0.077575422, 0}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.a);
        reset_blocks();
        nerfa_test::Capture cap;
        Decomposition m;
        // theta = (1 - 0.4B)(1 - 0.6B^12): 1, -0.4, 0 .. 0, -0.6, 0.24.
        m.thtot.assign(14, 0.0);
        m.thtot[0] = 1.0;
        m.thtot[1] = -0.4;
        m.thtot[12] = -0.6;
        m.thtot[13] = 0.24;
        m.phit = {1.0, -1.0};
        m.phic = {1.0, k.a};
        m.phis = {1.0};
        m.phisa = {1.0, k.a - 1.0, -k.a};
        m.nphtot = 3;
        m.mq = 12;
        m.bd = 0;
        m.d = 1;
        m.out = 2;
        m.noadmiss = 0;
        ASSERT_EQ(m.run(), k.result);
        EXPECT_NEAR(ESTSPECTRA.VIRR, k.virr, 1e-6);
        EXPECT_EQ(m.noadmiss, 0);
    }
}

// The canonical minima, and so the irregular variance, are exact to rounding
// wherever the minimum lies: at frequency 0 or pi, where the searches reach
// the end of the band only by halving or the grid check lies too near the
// search's end point to be taken, and inside the band, where the searches
// stop with a step of 5e-4 rad and their last value lay above the minimum
// by up to 1e-5 of it (a steep spectrum of a seasonal MA). References in 50
// digits, tests/data/nerfa/canonical_minima_exact_reference.py (mpmath: a
// grid over [0, pi] and golden sections), and the closed forms at 0 and pi
// noted with the cases; the program's values before this rule are noted
// where they were off.
TEST(NerfaModelSpectrum, CanonicalMinimaAreExactToRounding) {
    using nerfa_test::seasonal_ma;
    using nerfa_test::times;
    struct Case {
        const char* what;
        std::vector<double> theta, phit, phis, phic;
        int d, bd;
        double virr;
    };
    const std::vector<double> none = {1.0}, s12(12, 1.0);
    const Case cases[] = {
        // 0.6^2 / 1.3^2 at 0 (was 2.8e-12 above).
        {"at 0, transitory alone", {1.0, -0.4}, none, none, {1.0, 0.3}, 0, 0, 0.2130177514792899287},
        // (0.4 * 0.6)^2 / 1.15^2 at 0: log AirPassengers without mean.
        {"at 0, seasonal MA", times({1.0, -0.4}, seasonal_ma(-0.6)), none, none, {1.0, 0.15}, 0, 0,
         0.043553875236294898063},
        // (0.6 * 0.4)^2 / 0.85^2 at pi.
        {"at pi, seasonal MA", times({1.0, 0.4}, seasonal_ma(-0.6)), none, none, {1.0, 0.15}, 0, 0,
         0.079723183391003462117},
        // At 2.8821 rad (was 2.8e-7 above).
        {"inside, near pi", times({1.0, 0.7}, seasonal_ma(0.6)), none, none, {1.0, 0.15}, 0, 0,
         0.029980952756770920125},
        // At 0.2615 rad (was 1.9e-8 above).
        {"inside, near 0", times({1.0, -0.4}, seasonal_ma(0.6)), none, none, {1.0, -0.2}, 0, 0,
         0.094789817378387816511},
        // Trend-cycle (1 - B) with its minimum at pi, transitory (1 + 0.15B)
        // with its own next to 0 (was 8.8e-8 above).
        {"trend-cycle at pi, transitory inside", times({1.0, -0.4}, seasonal_ma(-0.6)), {1.0, -1.0}, none,
         {1.0, 0.15}, 1, 0, 0.065893186213463507607},
        // The airline model: trend-cycle (1 - B)^2 at pi, the seasonal
        // minimum inside the band (was 1.1e-12 above).
        {"seasonal inside", times({1.0, -0.4}, seasonal_ma(-0.3)), {1.0, -2.0, 1.0}, s12, none, 1, 1,
         0.20714416266053939317},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        reset_blocks();
        nerfa_test::Capture cap;
        Decomposition m = Decomposition::of_factors(k.theta, k.phit, k.phis, k.phic, k.d, k.bd);
        m.noadmiss = 0;
        ASSERT_EQ(m.run(), 0);
        // Rounding of the spectra as cosine series and of their partial
        // fractions: some units of 1e-16 against coefficients of order 1.
        EXPECT_NEAR(ESTSPECTRA.VIRR, k.virr, 1e-14);
    }
}

// A minimum at the end of the band is the spectrum's value there. The
// canonical trend-cycle numerator of an airline model has a double zero at
// pi, its MA the root -1: a value beside pi lower than the one at pi by a
// rounding error (1.6e-16 of it), taken as the minimum, moved the other MA
// root by 2.4e-8. The model ZEVRO estimated for log USAccDeaths; its
// trend-cycle MA (1 + B)(1 - r B) from
// tests/data/nerfa/canonical_minima_exact_reference.py (mpmath, 50 digits).
TEST(NerfaModelSpectrum, ATrendMinimumAtPiLeavesTheRootAtPiExact) {
    reset_blocks();
    nerfa_test::Capture cap;
    Decomposition m = Decomposition::airline(12, {1.0, -0.4710972971598531}, -0.59787843440560484);
    ASSERT_EQ(m.run(), 0);
    ASSERT_EQ(m.ntht, 3);
    EXPECT_NEAR(m.tht(2), 0.041879645937688874, 1e-12);
    EXPECT_NEAR(m.tht(3), -0.95812035406231113, 1e-12);
}

TEST(NerfaModelSpectrum, ModelsBeyondTheCapacitiesAreRefusedWithAMessage) {
    reset_blocks();
    {
        // Monthly BP 1 and BD 2: a full AR of 38 coefficients.
        nerfa_test::Capture cap;
        Decomposition m = Decomposition::airline(12, {1.0, -0.5}, -0.7);
        m.phis.assign(25, 0.5);
        m.phit = {1.0, -3.0, 3.0, -1.0};
        m.nphtot = 38;
        ESTSPECTRA.VIRR = 7.0;
        EXPECT_EQ(m.run(), 1);
        EXPECT_EQ(m.noadmiss, 1);
        EXPECT_EQ(ESTSPECTRA.VIRR, 0.0);
        const std::vector<std::string> expected = {
            "", " THE MODEL IS TOO LARGE FOR THE DECOMPOSITION: CHECK MEMORY CONSTRAINTS"};
        EXPECT_EQ(cap.listing(), expected);
    }
    {
        // 70 observations a year with a seasonal AR factor: 35 seasonal minima.
        nerfa_test::Capture cap;
        Decomposition m;
        m.thtot = {1.0, -0.5};
        m.phit = {1.0, -1.0};
        m.phis = {1.0, 0.9};
        m.phisa = {1.0, -1.0};
        m.nphtot = 3;
        m.mq = 70;
        m.bd = 0;
        EXPECT_EQ(m.run(), 1);
        EXPECT_EQ(cap.listing().size(), 2u);
        m.mq = 64;  // 32 searches fit
        m.out = 2;
        EXPECT_EQ(m.run(), 0);
    }
}

}  // namespace
}  // namespace nerfa

namespace nerfa {
namespace {

TEST(NerfaModelSpectrum, HarmonicListingOfTheMinima) {
    reset_blocks();
    {
        // With the reduced listing the key HAR lists nothing.
        nerfa_test::Capture cap;
        Decomposition m = Decomposition::airline(12, {1.0, -0.5}, -0.7);
        m.har = 1;
        m.out = 0;
        ASSERT_EQ(m.run(), 0);
        EXPECT_EQ(find(cap.listing(), " HARMONIC FUNCTIONS"), -1);
    }
    nerfa_test::Capture cap;
    Decomposition m = Decomposition::airline(12, {1.0, -0.5}, -0.7);
    m.har = 1;
    ASSERT_EQ(m.run(), 0);
    const auto lines = cap.listing();
    EXPECT_GE(find(lines, " HARMONIC FUNCTIONS"), 0);
    EXPECT_GE(find(lines, " QT(X) QUOTIENT"), 0);
    const int head = find(lines, " LOCAL       FREQUENCY      CONVERGENCE");
    ASSERT_GE(head, 0);
    EXPECT_EQ(lines[static_cast<std::size_t>(head) + 1], " MINIMA      (RADIANS)         TEST");
    const int seas = find(lines, " SEASONAL SPECTRUM.LOCAL MINIMA");
    ASSERT_GT(seas, head);
    // The local minima of the seasonal spectrum from 0 and the five midpoints
    // (numpy reference, 6 decimals), each converged.
    const char* fmin[] = {"0.017223", "0.016638", "0.013503", "0.012595", "0.012247", "0.012117"};
    for (int i = 0; i < 6; ++i) {
        const std::string& rec = lines[static_cast<std::size_t>(seas) + 2 + static_cast<std::size_t>(i)];
        EXPECT_EQ(rec.substr(0, 10), std::string("  ") + fmin[i]) << rec;
        EXPECT_EQ(rec.substr(rec.size() - 2), " 0") << rec;
    }
    EXPECT_EQ(lines[static_cast<std::size_t>(seas) + 9], " MINIMUM MINIMORUM");
    EXPECT_EQ(lines[static_cast<std::size_t>(seas) + 11], "   0.012117");
    const int tr = find(lines, " TREND-CYCLE SPECTRUM. SIMPLE MINIMUM");
    ASSERT_GT(tr, seas);
    // Both searches end at pi: one record.
    EXPECT_EQ(lines[static_cast<std::size_t>(tr) + 2], "  0.044303     3.1416            0");
    EXPECT_EQ(lines[static_cast<std::size_t>(tr) + 3], "");
    EXPECT_EQ(find(lines, " TRANSITORY SPECTRUM. SIMPLE MINIMUM"), -1);
}

}  // namespace
}  // namespace nerfa
