// One-sided Wiener-Kolmogorov filters and the second moments of components,
// estimators and estimates. The airline decomposition, its filter weights and
// the component and estimator moments come from
// tests/data/nerfa/analysis_reference.py (numpy: inverse FFT of the spectra
// on 65536 frequencies, listing lines formatted there); the finite filters of
// a model with theta = 1 are worked by hand as sums of products; the estimate
// moments are numpy's (divisor n at every lag).
#include "nerfa/analysis/component_moments.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "nerfa/blocks/components.hpp"
#include "nerfa/blocks/reset_blocks.hpp"
#include "nerfa/blocks/run.hpp"
#include "nerfa/blocks/series.hpp"
#include "tests/nerfa/analysis/component_models.hpp"
#include "tests/nerfa/analysis/reference_data.hpp"
#include "tests/nerfa/support/nerfa_capture.hpp"
#include "tests/support/run_program.hpp"
#include "tests/support/temp_folder.hpp"

namespace nerfa {
namespace {

namespace fs = std::filesystem;
using nerfa_test::AnalysisReference;
using nerfa_test::ComponentModels;
using Lines = std::vector<std::string>;

const AnalysisReference& ref() { return AnalysisReference::get(); }

// The arguments of one AUTOCOMP call.
struct Call {
    common::Vec<double, kMaxObs> xorig;
    common::Vec<double, kMaxRows> x;
    common::Vec<double, 625> trend, strtrend, sa, seas, strseas, cycle, strcycle, irreg;
    common::Vec<double, 4> phip, thetap;
    common::Vec<double, 1200> psit, psis, psic, psiue;
    double varunit = 1.0, vart = 0.0, vars = 0.0, varsa = 0.0, varc = 0.0, virr = 0.0, sigma = 1.0;
    int ifile = 1, iprint = 1, mq = 12, noserie = 1, iquot = 0;
    common::Text<kTitleLen> title = "TEST SERIES";

    void run() {
        AUTOCOMP(xorig, x, trend, strtrend, sa, seas, strseas, cycle, strcycle, irreg, varunit, vart, vars, varsa,
                 varc, phip, 1, thetap, 1, psit, psis, psic, psiue, 1200, virr, ifile, iprint, mq, title, noserie,
                 sigma, iquot, 0);
    }
};

// Element lag of an ACF array of COMPMODELS (kind 1 component, 2 estimator, 3 estimate).
double acf(Component c, int kind, int lag) {
    return COMPMODELS.ACF(lag + 1, 3 * (static_cast<int>(c) - 1) + kind);
}

ComponentModels airline_models() {
    ComponentModels m;
    m.theta = ref().values("THETA");
    m.trend_ns = {1.0, -2.0, 1.0};
    m.trend_ma = ref().values("THT");
    m.seas_ns.assign(12, 1.0);
    m.seas_ma = ref().values("THS");
    m.sa_ma = ref().values("THSA");
    return m;
}

class NerfaComponentMoments : public ::testing::Test {
protected:
    void SetUp() override {
        reset_blocks();
        fs::create_directories(dir.path() / "graph" / "filters");
        fs::create_directories(dir.path() / "graph" / "acf");
        CMDLINE.GRAPHDIR = "graph";
        SERIESINFO.SHORTTITLE = "AIRLINE PASSENGERS";
        SERIESINFO.MQ = 12;
    }
    void airline() {
        airline_models().store();
        call->vart = ref().value("VART");
        call->vars = ref().value("VARS");
        call->varsa = ref().value("VARSA");
        call->virr = ref().value("VARU");
    }
    Lines listing() { return cap.listing(); }
    Lines file(const std::string& sub, const std::string& name) const {
        return test_support::lines_of(dir.read("graph/" + sub + "/" + name));
    }
    std::vector<std::string> names(const std::string& sub) const {
        std::vector<std::string> out;
        for (const auto& e : fs::directory_iterator(dir.path() / "graph" / sub)) out.push_back(e.path().filename());
        std::sort(out.begin(), out.end());
        return out;
    }
    static std::vector<double> file_values(const Lines& lines) {
        std::vector<double> v;
        for (std::size_t i = 6; i < lines.size(); ++i) v.push_back(std::strtod(lines[i].c_str(), nullptr));
        return v;
    }

