/*
 * Opens plot-data files by code, writes their common header records and formats numbers for them.
 * open_plot_file takes the title, the listing name and the -OF name from the shared blocks, so
 * these must be set before the call.
 */
#include "zevro/files/plot_data_files.hpp"

#include "common/free_write.hpp"
#include "common/record.hpp"
#include "common/text.hpp"
#include "common/units.hpp"
#include "zevro/blocks/model.hpp"
#include "zevro/blocks/run_state.hpp"
#include "zevro/blocks/series.hpp"
#include "zevro/files/file_units.hpp"

namespace zevro {

void open_plot_file(int code, int unit, int ibase, int index) {
    common::Text<80> fname;
    GRNAME(fname, COMLINE.of_name, SERIESID.STITLE, DRIVER.LSTNAME, COMLINE.of_len, ibase, index, code);
    int status = 0;
    OPENDEV(fname, unit, 0, status);
}

void write_plot_header(int unit, std::initializer_list<std::string_view> leading, std::string_view plot_title) {
    auto& u = common::units();
    for (std::string_view r : leading) u.write_line(unit, r);
    u.write_line(unit, SERIESID.STITLE.view());
    u.write_line(unit, plot_title);
    u.write_line(unit, common::fmt_I(3, DIFFSPEC.MQ));
}

std::string wide_F(int w, int d, double v) {
    std::string s = common::fmt_F(w, d, v);
    // The formatter marks a value too wide for its field with asterisks, so the first character
    // tells whether the fallback is needed.
    if (s.front() != '*') return s;
    s = common::list_directed({v});
    if (static_cast<int>(s.size()) < w) s.insert(0, static_cast<std::size_t>(w) - s.size(), ' ');
    return s;
}

std::string wide_I(int w, long long v) {
    const std::string s = common::fmt_I(w, v);
    // wide_I(3, 12345) thus returns "12345", longer than its field.
    return s.front() == '*' ? std::to_string(v) : s;
}

}  // namespace zevro
