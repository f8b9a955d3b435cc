#include "golva/control/series_input.hpp"

#include <string>
#include <utility>
#include <vector>

#include "common/free_read.hpp"
#include "common/paramblock.hpp"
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

// The records of the input file as GOLVA's readers take them (the title and
// count line, the values, the name lines, the INPUT block): counted, so that
// a value can be named by its record, and the last one can be given once
// more (to the block reader after a look for where the values of a series
// end, or from a point on to a read that goes on past a value that is not a
// number). They read unit 5 from the start of the program on.
common::RecordsGivenAgain& input() {
    static common::RecordsGivenAgain records = [] {
        common::RecordsGivenAgain r;
        r.restart(common::units().unit(unit::input));
        return r;
    }();
    return records;
}

// The records of a data file as the free-layout reader takes them, counted:
// a value that cannot be read is named by its record.
class CountedRecords : public common::LineReader {
public:
    explicit CountedRecords(common::LineReader& in) : in_(in) {}
    bool next_line(std::string& line) override {
        if (!in_.next_line(line)) return false;
        ++count;
        return true;
    }
    int count = 0;

private:
    common::LineReader& in_;
};

// NZ reals in free layout from the data file on unit n, `what` in the
// messages, after its `nheader` header records. 0, or 1 with the reason in
// `fault`.
int read_values(int n, common::VecRef<double> x, int NZ, const std::string& what, int nheader) {
    if (NZ > x.size()) return 1;  // the driver refuses such a count before
    CountedRecords in(common::units().unit(n));
    common::FreeFault f;
    switch (common::read_free_reals(in, x.data(), NZ, &f)) {
    case common::FreeStatus::ok: return 0;
    case common::FreeStatus::end_of_file:
        if (nheader == 0 && in.count == 0) fault = what + " IS MISSING OR EMPTY.";
        else fault = what + " ENDS BEFORE " + std::to_string(NZ) + " VALUES.";
        return 1;
    case common::FreeStatus::bad_value:
        fault = what + " HOLDS A VALUE THAT CANNOT BE READ IN RECORD " + std::to_string(nheader + in.count) + ": " +
                f.token + ".";
        return 1;
    }
    return 1;
}

// After a value of a series in the input file that is not a number (first):
// whether the items from the count line up to the series' own INPUT block
// number exactly NZ, which shows where its values end. The read goes on past
// values that are not numbers, for one item more than NZ, so that an item
// where the block should stand shows that the count does not hold; a slash,
// which ends a list wherever it stands, leaves the count unknown. The
// block's record is given again to the block reader.
bool values_end_at_own_block(int NZ, const common::FreeFault& first) {
    long long items = first.item + first.items;
    std::string rest = first.rest;
    std::vector<double> past;
    for (;;) {
        const long long n = NZ + 1 - items;
        past.resize(static_cast<std::size_t>(n));
        input().give_again_from(std::move(rest));
        common::FreeFault f;
        switch (common::read_free_reals(input(), past.data(), static_cast<int>(n), &f)) {
        case common::FreeStatus::ok: return false;  // an item more than NZ, or a slash
        case common::FreeStatus::end_of_file: return false;
        case common::FreeStatus::bad_value: break;
        }
        if (common::record_opens_block(input().last(), "INPUT")) {
            if (items + f.item != NZ) return false;
            input().give_again();
            return true;
        }
        items += f.item + f.items;
        if (items > NZ) return false;
        rest = std::move(f.rest);
    }
}

std::string file_named(const common::Text<80>& name) { return "THE FILE " + std::string(name.trimmed()); }

}  // namespace

const std::string& values_fault() { return fault; }

common::LineReader& input_records() { return input(); }

void restart_input_records() { input().restart(common::units().unit(unit::input)); }

void GETSERIENAME(common::Text<72>& title, int& NZ, int& year, int& period, int& READMODE, int& status) {
    std::string line;
    status = 1;
    if (!input().next_line(line)) return;
    title = line;
    int counts[4] = {NZ, year, period, READMODE};
    switch (common::read_free_ints(input(), counts, 4)) {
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
    status = 1;
    if (NZ > x.size()) return;  // the driver refuses such a count before
    common::FreeFault f;
    switch (common::read_free_reals(input(), x.data(), NZ, &f)) {
    case common::FreeStatus::ok: status = 0; return;
    case common::FreeStatus::end_of_file:
        fault = "THE INPUT FILE SERIE ENDS BEFORE " + std::to_string(NZ) + " VALUES.";
        return;
    case common::FreeStatus::bad_value: break;
    }
    fault = "THE INPUT FILE SERIE HOLDS A VALUE THAT CANNOT BE READ IN RECORD " + std::to_string(input().number()) +
            ": " + f.token + ".";
    // A record that opens the block where a value is expected: the series
    // is shorter than its count, and where its values end is not known.
    if (common::record_opens_block(input().last(), "INPUT")) return;
    if (values_end_at_own_block(NZ, f)) status = 3;
}

common::Text<80> read_name_line() {
    std::string line;
    if (!input().next_line(line)) input_error("END OF FILE WHERE A FILE OR FOLDER NAME IS EXPECTED");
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
