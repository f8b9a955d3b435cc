// Passing a series over: the way a stage refuses a series that it cannot
// treat without stopping the run. The series loop of the driver catches the
// fault, writes its reason in the listing and on the console with the series
// title, and goes on with the next series (or model) as ITER says.
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

namespace zevro {

// What a refused series carries to the series loop: the reason, one record
// of upper-case text ("MQ = 0 OUTSIDE 1 TO 24").
struct SeriesFault {
    std::string reason;
};

// Refuses the current series with the given reason.
[[noreturn]] void refuse_series(std::string reason);

// Makes a failed index check of the fixed arrays refuse the current series
// (reason "INTERNAL ERROR: <kind> INDEX <i> OUTSIDE 1..<n>") instead of
// aborting the run. Installed once by the driver at the start of a run.
void refuse_series_on_index_faults();

// Writes the records (trailing blanks cut) and "      FOR THE SERIES : " with
// the title on the console: what a user running many series sees of an error
// that the listing reports.
void report_on_console(std::initializer_list<std::string_view> records);

}  // namespace zevro
