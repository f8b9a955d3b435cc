/*
 * Adapts the model of one series to its length and its missing observations, and builds its
 * regression columns. The functions hand results on through shared blocks (MODELDIMS, DIFFSPEC,
 * DRIVER, MISSREG), so they have to run in the order in which they stand here: the short-series
 * rules settle NDEG, the scan splits the gaps at NDEG and counts them, the rules of treatment may
 * change INTERP on that count, the treatment acts on INTERP, and set_up_model adds the other
 * columns. REGMAT carries the series in column 1, then the mean and the regressors.
 */
#include "zevro/control/series_preparation.hpp"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "common/free_write.hpp"
#include "common/record.hpp"
#include "common/units.hpp"
#include "zevro/blocks/outliers.hpp"
#include "zevro/blocks/run_state.hpp"
#include "zevro/blocks/series.hpp"
#include "zevro/control/key_checks.hpp"
#include "zevro/control/reg_blocks.hpp"
#include "zevro/engine/differencing.hpp"
#include "zevro/engine/mean_regressor.hpp"
#include "zevro/files/file_units.hpp"
#include "zevro/files/run_stop.hpp"
#include "zevro/files/series_fault.hpp"
#include "zevro/modelling/easter.hpp"
#include "zevro/modelling/model_orders.hpp"
#include "zevro/modelling/model_statistics.hpp"
#include "zevro/modelling/series_table.hpp"
#include "zevro/modelling/trading_day.hpp"
#include "zevro/modelling/working_logs.hpp"

