// End to end: numerical faults of NERFA that left NaN, Infinity or exploding
// components in its files, and models that were refused although their
// decomposition is well defined.
//   - Each bad series stands between two good ones (AirPassengers in levels
//     and its last 120 values in logs, tests/data/nerfa/n18_numerics/
//     between_*.SER): the good ones are decomposed, no file that the run
//     writes holds NaN or Infinity, and the bad one ends as the table says.
//   - A hand-over file of ZEVRO whose approximated model has an MA root next
//     to 1 beside the difference (trend-cycle factors of 4e-39 against
//     transitory factors of 2e45 that cancel) is given up with the reason.
//   - Log AirPassengers under (1 + aB)(1 - B) x = (1 - 0.4B)(1 - 0.6B^12) a
//     with a = 0.15 and 0.12, refused before as a spectrum that cannot be
//     divided accurately, is decomposed; its irregular variance is that of
//     tests/data/nerfa/n18_numerics/division_reference.py (numpy, 2e6
//     frequencies): 0.0658932 and 0.0683504.
//   - Log AirPassengers under stationary models without mean, whose
//     transitory or seasonal estimate holds the level of the log series, is
//     decomposed and not taken for degenerate estimates.
//   - AirPassengers' last 96 values in logs with the estimated (1,1,1)(0,0,1)
//     model and NOADMISS 1 go to the approximation and are decomposed.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "tests/nerfa/support/nerfa_run.hpp"

