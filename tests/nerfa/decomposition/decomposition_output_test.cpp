// The spectrum, estimator-spectrum and gain files of the decomposition. The
// marked grid points follow from the band rule worked by hand; the values at
// pi from the canonical minima (the numpy reference of the model spectrum
// tests); the gains of trend-cycle, seasonal and irregular add to 1 at every
// frequency, because the three canonical spectra add to the model's.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <numbers>
#include <string>
#include <vector>

#include "common/units.hpp"
#include "nerfa/blocks/components.hpp"
#include "nerfa/blocks/reset_blocks.hpp"
#include "nerfa/blocks/run.hpp"
#include "nerfa/blocks/series.hpp"
#include "tests/nerfa/decomposition/decomposition_model.hpp"
#include "tests/nerfa/support/nerfa_capture.hpp"
#include "tests/support/run_program.hpp"
#include "tests/support/temp_folder.hpp"

namespace nerfa {
namespace {

namespace fs = std::filesystem;
using nerfa_test::Decomposition;
constexpr double kTwoPi = 2.0 * std::numbers::pi;

class NerfaSpectrumFiles : public ::testing::Test {
protected:
    void SetUp() override {
        reset_blocks();
        fs::create_directories(dir.path() / "graph" / "spectra");
        fs::create_directories(dir.path() / "graph" / "filters");
        CMDLINE.GRAPHDIR = "graph";
        SERIESINFO.SHORTTITLE = "AIRLINE PASSENGERS";
    }
    std::vector<std::string> file(const std::string& sub, const std::string& name) const {
        return test_support::lines_of(dir.read("graph/" + sub + "/" + name));
    }
    std::vector<std::string> names(const std::string& sub) const {
        std::vector<std::string> out;
        for (const auto& e : fs::directory_iterator(dir.path() / "graph" / sub)) out.push_back(e.path().filename());
        std::sort(out.begin(), out.end());
        return out;
    }
    static std::vector<double> values(const std::vector<std::string>& lines, int header) {
        std::vector<double> v;
        for (std::size_t i = static_cast<std::size_t>(header); i < lines.size(); ++i)
            v.push_back(std::strtod(lines[i].c_str(), nullptr));
        return v;
    }
    // Grid points (1-based) holding 1000 / (2 pi).
    static std::vector<int> marked(const std::vector<double>& v) {
        std::vector<int> out;
        for (std::size_t i = 0; i < v.size(); ++i)
            if (std::abs(v[i] - 1000.0 / kTwoPi) < 1e-5) out.push_back(static_cast<int>(i) + 1);
        return out;
    }

