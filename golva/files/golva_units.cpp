#include "golva/files/golva_units.hpp"

#include <string>

#include "common/free_write.hpp"
#include "common/units.hpp"
#include "zevro/files/run_stop.hpp"

namespace golva {

void listing(std::string_view text) { common::units().write_line(unit::listing, text); }

void console(std::string_view text) { common::units().write_line(unit::console, text); }

void listing_list(std::initializer_list<common::FmtArg> items) {
    common::units().write_line(unit::listing, common::list_directed(items));
}

void listing_values(std::string_view text, common::VecRef<const double> v, int n) {
    // A free-layout record of items is the items' own records joined: each
    // number is written after one blank.
    std::string s = text.empty() ? std::string() : common::list_directed({text});
    for (int i = 1; i <= n; ++i) s += common::list_directed({v(i)});
    common::units().write_line(unit::listing, s);
}

// The stop of ZEVRO's file layer does exactly this.
void stop_run(std::string_view text, int status) { zevro::stop_run(text, status); }

}  // namespace golva
