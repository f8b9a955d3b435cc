// End-to-end: the error analysis of the airline model
// (1 - B)(1 - B^12) x = (1 - 0.4B)(1 - 0.6B^12) a run without a series
// (sigma 1). Expected values: the published reference figures of that model
// (final-error variances by integration of the error spectra, revision and
// concurrent variances from the innovation weights, confirmed by a
// steady-state Kalman filter), as every printed digit of the tables.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "tests/nerfa/support/nerfa_run.hpp"

namespace {

using Lines = std::vector<std::string>;
using test_support::TempFolder;

std::string model_only(const std::string& keys) {
    std::string s = "AIRLINE MODEL\n  48  1990   1\n";
    for (int i = 0; i < 48; ++i) s += " 100.0\n";
    return s + " $INPUT NOSERIE=1,TH(1)=-0.4,BTH(1)=-0.6,INIT=2" + keys + " $\n";
}

Lines run(const std::string& keys) {
    TempFolder dir;
    nerfa_test::create_nerfa_folders(dir);
    dir.write("serie", model_only(keys));
    const auto r = nerfa_test::run_nerfa({});
    EXPECT_EQ(r.status, 0) << r.output;
    return nerfa_test::file_lines(dir, "OUTPUT/NOSERIE.NRF");
}

long index_of(const Lines& lines, const std::string& text, long from = 0) {
    const auto it = std::find(lines.begin() + from, lines.end(), text);
    return it == lines.end() ? -1 : it - lines.begin();
}

TEST(NerfaErrorAnalysisRun, AirlineModelWithoutSeries) {
    const Lines a = run("");
    const long third = index_of(a, " THIRD PART:");
    ASSERT_GT(third, 0);
    EXPECT_EQ(a[static_cast<std::size_t>(third - 1)], "");
    EXPECT_EQ(a[static_cast<std::size_t>(third + 1)], " ERROR ANALYSIS");
    // Tables 2 and 3: final error and revision, lags 1, 2 and 12, and the variances.
    const long lag1 = index_of(a, "       1                 0.736             0.269                    0.613           0.381",
                               third);
    ASSERT_GT(lag1, third);
    EXPECT_EQ(a[static_cast<std::size_t>(lag1 + 1)],
              "       2                 0.330             0.079                    0.369           0.191");
    EXPECT_EQ(a[static_cast<std::size_t>(lag1 + 11)],
              "      12                 0.131             0.716                    0.137           0.612");
    EXPECT_EQ(a[static_cast<std::size_t>(lag1 + 13)],
              " VAR.(*)                 0.119             0.100                    0.150           0.103");
    // Table 4: the total concurrent error, GT(1), GA(1) and the variances; the footnote.
    const long t4 = index_of(a, "      TOTAL ESTIMATION ERROR (CONCURRENT ESTIMATOR)", lag1);
    ASSERT_GT(t4, lag1);
    EXPECT_EQ(a[static_cast<std::size_t>(t4 + 5)], "           1              0.667           0.326");
    EXPECT_EQ(a[static_cast<std::size_t>(t4 + 18)], "       VAR.(*)            0.269           0.204");
    EXPECT_EQ(a[static_cast<std::size_t>(t4 + 21)], "  (*) IN UNITS OF VAR(A)");
    // Revision variances after 0 .. 60 periods and their reductions.
    const long rv = index_of(a, " VARIANCE OF THE REVISION ERROR (*)", t4);
    ASSERT_GT(rv, t4);
    const char* rows[] = {"      0                  0.1500            0.1034    ",
                          "     12                  0.9424E-02        0.3880E-01",
                          "     24                  0.3393E-02        0.1397E-01",
                          "     36                  0.1221E-02        0.5029E-02",
                          "     48                  0.4397E-03        0.1810E-02",
                          "     60                  0.1583E-03        0.6517E-03"};
    for (int p = 0; p < 6; ++p) EXPECT_EQ(a[static_cast<std::size_t>(rv + 7 + p)], rows[p]) << p;
    const char* reductions[] = {"   AFTER 1 YEAR         74.93             38.74    ",
                                "   AFTER 2 YEAR         84.96             63.24    ",
                                "   AFTER 3 YEAR         90.98             77.95    ",
                                "   AFTER 4 YEAR         94.59             86.77    ",
                                "   AFTER 5 YEAR         96.75             92.06    "};
    long at = rv;
    for (const char* r : reductions) {
        at = index_of(a, r, at);
        EXPECT_GT(at, rv) << r;
        if (at < 0) at = rv;
    }
    // The seasonal revision one year ahead: U(0), U(12) and D.
    const long us = index_of(a, " PERIODS AHEAD          VARIANCE (*)", rv);
    ASSERT_GT(us, rv);
    EXPECT_EQ(a[static_cast<std::size_t>(us + 2)], "         0                0.1034    ");
    EXPECT_EQ(a[static_cast<std::size_t>(us + 14)], "        12                0.2102    ");
    EXPECT_GT(index_of(a, " AVERAGE PERCENTAGE REDUCTION IN RMSE FROM  CONCURRENT ADJUSTMENT  21.49    ", us), us);
    // Nothing after the revisions for a model without a series.
    for (const std::string& l : a) {
        EXPECT_EQ(l.find("RECENT ESTIMATES"), std::string::npos);
        EXPECT_EQ(l.find("SAMPLE MEANS"), std::string::npos);
    }
}

TEST(NerfaErrorAnalysisRun, ReducedListingHasTheCompactVarianceTable) {
    const Lines a = run(",OUT=1");
    EXPECT_EQ(index_of(a, " THIRD PART:"), -1);
    const long t1 = index_of(a, "                              ESTIMATION ERROR VARIANCE");
    ASSERT_GT(t1, 0);
    EXPECT_EQ(a[static_cast<std::size_t>(t1 + 5)], "  FINAL ESTIMATION                0.119           0.100");
    EXPECT_EQ(a[static_cast<std::size_t>(t1 + 8)], "  REVISION IN CON-                0.150           0.103");
    EXPECT_EQ(a[static_cast<std::size_t>(t1 + 11)], "  TOTAL ESTIMATION                0.269           0.204");
    EXPECT_EQ(index_of(a, " VARIANCE OF THE REVISION ERROR (*)"), -1);
}

}  // namespace