    nerfa_test::Capture cap;
    test_support::TempFolder dir;
};

TEST_F(NerfaSpectrumFiles, MonthlyAirlineWritesTheSpectraAndGainsWithTheirHeaders) {
    Decomposition m = Decomposition::airline(12, {1.0, -0.5}, -0.7);
    m.pg = 0;
    ASSERT_EQ(m.run(), 0);
    EXPECT_EQ(names("spectra"), (std::vector<std::string>{"spect.t3", "spectei.t3", "spectes.t3", "spectesa.t3",
                                                           "spectet.t3", "spects.t3", "spectsa.t3", "spectt.t3"}));
    EXPECT_EQ(names("filters"),
              (std::vector<std::string>{"filtfadj.t4f", "filtfi.t4f", "filtfs.t4f", "filtft.t4f"}));

    const auto spect = file("spectra", "spect.t3");
    ASSERT_EQ(spect.size(), 305u);
    EXPECT_EQ(spect[0], "300");
    EXPECT_EQ(spect[1], "     1.5000");
    EXPECT_EQ(spect[2], "  AIRLINE ");
    EXPECT_EQ(spect[3], "  SPECTRUM SERIES");
    EXPECT_EQ(spect[4], "  50");
    // BD 1: the points within 0.048 of frequency 0 and of the seasonal
    // frequencies, in units of pi/6: 1, 2, 48..52, ..., 298..300.
    std::vector<int> want{1, 2};
    for (int c = 50; c <= 250; c += 50)
        for (int j = c - 2; j <= c + 2; ++j) want.push_back(j);
    for (int j = 298; j <= 300; ++j) want.push_back(j);
    EXPECT_EQ(marked(values(spect, 5)), want);

    const auto seas = file("spectra", "spects.t3");
    EXPECT_EQ(seas[1], "     1.5000");  // a non-stationary seasonal AR: HS
    EXPECT_EQ(seas[3], "  SPECTRUM SEASONAL");
    EXPECT_EQ(marked(values(seas, 5)), (std::vector<int>{50, 100, 150, 200, 250, 300}));

    const auto trend = file("spectra", "spectt.t3");
    EXPECT_EQ(trend[3], "  SPECTRUM TREND-CYCLE");
    const auto tv = values(trend, 5);
    EXPECT_DOUBLE_EQ(tv[0], 1.5);                      // first value HS for a differenced model
    EXPECT_NEAR(tv[299], 0.01 / kTwoPi, 1e-10);        // the minimum lies at pi

    const auto irr = file("spectra", "spectei.t3");
    ASSERT_EQ(irr.size(), 725u);
    EXPECT_EQ(irr[0], "720");
    EXPECT_EQ(irr[1], "   -10.0000");
    EXPECT_EQ(irr[3], "  SPECTRUM: IRREGULAR ESTIMATOR");
    EXPECT_EQ(irr[4], " 120");
    const auto tet = file("spectra", "spectet.t3");
    EXPECT_EQ(tet[3], "  SPECTRUM: TREND-CYCLE ESTIMATOR");
    EXPECT_EQ(tet[4], "  50");
    EXPECT_EQ(tet[5], "   1.5000000    ");  // HS in G16.8
    // The estimator spectrum of the trend-cycle vanishes at pi with its spectrum.
    EXPECT_NEAR(values(tet, 5)[299], 0.0, 1e-12);

    const auto gt = file("filters", "filtft.t4f");
    ASSERT_EQ(gt.size(), 125u);
    EXPECT_EQ(gt[0], "120");
    EXPECT_EQ(gt[1], "     0.0000");
    EXPECT_EQ(gt[3], "  SQUARED GAIN OF TREND-CYCLE FILTER");
    EXPECT_EQ(gt[4], " 20");
    EXPECT_DOUBLE_EQ(values(gt, 5)[0], 1.0);
    EXPECT_NEAR(values(gt, 5)[119], 0.0, 1e-12);
    EXPECT_EQ(file("filters", "filtfadj.t4f")[3], "  SQUARED GAIN OF SA SERIES FILTER");
}

TEST_F(NerfaSpectrumFiles, UnsquaredGainsAddToOne) {
    Decomposition m = Decomposition::airline(12, {1.0, -0.5}, -0.7);
    m.pg = 0;
    m.sqg = 0;
    ASSERT_EQ(m.run(), 0);
    const auto t = file("filters", "filtft.t4f"), s = file("filters", "filtfs.t4f"), i = file("filters", "filtfi.t4f");
    EXPECT_EQ(t[3], "  FILTER for TREND-CYCLE (F.D.)");
    EXPECT_EQ(s[3], "  FILTER for SEASONAL (F.D.)");
    EXPECT_EQ(i[3], "  FILTER for IRREGULAR (F.D.)");
    const auto tv = values(t, 5), sv = values(s, 5), iv = values(i, 5);
    for (std::size_t j = 1; j < 120; ++j) EXPECT_NEAR(tv[j] + sv[j] + iv[j], 1.0, 1e-7) << j;
    // At pi the seasonal AR has a zero: the seasonal filter passes everything.
    EXPECT_NEAR(sv[119], 1.0, 1e-7);
}

TEST_F(NerfaSpectrumFiles, ReducedListingWritesNoGainAndPgOneWritesNothing) {
    Decomposition m = Decomposition::airline(12, {1.0, -0.5}, -0.7);
    m.pg = 0;
    m.out = 0;
    ASSERT_EQ(m.run(), 0);
    EXPECT_EQ(names("spectra").size(), 8u);
    EXPECT_TRUE(names("filters").empty());
    const double virr = ESTSPECTRA.VIRR, varsa = m.varsa;

    fs::remove_all(dir.path() / "graph" / "spectra");
    fs::create_directories(dir.path() / "graph" / "spectra");
    Decomposition n = Decomposition::airline(12, {1.0, -0.5}, -0.7);
    n.pg = 1;
    ASSERT_EQ(n.run(), 0);
    EXPECT_TRUE(names("spectra").empty());
    EXPECT_TRUE(names("filters").empty());
    EXPECT_EQ(ESTSPECTRA.VIRR, virr);
    EXPECT_EQ(n.varsa, varsa);
}

// The plotted values are evaluated only for the files that are written: a
// run without files must leave the same models, filters and listing (the
// harmonic-function listing included) as one that writes every file.
TEST_F(NerfaSpectrumFiles, WithoutFilesTheModelsAndTheListingStayTheSame) {
    struct Result {
        std::vector<std::string> listing;
        Decomposition m;
        double virr;
        std::size_t files;
    };
    auto decompose = [&](Decomposition m, int pg) {
        fs::remove_all(dir.path() / "graph" / "spectra");
        fs::remove_all(dir.path() / "graph" / "filters");
        fs::create_directories(dir.path() / "graph" / "spectra");
        fs::create_directories(dir.path() / "graph" / "filters");
        const std::size_t before = cap.listing().size();
        m.pg = pg;
        m.out = 1;  // full listing: every gain file is written with PG 0
        m.har = 1;
        EXPECT_EQ(m.run(), 0);
        std::vector<std::string> lines = cap.listing();
        lines.erase(lines.begin(), lines.begin() + static_cast<std::ptrdiff_t>(before));
        return Result{lines, m, ESTSPECTRA.VIRR, names("spectra").size() + names("filters").size()};
    };
    // The airline model, and one whose quotient makes a transitory component.
    for (const auto& model : {Decomposition::airline(12, {1.0, -0.5}, -0.7),
                              Decomposition::airline(12, {1.0, -0.5, -0.2}, -0.7)}) {
        const Result with = decompose(model, 0), without = decompose(model, 1);
        EXPECT_GT(with.files, 10u);
        EXPECT_EQ(without.files, 0u);
        EXPECT_GT(with.listing.size(), 100u);
        EXPECT_EQ(without.listing, with.listing);
        EXPECT_EQ(without.virr, with.virr);
        EXPECT_EQ(without.m.iquot, with.m.iquot);
        for (int k = 1; k <= 32; ++k) {
            EXPECT_EQ(without.m.filtt(k), with.m.filtt(k)) << k;
            EXPECT_EQ(without.m.filts(k), with.m.filts(k)) << k;
            EXPECT_EQ(without.m.filtc(k), with.m.filtc(k)) << k;
            EXPECT_EQ(without.m.thsa(k), with.m.thsa(k)) << k;
            EXPECT_EQ(without.m.thc(k), with.m.thc(k)) << k;
        }
        for (int k = 1; k <= 8; ++k) EXPECT_EQ(without.m.tht(k), with.m.tht(k)) << k;
        for (int k = 1; k <= 27; ++k) EXPECT_EQ(without.m.ths(k), with.m.ths(k)) << k;
        EXPECT_EQ(without.m.vart, with.m.vart);
        EXPECT_EQ(without.m.vars, with.m.vars);
        EXPECT_EQ(without.m.varc, with.m.varc);
        EXPECT_EQ(without.m.varsa, with.m.varsa);
        EXPECT_EQ(without.m.dmsg, with.m.dmsg);
    }
}

TEST_F(NerfaSpectrumFiles, StationaryModelMarksNothingAndReplacesNoFirstValue) {
    // (1 - 0.9B) x = (1 - 0.5B) a with a seasonal stationary factor 1 + 0.8B:
    // no differences, so no band marks and no first-value replacements.
    COMPMODELS.NPHITNS = 1;
    COMPMODELS.NPHISNS = 1;
    Decomposition m;
    m.thtot = {1.0, -0.5};
    m.phit = m.phisa = {1.0, -0.9};
    m.phic = {1.0};
    m.phis = {1.0, 0.8};
    m.nphtot = 3;
    m.mq = 12;
    m.bd = m.d = 0;
    m.pg = 0;
    ASSERT_EQ(m.run(), 0);
    EXPECT_TRUE(marked(values(file("spectra", "spect.t3"), 5)).empty());
    const auto trend = file("spectra", "spectt.t3");
    EXPECT_EQ(trend[1], "   -10.0000");  // no non-stationary trend-cycle AR
    EXPECT_NE(values(trend, 5)[0], 1.5);
    EXPECT_EQ(file("spectra", "spects.t3")[1], "   -10.0000");
    EXPECT_NE(values(file("filters", "filtft.t4f"), 5)[0], 1.0);
}

}  // namespace
}  // namespace nerfa
