// Final components with ZEVRO's deterministic effects. The expected
// components, means and forecast windows come from numpy
// (tests/data/nerfa/final_components_reference.py, which computes them from
// their definitions); the gating cases are worked by hand from the rules of
// what is printed and written.
#include "nerfa/analysis/final_components.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "common/units.hpp"
#include "nerfa/blocks/reset_blocks.hpp"
#include "nerfa/blocks/run.hpp"
#include "nerfa/blocks/series.hpp"
#include "nerfa/files/file_units.hpp"
#include "tests/nerfa/analysis/final_components_fixture.hpp"
#include "tests/nerfa/support/nerfa_capture.hpp"
#include "tests/support/temp_folder.hpp"

namespace nerfa {
namespace {

namespace fs = std::filesystem;
using Lines = std::vector<std::string>;
using nerfa_test::FinalInputs;
using nerfa_test::RefArray;

const std::map<std::string, nerfa_test::RefCase>& reference() {
    static const auto r = nerfa_test::load_final_reference();
    return r;
}

void expect_close(double got, double want, double rel, const std::string& what) {
    EXPECT_NEAR(got, want, rel * std::max(1.0, std::abs(want))) << what;
}

int count(const Lines& l, const std::string& what) {
    int c = 0;
    for (const auto& s : l)
        if (s.find(what) != std::string::npos) ++c;
    return c;
}

int lines_equal(const Lines& l, const std::string& what) { return static_cast<int>(std::count(l.begin(), l.end(), what)); }

class NerfaFinalComponents : public ::testing::Test {
protected:
    void SetUp() override { reset_blocks(); }
};

TEST_F(NerfaFinalComponents, ComponentsMeansAndWindowsMatchTheReference) {
    ASSERT_EQ(reference().size(), 4u) << "reference file missing";
    for (const auto& [name, r] : reference()) {
        SCOPED_TRACE(name);
        reset_blocks();
        FinalInputs in(r);
        nerfa_test::Capture cap;
        in.run(1, 1, 0, 0, 0);
        const FinalComponents& f = final_components();
        const int n = FinalInputs::n;
        struct Named {
            const char* key;
            const common::Vec<double, kEstimateCap>& v;
        };
        for (const Named& c : {Named{"SAFIN", f.SAFIN}, Named{"TRFIN", f.TRFIN}, Named{"SFIN", f.SFIN},
                               Named{"IRFIN", f.IRFIN}, Named{"CYFIN", f.CYFIN}})
            for (int t = 1; t <= n; ++t) expect_close(c.v(t), r.at(c.key)(t), 1e-12, std::string(c.key));
        if (in.LAM == 0) {
            expect_close(f.MS, r.at("MS")(1), 1e-13, "MS");
            expect_close(f.MI, r.at("MI")(1), 1e-13, "MI");
            expect_close(f.MSMI, r.at("MS")(1) * r.at("MI")(1), 1e-13, "MSMI");
            // The final seasonal factors average 100 over the 20 observations
            // of whole years.
            double s = 0;
            for (int t = 1; t <= 20; ++t) s += f.SFIN(t);
            EXPECT_NEAR(s / 20, 100.0, 1e-11);
        }
        const int K = std::min(in.FH, FinalInputs::h);
        EXPECT_EQ(f.K, K);
        EXPECT_EQ(f.H, 8);
        struct Window {
            const char* key;
            const ForecastWindow& w;
        };
        for (const Window& w : {Window{"WT", f.WT}, Window{"WA", f.WA}, Window{"WS", f.WS}, Window{"WI", f.WI},
                                Window{"WC", f.WC}, Window{"WR", f.WR}, Window{"WU", f.WU}}) {
            ASSERT_EQ(r.at(w.key).first, -K);
            for (int i = -K; i <= K; ++i) expect_close(w.w(i), r.at(w.key)(i), 1e-12, w.key + std::to_string(i));
        }
        // The rebuilt irregular forecasts (after an approximation) and the
        // forecasts of the uncorrected series (rebuilt after re-estimation
        // or where ZEVRO left its missing-value code).
        for (int t = n + 1; t <= n + K; ++t) expect_close(in.I(t), r.at("Iout")(t), 1e-12, "I");
        for (int t = 1; t <= n + FinalInputs::h; ++t) expect_close(ZEVROEFFECTS.UNCORR(t), r.at("U")(t), 1e-12, "U");
    }
}

TEST_F(NerfaFinalComponents, FactorsMultiplyBackToTheUncorrectedSeries) {
    // In logs the seasonal and irregular factors are normalised by their
    // means and the trend-cycle takes both up, so that over the observed
    // periods T* (S*/100) (I*/100) (C*/100) R_1 R_5 = U: the inputs of the
    // reference case satisfy U = exp(x) L O E D R_1..R_6 and
    // exp(x) = T (S/100) (I/100) (C/100) by construction, so the relation
    // follows by hand from the definitions of the final components.
    for (const char* name : {"logs", "logs_approx"}) {
        SCOPED_TRACE(name);
        reset_blocks();
        FinalInputs in(reference().at(name));
        nerfa_test::Capture cap;
        in.run(1, 1, 0, 0, 0);
        const FinalComponents& f = final_components();
        const ZevroEffects& z = ZEVROEFFECTS;
        double mean_irregular = 0;
        for (int t = 1; t <= FinalInputs::n; ++t) {
            const double product = f.TRFIN(t) * (f.SFIN(t) / 100) * (f.IRFIN(t) / 100) * (f.CYFIN(t) / 100) *
                                   z.REGEFF(t, 1) * z.REGEFF(t, 5);
            EXPECT_NEAR(product / z.UNCORR(t), 1.0, 1e-13) << t;
            mean_irregular += f.IRFIN(t) / FinalInputs::n;
        }
        EXPECT_NEAR(mean_irregular, 100.0, 1e-11);
        // The last observed slot of the forecast window is the final
        // irregular of that observation.
        EXPECT_NEAR(f.WI(0), f.IRFIN(FinalInputs::n), 1e-12);
    }
}

TEST_F(NerfaFinalComponents, TrendForecastsFromTheSaSeriesJoinTheObservedTrend) {
    // Logs without an approximation, forecasts consistent with the model: the
    // irregular forecast factor is 1 and the series forecasts are
    // x = ln(T (S/100) (C/100)) (U rebuilt from them, model origin 1). The
    // trend-cycle derived from the SA forecasts, (W_A / W_I) / (W_C / 100),
    // is then by hand T L R_2 R_5 m_S m_I: the first formula of the window
    // times the other SA effect, with no step by m_I at the origin.
    reset_blocks();
    FinalInputs in(reference().at("logs"));
    const int n = FinalInputs::n;
    for (int t = n + 1; t <= n + FinalInputs::h; ++t) {
        in.I(t) = 100.0;
        in.x(t) = std::log(in.T(t) * (in.S(t) / 100) * (in.C(t) / 100));
    }
    in.ORIGIN = 1;
    in.FORTR = 1;
    nerfa_test::Capture cap;
    in.run(1, 1, 0, 0, 0);
    const FinalComponents& f = final_components();
    const ZevroEffects& z = ZEVROEFFECTS;
    ASSERT_EQ(f.K, 8);
    for (int i = 1; i <= f.K; ++i) {
        const int t = n + i;
        const double want = in.T(t) * z.LSEFF(t) * z.REGEFF(t, 2) * z.REGEFF(t, 5) * f.MS * f.MI;
        EXPECT_NEAR(f.WT(i) / want, 1.0, 1e-13) << i;
    }
}

TEST_F(NerfaFinalComponents, NotesOfReEstimationAndApproximation) {
    struct Case {
        const char* name;
        bool repair_missing;  // put ZEVRO's own forecast in place of its missing-value code
        int origin;
        bool remade;  // forecast rows of the uncorrected series rebuilt
        bool note;    // the note of a re-estimated model: model-origin flag 1 only
        bool approx;
    };
    const Case cases[] = {
        {"logs", true, 0, false, false, false},          // ZEVRO's forecasts kept
        {"logs", true, -1, false, false, false},
        {"logs", false, 0, true, false, false},          // a missing forecast row is rebuilt, no note
        {"levels", false, 1, true, true, false},         // re-estimated model
        {"levels", true, 1, true, true, false},          // re-estimated, no row missing
        {"logs_approx", false, 1, true, true, true},
        {"levels_approx", false, -1, true, false, true}, // missing row, approximation, no note
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " origin " + std::to_string(c.origin));
        reset_blocks();
        const auto& r = reference().at(c.name);
        FinalInputs in(r);
        in.ORIGIN = c.origin;
        if (c.repair_missing)
            for (int t = 23; t <= 30; ++t) ZEVROEFFECTS.UNCORR(t) = r.at("U")(t);
        const std::vector<double> before(&ZEVROEFFECTS.UNCORR(1), &ZEVROEFFECTS.UNCORR(1) + 30);
        nerfa_test::Capture cap;
        in.run(1, 1, 0, 0, 0);
        const Lines l = cap.listing();
        EXPECT_EQ(count(l, "  SINCE NERFA HAS RE-ESTIMATED AND CHANGED THE MODEL,"), c.note ? 1 : 0);
        EXPECT_EQ(count(l, "  THE FORECAST OF THE ORIGINAL (UNCORRECTED) SERIES"), c.note ? 1 : 0);
        EXPECT_EQ(count(l, "  WILL DIFFER FROM THAT IN ZEVRO."), c.note ? 1 : 0);
        EXPECT_EQ(count(l, "    THE FORECAST OF THE IRREGULAR ABSORBS"), c.approx ? 1 : 0);
        EXPECT_EQ(count(l, "    THE EFFECT OF THE APPROXIMATION."), c.approx ? 1 : 0);
        if (!c.remade) {
            for (int t = 1; t <= 30; ++t) EXPECT_EQ(ZEVROEFFECTS.UNCORR(t), before[t - 1]) << t;
        }
        EXPECT_EQ(count(l, "RATE OF GROWTH"), in.LAM == 0 ? 1 : 0);
        EXPECT_EQ(count(l, "      ORIGINAL SERIES (from ZEVRO)"), in.LAM == 0 ? 1 : 0);
    }
}

// Units 17, 27, 22 and 36 on scratch files, read back after the call.
class RunFiles {
public:
    RunFiles() {
        for (int u : units_) common::units().open_scratch(u);
    }
    ~RunFiles() {
        for (int u : units_) common::units().close(u);
    }
    Lines read(int unit) {
        auto& u = common::units();
        u.rewind(unit);
        Lines out;
        std::string line;
        while (u.read_line(unit, line)) out.push_back(line);
        return out;
    }

private:
    const int units_[4] = {unit::series_list, unit::forecast_list, unit::cmpfile, unit::table};
};

std::set<std::string> files_in(const fs::path& dir) {
    std::set<std::string> s;
    for (const auto& e : fs::directory_iterator(dir)) s.insert(e.path().filename().string());
    return s;
}

TEST_F(NerfaFinalComponents, WhatEachRunLayoutPrintsAndWrites) {
    const std::set<std::string> log_effects = {"paotrf.t", "paoirf.t", "paeasf.t", "patdf.t",  "sregf.t",
                                               "tregf.t",  "iregf.t",  "saregf.t", "cycregf.t"};
    const std::set<std::string> lev_effects = {"paotrf.t", "paoirf.t", "paeasf.t", "patdf.t",  "sregc.t",
                                               "tregc.t",  "iregc.t",  "cycregc.t", "saregc.t"};
    const std::set<std::string> finals = {"safin.t", "trfin.t", "sfin.t", "irfin.t", "cycfin.t"};
    const std::set<std::string> log_t5 = {"freg.t5",   "funorig.t5", "fsafin.t5",  "fsfin.t5",
                                          "ftrfin.t5", "spreg.t5",   "fcycfin.t5", "firfin.t5"};
    std::set<std::string> lev_t5 = log_t5;
    lev_t5.erase("spreg.t5");
    lev_t5.insert("spregf.t5");
    auto with = [](std::set<std::string> a, const std::set<std::string>& b) {
        a.insert(b.begin(), b.end());
        return a;
    };
    struct Case {
        const char* what;
        const char* ref;
        int zevro, OUT, PG, ITER, ONELIST, TFLAG;
        bool heading;
        int table_rows;  // TABLE.NRF records
        std::set<std::string> series, forecast;
        int series_list, forecast_list, cmp_lines;
    };
    const Case cases[] = {
        {"full listing, plot files, -t (logs)", "logs", 1, 1, 0, 0, 0, 1, true, 1 + 22 + 8,
         with(with(log_effects, finals), {"spregf.t"}), log_t5, 0, 0, 0},
        {"reduced listing (levels, K = FH = 6)", "levels", 1, 0, 0, 0, 0, 1, true, 1 + 22 + 6,
         with(with(lev_effects, finals), {"spregc.t"}), lev_t5, 0, 0, 0},
        {"OUT 2 in logs: separate effect, finals and .T5", "logs", 1, 2, 0, 0, 0, 1, false, 0,
         with(finals, {"spregf.t"}), log_t5, 0, 0, 0},
        {"OUT 2 in levels: no .T5", "levels", 1, 2, 0, 0, 0, 1, false, 0, with(finals, {"spregc.t"}), {}, 0, 0, 0},
        {"OUT 3: no listing, all files", "levels", 1, 3, 0, 0, 0, 1, false, 0,
         with(with(lev_effects, finals), {"spregc.t"}), lev_t5, 0, 0, 0},
        {"ITER run: per-series copies", "logs", 1, 1, 1, 3, 0, 0, true, 0, {"ipi.sa", "ipi.tre", "ipi.cyc"},
         {"ipi.fx", "ipi.ftr", "ipi.fsa", "ipi.fcy"}, 3, 4, 0},
        {"ITER run with one listing: CMPFILE", "levels", 1, 1, 1, 2, 1, 1, true, 1 + 22 + 6, {}, {}, 0, 0, 25},
        {"ZEVRO 2, ITER run: closing files only", "logs", 2, 1, 1, 3, 0, 1, false, 0, {},
         {"ipi.fx", "ipi.ftr", "ipi.fsa", "ipi.fcy"}, 0, 4, 0},
        {"ZEVRO 2, one listing", "levels", 2, 1, 0, 2, 1, 1, false, 0, {}, {}, 0, 0, 25},
        {"ZEVRO 2, ITER 0: nothing", "logs", 2, 1, 0, 0, 0, 1, false, 0, {}, {}, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        reset_blocks();
        test_support::TempFolder dir;
        fs::create_directories(dir.path() / "graph" / "series");
        fs::create_directories(dir.path() / "graph" / "forecast");
        CMDLINE.GRAPHDIR = "graph";
        const auto& r = reference().at(c.ref);
        FinalInputs in(r);
        SERIESINFO.ZEVRO = c.zevro;
        RunFiles files;
        nerfa_test::Capture cap;
        in.run(c.OUT, c.PG, c.ITER, c.ONELIST, c.TFLAG, "IPI");
        const Lines l = cap.listing();
        EXPECT_EQ(count(l, "    DETERMINISTIC COMPONENT (from ZEVRO)"), c.heading ? 1 : 0);
        EXPECT_EQ(count(l, "  FINAL DECOMPOSITION"), c.heading ? 1 : 0);
        EXPECT_EQ(count(l, "  FINAL COMPONENT"), c.heading ? 1 : 0);
        EXPECT_EQ(count(l, " FORECAST OF FINAL COMPONENT"), c.heading ? 1 : 0);
        EXPECT_EQ(lines_equal(l, "  FINAL TREND-CYCLE"), c.heading ? 1 : 0);
        EXPECT_EQ(static_cast<int>(files.read(unit::table).size()), c.table_rows);
        EXPECT_EQ(files_in(dir.path() / "graph" / "series"), c.series);
        EXPECT_EQ(files_in(dir.path() / "graph" / "forecast"), c.forecast);
        const Lines sl = files.read(unit::series_list), fl = files.read(unit::forecast_list);
        EXPECT_EQ(static_cast<int>(sl.size()), c.series_list);
        EXPECT_EQ(static_cast<int>(fl.size()), c.forecast_list);
        if (!sl.empty()) {
            EXPECT_EQ(sl, (Lines{"ipi.sa      ", "ipi.tre     ", "ipi.cyc     "}));
        }
        if (!fl.empty()) {
            EXPECT_EQ(fl, (Lines{"ipi.fx      ", "ipi.ftr     ", "ipi.fsa     ", "ipi.fcy     "}));
        }
        const Lines cmp = files.read(unit::cmpfile);
        ASSERT_EQ(static_cast<int>(cmp.size()), c.cmp_lines);
        if (c.cmp_lines > 0) {
            EXPECT_EQ(cmp[0], "");
            EXPECT_EQ(cmp[1].substr(0, 8), "    IPI ");
            EXPECT_EQ(cmp[1].size(), 84u);
            EXPECT_EQ(cmp[2], "  TREND-CYCLE  SA SERIES        TRANSITORY    PREAD. COMP");
            // Formed also with ZEVRO 2: the final components of this
            // series, and the pre-adjustment U - x (the fixture's 7).
            for (int t = 1; t <= 22; ++t) {
                std::istringstream row(cmp[2 + t]);
                double T, A, C, P;
                row >> T >> A >> C >> P;
                expect_close(T, r.at("TRFIN")(t), 1e-8, "T*");
                expect_close(A, r.at("SAFIN")(t), 1e-8, "A*");
                expect_close(C, r.at("CYFIN")(t), 1e-8, "C*");
                EXPECT_NEAR(P, 7.0, 1e-6);
            }
        }
    }
}

// A per-series forecast file that cannot be opened (here: no forecast
// folder) is skipped, and its name still goes to the forecast GRAPH.LST; the
// series folder is there, so its list is unchanged.
TEST_F(NerfaFinalComponents, ForecastListNamesTheFilesAlsoWhenTheyCannotBeWritten) {
    reset_blocks();
    test_support::TempFolder dir;
    fs::create_directories(dir.path() / "graph" / "series");
    CMDLINE.GRAPHDIR = "graph";
    FinalInputs in(reference().at("logs"));
    SERIESINFO.ZEVRO = 1;
    RunFiles files;
    nerfa_test::Capture cap;
    in.run(1, 1, 3, 0, 0, "IPI");
    EXPECT_FALSE(fs::exists(dir.path() / "graph" / "forecast"));
    EXPECT_EQ(files.read(unit::forecast_list), (Lines{"ipi.fx      ", "ipi.ftr     ", "ipi.fsa     ", "ipi.fcy     "}));
    EXPECT_EQ(files.read(unit::series_list), (Lines{"ipi.sa      ", "ipi.tre     ", "ipi.cyc     "}));
}

TEST_F(NerfaFinalComponents, CmpfilePreAdjustmentInLogs) {
    FinalInputs in(reference().at("logs"));
    RunFiles files;
    nerfa_test::Capture cap;
    in.run(3, 1, 2, 1, 0);
    const Lines cmp = files.read(unit::cmpfile);
    ASSERT_EQ(cmp.size(), 25u);
    for (int t = 1; t <= 22; ++t) {
        std::istringstream row(cmp[2 + t]);
        double T, A, C, P;
        row >> T >> A >> C >> P;
        EXPECT_NEAR(P, 125.0, 1e-6);  // 100 U / x with x = U / 1.25
    }
}

TEST_F(NerfaFinalComponents, OnlyFormedComponentsArePrintedButAllAreComputed) {
    // Levels, no effect at all (every key and flag 0, neutral rows), a model
    // with trend-cycle and seasonal only: A* = U - S, T* = T, S* = S, C* = C;
    // the irregular and transitory are neither printed nor written.
    const auto& r = reference().at("levels");
    FinalInputs in(r);
    ZevroEffects& z = ZEVROEFFECTS;
    for (int t = 1; t <= 30; ++t) {
        z.LSEFF(t) = z.TOEFF(t) = z.EASTEFF(t) = z.TDEFF(t) = 0.0;
        for (int k = 1; k <= 6; ++k) z.REGEFF(t, k) = 0.0;
        z.UNCORR(t) = in.x(t);
    }
    z.REGFLAG = {0, 0, 0, 0, 0, 0};
    SERIESINFO.NOUTR = SERIESINFO.NOUIR = SERIESINFO.NEAST = SERIESINFO.NPATD = SERIESINFO.NPAREG = 0;
    nerfa_test::Capture cap;
    DETCOMP(in.xorig, in.xext, in.x, in.T, in.A, in.S, in.I, in.C, in.P, 1, 0, 1, 1, 3, 22, 4, 1,
            common::Text<kTitleLen>("X"), 3, 3, 0, 0, 0, 6, 0, 0);
    const Lines l = cap.listing();
    EXPECT_EQ(lines_equal(l, "  FINAL SEASONALLY ADJUSTED SERIES"), 1);
    EXPECT_EQ(lines_equal(l, "  FINAL TREND-CYCLE"), 1);
    EXPECT_EQ(lines_equal(l, "  FINAL SEASONAL"), 1);
    EXPECT_EQ(lines_equal(l, "  FINAL IRREGULAR"), 0);
    EXPECT_EQ(count(l, "  FINAL TRANSITORY"), 0);
    EXPECT_EQ(count(l, "EFFECT"), 0);
    const FinalComponents& f = final_components();
    for (int t = 1; t <= 22; ++t) {
        EXPECT_DOUBLE_EQ(f.SAFIN(t), in.x(t) - in.S(t));
        EXPECT_EQ(f.TRFIN(t), in.T(t));
        EXPECT_EQ(f.SFIN(t), in.S(t));
        EXPECT_EQ(f.IRFIN(t), in.I(t));  // not printed, yet this series' own
        EXPECT_EQ(f.CYFIN(t), in.C(t));
    }
}

TEST_F(NerfaFinalComponents, SeriesShorterThanAYearNormalisesOverAllObservations) {
    // Logs, MQ 12, n 5: the seasonal factors 90, 110, 100, 95, 105 (mean 100)
    // with neutral effects give m_S = 1 and S* = S (hand calculation).
    common::Vec<double, kMaxObs> xorig;
    common::Vec<double, kMaxRows> xext, x;
    common::Vec<double, kEstimateCap> T, A, S, I, C, P;
    const double s[] = {90, 110, 100, 95, 105};
    ZevroEffects& z = ZEVROEFFECTS;
    for (int t = 1; t <= 5 + 24; ++t) {
        T(t) = 50.0 + t;
        S(t) = t <= 5 ? s[t - 1] : 100.0;
        I(t) = C(t) = 100.0;
        A(t) = T(t);
        x(t) = std::log(T(t) * S(t) / 100.0);
        xorig(t) = std::exp(x(t));
        z.UNCORR(t) = std::exp(x(t));
        z.LSEFF(t) = z.TOEFF(t) = z.EASTEFF(t) = z.TDEFF(t) = 1.0;
        for (int k = 1; k <= 6; ++k) z.REGEFF(t, k) = 1.0;
    }
    SERIESINFO.NZ = 5;
    SERIESINFO.MQ = 12;
    SERIESINFO.NPERROW = 12;
    SERIESINFO.YEAR0 = 2000;
    SERIESINFO.PER0 = 1;
    SERIESINFO.ZEVRO = 1;
    nerfa_test::Capture cap;
    DETCOMP(xorig, xext, x, T, A, S, I, C, P, 1, 0, 3, 1, 2, 5, 12, 0, common::Text<kTitleLen>("S"), 13, 3, 0, 0, 1,
            3, 0, 0);
    const FinalComponents& f = final_components();
    EXPECT_NEAR(f.MS, 1.0, 1e-15);
    for (int t = 1; t <= 5; ++t) EXPECT_NEAR(f.SFIN(t), s[t - 1], 1e-12);
    EXPECT_EQ(f.K, 3);  // min(FH, h)
}

}  // namespace
}  // namespace nerfa

