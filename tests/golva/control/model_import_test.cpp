// The model import from ZEVRO and NERFA listings. The listings and series
// files are those of tests/data/golva/import: ZEVRO's from real runs of the
// example series (make_zevro_fixtures.sh); NERFA's nerfa_run from a real run
// of NERFA on ZEVRO's hand-over file of the airline series
// (make_nerfa_fixtures.sh), the other nerfa_* from NERFA's own root
// allocation and decomposition (tests/golva/fixtures/nerfa_fixture.cpp). Expected orders
// and coefficients are the ones printed in those listings, read by eye; the
// first and last values of the series are those of the plot-data files.
#include "golva/control/model_import.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "golva/control/input_keys.hpp"
#include "golva/control/reset_blocks.hpp"
#include "tests/support/temp_folder.hpp"
#include "zevro/files/file_units.hpp"

namespace {

using golva::InputKeys;

// A working folder holding copies of the fixture folders named.
struct ImportFolder {
    test_support::TempFolder dir;
    explicit ImportFolder(std::initializer_list<const char*> sets) {
        const std::filesystem::path data = std::filesystem::path(std::getenv("TEST_DATA_DIR")) / "golva" / "import";
        for (const char* s : sets)
            std::filesystem::copy(data / s, dir.path() / s, std::filesystem::copy_options::recursive);
    }
};

// The keys as a block leaves them: every order 1 and every coefficient -0.1,
// so that what the import does not set shows.
InputKeys keys(const char* path, const char* comp) {
    golva::reset_blocks();
    InputKeys k;
    k.D = k.BD = k.P = k.BP = k.Q = k.BQ = 1;
    k.MQ = 4;
    k.LAM = 0;
    for (int i = 1; i <= 64; ++i) k.TH(i) = k.BTH(i) = k.PHI(i) = k.BPHI(i) = -0.1;
    k.PATH = path;
    k.COMP = comp;
    return k;
}

struct Import {
    InputKeys k;
    common::Text<80> folder;
    common::Vec<double, 625> x;
    int status = -1;
};

// GETTROUT (stout false: GETSTOUT) with the folder line `folder`, whose
// trimmed length is `nfolder` (-1: the whole text).
Import run(bool zevro, const char* path, const char* comp, const std::string& folder, int NZ, int nfolder = -1) {
    Import r;
    r.k = keys(path, comp);
    r.folder = folder;
    for (int i = 1; i <= 625; ++i) r.x(i) = -7.0;
    const int n = nfolder >= 0 ? nfolder : zevro::ISTRLEN(r.folder.view(), 80);
    if (zevro)
        golva::GETTROUT(r.k, r.folder, n, r.x, NZ, r.status);
    else
        golva::GETSTOUT(r.k, r.folder, n, r.x, NZ, r.status);
    return r;
}

void expect_coefficients(common::VecRef<const double> c, const std::vector<double>& want, const char* what) {
    for (std::size_t i = 0; i < want.size(); ++i)
        EXPECT_DOUBLE_EQ(c(static_cast<int>(i) + 1), want[i]) << what << " " << i + 1;
}

// ----------------------------------------------------------------- ZEVRO

TEST(GolvaZevroImport, AutomaticAirlineModelInLogsWithEffectsTakesTheLinearisedSeries) {
    ImportFolder f({"zevro_auto"});
    // Lower-case names: the file of the other case is the one found.
    Import r = run(true, "zevro_auto\\airline.zvr", "AGGREGATE ", "zevro_auto", 144);
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.k.MQ, 12);
    EXPECT_EQ(r.k.LAM, 0);
    EXPECT_EQ(r.k.D, 1);
    EXPECT_EQ(r.k.BD, 1);
    EXPECT_EQ(r.k.P, 0);
    EXPECT_EQ(r.k.BP, 0);
    ASSERT_EQ(r.k.Q, 1);
    ASSERT_EQ(r.k.BQ, 1);
    EXPECT_DOUBLE_EQ(r.k.TH(1), -0.11817);
    EXPECT_DOUBLE_EQ(r.k.BTH(1), -0.48308);
    // Trading day and outliers: XLIN.T, after its seven header records.
    EXPECT_EQ(r.folder.trimmed(), "zevro_auto\\SERIES\\XLIN.T");
    EXPECT_DOUBLE_EQ(r.x(1), 110.71693460512434);
    EXPECT_DOUBLE_EQ(r.x(2), 118.00000000000004);
    EXPECT_DOUBLE_EQ(r.x(144), 431.37825628907143);
    EXPECT_EQ(r.x(145), -7.0);
}

