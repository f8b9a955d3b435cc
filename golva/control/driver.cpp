#include "golva/control/driver.hpp"

#include <cmath>
#include <string>
#include <string_view>

#include "common/free_write.hpp"
#include "common/record.hpp"
#include "common/units.hpp"
#include "golva/control/filter_stage.hpp"
#include "golva/control/input_keys.hpp"
#include "golva/control/model_import.hpp"
#include "golva/control/series_files.hpp"
#include "golva/control/series_input.hpp"
#include "golva/control/year_tables.hpp"
#include "golva/files/golva_units.hpp"
#include "zevro/files/file_units.hpp"

namespace golva {

namespace {

// The run variables of the driver; only ITER, LAM, the saved block, the
// block counter and the open run files carry from one series to the next.
struct Run {
    common::Text<80> infile = "SERIE";
    common::Text<80> outdir = "OUTPUT";
    common::Text<72> title;
    common::Text<72> title_copy;  // the title as read, for SERIE.KUV and SERIE.YOX
    int NZ = 0, year = 0, period = 0, READMODE = 1;
    common::Text<80> folder;  // the folder line of READMODE 3
    int nfolder = 0;
    bool has_values = false;  // the series holds values of its own (read or imported)
    std::string series_fault;  // why the series read is refused (empty when it is not)
    common::Vec<double, kMaxObs> x, x0;
    InputKeys k;
    int iblock = 1;
    bool block_saved = false;
    int passed_over = 0;  // series and blocks given up with their reason on the console
};

Run run;

[[noreturn]] void normal_end() {
    if (run.k.ITER == 0) OPCLO();
    if (run.passed_over > 0) {
        // The run ends normally, but not every series was filtered.
        console("");
        console("      " + std::to_string(run.passed_over) +
                (run.passed_over == 1 ? " SERIES WAS" : " SERIES WERE") + " NOT FILTERED (SEE ABOVE).");
    }
    zevro::CLOSEDEV(unit::kuv);
    zevro::CLOSEDEV(unit::yox);
    stop_run("PROCESSING COMPLETED", 0);
}

[[noreturn]] void block_error() {
    console("");
    console("");
    console("      ERROR IN THE NAMELIST \"INPUT\" ");
    // A block that could not be read: the key and the value at fault.
    const std::string fault = input_block_fault();
    if (!fault.empty()) console(fault);
    console("      FOR THE SERIES : " + std::string(run.title.view()));
    console("");
    console("");
    stop_run("PROGRAM ABORTED", 1);
}

void input_warning() {
    console("    WARNING : POSSIBLE ERROR IN INPUT FILE");
    console("              PLEASE CHECK SERIES LENGTH");
    console("              FOR THE SERIES :");
    console("              " + std::string(run.title.view()));
}

// Reads past the NZ values of a series whose length is refused, so that the
// next record read is its block or the next title. False when the values
// cannot be read past (a count beyond what can be held, or the input ends).
bool read_past_values(int NZ) {
    constexpr int kMaxPassedOver = 100000;
    static common::Vec<double, kMaxPassedOver> past;
    if (NZ > kMaxPassedOver) return false;
    int status = 0;
    GETSERIE(past, NZ, status);
    // A value that is not a number among them, where the count holds up to
    // the series' block: the series is refused for its length all the same.
    return status == 0 || (status == 3 && !run.block_saved);
}

// Checks of a new series and its values (steps 5 to 9). A series of fewer
// than 12 or more than 625 values is read past (its values, or its file or
// folder line) and given up when its block has been read, as is a series
// whose data file cannot be read; only values in the input file that cannot
// be read (or read past) end the run, since the next record is not known.
void read_series() {
    if (run.title.view().starts_with("***")) normal_end();
    run.series_fault.clear();
    if (run.NZ < kMinObs) {
        console("    TOO FEW OBSERVATIONS (MIN. 12)");
        input_warning();
    }
    if (run.NZ > kMaxObs) {
        console("");
        console("");
        console(" SERIES LENGTH SHOULD NOT BE GREATER THAN ");
        console(common::fmt_I(3, kMaxObs));
        console("");
        console("");
        console("");
        input_warning();
    }
    if (run.NZ < kMinObs || run.NZ > kMaxObs) {
        run.series_fault = "THE SERIES HAS " + std::to_string(run.NZ) + " OBSERVATIONS: GOLVA FILTERS " +
                           std::to_string(kMinObs) + " TO " + std::to_string(kMaxObs) + ".";
        run.nfolder = 0;
        run.has_values = false;
        if (run.READMODE == 1 && !read_past_values(run.NZ)) {
            console("      ITS VALUES CANNOT BE READ PAST: THE RUN ENDS AT THE SERIES : " +
                    std::string(run.title.trimmed()));
            ++run.passed_over;
            normal_end();
        }
        if (run.READMODE == 0 || run.READMODE == 2 || run.READMODE == 3) read_name_line();
        return;
    }
    int status = 0;
    run.nfolder = 0;
    run.has_values = run.READMODE >= 0 && run.READMODE <= 2;
    switch (run.READMODE) {
    case 0: GETMFILE(run.x, run.NZ, status); break;
    case 1: GETSERIE(run.x, run.NZ, status); break;
    case 2: {
        common::Text<80> name = read_name_line();
        GETSFILE(name, run.x, run.NZ, status);
        break;
    }
    case 3:
        run.folder = read_name_line();
        run.nfolder = zevro::ISTRLEN(run.folder.view(), 80);
        break;
    default: break;
    }
    if (status == 3 && run.READMODE == 1 && !run.block_saved) {
        // A value that is not a number, where the count holds up to the
        // series' own block: the series is given up once its block has been
        // read. Under ITER 2 a later series carries no block of its own, so
        // nothing shows where its values end.
        run.series_fault = values_fault();
        run.has_values = false;
        return;
    }
    if (status != 0 && run.READMODE == 1) {
        // The values in the input file end or cannot be read: where the
        // series' record ends is not known, so the run ends here.
        console("      " + values_fault());
        console("      THE RUN ENDS AT THE SERIES : " + std::string(run.title.trimmed()));
        ++run.passed_over;
        normal_end();
    }
    if (status != 0) {
        // A data file that cannot be read: the series is given up once its
        // block has been read.
        run.series_fault = values_fault();
        run.has_values = false;
        return;
    }
    for (int i = 1; i <= run.NZ; ++i) run.x0(i) = run.x(i);
}

// The INPUT block of the series or block (steps 10 to 12).
void read_block() {
    InputKeys& k = run.k;
    int status = 0;
    NMLST(k, run.NZ, kKeyArraySize, 0, status);
    if (!run.block_saved && k.ITER != 1) k.ITER = k.ITER == 3 ? 3 : 0;
    if (k.ITER == 1 && run.series_fault.empty())
        for (int i = 1; i <= run.NZ; ++i) run.x(i) = run.x0(i);
    if (k.ITER == 2) {
        NMLST(k, run.NZ, kKeyArraySize, 4, status);
    } else {
        NMLST(k, run.NZ, kKeyArraySize, 1, status);
        if (status == 1) normal_end();
        if (status == 2) block_error();
    }
    if (k.ITER == 2 && !run.block_saved) {
        NMLST(k, run.NZ, kKeyArraySize, 2, status);
        run.block_saved = true;
    }
}

void banner() {
    std::string title = " ";
    title += run.title.trimmed();
    listing(title);
    listing("");
    listing(" GOLVA  VERSION 1.0");
    listing(" TREND-CYCLE, BAND-PASS AND SEASONAL ADJUSTMENT FILTERS");
    listing("");
}

// A series or block that is not filtered: its reason (already in the
// listing) and its title on the console; it gets no block in SERIE.KUV. The
// run goes on with the next block or series.
void pass_over(const std::string& why) {
    console("      " + why);
    console("      THE SERIES IS NOT FILTERED (NO BLOCK IN SERIE.KUV) : " + std::string(run.title.trimmed()));
    ++run.passed_over;
}

// A series or block given up with its reason: a blank line, the reason and
// the verdict in the listing, then the console lines of pass_over.
void give_up(const std::string& why, std::string_view verdict = " THE SERIES IS NOT FILTERED.") {
    listing("");
    listing(" " + why);
    listing(verdict);
    pass_over(why);
}

bool is_text(const common::Text<10>& t, std::string_view a, std::string_view b) {
    return t.view() == a || t.view() == b;
}

// An import that failed: the listing names what the imported listing
// lacks, or why its series file cannot be read; the series is not filtered,
// so that nothing of an earlier series or of the block's own model goes on
// under its name.
void import_failed() { give_up(import_fault()); }

// Model import (step 15): true when the series is to be filtered with what
// was imported; false when the import failed or left nothing that GOLVA can
// filter (the listing and the console say why, and the series is passed
// over).
bool import_model() {
    InputKeys& k = run.k;
    int status = 0;
    // An import whose component GOLVA cannot filter: the listing lines are
    // written by the caller; the run goes on with the next series or block.
    auto cannot_filter = [](const std::string& why) {
        listing(" THE SERIES IS NOT FILTERED.");
        pass_over(why);
        return false;
    };
    if (is_text(k.COMP, "AGGREGATE ", "aggregate ")) {
        GETTROUT(k, run.folder, run.nfolder, run.x, run.NZ, status);
        if (status != 0) {
            import_failed();
            return false;
        }
    } else if (is_text(k.COMP, "transitory", "TRANSITORY") || is_text(k.COMP, "trend     ", "TREND     ")) {
        GETSTOUT(k, run.folder, run.nfolder, run.x, run.NZ, status);
        if (status == 2) {
            listing("THERE IS A NON-STATIONARY AUTOREGRESSIVE");
            listing("PART IN THE TRANSITORY COMPONENT:       ");
            listing("FORECASTS CANNOT BE COMPUTED BY GOLVA");
            return cannot_filter(
                "THE TRANSITORY COMPONENT HAS A NON-STATIONARY AUTOREGRESSIVE PART: GOLVA CANNOT FORECAST IT.");
        }
        if (status != 0) {
            import_failed();
            return false;
        }
    }
    if (is_text(k.COMP, "TRANSITORY", "transitory") && k.P == 0 && k.Q == 0 && k.D == 0) {
        listing("THERE IS NO TRANSITORY COMPONENT IN THE");
        listing("NERFA OUTPUT " + std::string(k.PATH.view()));
        return cannot_filter("THERE IS NO TRANSITORY COMPONENT IN THE NERFA OUTPUT " + std::string(k.PATH.trimmed()) +
                             ".");
    }
    k.METHOD = 2;
    for (int i = 1; i <= run.NZ; ++i) run.x0(i) = run.x(i);
    run.has_values = true;
    return true;
}

void table(int nper) { TABLA(run.x, run.NZ, 3, run.year, run.period, nper); }

// The years that the four columns of a year in the tables and in SERIE.KUV
// can hold.
constexpr long long kFirstYear = -999;
constexpr long long kLastYear = 9999;

// Refuses a series that cannot be filtered: one without values of its own
// (READMODE 3 or outside 0 to 3 without an import), one whose start period
// has no place in the rows of its tables, and one whose years do not fit
// their columns.
bool series_usable(int nper) {
    std::string why;
    if (!run.has_values)
        why = "THE SERIES HAS NO VALUES: READMODE " + std::to_string(run.READMODE) +
              " READS NONE UNLESS A MODEL IS IMPORTED (READ='Y').";
    else if (nper > kMaxObs)  // more periods a year than any series holds observations
        why = "MFREC " + std::to_string(nper) + " IS GREATER THAN " + std::to_string(kMaxObs) + ".";
    else if (run.period < 1 || run.period > nper)
        why = "THE START PERIOD " + std::to_string(run.period) + " IS NOT BETWEEN 1 AND " + std::to_string(nper) + ".";
    else if (const long long last = run.year + (run.NZ + run.period - 2LL) / nper;
             run.year < kFirstYear || last > kLastYear)
        // The tables and SERIE.KUV give each year in four columns.
        why = run.year < kFirstYear || run.year > kLastYear
                  ? "THE START YEAR " + std::to_string(run.year) + " IS NOT BETWEEN " + std::to_string(kFirstYear) +
                        " AND " + std::to_string(kLastYear) + ", THE YEARS THAT FOUR COLUMNS HOLD."
                  : "THE SERIES ENDS IN THE YEAR " + std::to_string(last) + ", AFTER " + std::to_string(kLastYear) +
                        ", THE LAST YEAR THAT FOUR COLUMNS HOLD.";
    if (why.empty()) return true;
    give_up(why);
    return false;
}

// The stages of one series or block (steps 13 to 24).
void treat_series() {
    InputKeys& k = run.k;
    const int nper = k.MFREC > 0 ? k.MFREC : 4;
    SEVFILES(k.ITER, run.title, run.outdir, zevro::ISTRLEN(run.outdir.view(), 80), run.iblock);
    common::units().write_line(unit::console, common::list_directed({run.title}));
    banner();
    if (const std::string passed = records_passed_over(); !passed.empty()) {
        console("      " + passed);
        listing(" " + passed);
    }
    if (!run.series_fault.empty()) {
        give_up(run.series_fault);
        return;
    }

    if (k.MQ == 1) k.BD = k.BP = k.BQ = 0;
    if ((k.READ.view() == "Y" || k.READ.view() == "y") && !import_model()) return;

    if (k.METHOD > 0 && !series_usable(nper)) return;
    if (k.METHOD > 0) {
        listing("");
        listing(" ORIGINAL SERIES ");
        listing("");
        listing(" NUMBER OF OBSERVATIONS: " + common::fmt_I(3, run.NZ));
        listing("");
        table(nper);
    }
    bool logged = false;
    if (k.METHOD > 0 && k.LAM <= 0) {
        bool positive = true;
        for (int i = 1; i <= run.NZ; ++i)
            if (run.x(i) <= 0) positive = false;
        if (!positive) {
            k.LAM = 1;
            listing("");
            listing("    LAM CHANGED TO 1: SERIES HAS NEGATIVE OR ZERO VALUES");
            listing("");
        } else if (k.LAM == 0) {
            for (int i = 1; i <= run.NZ; ++i) run.x(i) = std::log(run.x(i));
            logged = true;
            listing("");
            listing("TRANSFORMED SERIES (LOGARITHMS OF THE DATA) ");
            table(nper);
        }
    }

    if (!design_filter(k)) {
        listing(" THE SERIES IS NOT FILTERED.");
        pass_over(series_refusal());
        return;
    }
    if (k.METHOD <= 0) return;
    if (!apply_filter(k, run.x, run.NZ)) {
        pass_over(series_refusal());
        return;
    }
    if (logged) {
        // A filtered log that the exponential cannot carry back to the
        // original scale.
        for (int i = 1; i <= run.NZ; ++i)
            if (!std::isfinite(std::exp(run.x(i)))) {
                const std::string why = "THE FILTERED SERIES IN LOGS REACHES " + common::list_directed({run.x(i)}).substr(1) +
                                        ": ITS EXPONENTIAL IS NOT FINITE.";
                give_up(why, " THE SERIES IS NOT HANDED ON.");
                return;
            }
    }

    auto& u = common::units();
    if (logged) {
        for (int i = 1; i <= run.NZ; ++i)
            u.write_line(unit::series_data, common::list_directed({run.x0(i), std::exp(run.x(i))}));
        listing("");
        listing(" FILTERED SERIES (IN LOGS) ");
        table(nper);
        for (int i = 1; i <= run.NZ; ++i) run.x(i) = std::exp(run.x(i));
        listing("");
        listing(" FILTERED SERIES (IN THE ORIGINAL SCALE) ");
        table(nper);
    } else {
        for (int i = 1; i <= run.NZ; ++i)
            u.write_line(unit::series_data, common::list_directed({run.x0(i), run.x(i)}));
        listing("");
        listing(" FILTERED SERIES ");
        table(nper);
    }
    write_kuv_block(run.x, run.NZ, run.year, run.period, k.MFREC, run.title_copy);
}

void read_title(int& status) {
    // Every series starts with READMODE 1 unless its count line gives one.
    run.READMODE = 1;
    GETSERIENAME(run.title, run.NZ, run.year, run.period, run.READMODE, status);
    run.title_copy = run.title;
}

}  // namespace

void GOLVA() {
    run = Run{};
    restart_input_records();
    auto& u = common::units();
    u.open_console(unit::console);
    int status = 0;
    zevro::OPENDEV("SERIE.KUV", unit::kuv, 0, status);
    zevro::OPENDEV("SERIE.YOX", unit::yox, 0, status);
    zevro::OPENINF(run.infile, status);
    if (status != 0) normal_end();
    read_title(status);
    if (status != 0) normal_end();
    for (;;) {
        read_series();
        for (;;) {
            read_block();
            treat_series();
            const int iter = run.k.ITER;
            if (iter == 1) {
                ++run.iblock;
                OPCLO();
                continue;
            }
            if (iter == 2 || iter == 3) {
                ++run.iblock;
                OPCLO();
                read_title(status);
                if (status != 0) normal_end();
                break;
            }
            if (run.block_saved) zevro::CLOSEDEV(unit::saved_block);
            normal_end();
        }
    }
}

}  // namespace golva
