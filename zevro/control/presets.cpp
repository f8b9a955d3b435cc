#include "zevro/control/presets.hpp"

#include <algorithm>
#include <string>
#include <string_view>

#include "common/record.hpp"
#include "common/units.hpp"
#include "zevro/blocks/outliers.hpp"
#include "zevro/blocks/run_state.hpp"
#include "zevro/blocks/series.hpp"
#include "zevro/control/series_input.hpp"
#include "zevro/files/series_fault.hpp"
#include "zevro/files/file_units.hpp"

namespace zevro {

namespace {

constexpr double kMissing = -99999.0;

void put(std::string_view line) { common::units().write_line(unit::listing, line); }

// Opens `unit` on the file that GRNAME names for `code`, without the
// existence test; the status is not acted on (a failed open shows at the
// first write).
void open_named(int code, int unit) {
    common::Text<80> name;
    GRNAME(name, COMLINE.of_name, SERIESID.STITLE, DRIVER.LSTNAME, COMLINE.of_len, 0, 0, code);
    int status = 0;
    OPENDEV(name, unit, 0, status);
}

// TABLE.ZVR, NUMRES1.ZVR and NUMRES2.ZVR on units 3, 13 and 14; a table
// already open stays where it is, so that it keeps the rows of the earlier
// series of the run.
void open_run_tables() {
    constexpr int codes[] = {3, 4, 5};
    constexpr int table_units[] = {3, 13, 14};
    for (int i = 0; i < 3; ++i)
        if (!common::units().is_open(table_units[i])) open_named(codes[i], table_units[i]);
}

// AGGR 1: the series becomes its running sum (missing values stay missing and
// add nothing), preceded by a zero, and is modelled with one more regular
// difference; its missing observations are skipped by the filter.
void cumulate_series() {
    ModelDims& md = MODELDIMS;
    Vec<double, kMaxObs>& xlev = SERIESBLK.XLEV;
    Vec<double, kMaxObs>& xorig = SERIESID.XORIG;
    if (md.NZ + 1 > kMaxObs) refuse_series(series_too_long_reason(md.NZ + 1));
    double s = 0.0;
    for (int t = 1; t <= md.NZ; ++t) {
        if (xlev(t) > kMissing) {
            s += xlev(t);
            xlev(t) = s;
            xorig(t) = s;
        }
    }
    for (int t = md.NZ; t >= 1; --t) {
        xlev(t + 1) = xlev(t);
        xorig(t + 1) = xorig(t);
    }
    xlev(1) = 0.0;
    xorig(1) = 0.0;
    md.NZ += 1;
    md.NZEFF = md.NZ;
    OUTLIERS.ICUMUL = -1;
    DRIVER.keys.D += 1;
    md.INTERP = 1;
}

// AGGR above 1: AGGR missing values are appended to the series, so that the
// last, partly observed period can be estimated (INTERP := -AGGR).
void extend_series(int aggr) {
    ModelDims& md = MODELDIMS;
    if (md.NZ + aggr > kMaxObs) refuse_series(series_too_long_reason(md.NZ + aggr));
    md.INTERP = -aggr;
    for (int t = md.NZ + 1; t <= md.NZ + aggr; ++t) {
        SERIESBLK.XLEV(t) = kMissing;
        SERIESID.XORIG(t) = kMissing;
    }
    md.NZ += aggr;
    md.NZEFF = md.NZ;
}

// The automatic procedure that RSA 1 to 8 select. Every value sets the
// log/level test (LAM -1), outlier detection (IATIP 1, AIO 2) and the
// hand-over of the model with its coefficients to NERFA (NERFA 2); the table
// adds the Easter and trading-day pretests (negative IEAST and ITRAD) and the
// automatic identification of the model (INIC 3, IDIF 3).
void apply_rsa_presets(int rsa) {
    struct Preset { int ieast, itrad; bool identify; };
    static constexpr Preset table[8] = {
        {0, 0, false},  {-1, -1, false}, {0, 0, true},   {-1, -1, true},
        {-1, -6, false}, {-1, -6, true}, {-1, -7, false}, {-1, -7, true},
    };
    if (rsa < 1 || rsa > 8) return;
    InputKeys& k = DRIVER.keys;
    k.IATIP = 1;
    AUTOSET.AIO = 2;
    SERIESID.NERFA = 2;
    k.LAM = -1;
    const Preset& p = table[rsa - 1];
    if (p.ieast != 0) {
        MODELDIMS.IEAST = p.ieast;
        MODELDIMS.ITRAD = p.itrad;
    }
    if (p.identify) {
        k.INIC = 3;
        k.IDIF = 3;
    }
}

}  // namespace

void preset_kludar() {
    if (ERRTEST.KLUDAR != 1) return;
    InputKeys& k = DRIVER.keys;
    SERIESID.ITER = 2;
    MODELDIMS.IOUT = 3;
    k.PG = 1;
    k.LAM = -1;
    k.IDIF = 3;
    k.IATIP = 1;
    k.INIC = 3;
    SERIESBLK.NBACK = -1;
}

void presets_before_listing() {
    InputKeys& k = DRIVER.keys;
    ModelDims& md = MODELDIMS;
    auto& units = common::units();

    // A negative D asks for -D-1 differences and for calendar regressors in first differences.
    DRIVER.diff_flag = k.D < 0 ? 1 : 0;
    if (k.D < 0) k.D = -k.D - 1;

    if (CHECKSET.AGGR == 1)
        cumulate_series();
    else if (CHECKSET.AGGR > 1)
        extend_series(CHECKSET.AGGR);

    OUTLOPTS.MQROW = k.MQ > 4 ? k.MQ : 4;

    if (k.INTD2 == -1) {
        k.INTD2 = md.NZ + SERIESBLK.NPRED;
        DRIVER.intd2_defaulted = 1;
    }

    if (k.INIC == -1) {
        PASSONKEYS.INICNEG = 1;
        k.INIC = 9999;
    } else {
        PASSONKEYS.INICNEG = 9999;
    }

    if (md.IOUT == -1) {
        DRIVER.run_tables = 1;
        OUTLIERS.IOUTNEG = 1;
        md.IOUT = 0;
    } else if (md.IOUT == -2) {
        DRIVER.run_tables = 1;
        md.IOUT = 0;
    }
    PASSONKEYS.IOUTSAVE = md.IOUT;

    k.VA += k.DVA;

    // Internal form of OUT: 1 full listing, 0 reduced.
    if (md.IOUT == 0)
        md.IOUT = 1;
    else if (md.IOUT == 1)
        md.IOUT = 0;

    // The calendar pretests of RSA 2 and 4 need a monthly or quarterly series.
    DRIVER.rsa_block = PASSONKEYS.RSA;
    if (k.MQ != 12 && k.MQ != 4) {
        if (PASSONKEYS.RSA == 2)
            PASSONKEYS.RSA = 1;
        else if (PASSONKEYS.RSA == 4)
            PASSONKEYS.RSA = 3;
    }
    apply_rsa_presets(PASSONKEYS.RSA);

    // VARTABLE.ZVR opens at the first series that gets this far, so that a
    // first series refused as it was read does not leave the run without it.
    if (COMLINE.table == 1 && !units.is_open(unit::vartable)) open_named(2, unit::vartable);
    if (DRIVER.run_tables == 1) open_run_tables();

    // OUT 2 of the first series that gets this far (a first series refused
    // as it was read never does): the run tables and one listing for the
    // run, discarded.
    if (DRIVER.first_preset_series == 0) DRIVER.first_preset_series = DRIVER.series_read;
    if (DRIVER.series_read == DRIVER.first_preset_series && md.IOUT == 2) {
        DRIVER.run_tables = 1;
        k.IGRBAR = 0;
        SERIESID.IOF = 1;
        open_run_tables();
        units.open_scratch(unit::listing);
        PASSONKEYS.IOUTSAVE = 3;
    }
    if (md.IOUT == 3) PASSONKEYS.IOUTSAVE = 3;
    if (PASSONKEYS.IOUTSAVE == 3) {
        SERIESID.IOF = 1;
        k.PG = 1;
    }
}

void presets_for_nerfa() {
    SERIESID.NPRED0 = 0;
    DRIVER.npred_raised_for_nerfa = 0;
    DRIVER.nerfa_inic_lowered = 0;
    DRIVER.nerfa_aio_raised = 0;
    if (SERIESID.NERFA <= 0) return;
    CHECKSET.LOGN = 0;
    if (DRIVER.keys.INIC == 4) {
        DRIVER.keys.INIC = 3;
        DRIVER.nerfa_inic_lowered = 1;
    }
    if (AUTOSET.AIO == 0) {
        AUTOSET.AIO = 2;
        DRIVER.nerfa_aio_raised = 1;
    }
}

void report_nerfa_and_rsa() {
    InputKeys& k = DRIVER.keys;
    ModelDims& md = MODELDIMS;
    SeriesBlk& sb = SERIESBLK;

    if (SERIESID.NERFA > 0) {
        // NERFA needs forecasts over two years, at least eight.
        const int n = std::max(2 * k.MQ, 8);
        if (sb.NPRED <= n) {
            SERIESID.NPRED0 = sb.NPRED;
            DRIVER.npred_raised_for_nerfa = 1;
            put("");
            put("  SINCE LONGER FORECAST FUNCTION IS REQUIRED");
            put("  BY NERFA, NPRED CHANGED TO (" + common::fmt_I(2, n) + ")");
            sb.NPRED = n;
            if (DRIVER.intd2_defaulted == 1) k.INTD2 = md.NZ + n;
        } else {
            put("");
            put("");
            put("  NERFA CONSIDERS ONLY (" + common::fmt_I(2, n) + ") FORECASTS");
            put("");
            put("");
        }
        if (sb.NBACK != 0) {
            sb.NBACK = 0;
            put("");
            put("  SINCE NERFA <> 0, NBACK SET TO ZERO");
        }
    }

    if (k.MQ != 4 && k.MQ != 12 && (DRIVER.rsa_block == 2 || DRIVER.rsa_block == 4)) {
        put("");
        put("  SINCE THIS IS NOT A MONTHLY OR QUARTERLY");
        put(DRIVER.rsa_block == 2 ? "   SERIES, RSA SET EQUAL TO 1" : "   SERIES, RSA SET EQUAL TO 3");
    }

    // RSA 1 and 2 use the airline model with mean, (0,1,1)(0,1,1).
    const int rsa = PASSONKEYS.RSA;
    if (rsa != 1 && rsa != 2) return;
    auto force = [rsa](int& key, int value, bool applies, std::string_view line) {
        if (!applies) return;
        key = value;
        put("");
        put("  SINCE RSA EQUAL" + common::fmt_I(2, rsa));
        put("  " + std::string(line));
    };
    force(k.P, 0, k.P != 0, "  P SET EQUAL TO 0");
    force(k.BP, 0, k.BP != 0, "  BP SET EQUAL TO 0");
    force(k.BD, 1, k.BD != 1, "  BD SET EQUAL TO 1");
    force(k.D, 1, k.D != 1, "  D SET EQUAL TO 1");
    force(k.Q, 1, k.Q != 1, "  Q SET EQUAL TO 1");
    force(k.BQ, 1, k.BQ != 1, "  BQ SET EQUAL TO 1");
    force(md.IMEAN, 1, md.IMEAN != 1, "IMEAN SET EQUAL TO 1");
    force(k.IDIF, 0, k.IDIF != 0, "  IDIF SET EQUAL TO 0");
    force(k.INIC, 0, k.INIC != 0 && k.INIC != 9999, "  INIC SET EQUAL TO 0");
}

void preset_qmax() {
    switch (DRIVER.keys.MQ) {
    case 4: PASSONKEYS.QMAX = 36; break;
    case 3: PASSONKEYS.QMAX = 30; break;
    case 2: PASSONKEYS.QMAX = 24; break;
    default: break;
    }
}

void report_nerfa_presets() {
    if (MODELDIMS.IOUT != 1) return;
    if (DRIVER.nerfa_inic_lowered == 1) {
        put("");
        put("");
        put("      NERFA CANNOT BE RUN WITH INIC=4");
        put("           INIC CHANGED TO 3");
        put("");
        put("");
    }
    if (DRIVER.nerfa_aio_raised == 1 && DRIVER.keys.IATIP == 1) {
        put("");
        put("");
        put("      NERFA CANNOT BE RUN WITH AIO=0");
        put("           AIO CHANGED TO 2");
        put("");
        put("");
    }
}

}  // namespace zevro
