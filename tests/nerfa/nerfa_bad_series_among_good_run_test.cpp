// End-to-end runs of NERFA on files in which one damaged series stands
// between two sound ones (tests/data/nerfa/n18_control): AirPassengers in
// logs before it, UKDriverDeaths after it, each with ITER=3. The damaged
// series is treated soundly or given up with its reason on the console; the
// two others are decomposed either way, and no file of the run holds NaN or
// Infinity. Further runs of single damaged series check the plot files that a
// run of several series does not write.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "tests/nerfa/support/nerfa_run.hpp"

namespace {

using test_support::lines_of;
using test_support::TempFolder;

std::string rtrim(std::string s) {
    while (!s.empty() && s.back() == ' ') s.pop_back();
    return s;
}

bool holds(const std::vector<std::string>& lines, const std::string& text) {
    for (const auto& l : lines)
        if (rtrim(l) == text) return true;
    return false;
}

// Runs NERFA with -t on a fixture of n18_control written as SERIE.
test_support::RunResult run_fixture(const TempFolder& dir, const std::string& name) {
    nerfa_test::create_nerfa_folders(dir);
    dir.write("SERIE", nerfa_test::fixture("n18_control/" + name));
    return nerfa_test::run_nerfa({"-t"});
}

// The files of the run folder with a record that holds NaN or Infinity (in
// any case), the growth-rate files of a log decomposition included.
std::vector<std::string> files_with_undefined_values(const TempFolder& dir) {
    static const std::regex undefined(R"((^|[^A-Za-z])(nan|inf|infinity)([^A-Za-z]|$))", std::regex::icase);
    std::vector<std::string> found;
    for (const auto& e : std::filesystem::recursive_directory_iterator(dir.path())) {
        if (!e.is_regular_file()) continue;
        const std::string name = e.path().filename().string();
        if (name == "SERIE") continue;
        std::ifstream in(e.path());
        std::string line;
        while (std::getline(in, line))
            if (std::regex_search(line, undefined)) {
                found.push_back(name + ": " + line);
                break;
            }
    }
    return found;
}

struct Case {
    const char* fixture;
    const char* bad;              // the listing of the damaged series
    const char* console;          // its give-up line, or nullptr when it is treated
    std::vector<std::string> records;  // records of its listing
    bool decomposed;              // the damaged series reaches the third part
};

TEST(NerfaBadSeriesAmongGood, TheBadSeriesEndsAloneAndTheGoodOnesAreDecomposed) {
    const std::vector<Case> cases = {
        // 48 values alternating 999, 1001 under an AR(1): x - 1000 = -(x(-1) -
        // 1000) fits them exactly (hand calculation), the residuals are zero
        // to rounding, and every statistic that divides by their variance is
        // said not computed; the standard error of the skewness stays,
        // sqrt(6 / 47) = 0.3573 over the 47 residuals (by hand).
        {"zero_residuals_between.SERIE", "OUTPUT/ALT.NRF", nullptr,
         {"        T-VALUE= NOT COMPUTED", " NORMALITY TEST= NOT COMPUTED    ( CHI-SQUARED(2) )",
          "       SKEWNESS= NOT COMPUTED          ( SE =  0.3573 )",
          " THE T-VALUE OF THE MEAN, SKEWNESS, KURTOSIS AND THE NORMALITY TEST ARE NOT COMPUTED: THE RESIDUALS HAVE "
          "NO VARIANCE",
          " THE AUTOCORRELATIONS ARE NOT COMPUTED: THE VALUES HAVE NO VARIANCE",
          " THE LJUNG-BOX Q VALUE IS NOT COMPUTED: THE VALUES HAVE NO VARIANCE",
          " THE PIERCE QS VALUE IS NOT COMPUTED: THE VALUES HAVE NO VARIANCE",
          " THE PARTIAL AUTOCORRELATIONS ARE NOT COMPUTED: THE VALUES HAVE NO VARIANCE"},
         true},
        // 990, 1010, ... in levels: the residuals are exactly 0, and so is
        // their sum of squares, by which the Durbin-Watson value divides.
        // VAR(A) is 0, so the estimate variances cannot be put in its units.
        // The other fields of that row, by hand for (1 + B) x = a: the
        // irregular has the minimum 1/4 of the spectrum 1/|1 + e^iw|^2, its
        // estimator 1/4 (1 + B)(1 + F) a the variance 2/16; the seasonal
        // (1 + B) s = (1 - B) b, Var b = 1/4, has 2/4, its estimator
        // 1/4 (1 - B)(1 - F) a has 6/16.
        {"zero_residuals_exact_between.SERIE", "OUTPUT/EXACT.NRF", nullptr,
         {"  DURBIN-WATSON= NOT COMPUTED",
          " THE T-VALUE OF THE MEAN, SKEWNESS, KURTOSIS, THE NORMALITY TEST AND THE DURBIN-WATSON VALUE ARE NOT "
          "COMPUTED: THE RESIDUALS HAVE NO VARIANCE",
          " VAR.(*)        0.250        0.125 NOT COMPUTED            0.500        0.375 NOT COMPUTED",
          "  NOT COMPUTED: VAR(A) IS 0 (THE RESIDUALS HAVE NO VARIANCE)"},
         true},
        // -10, 10, ... under the noise model: the squares are all 100.
        {"squared_constant_between.SERIE", "OUTPUT/ALT.NRF",
         "      NO DECOMPOSITION IS PERFORMED FOR A NOISE OR PURELY MOVING AVERAGE MODEL - SERIES GIVEN UP : ALT",
         {" THE AUTOCORRELATIONS ARE NOT COMPUTED: THE VALUES HAVE NO VARIANCE"}, false},
        // The given factor 1 - B is 0 at B = 1: the mean correction would
        // divide by it.
        {"mean_unit_root_between.SERIE", "OUTPUT/USACCDEA.NRF", nullptr,
         {" CORRECTED MEAN OF DIFF. SERIES = NOT COMPUTABLE: THE AR POLYNOMIAL IS 0 AT B=1",
          " THE MEAN OF THE RESIDUALS IS NOT CORRECTED"},
         true},
        {"type_2_between.SERIE", "OUTPUT/TYPE2.NRF", "      TYPE SHOULD BE EITHER 0 OR 1 - SERIES GIVEN UP : TYPE2",
         {"  TYPE SHOULD BE EITHER 0 OR 1"}, false},
        // MQ=0 on a series read directly: no effect rows depend on it.
        {"mq_zero.SERIE", nullptr, "      MQ OUT OF RANGE - SERIES GIVEN UP : MQZERO read directly", {}, false},
        // A count of 150 before 144 values and the INPUT block.
        {"short_count.SERIE", nullptr,
         "      UNCORRECT NUMBER OF OBSERVATIONS: THE VALUES END BEFORE THE COUNT - SERIES GIVEN UP : SHORT count "
         "above values",
         {}, false},
        // NaN as the 11th of 144 values (record 25 by hand), the block in the
        // & notation: given up with the record named, NaN not echoed.
        {"value_not_a_number_between.SERIE", "OUTPUT/NOTNUM.NRF",
         "      OBSERVATION 11 IS NOT A FINITE NUMBER (RECORD 25 OF THE INPUT FILE) - SERIES GIVEN UP : NOTNUM",
         {"  OBSERVATION 11 IS NOT A FINITE NUMBER (RECORD 25 OF THE INPUT FILE)"}, false},
        // ABC as the third value of the 11th of the 168 effect rows of a
        // series handed over with ZEVRO=1 (record 53 by hand): its rows are
        // read past.
        {"effect_row_not_a_number_between.SERIE", "OUTPUT/EFFROW.NRF",
         "      EFFECT ROW 11 VALUE 3 IS NOT A NUMBER: ABC (RECORD 53 OF THE INPUT FILE) - SERIES GIVEN UP : EFFROW",
         {"  EFFECT ROW 11 VALUE 3 IS NOT A NUMBER: ABC (RECORD 53 OF THE INPUT FILE)"}, false},
        // The same beyond the 600 values a series may have: its values are
        // passed over up to the block.
        {"long_short_count.SERIE", nullptr,
         "      THE VARIABLE HAS TOO MANY OBSERVATIONS - SERIES GIVEN UP : LONGSHORT count above 600", {}, false},
        // M=2 on a monthly series of 144 values: the length is not the cause.
        {"m_below_mq.SERIE", "OUTPUT/MTWO.NRF",
         "      NOT ENOUGHT OBSERVATIONS: M=2 IS SMALLER THAN MQ=12: TOO FEW AUTOCORRELATIONS - SERIES GIVEN UP : MTWO",
         {"    NOT ENOUGHT OBSERVATIONS", "    M=2 IS SMALLER THAN MQ=12: TOO FEW AUTOCORRELATIONS"}, false},
        // The last value of austres (half-year sums) ten times too large,
        // P=3, L=24: the model change fixes a pair of AR roots on the unit
        // circle and the forecasts of the logs grow to 1555 at 24 periods
        // (19.705, 34.087, 56.672 at the first three; numpy with the printed
        // coefficients), whose exponentials the table of the model's
        // forecasts cannot hold: they are written TOO LARGE, with the note.
        // The first row's forecast agrees with numpy's 19.705 to the three
        // decimals that the printed coefficients carry; its six decimals and
        // the interval ends (symmetric about it, +-0.757767) are the
        // program's, pinned here for the layout of a row beside TOO LARGE.
        {"forecast_overflow_between.SERIE", "OUTPUT/AUSTRESS.NRF", nullptr,
         {"                   18.947074                  19.704841                  20.462607",
          "                   TOO LARGE                  TOO LARGE                  TOO LARGE",
          "  TOO LARGE: THE FORECAST IN LEVELS IS BEYOND ITS FIELD OR THE LARGEST NUMBER"},
         false},
        // 44 half years of a real series with the last value a hundred times
        // too large (a case of the mutation campaign), P=3, decomposed
        // (L=-1): sound estimates in logs, but the level bias correction of
        // every year, taken from yearly averages that hold the exploding
        // forecasts, carried the trend-cycle of the last observed years to
        // -8e9 (and -Infinity into TABLE.NRF). Given up after the third part.
        {"level_bias_overflow_between.SERIE", "OUTPUT/FCOVER.NRF",
         "      THE COMPONENT ESTIMATES ARE DEGENERATE: THEY EXCEED THE SERIES A HUNDREDFOLD - SERIES GIVEN UP : "
         "FCOVER",
         {" THE COMPONENT ESTIMATES ARE DEGENERATE: THEY EXCEED THE SERIES A HUNDREDFOLD"}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fixture);
        TempFolder dir;
        const auto r = run_fixture(dir, c.fixture);
        EXPECT_EQ(r.status, 0) << r.output;
        EXPECT_EQ(r.output.find("runtime error"), std::string::npos) << r.output;
        const auto out = lines_of(r.output);
        EXPECT_EQ(rtrim(out.back()), "PROCESSING COMPLETED");
        if (c.console) {
            EXPECT_TRUE(holds(out, c.console)) << r.output;
        } else {
            EXPECT_EQ(r.output.find("SERIES GIVEN UP"), std::string::npos) << r.output;
        }
        for (const char* good : {"OUTPUT/AIRPASS.NRF", "OUTPUT/UKDRIVER.NRF"})
            EXPECT_TRUE(holds(nerfa_test::file_lines(dir, good), " THIRD PART:")) << good;
        if (c.bad) {
            const auto listing = nerfa_test::file_lines(dir, c.bad);
            for (const auto& rec : c.records) EXPECT_TRUE(holds(listing, rec)) << rec;
            EXPECT_EQ(holds(listing, " THIRD PART:"), c.decomposed);
        }
        EXPECT_EQ(files_with_undefined_values(dir), std::vector<std::string>{});
    }
}

// In-domain keys wider than their F8.3 field of the INPUT PARAMETERS record
// on log AirPassengers: each series is decomposed, and the echo keeps the
// value readable (F8.2 for 10000 and 20000, F8.3 for 100; BIAS keeps the
// asterisks of its I2 field).
TEST(NerfaBadSeriesAmongGood, WideKeysAreTakenAndEchoedReadably) {
    TempFolder dir;
    const auto r = run_fixture(dir, "wide_keys.SERIE");
    EXPECT_EQ(r.status, 0) << r.output;
    EXPECT_EQ(r.output.find("SERIES GIVEN UP"), std::string::npos) << r.output;
    for (const char* l : {"OUTPUT/AIRPASS.NRF", "OUTPUT/MAXBIAS.NRF", "OUTPUT/HS.NRF", "OUTPUT/SEK.NRF",
                          "OUTPUT/BIAS.NRF", "OUTPUT/ALLWIDE.NRF", "OUTPUT/UKDRIVER.NRF"})
        EXPECT_TRUE(holds(nerfa_test::file_lines(dir, l), " THIRD PART:")) << l;
    const auto all = nerfa_test::file_lines(dir, "OUTPUT/ALLWIDE.NRF");
    EXPECT_TRUE(holds(all, "  BD= 1  BIAS=**  BP= 0  BQ= 1  CRMEAN=   0.000  D= 1  EPSIV=   0.001"));
    EXPECT_TRUE(holds(all, "  EPSPHI=   2.000  HS=20000.00  IMEAN= 1  INIT= 0  IQM=999  LAM= 0  M=36"));
    EXPECT_TRUE(holds(all, "  MAXBIAS=10000.00  MAXIT=20  MQ=12  NOADMISS= 0  P= 0  Q= 1  QMAX=50"));
    EXPECT_TRUE(holds(all, "  RMOD=   0.500  RSA= 0  SEK= 100.000  SMTR= 0  THTR=  -0.400  TYPE= 0"));
    EXPECT_EQ(files_with_undefined_values(dir), std::vector<std::string>{});
}

// Single damaged series, whose run writes the plot files: the
// autocorrelations that cannot be formed are left out of them, the files of a
// stage that a series given up does not reach are not written, and nothing
// holds NaN or Infinity.
TEST(NerfaBadSeriesAmongGood, AutocorrelationsNotFormedAreLeftOutOfThePlotFiles) {
    struct Single {
        const char* fixture;
        std::vector<const char*> absent, present;
    };
    const Single cases[] = {
        {"zero_residuals.SERIE", {"GRAPH/ACF/autores.t2", "GRAPH/ACF/autosres.t2"}, {"GRAPH/ACF/dauto.t2"}},
        {"squared_constant.SERIE", {"GRAPH/ACF/autosres.t2"}, {"GRAPH/ACF/autores.t2"}},
        {"mean_unit_root.SERIE", {}, {"GRAPH/ACF/autores.t2", "GRAPH/SERIES/seas.t", "GRAPH/SERIES/irreg.t"}},
        // Level estimates beyond the bound (the series of
        // level_bias_overflow_between.SERIE alone): given up before the
        // fourth part, whose files and TABLE.NRF rows would hold them; the
        // estimates in logs were sound and their files stay.
        {"level_bias_overflow.SERIE", {"GRAPH/SERIES/trfin.t", "GRAPH/SERIES/safin.t"}, {"GRAPH/SERIES/trendt.t"}},
    };
    for (const Single& c : cases) {
        SCOPED_TRACE(c.fixture);
        TempFolder dir;
        const auto r = run_fixture(dir, c.fixture);
        EXPECT_EQ(r.status, 0) << r.output;
        for (const char* f : c.absent) EXPECT_FALSE(std::filesystem::exists(dir.path() / f)) << f;
        for (const char* f : c.present) EXPECT_TRUE(std::filesystem::exists(dir.path() / f)) << f;
        EXPECT_EQ(files_with_undefined_values(dir), std::vector<std::string>{});
    }
}

// 18 quarterly values that alternate near 1 and rising integers, with five
// values near 1.2e7 (a case of the mutation campaign): the trend-cycle and
// the SA series in levels turn negative, where a rate of growth in logs,
// 100 (log v(t) - log v(t - 1)), does not exist. Their files are left out
// with a note (a file of that name from before goes too); every other file
// of the series is written, and none holds NaN.
TEST(NerfaBadSeriesAmongGood, GrowthRatesThatCannotBeFormedAreLeftOutWithANote) {
    TempFolder dir;
    nerfa_test::create_nerfa_folders(dir);
    dir.write("GRAPH/SERIES/trate.t", "from an earlier run\n");
    const auto r = run_fixture(dir, "growth_not_positive.SERIE");
    EXPECT_EQ(r.status, 0) << r.output;
    EXPECT_EQ(r.output.find("SERIES GIVEN UP"), std::string::npos) << r.output;
    const auto listing = nerfa_test::file_lines(dir, "OUTPUT/GROWTH.NRF");
    EXPECT_TRUE(holds(listing, " THE RATES OF GROWTH OF THE TREND-CYCLE CANNOT BE FORMED: IT IS NOT POSITIVE IN "
                               "EVERY PERIOD; TRATE.T IS LEFT OUT"));
    EXPECT_TRUE(holds(listing, " THE RATES OF GROWTH OF THE SA SERIES CANNOT BE FORMED: IT IS NOT POSITIVE IN "
                               "EVERY PERIOD; SARATE.T IS LEFT OUT"));
    for (const char* f : {"GRAPH/SERIES/trate.t", "GRAPH/SERIES/sarate.t"})
        EXPECT_FALSE(std::filesystem::exists(dir.path() / f)) << f;
    for (const char* f : {"GRAPH/SERIES/trfin.t", "GRAPH/SERIES/safin.t", "GRAPH/SERIES/rserie.t"})
        EXPECT_TRUE(std::filesystem::exists(dir.path() / f)) << f;
    EXPECT_EQ(files_with_undefined_values(dir), std::vector<std::string>{});
}

// Values too wide for their fixed fields keep their digits in the places they
// need, in place of a field of asterisks:
//   - JohnsonJohnson with its first four values -99999 between the two good
//     series: the estimate variances of the SA series and the seasonal are
//     beyond F11.3 (an estimate that holds the four bad values);
//   - BJsales cut to 24 values, the last -99999, OUT=2: the mean of the
//     first differences is (-99999 - 257.2534) / 23 = -4358.967539 (by
//     hand), beyond F11.6; it keeps the eleven places with five decimals.
TEST(NerfaBadSeriesAmongGood, ValuesTooWideForTheirFieldsKeepTheirDigits) {
    {
        TempFolder dir;
        const auto r = run_fixture(dir, "estimate_variance_wide_between.SERIE");
        EXPECT_EQ(r.status, 0) << r.output;
        EXPECT_EQ(r.output.find("SERIES GIVEN UP"), std::string::npos) << r.output;
        for (const char* good : {"OUTPUT/AIRPASS.NRF", "OUTPUT/UKDRIVER.NRF"})
            EXPECT_TRUE(holds(nerfa_test::file_lines(dir, good), " THIRD PART:")) << good;
        int rows = 0;
        double widest = 0.0;
        for (const auto& l : nerfa_test::file_lines(dir, "OUTPUT/JOHNSONJ.NRF")) {
            if (l.rfind(" VAR.(*)", 0) != 0) continue;
            ++rows;
            EXPECT_EQ(l.find('*', 8), std::string::npos) << l;
            std::istringstream in(l.substr(8));
            double v;
            while (in >> v) widest = std::max(widest, v);
        }
        EXPECT_GE(rows, 2);
        EXPECT_GT(widest, 9999999.999);  // what F11.3 holds
    }
    {
        TempFolder dir;
        const auto r = run_fixture(dir, "mean_differenced_wide.SERIE");
        EXPECT_EQ(r.status, 0) << r.output;
        EXPECT_TRUE(holds(nerfa_test::file_lines(dir, "OUTPUT/BJSALES.NRF"),
                          "      MEAN OF DIFFERENCED SERIES :  -4358.96754"));
    }
}

// A run over more than 999 series: the count of the console keeps its
// digits from the 1,000th series on (I3 until then). 1,001 short series,
// each given up at the check of its orders (P=4), so that the run is quick.
TEST(NerfaBadSeriesAmongGood, TheCountOfSeriesBeyond999KeepsItsDigits) {
    TempFolder dir;
    nerfa_test::create_nerfa_folders(dir);
    std::string values;
    for (int i = 0; i < 24; ++i) values += " " + std::to_string(100 + i);
    std::string text;
    for (int k = 0; k < 1001; ++k) text += "BAD\n 24 1990 1\n" + values + "\n $INPUT ITER=3, P=4 $\n";
    dir.write("SERIE", text);
    const auto r = nerfa_test::run_nerfa({"-t"});
    EXPECT_EQ(r.status, 0);
    const auto out = lines_of(r.output);
    for (const char* count : {"    ITERATION :   1", "    ITERATION : 999", "    ITERATION : 1000", "    ITERATION : 1001"})
        EXPECT_TRUE(holds(out, count)) << count;
    EXPECT_EQ(r.output.find("ITERATION : ***"), std::string::npos);
}

// The standard error of the residual mean in the residual statistics of the
// reduced listing (OUT=1) is F8.4; AirPassengers in levels times 1e58 has
// one of 1e58, which keeps its digits in the places it needs. The model is
// the same in any scale, so the value is 1e58 times that of the plain series
// (a relation of the two runs, not a stored figure).
TEST(NerfaBadSeriesAmongGood, TheStandardErrorOfTheResidualMeanKeepsItsDigits) {
    auto standard_error = [](double scale, const char* title) {
        TempFolder dir;
        nerfa_test::create_nerfa_folders(dir);
        std::ostringstream text;
        text.precision(17);
        text << title << "\n  144 1949 1\n";
        for (double v : nerfa_test::airline_values()) text << " " << v * scale << "\n";
        text << " $INPUT LAM=1, OUT=1 $\n";
        dir.write("SERIE", text.str());
        const auto r = nerfa_test::run_nerfa({"-t"});
        EXPECT_EQ(r.status, 0) << r.output;
        for (const auto& l : nerfa_test::file_lines(dir, std::string("OUTPUT/") + title + ".NRF")) {
            const std::size_t at = l.find("( SE =");
            if (l.find("MEAN=") == std::string::npos || at == std::string::npos) continue;
            EXPECT_EQ(l.find('*'), std::string::npos) << l;
            return std::stod(l.substr(at + 6));
        }
        ADD_FAILURE() << "no standard error of the mean in " << title;
        return 0.0;
    };
    const double plain = standard_error(1.0, "PLAIN");
    const double huge = standard_error(1e58, "HUGE");
    EXPECT_GT(plain, 0.0);
    EXPECT_NEAR(huge / 1e58, plain, 1e-4 * plain);
}

// UKDriverDeaths from January 1969 with its first value keyed ten times too
// large, under (0,0,1)(0,0,1) between the two good series: 13 residuals of
// the MA model precede the series, and the large ones among them are dated
// by their own periods (T = -11 is January 1968, T = 0 December 1968, by
// hand), where the month was a field of asterisks. A pure MA model has no
// decomposition: the series is then given up, the good one after it is not.
TEST(NerfaBadSeriesAmongGood, PresampleResidualsAreDatedBeforeTheSeries) {
    TempFolder dir;
    const auto r = run_fixture(dir, "presample_residual_between.SERIE");
    EXPECT_EQ(r.status, 0) << r.output;
    EXPECT_TRUE(holds(lines_of(r.output), "      NO DECOMPOSITION IS PERFORMED FOR A NOISE OR PURELY MOVING AVERAGE "
                                          "MODEL - SERIES GIVEN UP : PRESAMPL"))
        << r.output;
    for (const char* good : {"OUTPUT/AIRPASS.NRF", "OUTPUT/UKDRIVER.NRF"})
        EXPECT_TRUE(holds(nerfa_test::file_lines(dir, good), " THIRD PART:")) << good;
    std::vector<std::string> dates;
    for (const auto& l : nerfa_test::file_lines(dir, "OUTPUT/PRESAMPL.NRF"))
        if (l.rfind(" STUDENTIZED RESIDUAL OF", 0) == 0) dates.push_back(rtrim(l.substr(l.find("AT T="))));
    ASSERT_GE(dates.size(), 3u);
    EXPECT_EQ(dates[0], "AT T=-11    ( 1 1968)");
    EXPECT_EQ(dates[1], "AT T=  0    (12 1968)");
    EXPECT_EQ(dates[2], "AT T=  1    ( 1 1969)");
}

}  // namespace
