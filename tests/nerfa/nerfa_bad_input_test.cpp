// End-to-end runs of NERFA on damaged inputs that the mutation campaign
// (bench/nerfa_mutation.py) and the batch runs found to crash the program,
// to overflow an integer, to loop for ever or to stop the run. Each fixture of tests/data/nerfa/bad_input is one such input,
// cut down to a short series (the airline values of examples/SINGLE); each
// run must end with its exit status, "PROCESSING COMPLETED" as the last
// console record, the reason and the series named when the run is refused,
// and no report of the sanitizers or of the index checks.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <regex>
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

// Runs NERFA on a fixture of tests/data/nerfa/bad_input in a fresh folder.
test_support::RunResult run_fixture(const TempFolder& dir, const std::string& name) {
    nerfa_test::create_nerfa_folders(dir);
    dir.write("NERFA.ITR", nerfa_test::fixture("bad_input/" + name));
    return nerfa_test::run_nerfa({"-i", "NERFA.ITR"});
}

struct Record {
    const char* listing;  // a listing of OUTPUT
    const char* record;   // a record it holds
};

struct Case {
    const char* fixture;
    int status;
    std::vector<std::string> tail;  // the last non-empty console records
    std::vector<Record> records = {};
    const char* absent = nullptr;  // a text that no listing of OUTPUT may hold
    const char* no_file = nullptr;  // a file the run must not write
};

