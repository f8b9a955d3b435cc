#include "nerfa/control/driver.hpp"

#include <algorithm>
#include <string>

#include "nerfa/blocks/driver_state.hpp"
#include "nerfa/blocks/model.hpp"
#include "nerfa/blocks/run.hpp"
#include "nerfa/blocks/series.hpp"
#include "nerfa/control/block_setup.hpp"
#include "nerfa/control/input_block.hpp"
#include "nerfa/control/series_input.hpp"
#include "nerfa/control/series_stages.hpp"
#include "nerfa/files/clock.hpp"
#include "nerfa/files/run_stop.hpp"

namespace nerfa {

namespace {

enum class Step { read_series, read_block, setup, stages, loop_head, end };

SeriesStages run_stages = series_stages;

// Step E: the end of the run. status is the exit status: 1 when an error
// message came before.
[[noreturn]] void end_of_run(int status) {
    KeyCells cells = run_key_cells();
    int st = 0;
    if (DRIVER.SAVEDBLOCK) NMLST(cells, 3, st);
    RUNKEYS.TSTART = DAYSECONDS() - RUNKEYS.TSTART;
    if (RUNKEYS.ITER != 0 && CMDLINE.TABLEFLAG == 1) CLOSEDEVICE(unit::table);
    if (RUNKEYS.ITER == 0 && RUNKEYS.OUT != 2) {
        write_elapsed_time(RUNKEYS.TSTART);
        write_end_banner();
    }
    close_run_and_stop(status);
}

}  // namespace

void close_run_and_stop(int status) {
    CLOSEINFILE();
    CLOSEDEVICE(unit::listing);
    if (RUNKEYS.ITER != 0 && CMDLINE.ONELIST == 0) {
        CLOSEDEVICE(unit::series_list);
        CLOSEDEVICE(unit::forecast_list);
    }
    if (RUNKEYS.ITER != 0 && CMDLINE.ONELIST == 1) CLOSEDEVICE(unit::cmpfile);
    stop_run("PROCESSING COMPLETED", status);
}

namespace {

// The title of the series in a console report.
void report_series(std::string_view what) {
    write_console("(/,/,6X,A)", {what});
    write_console("(6X,'FOR THE SERIES : ',A,/,/)", {RUNKEYS.TITLE});
}

Step read_block();

// A count that the values do not bear out where the next series cannot be
// found: the run ends with the series named.
[[noreturn]] void end_at_wrong_count(std::string_view what = "UNCORRECT NUMBER OF OBSERVATIONS") {
    report_series(what);
    stop_run("PROCESSING COMPLETED", 1);
}

// A series longer than the arrays is not treated, but the run goes on: its
// values, its INPUT block and the effect rows of ZEVRO that follow it are
// read past, so that the next series is read where it stands. Only where the
// records cannot be passed over (a count beyond any series, or an end of the
// file or an unreadable value inside them) does the run end, as a count
// that cannot be read ends it.
Step skip_long_series() {
    int status = 0;
    skip_series_values(SERIESINFO.NZ, status);
    if (status == 2) end_of_run(1);
    // Fewer values than the count before the block: the block is read from
    // its first record, as after the values of a long series.
    const bool short_values = status == 3;
    if (short_values && !DRIVER.SAVEDBLOCK) status = 0;
    if (status != 0) {
        end_at_wrong_count();
    }
    read_block();
    // The number of effect rows after the block depends on the count, which
    // is wrong: the next series cannot be found.
    if (short_values && SERIESINFO.ZEVRO > 0 && SERIESINFO.ZEVRO != 999) {
        end_at_wrong_count();
    }
    // With ITER 1 every further block is a model of this same series.
    if (RUNKEYS.ITER == 1) end_of_run(1);
    keep_block_for_later_series();
    const SeriesInfo& s = SERIESINFO;
    if (s.ZEVRO > 0 && s.ZEVRO != 999) {
        if (s.MQ < 1 || s.MQ > kMaxObs) block_read_error();
        skip_zevro_effects(s.NPAREG, s.NZ + std::max(2LL * s.MQ, 8LL), status);
        if (status != 0) block_read_error();
    }
    report_series_given_up("THE VARIABLE HAS TOO MANY OBSERVATIONS");
    return Step::loop_head;
}

// A count line that promises more values than stand before the INPUT block
// of the series: the block is read, and when no effect rows of ZEVRO follow
// it (whose number depends on the count) the next series stands after it, so
// that only this series is given up. Otherwise, and with ITER 1 (whose later
// blocks are models of this series), the run ends as before.
Step give_up_short_series() {
    const bool block_follows = !DRIVER.SAVEDBLOCK;  // later series of an ITER 2 run carry none
    if (block_follows) read_block();
    const SeriesInfo& s = SERIESINFO;
    if (!block_follows || (s.ZEVRO > 0 && s.ZEVRO != 999) || RUNKEYS.ITER == 1) {
        end_at_wrong_count();
    }
    keep_block_for_later_series();
    report_series_given_up("UNCORRECT NUMBER OF OBSERVATIONS: THE VALUES END BEFORE THE COUNT");
    return Step::loop_head;
}

Step read_series() {
    int status = 0;
    GETSERIENAME(RUNKEYS.TITLE, SERIESINFO.NZ, SERIESINFO.YEAR0, SERIESINFO.PER0, SERIESINFO.NPERROW, status);
    if (status != 0) end_of_run(0);
    SERIESINFO.SHORTTITLE = RUNKEYS.TITLE.sub(1, kShortTitleLen);
    if (SERIESINFO.NZ > kMaxObs) {
        write_listing("(2X,'THE VARIABLE HAS TOO MANY OBSERVATIONS',/,2X,'           ONLY',I3,' ARE ALLOWED')",
                      {kMaxObs});
        write_end_banner();
        write_console("(4X,A)", {"WARNING : POSSIBLE ERROR IN INPUT FILE"});
        write_console("(14X,A,/,14X,A)", {"PLEASE CHECK SERIES LENGTH", "FOR THE SERIES :"});
        write_console("(14X,A)", {RUNKEYS.TITLE});
        return skip_long_series();
    }
    // A negative count cannot be a number of observations.
    if (SERIESINFO.NZ >= 0) GETSERIE(DRIVER.Z, SERIESINFO.NZ, status);
    if (SERIESINFO.NZ >= 0 && status == 2) return give_up_short_series();
    // A value that is not a number before the block of the series: the block
    // and the effect rows are read as for any series, and the set-up gives
    // the series up with the value named. Where the series carries no block
    // (the later series of an ITER 2 run) the next record cannot be told.
    if (SERIESINFO.NZ >= 0 && status == 3 && !DRIVER.SAVEDBLOCK) return Step::read_block;
    if (SERIESINFO.NZ >= 0 && status != 0 && !series_value_fault().empty()) end_at_wrong_count(series_value_fault());
    if (SERIESINFO.NZ < 0 || status != 0) {
        end_at_wrong_count();
    }
    return Step::read_block;
}

Step read_block() {
    KeyCells cells = run_key_cells();
    int status = 0;
    DRIVER.NOMEANTRY = 0;
    if (!DRIVER.SAVEDBLOCK) NMLST(cells, 0, status);
    if (RUNKEYS.ITER != 2) {
        const bool models_run = RUNKEYS.ITER == 1;
        NMLST(cells, 1, status);
        if (status != 0) {
            if (models_run) end_of_run(0);
            block_read_error();
        }
    }
    return Step::setup;
}

Step loop_head() {
    OUTCTL.APPROXFLAG = 0;
    OUTCTL.LISTUNIT = unit::listing;
    if (APPROXSAVE.REENTRY == 1) {
        APPROXSAVE.REENTRY = 0;
        CMDLINE.OUTDIR = DRIVER.SAVEDOUTDIR;
        CMDLINE.GRAPHDIR = DRIVER.SAVEDGRAPHDIR;
        CMDLINE.SILENT = DRIVER.SAVEDSILENT;
        CMDLINE.ONELIST = DRIVER.SAVEDONELIST;
    }
    if (CMDLINE.TABLEFLAG == 1 && RUNKEYS.ITER == 0) CLOSEDEVICE(unit::table);
    switch (RUNKEYS.ITER) {
    case 2: {
        KeyCells cells = run_key_cells();
        int status = 0;
        NMLST(cells, 4, status);
        ++DRIVER.BLOCKNO;
        if (CMDLINE.ONELIST == 0) CLOSEDEVICE(unit::listing);
        return Step::read_series;
    }
    case 1:
        ++DRIVER.BLOCKNO;
        if (CMDLINE.ONELIST == 0) CLOSEDEVICE(unit::listing);
        return Step::read_block;
    case 3:
        ++DRIVER.BLOCKNO;
        if (CMDLINE.ONELIST == 0) CLOSEDEVICE(unit::listing);
        return Step::read_series;
    default:
        return Step::end;
    }
}

}  // namespace

void block_read_error() {
    // What the reader found wrong (the key and its value), when it was the
    // block that could not be read, between the message and the series.
    write_console("(/,/,6X,A)", {"ERROR IN THE NAMELIST \"INPUT\" "});
    const std::string fault = input_block_fault();
    if (!fault.empty()) write_console("(6X,A)", {fault});
    write_console("(6X,'FOR THE SERIES : ',A,/,/)", {RUNKEYS.TITLE});
    stop_run("PROCESSING COMPLETED", 1);
}

void set_series_stages(SeriesStages stages) { run_stages = stages ? stages : series_stages; }

void SETTIME() { RUNSTAMP = "2000-06-20 12:24:56"; }

void write_end_banner() {
    std::string stars = " ";
    for (int i = 0; i < 66; ++i) stars += "* ";
    std::string middle = " ";
    for (int i = 0; i < 24; ++i) middle += "* ";
    middle += "PROCESSING COMPLETED";
    for (int i = 0; i < 25; ++i) middle += "* ";
    common::Unit& out = listing();
    for (int i = 0; i < 6; ++i) out.write_line("");
    out.write_line(stars);
    out.write_line("");
    out.write_line(middle);
    out.write_line("");
    out.write_line(stars);
}

void write_elapsed_time(double seconds) { write_listing("(/,/,A,F7.4,A)", {"  ELAPSED TIME : ", seconds, " \""}); }

void NERFA(const Name& INFILE, const Name& ONEFILE) {
    // Start of the run.
    DRIVER.APPROXSTATE = 'Z';
    OUTCTL.LISTUNIT = unit::listing;
    DRIVER.SEASTRIAL = 0;
    OUTCTL.APPROXFLAG = 0;
    DRIVER.BANNERDONE = false;
    APPROXSAVE.REENTRY = 0;
    DRIVER.SAVEDOUTDIR = CMDLINE.OUTDIR;
    DRIVER.SAVEDGRAPHDIR = CMDLINE.GRAPHDIR;
    DRIVER.SAVEDSILENT = CMDLINE.SILENT;
    DRIVER.SAVEDONELIST = CMDLINE.ONELIST;

    write_console("(11X,A)", {"NERFA: COMPONENTS OF ECONOMIC TIME SERIES FROM THEIR ARIMA MODEL"});
    if (CMDLINE.SILENT == 0) {
        SETTIME();
        write_console("(25X,A,2X,A,/)", {"NERFA :", RUNSTAMP});
    }
    DRIVER.BLOCKNO = 1;
    DRIVER.SAVEDBLOCK = false;
    RUNKEYS.TSTART = DAYSECONDS();

    int status = 0;
    OPENINFILE(INFILE, status);
    restart_input_records();
    if (status != 0) {
        // Without this line a missing input file would end the run as if it
        // had been treated.
        write_console("(1X,A,A)", {"CANNOT OPEN THE INPUT FILE: ", INFILE.trimmed()});
        end_of_run(1);
    }

    Name onefile = ONEFILE;  // named by the first listing when OUT 2 asks for one listing
    Step step = Step::read_series;
    for (;;) {
        try {
            switch (step) {
            case Step::read_series: step = read_series(); break;
            case Step::read_block: step = read_block(); break;
            case Step::setup: block_setup(onefile); step = Step::stages; break;
            case Step::stages: run_stages(); step = Step::loop_head; break;
            case Step::loop_head: step = loop_head(); break;
            case Step::end: end_of_run(0);
            }
        } catch (const AbandonSeries&) {
            step = Step::loop_head;
        }
    }
}

}  // namespace nerfa
