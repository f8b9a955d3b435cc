#include "zevro/control/series_input.hpp"

#include <cmath>
#include <string>
#include <vector>

#include "common/free_read.hpp"
#include "common/record.hpp"
#include "common/units.hpp"
#include "zevro/blocks/run_state.hpp"
#include "zevro/blocks/series.hpp"
#include "zevro/files/file_units.hpp"
#include "zevro/files/run_stop.hpp"

namespace zevro {

namespace {

// The series records reach the readers through this one, which keeps the
// last record it passed on and how the last read ended, so that a record
// that cannot be read can be named on the console.
class RecordingReader : public common::LineReader {
public:
    bool next_line(std::string& line) override {
        if (!common::units().read_line(unit::input, line)) return false;
        last = line;
        ++records;
        return true;
    }
    std::string last;
    long records = 0;
    SeriesReadEnd end = SeriesReadEnd::none;
};
RecordingReader reader;

// Values of the last series read that lie in [-1e-9, 1e-8].
int near_zero_count = 0;

std::string input_file_name() { return std::string(ERRTEST.INFILE.trimmed()); }

// A record as the console can show it: its first 72 characters, control and
// other non-printing characters as '?'.
std::string shown(std::string_view record) {
    std::string s(record.substr(0, 72));
    for (char& c : s)
        if (static_cast<unsigned char>(c) < 32 || static_cast<unsigned char>(c) > 126) c = '?';
    return "\"" + s + "\"";
}

}  // namespace

void GETSERIENAME(common::Text<72>& title, int& NZ, int& year, int& period, int& status) {
    auto& u = common::units();
    std::string line;
    status = 1;
    reader.end = SeriesReadEnd::end_of_file;
    if (!reader.next_line(line)) return;
    title = line;

    int counts[3] = {NZ, year, period};
    switch (common::read_free_ints(reader, counts, 3)) {
    case common::FreeStatus::ok:
        break;
    case common::FreeStatus::end_of_file:
        return;
    case common::FreeStatus::bad_value:
        u.write_line(6, " INPUT ERROR: THE COUNT LINE OF A SERIES CANNOT BE READ");
        u.write_line(6, std::string(" IN THE INPUT FILE ") + input_file_name());
        u.write_line(6, " RECORD: " + shown(reader.last));
        if (DRIVER.series_read == 0) u.write_line(6, " NO SERIES COULD BE READ FROM THE INPUT FILE " + input_file_name());
        stop_run("", 1);
    }
    NZ = counts[0];
    year = counts[1];
    period = counts[2];
    status = 0;
    reader.end = SeriesReadEnd::none;
}

void GETSERIE(common::VecRef<double> x, int NZ, int& status) {
    status = 0;
    reader.end = SeriesReadEnd::none;
    if (NZ <= 0) return;
    if (NZ > x.size()) { status = 1; return; }  // the caller rejects such a count before
    switch (common::read_free_reals(reader, x.data(), NZ)) {
    case common::FreeStatus::ok:
        break;
    case common::FreeStatus::end_of_file:
        reader.end = SeriesReadEnd::end_of_file;
        status = 1;
        return;
    case common::FreeStatus::bad_value:
        reader.end = SeriesReadEnd::bad_value;
        status = 1;
        return;
    }
    int near_zero = 0;
    for (int t = 1; t <= NZ; ++t)
        if (x(t) >= -1e-9 && x(t) <= 1e-8) ++near_zero;
    near_zero_count = near_zero;
    if (near_zero > NZ / 2) {
        reader.end = SeriesReadEnd::near_zero;
        status = 2;
    }
}

void stop_no_series() {
    auto& u = common::units();
    u.write_line(6, " NO SERIES COULD BE READ FROM THE INPUT FILE " + input_file_name());
    switch (reader.end) {
    case SeriesReadEnd::none:
        break;
    case SeriesReadEnd::end_of_file:
        if (reader.records == 0)
            u.write_line(6, " THE FILE HOLDS NO RECORD");
        else
            u.write_line(6, " THE FILE ENDS WITHIN THE FIRST SERIES RECORD, AFTER " + shown(reader.last));
        break;
    case SeriesReadEnd::bad_value:
        u.write_line(6, " FIRST RECORD THAT COULD NOT BE READ: " + shown(reader.last));
        break;
    case SeriesReadEnd::near_zero:
        u.write_line(6, " MORE THAN HALF OF THE VALUES OF THE FIRST SERIES LIE BETWEEN -1E-9 AND 1E-8");
        break;
    }
    stop_run("", 1);
}

void report_values_not_read(const common::Text<72>& title) {
    if (reader.end != SeriesReadEnd::bad_value) {
        write_input_warning(title);
        return;
    }
    auto& u = common::units();
    u.write_line(6, " INPUT ERROR: A VALUE OF THE SERIES IS NOT A NUMBER");
    u.write_line(6, std::string(" IN THE INPUT FILE ") + input_file_name());
    u.write_line(6, " RECORD: " + shown(reader.last));
    u.write_line(6, "      FOR THE SERIES : " + std::string(title.view()));
    u.write_line(6, " THE SERIES AFTER IT ARE NOT READ");
    stop_run("", 1);
}

void report_input_not_opened(int status) {
    common::units().write_line(
        6, std::string(status == 2 ? " THERE IS NO INPUT FILE " : " THE INPUT FILE CANNOT BE OPENED: ") +
               input_file_name());
}

void report_end_mark_first() {
    common::units().write_line(6, " THE INPUT FILE " + input_file_name() +
                                      " HOLDS NO SERIES: ITS FIRST TITLE \"***\" MARKS THE END OF THE INPUT");
}

void skip_series_values(int NZ, int& status) {
    status = 0;
    reader.end = SeriesReadEnd::none;
    if (NZ <= 0) return;
    // A count beyond what any input file holds cannot be read past: the
    // values would run to the end of the file.
    if (NZ > kMaxSkippedValues) {
        reader.end = SeriesReadEnd::end_of_file;
        status = 1;
        return;
    }
    std::vector<double> values(static_cast<std::size_t>(NZ));
    switch (common::read_free_reals(reader, values.data(), NZ)) {
    case common::FreeStatus::ok: break;
    case common::FreeStatus::end_of_file: reader.end = SeriesReadEnd::end_of_file; status = 1; break;
    case common::FreeStatus::bad_value: reader.end = SeriesReadEnd::bad_value; status = 1; break;
    }
}

std::string series_too_long_reason(int NZ) {
    return "SERIES LENGTH " + std::to_string(NZ) + " SHOULD NOT BE GREATER THAN " + std::to_string(kMaxObs);
}

std::string near_zero_reason(int NZ) {
    return std::to_string(near_zero_count) + " OF THE " + std::to_string(NZ) +
           " VALUES LIE BETWEEN -1E-9 AND 1E-8: MORE THAN HALF OF THE SERIES IS ZERO";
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
