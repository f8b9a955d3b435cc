// PINNOV against tests/data/nerfa/fourth_reference.py (numpy: the forward
// filter on the residuals and a triangular solve of theta(F) y = x with
// zeros after the last period), with fewer and with more residuals than
// observations; its file and title; and the stage that calls it.
#include "nerfa/extraction/pseudo_innovations.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "nerfa/blocks/components.hpp"
#include "nerfa/blocks/reset_blocks.hpp"
#include "nerfa/blocks/run.hpp"
#include "nerfa/blocks/series.hpp"
#include "tests/nerfa/extraction/fourth_fixture.hpp"
#include "tests/nerfa/support/nerfa_capture.hpp"
#include "tests/support/run_program.hpp"
#include "tests/support/temp_folder.hpp"

namespace nerfa {
namespace {

using Lines = std::vector<std::string>;

// Fixture with a series of 20 observations of period 4, starting at period 1 of 2000. PINNOV is
// not passed the length or the period; both come from the shared blocks, so these are reset before
// each test and then filled.
class NerfaPseudoInnovations : public ::testing::Test {
protected:
    void SetUp() override {
        reset_blocks();
        // The folder and GRAPHDIR must name the same place: file() below looks for the component
        // files in graph/series of the temporary folder.
        std::filesystem::create_directories(dir.path() / "graph" / "series");
        CMDLINE.GRAPHDIR = "graph";
        SERIESINFO.NZ = 20;
        SERIESINFO.MQ = 4;
        SERIESINFO.NPERROW = 4;
        SERIESINFO.YEAR0 = 2000;
        SERIESINFO.PER0 = 1;
        SERIESINFO.SHORTTITLE = "PSEUDO";
    }
    // Reads the file anew at each call, so a test that calls PINNOV repeatedly sees what the
    // latest call left.
    Lines file(const std::string& name) { return test_support::lines_of(dir.read("graph/series/" + name)); }

    test_support::TempFolder dir;
    nerfa_test::Capture cap;
};

TEST_F(NerfaPseudoInnovations, AgainstTheTriangularSolveWithFewerAndMoreResiduals) {
    const nerfa_test::Arrays r = nerfa_test::fourth_reference("pinnov");
    common::Vec<double, 8> A, B, T;
    nerfa_test::load(A, r.at("A"));
    nerfa_test::load(B, r.at("B"));
    nerfa_test::load(T, r.at("T"));
    // The series has 20 observations: 17 residuals leave the first three periods without one, and
    // 23 reach three periods before the start.
    for (int nres : {17, 23}) {
        common::Vec<double, 40> res;
        nerfa_test::load(res, r.at("res" + std::to_string(nres)));
        PINNOV(A, 2, B, 3, T, 3, res, nres, 3, r.at("vx")[0], 0, ComponentName("TREND-CYCLE"), common::Text<80>("X"));
        const Lines f = file("pitrend.t");
        // Six heading records and one value for each of the 20 observations.
        ASSERT_EQ(f.size(), 26u) << nres;
        EXPECT_EQ(f[0], " 20");
        EXPECT_EQ(f[1], "0");
        EXPECT_EQ(f[2], "   999.0000");
        EXPECT_EQ(f[4], "  PSEUDO INNOVATIONS IN TREND-CYCLE");
        EXPECT_EQ(f[5], "  4");
        const std::vector<double>& y = r.at("y" + std::to_string(nres));
        // Record 6 + t holds period t + 1. The tolerance of 1e-12 also requires the file to carry
        // nearly full double precision, not just the four decimals of the heading record.
        for (std::size_t t = 0; t < 20; ++t) EXPECT_NEAR(std::stod(f[6 + t]), y[t], 1e-12) << nres << " " << t + 1;
    }
}

TEST_F(NerfaPseudoInnovations, FileNamesAndTitles) {
    common::Vec<double, 2> one{{1.0}}, res{{0.5, -0.25}};
    const struct {
        const char* name;
        const char* file;
    } cases[] = {{"SEASONAL", "piseas.t"},
                 {"TRANSITORY", "picycle.t"},
                 {"SEASONALLY ADJUSTED SERIES", "pisa.t"},
                 {"TREND-CYCLE", "pitrend.t"}};
    // The order of the table matters: TREND-CYCLE comes last, so pitrend.t is the file that the
    // unknown name after the loop must reuse.
    for (const auto& c : cases) {
        PINNOV(one, 1, one, 1, one, 1, res, 2, 3, 1.0, 0, ComponentName(c.name), common::Text<80>());
        const Lines f = file(c.file);
        ASSERT_EQ(f.size(), 26u) << c.file;
        EXPECT_EQ(f[4], "  PSEUDO INNOVATIONS IN " + std::string(c.name));
        // The two residuals belong to the last two periods; VX 1, all filters 1.
        EXPECT_EQ(std::stod(f[6 + 18]), 0.5);
        // Records 24 and 25 are periods 19 and 20. With unit filters and variance the residuals
        // come through unchanged, and period 1, which has no residual, gives 0.
        EXPECT_EQ(std::stod(f[6 + 19]), -0.25);
        EXPECT_EQ(std::stod(f[6]), 0.0);
    }
    // Another name goes to the file of the last call, its title cut at 28
    // characters of the name; PG other than 0 writes nothing.
    PINNOV(one, 1, one, 1, one, 1, res, 2, 3, 1.0, 0, ComponentName("A VERY LONG COMPONENT NAME HERE"),
           common::Text<80>());
    // "A VERY LONG COMPONENT NAME " takes 27 characters, so only the H of HERE still fits.
    EXPECT_EQ(file("pitrend.t")[4], "  PSEUDO INNOVATIONS IN A VERY LONG COMPONENT NAME H");
    // The loop above has already written this file; unless it is removed first, its absence after
    // the call could not show that nothing was written.
    std::filesystem::remove(dir.path() / "graph/series/piseas.t");
    PINNOV(one, 1, one, 1, one, 1, res, 2, 3, 1.0, 1, ComponentName("SEASONAL"), common::Text<80>());
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "graph/series/piseas.t"));
}

