/*
 * Gives the stages one way to abandon a series, the exception SeriesFault, and routes failed array
 * index checks into it once the handler is installed.
 */
#include "zevro/files/series_fault.hpp"

#include <cctype>

#include "common/fixed.hpp"
#include "common/units.hpp"
#include "zevro/blocks/series.hpp"
#include "zevro/files/file_units.hpp"

namespace zevro {

void refuse_series(std::string reason) { throw SeriesFault{std::move(reason)}; }

namespace {

void index_fault(const char* what, long index, long bound) {
    std::string kind(what);
    // The cast to unsigned char is needed because toupper is undefined for negative char values.
    for (char& c : kind) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    refuse_series("INTERNAL ERROR: " + kind + " INDEX " + std::to_string(index) + " OUTSIDE 1.." +
                  std::to_string(bound));
}

}  // namespace

// Since the handler throws, control does not return to the failed index check.
void refuse_series_on_index_faults() { common::set_fixed_fault_handler(index_fault); }

void report_on_console(std::initializer_list<std::string_view> records) {
    auto& u = common::units();
    for (std::string_view r : records) {
        while (!r.empty() && r.back() == ' ') r.remove_suffix(1);
        u.write_line(unit::console, std::string(r));
    }
    u.write_line(unit::console, "      FOR THE SERIES : " + std::string(SERIESID.STITLE.view()));
}

}  // namespace zevro
