// The checks and corrections of the INPUT keys, their listing reports, the
// copies of the keys into the shared records, the fixed parameters and the
// combinations that end the run.
//
// Expected values are worked out by hand from each rule; the report records
// are the message texts with the new value in an I1, I3 or I4 field (Fortran
// edit descriptors: I3 of 3 is "  3", I4 of 1985 is "1985").
#include "tests/zevro/refusal_reason.hpp"
#include "zevro/control/key_checks.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "common/units.hpp"
#include "tests/support/listing_file.hpp"
#include "tests/support/temp_folder.hpp"
#include "zevro/blocks/model.hpp"
#include "zevro/blocks/reset_blocks.hpp"
#include "zevro/blocks/run_state.hpp"
#include "zevro/blocks/series.hpp"
#include "zevro/control/input_keys.hpp"
#include "zevro/control/presets.hpp"
#include "zevro/engine/differencing.hpp"
#include "zevro/files/series_fault.hpp"

namespace zevro {
namespace {

using Lines = std::vector<std::string>;
using test_support::lines_of;

// A series of 120 observations from 1990 with the default keys (as the
// INITVAL reset leaves a series), the listing on a file of a fresh folder.
class KeyChecks : public ::testing::Test {
protected:
    void SetUp() override { fresh_block(); }
    void TearDown() override { common::units().close_all(); }

    void fresh_block() {
        common::units().close_all();
        reset_blocks();
        MODELDIMS.NZ = 120;
        MODELDIMS.NZEFF = 120;
        SERIESID.NYEAR = 1990;
        INITVAL();
        int status = -1;
        NMLST(DRIVER.keys, MODELDIMS.NZ, 64, 0, status);
        ASSERT_EQ(status, 0);
        open_listing();
    }
    void open_listing() { test_support::open_listing_file(); }
    // The records written into the listing so far.
    Lines listing() { return test_support::read_listing_file(); }