namespace {

using nerfa_test::file_lines;
using test_support::TempFolder;

bool contains(const std::vector<std::string>& lines, const std::string& text) {
    return std::any_of(lines.begin(), lines.end(),
                       [&](const std::string& l) { return l.find(text) != std::string::npos; });
}

// Every record of every file under the working folder that shows NaN or
// Infinity, except those for which `allowed` is true.
template <typename Allowed>
std::vector<std::string> nonfinite_records(const TempFolder& dir, Allowed allowed) {
    std::vector<std::string> found;
    for (const auto& e : std::filesystem::recursive_directory_iterator(dir.path())) {
        if (!e.is_regular_file()) continue;
        std::ifstream f(e.path());
        std::string l;
        while (std::getline(f, l))
            if ((l.find("NaN") != std::string::npos || l.find("Inf") != std::string::npos ||
                 l.find("nan") != std::string::npos || l.find("inf") != std::string::npos) &&
                !allowed(e.path().filename().string(), l))
                found.push_back(e.path().filename().string() + ": " + l);
    }
    return found;
}

struct Between {
    const char* fixture;
    const char* listing;       // the listing of the bad series
    const char* console;       // its console line, or nullptr when it is decomposed
    const char* record;        // a record its listing holds
    const char* missing_file;  // a file the run must not leave, or nullptr
};

TEST(NerfaNumerics, ABadSeriesBetweenTwoGoodOnesLeavesNoNanAndTheGoodOnesAreDecomposed) {
    const char* degenerate = "THE COMPONENT ESTIMATES ARE DEGENERATE: THEY EXCEED THE SERIES A HUNDREDFOLD";
    const std::vector<Between> cases = {
        // XL = 1: both MA estimates reach -1, the MA of the model cancels its
        // differences and the estimators of the SA series and the irregular
        // have a unit root in their AR side: no moments. Their columns say
        // UNDEFINED and their files are not written.
        {"between_xl1.SER", "LDEATHS",
         nullptr, "  UNDEFINED: THE ESTIMATOR HAS NO FINITE MOMENTS (AN MA ROOT OF THE MODEL ON THE UNIT CIRCLE)",
         "GRAPH/ACF/acfrsadj.t2"},
        // Annual values read as MQ 3 with MAs of -0.999: a trend-cycle of 60
        // on a log series near 8 (1e23 in levels).
        {"between_mq3.SER", "LYNX", degenerate, degenerate, nullptr},
        // L = -2: the series was not extended by forecasts and the
        // trend-cycle grew to 1e249; it is now forecast and backcast as with
        // L = -1.
        {"between_lminus2.SER", "AIRPASSE", nullptr, "DECOMPOSITION OF THE SERIES: RECENT ESTIMATES", nullptr},
        // A given factor 1 - B with the mean correction: the correction would
        // divide by the AR polynomial at 1, which is 0. It is not made, and the
        // series is decomposed with the mean of its residuals as it stands.
        {"between_unitar.SER", "USACCDEA", nullptr,
         " CORRECTED MEAN OF DIFF. SERIES = NOT COMPUTABLE: THE AR POLYNOMIAL IS 0 AT B=1", nullptr},
    };
    for (const Between& c : cases) {
        SCOPED_TRACE(c.fixture);
        TempFolder dir;
        nerfa_test::create_nerfa_folders(dir);
        dir.write("SERIE", nerfa_test::fixture(std::string("n18_numerics/") + c.fixture));
        const auto r = nerfa_test::run_nerfa({});
        EXPECT_EQ(r.status, 0) << r.output;
        EXPECT_EQ(r.output.find("runtime error"), std::string::npos) << r.output;
        const auto out = test_support::lines_of(r.output);
        EXPECT_TRUE(contains(out, "PROCESSING COMPLETED")) << r.output;
        for (const char* good : {"GOODA", "GOODB"}) {
            EXPECT_FALSE(contains(out, std::string("GIVEN UP : ") + good)) << r.output;
            EXPECT_TRUE(contains(file_lines(dir, std::string("OUTPUT/") + good + ".NRF"),
                                 "DECOMPOSITION OF THE SERIES: RECENT ESTIMATES"))
                << good;
        }
        if (c.console) {
            EXPECT_TRUE(contains(out, std::string(c.console) + " - SERIES GIVEN UP : " + c.listing)) << r.output;
        } else {
            EXPECT_FALSE(contains(out, std::string("GIVEN UP : ") + c.listing)) << r.output;
        }
        EXPECT_TRUE(contains(file_lines(dir, std::string("OUTPUT/") + c.listing + ".NRF"), c.record));
        if (c.missing_file) {
            EXPECT_FALSE(std::filesystem::exists(dir.path() / c.missing_file)) << c.missing_file;
        }
        const auto bad = nonfinite_records(dir, [](const std::string&, const std::string&) { return false; });
        EXPECT_TRUE(bad.empty()) << bad.front();
    }
}

TEST(NerfaNumerics, ComponentsThatCancelAfterAnApproximationGiveUpTheSeries) {
    // NERFA.ITR as ZEVRO wrote it for USAccDeaths (42 values, the first keyed
    // ten times too large): the approximated model (2,1,2)(0,1,1) has the MA
    // factor 1 - 0.0099B - 0.99B^2, about (1 - B)(1 + 0.99B), whose root next
    // to 1 faces the regular difference; the estimation's recursions keep
    // transients that do not die out, and the trend-cycle and transitory
    // factors reached 4e-39 and 2e45. In logs that is a trend-cycle of -88
    // on a series near 10, which the bound of the log scale let through.
    TempFolder dir;
    nerfa_test::create_nerfa_folders(dir);
    dir.write("NERFA.ITR", nerfa_test::fixture("n18_numerics/chain_approximated_ma_unit_root.ITR"));
    const auto r = nerfa_test::run_nerfa({"-i", "NERFA.ITR"});
    EXPECT_EQ(r.status, 0) << r.output;
    EXPECT_TRUE(contains(test_support::lines_of(r.output),
                         "      THE COMPONENT ESTIMATES ARE DEGENERATE: THEY EXCEED THE SERIES A HUNDREDFOLD - SERIES "
                         "GIVEN UP : USACCDEA"))
        << r.output;
    const auto bad = nonfinite_records(dir, [](const std::string&, const std::string&) { return false; });
    EXPECT_TRUE(bad.empty()) << bad.front();
}

TEST(NerfaNumerics, KeyLMinusTwoDecomposesAsLMinusOne) {
    // The noisy AirPassengers of between_lminus2.SER alone (L = -2, D = 2,
    // CRMEAN = 1), and the same with L = -1. The estimators read the reversed
    // series and its backcasts whatever L is; without the backcasts the
    // trend-cycle came out about half the log series. L = -2 only skips the
    // seasonal-sign check, which this model does not reach, so every
    // component file is the same. Reference for the level: a centred 2x12
    // moving average of the log series (computed below), which a trend-cycle
    // of this series follows to a few hundredths.
    const std::string all = nerfa_test::fixture("n18_numerics/between_lminus2.SER");
    const std::size_t from = all.find("AIRPASSE");
    const std::size_t to = all.find("GOODB");
    ASSERT_NE(from, std::string::npos);
    ASSERT_NE(to, std::string::npos);
    // Without ITER=3, which writes only the short tables of a batch, so that
    // every component file is written.
    std::string minus2 = all.substr(from, to - from);
    const std::size_t iter = minus2.find("ITER=3, ");
    ASSERT_NE(iter, std::string::npos);
    minus2.erase(iter, 8);
    std::string minus1 = minus2;
    const std::size_t key = minus1.find("L=-2");
    ASSERT_NE(key, std::string::npos);
    minus1.replace(key, 4, "L=-1");

    std::vector<double> x;
    {
        std::istringstream in(minus2);
        std::string line;
        std::getline(in, line);  // title
        std::getline(in, line);  // count, year, period
        double v;
        while (in >> v) x.push_back(v);
    }
    ASSERT_EQ(x.size(), 131u);

    const char* files[] = {"trendt.t", "seas.t", "irreg.t", "seasadjt.t", "trfin.t", "sfin.t", "irfin.t", "safin.t"};
    std::map<std::string, std::string> first;
    for (const bool is_minus2 : {true, false}) {
        const std::string& text = is_minus2 ? minus2 : minus1;
        SCOPED_TRACE(is_minus2 ? "L=-2" : "L=-1");
        TempFolder dir;
        nerfa_test::create_nerfa_folders(dir);
        dir.write("SERIE", text);
        const auto r = nerfa_test::run_nerfa({});
        ASSERT_EQ(r.status, 0) << r.output;
        EXPECT_EQ(r.output.find("GIVEN UP"), std::string::npos) << r.output;
        const auto bad = nonfinite_records(dir, [](const std::string&, const std::string&) { return false; });
        EXPECT_TRUE(bad.empty()) << bad.front();
        for (const char* f : files) {
            const std::string name = std::string("GRAPH/SERIES/") + f;
            ASSERT_TRUE(std::filesystem::exists(dir.path() / name)) << name;
            if (is_minus2) {
                first[f] = dir.read(name);
            } else {
                EXPECT_EQ(dir.read(name), first[f]) << f;
            }
        }
        if (!is_minus2) continue;
        // trendt.t: count, frequency, a real, title, name, period, then the
        // trend-cycle of the log series.
        const auto t = file_lines(dir, "GRAPH/SERIES/trendt.t");
        ASSERT_EQ(t.size(), 6u + x.size());
        for (std::size_t i = 6; i + 6 < x.size(); ++i) {
            double ma = 0.0;
            for (int k = -6; k <= 6; ++k) ma += (k == -6 || k == 6 ? 0.5 : 1.0) * std::log(x[i + k]);
            ma /= 12.0;
            EXPECT_NEAR(std::stod(t[6 + i]), ma, 0.1) << i + 1;
        }
    }
}

// Log AirPassengers, or its last n values, with the INPUT keys given.
void run_airline(const TempFolder& dir, const std::string& title, const std::string& keys, std::size_t n = 144) {
    nerfa_test::create_nerfa_folders(dir);
    const std::vector<double> all = nerfa_test::airline_values();
    const std::vector<double> x(all.end() - static_cast<std::ptrdiff_t>(n), all.end());
    const std::size_t skipped = all.size() - n;
    std::ostringstream s;
    s << title << "\n  " << x.size() << "  " << 1949 + skipped / 12 << "  " << skipped % 12 + 1 << "\n";
    for (double v : x) s << " " << v << "\n";
    s << " $INPUT " << keys << " $\n";
    dir.write("SERIE", s.str());
}

TEST(NerfaNumerics, SmallTransitoryArRootsAreDecomposed) {
    struct Case {
        const char* phi;
        const char* variance;  // the irregular record, numpy's value rounded to F12.5
    };
    for (const Case& c : {Case{"0.15", " VAR.     0.06589"}, Case{"0.12", " VAR.     0.06835"}}) {
        SCOPED_TRACE(c.phi);
        TempFolder dir;
        run_airline(dir, "SMALLAR",
                    std::string("INIT=2,IMEAN=0,P=1,D=1,BD=0,Q=1,BQ=1,PHI=") + c.phi + ",TH=-0.4,BTH=-0.6,LAM=0");
        const auto r = nerfa_test::run_nerfa({});
        EXPECT_EQ(r.status, 0);
        EXPECT_EQ(r.output.find("GIVEN UP"), std::string::npos) << r.output;
        const auto listing = file_lines(dir, "OUTPUT/SMALLAR.NRF");
        EXPECT_TRUE(contains(listing, c.variance));
        EXPECT_TRUE(contains(listing, "DECOMPOSITION OF THE SERIES: RECENT ESTIMATES"));
    }
}

// The value of the first record " INNOV. VAR. (*)" after the record `head`
// (the numerator heading of a component block), or "" when there is none.
std::string innovation_variance_after(const std::vector<std::string>& listing, const std::string& head) {
    auto it = std::find(listing.begin(), listing.end(), head);
    for (; it != listing.end(); ++it)
        if (it->rfind(" INNOV. VAR. (*)", 0) == 0) return it->substr(16);
    return "";
}

TEST(NerfaNumerics, ModelsWithASmallArRootAreDecomposedToTheReferenceNotApproximated) {
    // Log AirPassengers with the parameters fixed (INIT 2, no mean): the
    // irregular variance and the innovation variances of the trend-cycle and
    // the transitory, from tests/data/nerfa/small_ar_root_reference.py
    // (mpmath, 60 digits), rounded to the five decimals of F12.5 (the
    // unrounded values: 0.0708522613 0.0121201919 0.6907744522;
    // 0.0733797500 0.0128159487 0.6743909258; 0.0647933884 0.0177777778
    // 0.6694294338; 0.1670032942 0.0293877551 0.4868595603; 0.0429437618
    // 0.0362811791 0.6267449173; 0.0522448980 - 0.8698291808; 0.0778654629
    // 0.0144722709 0.6130100024; 0.0658931862 0.0108884688 0.7153397349).
    // All but the last were refused before, as a spectrum that cannot be
    // divided accurately; with NOADMISS 1 none is approximated. Each is
    // carried through to its component estimates (the model without
    // trend-cycle keeps the level of the log series in its transitory).
    struct Case {
        const char* keys;
        const char* irregular;
        const char* trend;  // "" when the model has no trend-cycle
        const char* transitory;
    };
    const Case cases[] = {
        {"P=1,D=1,Q=1,PHI=0.09,TH=-0.4,BTH=-0.6", "     0.07085", "     0.01212", "     0.69077"},
        {"P=1,D=1,Q=1,PHI=0.06,TH=-0.4,BTH=-0.6", "     0.07338", "     0.01282", "     0.67439"},
        {"P=1,D=1,Q=1,PHI=-0.10,TH=-0.4,BTH=-0.6", "     0.06479", "     0.01778", "     0.66943"},
        {"P=1,D=1,Q=1,PHI=0.05,TH=-0.4,BTH=-0.4", "     0.16700", "     0.02939", "     0.48686"},
        {"P=1,D=1,Q=0,PHI=0.05,BTH=-0.6", "     0.04294", "     0.03628", "     0.62674"},
        {"P=1,D=0,Q=1,PHI=0.05,TH=-0.4,BTH=-0.6", "     0.05224", "", "     0.86983"},
        {"P=2,D=1,Q=1,PHI=0,-0.0025,TH=-0.4,BTH=-0.6", "     0.07787", "     0.01447", "     0.61301"},
        {"P=1,D=1,Q=1,PHI=0.15,TH=-0.4,BTH=-0.6", "     0.06589", "     0.01089", "     0.71534"},
    };
    for (const Case& c : cases) {
        for (const char* noadmiss : {"0", "1"}) {
            SCOPED_TRACE(testing::Message() << c.keys << " NOADMISS " << noadmiss);
            TempFolder dir;
            run_airline(dir, "SMALLAR",
                        std::string("INIT=2,IMEAN=0,BD=0,BQ=1,LAM=0,") + c.keys + ",NOADMISS=" + noadmiss);
            const auto r = nerfa_test::run_nerfa({});
            EXPECT_EQ(r.status, 0);
            EXPECT_EQ(r.output.find("GIVEN UP"), std::string::npos) << r.output;
            const auto listing = file_lines(dir, "OUTPUT/SMALLAR.NRF");
            EXPECT_FALSE(contains(listing, "APPROXIMATED"));
            EXPECT_FALSE(contains(listing, "DIVIDED ACCURATELY"));
            EXPECT_TRUE(contains(listing, std::string(" VAR.") + c.irregular));
            EXPECT_EQ(innovation_variance_after(listing, " TREND-CYCLE NUMERATOR"), c.trend);
            EXPECT_EQ(innovation_variance_after(listing, " TRANSITORY NUMERATOR"), c.transitory);
            EXPECT_TRUE(contains(listing, "DECOMPOSITION OF THE SERIES: RECENT ESTIMATES"));
        }
    }
}

// The value of the first record of the listing that starts with the text
// (blanks before it ignored), read as a number; NaN when there is none.
double listed_value(const std::vector<std::string>& listing, const std::string& text) {
    for (const auto& l : listing) {
        const std::size_t at = l.find_first_not_of(' ');
        if (at != std::string::npos && l.compare(at, text.size(), text) == 0)
            return std::stod(l.substr(at + text.size()));
    }
    return std::nan("");
}

TEST(NerfaNumerics, ModelsWithoutTrendCycleOrMeanKeepTheLevelInAComponentAndAreDecomposed) {
    // Log AirPassengers under stationary models without mean (D = BD = 0,
    // IMEAN 0): no trend-cycle takes the level of the log series, about 5.5,
    // and it lands in the transitory or the seasonal estimate, a factor of
    // e^5 = 145 (x 100 in the listing). That is the decomposition of these
    // models, not a degenerate one, and the series is decomposed. The same
    // models with PHI -0.15 were decomposed before.
    struct Case {
        const char* keys;
        double irregular, transitory;  // references, or NaN where not checked
    };
    const double none = std::nan("");
    const Case cases[] = {
        // (1 + 0.15B) x = (1 - 0.4B)(1 - 0.6B^12) a: the irregular is the
        // minimum of the spectrum, at frequency 0: (0.4 * 0.6)^2 / 1.15^2 =
        // 0.043553875 (hand calculation; numpy on 2e6 frequencies agrees);
        // the transitory innovation variance 0.87910494 comes from an
        // independent 60-digit canonical decomposition. The listing rounds
        // to 5 decimals.
        {"P=1,Q=1,BQ=1,PHI=0.15,TH=-0.4,BTH=-0.6", 0.043553875, 0.87910494},
        {"P=1,Q=1,BQ=1,PHI=0.13,TH=-0.4,BTH=-0.6", none, none},
        {"P=1,Q=1,BQ=1,PHI=0.3,TH=-0.4,BTH=-0.6", none, none},
        {"P=1,Q=2,BQ=1,PHI=0.15,TH=-0.4,0.04,BTH=-0.6", none, none},
        {"P=1,Q=2,BQ=1,PHI=0.3,TH=-0.4,0.04,BTH=-0.6", none, none},
        // A complex AR pair at 92 degrees, which goes to the seasonal.
        {"P=2,Q=2,BQ=0,PHI=0.02,0.08,TH=0.85,0.85", none, none},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keys);
        TempFolder dir;
        run_airline(dir, "NOTREND", std::string("INIT=2,IMEAN=0,D=0,BD=0,BP=0,LAM=0,NOADMISS=0,") + c.keys);
        const auto r = nerfa_test::run_nerfa({});
        EXPECT_EQ(r.status, 0);
        EXPECT_EQ(r.output.find("GIVEN UP"), std::string::npos) << r.output;
        const auto listing = file_lines(dir, "OUTPUT/NOTREND.NRF");
        EXPECT_FALSE(contains(listing, "DEGENERATE"));
        EXPECT_TRUE(contains(listing, "DECOMPOSITION OF THE SERIES: RECENT ESTIMATES"));
        if (!std::isnan(c.irregular)) {
            EXPECT_NEAR(listed_value(listing, "VAR. "), c.irregular, 1e-5);
            EXPECT_NEAR(listed_value(listing, "INNOV. VAR. (*)"), c.transitory, 1e-5);
        }
        const auto bad = nonfinite_records(dir, [](const std::string&, const std::string&) { return false; });
        EXPECT_TRUE(bad.empty()) << bad.front();
    }
}