TEST(GolvaZevroImport, LevelsWithTheMeanAloneTakeTheObservedSeriesAndReadExponentForms) {
    ImportFolder f({"zevro_mean"});
    Import r = run(true, "zevro_mean\\UKDRIVER.ZVR", "aggregate ", "zevro_mean", 192);
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.k.MQ, 12);
    EXPECT_EQ(r.k.LAM, 1);
    EXPECT_EQ(r.k.D, 0);
    EXPECT_EQ(r.k.BD, 1);
    ASSERT_EQ(r.k.P, 3);
    ASSERT_EQ(r.k.BP, 1);
    EXPECT_EQ(r.k.Q, 0);
    ASSERT_EQ(r.k.BQ, 1);
    // "-.69490E-01" is -0.069490, not -0.69490.
    expect_coefficients(r.k.PHI, {-0.42319, -0.21816, -0.069490}, "PHI");
    EXPECT_DOUBLE_EQ(r.k.BPHI(1), -0.096079);
    EXPECT_DOUBLE_EQ(r.k.BTH(1), -0.95427);
    EXPECT_EQ(r.folder.trimmed(), "zevro_mean\\SERIES\\XORIGT.T");
    EXPECT_EQ(r.x(1), 1687.0);
    EXPECT_EQ(r.x(192), 1763.0);
}

TEST(GolvaZevroImport, NoRegressionSectionTakesTheObservedSeriesUnlessTheFolderLineNamesOne) {
    ImportFolder f({"zevro_plain", "zevro_auto"});
    Import r = run(true, "zevro_plain\\AIRLINE.ZVR", "AGGREGATE ", "zevro_plain", 144);
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.k.LAM, 0);
    EXPECT_EQ(r.k.D, 1);
    EXPECT_EQ(r.k.BD, 1);
    ASSERT_EQ(r.k.P, 2);
    expect_coefficients(r.k.PHI, {-0.56211, -0.25622}, "PHI");
    ASSERT_EQ(r.k.BP, 1);
    EXPECT_DOUBLE_EQ(r.k.BPHI(1), 0.054870);
    ASSERT_EQ(r.k.Q, 1);
    EXPECT_DOUBLE_EQ(r.k.TH(1), -0.97291);
    ASSERT_EQ(r.k.BQ, 1);
    EXPECT_DOUBLE_EQ(r.k.BTH(1), -0.52099);
    EXPECT_EQ(r.folder.trimmed(), "zevro_plain\\SERIES\\XORIGT.T");
    EXPECT_EQ(r.x(1), 112.0);
    EXPECT_EQ(r.x(144), 432.0);

    // A name that an earlier import left after the folder is kept: here the
    // linearised series of the other folder, with its seven header records.
    Import kept = run(true, "zevro_plain\\AIRLINE.ZVR", "AGGREGATE ", "zevro_auto\\SERIES\\XLIN.T", 144, 10);
    EXPECT_EQ(kept.status, 0);
    EXPECT_EQ(kept.folder.trimmed(), "zevro_auto\\SERIES\\XLIN.T");
    EXPECT_DOUBLE_EQ(kept.x(1), 110.71693460512434);
}

TEST(GolvaZevroImport, FolderLengthZeroReadsTheModelOnly) {
    ImportFolder f({"zevro_auto"});
    Import r = run(true, "zevro_auto\\AIRLINE.ZVR", "AGGREGATE ", "", 144, 0);
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.k.Q, 1);
    EXPECT_EQ(r.k.BQ, 1);
    EXPECT_EQ(r.x(1), -7.0);
    EXPECT_EQ(r.folder.trimmed(), "");
}

