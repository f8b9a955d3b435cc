// The fourth part of the listing and the final component files: which
// sections, files and GRAPH.LST records appear under which keys, the
// pre-adjustment of a series from ZEVRO, the SA forecasts under BIAS -1, the
// routines of the final stage and the CMPFILE rows. Expected values: the
// records from their field layouts, the growth rates and pre-adjustment
// values by hand from the hand-set estimates and effects.
#include "nerfa/extraction/fourth_part.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "common/units.hpp"
#include "nerfa/blocks/components.hpp"
#include "nerfa/blocks/reset_blocks.hpp"
#include "nerfa/blocks/run.hpp"
#include "nerfa/blocks/series.hpp"
#include "nerfa/decomposition/listing_word.hpp"
#include "nerfa/extraction/analysis_services.hpp"
#include "nerfa/files/file_units.hpp"
#include "tests/nerfa/support/nerfa_capture.hpp"
#include "tests/support/run_program.hpp"
#include "tests/support/temp_folder.hpp"

namespace nerfa {
namespace {

using Lines = std::vector<std::string>;

// What the stand-ins of the final stage saw.
struct Final {
    // rates_effects starts at -1 so that a call with EFFECTS 0 differs from no call.
    int serrorl = 0, detcomp = 0, rates = 0, rates_effects = -1;
} seen;

// The three spies count their calls and write to none of their arrays, so the estimates set in
// SetUp are not altered by them.
void serrorl_spy(VecRef<const double>, VecRef<const double>, VecRef<const double>, VecRef<const double>,
                 VecRef<const double>, int, int, int, int, int, int, int, VecRef<const double>, double, int, int) {
    ++seen.serrorl;
}
void detcomp_spy(VecRef<const double>, VecRef<double>, VecRef<const double>, VecRef<double>, VecRef<double>,
                 VecRef<double>, VecRef<double>, VecRef<double>, VecRef<double>, int, int, int, int, int, int, int,
                 int, const Title80&, int, int, int, int, int, int, int, int) {
    ++seen.detcomp;
}
void rates_spy(VecRef<const double>, VecRef<const double>, VecRef<const double>, VecRef<const double>,
               VecRef<const double>, VecRef<const double>, int, int, int, int EFFECTS, int) {
    ++seen.rates;
    seen.rates_effects = EFFECTS;
}

// Eight quarters are two full years; with two forecasts the estimates are needed up to period 10.
constexpr int NZ = 8, FH = 2;

// Each test starts from a small quarterly series with hand-set estimates, changes the blocks it is
// about, calls run() and then looks at the captured listing, the files, the scratch units and the
// spy counters.
class NerfaFourthPart : public ::testing::Test {
protected:
    void SetUp() override {
        // This has to come before the assignments below, which fill the same blocks.
        reset_blocks();
        seen = Final{};
        // The slots are in the order AUTOCOMP, SECOND and then the three final-stage routines; the
        // first two stay null because these tests only watch the last three.
        set_analysis_services({nullptr, nullptr, serrorl_spy, detcomp_spy, rates_spy});
        // GRAPHDIR is the relative path "graph", so it meets these folders only while the
        // temporary folder is the working directory.
        for (const char* d : {"graph/series", "graph/forecast"}) std::filesystem::create_directories(dir.path() / d);
        common::units().open_scratch(unit::series_list);
        common::units().open_scratch(unit::cmpfile);
        CMDLINE.GRAPHDIR = "graph";
        SeriesInfo& si = SERIESINFO;
        si.NZ = NZ;
        si.MQ = 4;
        si.NPERROW = 4;
        si.YEAR0 = 2000;
        si.PER0 = 1;
        si.SHORTTITLE = "FOURTH";
        RunKeys& k = RUNKEYS;
        k.TITLE = "SERIESNAME OF THE TEST";
        k.ITER = 2;
        // A value other than 3, so that the tests can see the stage set NDEC to 3.
        k.NDEC = 5;
        CompModels& c = COMPMODELS;
        c.NPHIS = 4;
        c.NPHIT = 3;
        c.NPHIC = 1;
        SigexResults& s = SIGEXRESULTS;
        // The arrays are filled well beyond NZ + FH = 10, so reads in the forecast span find
        // defined values.
        for (int t = 1; t <= 40; ++t) {
            x(t) = std::log(200.0 + t);
            xorig(t) = 200.0 + t;
            // Growth by a constant factor gives the same logarithmic rate, 100 ln 1.01, in every
            // period.
            s.TREND(t) = 100.0 * std::pow(1.01, t);
            // The SA series rises by exactly 1 per period, from 102 at t = 1, so its differences
            // and log rates are easy to work out by hand.
            s.SA(t) = 101.0 + t;
            s.SEASONAL(t) = t % 2 == 0 ? 102.0 : 98.0;
            s.IRREG(t) = 100.0;
            s.TRANS(t) = 100.0;
        }
    }
    // Services and units are global and outlive the fixture; left as they are, they would carry
    // over into the next test.
    void TearDown() override {
        set_analysis_services({});
        common::units().close(unit::series_list);
        common::units().close(unit::cmpfile);
    }
    // The literal 4 is the period and has to agree with SERIESINFO.MQ. Changes to the blocks must
    // be made before the call, except for OUT, which is overwritten here from out_key.
    void run(int LAM, int out_key, int smtr = 0) {
        RUNKEYS.OUT = ListingWord::from_key(out_key).word();
        fourth_part_stage(x, xext, xorig, LAM, 4, FH, smtr);
    }
    // Rewinds and reads to the end, so the whole unit is returned wherever it stood before, and
    // the unit is left at its end.
    static Lines unit_lines(int u) {
        common::units().rewind(u);
        Lines out;
        std::string line;
        while (common::units().read_line(u, line)) out.push_back(line);
        return out;
    }
    bool exists(const std::string& name) const { return std::filesystem::exists(dir.path() / name); }
    Lines file(const std::string& name) const { return test_support::lines_of(dir.read(name)); }
    // The records of the listing that begin with one of the headings.
    static Lines headings(const Lines& l) {
        // These are prefixes, and their leading blanks count. " SEASONAL" also catches "
        // SEASONALLY ADJUSTED SERIES". No entry is a prefix of another, so a record is collected
        // at most once; a new entry must keep to that or lines will appear twice.
        static const char* const heads[] = {" FOURTH PART:",
                                            " PREADJUSTMENT COMPONENT",
                                            " ORIGINAL SERIES",
                                            " (Corrected by ZEVRO)",
                                            "    STOCHASTIC COMPONENT",
                                            " SEASONAL",
                                            " TRANSITORY",
                                            " TREND-CYCLE",
                                            " IRREGULAR",
                                            " STANDARD ERROR",
                                            "    RATE OF GROWTH"};
        Lines out;
        for (const std::string& r : l)
            for (const char* h : heads)
                if (r.rfind(h, 0) == 0) out.push_back(r);
        return out;
    }