// Trend-cycle (1 - B)^2 and seasonal 1 + B + B^2 + B^3, no transitory.
void two_components() {
    // The arrays count from 1 and each count includes the leading coefficient: (1 - B)^2 = 1 - 2B
    // + B^2 needs 3, and a component that is absent keeps a count of 1 with the coefficient 1.
    CompModels& c = COMPMODELS;
    c.NTHTOT = c.NTHT = c.NTHS = c.NTHSA = 1;
    c.THTOT(1) = c.THT(1) = c.THS(1) = c.THSA(1) = 1.0;
    c.NPHIT = 3;
    c.PHIT(1) = 1.0;
    c.PHIT(2) = -2.0;
    c.PHIT(3) = 1.0;
    c.NPHIS = 4;
    for (int i = 1; i <= 4; ++i) c.PHIS(i) = 1.0;
    c.NPHIC = 1;
    c.PHIC(1) = 1.0;
    SIGEXRESULTS.VART = SIGEXRESULTS.VARS = SIGEXRESULTS.VARSA = 0.1;
    // Must agree with the two residuals the test hands to the stage.
    RUNKEYS.NRES = 2;
    RUNKEYS.NDEC = 3;
}

TEST_F(NerfaPseudoInnovations, TheStageOnTheFullListingOnlyAndNotWithTheSmootherTrend) {
    two_components();
    common::Vec<double, 2> res{{0.5, -0.25}};
    // Each of the first four cases changes one condition from the last, so each shows that this
    // condition alone silences the stage. The printing case stands last, so the listing is still
    // empty when the silent ones are checked.
    const struct {
        int out_key, smtr, noserie;
        bool printed;
    } cases[] = {{1, 0, 0, false}, {2, 0, 0, false}, {0, 1, 0, false}, {0, 0, 1, false}, {0, 0, 0, true}};
    for (const auto& c : cases) {
        // An emptied folder ties the files found below to this case alone.
        std::filesystem::remove_all(dir.path() / "graph/series");
        std::filesystem::create_directories(dir.path() / "graph/series");
        common::units().rewind(unit::listing);
        pseudo_innovation_stage(res, c.noserie, c.smtr, ListingWord::from_key(c.out_key));
        const Lines l = cap.listing();
        EXPECT_EQ(std::filesystem::exists(dir.path() / "graph/series/pitrend.t"), c.printed) << c.out_key << c.smtr;
        if (!c.printed) {
            EXPECT_TRUE(l.empty()) << c.out_key << " " << c.smtr << " " << c.noserie;
            continue;
        }
        ASSERT_GE(l.size(), 5u);
        EXPECT_EQ(l[0], "");
        EXPECT_EQ(l[1], "           PSEUDO-INNOVATIONS IN THE COMPONENTS");
        EXPECT_EQ(l[2], "           ------------------------------------");
        std::vector<std::string> heads;
        for (const std::string& r : l)
            if (r.rfind("  PSEUDO INNOVATIONS IN ", 0) == 0) heads.push_back(r);
        // The list is compared whole, so it fixes the order of the components and also shows that
        // no transitory title is listed.
        EXPECT_EQ(heads, (std::vector<std::string>{"  PSEUDO INNOVATIONS IN TREND-CYCLE",
                                                   "  PSEUDO INNOVATIONS IN SEASONAL",
                                                   "  PSEUDO INNOVATIONS IN SEASONALLY ADJUSTED SERIES"}));
        EXPECT_TRUE(std::filesystem::exists(dir.path() / "graph/series/piseas.t"));
        EXPECT_TRUE(std::filesystem::exists(dir.path() / "graph/series/pisa.t"));
        // The transitory denominator has only its leading 1, so that component gets no file.
        EXPECT_FALSE(std::filesystem::exists(dir.path() / "graph/series/picycle.t"));
    }
}

}  // namespace
}  // namespace nerfa
