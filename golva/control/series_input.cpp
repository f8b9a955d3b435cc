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

std::string fault;  // why the last read of values failed

// The records of a unit as the free-layout reader takes them, with the last
// one kept: a value that cannot be read is named from it.
class KeptRecords : public common::LineReader {
public:
    explicit KeptRecords(common::LineReader& in) : in_(in) {}
    bool next_line(std::string& line) override {
        if (!in_.next_line(line)) return false;
        last = line;
        ++count;
        return true;
    }
    std::string last;
    int count = 0;

private:
    common::LineReader& in_;
};

// The first value text of the record that is not a real in free layout
// (values separated by blanks and commas, r*v repeats, a slash ends the list).
std::string first_unreadable(std::string_view r) {
    std::size_t i = 0;
    while (i < r.size()) {
        const char c = r[i];
        if (c == ' ' || c == '\t' || c == ',') {
            ++i;
            continue;
        }
        if (c == '/') break;
        std::size_t j = i;
        while (j < r.size() && r[j] != ' ' && r[j] != '\t' && r[j] != ',' && r[j] != '/') ++j;
        const std::string_view token = r.substr(i, j - i);
        long long count = 0;
        std::string_view text;
        double v = 0;
        if (!common::split_repeat(token, count, text) || (!text.empty() && !common::parse_real(text, v)))
            return std::string(token);
        i = j;
    }
    return std::string(r);
}

// NZ reals in free layout from unit n: the values of `what` (the input file,
// or a file named in the messages after its `nheader` header records; -1 for
// the input file, whose records are not counted). 0, or 1 with the reason in
// `fault`.
int read_values(int n, common::VecRef<double> x, int NZ, const std::string& what, int nheader) {
    if (NZ > x.size()) return 1;  // the driver refuses such a count before
    KeptRecords in(common::units().unit(n));
    switch (common::read_free_reals(in, x.data(), NZ)) {
    case common::FreeStatus::ok: return 0;
    case common::FreeStatus::end_of_file:
        if (nheader == 0 && in.count == 0) fault = what + " IS MISSING OR EMPTY.";
        else fault = what + " ENDS BEFORE " + std::to_string(NZ) + " VALUES.";
        return 1;
    case common::FreeStatus::bad_value:
        fault = what + " HOLDS A VALUE THAT CANNOT BE READ" +
                (nheader >= 0 ? " IN RECORD " + std::to_string(nheader + in.count) : std::string()) + ": " +
                first_unreadable(in.last) + ".";
        return 1;
    }
    return 1;
}

std::string file_named(const common::Text<80>& name) { return "THE FILE " + std::string(name.trimmed()); }

}  // namespace

const std::string& values_fault() { return fault; }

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

void GETSERIE(common::VecRef<double> x, int NZ, int& status) {
    status = read_values(unit::input, x, NZ, "THE INPUT FILE SERIE", -1);
}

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
    status = read_values(unit::data_file, x, NZ, file_named(name), 0);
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
    const std::string what = file_named(name);
    std::string line;
    for (int i = 0; i < nheader; ++i) {
        if (!u.read_line(unit::data_file, line)) {
            fault = what + " IS MISSING OR HAS FEWER THAN " + std::to_string(nheader) + " HEADER RECORDS.";
            status = 1;
            return;
        }
        name = line;
    }
    status = read_values(unit::data_file, x, NZ, what, nheader);
    if (status == 0) zevro::CLOSEDEV(unit::data_file);
}

}  // namespace golva