TEST(GolvaZevroImport, MissingOrReducedListingsAndMissingSeriesFail) {
    ImportFolder f({"zevro_reduced", "zevro_mean"});
    // No listing: nothing read, every order 0; no file is left behind.
    Import none = run(true, "NOSUCH.ZVR", "AGGREGATE ", "zevro_mean", 192);
    EXPECT_EQ(none.status, 1);
    EXPECT_EQ(none.k.MQ, 0);
    EXPECT_EQ(none.k.LAM, 0);
    EXPECT_EQ(none.k.P + none.k.Q + none.k.BP + none.k.BQ + none.k.D + none.k.BD, 0);
    EXPECT_FALSE(std::filesystem::exists("NOSUCH.ZVR"));
    // The reduced listing (OUT=1) has no model-parameter record.
    Import reduced = run(true, "zevro_reduced\\AIRLINE.ZVR", "AGGREGATE ", "zevro_reduced", 144);
    EXPECT_EQ(reduced.status, 1);
    EXPECT_EQ(reduced.k.Q + reduced.k.BQ, 0);
    // The model is read but the series file holds fewer values than asked.
    Import shortfile = run(true, "zevro_mean\\UKDRIVER.ZVR", "AGGREGATE ", "zevro_mean", 200);
    EXPECT_EQ(shortfile.status, 1);
    EXPECT_EQ(shortfile.k.P, 3);
}

TEST(GolvaZevroImport, TheTableAfterTheFinalChoiceIsReadWhenAnEarlierOneIsPrinted) {
    ImportFolder f({"zevro_auto"});
    // The listing with a table of a model tried before the final choice, as
    // the full listing with the run tables prints it.
    std::ifstream in("zevro_auto/AIRLINE.ZVR");
    std::ofstream out("TRIED.ZVR");
    std::string line;
    while (std::getline(in, line)) {
        if (line.starts_with(" MODEL FINALLY CHOSEN")) {
            out << " \n METHOD OF ESTIMATION: EXACT MAXIMUM LIKELIHOOD\n \n PARAMETER      ESTIMATE"
                   "           STD ERROR      T RATIO   LAG  \n \n"
                   " AR1  1         0.50000          0.10000            5.00      1\n \n";
        }
        out << line << '\n';
    }
    out.close();
    Import r = run(true, "TRIED.ZVR", "AGGREGATE ", "", 144, 0);
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.k.P, 0);
    EXPECT_EQ(r.k.Q, 1);
    EXPECT_DOUBLE_EQ(r.k.TH(1), -0.11817);
    EXPECT_EQ(r.k.LAM, 0);
}

// ----------------------------------------------------------------- NERFA

// A plot-data file of six header records (NERFA's layout) and the values,
// for the component series, which NERFA's run does not write yet.
void plot_file(const std::string& name, const std::vector<double>& v) {
    std::ofstream out(name);
    out << " " << v.size() << "\n 1\n 0.0\n FIXTURE\n COMPONENT\n 12\n";
    for (double x : v) out << " " << x << "\n";
}

TEST(GolvaNerfaImport, ComponentModelsOfARealNerfaRun) {
    ImportFolder f({"nerfa_run"});
    // The airline model of the ZEVRO run: trend-cycle (1 - B)^2 with the
    // numerator 1 + 0.0587... B - 0.9412... B^2, and no transitory.
    Import t = run(false, "nerfa_run\\AIRLINE.NRF", "TREND     ", "", 12, 0);
    EXPECT_EQ(t.status, 0);
    EXPECT_EQ(t.k.LAM, 0);
    EXPECT_EQ(t.k.P, 0);
    EXPECT_EQ(t.k.D, 2);
    ASSERT_EQ(t.k.Q, 2);
    expect_coefficients(t.k.TH, {5.8754462165955590E-02, -0.94124549692535453}, "TH");
    Import c = run(false, "nerfa_run\\AIRLINE.NRF", "TRANSITORY", "", 12, 0);
    EXPECT_EQ(c.status, 0);
    EXPECT_EQ(c.k.P + c.k.Q + c.k.D, 0);
}