namespace nerfa {
namespace {

std::vector<std::string> file_lines(const fs::path& p) {
    std::ifstream in(p);
    std::vector<std::string> l;
    std::string s;
    while (std::getline(in, s)) l.push_back(s);
    return l;
}

TEST_F(NerfaFinalComponents, SectionHeadingsTitlesAndPlotFiles) {
    // The heading that GOLVA searches for, the effect titles of the factor
    // branch, and the plot files of the final trend-cycle (read by GOLVA),
    // the seasonal factors (real header 888.0) and a forecast window.
    test_support::TempFolder dir;
    fs::create_directories(dir.path() / "graph" / "series");
    fs::create_directories(dir.path() / "graph" / "forecast");
    CMDLINE.GRAPHDIR = "graph";
    const auto& r = reference().at("logs");
    FinalInputs in(r);
    nerfa_test::Capture cap;
    in.run(1, 0, 0, 0, 0);
    const Lines l = cap.listing();
    const Lines head = {"", "", "    DETERMINISTIC COMPONENT (from ZEVRO)", "    " + std::string(36, '-'), "", "",
                        "  LEVEL SHIFT (X100)", ""};
    ASSERT_GE(l.size(), head.size());
    EXPECT_EQ(Lines(l.begin(), l.begin() + 8), head);
    for (const std::string& title : Lines{"  TRANSITORY OUTLIERS (X100)", "  EASTER EFFECT (X100)", "  TRADING DAY EFFECT (X100)",
          "  SEASONAL REGRESSION EFFECT FACTORS (X100)", "  OTHER REGRESSION EFFECT FACTORS IN SA SERIES (X100)",
          "  TRANSITORY REGRESSION EFFECT FACTORS", "  ORIGINAL UNCORRECTED SERIES (from ZEVRO)",
          "  SEPARATE REGRESSION EFFECT FACTORS (X100)", "  FINAL SEASONAL FACTORS", "  FINAL IRREGULAR FACTORS",
          "  FINAL TRANSITORY FACTORS", "  FINAL DECOMPOSITION", "  " + std::string(19, '-'), "  FINAL COMPONENT",
          "  " + std::string(15, '-')})
        EXPECT_EQ(lines_equal(l, title), 1) << title;
    // The order of the sections.
    auto at = [&](const std::string& s) { return std::find(l.begin(), l.end(), s) - l.begin(); };
    EXPECT_LT(at("  ORIGINAL UNCORRECTED SERIES (from ZEVRO)"), at("  SEPARATE REGRESSION EFFECT FACTORS (X100)"));
    EXPECT_LT(at("  SEPARATE REGRESSION EFFECT FACTORS (X100)"), at("  FINAL COMPONENT"));
    EXPECT_LT(at("  FINAL COMPONENT"), at(" FORECAST OF FINAL COMPONENT"));
    EXPECT_LT(at(" FORECAST OF FINAL COMPONENT"), at("    RATE OF GROWTH"));

    const Lines tr = file_lines(dir.path() / "graph" / "series" / "trfin.t");
    ASSERT_EQ(tr.size(), 6u + 22u);
    EXPECT_EQ(tr[0], " 22");
    EXPECT_EQ(tr[1], "1");
    EXPECT_EQ(tr[2], "     0.0000");
    EXPECT_EQ(tr[3], "  FINTEST ");
    EXPECT_EQ(tr[4], "  FINAL TREND-CYCLE");
    EXPECT_EQ(tr[5], "  4");
    for (int t = 1; t <= 22; ++t) expect_close(std::stod(tr[5 + t]), r.at("TRFIN")(t), 1e-15, "TRFIN.T");
    const Lines sf = file_lines(dir.path() / "graph" / "series" / "sfin.t");
    ASSERT_EQ(sf.size(), 28u);
    EXPECT_EQ(sf[2], "   888.0000");
    EXPECT_EQ(sf[4], "  FINAL SEASONAL FACTORS");
    // FTRFIN.T5: 2K + 1 = 17 values of slots -8 .. 8 in G16.8.
    const Lines ft = file_lines(dir.path() / "graph" / "forecast" / "ftrfin.t5");
    ASSERT_EQ(ft.size(), 6u + 17u);
    EXPECT_EQ(ft[0], " 17");
    EXPECT_EQ(ft[1], " 22");
    EXPECT_EQ(ft[2], "  0");
    EXPECT_EQ(ft[4], "  FORECAST FINAL TREND-CYCLE");
    for (int i = -8; i <= 8; ++i) expect_close(std::stod(ft[6 + 8 + i]), r.at("WT")(i), 1e-7, "FTRFIN.T5");
}

}  // namespace
}  // namespace nerfa
