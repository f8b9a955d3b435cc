// End-to-end runs of the built program on inputs that once crashed, hung or
// misled it (tests/data/bad_input): each run ends with exit status 0 or 1
// within seconds, with no sanitizer or index-check report, no NaN or Infinity
// in any file it writes (listings, plot-data files, the hand-over file), and,
// when the series is not treated, a console message that says what is wrong
// and names the series. The expected texts are those of the reports the
// driver and the key checks write; the values in them (the key, its value,
// the allowed range, the observation) are read off each fixture by hand.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/run_program.hpp"
#include "tests/support/temp_folder.hpp"

namespace {

namespace fs = std::filesystem;

struct Case {
    const char* file;                   // in tests/data/bad_input
    int status;                         // exit status
    std::vector<const char*> console;   // texts that the console output holds, in this order
    const char* listing = nullptr;      // a listing that must exist (OUTPUT/...), when the series is treated
    const char* listing_record = nullptr;  // a record that the listing holds
    const char* listing_text = nullptr;    // a text that some record of the listing holds
    const char* file_head = nullptr;       // a file the run writes (from the working folder) ...
    const char* file_first = nullptr;      // ... and its first record
    std::vector<std::string> args = {};    // switches of the run
};

// "NOT TREATED" cases end normally: the run goes on after the refused series.
const std::vector<Case>& cases() {
    static const std::vector<Case> table = {
        // A constant series: its differenced values are all 0, so the likelihood
        // does not depend on the two MA parameters of the default model; the
        // series is refused and the run goes on. Its autocorrelations (0/0) are
        // undefined: the listing says so and the plot-data file DAUTOT.T2 holds
        // no lag.
        {"A01-constant.SERIE", 0,
         {"THE LIKELIHOOD DOES NOT DEPEND ON PARAMETER NUMBER 1, 2", "THE SERIES IS NOT TREATED : CONSTANT"},
         "CONSTANT.ZVR",
         "    UNDEFINED: EVERY VALUE OF THE SEQUENCE IS ZERO", nullptr, "GRAPH/ACF/DAUTOT.T2", "   0"},
        {"A02-short-2obs.SERIE", 0,
         {"TOO FEW OBSERVATIONS FOR ZEVRO: 2 OBSERVATIONS", "NOT TREATED : SHORT", "PROCESSING COMPLETED"}},
        {"A03-IREG2-one-REG-block.SERIE", 1,
         {"ERROR IN THE NAMELIST \"REG\"", "FOR THE SERIES : AIRLINE", "A REG BLOCK IS MISSING", "PROGRAM ABORTED"}},
        {"A04-LAM-1E2.SERIE", 1,
         {"ERROR IN THE NAMELIST \"INPUT\"", "KEY LAM: NOT A VALUE OF THE KEY'S TYPE \"1E2\"", "FOR THE SERIES : AIRLINE",
          "PROGRAM ABORTED"},
         "AIRLINE.ZVR", "      KEY LAM: NOT A VALUE OF THE KEY'S TYPE \"1E2\""},
        {"A05-unknown-key.SERIE", 1, {"ERROR IN THE NAMELIST \"INPUT\"", "      KEY FOO: UNKNOWN KEY", "PROGRAM ABORTED"}},
        {"A06-element-65.SERIE", 1, {"      KEY PHI(65): ELEMENT NUMBER OUT OF RANGE", "PROGRAM ABORTED"}},
        {"A07-value-on-next-record.SERIE", 1, {"      KEY Q: NAME WHERE A VALUE IS EXPECTED \"X\"", "PROGRAM ABORTED"}},
        // Keys that cannot be mended end the run normally; the console says why.
        {"A08-IDIF3-INIC-unset.SERIE", 0,
         {"IF IDIF>0, INIC SHOULD BE GREATER THAN ONE", "NOT TREATED : AIRLINE", "PROCESSING COMPLETED"}},
        {"F01-start-period-13.SERIE", 0,
         {"START PERIOD = 13 OUTSIDE THE ALLOWED RANGE 1 TO 12", "NOT TREATED : AIRLINE", "PROCESSING COMPLETED"}},
        {"F01b-start-period-5-MQ4.SERIE", 0,
         {"START PERIOD = 5 OUTSIDE THE ALLOWED RANGE 1 TO 4", "NOT TREATED : AIRLINE", "PROCESSING COMPLETED"}},
        {"F02-MQ0-hang.SERIE", 0, {"MQ = 0 OUTSIDE THE ALLOWED RANGE", "NOT TREATED : AIRLINE", "PROCESSING COMPLETED"}},
        {"F03-NZ620-RSA3.SERIE", 0, {"PROCESSING COMPLETED"}, "UKD.ZVR"},
        {"F04-all-missing-MQ6-INTERP1.SERIE", 0,
         {"NO OBSERVATION IS PRESENT", "NOT TREATED : ALL MISSING", "PROCESSING COMPLETED"}},
        {"F05-IREG-1-RSA4.SERIE", 0, {"IREG = -1 FIXES 1 REGRESSION COEFFICIENTS", "NOT TREATED : AIRLINE"}},
        {"F05b-IREG-1-ITRAD7.SERIE", 0,
         {"IREG = -1 FIXES 1 REGRESSION COEFFICIENTS, FEWER THAN THE 8 COLUMNS", "NOT TREATED : AIRLINE"}},
        {"F06-AGGR2-RSA4-ICONCE0.SERIE", 0, {"ICONCE = 0 WITH AGGR = 2", "NOT TREATED : AIRLINE"}},
        {"F07-AGGR3-annual.SERIE", 0, {"AGGR = 3 OUTSIDE THE ALLOWED RANGE 0 TO 1", "NOT TREATED : LYNX"}},
        {"F08-KLUDAR1-24obs.SERIE", 0, {"PROCESSING COMPLETED"}},
        {"F09-INIT2-PHI1-ITRAD7.SERIE", 0, {"INIT = 2 WITH A NON-STATIONARY AR POLYNOMIAL IN PHI", "NOT TREATED : AIRLINE"}},
        {"F10-P-neg.SERIE", 0, {"P = -1 OUTSIDE THE ALLOWED RANGE 0 TO", "NOT TREATED : AIRLINE"}},
        {"F10b-Q65-RSA4.SERIE", 0, {"Q = 65 OUTSIDE THE ALLOWED RANGE 0 TO", "NOT TREATED : UKD"}},
        {"F10c-MQ64-RSA4.SERIE", 0, {"MQ = 64 OUTSIDE THE ALLOWED RANGE 1 TO", "NOT TREATED : PRESIDENTS"}},
        {"F10d-JQR-32768.SERIE", 0, {"JQR(1) = -32768 OUTSIDE THE ALLOWED RANGE 0 TO 1", "NOT TREATED : LYNX"}},
        {"F11-D-INTMAX.SERIE", 0, {"D = 2147483647 OUTSIDE THE ALLOWED RANGE", "NOT TREATED : AIRLINE"}},
        {"N01-AGGR2.SERIE", 0, {"PROCESSING COMPLETED"}, "UKDRIVER.ZVR"},
        {"N02-ITER1-second-block.SERIE", 0, {" MODEL1", " MODEL2", "PROCESSING COMPLETED"}, "MODEL2.ZVR"},
        {"N03-IROOT-1-RSA4.SERIE", 0, {"PROCESSING COMPLETED"}, "AIRLINE.ZVR"},
        // Distinct faults that bench/mutation_campaign.py found.
        {"M01-IMEAN-64.SERIE", 0, {"IMEAN = 64 OUTSIDE THE ALLOWED RANGE 0 TO 1", "NOT TREATED : UKDRIVERS"}},
        // 6 values, one held back, one difference: 3 residuals for 4 free
        // parameters once the pretest drops the mean (4 differenced values, of
        // which the concentration, at least 1 without a regressor, takes one).
        {"M02-KLUDAR1-annual-6obs.SERIE", 0,
         {"TOO FEW OBSERVATIONS FOR ZEVRO: 3 RESIDUALS FOR 4 FREE PARAMETERS",
          "NOT TREATED : SYN6"}},
        {"M03-IMEAN-INTMIN-CR.SERIE", 0,
         {"IMEAN = -2147483648 OUTSIDE THE ALLOWED RANGE 0 TO 1", "NOT TREATED : AIRLINE PASSENGERS"}},
        // Under ITER 1 a refused model leaves the next one to run.
        {"M04-ITER1-IMEAN-3.SERIE", 0,
         {"IMEAN = -3 OUTSIDE THE ALLOWED RANGE 0 TO 1", "NOT TREATED : MODEL1", " MODEL2", "PROCESSING COMPLETED"},
         "MODEL2.ZVR"},
        {"M05-11obs-missing-MQ2-RSA4.SERIE", 0, {"TOO FEW OBSERVATIONS FOR ZEVRO:", "NOT TREATED : SYN11"}},
        {"M06-all-missing-non-number.SERIE", 0, {"TOO FEW OBSERVATIONS FOR ZEVRO:", "NOT TREATED : ALL MISSING"}},
        {"M07-KLUDAR1-7obs-period12.SERIE", 0, {"TOO FEW OBSERVATIONS FOR ZEVRO:", "NOT TREATED : SYN7"}},
        {"M08-KLUDAR1-3obs-constant.SERIE", 0, {"TOO FEW OBSERVATIONS FOR ZEVRO:", "NOT TREATED : SYN3"}},
        {"M09-IMEAN-65536.SERIE", 0, {"IMEAN = -65536 OUTSIDE THE ALLOWED RANGE 0 TO 1", "NOT TREATED : UKDRIVERS"}},
        {"M10-year-INTMIN.SERIE", 0,
         {"START YEAR = -2147483648 OUTSIDE THE ALLOWED RANGE 0 TO 9999", "NOT TREATED : AIRLINE"}},
        {"M11-year-INTMAX-CR.SERIE", 0,
         {"START YEAR = 2147483647 OUTSIDE THE ALLOWED RANGE 0 TO 9999", "NOT TREATED : FRONT MONTHLY"}},
        {"M12-IMEAN-24.SERIE", 0, {"IMEAN = 24 OUTSIDE THE ALLOWED RANGE 0 TO 1", "NOT TREATED : UKDRIVERS"}},
        {"M13-ITER1-IFILT-63.SERIE", 0,
         {"IFILT = 63 OUTSIDE THE ALLOWED RANGE 1 TO 4", "NOT TREATED : MODEL1", " MODEL2", "PROCESSING COMPLETED"}},
        {"M14-IFILT-32768.SERIE", 0, {"IFILT = 32768 OUTSIDE THE ALLOWED RANGE 1 TO 4", "NOT TREATED : AIRLINE"}},
        // IEAST outside -1..1 is mended to 0 with its report; -2^31 once overflowed in the test.
        {"M15-IEAST-INTMIN-CRLF.SERIE", 0, {" UKD", "PROCESSING COMPLETED"}, "UKD.ZVR", "IEAST SHOULD BE 0, 1 OR -1 "},
        // 31 missing values leave no room for the mean of the pretests in the
        // 64 work columns: the series is given up with the sizes in its listing
        // (the pretests wrote past the regression matrix).
        {"M16-31-missing-MQ4-IDIF3.SERIE", 0, {" SYN221", "PROCESSING COMPLETED"}, "SYN221.ZVR",
         " CHECK MEMORY CONSTRAINTS "},
        // Keys at 2^31 - 1 once overflowed a sum with the series length: NPRED
        // in the run tables (switch -t) of a series passed over for its start
        // period, and ILONG of a REG block moved down one row by AGGR 1 (at
        // most 689 - 1 rows then).
        {"overflow-npred.SERIE", 0, {"START PERIOD = 141 OUTSIDE THE ALLOWED RANGE 1 TO 12", "NOT TREATED", "PROCESSING COMPLETED"},
         nullptr, nullptr, nullptr, nullptr, nullptr, {"-t"}},
        {"overflow-ilong.SERIE", 1,
         {"ERROR IN THE NAMELIST \"REG\"", "FOR THE SERIES : REG SHORT", " ILONG = 2147483647 IS ABOVE 688",
          "PROGRAM ABORTED"}},
        // A series passed over before its REG block is read still reads the
        // block, over its 144 + 689 rows, which are more than the 689 of the
        // regression matrix; the next series follows.
        {"X01-period13-NPRED689-IREG1.SERIE", 0,
         {"START PERIOD = 13 OUTSIDE THE ALLOWED RANGE 1 TO 12", "NOT TREATED : AIRLINE", " SECOND", "PROCESSING COMPLETED"},
         "SECOND.ZVR"},
        // A series of 60 equal values under a given model in levels: the residuals
        // are all 0, so their autocorrelations, partial autocorrelations, Ljung-Box
        // statistic and the t-value of the mean (0 / 0) are undefined; the
        // plot-data files of the autocorrelations hold no lag.
        {"V01-constant-INIT2-levels.SERIE", 0, {" CONSTANT", "PROCESSING COMPLETED"}, "CONSTANT.ZVR",
         "  LJUNG-BOX Q VALUE UNDEFINED: EVERY RESIDUAL IS ZERO", nullptr, "GRAPH/ACF/AUTO.T2", "   0"},
        {"V01-constant-INIT2-levels.SERIE", 0, {" CONSTANT", "PROCESSING COMPLETED"}, "CONSTANT.ZVR",
         " MU                 -0.0000        (     0.00000)   UNDEF", nullptr, "GRAPH/ACF/PAUTO.T2", "   0"},
        // Series values whose magnitude leaves no room for the sums of squares
        // (observation 70 set to 1E300; observation 1 to 4.9E-324, which reads as
        // the smallest subnormal double 4.94066E-324, IEEE 754), and given
        // coefficients beyond any admissible polynomial: refused before anything
        // is computed.
        {"V02-value-1E300.SERIE", 0,
         {"OBSERVATION 70 = 1E+300 OUTSIDE THE ALLOWED MAGNITUDES 1E-70 TO 1E+70 (OR 0)", "NOT TREATED : AIRLINE",
          "PROCESSING COMPLETED"}},
        {"V03-value-subnormal.SERIE", 0,
         {"OBSERVATION 1 = 4.94066E-324 OUTSIDE THE ALLOWED MAGNITUDES 1E-70 TO 1E+70 (OR 0)",
          "NOT TREATED : AIRLINE", "PROCESSING COMPLETED"}},
        {"V04-TH-1E300-INIT2.SERIE", 0,
         {"TH(1) = 1E+300 OUTSIDE THE ALLOWED RANGE -1000 TO 1000", "NOT TREATED : AIRLINE", "PROCESSING COMPLETED"}},
        // An 11-value series (MQ 2) whose trading-day interval 10 .. 106 holds
        // only its missing observations 10 and 11: over the observed values the
        // column is zero, dependent on the missing-value regressors.
        {"V11-trading-days-on-missing-values.SERIE", 0,
         {"THE TRADING-DAY INTERVAL (INTD1, INTD2) FROM OBSERVATION 10 TO 11 LEAVES 0 OBSERVATIONS PRESENT FOR THE 1 "
          "TRADING-DAY REGRESSORS: AT LEAST 1 ARE NEEDED",
          "NOT TREATED : SYN11", "PROCESSING COMPLETED"}},
        // The largest magnitude allowed, 1E70, once among 59 values of 100 in
        // levels: the fourth powers of the residuals (kurtosis, autocorrelations
        // of the squared residuals) stay finite, 60 * 1E280 < 1.8E308 (1E100 gave
        // Infinity and NaN there).
        {"V10-constant-one-1E70-levels.SERIE", 0, {" CONSTANT", "PROCESSING COMPLETED"}, "CONSTANT.ZVR", nullptr,
         "KURTOSIS="},
        // Trading-day regressors on an interval that cannot determine them: empty
        // (INTD1 100 after INTD2 10), refused before the model; or April to
        // October 1957 (observations 100 .. 106, as many as the regressors),
        // where the leap-year column is zero: the user's trading-day set
        // (ITRAD 2, not pretested) is not determined by the data.
        {"V05-INTD1-100-INTD2-10.SERIE", 0,
         {"THE TRADING-DAY INTERVAL (INTD1, INTD2) FROM OBSERVATION 100 TO 10 LEAVES 0 OBSERVATIONS PRESENT FOR THE 7 "
          "TRADING-DAY REGRESSORS: AT LEAST 7 ARE NEEDED",
          "NOT TREATED : AIRLINE", "PROCESSING COMPLETED"}},
        {"V06-INTD-7-months-ITRAD2.SERIE", 0,
         {"DESIGN MATRIX NOT OF FULL COLUMN RANK: THE TRADING-DAY REGRESSORS ARE NOT DETERMINED BY THE DATA",
          "NOT TREATED : AIRLINE", "PROCESSING COMPLETED"}},
        // One value of 1E50 in a series in logs: the forecasts' standard errors in
        // logs pass 26.6, and exp(se^2) the largest double (e^709.78), so the
        // level forecasts' standard errors cannot be given.
        {"V07-log-forecast-overflow.SERIE", 0, {" AIRLINE", "PROCESSING COMPLETED"}, "AIRLINE.ZVR", nullptr,
         "TOO LARGE"},
        // Residual variances without a degree of freedom (9 values, 3 held back,
        // one difference: 2 residuals for one MA parameter and the mean), and a
        // design matrix not of full column rank (a constant series of 20 months:
        // its 7 differenced values leave the mean, trading-day and Easter
        // columns dependent): refused instead of NaN estimates.
        {"V08-9obs-NBACK-3.SERIE", 0,
         {"TOO FEW OBSERVATIONS FOR ZEVRO: 2 RESIDUALS FOR 1 FREE PARAMETERS AND 1 REGRESSION COEFFICIENTS",
          "NOT TREATED : SYN9", "PROCESSING COMPLETED"}},
        {"V09-constant-20-calendar.SERIE", 0,
         {"DESIGN MATRIX NOT OF FULL COLUMN RANK: THE REGRESSION PARAMETERS CANNOT BE ESTIMATED",
          "NOT TREATED : CONSTANT20", "PROCESSING COMPLETED"}},
        // Input files from which no series can be read: the console says so, with
        // the record that could not be read, and the run ends with status 1. A
        // first title "***" is the end mark of an empty input. A first series
        // that is mostly zero, or holds a value that is not a number while its
        // INPUT block shows where its 12 values end, is refused like any other.
        {"E01-binary-junk.SERIE", 1,
         {" INPUT ERROR: THE COUNT LINE OF A SERIES CANNOT BE READ", " RECORD: \"",
          " NO SERIES COULD BE READ FROM THE INPUT FILE SERIE"}},
        {"E02-empty.SERIE", 1, {" NO SERIES COULD BE READ FROM THE INPUT FILE SERIE", " THE FILE HOLDS NO RECORD"}},
        {"E03-title-only.SERIE", 1,
         {" NO SERIES COULD BE READ FROM THE INPUT FILE SERIE",
          " THE FILE ENDS WITHIN THE FIRST SERIES RECORD, AFTER \"AIRLINE\""}},
        {"E04-first-value-not-number.SERIE", 0,
         {"      THE VALUE \"X36\" OF THE SERIES IS NOT A NUMBER, IN THE RECORD \" 148 148 X36 119 104 118\"",
          "      THE SERIES IS NOT TREATED : AIRLINE", "PROCESSING COMPLETED"}},
        // 13 values announced, 12 before the block: where the series ends is not known.
        {"E04b-first-value-not-number-count-off.SERIE", 1,
         {" NO SERIES COULD BE READ FROM THE INPUT FILE SERIE",
          " FIRST RECORD THAT COULD NOT BE READ: \" 148 148 X36 119 104 118\""}},
        // 3 of the 5 values lie in [-1e-9, 1e-8]
        {"E05-mostly-zero.SERIE", 0,
         {"      3 OF THE 5 VALUES LIE BETWEEN -1E-9 AND 1E-8: MORE THAN HALF OF THE SERIES IS ZERO",
          "      THE SERIES IS NOT TREATED : ZEROS", "PROCESSING COMPLETED"}},
        {"E06-end-mark-first.SERIE", 0,
         {" THE INPUT FILE SERIE HOLDS NO SERIES: ITS FIRST TITLE \"***\" MARKS THE END OF THE INPUT",
          "PROCESSING COMPLETED"}},
        {"L01-cr-line-ends.SERIE", 0, {" AIRLINE PASSENGERS", "PROCESSING COMPLETED"}, "AIRLINE.ZVR"},
        {"L02-crlf-line-ends.SERIE", 0, {" AIRLINE PASSENGERS", "PROCESSING COMPLETED"}, "AIRLINE.ZVR"},
    };
    return table;
}

std::string read_file(const fs::path& p) {
    std::ifstream f(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
}

class ZevroBadInput : public ::testing::TestWithParam<Case> {};

TEST_P(ZevroBadInput, EndsCleanlyWithAMessage) {
    const Case& c = GetParam();
    const char* data = std::getenv("TEST_DATA_DIR");
    ASSERT_NE(data, nullptr);
    ASSERT_TRUE(fs::exists(fs::path(data) / "bad_input" / c.file)) << c.file;
    const std::string input = read_file(fs::path(data) / "bad_input" / c.file);

    test_support::TempFolder dir;
    dir.create_zevro_folders();
    dir.write("SERIE", input);
    const auto r = test_support::run_program(ZEVRO_EXE, c.args);
    EXPECT_EQ(r.status, c.status) << r.output;
    for (const char* bad : {"runtime error", "AddressSanitizer", "fixed array:", "INTERNAL ERROR", "format error"})
        EXPECT_EQ(r.output.find(bad), std::string::npos) << bad << "\n" << r.output;
    std::size_t at = 0;
    for (const char* text : c.console) {
        const std::size_t k = r.output.find(text, at);
        EXPECT_NE(k, std::string::npos) << "missing: " << text << "\n" << r.output;
        if (k != std::string::npos) at = k;
    }
    if (c.listing) {
        EXPECT_TRUE(fs::exists(dir.path() / "OUTPUT" / c.listing)) << c.listing;
    }
    if (c.listing_record) {
        const auto lines = test_support::lines_of(read_file(dir.path() / "OUTPUT" / c.listing));
        EXPECT_NE(std::find(lines.begin(), lines.end(), c.listing_record), lines.end()) << c.listing_record;
    }
    if (c.listing_text) {
        const std::string text = read_file(dir.path() / "OUTPUT" / c.listing);
        EXPECT_NE(text.find(c.listing_text), std::string::npos) << c.listing_text;
    }
    if (c.file_head) {
        const auto lines = test_support::lines_of(read_file(dir.path() / c.file_head));
        ASSERT_FALSE(lines.empty()) << c.file_head;
        EXPECT_EQ(lines.front(), c.file_first) << c.file_head;
    }
    // Every file the run wrote, in every folder: the formatters write a
    // non-finite value as NaN, Infinity or Inf.
    for (const auto& e : fs::recursive_directory_iterator(dir.path())) {
        if (!e.is_regular_file() || e.path().filename() == "SERIE") continue;
        const std::string text = read_file(e.path());
        for (const char* word : {"NaN", "Inf"})
            EXPECT_EQ(text.find(word), std::string::npos) << word << " in " << e.path().lexically_relative(dir.path());
    }
}

// V07: NERFA 1 raises NPRED 12 to max(2 MQ, 8) = 24 and sets LOGN 0, so the
// level forecast is exp(f), finite at every horizon, while the level standard
// error overflows from the sixth on (the listing says TOO LARGE). Neither is
// in PREDL.T6 and only the first in PRED.T6: both files hold the 24 forecast
// rows, and their first record counts them; the header records, the 25
// observation rows (observations 120 .. 144) and the rows are finite.
TEST(ZevroForecastFiles, LevelStandardErrorsBeyondTheLargestDoubleLeaveEveryRow) {
    const char* data = std::getenv("TEST_DATA_DIR");
    ASSERT_NE(data, nullptr);
    test_support::TempFolder dir;
    dir.create_zevro_folders();
    dir.write("SERIE", read_file(fs::path(data) / "bad_input" / "V07-log-forecast-overflow.SERIE"));
    const auto r = test_support::run_program(ZEVRO_EXE, {});
    ASSERT_EQ(r.status, 0) << r.output;
    const std::string listing = read_file(dir.path() / "OUTPUT" / "AIRLINE.ZVR");
    EXPECT_NE(listing.find("TOO LARGE"), std::string::npos);
    for (const char* name : {"PRED.T6", "PREDL.T6"}) {
        SCOPED_TRACE(name);
        const auto rec = test_support::lines_of(read_file(dir.path() / "GRAPH" / "FORECAST" / name));
        ASSERT_EQ(rec.size(), 6u + 25u + 24u);
        EXPECT_EQ(rec[0], "  24");
        EXPECT_EQ(rec[1], " 144");
        for (std::size_t i = 6; i < rec.size(); ++i) {
            std::istringstream in(rec[i]);
            int n = 0;
            for (double v; in >> v; ++n) EXPECT_TRUE(std::isfinite(v)) << rec[i];
            EXPECT_EQ(n, 3) << rec[i];
        }
    }
}

std::string case_name(const ::testing::TestParamInfo<Case>& info) {
    std::string n = info.param.file;
    n = n.substr(0, n.find('.')) + "_" + std::to_string(info.index);
    for (char& ch : n)
        if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
    return n;
}

INSTANTIATE_TEST_SUITE_P(Fixtures, ZevroBadInput, ::testing::ValuesIn(cases()), case_name);

}  // namespace