TEST(NerfaBadInput, EveryDamagedInputEndsWithItsMessage) {
    const std::vector<Case> cases = {
        // A start period above MQ reached the bias of the levels with a
        // negative index. The series is given up; the run goes on.
        {"start_period.ITR", 0,
         {"      THE STARTING PERIOD IS NOT BETWEEN 1 AND MQ - SERIES GIVEN UP : STARTPER", "PROCESSING COMPLETED"}},
        // The same with ZEVRO's effects that need no centring.
        {"start_period_effects.ITR", 0,
         {"      THE STARTING PERIOD IS NOT BETWEEN 1 AND MQ - SERIES GIVEN UP : STARTPERZV",
          "PROCESSING COMPLETED"}},
        // A start year at the largest integer overflowed in the year tables.
        {"start_year.ITR", 0,
         {"      THE STARTING YEAR IS NOT BETWEEN 0 AND 9999 - SERIES GIVEN UP : STARTYEAR",
          "PROCESSING COMPLETED"}},
        // A start year out of range on a series with ZEVRO's effect rows,
        // flags and regression rows, between two series: its rows are read
        // past and the other two are decomposed.
        {"start_year_between.ITR", 0,
         {"    ITERATION :   1", "      THE STARTING YEAR IS NOT BETWEEN 0 AND 9999 - SERIES GIVEN UP : BADYEAR",
          "    ITERATION :   3",
          "PROCESSING COMPLETED"},
         {{"OUTPUT/FIRST.NRF", " THIRD PART:"}, {"OUTPUT/THIRD.NRF", " THIRD PART:"}}},
        // A negative MQ overflowed in the size of the effect rows and the model checks.
        // Without effect rows after its block, the series is given up alone.
        {"period_negative.ITR", 0, {"      MQ OUT OF RANGE - SERIES GIVEN UP : NEGMQ", "PROCESSING COMPLETED"}},
        // A negative seasonal order overflowed in the model size check.
        {"order_negative.ITR", 0,
         {"      NEGATIVE ORDER IN THE MODEL - SERIES GIVEN UP : NEGORDER", "PROCESSING COMPLETED"}},
        // A seasonal difference order at the largest integer overflowed in the model size check.
        {"order_large.ITR", 0, {"      MODEL TOO LARGE FOR MQ= 12 - SERIES GIVEN UP : LARGEBD", "PROCESSING COMPLETED"},
         {{"OUTPUT/LARGEBD.NRF", "   MODEL TOO LARGE FOR MQ= 12"}}},
        // A mean flag at the largest integer overflowed in the length tests.
        {"mean_flag.ITR", 0, {"      IMEAN SHOULD BE 0 OR 1 - SERIES GIVEN UP : MEANFLAG", "PROCESSING COMPLETED"}},
        // The evaluation budget 10 MAXIT overflowed; the run goes on with the largest budget.
        {"iteration_limit.ITR", 0, {"PROCESSING COMPLETED"}},
        // A negative search tolerance: the halving of the steps never ended.
        {"tolerance_negative_small.ITR", 0, {"PROCESSING COMPLETED"}},
        // At -1e300 the tolerance lies beyond the magnitudes of the series
        // values: the series is given up.
        {"tolerance_negative.ITR", 0,
         {"      EPSIV = -1E+300 OUTSIDE THE ALLOWED MAGNITUDES 1E-70 TO 1E+70 (OR 0) - SERIES GIVEN UP : NEGTOL",
          "PROCESSING COMPLETED"},
         {{"OUTPUT/NEGTOL.NRF", "  EPSIV = -1E+300 OUTSIDE THE ALLOWED MAGNITUDES 1E-70 TO 1E+70 (OR 0)"}}},
        // Keys outside the values they take (LAM 0 or 1, INIT 0 to 2, NOSERIE
        // 0 or 1, MQ 1 to 99, real keys within the magnitudes of the series
        // values): each gave asterisks in the INPUT PARAMETERS record and NaN
        // or Infinity in the files. Each series is given up, one after the
        // other. Keys inside their values but wider than their field (EPSIV
        // 10000, SEK 100, BIAS 149) are taken, and those series and the last
        // one are decomposed.
        {"keys_out_of_range.ITR", 0,
         {"      LAM = 600 OUTSIDE THE ALLOWED RANGE 0 TO 1 - SERIES GIVEN UP : LAMBIG",
          "      LAM = -2147483647 OUTSIDE THE ALLOWED RANGE 0 TO 1 - SERIES GIVEN UP : LAMNEG",
          "      INIT = 600 OUTSIDE THE ALLOWED RANGE 0 TO 2 - SERIES GIVEN UP : INITBIG",
          "      INIT = 7 OUTSIDE THE ALLOWED RANGE 0 TO 2 - SERIES GIVEN UP : INITSEVE",
          "      NOSERIE = -1 OUTSIDE THE ALLOWED RANGE 0 TO 1 - SERIES GIVEN UP : NOSERNEG",
          "      MQ = 100 OUTSIDE THE ALLOWED RANGE 1 TO 99 - SERIES GIVEN UP : MQBIG",
          "      HS = 1E+300 OUTSIDE THE ALLOWED MAGNITUDES 1E-70 TO 1E+70 (OR 0) - SERIES GIVEN UP : HSBIG",
          "      MAXBIAS = -1E+300 OUTSIDE THE ALLOWED MAGNITUDES 1E-70 TO 1E+70 (OR 0) - SERIES GIVEN UP : MAXBIASN",
          "      RMOD = -1E+300 OUTSIDE THE ALLOWED MAGNITUDES 1E-70 TO 1E+70 (OR 0) - SERIES GIVEN UP : RMODNEG",
          "    ITERATION :  10", "    ITERATION :  11",
          // The search bounds -XL and XL leave no room at XL 0 (NaN standard errors).
          "      XL = 0 SHOULD BE ABOVE 0 - SERIES GIVEN UP : XLZERO",
          // Beyond 1 the search reaches explosive and non-invertible models (NaN).
          "      XL = 100 SHOULD BE AT MOST 1 - SERIES GIVEN UP : XLBIG",
          "    ITERATION :  14", "    ITERATION :  15", "PROCESSING COMPLETED"},
         {{"OUTPUT/LAMBIG.NRF", "  LAM = 600 OUTSIDE THE ALLOWED RANGE 0 TO 1"},
          {"OUTPUT/MQBIG.NRF", "  MQ = 100 OUTSIDE THE ALLOWED RANGE 1 TO 99"},
          {"OUTPUT/EPSIVBIG.NRF", " THIRD PART:"},
          {"OUTPUT/SEKBIG.NRF", " THIRD PART:"},
          {"OUTPUT/BIASBIG.NRF", " THIRD PART:"},
          {"OUTPUT/GOODKEYS.NRF", " THIRD PART:"}}},
        // Series values out of 1e-70 .. 1e70 in magnitude (observation 8 is
        // 1e300, observation 11 is 1e-80), a '/' after 30 values (31 to 36
        // not given) and an empty value between two commas at observation 6:
        // the values not given kept those of the series before, and logs of
        // them or the huge values gave Infinity in the tables and files.
        // Observation numbers counted by hand in the fixture.
        {"values_out_of_range.ITR", 0,
         {"      OBSERVATION 8 = 1E+300 OUTSIDE THE ALLOWED MAGNITUDES 1E-70 TO 1E+70 (OR 0) - SERIES GIVEN UP : "
          "OBSHUGE",
          "      OBSERVATION 11 = 1E-80 OUTSIDE THE ALLOWED MAGNITUDES 1E-70 TO 1E+70 (OR 0) - SERIES GIVEN UP : "
          "OBSTINY",
          "      OBSERVATION 31 IS NOT GIVEN IN THE LIST OF VALUES - SERIES GIVEN UP : SLASH",
          "      OBSERVATION 6 IS NOT GIVEN IN THE LIST OF VALUES - SERIES GIVEN UP : EMPTYVAL",
          "    ITERATION :   5", "PROCESSING COMPLETED"},
         {{"OUTPUT/SLASH.NRF", "  OBSERVATION 31 IS NOT GIVEN IN THE LIST OF VALUES"},
          {"OUTPUT/GOODVALS.NRF", " THIRD PART:"}}},
        // ZEVRO's effect rows with a value of 1e300 (row 20, third value)
        // and an empty value (row 30, third value): Infinity in the series
        // files and TABLE.NRF.
        {"effects_out_of_range.ITR", 0,
         {"      EFFECT ROW 20 VALUE 3 = 1E+300 OUTSIDE THE ALLOWED MAGNITUDES 1E-70 TO 1E+70 (OR 0) - SERIES GIVEN UP "
          ": EFFHUGE",
          "      EFFECT ROW 30 VALUE 3 IS NOT GIVEN IN THE LIST OF VALUES - SERIES GIVEN UP : EFFEMPTY",
          // A level-shift factor of 0 (row 23) in logs: its logarithm does not exist.
          "      EFFECT ROW 23 VALUE 2 = 0 IS NOT A POSITIVE FACTOR OF A DECOMPOSITION IN LOGS - SERIES GIVEN UP : "
          "EFFZERO",
          // An uncorrected value of 0 in a forecast row (row 32) in logs:
          // Infinity in the listing's tables. ZEVRO's missing-value code
          // -99999 in a forecast row of the last series (row 40) is taken.
          "      EFFECT ROW 32 VALUE 1 = 0 IS NOT A POSITIVE VALUE OF A SERIES IN LOGS - SERIES GIVEN UP : EFFSERZ",
          "    ITERATION :   5", "PROCESSING COMPLETED"},
         {{"OUTPUT/EFFHUGE.NRF",
           "  EFFECT ROW 20 VALUE 3 = 1E+300 OUTSIDE THE ALLOWED MAGNITUDES 1E-70 TO 1E+70 (OR 0)"},
          {"OUTPUT/EFFGOOD.NRF", " THIRD PART:"}}},
        // A regression column without effects (flag 0, which ZEVRO fills
        // with factors 1) holding a 0 in row 41, in logs: the product of the
        // columns that rebuilds the series was 0, and the SA series of
        // SAFIN.T and TABLE.NRF Infinity. Every regression column is a factor.
        {"regression_factor_zero.ITR", 0,
         {"      REGRESSION EFFECT ROW 41 VALUE 3 = 0 IS NOT A POSITIVE FACTOR OF A DECOMPOSITION IN LOGS - SERIES GIVEN "
          "UP : AIRLINE",
          "PROCESSING COMPLETED"}},
        // A model without series, without regular AR and with the seasonal
        // AR 1 + B^12 (BPHI(1) = 1): the check of a positive BPHI was passed
        // over for P = 0, and the moments of the seasonal component, whose AR
        // has its roots on the unit circle, were NaN and Infinity. Refused as
        // with a regular AR; the next series is decomposed.
        {"model_only_positive_bphi.ITR", 0,
         {"    ITERATION :   1", "      BPHI IS POSITIVE, NO DECOMPOSITION IS PERFORMED - SERIES GIVEN UP : KEYSET",
          "    ITERATION :   2", "PROCESSING COMPLETED"},
         {{"OUTPUT/KEYSET.NRF", "  **** BPHI IS POSITIVE, NO DECOMPOSITION IS PERFORMED ****"},
          {"OUTPUT/NEXT.NRF", " THIRD PART:"}}},
        // A model without series whose coefficients are not given (all 0),
        // (0,0,3)(1,0,0): the seasonal AR 1 + 0 B^2 left zeros at the top of
        // the component ARs, the division of the spectrum divided by them and
        // NaN filled the filter, spectrum and autocorrelation files. Its AR
        // is 1: a noise model, given up as the order check gives up one.
        {"model_only_zero_coefficients.ITR", 0,
         {"      NO DECOMPOSITION IS PERFORMED FOR A NOISE OR PURELY MOVING AVERAGE MODEL - SERIES GIVEN UP : NOSERIE",
          "PROCESSING COMPLETED"}},
        // The same with a '/' that leaves the values from observation 75 on
        // not given: a model without series does not check its values, and
        // SERIE.T held NaN. The series files are not written then.
        {"model_only_values_not_given.ITR", 0,
         {"      NO DECOMPOSITION IS PERFORMED FOR A NOISE OR PURELY MOVING AVERAGE MODEL - SERIES GIVEN UP : NOSERIE",
          "PROCESSING COMPLETED"},
         {},
         nullptr,
         "GRAPH/SERIES/serie.t"},
        // A series no longer than the forecast horizon: the recent estimates
        // reached before the first observation.
        {"horizon_longer.ITR", 0, {"PROCESSING COMPLETED"}},
        // The same with ZEVRO's effects: the plot of the forecast
        // preadjustment factors started before the first observation.
        {"horizon_effects.ITR", 0, {"PROCESSING COMPLETED"}},
        // 25 regular differences with the search for another model: the
        // admissibility check built the trend-cycle's differences past its array.
        {"differences_large.ITR", 0, {"PROCESSING COMPLETED"}},
        // The inputs below are those of ../shared/bad-inputs/nerfa, each one
        // file as NERFA reads it.
        // annual-rsa: a series read as annual with the automatic model
        // choice, which brought back a seasonal MA that the block set-up had
        // removed; the starting values read lag MQ - 1 = 0. The model that
        // reaches the decomposition has no seasonal part.
        {"annual_rsa.ITR", 0, {"PROCESSING COMPLETED"}, {{"OUTPUT/CO2.NRF", " (2,1,2)(0,0,0)"}}},
        // model-only-zero-obs: a model without series whose count line gives
        // 0 observations; the standard errors wrote index 0.
        {"model_only_zero_obs.ITR", 0, {"PROCESSING COMPLETED"}},
        // zero-finder-fixed-ma: fixed MA coefficients with their roots on the
        // unit circle (1 + B^2, roots +-i by numpy.roots([1, 0, 1]), modulus
        // 1) and a fixed AR coefficient 0: the root 0 gave the transitory an
        // AR whose top coefficient was 0, its model came out of the
        // factorisation as NaN, and the zero finder rescaled the NaN for
        // ever. A given MA with a root on the unit circle is not invertible:
        // the series is now refused before anything is computed.
        {"fixed_ma_zero_ar.ITR", 0,
         {"      THE GIVEN MODEL IS NOT INVERTIBLE: TH - SERIES GIVEN UP : AIR PLAUS", "PROCESSING COMPLETED"},
         {{"OUTPUT/AIR.NRF", "  THE GIVEN MODEL IS NOT INVERTIBLE: THE MA POLYNOMIAL OF TH"},
          {"OUTPUT/AIR.NRF", "  TH =    0.0000    1.0000"}},
         " ** ABNORMAL EXIT"},
        // The same MA on the unit circle without the AR: refused in the same way.
        {"ma_unit_circle.ITR", 0,
         {"      THE GIVEN MODEL IS NOT INVERTIBLE: TH - SERIES GIVEN UP : AIR PLAUS", "PROCESSING COMPLETED"},
         {{"OUTPUT/AIR.NRF", "  THE GIVEN MODEL IS NOT INVERTIBLE: THE MA POLYNOMIAL OF TH"}}},
        // zero-finder-handover: ZEVRO's hand-over file of a short quarterly
        // series that is constant: every statistic of the differenced series
        // was NaN and the zero finder looped on them. The series is given up.
        {"constant_handover.ITR", 0,
         {"      THE DIFFERENCED SERIES HAS ZERO VARIANCE - SERIES GIVEN UP : P", "PROCESSING COMPLETED"},
         {{"OUTPUT/P.NRF", " THE DIFFERENCED SERIES HAS ZERO VARIANCE: NO MODEL CAN BE ESTIMATED"}}},
        // The same series given up in a run over two series: the run goes on
        // with the next one, which is decomposed.
        {"given_up_then_next.ITR", 0,
         {"    ITERATION :   1", "      THE DIFFERENCED SERIES HAS ZERO VARIANCE - SERIES GIVEN UP : P",
          "    ITERATION :   2", "PROCESSING COMPLETED"},
         {{"OUTPUT/P.NRF", " THE DIFFERENCED SERIES HAS ZERO VARIANCE: NO MODEL CAN BE ESTIMATED"},
          {"OUTPUT/NEXT.NRF", " THIRD PART:"}}},
        // (3,1,1)(1,0,1) with the seasonal AR on the bound (BPHI(1) = -1, the
        // seasonal difference) and both MA at +-0.98, as ZEVRO hands such a
        // model over: the numerator of an error model had highest lags below
        // 1e-8, the zero finder refused it and the run stopped at this series.
        // Now it is decomposed to the end.
        // A hand-over file of three series whose second has 610 values, more
        // than the arrays hold, with ZEVRO's effect rows, flags and regression
        // rows after its block: the run stopped there and the third series was
        // lost. Now that series alone is given up, its records are read past
        // and the other two are decomposed.
        {"too_long_between.ITR", 0,
         {"    ITERATION :   1", "    WARNING : POSSIBLE ERROR IN INPUT FILE", "              PLEASE CHECK SERIES LENGTH",
          "              FOR THE SERIES :", "              TOOLONG",
          "      THE VARIABLE HAS TOO MANY OBSERVATIONS - SERIES GIVEN UP : TOOLONG", "    ITERATION :   3",
          "PROCESSING COMPLETED"},
         {{"OUTPUT/FIRST.NRF", " THIRD PART:"}, {"OUTPUT/THIRD.NRF", " THIRD PART:"}}},
        {"seasonal_ar_bound.ITR", 0, {"PROCESSING COMPLETED"}, {{"OUTPUT/SARBOUND.NRF", " THIRD PART:"}},
         " ** ABNORMAL EXIT"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fixture);
        TempFolder dir;
        const auto r = run_fixture(dir, c.fixture);
        EXPECT_EQ(r.status, c.status);
        EXPECT_EQ(r.output.find("runtime error"), std::string::npos) << r.output;
        EXPECT_EQ(r.output.find("fixed array"), std::string::npos) << r.output;
        std::vector<std::string> out;
        for (const auto& l : lines_of(r.output))
            if (!rtrim(l).empty()) out.push_back(rtrim(l));
        ASSERT_GE(out.size(), c.tail.size()) << r.output;
        EXPECT_EQ(std::vector<std::string>(out.end() - static_cast<long>(c.tail.size()), out.end()), c.tail);
        if (c.no_file) EXPECT_TRUE(nerfa_test::file_lines(dir, c.no_file).empty()) << c.no_file;
        for (const Record& k : c.records) {
            std::vector<std::string> listing;
            for (const auto& l : nerfa_test::file_lines(dir, k.listing)) listing.push_back(rtrim(l));
            EXPECT_NE(std::find(listing.begin(), listing.end(), k.record), listing.end()) << k.record;
            if (c.absent)
                for (const auto& l : listing) EXPECT_EQ(l.find(c.absent), std::string::npos) << l;
        }
    }
}

