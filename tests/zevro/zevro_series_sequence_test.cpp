// End to end: a series modelled after another in the same run (ITER 3) gets
// the same model as when it is alone. The first series runs the automatic
// procedure, whose searches count many evaluations; the second skips its
// missing observations with the Kalman filter, whose starting state is built
// only on a search's first evaluation.
//
// Series: the log airline passengers (R's AirPassengers); the second copy has
// observations 30, 31 and 100 missing. Reference for the second: R 4
// stats::arima on log(AirPassengers) with NA at 30, 31, 100, airline model,
// method "ML", kappa 1e9: MA1 -0.3896007, SMA1 -0.5609147 (the values of the
// skipping-path run test).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/run_program.hpp"
#include "tests/support/temp_folder.hpp"
#include "tests/zevro/engine/estimation_test_support.hpp"

namespace {

using estimation_test::field;
using estimation_test::find_record;
using test_support::lines_of;

std::string series(const std::string& title, const std::vector<int>& missing, const std::string& keys) {
    std::vector<double> y = estimation_test::kAirline;
    for (int t : missing) y[t - 1] = -99999;
    std::string s = title + "\n144 1949 1\n";
    for (int t = 0; t < 144; ++t) s += std::to_string(static_cast<int>(y[t])) + (t % 12 == 11 ? "\n" : " ");
    return s + " $INPUT " + keys + " $\n";
}

TEST(ZevroSeriesSequence, ASeriesAfterAnotherGetsTheModelItGetsAlone) {
    test_support::TempFolder dir;
    dir.create_zevro_folders();
    dir.write("SERIE", series("FIRST", {}, "ITER=3, RSA=4, NPRED=12") +
                           series("SECOND", {30, 31, 100},
                                  "LAM=0, INTERP=1, IFILT=3, IDENSC=0, P=0, D=1, Q=1, BP=0, BD=1, BQ=1, IMEAN=0, "
                                  "NPRED=12, INIC=0, IDIF=0, IATIP=0, TOL=1.0E-7"));
    const auto r = test_support::run_program(ZEVRO_EXE, {});
    ASSERT_EQ(r.status, 0) << r.output;
    const auto lst = lines_of(dir.read("OUTPUT/SECOND.ZVR"));
    // The search starts from its own first evaluation: the starting values
    // are listed, and the estimates are R's.
    EXPECT_GE(find_record(lst, "   INITIAL PARAMETER VALUES: "), 0);
    const int method = find_record(lst, " METHOD OF ESTIMATION: EXACT MAXIMUM LIKELIHOOD");
    ASSERT_GE(method, 0);
    const int ma1 = find_record(lst, " MA1  1", method);
    const int ma2 = find_record(lst, " MA2  1", method);
    ASSERT_GE(ma1, 0);
    ASSERT_GE(ma2, 0);
    EXPECT_NEAR(field(lst[ma1], 17, 27), -0.3896007, 2e-4);
    EXPECT_NEAR(field(lst[ma2], 17, 27), -0.5609147, 2e-4);
}

}  // namespace