    nerfa_test::Capture cap;
    test_support::TempFolder dir;
    std::unique_ptr<Call> call = std::make_unique<Call>();
};

// The headings of the full tables, laid out by hand from their formats.
Lines full_table_head(const std::string& names_line, const std::string& columns_line) {
    return {"",
            std::string(11, ' ') + "AUTOCORRELATION FUNCTION OF COMPONENTS (STATIONARY TRANSFORMATION)",
            "",
            "",
            names_line,
            "",
            columns_line,
            ""};
}
const std::string kTaNames = std::string(23, ' ') + "TREND-CYCLE" + std::string(31, ' ') + "ADJUSTED";
const std::string kUsNames = std::string(19, ' ') + "IRREGULAR" + std::string(37, ' ') + "SEASONAL";
const std::string kTaColumns = "  LAG" + std::string(10, ' ') + "COMPONENT    ESTIMATOR     ESTIMATE" +
                               std::string(8, ' ') + "COMPONENT    ESTIMATOR     ESTIMATE";
const std::string kUsColumns = " LAG" + std::string(11, ' ') + "COMPONENT    ESTIMATOR     ESTIMATE" +
                               std::string(7, ' ') + "COMPONENT    ESTIMATOR     ESTIMATE";

void append(Lines& to, const Lines& from) { to.insert(to.end(), from.begin(), from.end()); }

TEST_F(NerfaComponentMoments, AirlineListingAgreesWithTheFftReferenceInEveryPrintedDigit) {
    airline();
    call->run();

    Lines want{"", "", "    WIENER-KOLMOGOROV FILTERS (ONE SIDE)", ""};
    const std::pair<const char*, const char*> blocks[] = {{"T", "    TREND-CYCLE COMPONENT"},
                                                          {"A", "    SA SERIES COMPONENT"},
                                                          {"S", "    SEASONAL COMPONENT"},
                                                          {"U", "    IRREGULAR COMPONENT"}};
    for (const auto& [key, heading] : blocks) {
        append(want, {"", heading, ""});
        append(want, ref().lines(std::string("FILT_") + key));
    }
    append(want, full_table_head(kTaNames, kTaColumns));
    append(want, ref().lines("FULL_TA"));
    append(want, {"", "", ""});
    append(want, ref().lines("VAR_TA"));
    append(want, {"", "", "  (*) IN UNITS OF VAR(A)"});
    append(want, full_table_head(kUsNames, kUsColumns));
    append(want, ref().lines("FULL_US"));
    append(want, {"", "", ""});
    append(want, ref().lines("VAR_US"));
    append(want, {"", "", "  (*) IN UNITS OF VAR(A)"});
    EXPECT_EQ(listing(), want);
}

TEST_F(NerfaComponentMoments, AirlineArraysAndFilesHoldTheReferenceMoments) {
    airline();
    call->ifile = 0;
    call->run();

    // The fifteen arrays, lags 0 .. 24; the transitory is not treated.
    const std::pair<Component, const char*> comps[] = {
        {Component::trend, "T"}, {Component::sa, "A"}, {Component::seasonal, "S"}, {Component::irregular, "U"}};
    for (const auto& [c, key] : comps) {
        const auto& comp = ref().values(std::string("COMP_") + key);
        const auto& est = ref().values(std::string("EST_") + key);
        for (int k = 0; k <= 24; ++k) {
            EXPECT_NEAR(acf(c, 1, k), comp[static_cast<std::size_t>(k)], 1e-10) << key << " component lag " << k;
            EXPECT_NEAR(acf(c, 2, k), est[static_cast<std::size_t>(k)], 1e-10) << key << " estimator lag " << k;
            EXPECT_EQ(acf(c, 3, k), 0.0) << key << " no series";
        }
    }
    for (int kind = 1; kind <= 3; ++kind)
        for (int k = 0; k <= 24; ++k) EXPECT_EQ(acf(Component::transitory, kind, k), 0.0);
    // The irregular estimator: V_U^2 gamma_1(0) with the autocovariances of theta z = phi e.
    EXPECT_NEAR(acf(Component::irregular, 2, 0), 0.175660, 5e-7);

    EXPECT_EQ(names("filters"), (Lines{"filtadj.t4", "filti.t4", "filts.t4", "filtt.t4"}));
    const Lines ft = file("filters", "filtt.t4");
    ASSERT_EQ(ft.size(), 66u);
    EXPECT_EQ(Lines(ft.begin(), ft.begin() + 6),
              (Lines{" 60", "  4", " 10", "  AIRLINE ", "  TREND-CYCLE FILTER (T.D.)", " 12"}));
    EXPECT_EQ(file("filters", "filtc.t4").size(), 0u);
    EXPECT_EQ(file("filters", "filts.t4")[4], "  SEASONAL COMP. FILTER (T.D.)");
    const std::pair<const char*, const char*> filters[] = {
        {"filtt.t4", "T"}, {"filtadj.t4", "A"}, {"filts.t4", "S"}, {"filti.t4", "U"}};
    for (const auto& [name, key] : filters) {
        const auto got = file_values(file("filters", name));
        const auto& nu = ref().values(std::string("FILT_") + key);
        ASSERT_EQ(got.size(), 60u) << name;
        for (std::size_t k = 0; k < 60; ++k) EXPECT_NEAR(got[k], nu[k], 5e-9) << name << " lag " << k;  // G16.8
    }

    EXPECT_EQ(names("acf"), (Lines{"acfeir.t2", "acfesadj.t2", "acfeseas.t2", "acfetre.t2", "acfrir.t2",
                                   "acfrsadj.t2", "acfrseas.t2", "acfrtre.t2", "acftsadj.t2", "acftseas.t2",
                                   "acfttre.t2"}));
    const Lines rt = file("acf", "acfrtre.t2");
    ASSERT_EQ(rt.size(), 30u);
    EXPECT_EQ(Lines(rt.begin(), rt.begin() + 6),
              (Lines{" 24", "  0", "  0", "  AIRLINE ", "  THEOR. EST.: ACF OF TREND-CYCLE (ST)", " 12"}));
    const auto est = file_values(rt);
    for (int k = 1; k <= 24; ++k)
        EXPECT_NEAR(est[static_cast<std::size_t>(k) - 1], ref().values("EST_T")[static_cast<std::size_t>(k)], 5e-9);
    const auto seasonal = file_values(file("acf", "acftseas.t2"));
    for (int k = 1; k <= 24; ++k)
        EXPECT_NEAR(seasonal[static_cast<std::size_t>(k) - 1], ref().values("COMP_S")[static_cast<std::size_t>(k)],
                    5e-9);
    for (double v : file_values(file("acf", "acfeir.t2"))) EXPECT_EQ(v, 0.0);
}

TEST_F(NerfaComponentMoments, FilterWeightsOfTheDecompositionAddToTheIdentity) {
    airline();
    common::Vec<double, 60> t, a, s, u;
    ASSERT_TRUE(wk_filter_weights(Component::trend, ref().value("VART"), t));
    ASSERT_TRUE(wk_filter_weights(Component::sa, ref().value("VARSA"), a));
    ASSERT_TRUE(wk_filter_weights(Component::seasonal, ref().value("VARS"), s));
    ASSERT_TRUE(wk_filter_weights(Component::irregular, ref().value("VARU"), u));
    for (int k = 1; k <= 60; ++k) {
        const double delta = k == 1 ? 1.0 : 0.0;
        EXPECT_NEAR(t(k) + s(k) + u(k), delta, 1e-10) << "lag " << k - 1;
        EXPECT_NEAR(a(k) + s(k), delta, 1e-10) << "lag " << k - 1;
    }
}

// A quarterly model with theta = 1 and a transitory from the quotient only:
// every filter is the finite moving average V N_X(B) N_X(F).
ComponentModels finite_models() {
    ComponentModels m;
    m.trend_ns = {1.0, -1.0};
    m.trend_ma = {1.0, 0.6};
    m.seas_ns = {1.0, 1.0, 1.0, 1.0};
    m.seas_ma = {1.0, 0.5, 0.2, -0.1};
    m.trans_ma = {1.0, 0.5};
    m.sa_ma = {1.0, -0.3};
    return m;
}

// sum over j of n(j) n(j + k), the autocovariances of a moving average.
double ma_autocov(const nerfa_test::Poly& n, int k) {
    double s = 0.0;
    for (std::size_t j = 0; j + static_cast<std::size_t>(k) < n.size(); ++j) s += n[j] * n[j + static_cast<std::size_t>(k)];
    return s;
}

TEST_F(NerfaComponentMoments, ModelWithoutMaGivesFiniteFiltersAndTheQuotientTransitoryIsTreated) {
    const ComponentModels m = finite_models();
    m.store();
    using nerfa_test::multiply;
    const nerfa_test::Poly phi = multiply(m.trend_ns, m.seas_ns);
    const struct {
        Component c;
        nerfa_test::Poly num;
        double v;
    } cases[] = {
        {Component::trend, multiply(m.seas_ns, m.trend_ma), 0.2},
        {Component::sa, multiply(m.sa_ma, m.seas_ns), 0.7},
        {Component::seasonal, multiply(m.seas_ma, m.trend_ns), 0.1},
        {Component::transitory, multiply(phi, m.trans_ma), 0.3},  // phi_T phi_S theta_C
        {Component::irregular, phi, 0.4},
    };
    for (const auto& c : cases) {
        common::Vec<double, 60> nu;
        ASSERT_TRUE(wk_filter_weights(c.c, c.v, nu));
        const int deg = static_cast<int>(c.num.size()) - 1;
        for (int k = 0; k <= deg; ++k)
            EXPECT_NEAR(nu(k + 1), c.v * ma_autocov(c.num, k), 1e-15) << static_cast<int>(c.c) << " lag " << k;
        for (int k = deg + 1; k < 60; ++k) EXPECT_EQ(nu(k + 1), 0.0) << static_cast<int>(c.c) << " lag " << k;
    }

    // In AUTOCOMP the transitory block and its file come from the quotient flag.
    call->mq = SERIESINFO.MQ = 4;
    call->vart = 0.2, call->varsa = 0.7, call->vars = 0.1, call->varc = 0.3, call->virr = 0.4;
    call->iquot = 1;
    call->ifile = 0;
    call->run();
    EXPECT_EQ(names("filters"), (Lines{"filtadj.t4", "filtc.t4", "filti.t4", "filts.t4", "filtt.t4"}));
    const Lines out = listing();
    EXPECT_NE(std::find(out.begin(), out.end(), "    TRANSITORY COMPONENT"), out.end());
    EXPECT_EQ(file("filters", "filtc.t4")[4], "  TRANSITORY  COMP. FILTER (T.D.)");
    const auto w = file_values(file("filters", "filtc.t4"));
    EXPECT_NEAR(w[0], 0.3 * ma_autocov(cases[3].num, 0), 1e-7);
    EXPECT_EQ(w[59], 0.0);
    // The transitory component: the MA(1) 1 + 0.5B with variance 0.3.
    EXPECT_NEAR(acf(Component::transitory, 1, 0), 0.3 * 1.25, 1e-15);
    EXPECT_NEAR(acf(Component::transitory, 1, 1), 0.4, 1e-15);
    EXPECT_EQ(acf(Component::transitory, 1, 2), 0.0);
    // MQ 4: 8 lags in each autocorrelation file.
    EXPECT_EQ(file("acf", "acftseas.t2").size(), 14u);
    EXPECT_EQ(file("acf", "acftseas.t2")[0], "  8");
}

TEST_F(NerfaComponentMoments, ComponentsThatAreNotTreatedHaveNoFilterAndZeroMoments) {
    // A non-seasonal model without a trend-cycle AR: only the SA series
    // (from the transitory AR) and the irregular are treated.
    ComponentModels m;
    m.theta = {1.0, -0.5};
    m.trans_s = {1.0, -0.6};
    m.trans_ma = {1.0, 0.4};
    m.sa_ma = {1.0, 0.2};
    m.store();
    COMPMODELS.ACF.fill(9.0);  // what an earlier series left
    call->mq = SERIESINFO.MQ = 4;
    call->varsa = 0.8, call->varc = 0.5, call->virr = 0.3;
    call->ifile = 0;
    call->run();

    EXPECT_EQ(names("filters"), (Lines{"filtadj.t4", "filtc.t4", "filti.t4"}));
    const Lines out = listing();
    for (const char* absent : {"    TREND-CYCLE COMPONENT", "    SEASONAL COMPONENT"})
        EXPECT_EQ(std::find(out.begin(), out.end(), absent), out.end()) << absent;
    for (Component c : {Component::trend, Component::seasonal})
        for (int kind = 1; kind <= 3; ++kind)
            for (int k = 0; k <= 8; ++k) EXPECT_EQ(acf(c, kind, k), 0.0);
    EXPECT_EQ(acf(Component::trend, 1, 9), 9.0);  // beyond L = 8 nothing is touched
    for (double v : file_values(file("acf", "acfttre.t2"))) EXPECT_EQ(v, 0.0);

    // SA filter with kappa_A = 1: the autocovariances of (1 - 0.5B) z = (1 + 0.2B) e,
    // Var(e) = 0.8, from the psi weights 1, 0.7, 0.35, ...:
    // g0 = 0.8 (1 + 0.49 / 0.75), g1 = 0.8 (0.7 + 0.5 * 0.49 / 0.75).
    const auto w = file_values(file("filters", "filtadj.t4"));
    EXPECT_NEAR(w[0], 0.8 * (1.0 + 0.49 / 0.75), 5e-8);
    EXPECT_NEAR(w[1], 0.8 * (0.7 + 0.5 * 0.49 / 0.75), 5e-8);
}

// The estimate moments on the numpy series: trend-cycle (1 - B)^2, SA series
// (1 - B)(1 - 0.5B), seasonal 1 + B + B^2 + B^3, transitory and irregular as
// they are; MQ 4 gives 8 lags.
TEST_F(NerfaComponentMoments, EstimateMomentsAndStationaryTransformsMatchNumpy) {
    ComponentModels m;
    m.theta = {1.0, -0.4};
    m.trend_ns = {1.0, -2.0, 1.0};
    m.seas_ns = {1.0, 1.0, 1.0, 1.0};
    m.store();
    // The SA series gets a factor of its own here, (1 - B)(1 - 0.5B); the
    // transitory is treated through the quotient flag, with delta_C = 1.
    COMPMODELS.PHISANS(1) = 1.0, COMPMODELS.PHISANS(2) = -1.5, COMPMODELS.PHISANS(3) = 0.5;
    COMPMODELS.NPHISANS = 3;
    SERIESINFO.NZ = 71;
    call->mq = SERIESINFO.MQ = 4;
    call->noserie = 0;
    call->iquot = 1;
    call->sigma = 0.8;
    call->vart = call->vars = call->varsa = call->varc = call->virr = 0.5;
    call->iprint = 3;
    const std::pair<common::Vec<double, 625>*, const char*> inputs[] = {
        {&call->trend, "T"}, {&call->sa, "A"}, {&call->seas, "S"}, {&call->cycle, "C"}, {&call->irreg, "U"}};
    for (const auto& [v, key] : inputs) ref().fill(std::string("SERIES_") + key, *v);
    call->run();

    const std::pair<Component, const char*> comps[] = {{Component::trend, "T"},
                                                       {Component::sa, "A"},
                                                       {Component::seasonal, "S"},
                                                       {Component::transitory, "C"},
                                                       {Component::irregular, "U"}};
    for (const auto& [c, key] : comps) {
        const auto& obs = ref().values(std::string("OBS_") + key);
        for (int k = 0; k <= 8; ++k)
            EXPECT_NEAR(acf(c, 3, k), obs[static_cast<std::size_t>(k)], 1e-12 * std::max(1.0, std::abs(obs[0])))
                << key << " lag " << k;
    }
    const std::pair<common::Vec<double, 625>*, const char*> outputs[] = {
        {&call->strtrend, "T"}, {&call->strseas, "S"}, {&call->strcycle, "C"}};
    for (const auto& [v, key] : outputs) {
        const auto& w = ref().values(std::string("STAT_") + key);
        for (std::size_t i = 0; i < w.size(); ++i) EXPECT_NEAR((*v)(static_cast<int>(i) + 1), w[i], 1e-12) << key;
        EXPECT_EQ((*v)(static_cast<int>(w.size()) + 1), 0.0) << key << ": nothing beyond NZ - q";
    }
    EXPECT_EQ(ref().values("STAT_T").size(), 69u);
}

TEST_F(NerfaComponentMoments, EstimateVarianceIsNotComputedWhenVarAIsZero) {
    // The estimates of the test above with SIGMA 0 (a model that fits the
    // series exactly): the estimate variance in units of VAR(A) would be
    // c0 / 0 = Infinity. It is stored as 0 and its field says NOT COMPUTED,
    // with one note under each table; the autocorrelations c_k / c_0 do not
    // depend on SIGMA and stay numpy's.
    ComponentModels m;
    m.theta = {1.0, -0.4};
    m.trend_ns = {1.0, -2.0, 1.0};
    m.seas_ns = {1.0, 1.0, 1.0, 1.0};
    m.store();
    SERIESINFO.NZ = 71;
    const std::pair<common::Vec<double, 625>*, const char*> inputs[] = {
        {&call->trend, "T"}, {&call->sa, "A"}, {&call->seas, "S"}, {&call->cycle, "C"}, {&call->irreg, "U"}};
    const std::string note = "  NOT COMPUTED: VAR(A) IS 0 (THE RESIDUALS HAVE NO VARIANCE)";
    struct Case {
        int iprint;
        long notes;
    };
    for (const Case c : {Case{1, 2}, Case{0, 1}}) {
        SCOPED_TRACE(c.iprint);
        nerfa_test::Capture local;
        call->mq = SERIESINFO.MQ = 4;
        call->noserie = 0;
        call->sigma = 0.0;
        call->vart = call->vars = call->varsa = call->virr = 0.5;
        call->iprint = c.iprint;
        for (const auto& [v, key] : inputs) ref().fill(std::string("SERIES_") + key, *v);
        call->run();
        for (const auto& [comp, key] :
             {std::pair{Component::trend, "T"}, std::pair{Component::seasonal, "S"}, std::pair{Component::irregular, "U"}}) {
            const auto& obs = ref().values(std::string("OBS_") + key);
            EXPECT_EQ(acf(comp, 3, 0), 0.0) << key;
            for (int k = 1; k <= 8; ++k)
                EXPECT_NEAR(acf(comp, 3, k), obs[static_cast<std::size_t>(k)], 1e-12) << key << " lag " << k;
        }
        const Lines out = local.listing();
        int cells = 0;
        for (const auto& l : out) {
            EXPECT_EQ(l.find("Inf"), std::string::npos) << l;
            if (l.rfind(" VAR.(*)", 0) != 0) continue;
            for (std::size_t at = l.find(" NOT COMPUTED"); at != std::string::npos; at = l.find(" NOT COMPUTED", at + 1))
                ++cells;
            // Each NOT COMPUTED stands in the thirteen places of 2X,F11.3, the
            // last one ending where the row ends (' VAR.(*)', in the reduced
            // table 12X, six fields and the 4X between the two groups).
            EXPECT_EQ(l.size(), (c.iprint == 1 ? 8u : 8u + 12) + 6 * 13 + 4) << l;
        }
        EXPECT_EQ(cells, 4);  // trend-cycle, SA series, irregular, seasonal
        EXPECT_EQ(std::count(out.begin(), out.end(), note), c.notes);
    }
}

TEST_F(NerfaComponentMoments, ConstantEstimateAndRunWithoutSeriesGiveZeroEstimateMoments) {
    airline();
    SERIESINFO.NZ = 30;
    call->noserie = 0;
    call->iprint = 3;
    for (int i = 1; i <= 30; ++i) {
        call->trend(i) = 2.0 + 0.1 * i;  // a straight line: constant after (1 - B)^2, at 0
        call->seas(i) = 0.1;             // after 1 + B + ... + B^11 the constant 1.2 (up to rounding)
        call->sa(i) = std::sin(i);
        call->irreg(i) = std::cos(i);
    }
    call->run();
    // The transformed trend-cycle line is not exactly constant in floating
    // point; the seasonal one is: its array holds zeros, not 0/0.
    for (int k = 0; k <= 24; ++k) EXPECT_EQ(acf(Component::seasonal, 3, k), 0.0) << k;
    EXPECT_NE(acf(Component::sa, 3, 1), 0.0);

    // A run without a series afterwards: no estimate arrays of the series before.
    call->noserie = 1;
    call->run();
    for (Component c : {Component::trend, Component::sa, Component::seasonal, Component::irregular})
        for (int k = 0; k <= 24; ++k) EXPECT_EQ(acf(c, 3, k), 0.0) << static_cast<int>(c) << " " << k;
}

TEST_F(NerfaComponentMoments, PrintAndFileSwitches) {
    airline();
    struct Case {
        int iprint, ifile;
        bool filters, full, reduced;
        std::size_t files;
    };
    const Case cases[] = {
        {1, 1, true, true, false, 0},
        {0, 0, false, false, true, 15},  // 4 filter and 11 autocorrelation files
        {2, 0, false, false, false, 15},
        {3, 1, false, false, false, 0},
    };
    for (const Case& c : cases) {
        nerfa_test::Capture fresh;
        for (const char* sub : {"filters", "acf"})
            for (const auto& e : fs::directory_iterator(dir.path() / "graph" / sub)) fs::remove(e.path());
        call->iprint = c.iprint;
        call->ifile = c.ifile;
        COMPMODELS.ACF.fill(0.0);
        call->run();
        const Lines out = fresh.listing();
        auto has = [&](const std::string& s) { return std::find(out.begin(), out.end(), s) != out.end(); };
        EXPECT_EQ(has("    WIENER-KOLMOGOROV FILTERS (ONE SIDE)"), c.filters) << c.iprint;
        EXPECT_EQ(has(full_table_head(kTaNames, kTaColumns)[1]), c.full) << c.iprint;
        EXPECT_EQ(has(std::string(11, ' ') + "COMPONENTS (STATIONARY TRANSFORMATION) :SECOND MOMENTS"), c.reduced)
            << c.iprint;
        EXPECT_EQ(out.empty(), !c.filters && !c.full && !c.reduced) << c.iprint;
        EXPECT_EQ(names("filters").size() + names("acf").size(), c.files) << c.iprint;
        // The arrays are computed whatever is printed.
        EXPECT_NEAR(acf(Component::trend, 2, 0), ref().values("EST_T")[0], 1e-10) << c.iprint;
    }
}

TEST_F(NerfaComponentMoments, ReducedTableOfTheAirline) {
    airline();
    call->iprint = 0;
    call->run();
    const std::string cols = "  LAG" + std::string(20, ' ') + "COMPONENT    ESTIMATOR     ESTIMATE" +
                             std::string(8, ' ') + "COMPONENT    ESTIMATOR     ESTIMATE";
    // The rows of lags 1 and 12 of the full reference rows, with the lead of this layout.
    auto reduced = [](const std::string& full, int lag) {
        return std::string("  LAG ") + (lag < 10 ? " " : "") + std::to_string(lag) + "  AUTCOR    " + full.substr(8);
    };
    const Lines& ta = ref().lines("FULL_TA");
    const Lines& us = ref().lines("FULL_US");
    Lines want{"", "", "", std::string(11, ' ') + "COMPONENTS (STATIONARY TRANSFORMATION) :SECOND MOMENTS", "", "",
               std::string(40, ' ') + "TREND-CYCLE" + std::string(37, ' ') + "ADJUSTED", "", cols, "",
               reduced(ta[0], 1), reduced(ta[11], 12), "", "", "",
               " VAR.(*)" + std::string(12, ' ') + ref().lines("VAR_TA")[0].substr(8), "", "", "",
               std::string(40, ' ') + "IRREGULAR" + std::string(33, ' ') + "SEASONAL", "", cols, "",
               reduced(us[0], 1), reduced(us[11], 12), "", "", "",
               " VAR.(*)" + std::string(12, ' ') + ref().lines("VAR_US")[0].substr(8), "", "",
               "  (*) IN UNITS OF VAR(A)"};
    EXPECT_EQ(listing(), want);
}

TEST_F(NerfaComponentMoments, ShortAndLongYearsStayWithinTheArrays) {
    airline();
    // MQ 1: L = 2; one row in the full tables, the lag-1 row twice in the reduced one.
    call->mq = SERIESINFO.MQ = 1;
    COMPMODELS.ACF.fill(9.0);
    call->run();
    Lines out = listing();
    const auto first = std::find(out.begin(), out.end(), kTaColumns);
    ASSERT_NE(first, out.end());
    EXPECT_EQ((first + 2)->substr(0, 4), "   1");
    EXPECT_EQ(*(first + 3), "");
    EXPECT_EQ(acf(Component::trend, 1, 3), 9.0);  // L = 2: lag 3 is not touched
    EXPECT_NE(acf(Component::trend, 2, 2), 0.0);

    nerfa_test::Capture reduced;
    call->iprint = 0;
    call->run();
    out = reduced.listing();
    EXPECT_EQ(std::count_if(out.begin(), out.end(), [](const std::string& s) { return s.rfind("  LAG  1", 0) == 0; }),
              4);

    // MQ above 24: the rows stop at lag 24, the last the arrays hold.
    nerfa_test::Capture longer;
    call->mq = SERIESINFO.MQ = 26;
    call->iprint = 1;
    call->run();
    out = longer.listing();
    const auto head = std::find(out.begin(), out.end(), kTaColumns);
    ASSERT_NE(head, out.end());
    EXPECT_EQ((head + 25)->substr(0, 4), "  24");
    EXPECT_EQ(*(head + 26), "");
}

TEST_F(NerfaComponentMoments, EstimatorsWithoutFiniteMomentsAreUndefinedAndGetNoFile) {
    // The model's MA 1 - B (an estimate at XL = 1): the estimators of the SA
    // series (AR alpha_A theta) and of the irregular (AR theta) have a unit
    // root on their AR side and no moments; the components themselves
    // (AR 1 - 0.6B) have them. With 1 - 0.9B every estimator has moments and
    // nothing is undefined. Stale files of both estimators lie in the folder.
    for (const double th : {-1.0, -0.9}) {
        SCOPED_TRACE(th);
        reset_blocks();
        CMDLINE.GRAPHDIR = "graph";
        SERIESINFO.MQ = 4;
        ComponentModels m;
        m.theta = {1.0, th};
        m.trans_s = {1.0, -0.6};
        m.trans_ma = {1.0, 0.4};
        m.sa_ma = {1.0, 0.2};
        m.store();
        for (const char* f : {"acfrsadj.t2", "acfrir.t2"}) dir.write(std::string("graph/acf/") + f, "stale\n");
        nerfa_test::Capture local;
        call = std::make_unique<Call>();
        call->mq = 4;
        call->varsa = 0.8, call->varc = 0.5, call->virr = 0.3;
        call->ifile = 0;
        call->run();
        const bool undefined = th == -1.0;
        const Lines out = local.listing();
        int cells = 0;
        for (const auto& l : out)
            for (std::size_t at = l.find("    UNDEFINED"); at != std::string::npos; at = l.find("    UNDEFINED", at + 1))
                ++cells;
        // Four lags and the variance, in the SA and the irregular column (2X
        // and the field of 11).
        EXPECT_EQ(cells, undefined ? 10 : 0);
        EXPECT_EQ(std::count(out.begin(), out.end(),
                             "  UNDEFINED: THE ESTIMATOR HAS NO FINITE MOMENTS (AN MA ROOT OF THE MODEL ON THE UNIT "
                             "CIRCLE)"),
                  undefined ? 2 : 0);
        for (const char* f : {"acfrsadj.t2", "acfrir.t2"})
            EXPECT_EQ(fs::exists(dir.path() / "graph/acf" / f), !undefined) << f;
        for (const char* f : {"acftsadj.t2", "acfesadj.t2", "acfeir.t2"})
            EXPECT_TRUE(fs::exists(dir.path() / "graph/acf" / f)) << f;
        for (int k = 0; k <= 8; ++k) {
            EXPECT_TRUE(std::isfinite(acf(Component::sa, 2, k)));
            EXPECT_TRUE(std::isfinite(acf(Component::irregular, 2, k)));
            if (undefined) {
                EXPECT_EQ(acf(Component::sa, 2, k), 0.0);
            }
        }
        EXPECT_NE(acf(Component::sa, 1, 1), 0.0);  // the component's own moments
    }
}

TEST_F(NerfaComponentMoments, ComponentsWithoutFiniteMomentsAreUndefinedAndGetNoFile) {
    // A quarterly seasonal whose AR keeps a factor that its differencing does
    // not take out: 1 + c B^4 beside the seasonal sum 1 + B + B^2 + B^3 (a
    // given seasonal AR beside BD = 1). At c = 1 the roots of 1 + B^4 lie on
    // the unit circle (|B| = 1, by hand), the stationary transformation has
    // no finite variance and BFAC's system is singular: the component column
    // says UNDEFINED, with its note, and ACFTSEAS.T2 is not written (a stale
    // copy is removed). At c = 0.5 the roots have modulus 0.5^(-1/4) > 1 and
    // the moments exist. The estimator (AR alpha_S theta) shares the factor
    // and is undefined with it.
    for (const double c : {1.0, 0.5}) {
        SCOPED_TRACE(c);
        reset_blocks();
        CMDLINE.GRAPHDIR = "graph";
        SERIESINFO.MQ = 4;
        ComponentModels m;
        m.theta = {1.0, -0.5};
        m.seas_s = {1.0, 0.0, 0.0, 0.0, c};
        m.seas_ns = {1.0, 1.0, 1.0, 1.0};
        m.seas_ma = {1.0, 0.3};
        m.store();
        dir.write("graph/acf/acftseas.t2", "stale\n");
        nerfa_test::Capture local;
        call = std::make_unique<Call>();
        call->mq = 4;
        call->vars = 0.4, call->virr = 0.3;
        call->ifile = 0;
        call->run();
        const bool undefined = c == 1.0;
        const Lines out = local.listing();
        for (const auto& l : out) {
            EXPECT_EQ(l.find("NaN"), std::string::npos) << l;
            EXPECT_EQ(l.find("Infinity"), std::string::npos) << l;
        }
        EXPECT_EQ(std::count(out.begin(), out.end(),
                             "  UNDEFINED: THE COMPONENT HAS NO FINITE MOMENTS (AN AR ROOT OF ITS STATIONARY "
                             "TRANSFORMATION ON THE UNIT CIRCLE)"),
                  undefined ? 1 : 0);
        EXPECT_EQ(fs::exists(dir.path() / "graph/acf/acftseas.t2"), !undefined);
        EXPECT_EQ(fs::exists(dir.path() / "graph/acf/acfrseas.t2"), !undefined);
        for (int k = 0; k <= 8; ++k) {
            EXPECT_TRUE(std::isfinite(acf(Component::seasonal, 1, k))) << k;
            if (undefined) {
                EXPECT_EQ(acf(Component::seasonal, 1, k), 0.0) << k;
            }
        }
        if (!undefined) {
            // 1 + 0.5 B^4 z = (1 + 0.3 B) b, Var(b) = 0.4: gamma(0) =
            // 0.4 (1 + 0.09) / (1 - 0.25) = 0.581333 (an AR(1) in B^4 with an
            // MA at lag 1, by hand).
            EXPECT_NEAR(acf(Component::seasonal, 1, 0), 0.4 * 1.09 / 0.75, 1e-9);
        }
        EXPECT_EQ(acf(Component::seasonal, 2, 0) != 0.0, !undefined);
    }
}

TEST_F(NerfaComponentMoments, TinyEstimatorVarianceGivesZeroAutocorrelationsAndKeepsItsVariance) {
    airline();
    call->vart = 1e-7;  // V^2 = 1e-14 < 1e-13
    call->iprint = 3;
    call->run();
    for (int k = 1; k <= 24; ++k) EXPECT_EQ(acf(Component::trend, 2, k), 0.0);
    // gamma(0) scales with V^2: the reference variance at V_T, times (1e-7 / V_T)^2.
    const double vt = ref().value("VART");
    EXPECT_NEAR(acf(Component::trend, 2, 0), ref().values("EST_T")[0] * (1e-7 / vt) * (1e-7 / vt), 1e-22);
    EXPECT_NE(acf(Component::trend, 1, 1), 0.0);  // the component variance 1e-7 is above the bound
}

TEST_F(NerfaComponentMoments, ProductsBeyondTheAutocovarianceCapacityLeaveZeros) {
    // A transitory MA of 32 coefficients with a seasonal AR of 27 and a trend
    // AR of 4: its filter numerator phi_T phi_S theta_C has degree 60 and its
    // estimator MA theta_C^2 phi_S phi_T degree 91, beyond a system of 60.
    ComponentModels m;
    m.theta = {1.0, -0.3};
    m.trend_ns = {1.0, -3.0, 3.0, -1.0};
    m.seas_ns.assign(27, 1.0);
    m.trans_s = {1.0, -0.5};
    m.trans_ma.assign(32, 0.01);
    m.trans_ma[0] = 1.0;
    m.store();
    call->mq = SERIESINFO.MQ = 12;
    call->vart = call->vars = call->varsa = call->varc = call->virr = 0.1;
    call->iprint = 3;
    COMPMODELS.ACF.fill(9.0);
    call->run();
    for (int k = 0; k <= 24; ++k) EXPECT_EQ(acf(Component::transitory, 2, k), 0.0) << k;
    EXPECT_NE(acf(Component::transitory, 1, 0), 0.0);  // the component itself is within reach
    common::Vec<double, 60> nu;
    EXPECT_FALSE(wk_filter_weights(Component::transitory, 0.1, nu));
    for (int k = 1; k <= 60; ++k) EXPECT_EQ(nu(k), 0.0);
}

// Autocovariances of ar(B) z = ma(B) e, Var(e) = v, lags 0 .. n, from 4000
// psi weights of the recursion psi(k) = ma(k) - sum ar(j) psi(k - j).
std::vector<double> psi_autocov(const nerfa_test::Poly& ar, const nerfa_test::Poly& ma, double v, int n) {
    std::vector<double> psi(4000, 0.0);
    for (std::size_t k = 0; k < psi.size(); ++k) {
        double s = k < ma.size() ? ma[k] : 0.0;
        for (std::size_t j = 1; j < ar.size() && j <= k; ++j) s -= ar[j] * psi[k - j];
        psi[k] = s;
    }
    std::vector<double> g(static_cast<std::size_t>(n) + 1, 0.0);
    for (std::size_t k = 0; k < g.size(); ++k)
        for (std::size_t j = 0; j + k < psi.size(); ++j) g[k] += v * psi[j] * psi[j + k];
    return g;
}

TEST_F(NerfaComponentMoments, SeasonalEstimatorAtTheFullCapacitiesOfTheModels) {
    // theta of 40 coefficients, a stationary seasonal AR of 16 and a seasonal
    // MA of 27 with an SA AR of 8: the estimator has the AR alpha_S theta of
    // degree 54 and the MA theta_S^2 phi_A of degree 59, a system of 60.
    using nerfa_test::multiply;
    ComponentModels m;
    nerfa_test::Poly seasonal_ma(13, 0.0), long_ma(27, 0.0);
    seasonal_ma[0] = 1.0, seasonal_ma[12] = -0.5;
    long_ma[0] = 1.0, long_ma[26] = -0.2;
    m.theta = multiply(multiply({1.0, -0.3}, seasonal_ma), long_ma);
    m.seas_s = {1.0};
    for (int j = 1; j <= 15; ++j) m.seas_s = multiply(m.seas_s, {1.0, -0.6 * std::cos(j * 0.19)});
    m.seas_ns.assign(12, 1.0);
    m.seas_ma = {1.0};
    for (int j = 1; j <= 26; ++j) m.seas_ma = multiply(m.seas_ma, {1.0, 0.1});
    m.trend_ns = {1.0, -3.0, 3.0, -1.0};
    m.trend_s = {1.0};
    for (int j = 1; j <= 4; ++j) m.trend_s = multiply(m.trend_s, {1.0, -0.2});
    m.store();
    ASSERT_EQ(COMPMODELS.NTHTOT, 40);
    ASSERT_EQ(COMPMODELS.NPHIS, 27);
    ASSERT_EQ(COMPMODELS.NPHISA, 8);
    call->vars = 0.05;
    call->iprint = 3;
    call->run();

    const nerfa_test::Poly ar = multiply(m.seas_s, m.theta);
    const nerfa_test::Poly ma = multiply(multiply(m.seas_ma, m.seas_ma), multiply(m.trend_s, m.trend_ns));
    const auto g = psi_autocov(ar, ma, 0.05 * 0.05, 24);
    EXPECT_NEAR(acf(Component::seasonal, 2, 0), g[0], 1e-9 * g[0]);
    for (int k = 1; k <= 24; ++k)
        EXPECT_NEAR(acf(Component::seasonal, 2, k), g[static_cast<std::size_t>(k)] / g[0], 1e-9) << k;
}

}  // namespace
}  // namespace nerfa