TEST(NerfaNumerics, AModelWithASmallArRootAndNoAdmissibleDecompositionIsApproximatedWithNoadmiss) {
    // The last 96 values: the estimated model (1 - 0.0814 B)(1 - B) x =
    // (1 + 0.0877 B)(1 + 0.99 B^12) a has a small AR root, and was refused as
    // a spectrum that cannot be divided accurately. Split without a quotient
    // by the whole AR, it has no admissible decomposition: its irregular
    // variance is -199.436 (tests/data/nerfa/small_ar_root_reference.py,
    // mpmath, with the parameters as the listing prints them). NOADMISS 1
    // approximates the model; NOADMISS 0 gives it up, for that reason.
    for (const int noadmiss : {1, 0}) {
        SCOPED_TRACE(noadmiss);
        TempFolder dir;
        run_airline(dir, "CUT96", "P=1,D=1,BD=0,Q=1,BQ=1,LAM=0,NOADMISS=" + std::to_string(noadmiss), 96);
        const auto r = nerfa_test::run_nerfa({});
        EXPECT_EQ(r.status, 0);
        const auto listing = file_lines(dir, "OUTPUT/CUT96.NRF");
        EXPECT_TRUE(contains(listing, "DECOMPOSITION INVALID,IRREGULAR SPECTRUM NEGATIVE"));
        EXPECT_FALSE(contains(listing, "THE SPECTRUM OF THE MODEL CANNOT BE DIVIDED ACCURATELY"));
        if (noadmiss == 1) {
            EXPECT_EQ(r.output.find("GIVEN UP"), std::string::npos) << r.output;
            EXPECT_TRUE(contains(listing, "THE MODEL IS APPROXIMATED"));
            EXPECT_TRUE(contains(listing, "DECOMPOSITION OF THE SERIES: RECENT ESTIMATES"));
        } else {
            EXPECT_TRUE(contains(test_support::lines_of(r.output),
                                 "      DECOMPOSITION INVALID,IRREGULAR SPECTRUM NEGATIVE - SERIES GIVEN UP : CUT96"))
                << r.output;
        }
    }
}

}  // namespace
