#include "zevro/control/series_input.hpp"

#include <cmath>
#include <string>
#include <vector>

#include "common/free_read.hpp"
#include "common/paramblock.hpp"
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
        if (!input_records().next_line(line)) return false;
        last = line;
        ++records;
        if (keep_taken) taken.push_back(line);
        return true;
    }
    std::string last;
    long records = 0;
    // The records of the values being read, kept while keep_taken is set.
    bool keep_taken = false;
    std::vector<std::string> taken;
    SeriesReadEnd end = SeriesReadEnd::none;
};
RecordingReader reader;

// Values of the last series read that lie in [-1e-9, 1e-8].
int near_zero_count = 0;

// Why the values of the last series read cannot be kept, when GETSERIE gave
// status 3.
std::string value_fault;

// The items that a free-layout list takes from a record (as read_free_reals
// counts them: blanks, commas and the record end separate, r*v and r* stand
// for r items, a comma after a comma or at the start of the list for an empty
// one), added to count. A slash, which ends a list wherever it stands, makes
// the count unknown: false.
bool count_list_items(const std::string& line, bool& after_comma, long long& count) {
    std::size_t i = 0;
    while (i < line.size()) {
        const char c = line[i];
        if (c == ' ' || c == '\t') { ++i; continue; }
        if (c == '/') return false;
        if (c == ',') {
            if (after_comma) ++count;
            after_comma = true;
            ++i;
            continue;
        }
        std::size_t j = i;
        while (j < line.size() && line[j] != ' ' && line[j] != '\t' && line[j] != ',' && line[j] != '/') ++j;
        long long r = 1;
        std::string_view text;
        if (!common::split_repeat(std::string_view(line).substr(i, j - i), r, text)) r = 1;
        count += r;
        after_comma = false;
        i = j;
    }
    return true;
}

// After a value that is not a number: whether the series' own INPUT block
// shows where its values end. The records from the one after the count line
// up to the first record with an INPUT mark must hold exactly NZ items; then
// the mark's record is given back to the input, for the block reader, and
// true. Otherwise every record read ahead is given back and the last record
// read stays the one at fault (false). The look-ahead ends as soon as the
// records hold more than NZ items, so it never reads far past the series.
bool values_end_at_own_block(int NZ, const std::string& bad) {
    // A record that holds the mark is the block itself, met before the NZ
    // values: the series is too short, and its end cannot be told.
    if (common::record_opens_block(bad, "INPUT")) return false;
    long long items = 0;
    bool after_comma = true;
    bool counted = true;
    for (const std::string& r : reader.taken) counted = counted && count_list_items(r, after_comma, items);
    std::vector<std::string> ahead;
    std::string line;
    bool met_mark = false;
    while (counted && items <= NZ && input_records().next_line(line)) {
        met_mark = common::record_opens_block(line, "INPUT");
        ahead.push_back(line);
        if (met_mark) break;
        counted = count_list_items(line, after_comma, items);
    }
    if (met_mark && counted && items == NZ) {
        give_back_input({ahead.back()});
        return true;
    }
    give_back_input(ahead);
    reader.last = bad;
    return false;
}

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
    reader.taken.clear();
    reader.keep_taken = true;
    common::FreeFault fault;
    const common::FreeStatus read = common::read_free_reals(reader, x.data(), NZ, &fault);
    reader.keep_taken = false;
    switch (read) {
    case common::FreeStatus::ok:
        break;
    case common::FreeStatus::end_of_file:
        reader.end = SeriesReadEnd::end_of_file;
        status = 1;
        return;
    case common::FreeStatus::bad_value: {
        reader.end = SeriesReadEnd::bad_value;
        status = 1;
        const std::string bad = reader.last;
        if (values_end_at_own_block(NZ, bad)) {
            value_fault = "THE VALUE " + shown(fault.token) + " OF THE SERIES IS NOT A NUMBER, IN THE RECORD " +
                          shown(bad);
            status = 3;
        }
        reader.taken.clear();
        return;
    }
    }
    int near_zero = 0;
    for (int t = 1; t <= NZ; ++t)
        if (x(t) >= -1e-9 && x(t) <= 1e-8) ++near_zero;
    near_zero_count = near_zero;
    if (near_zero > NZ / 2) status = 2;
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

std::string value_fault_reason() { return value_fault; }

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
