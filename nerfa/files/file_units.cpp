/*
 * Routes file handling to the process-wide unit table and text output to the format writer. The
 * listing unit is looked up at each write, so a change of LISTUNIT redirects what follows. A
 * failed open comes back as a status or a console warning, while a failed scratch file stops the
 * run.
 */
#include "nerfa/files/file_units.hpp"

#include "nerfa/blocks/run.hpp"
#include "nerfa/files/run_stop.hpp"

namespace nerfa {

void OPENDEVICE(const Name& name, int unit, int mode, int& status) {
    // An output file replaces one of that name by a new file.
    status = common::units().open_file(unit, name.trimmed(), mode == 1, mode != 1);
}

void open_output_file(const Name& name, int unit) {
    int status = 0;
    OPENDEVICE(name, unit, 0, status);
    if (status != 0) write_console("(1X,A,A)", {"WARNING: CANNOT OPEN FILE ", name.trimmed()});
}

void CLOSEDEVICE(int unit) { common::units().close(unit); }

void OPENDEVSCRATCH(int unit) {
    common::units().open_scratch(unit);
    // open_scratch hands no status to this code, so the unit table is asked whether the unit got
    // connected.
    if (!common::units().is_open(unit)) {
        write_console("(1X,A,I3)", {"FILE ERROR: CANNOT CREATE A SCRATCH FILE ON UNIT", unit});
        stop_run("PROGRAM ABORTED", 1);
    }
}

void OPENINFILE(const Name& name, int& status) { OPENDEVICE(name, unit::input, 1, status); }

void CLOSEINFILE() { CLOSEDEVICE(unit::input); }

common::Unit& listing() { return common::units().unit(OUTCTL.LISTUNIT); }

void write_listing(std::string_view fmt, std::initializer_list<common::FmtArg> items) {
    common::write_format(listing(), fmt, items);
}

void write_listing(std::string_view fmt, std::span<const common::FmtArg> items) {
    common::write_format(listing(), fmt, items);
}

common::Unit& console() {
    common::UnitTable& u = common::units();
    // Connects on first use, and again should the unit have been closed since.
    if (!u.is_open(unit::console)) u.open_console(unit::console);
    return u.unit(unit::console);
}

void write_console(std::string_view fmt, std::initializer_list<common::FmtArg> items) {
    common::write_format(console(), fmt, items);
}

}  // namespace nerfa
