/*
 * Turns what the treatment of a series left in the shared records into fixed-format summary rows.
 * write_run_table_rows picks the writers that apply; they take orders, statistics and outliers
 * straight from those records, so they must run before the next series overwrites them. Two of the
 * writers also restart a start time held in DRIVER, so calling one twice for a model would give
 * the second row a time near zero. The closing records are written separately, from an elapsed
 * time supplied by the caller.
 */
#include "zevro/control/run_tables.hpp"

#include <algorithm>
#include <string_view>

#include "common/record.hpp"
#include "common/units.hpp"
#include "zevro/blocks/outliers.hpp"
#include "zevro/blocks/run_state.hpp"
#include "zevro/blocks/series.hpp"
#include "zevro/control/driver.hpp"
#include "zevro/control/key_checks.hpp"
#include "zevro/engine/differencing.hpp"
#include "zevro/files/file_units.hpp"
#include "zevro/modelling/model_statistics.hpp"

namespace zevro {

namespace {

constexpr int kNumres1Unit = 13;
constexpr int kNumres2Unit = 14;

constexpr int kOutliersPerRecord = 10;
constexpr int kVartableValuesPerRecord = 32;
constexpr int kNumres2Slots = 8;

common::LineWriter& out(int unit) { return common::units().unit(unit); }

// The entries of the outlier list that exist: NOUTL, kept within the list.
int listed_outliers() { return std::clamp(OUTLIERS.NOUTL, 0, kMaxOutliers); }

struct OutlierCounts {
    int ao = 0, tc = 0, ls = 0;
};

// AO, TC and LS outliers of the current model; IO outliers are in none of
// the counts. The codes are compared as written in the list.
OutlierCounts count_outliers() {
    OutlierCounts c;
    for (int i = 1; i <= listed_outliers(); ++i) {
        const std::string_view type = OUTLIERS.ITYPE(i).view();
        if (type == "AO") ++c.ao;
        if (type == "TC") ++c.tc;
        if (type == "LS") ++c.ls;
    }
    return c;
}

}  // namespace

void write_matrix_row(double now) {
    const ModelDims& md = MODELDIMS;
    // The interval has to be taken before start_time is overwritten on the next line.
    const double e = elapsed_seconds(DRIVER.start_time, now);
    DRIVER.start_time = now;
    const OutlierCounts c = count_outliers();
    // Values are matched to the format by position: one time, NZ, eight one-digit fields, three
    // outlier counts and three statistics, sixteen in all. A value added here needs its own
    // descriptor at the same place.
    common::write_format(out(unit::matrix),
                         "(F12.4,2X,I3,2X,I1,2X,I1,2X,I1,2X,I1,2X,I1,2X,I1,2X,I1,2X,I1,2X,I3,2X,I3,2X,I3,"
                         "2X,G16.8,2X,G16.8,2X,G16.8)",
                         {e, DRIVER.nz_read, ESTSWITCH.LAM, md.IMEAN, md.P, DIFFSPEC.D, md.Q, md.BP, DIFFSPEC.BD,
                          md.BQ, c.ao, c.tc, c.ls, ESTSTATS.RSD, ESTSTATS.QLB, ESTSTATS.SNORM});
}

void write_table_records() {
    const ModelDims& md = MODELDIMS;
    // The clamp keeps substr within the text. For a series named from its title, NNAME counts the
    // word without its extension: SALES.ZVR with NNAME 5 prints as SALES.
    const int nname = std::clamp(DRIVER.NNAME, 0, static_cast<int>(DRIVER.LSTNAME.view().size()));
    const std::string_view name = DRIVER.LSTNAME.view().substr(0, nname);
    common::LineWriter& table = out(unit::table);
    // OUT= prints NOUTL as it stands, whereas the type counts and the outlier records stop at
    // kMaxOutliers.
    common::write_format(table, "(A,1X,A,I1,A,I1,A,I1,A,A,I1,A,I1,A,I1,A,A,I3,A,I2,A,I2,A,I2,A,I2,A,I2)",
                         {name, "(", md.P, ",", DIFFSPEC.D, ",", md.Q, ")", "(", md.BP, ",", DIFFSPEC.BD, ",", md.BQ,
                          ")", " REG=", md.IREG, " MEAN=", md.IMEAN, " LAM=", ESTSWITCH.LAM, " TRAD=", md.ITRAD,
                          " EAST=", md.IEAST, " OUT=", OUTLIERS.NOUTL});
    // PLBOX and PNT are subtracted from 1 to give p-values: a stored 0.95 prints as 0.050.
    common::write_format(table, "(I5,A,F6.3,A,F6.3,A,F6.2,A,F6.2,A,F14.7)",
                         {DRIVER.series_read, " PLBOX=", 1.0 - ESTSTATS.PLBOX, " PNT=", 1.0 - ESTSTATS.PNT, " TVM=",
                          ESTSTATS.TVM, " DW=", ESTSTATS.DW, " RSD=", ESTSTATS.RSD});
    common::write_format(table, "(5X,A,I3,A,I3,A,F7.2,A,I3,A,I3)",
                         {" NZ=", md.NZ, " MQ=", DRIVER.keys.MQ, " VA=", DRIVER.keys.VA, " IPASS=", CHECKSET.IPASS,
                          " IMARQ=", CHECKSET.IMARQ});
}

void write_numres1_row(double now) {
    const ModelDims& md = MODELDIMS;
    // This row has its own start time, apart from that of write_matrix_row, so both rows can be
    // written for one series without cutting short each other's interval.
    const double e = elapsed_seconds(DRIVER.table_start_time, now);
    DRIVER.table_start_time = now;
    const OutlierCounts c = count_outliers();
    common::write_format(out(kNumres1Unit), "(I5,F8.2,2X,I3,I2,I2,I2,I2,I2,I2,I2,I2,I2,I2,I3,I3,I3,3F10.4)",
                         {DRIVER.series_read, e, md.NZ, ESTSWITCH.LAM, md.IMEAN, md.ITRAD, md.IEAST, md.P, DIFFSPEC.D,
                          md.Q, md.BP, DIFFSPEC.BD, md.BQ, c.ao, c.tc, c.ls, ESTSTATS.RSD, 1.0 - ESTSTATS.PLBOX,
                          1.0 - ESTSTATS.PNT});
}

void write_numres2_row() {
    const ModelDims& md = MODELDIMS;
    const Vec<double, kMaxCols>& x = DRIVER.XPAR;
    double w[kNumres2Slots + 1] = {};  // w[1] ... w[8]
    // Slot `slot` receives XPAR(k); slots past the eighth and parameters past
    // the vector are left out rather than written beyond the row.
    auto put = [&](int slot, int k) {
        if (slot >= 1 && slot <= kNumres2Slots && k >= 1 && k <= kMaxCols) w[slot] = x(k);
    };
    // XPAR holds its groups back to back without gaps, in the order P, BP, Q, BQ, while the slots
    // are fixed. With P 2, BP 1, Q 1, BQ 0 and NPBP 3, XPAR(1) and XPAR(2) go to slots 1 and 2,
    // XPAR(3) to slot 4 and XPAR(4) to slot 5; the unused slots stay 0.
    for (int j = 1; j <= md.P; ++j) put(j, j);
    for (int j = 1; j <= md.BP; ++j) put(3 + j, md.P + j);
    for (int j = 1; j <= md.Q; ++j) put(4 + j, md.NPBP + j);
    for (int j = 1; j <= md.BQ; ++j) put(7 + j, md.NPBP + md.Q + j);
    common::write_format(out(kNumres2Unit), "(I5,8F9.4)",
                         {DRIVER.series_read, w[1], w[2], w[3], w[4], w[5], w[6], w[7], w[8]});
}

void write_table_outliers() {
    const int n = listed_outliers();
    common::Record r;
    // With 23 outliers, first takes 1, 11 and 21, giving records of 10, 10 and 3 entries; with
    // none the loop does not run.
    for (int first = 1; first <= n; first += kOutliersPerRecord) {
        r.clear();
        r.X(5);
        for (int i = first; i <= std::min(n, first + kOutliersPerRecord - 1); ++i)
            r.X(1).A(OUTLIERS.ITYPE(i).view()).I(4, OUTLIERS.IOBS(i));
        out(unit::table).write_line(r.str());
    }
}

void write_vartable_rows() {
    const int rows = series_and_forecast_rows();
    // The extra column is the working series, which stands in column 1 ahead of the regression
    // columns.
    const int cols = std::clamp(MODELDIMS.NREGCOL + 1, 1, kMaxCols);
    common::Record r;
    for (int i = 1; i <= rows; ++i) {
        r.clear();
        for (int j = 1; j <= cols; ++j) {
            r.G(18, 8, REGMAT(i, j));
            // Testing both conditions at once writes a part-filled last record but no empty one:
            // 40 columns give records of 32 and 8 values, 64 columns give two full ones.
            if (j % kVartableValuesPerRecord == 0 || j == cols) {
                out(unit::vartable).write_line(r.str());
                r.clear();
            }
        }
    }
}

void write_run_table_rows() {
    if (DRIVER.keys.SIMUL == 1) write_matrix_row(SECNDS());
    if (DRIVER.run_tables == 1) {
        write_table_records();
        write_numres1_row(SECNDS());
        write_numres2_row();
        // These records go to the same unit as write_table_records, so they must come after it to
        // stand below their own model.
        if (OUTLIERS.NOUTL > 0) write_table_outliers();
    }
    if (COMLINE.table == 1 && series_and_forecast_rows() > 0) write_vartable_rows();
}

void write_table_closing_records(double elapsed) {
    common::LineWriter& table = out(unit::table);
    common::write_format(table, "(A,I4)", {"NUMBER OF SERIES TREATED: ", DRIVER.series_read});
    // Exactly 60 seconds still takes the single-line form.
    if (elapsed > 60) {
        // The casts drop fractions, and each step takes off the larger units first: 3725.8 seconds
        // gives 1 hour, 2 minutes and 5 seconds.
        const int h = static_cast<int>(elapsed / 3600);
        const int m = static_cast<int>((elapsed - 3600.0 * h) / 60);
        const int s = static_cast<int>(elapsed - 3600.0 * h - 60.0 * m);
        common::write_format(table, "(A,I3,1X,A,I3,1X,A,I3)", {"HOURS=", h, "MINUTES=", m, "SECONDS=", s});
    } else {
        table.write_line("");
        // The closing quotation mark is printed as the sign for seconds.
        common::write_format(table, "(2X,A,F12.4,1X,A)", {"ELAPSED TIME IS ", elapsed, "\""});
    }
}

}  // namespace zevro
