// The forecast-error report LIST.ZVR: thresholds and rates by SENS, the
// sorting of the stored standardised errors into the Likely, Possible and
// exception lists, the record layout, and a report file that cannot be
// opened.
//
// Record layouts are worked out by hand from the field list of the report
// (G18.4 of 3.9 is F14.3 and four blanks; an entry is "{" I4 "," F8.2 "},");
// the header records, an entry and an empty list record were checked with
// gfortran using the same FORMATs.
#include "zevro/control/forecast_error_report.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "common/f32.hpp"
#include "common/units.hpp"
#include "tests/support/listing_capture.hpp"
#include "tests/support/run_program.hpp"
#include "tests/support/temp_folder.hpp"
#include "zevro/blocks/reset_blocks.hpp"
#include "zevro/blocks/series.hpp"

namespace zevro {
namespace {

using Lines = std::vector<std::string>;
using test_support::lines_of;

const std::string kInputRecord = "  SERIE" + std::string(75, ' ');

// An input file SERIE, the thresholds of the block defaults, an output folder.
class ForecastErrorReport : public ::testing::Test {
protected:
    void SetUp() override {
        reset_blocks();
        ERRTEST.INFILE = "SERIE";
        ERRTEST.K1 = 3.3;
        ERRTEST.K2 = 4.42;
        ERRTEST.SENS = 1;
        ERRTEST.KLUDAR = 1;
        std::filesystem::create_directory("OUTPUT");
    }
    void TearDown() override { common::units().close_all(); }

    void store(std::initializer_list<double> errors) {
        for (double e : errors) ERRTEST.E(++ERRTEST.NE) = e;
    }
    // The report as written (the unit is closed first, as the stop does).
    Lines report() {
        common::units().close(22);
        return lines_of(dir.read("OUTPUT/LIST.ZVR"));
    }