    test_support::TempFolder dir;
    InputKeys& k = DRIVER.keys;
    ModelDims& md = MODELDIMS;
};

TEST_F(KeyChecks, SilentCorrectionsSetTheirFlags) {
    // Outlier detection with skipped observations, and missing observations
    // as regressors, both need ICONCE 1.
    md.ICONCE = 0;
    md.INTERP = 1;
    k.IATIP = 1;
    corrections_before_listing();
    EXPECT_EQ(md.ICONCE, 1);
    EXPECT_EQ(DRIVER.iconce_for_skipping, 1);
    EXPECT_EQ(DRIVER.iconce_for_regressors, 0);

    md.ICONCE = 0;
    k.IATIP = 0;
    corrections_before_listing();
    EXPECT_EQ(md.ICONCE, 0);
    EXPECT_EQ(DRIVER.iconce_for_skipping, 0);

    md.INTERP = 2;
    corrections_before_listing();
    EXPECT_EQ(md.ICONCE, 1);
    EXPECT_EQ(DRIVER.iconce_for_regressors, 1);

    // NPRED at least |NBACK|.
    struct Case { int nback, npred, npred_after, flag; };
    const Case cases[] = {{-3, 0, 3, 1}, {-3, 5, 5, 0}, {2, 1, 2, 1}, {0, 0, 0, 0}};
    for (const Case& c : cases) {
        SERIESBLK.NBACK = c.nback;
        SERIESBLK.NPRED = c.npred;
        corrections_before_listing();
        EXPECT_EQ(SERIESBLK.NPRED, c.npred_after) << "NBACK " << c.nback << " NPRED " << c.npred;
        EXPECT_EQ(DRIVER.npred_for_nback, c.flag) << "NBACK " << c.nback << " NPRED " << c.npred;
    }
}

TEST_F(KeyChecks, AutocorrelationsCappedByTheSeriesLength) {
    // M not below NZ - 8 becomes min(NZ - 8, 12).
    const int cases[][3] = {{36, 30, 12}, {36, 15, 7}, {10, 30, 10}, {22, 30, 12}, {21, 30, 21}, {5, 12, 4}};
    for (auto [m, nz, expected] : cases) {
        k.M = m;
        md.NZ = nz;
        corrections_before_listing();
        EXPECT_EQ(k.M, expected) << "M " << m << " NZ " << nz;
    }
}

TEST_F(KeyChecks, IconceReports) {
    report_iconce_changes();
    DRIVER.iconce_for_skipping = 1;
    DRIVER.iconce_for_regressors = 1;
    report_iconce_changes();
    EXPECT_EQ(listing(), (Lines{"", "  WITH SKIPPING APPROACH, IF OUTLIER", "  DETECTION IS TO BE PERFORMED, ICONCE",
                                "  SHOULD BE > 0: ICONCE CHANGED TO 1", "", "",
                                "  WITH INTERVENTION ANALYSIS APPROACH,",
                                "  ICONCE SHOULD BE > 0: ICONCE CHANGED TO 1", ""}));
}

// The checks after the title: each case starts from the defaults with the
// keys given, and compares the keys left and the listing records.
TEST_F(KeyChecks, ChecksAfterTheTitle) {
    struct Case {
        const char* what;
        int iatip, mq, itrad, ieast, idur, year;
        int iatip_after, itrad_after, ieast_after, itdtest, ieatest, idur_after, year_after;
        int itrad_checked, ieast_checked;
        Lines lines;
    };
    const Case cases[] = {
        {"defaults", 0, 12, 0, 0, 0, 1990, 0, 0, 0, 0, 0, 0, 1990, 0, 0, {}},
        {"IATIP 2", 2, 12, 0, 0, 0, 1990, 1, 0, 0, 0, 0, 0, 1990, 0, 0,
         {"", "IATIP CANNOT BE > 1", "IATIP CHANGED TO: 1"}},
        {"IATIP 5", 5, 12, 0, 0, 0, 1990, 1, 0, 0, 0, 0, 0, 1990, 0, 0,
         {"", "IATIP CANNOT BE > 1", "IATIP CHANGED TO: 1"}},
        // IEAST 2 is set to 0, so IDUR and the two-digit year are left alone.
        {"IEAST 2", 0, 12, 0, 2, 0, 85, 0, 0, 0, 0, 0, 0, 85, 0, 0,
         {"", "IEAST SHOULD BE 0, 1 OR -1 ", "IEAST CHANGED TO: 0"}},
        {"MQ 1 IEAST 1", 0, 1, 0, 1, 6, 1990, 0, 0, 0, 0, 0, 6, 1990, 0, 0,
         {"", "IEAST SHOULD BE 0 WITH MQ = 1 ", "IEAST CHANGED TO: 0"}},
        // No trading-day pretest remains for an annual series.
        {"MQ 1 ITRAD -1", 0, 1, -1, 0, 0, 1990, 0, 0, 0, 0, 0, 0, 1990, 0, 0,
         {"", "ITRAD SHOULD BE 0 WITH MQ = 1 ", "ITRAD CHANGED TO: 0"}},
        {"pretests", 0, 12, -6, -1, 6, 1990, 0, 6, 1, 6, 1, 6, 1990, -6, -1, {}},
        {"IEAST 1 IDUR 0 year 85", 0, 12, 0, 1, 0, 85, 0, 0, 1, 0, 0, 6, 1985, 0, 1,
         {"", "IF IEAST NOT = 0, IDUR SHOULD BE > 0", "IDUR CHANGED TO: 6", "",
          "IF IEAST NOT = 0, INIT.YEAR SHOULD BE > 1900", "INIT. YEAR CHANGED TO: 1985"}},
        {"year 99", 0, 12, 0, 1, 6, 99, 0, 0, 1, 0, 0, 6, 1999, 0, 1,
         {"", "IF IEAST NOT = 0, INIT.YEAR SHOULD BE > 1900", "INIT. YEAR CHANGED TO: 1999"}},
        {"IEAST -1 year 1850", 0, 12, 0, -1, 6, 1850, 0, 0, 0, 0, 0, 6, 1850, 0, -1,
         {"", "IF IEAST NOT = 0, INIT.YEAR SHOULD BE > 1900", "IEAST CHANGED TO: 0"}},
        {"year 100", 0, 12, 0, 1, 6, 100, 0, 0, 0, 0, 0, 6, 100, 0, 1,
         {"", "IF IEAST NOT = 0, INIT.YEAR SHOULD BE > 1900", "IEAST CHANGED TO: 0"}},
        {"year 1899", 0, 12, 0, 1, 6, 1899, 0, 0, 0, 0, 0, 6, 1899, 0, 1,
         {"", "IF IEAST NOT = 0, INIT.YEAR SHOULD BE > 1900", "IEAST CHANGED TO: 0"}},
        {"year 1900", 0, 12, 0, 1, 6, 1900, 0, 0, 1, 0, 0, 6, 1900, 0, 1, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fresh_block();
        k.IATIP = c.iatip;
        k.MQ = c.mq;
        md.ITRAD = c.itrad;
        md.IEAST = c.ieast;
        k.IDUR = c.idur;
        SERIESID.NYEAR = c.year;
        checks_after_title();
        EXPECT_EQ(k.IATIP, c.iatip_after);
        EXPECT_EQ(md.ITRAD, c.itrad_after);
        EXPECT_EQ(md.IEAST, c.ieast_after);
        EXPECT_EQ(md.ITDTEST, c.itdtest);
        EXPECT_EQ(md.IEATEST, c.ieatest);
        EXPECT_EQ(k.IDUR, c.idur_after);
        EXPECT_EQ(SERIESID.NYEAR, c.year_after);
        EXPECT_EQ(DRIVER.itrad_checked, c.itrad_checked);
        EXPECT_EQ(DRIVER.ieast_checked, c.ieast_checked);
        EXPECT_EQ(listing(), c.lines);
    }
}

TEST_F(KeyChecks, ChecksAfterTheTitleSetQmaxByFrequency) {
    k.MQ = 4;
    checks_after_title();
    EXPECT_EQ(PASSONKEYS.QMAX, 36);
}

TEST_F(KeyChecks, KeysCopiedIntoTheRecords) {
    k.D = 2;
    k.BD = 0;
    k.MQ = 4;
    k.P = 1;
    k.BP = 1;
    k.Q = 2;
    k.BQ = 0;
    k.LAM = -1;
    k.M = 20;
    k.PG = 0;
    copy_keys_into_records();
    EXPECT_EQ(DIFFSPEC.D, 2);
    EXPECT_EQ(DIFFSPEC.BD, 0);
    EXPECT_EQ(DIFFSPEC.MQ, 4);
    EXPECT_EQ(md.P, 1);
    EXPECT_EQ(md.BP, 1);
    EXPECT_EQ(md.Q, 2);
    EXPECT_EQ(md.BQ, 0);
    EXPECT_EQ(ESTSWITCH.LAM, -1);
    EXPECT_EQ(AUTOSET.M, 20);
    EXPECT_EQ(md.IGRAPH, 1);
    k.PG = 1;
    copy_keys_into_records();
    EXPECT_EQ(md.IGRAPH, 0);
    EXPECT_TRUE(listing().empty());
}

TEST_F(KeyChecks, InitDecidesIestimAndAnUnsetInic) {
    struct Case { int init, inic, iestim_after, inic_after; };
    const Case cases[] = {
        {0, 9999, 1, 0}, {1, 9999, 1, 1}, {2, 9999, 0, 1},
        {0, 3, 1, 3}, {2, 3, 0, 3},
        {3, 9999, -5, 9999},  // any other INIT leaves both
    };
    for (const Case& c : cases) {
        k.INIT = c.init;
        k.INIC = c.inic;
        md.IESTIM = -5;
        copy_keys_into_records();
        EXPECT_EQ(md.IESTIM, c.iestim_after) << "INIT " << c.init << " INIC " << c.inic;
        EXPECT_EQ(k.INIC, c.inic_after) << "INIT " << c.init << " INIC " << c.inic;
    }
}

TEST_F(KeyChecks, AnnualSeriesDropsTheSeasonalModel) {
    k.MQ = 1;
    k.BD = 1;
    k.BP = 1;
    k.BQ = 1;
    copy_keys_into_records();
    EXPECT_EQ(DIFFSPEC.BD, 0);
    EXPECT_EQ(md.BP, 0);
    EXPECT_EQ(md.BQ, 0);
    EXPECT_EQ(k.BD, 1);
    EXPECT_EQ(k.BP, 1);
    EXPECT_EQ(k.BQ, 1);
}

TEST_F(KeyChecks, StartingAndFixedValues) {
    // P 1, BP 1, Q 1, BQ 1: the vector is (PHI(1), BPHI(1), TH(1), BTH(1)).
    k.P = 1;
    k.BP = 1;
    k.PHI(1) = 0.3;
    k.PHI(2) = 0.9;  // beyond the order: not copied
    k.BPHI(1) = 0.2;
    k.TH(1) = -0.4;
    k.BTH(1) = -0.5;
    k.JPR(1) = 1;
    k.JQS(1) = 1;
    copy_keys_into_records();
    EXPECT_EQ(DRIVER.PHI0(1), 0.3);
    EXPECT_EQ(DRIVER.PHI0(2), 0.0);
    EXPECT_EQ(DRIVER.BPHI0(1), 0.2);
    EXPECT_EQ(DRIVER.TH0(1), -0.4);
    EXPECT_EQ(DRIVER.BTH0(1), -0.5);
    const double values[] = {0.3, 0.2, -0.4, -0.5};
    const int flags[] = {1, 0, 0, 1};
    for (int i = 1; i <= 4; ++i) {
        EXPECT_EQ(FIXEDPARS.XFIX(i), values[i - 1]) << i;
        EXPECT_EQ(FIXEDPARS.IFIX(i), flags[i - 1]) << i;
    }
    EXPECT_EQ(FIXEDPARS.NFIXED, 2);
    EXPECT_EQ(FIXEDPARS.NFIXREG, 1);
    EXPECT_EQ(FIXEDPARS.NFIXSEAS, 0);

    // Annual: the seasonal coefficients leave the vector (PHI(1), TH(1)).
    fresh_block();
    k.MQ = 1;
    k.P = 1;
    k.BP = 1;
    k.PHI(1) = 0.3;
    k.TH(1) = -0.4;
    k.JPS(1) = 1;
    k.JQR(1) = 1;
    copy_keys_into_records();
    EXPECT_EQ(FIXEDPARS.XFIX(1), 0.3);
    EXPECT_EQ(FIXEDPARS.XFIX(2), -0.4);
    EXPECT_EQ(FIXEDPARS.IFIX(1), 0);
    EXPECT_EQ(FIXEDPARS.IFIX(2), 1);
    EXPECT_EQ(FIXEDPARS.NFIXED, 1);
    EXPECT_EQ(FIXEDPARS.NFIXSEAS, 0);

    // The count of fixed parameters is a 16-bit sum: 30000 + 30000 wraps to
    // 60000 - 65536 = -5536; the regular AR count is a 32-bit sum.
    fresh_block();
    k.P = 2;
    k.PHI(1) = 0.5;
    k.JPR(1) = 30000;
    k.JPR(2) = 30000;
    copy_keys_into_records();
    EXPECT_EQ(FIXEDPARS.NFIXED, -5536);
    EXPECT_EQ(FIXEDPARS.NFIXREG, 60000);
}

// Equal AR and MA starting values would cancel: the last MA one becomes -0.2,
// after the fixed values were taken.
TEST_F(KeyChecks, CommonFactorsOfTheStartingValues) {
    k.P = 1;  // Q 1, BP 0, BQ 1 by default; all coefficients -0.1
    copy_keys_into_records();
    EXPECT_EQ(DRIVER.TH0(1), -0.2);
    EXPECT_EQ(FIXEDPARS.XFIX(2), -0.1);
    EXPECT_EQ(DRIVER.BTH0(1), -0.1);  // no seasonal AR

    fresh_block();
    k.BP = 1;  // seasonal (1, 1), equal; regular P 0 is not touched
    copy_keys_into_records();
    EXPECT_EQ(DRIVER.BTH0(1), -0.2);
    EXPECT_EQ(DRIVER.TH0(1), -0.1);

    fresh_block();
    k.P = 2;
    k.Q = 2;
    k.PHI(2) = 0.3;
    k.TH(2) = 0.3;
    copy_keys_into_records();
    EXPECT_EQ(DRIVER.TH0(1), -0.1);
    EXPECT_EQ(DRIVER.TH0(2), -0.2);

    fresh_block();
    k.P = 2;
    k.Q = 2;
    k.TH(2) = 0.4;
    copy_keys_into_records();
    EXPECT_EQ(DRIVER.TH0(2), 0.4);

    // An annual series has no seasonal part to separate.
    fresh_block();
    k.MQ = 1;
    k.BP = 1;
    copy_keys_into_records();
    EXPECT_EQ(DRIVER.BTH0(1), -0.1);
}

TEST_F(KeyChecks, SeriesTooLongForItsForecastsIsRefused) {
    md.NZ = 600;
    SERIESBLK.NPRED = 89;  // 689 rows: accepted
    copy_keys_into_records();

    SERIESID.STITLE = "IPI";
    SERIESBLK.NPRED = 90;
    std::string reason = refusal_reason([&] { copy_keys_into_records(); });
    EXPECT_EQ(reason, "SERIES LENGTH 600 PLUS NPRED 90 SHOULD NOT BE GREATER THAN 689");
    EXPECT_EQ(listing(), (Lines{"", "", " SERIES LENGTH PLUS NPRED SHOULD NOT BE GREATER THAN ", "689", "", "", ""}));
}

TEST_F(KeyChecks, AllParametersFixed) {
    ESTSWITCH.NPARM = 2;
    FIXEDPARS.NFIXED = 1;
    check_all_parameters_fixed();
    EXPECT_EQ(k.IMVX, 0);
    FIXEDPARS.NFIXED = 2;
    check_all_parameters_fixed();
    EXPECT_EQ(k.IMVX, 1);
}

TEST_F(KeyChecks, EstimationKeys) {
    struct Case {
        const char* what;
        int iestim, idif, inic, iconce, imean, iatip;
        bool go_on;
        int iestim_after, iconce_after, imean_after;
        double ubp;
        Lines lines;
    };
    const double ubp = 0.96;  // default
    const Case cases[] = {
        {"model as given", 1, 0, 1, 1, 1, 0, true, 1, 1, 1, ubp, {}},
        {"INIT 2, INIC 3", 0, 0, 3, 1, 1, 0, false, 0, 1, 1, ubp, {"", "IF INIT = 2, INIC SHOULD BE ONE"}},
        {"INIT 2, ICONCE 0", 0, 0, 1, 0, 1, 0, true, 0, 1, 1, ubp,
         {"", "IF INIT = 2, ICONCE SHOULD BE ONE", "ICONCE CHANGED TO 1"}},
        {"INIT 2 with identification", 0, 3, 3, 1, 0, 0, true, 1, 1, 0, ubp,
         {"", "WITH AUTOMATIC MODEL IDENTIFICATION", "IESTIM CANNOT BE ZERO. ", "IESTIM CHANGED TO: 1"}},
        {"IDIF 3 with a mean", 1, 3, 3, 1, 1, 0, true, 1, 1, 0, ubp,
         {"", "IF IDIF = 1, 3, 4, 5 AND IATIP ", "EQUAL 0, IMEAN SHOULD BE 0.", "IMEAN CHANGED TO 0"}},
        {"IDIF 3 with outlier detection", 1, 3, 3, 1, 1, 1, true, 1, 1, 1, ubp, {}},
        {"IDIF 2", 1, 2, 3, 1, 1, 0, true, 1, 1, 1, 1.0, {}},
        {"IDIF 3, INIC 0", 1, 3, 0, 1, 1, 1, false, 1, 1, 1, ubp,
         {"", "IF IDIF>0, INIC SHOULD BE GREATER THAN ONE"}},
        {"IDIF 0, INIC 3", 1, 0, 3, 1, 1, 0, false, 1, 1, 1, ubp,
         {"", "IF IDIF=0, INIC SHOULD NOT BE GREATER THAN ONE."}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fresh_block();
        md.IESTIM = c.iestim;
        k.IDIF = c.idif;
        k.INIC = c.inic;
        md.ICONCE = c.iconce;
        md.IMEAN = c.imean;
        k.IATIP = c.iatip;
        md.IREG = 3;
        // Keys that cannot be mended refuse the series.
        bool refused = false;
        try {
            checks_of_estimation_keys();
        } catch (const SeriesFault&) {
            refused = true;
        }
        EXPECT_EQ(!refused, c.go_on);
        EXPECT_EQ(md.IESTIM, c.iestim_after);
        EXPECT_EQ(md.ICONCE, c.iconce_after);
        EXPECT_EQ(md.IMEAN, c.imean_after);
        EXPECT_EQ(AUTOSET.UBP, c.ubp);
        EXPECT_EQ(listing(), c.lines);
    }
}

// The stages in the driver's order: IDIF 3 with INIC unset and INIT 0 gives
// INIC 0, and the series is refused with that reason.
TEST_F(KeyChecks, IdifWithoutIdentificationRefusesTheSeries) {
    md.IREG = 2;
    k.IDIF = 3;
    k.IATIP = 1;
    corrections_before_listing();
    checks_after_title();
    copy_keys_into_records();
    EXPECT_EQ(k.INIC, 0);
    try {
        checks_of_estimation_keys();
        ADD_FAILURE() << "the series is not refused";
    } catch (const SeriesFault& f) {
        EXPECT_EQ(f.reason, "IF IDIF>0, INIC SHOULD BE GREATER THAN ONE");
    }
    EXPECT_EQ(listing(), (Lines{"", "IF IDIF>0, INIC SHOULD BE GREATER THAN ONE"}));
    EXPECT_EQ(DRIVER.ireg_block, 2);
}

TEST_F(KeyChecks, DeferredReports) {
    // NBACK -3 with NPRED 0: NPRED 3, reported with the full listing only.
    SERIESBLK.NBACK = -3;
    corrections_before_listing();
    md.IOUT = 0;
    report_deferred();
    EXPECT_TRUE(listing().empty());

    open_listing();
    md.IOUT = 1;
    report_deferred();
    EXPECT_EQ(listing(), (Lines{"", "WITH NBACK<>0, NPRED SHOULD BE >0", "NPRED CHANGED TO:   3"}));

    // With NERFA the horizon was raised again in between: the report shows
    // NPRED as it stands, then the NERFA presets.
    fresh_block();
    md.IOUT = 1;
    SERIESBLK.NBACK = -3;
    SERIESID.NERFA = 1;
    k.INIC = 4;
    corrections_before_listing();
    presets_for_nerfa();
    report_nerfa_and_rsa();
    report_deferred();
    EXPECT_EQ(listing(), (Lines{"", "  SINCE LONGER FORECAST FUNCTION IS REQUIRED", "  BY NERFA, NPRED CHANGED TO (24)",
                                "", "  SINCE NERFA <> 0, NBACK SET TO ZERO",
                                "", "WITH NBACK<>0, NPRED SHOULD BE >0", "NPRED CHANGED TO:  24",
                                "", "", "      NERFA CANNOT BE RUN WITH INIC=4", "           INIC CHANGED TO 3", "", ""}));
}

// The refusals of values without room for the computation, at their bounds:
// series values of magnitude 1e-70 .. 1e70 (or 0, or missing), ARMA
// coefficients within the model's orders of magnitude at most 1000, given
// regression coefficients (IREG negative) at most 1e70, and a trading-day
// interval of at least a year and at least one observation per regressor
// within the 120 observations. The neighbours of the bounds are the next
// doubles (std::nextafter); the texts print them with the digits that tell
// them from the bound (Python's '%.*G' with the smallest such precision).
TEST_F(KeyChecks, ValuesWithoutRoomForTheComputationAreRefused) {
    const double inf = std::numeric_limits<double>::infinity();
    struct Case {
        const char* what;
        std::function<void(InputKeys&, ModelDims&)> set;
        const char* reason;  // empty: accepted
    };
    auto obs = [](double v) { return [v](InputKeys&, ModelDims&) { SERIESBLK.XLEV(5) = v; }; };
    const Case cases[] = {
        {"1e70", obs(1e70), ""},
        {"above 1e70", obs(std::nextafter(1e70, inf)),
         "OBSERVATION 5 = 1.0000000000000002E+70 OUTSIDE THE ALLOWED MAGNITUDES 1E-70 TO 1E+70 (OR 0)"},
        {"-1e71", obs(-1e71), "OBSERVATION 5 = -1E+71 OUTSIDE THE ALLOWED MAGNITUDES 1E-70 TO 1E+70 (OR 0)"},
        {"-1e-70", obs(-1e-70), ""},
        {"below 1e-70", obs(std::nextafter(1e-70, 0.0)),
         "OBSERVATION 5 = 9.999999999999998E-71 OUTSIDE THE ALLOWED MAGNITUDES 1E-70 TO 1E+70 (OR 0)"},
        {"zero", obs(0.0), ""},
        {"missing", obs(-99999.0), ""},
        {"TH 1000", [](InputKeys& k, ModelDims&) { k.Q = 1; k.TH(1) = -1000; }, ""},
        {"TH 1000.5", [](InputKeys& k, ModelDims&) { k.Q = 1; k.TH(1) = 1000.5; },
         "TH(1) = 1000.5 OUTSIDE THE ALLOWED RANGE -1000 TO 1000"},
        {"TH beyond Q", [](InputKeys& k, ModelDims&) { k.Q = 1; k.TH(2) = 1e10; }, ""},
        {"BPHI(2)", [](InputKeys& k, ModelDims&) { k.BP = 2; k.BPHI(2) = -2000; },
         "BPHI(2) = -2000 OUTSIDE THE ALLOWED RANGE -1000 TO 1000"},
        {"RG unused", [](InputKeys& k, ModelDims&) { k.RG(1) = 1e200; }, ""},
        {"RG fixed", [](InputKeys& k, ModelDims& md) { md.IREG = -1; k.RG(1) = 1e200; },
         "RG(1) = 1E+200 OUTSIDE THE ALLOWED RANGE -1E+70 TO 1E+70"},
    };
    for (const Case& c : cases) {
        fresh_block();
        SERIESID.NPER = 1;
        for (int t = 1; t <= 120; ++t) SERIESBLK.XLEV(t) = 100.0 + t;
        c.set(k, md);
        std::string reason = refusal_reason([&] { check_key_ranges(); });
        EXPECT_EQ(reason, c.reason) << c.what;
    }
}

// The trading-day interval is judged after the short-series rules: an
// interval is refused only when it holds fewer observations present than
// trading-day regressors; the reason gives its effective first and last
// observations (the counts below are counted by hand over 120 values).
TEST_F(KeyChecks, TradingDayIntervalNeedsAsManyObservationsAsRegressors) {
    struct Case {
        const char* what;
        std::function<void(InputKeys&, ModelDims&)> set;
        const char* reason;  // empty: accepted
    };
    const Case cases[] = {
        {"7 values for 7 regressors", [](InputKeys& k, ModelDims& md) { md.ITRAD = 7; k.INTD1 = 114; }, ""},
        {"6 values for 7 regressors", [](InputKeys& k, ModelDims& md) { md.ITRAD = 7; k.INTD1 = 115; },
         "THE TRADING-DAY INTERVAL (INTD1, INTD2) FROM OBSERVATION 115 TO 120 LEAVES 6 OBSERVATIONS PRESENT FOR THE 7 "
         "TRADING-DAY REGRESSORS: AT LEAST 7 ARE NEEDED"},
        {"past the series", [](InputKeys& k, ModelDims& md) { md.ITRAD = 1; k.INTD1 = 110; k.INTD2 = 200; }, ""},
        {"after the series", [](InputKeys& k, ModelDims& md) { md.ITRAD = 1; k.INTD1 = 130; k.INTD2 = 200; },
         "THE TRADING-DAY INTERVAL (INTD1, INTD2) FROM OBSERVATION 130 TO 120 LEAVES 0 OBSERVATIONS PRESENT FOR THE 1 "
         "TRADING-DAY REGRESSORS: AT LEAST 1 ARE NEEDED"},
        {"no trading days (a short series has them set to 0)", [](InputKeys& k, ModelDims&) { k.INTD1 = 130; }, ""},
        {"missing values in the interval",
         [](InputKeys& k, ModelDims& md) {
             md.ITRAD = 7;
             k.INTD1 = 111;  // 10 observations, 4 of them missing
             for (int t : {112, 114, 116, 118}) SERIESBLK.XLEV(t) = -99999.0;
         },
         "THE TRADING-DAY INTERVAL (INTD1, INTD2) FROM OBSERVATION 111 TO 120 LEAVES 6 OBSERVATIONS PRESENT FOR THE 7 "
         "TRADING-DAY REGRESSORS: AT LEAST 7 ARE NEEDED"},
        {"pretest", [](InputKeys& k, ModelDims& md) { md.ITRAD = -7; k.INTD2 = 6; },
         "THE TRADING-DAY INTERVAL (INTD1, INTD2) FROM OBSERVATION 1 TO 6 LEAVES 6 OBSERVATIONS PRESENT FOR THE 7 "
         "TRADING-DAY REGRESSORS: AT LEAST 7 ARE NEEDED"},
    };
    for (const Case& c : cases) {
        fresh_block();
        for (int t = 1; t <= 120; ++t) SERIESBLK.XLEV(t) = 100.0 + t;
        md.NZ = 120;
        c.set(k, md);
        std::string reason = refusal_reason([&] { check_trading_day_interval(); });
        EXPECT_EQ(reason, c.reason) << c.what;
    }
}

}  // namespace
}  // namespace zevro