TEST(GolvaNerfaImport, TrendCycleModelTakesTheWholeNumeratorAndNoSeasonalPart) {
    ImportFolder f({"nerfa_trend"});
    std::filesystem::create_directory("nerfa_trend/SERIES");
    plot_file("nerfa_trend/SERIES/TRFIN.T", {4.5, 4.6, 4.7, 4.8, 4.9, 5.0, 5.1, 5.2, 5.3, 5.4, 5.5, 5.6});
    Import r = run(false, "nerfa_trend\\trend.nrf", "TREND     ", "nerfa_trend", 12);
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.k.LAM, 0);  // " TRANSFORMATION: Z -> LOG Z"
    EXPECT_EQ(r.k.MQ, 1);
    ASSERT_EQ(r.k.P, 1);
    EXPECT_DOUBLE_EQ(r.k.PHI(1), -0.69999999999999996);
    EXPECT_EQ(r.k.D, 2);  // 1.0000 -2.0000 1.0000
    // The numerator 1 -0.39695... -0.97660... 0.42034...: all three
    // coefficients, the last one included.
    ASSERT_EQ(r.k.Q, 3);
    expect_coefficients(r.k.TH, {-0.39695255256378181, -0.97660694448402796, 0.42034560807975335}, "TH");
    EXPECT_EQ(r.k.BD + r.k.BP + r.k.BQ, 0);
    // The end banner without ZEVRO's effects: the final trend-cycle TRFIN.T.
    EXPECT_EQ(r.folder.trimmed(), "nerfa_trend\\SERIES\\TRFIN.T");
    EXPECT_EQ(r.x(1), 4.5);
    EXPECT_EQ(r.x(12), 5.6);
    EXPECT_EQ(r.x(13), -7.0);
}

TEST(GolvaNerfaImport, TransitoryModelInLevelsWithEffects) {
    ImportFolder f({"nerfa_transitory"});
    // NERFA writes its series files under lower-case names.
    std::filesystem::create_directory("nerfa_transitory/series");
    plot_file("nerfa_transitory/series/cycle.t", {0.5, -0.25, 0.125, 0, 1, 2, 3, 4, 5, 6, 7, 8});
    Import r = run(false, "nerfa_transitory\\CYCLE.NRF", "transitory", "nerfa_transitory", 12);
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.k.LAM, 1);  // " TRANSFORMATION: Z -> Z"
    ASSERT_EQ(r.k.P, 1);
    EXPECT_DOUBLE_EQ(r.k.PHI(1), -0.29999999999999999);
    ASSERT_EQ(r.k.Q, 1);
    EXPECT_DOUBLE_EQ(r.k.TH(1), 0.99999999999999978);
    EXPECT_EQ(r.k.D + r.k.BD + r.k.BP + r.k.BQ, 0);
    EXPECT_EQ(r.folder.trimmed(), "nerfa_transitory\\SERIES\\CYCLE.T");
    // Levels: the values as they stand.
    EXPECT_EQ(r.x(1), 0.5);
    EXPECT_EQ(r.x(2), -0.25);

    // The trend-cycle of the same listing: its deterministic-component record
    // names the stochastic trend-cycle TRENDO.T. Folder length 0: no series.
    Import t = run(false, "nerfa_transitory\\CYCLE.NRF", "trend     ", "nerfa_transitory", 12, 0);
    EXPECT_EQ(t.status, 0);
    EXPECT_EQ(t.k.P, 0);
    EXPECT_EQ(t.k.D, 2);
    ASSERT_EQ(t.k.Q, 2);
    expect_coefficients(t.k.TH, {4.1642104747239062E-02, -0.95835789525276049}, "TH");
    EXPECT_EQ(t.x(1), -7.0);
    Import t2 = run(false, "nerfa_transitory\\CYCLE.NRF", "trend     ", "nerfa_transitory", 12);
    EXPECT_EQ(t2.folder.trimmed(), "nerfa_transitory\\SERIES\\TRENDO.T");
    EXPECT_EQ(t2.status, 1);  // no such file
}