    test_support::TempFolder dir;
};

TEST_F(ForecastErrorReport, NoErrorsGiveEmptyListsAndZeroRates) {
    TRERROR();
    EXPECT_EQ(report(), Lines({kInputRecord, "     0  K1=         3.900      K2=         4.420    ", "", "",
                               "  Likely = ", "", "", "", "    AENP =     0.00", "", "", "  Possible = ", "", "", "",
                               "    AENL =     0.00", "", "", "  NDP Exception = ", ""}));
    // SENS 1 replaces the thresholds of the block.
    EXPECT_EQ(ERRTEST.K1, 3.9);
    EXPECT_EQ(ERRTEST.K2, 4.42);
}

TEST_F(ForecastErrorReport, ErrorsAreSortedAgainstTheThresholds) {
    // SENS 1: K1 3.9, K2 4.42. Hand-sorted: above K2 is Likely; K2 itself, K1
    // itself and anything between is Possible, whatever the sign; just below K1
    // is in no list; only the single-precision marker is an exception (the
    // double -99999.99 is an ordinary, Likely error).
    store({4.42, 3.9, std::nextafter(3.9, 0.0), std::nextafter(4.42, 5.0), -4.42, common::f32(-99999.99), -99999.99,
           -3.95, 0.0});
    TRERROR();
    const Lines r = report();
    ASSERT_EQ(r.size(), 20u);
    EXPECT_EQ(r[1], "     9  K1=         3.900      K2=         4.420    ");
    EXPECT_EQ(r[5], "            {   4,    4.42},{   7,********},");
    EXPECT_EQ(r[11], "  Possible = ");
    EXPECT_EQ(r[12], "            {   1,    4.42},{   2,    3.90},{   5,   -4.42},{   8,   -3.95},");
    EXPECT_EQ(r[19], "            {   6},");
}

TEST_F(ForecastErrorReport, ReportOfAStoredSeriesOfErrors) {
    // E(i) = 5.5 sin(2.3 i), i = 1 ... 40, with E(13) the marker, E(20) = 4.42
    // and E(27) = -3.9. The lists and the rates (40 x 0.00011, 40 x 1e-5) were
    // computed independently with numpy: the same formula, the same tests
    // (marker first, |e| > K2, |e| >= K1), the entries formatted with
    // "{%4d,%8.2f},". No value lies within 0.016 of a threshold, so the sine
    // of the C library and of numpy cannot sort any error differently.
    for (int i = 1; i <= 40; ++i) store({5.5 * std::sin(2.3 * i)});
    ERRTEST.E(13) = common::f32(-99999.99);
    ERRTEST.E(20) = 4.42;
    ERRTEST.E(27) = -3.9;
    TRERROR();
    EXPECT_EQ(report(), Lines({kInputRecord,
                               "    40  K1=         3.900      K2=         4.420    ",
                               "",
                               "",
                               "  Likely = ",
                               "            {   2,   -5.47},{   5,   -4.81},{   6,    5.19},{   9,    5.29},",
                               "            {  10,   -4.65},{  17,    5.42},{  21,   -5.08},{  24,   -5.36},",
                               "            {  25,    4.48},{  28,    5.50},{  31,    4.49},{  32,   -5.36},",
                               "            {  35,   -5.09},{  36,    4.95},{  39,    5.43},",
                               "",
                               "",
                               "    AENP =     0.00",
                               "",
                               "",
                               "  Possible = ",
                               "            {   1,    4.10},{  16,   -4.31},{  20,    4.42},{  27,   -3.90},",
                               "            {  40,   -4.29},",
                               "",
                               "",
                               "    AENL =     0.00",
                               "",
                               "",
                               "  NDP Exception = ",
                               "            {  13},"}));
}

TEST_F(ForecastErrorReport, ThresholdsAndRatesBySensitivity) {
    struct Case {
        int sens;
        const char* header;  // after the count
        const char* aenp;
        const char* aenl;
    };
    // 1000 errors of 0 (in no list). Rates n x p formatted F8.2, reference
    // values from numpy ("%8.2f" % (1000 * p)); another SENS keeps the K1 and
    // K2 of the block (3.3 and 4.42) and leaves both rates 0.
    const Case cases[] = {
        {0, "  K1=         4.000      K2=         5.000    ", "    0.02", "    0.00"},
        {1, "  K1=         3.900      K2=         4.420    ", "    0.11", "    0.01"},
        {2, "  K1=         3.300      K2=         3.900    ", "    1.10", "    0.10"},
        {5, "  K1=         3.300      K2=         4.420    ", "    0.00", "    0.00"},
    };
    for (const Case& c : cases) {
        reset_blocks();
        ERRTEST.INFILE = "SERIE";
        ERRTEST.K1 = 3.3;
        ERRTEST.K2 = 4.42;
        ERRTEST.SENS = c.sens;
        ERRTEST.NE = 1000;
        TRERROR();
        const Lines r = report();
        ASSERT_EQ(r.size(), 20u) << c.sens;
        EXPECT_EQ(r[1], std::string("  1000") + c.header) << c.sens;
        EXPECT_EQ(r[8], std::string("    AENP = ") + c.aenp) << c.sens;
        EXPECT_EQ(r[15], std::string("    AENL = ") + c.aenl) << c.sens;
    }
}

TEST_F(ForecastErrorReport, ListsOfFourEntriesToARecord) {
    // Nine Likely errors: records of 4, 4 and 1 entries.
    for (int i = 1; i <= 9; ++i) store({i % 2 ? 5.0 : -6.0});
    TRERROR();
    const Lines r = report();
    ASSERT_EQ(r.size(), 22u);
    EXPECT_EQ(r[5], "            {   1,    5.00},{   2,   -6.00},{   3,    5.00},{   4,   -6.00},");
    EXPECT_EQ(r[6], "            {   5,    5.00},{   6,   -6.00},{   7,    5.00},{   8,   -6.00},");
    EXPECT_EQ(r[7], "            {   9,    5.00},");
    EXPECT_EQ(r[8], "");
}

TEST_F(ForecastErrorReport, OnlyTheStoredErrorsAreExamined) {
    // A count above the 5000 errors that the record holds would read past the
    // stored errors; the report covers the 5000 stored.
    ERRTEST.NE = 5003;
    ERRTEST.E(5000) = 9.0;
    TRERROR();
    const Lines r = report();
    ASSERT_EQ(r.size(), 20u);
    EXPECT_EQ(r[1], "  5000  K1=         3.900      K2=         4.420    ");
    EXPECT_EQ(r[5], "            {5000,    9.00},");
    EXPECT_EQ(r[8], "    AENP =     0.55");  // 5000 x 0.00011 (numpy)
}

TEST_F(ForecastErrorReport, AReportThatCannotBeOpenedIsSaidOnTheConsole) {
    std::filesystem::remove("OUTPUT");
    test_support::ListingCapture capture;
    store({5.0});
    TRERROR();
    const Lines console = capture.console();
    ASSERT_FALSE(console.empty());
    EXPECT_EQ(console.back(), "        ERROR OPENING OUTPUT FILE :  OUTPUT\\LIST.ZVR" + std::string(65, ' '));
    EXPECT_FALSE(common::units().is_open(22));
    // The thresholds are set all the same.
    EXPECT_EQ(ERRTEST.K1, 3.9);
}

}  // namespace
}  // namespace zevro