// The airline series followed by its first 17 values again: the drop from
// 432 to 112 at January 2002 is, in logs, log(112 / 432) = -1.35 against a
// residual standard error near 0.12 (hand calculation), a t-value near -11
// that does not fit F5.2. The compact list of large residuals wrote
// asterisks; it now writes the value in five places with fewer decimals.
TEST(NerfaBadInput, LargeResidualTValueFitsItsField) {
    TempFolder dir;
    const auto r = run_fixture(dir, "residual_outlier_large.ITR");
    EXPECT_EQ(r.status, 0);
    bool found = false;
    for (const auto& l : nerfa_test::file_lines(dir, "OUTPUT/BIGOUTL.NRF")) {
        EXPECT_EQ(l.find("*****"), std::string::npos) << l;
        const std::string row = rtrim(l);
        if (row.size() != 65 || row.substr(44, 11) != " 1     2002") continue;
        found = true;
        const double t = std::stod(row.substr(60));
        EXPECT_LT(t, -10.0) << row;
        EXPECT_GT(t, -12.5) << row;
        EXPECT_EQ(row[60], '-') << row;  // five places: -11.x
    }
    EXPECT_TRUE(found);
}

// Values that their columns cannot hold, from key sets that start the
// estimation on or beyond the unit circle, in one run of eight series (each
// case found by the mutation campaign, bench/nerfa_mutation.py):
//   XCZERO   (1,1,1)(0,1,0) in logs whose AR estimate 0.009 leaves the
//            transitory component an innovation variance of 0: its estimator
//            has a variance of 5e-42 and weights of rounding size, and their
//            cross-covariances divided by that norm printed as asterisks
//            (1e10). A component of variance 0 is uncorrelated with the others.
//   CONFOUND MA(2) with TH(1) held at 0 and a seasonal MA(1) at lag 2: the
//            two lag-2 coefficients play the same part, the search's
//            Gauss-Newton matrix is nearly singular (correlation -1.000) and
//            the standard errors exceed F7.4. (R's arima, whose Hessian has
//            the second-order terms, gives 0.097 for both, correlation -0.74:
//            the large value is the search's own measure.)
//   ARCUBIC  PHI = (-1, -1, 1) as start values: the map to the search
//            parameters divided 0 by 0 and the search record held NaN.
//   TMEAN    a noise model without mean on logs of CO2 values: the t-value of
//            the residual mean is mean / sqrt(var / n) = 1475.8815 (numpy on
//            the 48 values of the fixture), far beyond F8.4.
//   PIDIP    (2,1,3)(0,1,0) on 21 quarterly values with MQ 2, whose MA
//            estimate has an inverse root of modulus 0.99998 next to pi: the
//            seasonal spectrum (its AR 1 + B) dips below 0 between that root
//            and the pole at pi, which the one search from frequency 0 did
//            not reach. The decomposition went on with a seasonal spectrum
//            negative near pi, and the one-sided filter of the SA series had
//            weights of 76 that did not decay (asterisks in F7.4). The
//            spectrum is now also read on a grid: no admissible
//            decomposition, and with NOADMISS 0 the series is given up.
//   ARNEAR0  AR(2) starts that leave, after the change of model, the AR
//            (1 - B)(1 + 0.01017 B) under the seasonal MA 1 + 0.609 B^12: a
//            division of the spectrum by the whole AR cancelled quotients of
//            1e21 and the irregular variance overflowed F12.5. The spectrum
//            is now split without that quotient: the model has no admissible
//            decomposition (irregular variance -85.2795 by
//            tests/data/nerfa/small_ar_root_reference.py, mpmath), and the
//            series is given up for that reason.
//   LEVELOVF (1,2,1)(0,0,1) in logs on 37 values, given with an AR of
//            0.999: in effect three differences, log forecasts that reach
//            709 within two years, and level forecasts that overflow. The
//            annual averages (with the forecasting period) showed Infinity
//            and NaN; they stop before the first year that is not finite.
//   MANEAR1  MDEATHS cut to 37 values, the automatic model choice: (2,1,2)
//            (0,1,1) with an MA root of 0.9999 beside the regular difference.
//            The estimator weights add up, but the recursions of the
//            estimation keep transients that do not die out: trend-cycle and
//            transitory estimates of -3,589 and +3,596 for logs near 7, factors
//            beyond the scale note ("X  10.0D**"). The series is given up.
TEST(NerfaBadInput, ValuesBeyondTheirColumnsAreWrittenReadably) {
    TempFolder dir;
    const auto r = run_fixture(dir, "wide_values.ITR");
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.output.find("runtime error"), std::string::npos) << r.output;
    auto listing = [&](const char* title) {
        std::vector<std::string> lines;
        for (const auto& l : nerfa_test::file_lines(dir, std::string("OUTPUT/") + title + ".NRF"))
            lines.push_back(rtrim(l));
        return lines;
    };
    // The program's own texts with asterisks: the standard error of the mean
    // of a changed model, the standard errors of given parameters and the
    // box of a refused seasonal AR.
    const std::regex given_errors("^ {11}SE    = {4}(\\*{5} *)+$");
    auto own_stars = [&](const std::string& l) {
        return l == "          SE       = *******" || l == "  **** BPHI IS POSITIVE, NO DECOMPOSITION IS PERFORMED ****" ||
               std::regex_match(l, given_errors);
    };
    const char* titles[] = {"XCZERO", "CONFOUND", "ARCUBIC", "TMEAN", "PIDIP", "ARNEAR0", "LEVELOVF", "MANEAR1"};
    for (const char* title : titles) {
        SCOPED_TRACE(title);
        const auto lines = listing(title);
        ASSERT_FALSE(lines.empty());
        for (const auto& l : lines) {
            if (own_stars(l)) continue;
            EXPECT_EQ(l.find("**"), std::string::npos) << l;
            EXPECT_EQ(l.find("NaN"), std::string::npos) << l;
            EXPECT_EQ(l.find("Inf"), std::string::npos) << l;
        }
    }

    int rows = 0;
    for (const auto& l : listing("XCZERO"))
        for (const char* label : {"SEASONAL/TRANS.", "TREND-CYCLE/TRANS.", "TRANS./IRREGULAR"})
            if (l.rfind(std::string("    ") + label, 0) == 0) {
                ++rows;
                EXPECT_LT(std::fabs(std::stod(l.substr(4 + std::strlen(label)))), 5e-4) << l;
            }
    EXPECT_EQ(rows, 3);

    // The standard errors of the two lag-2 coefficients: seven places, a
    // number above 10.
    std::vector<double> se;
    for (const auto& l : listing("CONFOUND"))
        if (l.rfind("            SE    = ", 0) == 0)
            for (std::size_t at = 22; at + 7 <= l.size(); at += 10) se.push_back(std::stod(l.substr(at, 7)));
    ASSERT_EQ(se.size(), 3u);
    EXPECT_GT(se[1], 10.0);
    EXPECT_GT(se[2], 10.0);

    const auto ovf = listing("LEVELOVF");
    EXPECT_NE(std::find(ovf.begin(), ovf.end(),
                        "    1995         THE FORECASTS IN LEVELS OF THIS YEAR AND OF LATER ONES ARE TOO LARGE: LEFT OUT"),
              ovf.end());

    const auto tmean = listing("TMEAN");
    EXPECT_NE(std::find(tmean.begin(), tmean.end(), "        T-VALUE=1475.882"), tmean.end());

    const auto out = lines_of(r.output);
    for (const char* given_up :
         {"      NO DECOMPOSITION IS PERFORMED FOR A NOISE OR PURELY MOVING AVERAGE MODEL - SERIES GIVEN UP : CONFOUND",
          "      BPHI IS POSITIVE, NO DECOMPOSITION IS PERFORMED - SERIES GIVEN UP : ARCUBIC",
          "      DECOMPOSITION INVALID,IRREGULAR SPECTRUM NEGATIVE - SERIES GIVEN UP : PIDIP",
          "      DECOMPOSITION INVALID,IRREGULAR SPECTRUM NEGATIVE - SERIES GIVEN UP : ARNEAR0",
          "      THE COMPONENT ESTIMATES ARE DEGENERATE: THEY EXCEED THE SERIES A HUNDREDFOLD - SERIES GIVEN UP : "
          "MANEAR1"})
        EXPECT_NE(std::find_if(out.begin(), out.end(), [&](const std::string& l) { return rtrim(l) == given_up; }),
                  out.end())
            << given_up;
}