TEST(GolvaNerfaImport, TransitoryOfALogModelIsTurnedIntoLevels) {
    ImportFolder f({"nerfa_logcycle"});
    std::filesystem::create_directory("nerfa_logcycle/SERIES");
    plot_file("nerfa_logcycle/SERIES/CYCLE.T", {0.0, 0.5, -1.0});
    Import r = run(false, "nerfa_logcycle\\LOGCYCLE.NRF", "TRANSITORY", "nerfa_logcycle", 3);
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.k.LAM, 0);
    ASSERT_EQ(r.k.P, 1);
    EXPECT_DOUBLE_EQ(r.k.PHI(1), -0.29999999999999999);
    EXPECT_EQ(r.k.Q, 1);
    // exp 0, exp 0.5, exp -1 (values of the C library's exp).
    EXPECT_DOUBLE_EQ(r.x(1), 1.0);
    EXPECT_DOUBLE_EQ(r.x(2), 1.6487212707001282);
    EXPECT_DOUBLE_EQ(r.x(3), 0.36787944117144233);
}

TEST(GolvaNerfaImport, ListingWithoutATransitoryComponentImportsNone) {
    ImportFolder f({"nerfa_trend"});
    // AR 1 and no numerator record: P = Q = D = 0, no series read.
    Import r = run(false, "nerfa_trend\\TREND.NRF", "TRANSITORY", "nerfa_trend", 3);
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.k.P + r.k.Q + r.k.D, 0);
    EXPECT_EQ(r.x(1), -7.0);
}

TEST(GolvaNerfaImport, AnInvalidDecompositionTakesTheApproximatedModel) {
    ImportFolder f({"nerfa_invalid"});
    Import r = run(false, "nerfa_invalid\\INVALID.NRF", "TREND     ", "", 12, 0);
    EXPECT_EQ(r.status, 0);
    // The first model has no AR; the approximated one has 1 - 0.7 B.
    ASSERT_EQ(r.k.P, 1);
    EXPECT_DOUBLE_EQ(r.k.PHI(1), -0.69999999999999996);
    EXPECT_EQ(r.k.D, 2);
    EXPECT_EQ(r.k.Q, 3);
    EXPECT_DOUBLE_EQ(r.k.TH(3), 0.42034560807975335);
}

TEST(GolvaNerfaImport, NonStationaryTransitoryAndOtherComponentTexts) {
    ImportFolder f({"nerfa_nonstationary", "nerfa_trend"});
    // " 1.0000 1.0000": the transitory's non-stationary AR 1 + B.
    Import ns = run(false, "nerfa_nonstationary\\YEARLY.NRF", "TRANSITORY", "nerfa_nonstationary", 12);
    EXPECT_EQ(ns.status, 2);
    EXPECT_EQ(ns.x(1), -7.0);
    // Mixed case is no component: LAM and MQ only.
    Import mixed = run(false, "nerfa_trend\\TREND.NRF", "Trend     ", "nerfa_trend", 12);
    EXPECT_EQ(mixed.status, 0);
    EXPECT_EQ(mixed.k.LAM, 0);
    EXPECT_EQ(mixed.k.MQ, 1);
    EXPECT_EQ(mixed.k.P, 1);
    EXPECT_EQ(mixed.k.BD, 1);
    EXPECT_EQ(mixed.k.TH(1), -0.1);
    EXPECT_EQ(mixed.x(1), -7.0);
    // No listing.
    Import none = run(false, "NOSUCH.NRF", "TREND     ", "nerfa_trend", 12);
    EXPECT_EQ(none.status, 1);
    EXPECT_FALSE(std::filesystem::exists("NOSUCH.NRF"));
}

}  // namespace