namespace zevro {

namespace {

// Gaps are found by exact comparison with this code, so a value must already be exactly -99999.0;
// normalise_missing does that for anything within 1e-7 of it.
constexpr double kMissing = -99999.0;
constexpr int kMaxRegressors = 31;

void put(std::string_view text) { common::units().write_line(unit::listing, text); }

// What the model of the series needs: states, parameters and regressors.
int observations_needed() {
    // The first term is the longer of the MA reach and of differencing plus AR. NZ must exceed the
    // result: a need of 15 takes at least 16 observations.
    const ModelDims& md = MODELDIMS;
    return std::max(md.NMADEG, DIFFSPEC.NDEG + md.NARDEG) + ESTSWITCH.NPARM + md.IMEAN + md.ITRAD + md.IEAST +
           md.IREG;
}

// Clears the checked copies in DRIVER too: rules_of_missing_treatment looks for negative ones and
// would otherwise change INTERP for a test that is no longer made.
void drop_calendar_effects() {
    ModelDims& md = MODELDIMS;
    md.ITRAD = md.IEAST = md.ITDTEST = md.IEATEST = 0;
    DRIVER.itrad_checked = DRIVER.ieast_checked = 0;
}

// One pass of the simplification of a model that is too large for the series.
void simplify_once() {
    // Orders, degrees and NPARM are stored separately, so each branch must update them together,
    // or observations_needed would judge the old model.
    ModelDims& md = MODELDIMS;
    InputKeys& k = DRIVER.keys;
    DiffSpec& ds = DIFFSPEC;

    // NERFA has no part in observations_needed, so clearing it cannot end the loop; the same pass
    // goes on to reduce the model as well.
    if (SERIESID.NERFA > 0) {
        if (DRIVER.npred_raised_for_nerfa == 1) SERIESBLK.NPRED = SERIESID.NPRED0;
        SERIESID.NERFA = 0;
        put("");
        put(" THIS IS A SHORT SERIES. THE NERFA ");
        put(" PARAMETER HAS BEEN SET TO 0");
    }
    if (ds.MQ > 1) {
        // Of the seasonal part only BP and BQ go here. BD and MQ stay, so NDEG is still D + BD *
        // MQ, and the next pass, if needed, halves the period.
        if (md.BP + md.BQ > 0) {
            drop_calendar_effects();
            md.IREG = 0;
            md.BP = md.BQ = 0;
            k.IDIF = 0;
            k.INIC = 0;
            md.NMADEG = md.Q;
            md.NQBQ = md.Q;
            md.NARDEG = md.P;
            md.NPBP = md.P;
            ESTSWITCH.NPARM = md.P + md.Q;
            k.VA = 2.5;
            put("");
            put(" THIS IS A SHORT SERIES. THE FOLLOWING ");
            put(" PARAMETERS HAVE BEEN SET TO 0:");
            put(" ITRAD IEAST IREG IPS IQS IDIF INIC ");
            put(" IN ADDITION VA HAS BEEN SET TO 2.5 ");
            return;
        }
        // The seasonal period is halved.
        const int f = std::max(ds.MQ / 2, 1);
        // Integer halving takes 12 to 6, 3 and 1. With D = BD = 1, NDEG falls from 13 to 7, 4 and,
        // as BD is cleared at period 1, to 1.
        if (f > 1) {
            ds.NDEG = ds.D + ds.BD * f;
            md.NARDEG = md.P + md.BP * f;
            md.NMADEG = md.Q + md.BQ * f;
        } else {
            ds.NDEG = ds.D;
            ds.BD = 0;
            md.BP = md.BQ = 0;
            md.NARDEG = md.P;
            md.NMADEG = md.Q;
        }
        md.NPBP = md.P + md.BP;
        md.NQBQ = md.Q + md.BQ;
        ESTSWITCH.NPARM = md.NPBP + md.NQBQ;
        ds.MQ = f;
        put("");
        put(" THIS IS A SHORT SERIES. THE SERIES ");
        put(" FREQUENCY HAS BEEN CHANGED TO " + common::fmt_I(2, f));
        drop_calendar_effects();
        if (std::fabs(k.VA - 2.5) > 0.001) {
            k.VA = 2.5;
            put(" IN ADDITION VA HAS BEEN SET TO 2.5 ");
        }
        return;
    }
    // A non-seasonal model loses its AR part, then its regressors, then its mean.
    auto changed = [](const char* what) {
        put("");
        put(std::string(" THIS IS A SHORT SERIES. THE ") + what + " ");
        put(" PARAMETER HAS BEEN CHANGED TO " + common::fmt_I(2, 0));
    };
    if (md.P > 0) {
        ESTSWITCH.NPARM -= md.P;
        md.NPBP -= md.P;
        md.P = 0;
        md.NARDEG = 0;
        changed("IPR");
    } else if (md.IREG > 0) {
        md.IREG = 0;
        changed("IREG");
    } else if (md.IMEAN > 0) {
        md.IMEAN = 0;
        changed("IMEAN");
    } else {
        put("");
        put(" TOO FEW OBSERVATIONS FOR ZEVRO: ");
        put(" CHECK INPUT FILE.");
        // Q and D are not reduced, so nothing is left to try. This call must not come back: the
        // loop in short_series_rules would repeat the same pass for ever.
        refuse_series("TOO FEW OBSERVATIONS FOR ZEVRO: " + std::to_string(md.NZ) + " OBSERVATIONS");
    }
}

}  // namespace

// NDEG is set first because observations_needed reads it. For MQ 12, D = BD = Q = BQ = 1, no mean
// or regressors and NZ = 10, the need is 13 + 2 = 15; without BQ it is 13 + 1 = 14; with MQ halved
// to 6 it is 7 + 1 = 8, and the loop ends.
void short_series_rules() {
    ModelDims& md = MODELDIMS;
    DiffSpec& ds = DIFFSPEC;
    ds.NDEG = ds.D + ds.BD * ds.MQ;
    set_orders(md.P, md.BP, md.Q, md.BQ);
    while (md.NZ <= observations_needed()) simplify_once();
}

// Gaps among the first NDEG observations are counted apart: with NDEG 13 a gap at 5 goes to NINIT
// and IMISSMAP, one at 20 to NSKIP and IMISSOBS. Both numberings start at 1 and follow time.
void scan_missing_observations() {
    ModelDims& md = MODELDIMS;
    MissReg& mr = MISSREG;
    SeriesBlk& sb = SERIESBLK;
    const int dd = DIFFSPEC.NDEG;
    const bool report = OUTLIERS.ICUMUL == 0 && md.IOUT == 1 && md.INTERP >= 0;

    md.NSKIP = 0;
    md.NINIT = 0;
    for (int t = 1; t <= md.NZ; ++t) {
        REGMAT(t, 1) = sb.XLEV(t);
        sb.XWORK(t) = sb.XLEV(t);
        if (sb.XLEV(t) == kMissing) {
            if (t <= dd) {
                ++md.NINIT;
                // An initial gap counts as one more parameter until treat_missing_observations
                // turns it into a regressor, which takes the count off again.
                ++ESTSWITCH.NPARM;
                mr.IMISSMAP(t) = md.NINIT;
                mr.IMISSOBS(t) = 0;
                if (report) {
                    put("");
                    put("INITIAL MISSING OBSERVATION NUMBER " + common::fmt_I(3, t));
                }
            } else {
                ++md.NSKIP;
                mr.IMISSOBS(t) = md.NSKIP;
                if (report) {
                    put("");
                    put("MISSING OBSERVATION NUMBER " + common::fmt_I(3, t));
                }
            }
        } else {
            mr.IMISSOBS(t) = 0;
            if (t <= dd) mr.IMISSMAP(t) = 0;
        }
    }
    DRIVER.nmiss = md.NSKIP + md.NINIT;

    // A negative IREG fixes that many regression coefficients, given in RG:
    // those of the mean, of the missing-observation regressors, of trading day
    // and Easter, and of the user variables. IREG becomes the user variables.
    if (md.IREG < 0) {
        AUTOSET.NRGFIX = -md.IREG;
        if (DRIVER.nmiss > 0 && md.INTERP == 2) {
            // IREG = -5 with a mean, two gaps and one trading-day column leaves 5 - 1 - 2 - 1 = 1
            // user variable.
            md.IREG = -md.IREG - md.IMEAN - DRIVER.nmiss - md.ITRAD - md.IEAST;
        } else if (DRIVER.nmiss > 0) {
            if (md.IOUT == 0 || md.IOUT == 1) put(common::list_directed({"WITH IREG < 0 INTERP SHOULD BE 1 "}));
            // The user variables the fixed values would have covered have
            // their REG blocks after the series: they are read past.
            DRIVER.reg_announced = std::max(-md.IREG - md.IMEAN - md.ITRAD - md.IEAST, 0);
            refuse_series("WITH IREG < 0 INTERP SHOULD BE 1");
        } else {
            md.IREG = -md.IREG - md.IMEAN - md.ITRAD - md.IEAST;
        }
        // The fixed values must cover the mean, missing-observation, trading-
        // day and Easter columns before any user variable.
        if (md.IREG < 0) {
            // IREG is negative here, so subtracting it adds the shortfall: two fixed values
            // against a mean and two gaps give IREG = -1 and covered = 2 + 1 = 3.
            const int covered = AUTOSET.NRGFIX - md.IREG;
            refuse_series("IREG = " + std::to_string(-AUTOSET.NRGFIX) + " FIXES " + std::to_string(AUTOSET.NRGFIX) +
                          " REGRESSION COEFFICIENTS, FEWER THAN THE " + std::to_string(covered) +
                          " COLUMNS OF MEAN, MISSING OBSERVATIONS, TRADING DAY AND EASTER");
        }
        for (int i = 1; i <= AUTOSET.NRGFIX; ++i) AUTOSET.RGFIX(i) = DRIVER.keys.RG(i);
        // The user variables whose REG blocks follow the series: a series
        // dropped later must still pass over them.
        DRIVER.reg_announced = std::max(md.IREG, 0);
    } else {
        AUTOSET.NRGFIX = 0;
    }

    put("");
    put(" ORIGINAL SERIES ");
    if (md.IOUT == 1) {
        put("");
        put(" NUMBER OF OBSERVATIONS: " + common::fmt_I(3, md.NZ));
        put("");
        TABLA(sb.XLEV, 3, SERIESID.NYEAR, SERIESID.NPER, 0);
    }
}

// Without gaps nothing here changes. The rules that force INTERP to 2 each ask for INTERP <= 1, so
// only the first that applies reports its change.
void rules_of_missing_treatment() {
    ModelDims& md = MODELDIMS;
    InputKeys& k = DRIVER.keys;
    const int nmiss = DRIVER.nmiss;

    auto forced = [](const char* first) {
        put("");
        put(std::string("  ") + first);
        put("  MISSING OBSERV. TREATED AS ADDITIVE");
        put("  OUTLIERS : INTERP CHANGED TO 2");
        put("");
    };
    if (nmiss > 0 && md.INTERP <= 1 && (k.INIC > 1 || k.IDIF > 0)) {
        forced("WITH AUTOMATIC MODEL IDENTIFICATION");
        md.INTERP = 2;
    }
    if (nmiss > 0 && md.INTERP <= 1 && PASSONKEYS.RSA == 1) {
        forced("WITH ROUTINE SEASONAL ADJUSTMENT");
        md.INTERP = 2;
    }

    if (nmiss > 0 && md.INTERP <= 1) {
        auto no_test = [](const char* what) {
            put("");
            put("WITH SKIPPING APPROACH, NO TEST FOR");
            put(what);
            put("INTERP CHANGED TO 2");
        };
        if (ESTSWITCH.LAM < 0) {
            no_test("LOGARITHMIC TRANFORMATION IS ALLOWED.");
            md.INTERP = 2;
        }
        if (DRIVER.ieast_checked < 0 && md.INTERP <= 1) {
            no_test("EASTER EFFECT IS ALLOWED.");
            md.INTERP = 2;
        }
        if (DRIVER.itrad_checked < 0 && md.INTERP <= 1) {
            no_test("TRADING DAY EFFECT IS ALLOWED.");
            md.INTERP = 2;
        }
        if (k.IATIP == 1 && k.IMVX == 0) {
            put("");
            put("WITH SKIPPING APPROACH, OUTLIER DETECTION");
            put("IS PERFORMED BY MAXIMUM LIKELIHOOD.");
            put("IMVX CHANGED TO " + common::fmt_I(1, 1));
            k.IMVX = 1;
        }
        // Comes last because it puts INTERP back to 1 whatever the tests above made of it. AGGR =
        // 4 gives NXSTATE = 3, by which treat_missing_observations knows an extended series and
        // which it adds to the state dimension.
        if (CHECKSET.AGGR > 1) {
            // An extended series: the appended periods are skipped by the filter.
            md.INTERP = 1;
            md.NXSTATE = CHECKSET.AGGR - 1;
            k.INIC = 1;
            ESTSWITCH.IFILT = 3;
            SERIESBLK.NPRED = 0;
            AUTOSET.UBP = 1.0;
        }
    }
}

Preparation treat_missing_observations() {
    ModelDims& md = MODELDIMS;
    MissReg& mr = MISSREG;
    SeriesBlk& sb = SERIESBLK;
    const int dd = DIFFSPEC.NDEG;
    int& K = DRIVER.nmiss_regressors;

    if (md.NXSTATE > 0) {
        // The missing observations of an extended series are skipped; no
        // column of an earlier model of the series stands for them.
        md.IMISSR = 0;
    } else if (DRIVER.nmiss == 0) {
        md.IMISSR = 0;
        md.NMISSR = 0;
        mr.IMISSMAP(1) = 0;
        K = 0;
    } else if (md.INTERP != 2) {
        // Skipped by the filter: a later model of an ITER 1 run must not keep
        // the regressor columns that an earlier model gave them.
        md.IMISSR = 0;
        if (ESTSWITCH.IFILT != 1) ESTSWITCH.IFILT = 3;
    } else {
        if (md.IOUT == 1) {
            put("");
            put(" MISSING OBSERVATIONS TREATED ");
            put(" AS ADDITIVE OUTLIERS ");
            put("");
        }
        // Checked before the series and the missing-observation arrays are changed. ITRAD is not
        // in this sum; add_trading_day makes its own check with it.
        if (md.IMEAN + md.IREG + md.IEAST + md.NINIT + md.NSKIP > kMaxRegressors) {
            put("");
            put("CHECK MEMORY CONSTRAINTS ");
            put("THE NUMBER OF REGRESSION VARIABLES ");
            put("CANNOT BE GREATER THAN " + common::fmt_I(3, kMaxRegressors));
            put("");
            report_on_console({"CHECK MEMORY CONSTRAINTS ", "THE NUMBER OF REGRESSION VARIABLES ",
                               "CANNOT BE GREATER THAN " + common::fmt_I(3, kMaxRegressors)});
            return Preparation::next_series;
        }
        // After this merge IMISSOBS is above 0 at every gap, initial or later, which the neighbour
        // search below relies on.
        for (int t = 1; t <= dd; ++t)
            if (mr.IMISSMAP(t) > 0) mr.IMISSOBS(t) = mr.IMISSMAP(t);

        // Each missing value takes the mean of its nearest observed neighbours
        // (one of them at either end of the series).
        for (int t = 1; t <= md.NZ; ++t) {
            if (mr.IMISSOBS(t) <= 0) continue;
            double sum = 0;
            int found = 0;
            // Only observed points are taken, so a filled value never feeds another: in 10, gap,
            // gap, 16 both gaps become (10 + 16) / 2 = 13.
            for (int j = t - 1; j >= 1; --j)
                if (mr.IMISSOBS(j) == 0) { sum += REGMAT(j, 1); ++found; break; }
            for (int j = t + 1; j <= md.NZ; ++j)
                if (mr.IMISSOBS(j) == 0) { sum += REGMAT(j, 1); ++found; break; }
            // With no observed value at all the series keeps the missing code.
            const double v = found > 0 ? sum / found : kMissing;
            REGMAT(t, 1) = v;
            sb.XWORK(t) = v;
            sb.XLEV(t) = v;
        }
        // The list of their observation numbers: initial ones first, then in time order.
        int k = 0;
        // IMISSOBS changes here from a mark per time point to a list of observation numbers.
        // Packing in place works because k never passes t. With NDEG 2 and gaps at 2, 5 and 7 the
        // list is 2, 5, 7, then zeros.
        for (int t = 1; t <= dd; ++t)
            if (mr.IMISSMAP(t) > 0) {
                mr.IMISSOBS(++k) = t;
                mr.IMISSMAP(t) = 0;
            }
        for (int t = dd + 1; t <= md.NZ; ++t)
            if (mr.IMISSOBS(t) > 0) mr.IMISSOBS(++k) = t;
        for (int t = k + 1; t <= md.NZ; ++t) mr.IMISSOBS(t) = 0;
        K = k;
        // One indicator column per missing observation, the latest first.
        md.NMISSR = 0;
        for (int i = 1; i <= K; ++i) {
            ++md.NMISSR;
            // With a mean and K = 3, entries 1, 2 and 3 of the list get columns 5, 4 and 3, right
            // after the series in column 1 and the mean in column 2.
            const int c = md.IMEAN + K + 2 - i;
            for (int t = 1; t <= md.NZ + sb.NPRED; ++t) REGMAT(t, c) = 0.0;
            REGMAT(mr.IMISSOBS(i), c) = 1.0;
        }
        // The gap columns now count in IREG; set_up_model uses IMISSR and NMISSR to tell them from
        // user variables.
        md.IREG += K;
        md.IMISSR = 1;
        md.NUSERREG = md.IREG;
        OUTLIERS.NREGBEFORE = md.IREG;
        // Takes back the parameters the scan added for initial gaps, so it must come before NINIT
        // is cleared; set_up_model counts the gaps again as regression columns.
        ESTSWITCH.NPARM -= md.NINIT;
        md.NINIT = 0;
        md.NSKIP = 0;
        DRIVER.nmiss = 0;
    }
    // For MQ 12 with D = BD = Q = BQ = 1 and no AR part this is max(13 + 1, 13 + 0) = 14.
    md.NRDIM = std::max(md.NMADEG + 1, dd + md.NARDEG);
    md.NSTATE = md.NRDIM + md.NXSTATE;
    return Preparation::ready;
}

namespace {

// "TH = " and the values, six to a record in fields of 12 with 2 decimals.
void print_coefficients(const char* label, const common::Vec<double, 64>& c, int n) {
    if (n <= 0) return;
    put("");
    std::vector<common::FmtArg> items;
    items.emplace_back(label);
    // The limit of 64 is the size of the array. The inner group of the format repeats without the
    // label, so values after the sixth go to new records of their own.
    for (int i = 1; i <= std::min(n, 64); ++i) items.emplace_back(c(i));
    common::write_format(common::units().unit(unit::listing), "(A,(6F12.2))", items);
}

// The records of the model parameters, at full listing; the filter-design
// program reads MQ in columns 6-8, D in 48-50 and BD in 61-63 of the record
// after " ----------------".
void print_model_parameters() {
    const ModelDims& md = MODELDIMS;
    const InputKeys& k = DRIVER.keys;
    const DiffSpec& ds = DIFFSPEC;
    auto& out = common::units().unit(unit::listing);
    put("");
    put("");
    put(" MODEL PARAMETERS            ");
    put(" ----------------");
    common::write_format(out, "(2X,'MQ=',I3,9X,'IMEAN=',I3,6X,'LAM=',I3,6X,'D=',I3,7X,'BD=',I3)",
                         {ds.MQ, md.IMEAN, ESTSWITCH.LAM, ds.D, ds.BD});
    common::write_format(out, "(2X,'P=',I3,10X,'BP=',I3,9X,'Q=',I3,8X,'BQ=',I3,6X,'IREG=',I3)",
                         {md.P, md.BP, md.Q, md.BQ, md.IREG});
    common::write_format(out, "(2X,'ITRAD=',I3,6X,'IEAST=',I3,6X,'IDUR=',I3,5X,'M=',I3,7X,'QM=',I3)",
                         {md.ITRAD, md.IEAST, k.IDUR, AUTOSET.M, AUTOSET.IQM});
    common::write_format(out, "(2X,'INCON=',I3,6X,'NBACK=',I3,6X,'NPRED=',I3,4X,'INTERP=',I3,2X,'INIT=',I3)",
                         {ESTSWITCH.INCON, SERIESBLK.NBACK, SERIESBLK.NPRED, md.INTERP, k.INIT});
    // ICONCE may hold a number of coefficients by now (see set_up_model), so it is shown as 0 or
    // 1.
    common::write_format(out, "(2X,'IFILT=',I3,6X,'IDENSC=',I3,5X,'IROOT=',I3,4X,'INIC=',I3,4X,'ICONCE=',I3)",
                         {ESTSWITCH.IFILT, md.IDENSC, md.IROOT, k.INIC, std::min(md.ICONCE, 1)});
    common::write_format(out, "(2X,'ICDET=',I3,6X,'IATIP=',I3,6X,'IMVX=',I3,5X,'IDIF=',I3,4X,'PG=',I3)",
                         {ds.ICDET, k.IATIP, k.IMVX, k.IDIF, k.PG});
    common::write_format(out, "(2X,'AIO=',I3,8X,'INT1=',I3,7X,'INT2=',I4,4X,'RSA=',I3,5X,'NERFA=',I3)",
                         {AUTOSET.AIO, OUTLOPTS.INT1, OUTLOPTS.INT2, PASSONKEYS.RSA, SERIESID.NERFA});
    common::write_format(out, "(2X,'VA=',F5.2,7X,'TOL=',E11.3,13X,'PC=',E11.3)", {k.VA, k.TOL, AUTOSET.PC});
    common::write_format(out, "(2X,'NOADMISS=',I2,4X,'BIAS=',I2,8X,'SMTR=',I2)",
                         {PASSONKEYS.NOADMISS, PASSONKEYS.BIAS, PASSONKEYS.SMTR});
    common::write_format(out, "(2X,'THTR=',F7.3,3X,'RMOD=',F7.3,3X,'MAXBIAS=',F7.3)",
                         {PASSONKEYS.THTR, PASSONKEYS.RMOD, PASSONKEYS.MAXBIAS});
    put("");
    put("");
    print_coefficients("TH = ", DRIVER.TH0, md.Q);
    print_coefficients("BTH = ", DRIVER.BTH0, md.BQ);
    print_coefficients("PHI = ", DRIVER.PHI0, md.P);
    print_coefficients("BPHI = ", DRIVER.BPHI0, md.BP);
    if (ds.D + ds.BD > 0) {
        put("");
        put("NUMBER OF INITIAL OBS. = " + common::fmt_I(3, ds.D + ds.BD * ds.MQ));
    }
    if (md.NINIT > 0 && md.NXSTATE > 0) {
        put("");
        put("NUMBER OF INITIAL MISSING OBS. = " + common::fmt_I(3, md.NINIT));
    }
    if (md.NSKIP > 0 && md.NXSTATE > 0) {
        put("");
        put("NUMBER OF NON-INITIAL MISSING OBS. = " + common::fmt_I(3, md.NSKIP));
    }
}

// Logarithms of the series when LAM asks for them and the data allow them.
void take_logarithms() {
    const ModelDims& md = MODELDIMS;
    // One zero or negative value settles LAM at 1; the missing code is negative but not data, so
    // it is let through. A LAM of -1 with positive data stays -1 and nothing is transformed here.
    if (ESTSWITCH.LAM != 0 && ESTSWITCH.LAM != -1) return;
    for (int t = 1; t <= md.NZ; ++t) {
        const double x = SERIESBLK.XLEV(t);
        if (x <= 0 && x != kMissing) {
            ESTSWITCH.LAM = 1;
            put("");
            put("    LAM CHANGED TO 1: SERIES HAS NEGATIVE OR ZERO VALUES");
            put("");
            return;
        }
    }
    if (ESTSWITCH.LAM == 0) {
        TRLOG(md.NZ);
        if (md.IOUT == 1) {
            put("");
            put("TRANSFORMED SERIES (LOGARITHMS OF THE DATA) ");
            TABLA(SERIESBLK.XWORK, 3, SERIESID.NYEAR, SERIESID.NPER, 0);
        }
    }
}

}  // namespace

namespace {

// The trading-day regressors after the user variables, the holiday-count
// group taken off the working days and then removed.
Preparation add_trading_day() {
    ModelDims& md = MODELDIMS;
    const int N = md.NZ + SERIESBLK.NPRED;
    const int h = DRIVER.holiday_nser;
    // The holiday columns count in IREG until TRADE has used them, but not against the limit, as
    // they are removed afterwards.
    if (md.IMEAN + md.IREG - h + md.ITRAD + md.IEAST > kMaxRegressors) {
        write_memory_constraint_message();
        return Preparation::next_series;
    }
    int year = SERIESID.NYEAR, period = SERIESID.NPER, n = N, mq = DRIVER.keys.MQ;
    int hcol = DRIVER.holiday_col, nser = h;
    TRADE(year, period, n, md.IMEAN, md.IREG, md.ITRAD, nser, hcol, mq, DRIVER.diff_flag);
    if (h > 0) {
        // Going left to right, each column is copied before it is overwritten. With IMEAN = 1,
        // IREG = 3, ITRAD = 1 and h = 1 at hcol = 3, columns 4 to 6 move to 3 to 5 and IREG drops
        // to 2.
        const int last = md.IMEAN + md.IREG + md.ITRAD + 1;
        for (int c = hcol + h; c <= last; ++c)
            for (int t = 1; t <= N; ++t) REGMAT(t, c - h) = REGMAT(t, c);
        md.IREG = std::max(md.IREG - h, 0);
    }
    // Outside the interval INTD1 .. INTD2 the regressors are zero.
    for (int c = md.IMEAN + md.IREG + 2; c <= md.IMEAN + md.IREG + md.ITRAD + 1; ++c) {
        // The column bounds need the IREG left after the move above. An interval of 13 to 24
        // zeroes rows 1 to 12 and 25 to N; the lower bound of 1 keeps the row valid when INTD2 is
        // negative.
        for (int t = 1; t < DRIVER.keys.INTD1 && t <= N; ++t) REGMAT(t, c) = 0.0;
        for (int t = std::max(DRIVER.keys.INTD2 + 1, 1); t <= N; ++t) REGMAT(t, c) = 0.0;
    }
    md.IREG += md.ITRAD;
    OUTLIERS.NREGBEFORE += md.ITRAD;
    DRIVER.reg_counter += md.ITRAD;
    return Preparation::ready;
}

void add_easter() {
    ModelDims& md = MODELDIMS;
    if (md.IOUT == 1) {
        put("");
        put("DATES OF EASTER DURING THE REQUESTED TIME SPAN ");
        put("");
        put(" YEAR MONTH  DAY ");
        put("");
    }
    int year = SERIESID.NYEAR, period = SERIESID.NPER, n = md.NZ + SERIESBLK.NPRED, mq = DRIVER.keys.MQ;
    int print = md.IOUT;
    // IREG is raised only after the call, so that EAST gets the number of columns already in
    // place, trading day included.
    EAST(year, period, n, md.IMEAN, md.IREG, DRIVER.keys.IDUR, print, mq, DRIVER.diff_flag);
    ++md.IREG;
    ++OUTLIERS.NREGBEFORE;
}

}  // namespace

// The call order matters: trading day and Easter each start from the IREG left by the step before.
// A next_series returns at once, before the parameter count and the logarithms.
Preparation set_up_model() {
    ModelDims& md = MODELDIMS;
    // Regressors removed for a short series still have their blocks in the input.
    if (md.IREG - (md.IMISSR == 1 ? md.NMISSR : 0) < 1) discard_reg_blocks(DRIVER.reg_announced);
    FIUNI();
    if (md.IMEAN != 0) GENMED();
    if (Preparation p = read_reg_blocks(); p != Preparation::ready) return p;
    if (md.ITRAD > 0)
        if (Preparation p = add_trading_day(); p != Preparation::ready) return p;
    if (md.IEAST == 1) add_easter();
    if (Preparation p = place_user_outliers(); p != Preparation::ready) return p;

    // The counts of regression columns and of parameters.
    md.NREGCOL = md.IMEAN + md.IREG;
    if (md.ICONCE > 0) {
        // A positive ICONCE turns from a switch into the number of coefficients kept out of NPARM.
        // With 3 columns and 2 initial gaps it becomes 5, and NPARM changes by 3 - 5 = -2, the two
        // added by the scan; with ICONCE 0 all 3 are added.
        md.ICONCE = md.NREGCOL + md.NINIT;
        if (md.ICONCE == 0 && DRIVER.keys.IATIP > 0) {
            // Keeps ICONCE positive without any column; the parameter added here is taken off
            // again by the subtraction of ICONCE below.
            md.ICONCE = 1;
            ++ESTSWITCH.NPARM;
        }
    }
    ESTSTATS.LBORD = AUTOSET.IQM;
    ESTSWITCH.NPARM += md.NREGCOL - md.ICONCE;

    if (md.IOUT == 1) {
        report_deferred();
        print_model_parameters();
    }
    // The parameter list above shows LAM as it was before this call, which may still set it to 1.
    take_logarithms();
    return Preparation::ready;
}

}  // namespace zevro
