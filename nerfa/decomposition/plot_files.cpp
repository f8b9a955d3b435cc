#include "nerfa/decomposition/plot_files.hpp"

#include "common/text.hpp"
#include "nerfa/blocks/capacities.hpp"
#include "nerfa/blocks/run.hpp"
#include "nerfa/blocks/series.hpp"
#include "nerfa/files/file_units.hpp"

namespace nerfa {

namespace {

// The header and values of one file under graph folder + folder word + name,
// the name lower-cased; kfmt is the format of the last header record.
void write_plot(std::string_view folder, std::string_view name, std::string_view title,
                common::VecRef<const double> values, int n, int k, double r, std::string_view kfmt) {
    common::Text<kPlotNameLen> lname;
    lname = name;
    STRTOLOW(lname);
    common::Text<kPlotTitleLen> ptitle;
    ptitle = title;
    std::string path(CMDLINE.GRAPHDIR.trimmed());
    path += folder;
    path += lname.trimmed();
    Name full;
    full = path;
    int status = 0;
    OPENDEVICE(full, unit::plot, 0, status);
    if (status != 0) return;
    common::Unit& u = common::units().unit(unit::plot);
    common::write_format(u, "(I3)", {n});
    common::write_format(u, "(F11.4)", {r});
    common::write_format(u, "(2X,A8)", {SERIESINFO.SHORTTITLE});
    common::write_format(u, "(2X,A)", {ptitle.trimmed()});
    common::write_format(u, kfmt, {k});
    for (int i = 1; i <= n; ++i) common::write_format(u, "(G16.8)", {values(i)});
    CLOSEDEVICE(unit::plot);
}

}  // namespace

void write_spectrum_file(std::string_view name, std::string_view title, common::VecRef<const double> values, int n,
                         int k, double r) {
    write_plot("\\spectra\\", name, title, values, n, k, r, "(I4)");
}

void write_gain_file(std::string_view name, std::string_view title, common::VecRef<const double> values, int n,
                     int k, double r) {
    write_plot("\\filters\\", name, title, values, n, k, r, "(I3)");
}

}  // namespace nerfa
