#include "golva/control/series_input.hpp"

#include <string>

#include "common/free_read.hpp"
#include "common/units.hpp"
#include "golva/files/golva_units.hpp"
#include "zevro/files/file_units.hpp"

namespace golva {

namespace {

[[noreturn]] void input_error(std::string_view what) {
    console(" INPUT ERROR: " + std::string(what) + " IN THE INPUT FILE SERIE");
    stop_run("PROGRAM ABORTED", 1);
}

// NZ reals in free layout from unit n.
int read_values(int n, common::VecRef<double> x, int NZ) {
    if (NZ > x.size()) return 1;  // the driver refuses such a count before
    return common::read_free_reals(common::units().unit(n), x.data(), NZ) == common::FreeStatus::ok ? 0 : 1;
}

}  // namespace

void GETSERIENAME(common::Text<72>& title, int& NZ, int& year, int& period, int& READMODE, int& status) {
    auto& u = common::units();
    std::string line;
    status = 1;
    if (!u.read_line(unit::input, line)) return;
    title = line;
    int counts[4] = {NZ, year, period, READMODE};
    switch (common::read_free_ints(u.unit(unit::input), counts, 4)) {
    case common::FreeStatus::ok: break;
    case common::FreeStatus::end_of_file: return;
    case common::FreeStatus::bad_value: input_error("THE COUNT LINE OF A SERIES CANNOT BE READ");
    }
    NZ = counts[0];
    year = counts[1];
    period = counts[2];
    READMODE = counts[3];
    status = 0;
}

void GETSERIE(common::VecRef<double> x, int NZ, int& status) { status = read_values(unit::input, x, NZ); }

common::Text<80> read_name_line() {
    std::string line;
    if (!common::units().read_line(unit::input, line)) input_error("END OF FILE WHERE A FILE OR FOLDER NAME IS EXPECTED");
    return common::Text<80>(line);
}

void GETMFILE(common::VecRef<double> x, int NZ, int& status) {
    const common::Text<80> name = read_name_line();
    int open_status = 0;
    zevro::OPENDEV(name, unit::data_file, 0, open_status);
    common::units().rewind(unit::data_file);
    status = read_values(unit::data_file, x, NZ);
    if (status == 0) zevro::CLOSEDEV(unit::data_file);
}

void GETSFILE(common::Text<80>& name, common::VecRef<double> x, int NZ, int& status) {
    read_plot_values(name, 6, x, NZ, status);
}

void read_plot_values(common::Text<80>& name, int nheader, common::VecRef<double> x, int NZ, int& status) {
    auto& u = common::units();
    int open_status = 0;
    zevro::OPENDEV(name, unit::data_file, 0, open_status);
    u.rewind(unit::data_file);
    std::string line;
    for (int i = 0; i < nheader; ++i) {
        if (!u.read_line(unit::data_file, line)) {
            status = 1;
            return;
        }
        name = line;
    }
    status = read_values(unit::data_file, x, NZ);
    if (status == 0) zevro::CLOSEDEV(unit::data_file);
}

}  // namespace golva
