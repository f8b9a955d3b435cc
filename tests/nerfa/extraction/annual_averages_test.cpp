// Bias notes and annual averages. Expected values: the counters of the
// calendar layout by hand from their definitions, the averages of a series
// x(t) = t with an SA series x/2 and a constant trend-cycle of 2 in closed
// form, and the records from their field layouts (G12.4 of 14.5 is
// "   14.50    ", gfortran's rules).
#include "nerfa/extraction/annual_averages.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "nerfa/blocks/reset_blocks.hpp"
#include "nerfa/blocks/series.hpp"
#include "tests/nerfa/support/nerfa_capture.hpp"

namespace nerfa {
namespace {

using Lines = std::vector<std::string>;

TEST(NerfaAnnualAverages, CalendarLayout) {
    const struct {
        int NZ, MQ, PER0, FH;
        AnnualLayout want;
    } cases[] = {
        // The monthly series of ten whole years: the eleventh row is forecasts only.
        {120, 12, 1, 8, {0, 0, 4, 36, 3, 13, 1990}},
        // Starting in May: the first 8 months are left out, the first row is 1991.
        {120, 12, 5, 8, {8, 4, 0, 32, 3, 12, 1991}},
        {100, 12, 1, 24, {0, 4, 8, 56, 5, 13, 1990}},
        {41, 4, 2, 6, {3, 2, 0, 14, 4, 13, 1991}},
    };
    for (const auto& c : cases) {
        const AnnualLayout a = annual_layout(c.NZ, c.MQ, c.PER0, 1990, c.FH);
        EXPECT_EQ(a.k0, c.want.k0) << c.NZ << " " << c.PER0;
        EXPECT_EQ(a.r, c.want.r) << c.NZ << " " << c.PER0;
        EXPECT_EQ(a.g, c.want.g) << c.NZ << " " << c.PER0;
        EXPECT_EQ(a.T, c.want.T) << c.NZ << " " << c.PER0;
        EXPECT_EQ(a.nf, c.want.nf) << c.NZ << " " << c.PER0;
        EXPECT_EQ(a.Y, c.want.Y) << c.NZ << " " << c.PER0;
        EXPECT_EQ(a.first_year, c.want.first_year) << c.NZ << " " << c.PER0;
    }
}

// 30 months from May 2000, 8 forecasts: k0 8, r 10, g -6, T 26, nf 3, Y 4,
// so two rows: 2001 (t = 9 .. 20) and 2002 (t = 21 .. 32, two forecasts).
struct Averages {
    common::Vec<double, 100> x, sa, tr, fw, safc, trfc;
    Averages() {
        reset_blocks();
        SERIESINFO.NZ = 30;
        SERIESINFO.YEAR0 = 2000;
        SERIESINFO.PER0 = 5;
        for (int t = 1; t <= 30; ++t) {
            x(t) = t;
            sa(t) = 0.5 * t;
            tr(t) = 2.0;
        }
        for (int k = 1; k <= 59; ++k) {
            fw(k) = 30 + k;
            safc(k) = 0.5 * (30 + k);
            trfc(k) = 2.0;
        }
    }
    AnnualMeans run(int out_key, int MQ = 12, int LAM = 0) {
        return annual_averages(x, sa, tr, fw, safc, trfc, LAM, MQ, 8, ListingWord::from_key(out_key));
    }
};

TEST(NerfaAnnualAverages, TheYearlyTableOfTheFullListing) {
    nerfa_test::Capture cap;
    Averages a;
    const AnnualMeans m = a.run(0);
    // Yearly averages 14.5 and 26.5, halves 7.25 and 13.25, trend 2.
    EXPECT_DOUBLE_EQ(m.A, 20.5);
    EXPECT_DOUBLE_EQ(m.AS, 10.25);
    EXPECT_DOUBLE_EQ(m.AT, 2.0);
    EXPECT_DOUBLE_EQ(m.DS, 10.25);
    EXPECT_DOUBLE_EQ(m.DT, 18.5);
    const Lines want = {"",
                        "",
                        "   ANNUAL AVERAGES",
                        "   ---------------",
                        "   (including forecasting period)",
                        "",
                        "    YEAR             SERIES              ADJUSTED             TREND-CYCLE",
                        "                                         SERIES",
                        "",
                        "    2001            14.50                7.250                 2.000    ",
                        "    2002            26.50                13.25                 2.000    ",
                        "",
                        "  FULL PERIOD       20.50                10.25                 2.000    ",
                        "",
                        "    AVERAGE VALUE OF ABSOLUTE",
                        "    DIFFERENCES IN ANNUAL AVERAGES :",
                        "    (in % of average level)",
                        "",
                        "",
                        "    ADJUSTED SERIES :       100.    ",
                        "",
                        "        TREND-CYCLE :       925.    "};
    EXPECT_EQ(cap.listing(), want);
}

TEST(NerfaAnnualAverages, TheCompactBlockOfTheReducedListing) {
    nerfa_test::Capture cap;
    Averages a;
    a.run(1);
    const Lines want = {"",
                        "",
                        "                        SERIES        ADJUSTED        TREND",
                        "                                      SERIES",
                        "",
                        "  AVERAGE OVER         20.50         10.25         2.000    ",
                        "  FULL PERIOD",
                        "",
                        "  MEAN ABSOLUTE VALUE",
                        "  OF DIFFERENCES IN                  100.0         925.0    ",
                        "  ANNUAL AVERAGE",
                        "  (in % of the average level)"};
    EXPECT_EQ(cap.listing(), want);
}

TEST(NerfaAnnualAverages, AVanishingMeanLevelAndTheCasesWithoutAverages) {
    nerfa_test::Capture cap;
    Averages a;
    a.sa.fill(0.0);
    a.safc.fill(0.0);
    const AnnualMeans m = a.run(3);  // computed, but the listing goes nowhere
    EXPECT_EQ(m.AS, 1e-6);
    EXPECT_DOUBLE_EQ(m.DS, 20.5);
    EXPECT_TRUE(cap.listing().empty());
    // Yearly data, levels, and a listing without banners: no averages.
    for (const AnnualMeans n : {a.run(0, 1), a.run(0, 12, 1), a.run(2)}) EXPECT_EQ(n.A, 0.0);
    EXPECT_TRUE(cap.listing().empty());
}

TEST(NerfaAnnualAverages, BiasNotes) {
    const struct {
        int LAM, BIAS, out_key;
        Lines want;
    } cases[] = {
        {0, -1, 0, {"", "", "  SERIES OF LEVELS (INCLUDING FORECASTS) HAVE",
                    "  BEEN CORRECTED FOR BIAS IN LEVELS FOR EVERY YEAR.", "", "  WARNING:",
                    "           IF ANNUAL BIASES ARE LARGE, THIS CORRECTION MAY AFFECT",
                    "           THE STOCHASTIC PROPERTIES OF THE DECOMPOSITION.", "", ""}},
        {0, 1, 1, {"", "", "  SERIES OF LEVELS (INCLUDING FORECASTS) HAVE",
                   "  BEEN CORRECTED FOR BIAS IN OVERALL LEVEL.", "", ""}},
        {0, 0, 0, {}},
        {1, -1, 0, {}},
        {0, -1, 2, {}},
    };
    for (const auto& c : cases) {
        nerfa_test::Capture cap;
        bias_notes(c.LAM, c.BIAS, ListingWord::from_key(c.out_key));
        EXPECT_EQ(cap.listing(), c.want) << c.LAM << " " << c.BIAS << " " << c.out_key;
    }
}

}  // namespace
}  // namespace nerfa
