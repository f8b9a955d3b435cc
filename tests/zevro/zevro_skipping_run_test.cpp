// End-to-end run of a series whose missing observations the Kalman filter
// skips (INTERP 1): estimation, residual statistics, forecasts and the
// interpolated values in the listing, and the completed series.
//
// Series: the log airline passengers 1949-1960 with observations 30, 31 and
// 100 given as -99999; airline model (0,1,1)(0,1,1)12, exact maximum
// likelihood by the Kalman filter (IFILT 3), variance over the residuals in
// use (IDENSC 0). References from R 4:
//   - stats::arima(log(AirPassengers) with NA at 30, 31, 100, method "ML",
//     kappa 1e9): MA1 -0.3896007, SMA1 -0.5609147, 128 residuals;
//   - acf(residuals t = 14 .. 144 without NA, demean = FALSE): the Ljung-Box
//     Q of order 24, n (n + 2) sum r(k)^2 / (n - k), is 21.7057 (22 degrees
//     of freedom);
//   - KalmanSmooth on a fresh makeARIMA(numeric(0), theta, Delta, kappa =
//     1e9) with those coefficients: 5.2368518, 5.3206571, 5.8532336, standard
//     errors sqrt(sigma2 Z'PZ) 0.0286072, 0.0286072, 0.0270375; in levels
//     exp(value) 188.08, 204.52, 348.36.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "tests/support/run_program.hpp"
#include "tests/support/temp_folder.hpp"
#include "tests/zevro/engine/estimation_test_support.hpp"

namespace {

using estimation_test::field;
using estimation_test::find_record;
using test_support::lines_of;

class ZevroSkippingRun : public ::testing::Test {
protected:
    ZevroSkippingRun() {
        dir.create_zevro_folders();
    }
    test_support::TempFolder dir;
};

TEST_F(ZevroSkippingRun, AirlineWithMissingObservationsIsInterpolated) {
    std::vector<double> y = estimation_test::kAirline;
    for (int t : {30, 31, 100}) y[t - 1] = -99999;
    std::string input = "AIRLINE MISSING\n144 1949 1\n";
    for (int t = 0; t < 144; ++t) input += std::to_string(static_cast<int>(y[t])) + (t % 12 == 11 ? "\n" : " ");
    input += " $INPUT LAM=0, INTERP=1, IFILT=3, IDENSC=0, P=0, D=1, Q=1, BP=0, BD=1, BQ=1, IMEAN=0, NPRED=12,"
             " INIC=0, IDIF=0, IATIP=0, TOL=1.0E-7 $\n";
    dir.write("SERIE", input);
    const auto r = test_support::run_program(ZEVRO_EXE, {});
    ASSERT_EQ(r.status, 0) << r.output;
    const auto lst = lines_of(dir.read("OUTPUT/AIRLINE.ZVR"));

    // The estimation: with TOL 1e-7 the search stops within 2e-4 of R's optimum
    // (the default tolerance stops it about 2e-3 away on this flat surface).
    const int method = find_record(lst, " METHOD OF ESTIMATION: EXACT MAXIMUM LIKELIHOOD");
    ASSERT_GE(method, 0);
    const int ma1 = find_record(lst, " MA1  1", method);
    const int ma2 = find_record(lst, " MA2  1", method);
    ASSERT_GE(ma1, 0);
    ASSERT_GE(ma2, 0);
    EXPECT_NEAR(field(lst[ma1], 17, 27), -0.3896007, 2e-4);
    EXPECT_NEAR(field(lst[ma2], 17, 27), -0.5609147, 2e-4);

    // The residual statistics and their Ljung-Box test.
    const int stats = find_record(lst, " TEST-STATISTICS ON RESIDUALS", ma2);
    ASSERT_GE(stats, 0);
    EXPECT_GE(find_record(lst, " AUTOCORRELATIONS", stats), 0);
    const int lb = find_record(lst, "  LJUNG-BOX Q VALUE OF ORDER 24 IS", stats);
    ASSERT_GE(lb, 0);
    EXPECT_NEAR(field(lst[lb], 35, 43), 21.7057, 0.01);
    EXPECT_NE(lst[lb].find("CHI-SQUARED(22)"), std::string::npos);

    // The forecasts, then the interpolated values.
    const int fc = find_record(lst, " FORECASTS: ", lb);
    ASSERT_GE(fc, 0);
    const int head = find_record(lst, "INTERPOLATED VALUES ", fc);
    ASSERT_GE(head, 0);
    struct Ref {
        int t;
        double value, se, level;
    };
    const Ref refs[] = {{30, 5.2368518, 0.0286072, 188.08}, {31, 5.3206571, 0.0286072, 204.52},
                        {100, 5.8532336, 0.0270375, 348.36}};
    for (int k = 0; k < 3; ++k) {
        const Ref& ref = refs[k];
        SCOPED_TRACE(ref.t);
        const std::string& row = lst[head + 4 + k];
        ASSERT_GE(row.size(), 58u);
        EXPECT_EQ(std::stoi(row.substr(1, 3)), ref.t);
        EXPECT_NEAR(field(row, 10, 24), ref.value, 6e-4);  // G15.4: four digits
        EXPECT_NEAR(field(row, 27, 41), ref.se, 2e-5);
        EXPECT_NEAR(field(row, 44, 58), ref.level, 0.06);
    }

    // The completed series in levels (the working series, exp when LAM 0):
    // June and July 1951 and April 1957.
    const int table = find_record(lst, " INTERPOLATED SERIES", head);
    ASSERT_GE(table, 0);
    const int y1951 = find_record(lst, " 1951 ", table);
    const int y1957 = find_record(lst, " 1957 ", table);
    ASSERT_GE(y1951, 0);
    ASSERT_GE(y1957, 0);
    // Period k in columns 12 + 10 (k - 1) .. 21 + 10 (k - 1).
    EXPECT_NEAR(field(lst[y1951], 62, 71), 188.08, 0.2);
    EXPECT_NEAR(field(lst[y1951], 72, 81), 204.52, 0.2);
    EXPECT_NEAR(field(lst[y1957], 42, 51), 348.36, 0.2);
}

}  // namespace
