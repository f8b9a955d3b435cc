#include "zevro/control/series_input.hpp"

#include <cmath>
#include <string>

#include "common/free_read.hpp"
#include "common/record.hpp"
#include "common/units.hpp"
#include "zevro/blocks/series.hpp"
#include "zevro/files/file_units.hpp"
#include "zevro/files/run_stop.hpp"

namespace zevro {

namespace {
}

void GETSERIENAME(common::Text<72>& title, int& NZ, int& year, int& period, int& status) {
    auto& u = common::units();
    std::string line;
    status = 1;
    if (!u.read_line(unit::input, line)) return;
    title = line;

    int counts[3] = {NZ, year, period};
    switch (common::read_free_ints(u.unit(unit::input), counts, 3)) {
    case common::FreeStatus::ok:
        break;
    case common::FreeStatus::end_of_file:
        return;
    case common::FreeStatus::bad_value:
        u.write_line(6, " INPUT ERROR: THE COUNT LINE OF A SERIES CANNOT BE READ");
        u.write_line(6, std::string(" IN THE INPUT FILE ") + std::string(ERRTEST.INFILE.trimmed()));
        stop_run("", 1);
    }
    NZ = counts[0];
    year = counts[1];
    period = counts[2];
    status = 0;
}

void GETSERIE(common::VecRef<double> x, int NZ, int& status) {
    status = 0;
    if (NZ <= 0) return;
    if (NZ > x.size()) { status = 1; return; }  // the caller rejects such a count before
    if (common::read_free_reals(common::units().unit(unit::input), x.data(), NZ) != common::FreeStatus::ok) {
        status = 1;
        return;
    }
    int near_zero = 0;
    for (int t = 1; t <= NZ; ++t)
        if (x(t) >= -1e-9 && x(t) <= 1e-8) ++near_zero;
    if (near_zero > NZ / 2) status = 2;
}

void stop_series_too_long(const common::Text<72>& title) {
    auto& u = common::units();
    u.write_line(6, "");
    u.write_line(6, "");
    u.write_line(6, " SERIES LENGTH SHOULD NOT BE GREATER THAN ");
    u.write_line(6, common::fmt_I(3, kMaxObs));
    for (int i = 0; i < 3; ++i) u.write_line(6, "");
    write_input_warning(title);
    stop_run("", 1);
}

void write_input_warning(const common::Text<72>& title) {
    auto& u = common::units();
    u.write_line(6, "    WARNING : POSSIBLE ERROR IN INPUT FILE");
    u.write_line(6, "              PLEASE CHECK SERIES LENGTH");
    u.write_line(6, "              FOR THE SERIES :");
    u.write_line(6, "              " + std::string(title.view()));
}

double normalise_missing(double x) {
    return std::fabs(x + 99999.0) <= 1e-7 ? -99999.0 : x;
}

}  // namespace zevro