// The airline values with one of them -99999 (NERFA knows no missing values)
// differenced 25 times: twice the residual standard error, the third record
// of the residual file RESID.T (F11.4), is 3e9 and was written as asterisks.
// It keeps its 11 places with fewer decimals; it is twice the "STANDARD
// DEVI." of the listing (D12.4, four digits). The series is then given up.
TEST(NerfaBadInput, PlotFileScaleRecordKeepsItsValue) {
    TempFolder dir;
    const auto r = run_fixture(dir, "residual_scale_large.ITR");
    EXPECT_EQ(r.status, 0);
    const auto resid = nerfa_test::file_lines(dir, "GRAPH/SERIES/resid.t");
    ASSERT_GE(resid.size(), 3u);
    ASSERT_EQ(resid[2].size(), 11u) << resid[2];
    EXPECT_EQ(resid[2].find('*'), std::string::npos) << resid[2];
    double rse = 0.0;
    for (const auto& l : nerfa_test::file_lines(dir, "OUTPUT/DIFF25.NRF"))
        if (l.rfind(" STANDARD DEVI.=", 0) == 0) {
            std::string v = l.substr(16);
            std::replace(v.begin(), v.end(), 'D', 'E');
            rse = std::stod(v);
        }
    ASSERT_GT(rse, 1e9);
    EXPECT_NEAR(std::stod(resid[2]) / (2.0 * rse), 1.0, 1e-3);
}