    // Members are destroyed in reverse order, so the temporary folder outlasts the capture object.
    test_support::TempFolder dir;
    nerfa_test::Capture cap;
    common::Vec<double, 680> x, xext;
    common::Vec<double, 600> xorig;
};

TEST_F(NerfaFourthPart, LogsWithoutEffectsInARunOverSeveralSeries) {
    // LAM 0 with key 0: the components are factors and the full set of banners is expected, in
    // exactly this order.
    run(0, 0);
    EXPECT_EQ(headings(cap.listing()), (Lines{" FOURTH PART:",
                                             " ORIGINAL SERIES",
                                             "    STOCHASTIC COMPONENT",
                                             " SEASONAL FACTORS (X 100)",
                                             " STANDARD ERROR OF SEASONAL FACTORS (X 100)",
                                             " TREND-CYCLE",
                                             " STANDARD ERROR OF TREND-CYCLE",
                                             " SEASONALLY ADJUSTED SERIES",
                                             " STANDARD ERROR OF SEASONALLY ADJUSTED SERIES",
                                             " IRREGULAR FACTORS (X 100)",
                                             "    RATE OF GROWTH"}));
    const Lines l = cap.listing();
    const auto banner = std::find(l.begin(), l.end(), " FOURTH PART:");
    ASSERT_NE(banner, l.end());
    EXPECT_EQ(*(banner + 1), " ESTIMATES OF THE COMPONENTS (LEVELS)");
    EXPECT_EQ(RUNKEYS.NDEC, 3);

    // The fixed-name files of a series without ZEVRO's effects; the factor
    // files carry 888.0 in their header.
    for (const char* f : {"sfin.t", "trfin.t", "safin.t", "irfin.t", "trate.t", "sarate.t"})
        EXPECT_TRUE(exists(std::string("graph/series/") + f)) << f;
    for (const char* f : {"seasfac.t", "trendo.t", "seasadjo.t", "irregfac.t", "cfin.t", "growt.t", "preadf.t"})
        EXPECT_FALSE(exists(std::string("graph/series/") + f)) << f;
    const Lines sf = file("graph/series/sfin.t");
    // A series file has six header lines and then one value per line, so the first value is at
    // index 6.
    ASSERT_EQ(sf.size(), 6u + NZ);
    EXPECT_EQ(sf[0], "  8");
    EXPECT_EQ(sf[2], "   888.0000");
    EXPECT_EQ(sf[4], "  SEASONAL FACTORS");
    EXPECT_EQ(file("graph/series/trfin.t")[2], "     0.0000");
    // Growth of the trend-cycle 100 x 1.01^t: 100 ln 1.01 = 0.995033085...
    const Lines tr = file("graph/series/trate.t");
    // A rate needs the period before it, so eight values give seven rates and the first belongs to
    // t = 2.
    ASSERT_EQ(tr.size(), 6u + NZ - 1);
    EXPECT_EQ(tr[0], "  7");
    EXPECT_EQ(tr[4], "  TREND-CYCLE; QUARTERLY RATE of GROWTH (%)");
    // ln(TREND(2) / TREND(1)) is ln 1.01, since the factor 100 cancels.
    EXPECT_NEAR(std::stod(tr[6]), 100.0 * std::log(1.01), 1e-12);
    // SA growth from 102 to 103: 100 ln(103/102).
    EXPECT_NEAR(std::stod(file("graph/series/sarate.t")[6]), 100.0 * std::log(103.0 / 102.0), 1e-12);

    // Per-series files named after the listing word, listed in GRAPH.LST.
    EXPECT_EQ(unit_lines(unit::series_list), (Lines{"seriesna.tre", "seriesna.sa "}));
    EXPECT_TRUE(exists("graph/series/seriesna.tre"));

    // The forecasts in levels and the growth table; no final components.
    EXPECT_EQ(seen.serrorl, 1);
    EXPECT_EQ(seen.rates, 1);
    // EFFECTS 0 goes with a series that has no effects from ZEVRO; the initial -1 would mean that
    // the routine was not called.
    EXPECT_EQ(seen.rates_effects, 0);
    EXPECT_EQ(seen.detcomp, 0);
}

TEST_F(NerfaFourthPart, LevelsShowTheTransitoryCopyAndWriteNoFactorFiles) {
    // With IQUOT 1 the transitory component appears in the tables and gets a .cyc file, while the
    // test before, which leaves it unset, has neither.
    SIGEXRESULTS.IQUOT = 1;
    for (int t = 1; t <= NZ + FH; ++t) SIGEXRESULTS.TRANSST(t) = 5.0;  // the copy taken before the error analysis
    RUNKEYS.ITER = 3;
    run(1, 1);
    EXPECT_EQ(headings(cap.listing()), (Lines{" SEASONAL COMPONENT ",
                                             " STANDARD ERROR OF SEASONAL",
                                             " TRANSITORY COMPONENT ",
                                             " STANDARD ERROR OF TRANSITORY COMP.",
                                             " TREND-CYCLE",
                                             " STANDARD ERROR OF TREND-CYCLE",
                                             " SEASONALLY ADJUSTED SERIES",
                                             " STANDARD ERROR OF SEASONALLY ADJUSTED SERIES",
                                             " IRREGULAR COMPONENT"}));
    EXPECT_EQ(unit_lines(unit::series_list), (Lines{"seriesna.cyc", "seriesna.tre", "seriesna.sa "}));
    const Lines cyc = file("graph/series/seriesna.cyc");
    ASSERT_EQ(cyc.size(), 6u + NZ);
    EXPECT_EQ(cyc[4], "  TRANSITORY COMPONENT");
    // TRANS holds 100 and TRANSST holds 5, so this value tells which of the two arrays was
    // written.
    EXPECT_EQ(std::stod(cyc[6]), 5.0);
    for (const char* f : {"trfin.t", "safin.t", "growt.t", "growsa.t"})
        EXPECT_TRUE(exists(std::string("graph/series/") + f)) << f;
    for (const char* f : {"sfin.t", "cfin.t", "irfin.t", "trate.t"})
        EXPECT_FALSE(exists(std::string("graph/series/") + f)) << f;
    EXPECT_EQ(file("graph/series/growt.t")[4], "  PERIOD-TO-PERIOD TREND-CYCLE GROWTH");
    // In levels the growth is a plain difference, SA(2) - SA(1) = 103 - 102 = 1; a log rate would
    // be about 0.976.
    EXPECT_NEAR(std::stod(file("graph/series/growsa.t")[6]), 1.0, 1e-12);
    // LAM matters here: the same key 1 with LAM 0 calls the routine once, as the table test below
    // shows.
    EXPECT_EQ(seen.serrorl, 0);
    EXPECT_EQ(seen.rates, 0);
}

TEST_F(NerfaFourthPart, ASeriesFromZevroWithEffectsInLogs) {
    SERIESINFO.ZEVRO = 1;
    SERIESINFO.NPAREG = 1;
    ZevroEffects& z = ZEVROEFFECTS;
    for (int t = 1; t <= 40; ++t) {
        // Twice the series makes the ratio the same in every period, which gives the constant 200
        // expected below.
        z.UNCORR(t) = 2.0 * xorig(t);
        z.LSEFF(t) = 1.1;
        z.TOEFF(t) = z.EASTEFF(t) = 1.0;
        z.TDEFF(t) = 1.2;
        // In logs the effects multiply, so a column without effect has to hold 1; a 0 would wipe
        // out the whole product. Only column 3 then departs from it.
        for (int j = 1; j <= kNumRegCols; ++j) z.REGEFF(t, j) = 1.0;
        z.REGEFF(t, 3) = 1.5;
    }
    run(0, 0);
    const Lines h = headings(cap.listing());
    EXPECT_NE(std::find(h.begin(), h.end(), " (Corrected by ZEVRO)"), h.end());
    EXPECT_EQ(std::find(h.begin(), h.end(), " PREADJUSTMENT COMPONENT"), h.end());
    for (const char* f : {"seasfac.t", "trendo.t", "seasadjo.t", "irregfac.t", "preadf.t", "xorig.t"})
        EXPECT_TRUE(exists(std::string("graph/series/") + f)) << f;
    EXPECT_FALSE(exists("graph/series/sfin.t"));
    EXPECT_TRUE(unit_lines(unit::series_list).empty());
    // 100 O/x = 200 over the series, 100 x 1.1 x 1.2 x 1.5 = 198 over the forecasts.
    EXPECT_EQ(SIGEXERRORS.PREADJ(1), 200.0);
    // The observed span takes the ratio of the uncorrected series to x, but the forecasts have no
    // such ratio and use the product of the effects, hence 198 and not 200.
    EXPECT_NEAR(SIGEXERRORS.PREADJ(NZ + 1), 198.0, 1e-12);
    EXPECT_NEAR(SIGEXERRORS.PREADJ(NZ + FH), 198.0, 1e-12);
    // The adjustment stops at NZ + FH = 10, although the effects were set up to 40.
    EXPECT_EQ(SIGEXERRORS.PREADJ(NZ + FH + 1), 0.0);
    const Lines fd = file("graph/forecast/fdetf.t5");
    // The file covers 2 FH + 1 = 5 periods centred on NZ, 6 to 10. Index 2 is therefore period 8,
    // the last observed one, and index 3 is the first forecast.
    ASSERT_EQ(fd.size(), 6u + 2 * FH + 1);
    EXPECT_EQ(fd[0], "  5");
    EXPECT_EQ(fd[1], "  8");
    EXPECT_EQ(fd[4], "  FORECAST PREADJUSTMENT FACTORS");
    EXPECT_NEAR(std::stod(fd[6 + 2]), 200.0, 1e-12);
    EXPECT_NEAR(std::stod(fd[6 + 3]), 198.0, 1e-6);
    EXPECT_EQ(file("graph/series/xorig.t")[4], "  ORIG. UNCORRECTED SERIES (from ZEVRO)");
    // With effects the final components routine is called and the rates routine is not, the
    // reverse of the run without effects.
    EXPECT_EQ(seen.detcomp, 1);
    EXPECT_EQ(seen.rates, 0);
    EXPECT_EQ(seen.serrorl, 1);
    comparison_rows();
    EXPECT_TRUE(unit_lines(unit::cmpfile).empty());
}

TEST_F(NerfaFourthPart, ASeriesFromZevroInLevelsAndOneWithZevroTwo) {
    SERIESINFO.ZEVRO = 1;
    SERIESINFO.NPAREG = 1;
    ZevroEffects& z = ZEVROEFFECTS;
    for (int t = 1; t <= 40; ++t) {
        // In levels the adjustment is a difference, so the added 3 comes back as PREADJ in the
        // observed span.
        z.UNCORR(t) = xorig(t) + 3.0;
        z.LSEFF(t) = 1.0;
        z.TOEFF(t) = 2.0;
        z.EASTEFF(t) = 0.0;
        z.TDEFF(t) = 0.5;
        z.REGEFF(t, 2) = 0.25 * t;  // each period has its own regression effect
    }
    run(1, 0);
    const Lines l = cap.listing();
    const auto head = std::find(l.begin(), l.end(), " PREADJUSTMENT COMPONENT");
    ASSERT_NE(head, l.end());
    EXPECT_EQ(*(head + 1), " Outliers and Other Deterministic Effects");
    EXPECT_EQ(*(head + 2), "");
    EXPECT_EQ(*(head + 3), " (from ZEVRO)");
    EXPECT_EQ(SIGEXERRORS.PREADJ(NZ), 3.0);
    // The effects add up: 1 + 2 + 0 + 0.5 = 3.5, plus the regression effect of the period itself.
    // Period 9 gives 3.5 + 2.25 = 5.75 and period 10 gives 6, so a wrong period index would show.
    EXPECT_EQ(SIGEXERRORS.PREADJ(NZ + 1), 3.5 + 0.25 * (NZ + 1));
    EXPECT_EQ(SIGEXERRORS.PREADJ(NZ + 2), 3.5 + 0.25 * (NZ + 2));
    EXPECT_EQ(file("graph/series/xorig.t")[4], "  ORIG. UNCORRECTED SERIES (from ZEVRO=");
    EXPECT_TRUE(exists("graph/series/preadc.t"));
    EXPECT_TRUE(exists("graph/forecast/fdetc.t5"));
    EXPECT_EQ(seen.detcomp, 1);

    // ZEVRO 2: no pre-adjustment, but the final components all the same.
    std::filesystem::remove(dir.path() / "graph/series/preadc.t");
    SERIESINFO.ZEVRO = 2;
    run(1, 0);
    EXPECT_FALSE(exists("graph/series/preadc.t"));
    // The first run left 3 here, so the zero shows that the stage clears the array and keeps
    // nothing from an earlier series.
    EXPECT_EQ(SIGEXERRORS.PREADJ(NZ), 0.0);
    // The counter is not reset between the two runs, so 2 means one call from each.
    EXPECT_EQ(seen.detcomp, 2);
}

TEST_F(NerfaFourthPart, BiasMinusOneGivesTheSaSeriesTheTrendForecasts) {
    RUNKEYS.BIAS = -1;
    // One period more than the eight that are replaced, so that the upper bound can be checked: at
    // period 17 the trend is 119 and the SA series 118.
    for (int t = NZ + 1; t <= NZ + 9; ++t) SIGEXRESULTS.TREND(t) = 7.0 * t;
    run(0, 2);
    for (int k = 1; k <= 8; ++k) EXPECT_EQ(SIGEXRESULTS.SA(NZ + k), 7.0 * (NZ + k)) << k;
    // The ninth forecast keeps the value from SetUp, 101 + 17 = 118.
    EXPECT_EQ(SIGEXRESULTS.SA(NZ + 9), 101.0 + NZ + 9);
    EXPECT_EQ(RUNKEYS.NDEC, 3);
    // Without banners: no tables, headings, growth files or component forecasts.
    EXPECT_TRUE(headings(cap.listing()).empty());
    // Key 2 silences the tables but not the final component files.
    EXPECT_TRUE(exists("graph/series/trfin.t"));
    EXPECT_FALSE(exists("graph/series/trate.t"));
    EXPECT_EQ(seen.serrorl, 0);
    EXPECT_EQ(seen.rates, 0);
}

TEST_F(NerfaFourthPart, TheTableFileAndTheNoteOfTheSmootherTrend) {
    // The table file needs both an open unit and TABLEFLAG, and SetUp provides neither.
    common::units().open_scratch(unit::table);
    CMDLINE.TABLEFLAG = 1;
    run(0, 1, 1);
    // A header and the rows 1 .. NZ + max(2 MQ, 8) of the observed span.
    EXPECT_EQ(unit_lines(unit::table).size(), 1u + NZ + 8);
    const Lines l = cap.listing();
    EXPECT_NE(std::find(l.begin(), l.end(), "  SMTR=1 MAY AFFECT THE S.E. OF TREND-CYCLE"), l.end());
    EXPECT_EQ(seen.serrorl, 1);
    // With ZEVRO's effects the final components take it over.
    common::units().open_scratch(unit::table);
    // The unit was opened afresh just before, so rows from the first run can't hide that this one
    // writes none.
    SERIESINFO.ZEVRO = 2;
    run(0, 1);
    EXPECT_TRUE(unit_lines(unit::table).empty());
    common::units().close(unit::table);
}

TEST_F(NerfaFourthPart, ComparisonRowsOfARunUnderOneListing) {
    // The rows also need ITER other than 0 and no effects from ZEVRO; SetUp gives ITER 2, and the
    // loop below breaks one of these conditions at a time.
    CMDLINE.ONELIST = 1;
    comparison_rows();
    const Lines c = unit_lines(unit::cmpfile);
    // Three heading records come before one row for each observed period; forecasts get no rows.
    ASSERT_EQ(c.size(), 3u + NZ);
    EXPECT_EQ(c[0], "");
    EXPECT_EQ(c[1], "    " + std::string(RUNKEYS.TITLE.view()));
    EXPECT_EQ(c[2], "  TREND-CYCLE  SA SERIES        TRANS. COMP.    PREAD. COMP");
    // 6X and G18.9: 101 is F14.6 and four blanks, 0.0 F14.8 and four blanks.
    EXPECT_EQ(c[3], "          101.000000              102.000000              100.000000              0.00000000    ");
    // A single series run, or a series with ZEVRO's effects: no rows.
    for (auto set : {+[] { RUNKEYS.ITER = 0; }, +[] { SERIESINFO.ZEVRO = 1; }}) {
        common::units().open_scratch(unit::cmpfile);  // a new, empty file
        // Both keys are put back before set() changes one, so each pass tests a single condition
        // and not what the previous pass left.
        RUNKEYS.ITER = 2;
        SERIESINFO.ZEVRO = 0;
        set();
        comparison_rows();
        EXPECT_TRUE(unit_lines(unit::cmpfile).empty());
    }
}

TEST(NerfaPerSeriesName, TheListingWordWithSafeCharacters) {
    const struct {
        const char* title;
        const char* ext;
        const char* want;
    } cases[] = {
        {"SERIESNAME OF THE TEST", ".TRE", "SERIESNA.TRE"},
        {"  AB CD", ".SA", "AB.SA       "},
        {"A/B\\C:D|", ".CYC", "A_B_C_D_.CYC"},
        {"MODEL12", ".SA", "MODEL12.SA  "},
        {"", ".SA", ".SA         "},
    };
    for (const auto& c : cases)
        EXPECT_EQ(std::string(per_series_name(common::Text<80>(c.title), c.ext).view()), c.want) << c.title;
}

}  // namespace
}  // namespace nerfa
