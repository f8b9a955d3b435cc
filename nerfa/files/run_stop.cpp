/*
 * Ends the process, or gives up one series while the run goes on. Giving up follows a fixed order:
 * the trial diversions are closed first, then the console line is written and plot files are
 * removed, and the throw comes last because nothing after it would run.
 */
#include "nerfa/files/run_stop.hpp"

#include <cstdio>
#include <cstdlib>
#include <string>

#include "common/units.hpp"
#include "nerfa/blocks/driver_state.hpp"
#include "nerfa/blocks/run.hpp"
#include "nerfa/files/file_units.hpp"
#include "nerfa/files/plot_files.hpp"

namespace nerfa {

void stop_run(std::string_view text, int status) {
    common::units().close_all();
    if (!text.empty()) {
        std::fwrite(text.data(), 1, text.size(), stdout);
        std::fputc('\n', stdout);
    }
    std::fflush(stdout);
    // std::exit does not unwind the stack, so destructors of the callers' local objects do not
    // run.
    std::exit(status);
}

void abandon_series() {
    APPROXSAVE.REENTRY = 1;
    throw AbandonSeries{};
}

void end_trial_diversions() {
    CLOSEDEVICE(unit::trial_scratch);
    CLOSEDEVICE(unit::approx_scratch);
    CLOSEDEVICE(unit::seasonal_scratch);
    DRIVER.SEASTRIAL = 0;
    OUTCTL.LISTUNIT = unit::listing;
}

void report_series_given_up(std::string_view reason) {
    std::string line(reason);
    line += " - SERIES GIVEN UP : ";
    line += RUNKEYS.TITLE.trimmed();
    write_console("(6X,A)", {line});
    remove_nonfinite_plot_files();
}

void give_up_series(std::string_view reason) {
    end_trial_diversions();
    report_series_given_up(reason);
    abandon_series();
}

}  // namespace nerfa
