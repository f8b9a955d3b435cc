#include "zevro/control/driver.hpp"

#include <algorithm>
#include <string>

#include "common/free_write.hpp"
#include "common/record.hpp"
#include "common/units.hpp"
#include "zevro/blocks/outliers.hpp"
#include "zevro/blocks/run_state.hpp"
#include "zevro/blocks/series.hpp"
#include "zevro/control/forecast_error_report.hpp"
#include "zevro/control/handover_file.hpp"
#include "zevro/control/input_keys.hpp"
#include "zevro/control/key_checks.hpp"
#include "zevro/control/presets.hpp"
#include "zevro/control/reg_blocks.hpp"
#include "zevro/control/run_tables.hpp"
#include "zevro/control/series_files.hpp"
#include "zevro/control/series_input.hpp"
#include "zevro/control/series_preparation.hpp"
#include "zevro/files/file_units.hpp"
#include "zevro/files/run_stop.hpp"
#include "zevro/files/series_fault.hpp"
#include "zevro/modelling/modelling_paths.hpp"

namespace zevro {

namespace {

// The series as the record gave it, so that every model of an ITER 1 run
// starts from the same data whatever the previous model did to it.
Vec<double, kMaxObs> series_as_read;

// Result cells that the driver hands to the modelling path and never reads.
Vec<double, kMaxObs> path_vector;
// Cells the modelling path keeps between its stages: the lag-0 autocovariance
// of the differenced series, the evaluation count and the residual sum of
// squares of the last search, and the mean of the differenced series.
double path_result = 0, path_result2 = 0;
int path_work = 0;
double path_real = 0;

enum class State { read_series, block, stages, loop_head, end_e1, end_e2, end_e3 };

void listing(std::string_view text) { common::units().write_line(unit::listing, text); }

void write_elapsed(int unit, double seconds) {
    common::units().write_line(unit, "  ELAPSED TIME IS " + common::fmt_F(12, 4, seconds) + " \"");
}

// Program start: counters, switches, clocks; the input file on unit 5.
bool start_run() {
    ERRTEST.NE = 0;
    ERRTEST.BLQT = 0;
    ERRTEST.TMU = 0;
    ERRTEST.IFIRST = 0;
    DRIVER.banner_written = false;
    common::units().open_console(unit::console);
    GETCOMLI();
    if (COMLINE.silent == 0) SETTIME();
    DRIVER.start_time = SECNDS();
    DRIVER.table_start_time = SECNDS();
    SERIESID.ISERIE = 1;
    DRIVER.series_read = 0;
    DRIVER.first_preset_series = 0;
    DRIVER.block_saved = false;
    DRIVER.run_tables = 0;
    SERIESID.ITER = 0;
    DRIVER.reader_status = 0;
    OUTLIERS.IOUTNEG = 0;
    OUTLIERS.ICUMUL = 0;
    MODELDIMS.NXSTATE = 0;
    MODELDIMS.NSTATE = 0;
    int status = 0;
    OPENINF(COMLINE.input_name, status);
    // Without its input the run treats nothing: the console says why.
    if (status != 0) report_input_not_opened(status);
    return status == 0;
}

// The values of a series could not be read: the record ends the input. Say
// so rather than end as if all were well; with no series read yet, the run
// has nothing to treat.
State values_not_read(const common::Text<72>& title) {
    if (DRIVER.series_read == 0) {
        write_input_warning(title);
        stop_no_series();
    }
    report_values_not_read(title);
    return State::end_e2;
}

// Reads the title, count line and values of the next series record.
State read_series() {
    SeriesId& id = SERIESID;
    ModelDims& md = MODELDIMS;
    int status = 0;
    GETSERIENAME(id.STITLE, md.NZ, id.NYEAR, id.NPER, status);
    if (status != 0) {
        // A first title "***" with nothing after it is the end mark of an empty input.
        if (DRIVER.series_read == 0 && id.STITLE.view().substr(0, 3) == "***") report_end_mark_first();
        else if (DRIVER.series_read == 0) stop_no_series();
        return State::end_e2;
    }
    DRIVER.nz_read = md.NZ;
    if (id.IOF == 1 && id.ISERIE > 1) {
        for (int i = 0; i < 3; ++i) listing("");
        listing(id.STITLE.view());
        for (int i = 0; i < 3; ++i) listing("");
    }
    if (id.STITLE.view().substr(0, 3) == "***") {
        if (DRIVER.series_read == 0) report_end_mark_first();
        return State::end_e3;
    }
    OUTLOPTS.NPERSTART = id.NPER;
    DRIVER.read_fault.clear();
    if (md.NZ > kMaxObs) {
        // Too long for the arrays: its values are read past, and the series
        // is refused once its block has been read.
        skip_series_values(md.NZ, status);
        if (status != 0) return values_not_read(id.STITLE);
        DRIVER.read_fault = series_too_long_reason(md.NZ);
        md.NZ = 0;
        DRIVER.nz_read = 0;
        md.NZEFF = 0;
        ++DRIVER.series_read;
        INITVAL();
        return State::block;
    }
    md.NZEFF = md.NZ;
    GETSERIE(SERIESBLK.XLEV, md.NZ, status);
    if (status == 2) {
        // Mostly zero values: this series is refused once its block has
        // been read; the series after it are read as usual.
        DRIVER.read_fault = near_zero_reason(md.NZ);
        status = 0;
    } else if (status == 3) {
        // A value that is not a number, in a series whose INPUT block shows
        // where its values end: refused alone, like the mostly zero one.
        DRIVER.read_fault = value_fault_reason();
        status = 0;
    }
    if (status != 0) return values_not_read(id.STITLE);
    for (int t = 1; t <= md.NZ; ++t) {
        SERIESBLK.XLEV(t) = normalise_missing(SERIESBLK.XLEV(t));
        id.XORIG(t) = SERIESBLK.XLEV(t);
        series_as_read(t) = SERIESBLK.XLEV(t);
    }
    ++DRIVER.series_read;
    INITVAL();
    return State::block;
}

[[noreturn]] void unreadable_block() {
    auto& u = common::units();
    const std::string fault = input_block_fault_record();
    u.write_line(unit::console, "");
    u.write_line(unit::console, "");
    u.write_line(unit::console, "      ERROR IN THE NAMELIST \"INPUT\" ");
    u.write_line(unit::console, fault);
    u.write_line(unit::console, "      FOR THE SERIES : " + std::string(SERIESID.STITLE.view()));
    // The listing of the series says the same.
    if (!u.is_open(unit::listing)) SEVFILES();
    listing("");
    listing("      ERROR IN THE NAMELIST \"INPUT\" ");
    listing(fault);
    u.write_line(unit::console, "");
    u.write_line(unit::console, "");
    stop_run("PROGRAM ABORTED", 1);
}

// The INPUT block of the series or model: defaults, then the block read from
// the file or restored from the saved copy, then the KLUDAR presets.
State read_block() {
    SeriesId& id = SERIESID;
    ModelDims& md = MODELDIMS;
    InputKeys& k = DRIVER.keys;
    int status = 0;
    DRIVER.reg_announced = 0;
    DRIVER.reg_blocks_read = 0;
    if (id.ITER == 1) {
        // A further model of the one series starts from the series as read.
        md.NZ = DRIVER.nz_read;
        md.NZEFF = md.NZ;
        for (int t = 1; t <= md.NZ; ++t) {
            id.XORIG(t) = series_as_read(t);
            SERIESBLK.XLEV(t) = series_as_read(t);
        }
        // Nor does it inherit the per-series cells of the previous model
        // (its missing observations as regressors, its regression columns).
        INITVAL();
    }
    NMLST(k, md.NZ, kInputArraySize, 0, status);
    if (id.ITER != 1 && id.ITER != 3 && !DRIVER.block_saved) id.ITER = 0;
    if (id.ITER == 2) {
        NMLST(k, md.NZ, kInputArraySize, 4, status);
    } else {
        NMLST(k, md.NZ, kInputArraySize, 1, status);
        if (status == 1) return State::end_e2;
        if (status == 2) unreadable_block();
    }
    // The REG blocks that follow the block, should the series be passed over
    // before they are read (an IREG outside its range announces none).
    DRIVER.reg_announced = md.IREG >= 1 && md.IREG <= kMaxCols ? md.IREG : 0;
    preset_kludar();
    if (k.SIMUL == 1) {
        common::Text<80> name;
        GRNAME(name, COMLINE.of_name, id.STITLE, DRIVER.LSTNAME, COMLINE.of_len, 0, 0, 1);
        OPENDEV(name, unit::matrix, 0, status);
        if (status != 0) return State::end_e2;
    }
    if (id.ITER == 2 && !DRIVER.block_saved) {
        NMLST(k, md.NZ, kInputArraySize, 2, status);
        DRIVER.block_saved = true;
    }
    return State::stages;
}

void write_banner() {
    for (int i = 0; i < 2; ++i) listing("");
    listing(" ZEVRO: LINEAR MODELS WITH ARIMA NOISE FOR ECONOMIC TIME SERIES.");
    listing("");
}

// The stages of one series, in their fixed order.
State run_stages() {
    SeriesId& id = SERIESID;
    ModelDims& md = MODELDIMS;
    InputKeys& k = DRIVER.keys;

    // Extra states belong to the block whose aggregation asks for them; a
    // later block must not inherit them.
    md.NXSTATE = 0;
    if (!DRIVER.read_fault.empty()) refuse_series(DRIVER.read_fault);
    check_key_ranges();
    presets_before_listing();
    corrections_before_listing();
    presets_for_nerfa();
    SEVFILES();
    if (COMLINE.silent == 0) common::units().write_line(unit::console, common::list_directed({id.STITLE}));
    if (!DRIVER.banner_written) {
        write_banner();
        if (id.IOF == 1) DRIVER.banner_written = true;
    }
    listing(" SERIES TITLE=" + std::string(id.STITLE.view()));
    listing("");

    report_nerfa_and_rsa();
    checks_after_title();
    copy_keys_into_records();
    DRIVER.reg_announced = std::max(md.IREG, 0);  // a negative IREG is counted when it is converted
    DRIVER.reg_blocks_read = 0;
    short_series_rules();
    check_trading_day_interval();
    check_all_parameters_fixed();
    scan_missing_observations();
    report_iconce_changes();
    rules_of_missing_treatment();
    checks_of_estimation_keys();
    // A series dropped for too many regressors leaves its REG blocks unread
    // unless they are passed over here.
    if (treat_missing_observations() == Preparation::next_series) {
        discard_reg_blocks(DRIVER.reg_announced);
        return State::loop_head;
    }
    switch (set_up_model()) {
    case Preparation::ready: break;
    case Preparation::next_series: discard_reg_blocks(DRIVER.reg_announced); return State::loop_head;
    }

    if (SERIESBLK.NBACK < 0) {
        md.NZ += SERIESBLK.NBACK;
        md.NZEFF += SERIESBLK.NBACK;
        listing("");
        listing(" NUMBER OF OBSERVATIONS CHANGED TO: " + common::fmt_I(3, md.NZ));
        listing("");
    }
    // The modelling path counts the evaluations of its searches in this
    // cell; every series starts from none (a count left by the previous
    // series would keep the filters in levels from building their start).
    path_work = 0;
    EXEZEVRO(DRIVER.XPAR, path_result, path_vector, k.RG, k.INIC, k.VA, k.IATIP, k.IMVX, k.IGRBAR, path_work,
             path_result2, DRIVER.PHI0, DRIVER.BPHI0, DRIVER.TH0, DRIVER.BTH0, DRIVER.path_cell, DRIVER.nmiss, k.TOL, k.FULL,
             path_real, k.IDIF);
    if (md.INTERP == 1 && md.NSKIP == 0 && md.NINIT == 0) md.INTERP = 0;
    // Every model that is estimated is in logs (0) or in levels (1); the
    // modelling paths refuse a series whose model does not fit the work
    // arrays. A transformation still undecided (-1) here would mean a model
    // that was never estimated, and NERFA is handed none.
    if (id.NERFA > 0 && ESTSWITCH.LAM != 0 && ESTSWITCH.LAM != 1)
        refuse_series("NO MODEL WAS ESTIMATED (THE CHOICE BETWEEN LOGS AND LEVELS WAS NOT MADE, LAM = " +
                      std::to_string(ESTSWITCH.LAM) + "): THE SERIES IS NOT HANDED OVER TO NERFA");
    ESFICH3(DRIVER.XPAR, kMaxCols, COMLINE.handover_name, COMLINE.handover_len);
    return State::loop_head;
}

// The series (or model) is passed over: its reason in the listing and on the
// console with the title, its REG blocks left unread are passed over, and the
// run goes on as ITER says.
State pass_over_series(const SeriesFault& fault) {
    auto& u = common::units();
    // The files of the series that a stage may have left open part-way (the
    // regression data, the plot-data and forecast files); the next series
    // opens its own.
    for (int n : {kRegDataUnit, 8, 9, unit::predl, unit::ftx})
        if (u.is_open(n)) CLOSEDEV(n);
    try {
        // The series' files, when the fault came before they were opened (this
        // also gives a model of an ITER 1 run its name).
        if (!u.is_open(unit::listing)) SEVFILES();
    } catch (const SeriesFault&) {
    }
    const std::string title(SERIESID.STITLE.view());
    try {
        listing("");
        listing(" " + fault.reason);
        listing(" THE SERIES IS NOT TREATED.");
        u.write_line(unit::console, "      " + fault.reason);
        u.write_line(unit::console, "      THE SERIES IS NOT TREATED : " + title);
    } catch (const SeriesFault&) {
    }
    // A REG block read past may itself hold contents that this series could
    // not use: the blocks after it are still read past (each pass counts at
    // least the faulty block, so the passes end).
    for (int pass = 0; pass <= kMaxCols; ++pass) {
        try {
            discard_reg_blocks(DRIVER.reg_announced);
            break;
        } catch (const SeriesFault& f) {
            // A failed index check is a fault of the program and is shown.
            if (f.reason.rfind("INTERNAL ERROR", 0) == 0) {
                u.write_line(unit::console, "      " + f.reason);
                break;
            }
        }
    }
    return State::loop_head;
}

State loop_head() {
    SeriesId& id = SERIESID;
    try {
        write_run_table_rows();
    } catch (const SeriesFault&) {
        // A series passed over part-way may leave nothing sound to tabulate: its rows are left out.
    }
    switch (id.ITER) {
    case 2:
        if (PASSONKEYS.IOUTSAVE == 3) {
            CLOSEDEV(unit::listing);
            OPENDEVS(unit::listing);
        }
        ++id.ISERIE;
        OPCLO(id.IOF, PASSONKEYS.IOUTSAVE);
        return State::read_series;
    case 1:
        ++id.ISERIE;
        OPCLO(id.IOF, PASSONKEYS.IOUTSAVE);
        MODELDIMS.NZEFF = MODELDIMS.NZ;
        return State::block;
    case 3:
        ++id.ISERIE;
        OPCLO(id.IOF, PASSONKEYS.IOUTSAVE);
        return State::read_series;
    default:
        return State::end_e1;
    }
}

// The end of the run from its three entry points, each going on with the next.
[[noreturn]] void end_run(State entry) {
    auto& u = common::units();
    SeriesId& id = SERIESID;
    if (entry == State::end_e1 && DRIVER.block_saved) CLOSEDEV(kSavedBlockUnit);
    if (entry != State::end_e3 && id.ITER == 0 && u.is_open(unit::listing)) {
        listing("");
        write_elapsed(unit::listing, elapsed_seconds(DRIVER.start_time, SECNDS()));
        CLOSEDEV(unit::listing);
    }
    if (id.IOF == 1) {
        CLOSEDEV(unit::listing);
        CLOSEDEV(unit::comparison);
    }
    if (id.ITER != 0 && id.IOF == 0) CLOSEDEV(unit::series_list);
    if (DRIVER.run_tables == 1) {
        write_table_closing_records(elapsed_seconds(DRIVER.start_time, SECNDS()));
        CLOSEDEV(unit::table);
        CLOSEDEV(unit::vartable);
        CLOSEDEV(unit::numres1);
        CLOSEDEV(unit::numres2);
    }
    if (ERRTEST.KLUDAR == 1) TRERROR();
    if (DRIVER.keys.SIMUL == 1) CLOSEDEV(unit::matrix);
    stop_run("PROCESSING COMPLETED", 0);
}

}  // namespace

double elapsed_seconds(double start, double now) {
    double e = now - start;
    if (e < 0) e += 86400.0;
    return e;
}

void EXEZEVRO(common::VecRef<double> XPAR, double& ires, common::VecRef<double> xres, common::VecRef<double> RG,
              int& INIC, double& VA, int& IATIP, int& IMVX, int& IGRBAR, int& iwork, double& ires2,
              common::VecRef<double> PHI0, common::VecRef<double> BPHI0, common::VecRef<double> TH0,
              common::VecRef<double> BTH0, int& icell, int& nmiss, double& TOL, int& FULL, double& rres, int& IDIF) {
    if (nmiss > 0) {
        MISS(XPAR, AUTOSET.M, ires, xres, RG, INIC, VA, SERIESID.NPER, SERIESID.NYEAR, IATIP, SERIESBLK.NPRED, IMVX,
             IGRBAR, iwork, ires2, PHI0, BPHI0, TH0, BTH0, icell, nmiss, TOL, FULL, SERIESID.NERFA);
    } else {
        int n625 = kMaxObs, n64 = kMaxCols;
        NOMISS(XPAR, rres, SERIESID.NYEAR, SERIESID.NPER, AUTOSET.M, ires, xres, n625, n64, VA, IATIP, IMVX, IDIF,
               IGRBAR, INIC, iwork, ires2, PHI0, BPHI0, TH0, BTH0, RG, icell, TOL, SERIESBLK.NPRED, FULL,
               SERIESID.NERFA, PASSONKEYS.RSA);
    }
}

void ZEVRO() {
    State s = start_run() ? State::read_series : State::end_e2;
    refuse_series_on_index_faults();
    for (;;) {
        switch (s) {
        case State::read_series: s = read_series(); break;
        case State::block:
            try {
                s = read_block();
            } catch (const SeriesFault& fault) {
                s = pass_over_series(fault);
            }
            break;
        case State::stages:
            try {
                s = run_stages();
            } catch (const SeriesFault& fault) {
                s = pass_over_series(fault);
            }
            break;
        case State::loop_head: s = loop_head(); break;
        case State::end_e1:
        case State::end_e2:
        case State::end_e3: end_run(s);
        }
    }
}

}  // namespace zevro