// Two models without series, (0,1,1)(1,1,1) with BPHI(1) = 0 and
// (0,1,1)(0,1,1), the same MA: a seasonal AR of coefficient 0 is the factor 1,
// so the models of the components and everything after them are the same
// (before, zeros at the top of the component ARs: NaN).
TEST(NerfaBadInput, SeasonalArOfCoefficientZeroIsTheFactorOne) {
    TempFolder dir;
    const auto r = run_fixture(dir, "seasonal_ar_zero.ITR");
    EXPECT_EQ(r.status, 0);
    auto models = [&](const char* listing) {
        std::vector<std::string> out;
        bool on = false;
        for (const auto& l : nerfa_test::file_lines(dir, listing)) {
            if (rtrim(l) == "                     MODELS FOR THE COMPONENTS") on = true;
            if (on && l.find("ELAPSED TIME") == std::string::npos) out.push_back(rtrim(l));
        }
        return out;
    };
    const auto zero = models("OUTPUT/SARZERO.NRF"), none = models("OUTPUT/SARNONE.NRF");
    ASSERT_GT(zero.size(), 100u);
    EXPECT_EQ(zero, none);
    for (const auto& l : zero) EXPECT_EQ(l.find("NaN"), std::string::npos) << l;
}

// The examples' hand-over file with AIRLINE's 38th corrected value 0 (and
// the same with -0): the series in logs holds a value of which no factor
// 100 x uncorrected / corrected exists, and the transformation takes the
// series in levels. The table of preadjustment factors of the listing's
// head gives way to a note in place of Infinity (-Infinity for -0); both
// series are decomposed.
TEST(NerfaBadInput, PreadjustmentFactorsOverAZeroValueAreNotFormed) {
    const std::string text = nerfa_test::fixture("bad_input/preadjustment_zero_value.ITR");
    const std::size_t zero = text.find("\n 0\n");
    ASSERT_NE(zero, std::string::npos);
    for (const char* value : {" 0", " -0"}) {
        SCOPED_TRACE(value);
        TempFolder dir;
        nerfa_test::create_nerfa_folders(dir);
        dir.write("NERFA.ITR", text.substr(0, zero + 1) + value + text.substr(zero + 3));
        const auto r = nerfa_test::run_nerfa({"-i", "NERFA.ITR"});
        EXPECT_EQ(r.status, 0) << r.output;
        EXPECT_EQ(r.output.find("GIVEN UP"), std::string::npos) << r.output;
        const auto listing = nerfa_test::file_lines(dir, "OUTPUT/AIRLINE.NRF");
        bool note = false;
        for (const auto& l : listing) {
            note = note || rtrim(l) == " NOT FORMED: THE CORRECTED SERIES IS 0 IN A PERIOD";
            EXPECT_EQ(l.find("Inf"), std::string::npos) << l;
            EXPECT_EQ(l.find("NaN"), std::string::npos) << l;
        }
        EXPECT_TRUE(note);
        for (const char* l : {"OUTPUT/AIRLINE.NRF", "OUTPUT/UKDRIVER.NRF"}) {
            const auto lines = nerfa_test::file_lines(dir, l);
            EXPECT_NE(std::find_if(lines.begin(), lines.end(),
                                   [](const std::string& x) { return rtrim(x) == " THIRD PART:"; }),
                      lines.end())
                << l;
        }
    }
}

}  // namespace
