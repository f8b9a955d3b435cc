#include "mikuv/run_files.hpp"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>
#include <utility>

#include "common/path.hpp"
#include "common/text.hpp"
#include "mikuv/blocks/dating_state.hpp"

namespace mikuv {

namespace {

int records_read = 0;
bool holding = false;
std::string held;

}  // namespace

void end_run() {
    common::units().close_all();
    std::fflush(stdout);
    std::exit(0);
}

void report_on_console(std::string_view text) {
    common::units().open_console(kConsoleUnit);
    common::units().write_line(kConsoleUnit, text);
}

void skip_series(std::string_view reason) {
    std::string line(reason.substr(0, common::last_nonblank(reason, static_cast<int>(reason.size()))));
    line += " : SERIES ";
    line += DATINGSTATE.SERNAME.trimmed();
    line += " SKIPPED";
    put(line);
    report_on_console(line);
}

void end_run_with_report(std::string_view text) {
    report_on_console(text);
    end_run();
}

void open_output(int n, std::string_view name) {
    // Closed first, so that a series named as the one before it replaces its
    // files instead of continuing them.
    common::units().close(n);
    if (common::units().open_file(n, name, false) != 0)
        end_run_with_report(" CANNOT OPEN THE OUTPUT FILE " + std::string(name));
    // The unit table opens an existing file at its start and cuts it only at
    // the first write; a result file that receives nothing must still not
    // keep an earlier run's records.
    const std::string path = common::resolve_path(name);
    std::error_code ec;
    if (std::filesystem::file_size(path, ec) > 0 && !ec) std::filesystem::resize_file(path, 0, ec);
}

void GETINPUT(int& status) {
    if (common::units().open_file(kSerieUnit, "SERIE.KUV", true) != 0) {
        status = 1;
        return;
    }
    open_output(kListaUnit, "FDESC\\LISTA.DAT");
    records_read = 0;
    holding = false;
    status = 0;
}

bool read_serie_record(std::string& line) {
    if (holding) {
        line = std::move(held);
        holding = false;
    } else if (!common::units().read_line(kSerieUnit, line)) {
        return false;
    }
    ++records_read;
    return true;
}

void give_back_serie_record(std::string line) {
    held = std::move(line);
    holding = true;
    --records_read;
}

int serie_records_read() { return records_read; }

common::Unit& listing() { return common::units().unit(kListingUnit); }

void put(const common::Record& r) { listing().write_line(r.str()); }
void put(std::string_view line) { listing().write_line(line); }
void empty_lines(int k) {
    for (int i = 0; i < k; ++i) listing().write_line("");
}

}  // namespace mikuv
