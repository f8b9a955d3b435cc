/*
 * Turns a series title into a plot-file name, writes such names to list units and looks for them
 * under the graph folder.
 */
#include "nerfa/analysis/series_file_name.hpp"

#include <algorithm>
#include <filesystem>
#include <string>

#include "common/path.hpp"
#include "common/units.hpp"
#include "nerfa/blocks/run.hpp"

namespace nerfa {

common::Text<kPlotNameLen> series_file_name(const common::Text<kTitleLen>& title, std::string_view extension) {
    // The min keeps this unsigned subtraction from wrapping on an overlong extension; ".FTR"
    // leaves 12 - 4 = 8 title characters.
    const std::size_t room = kPlotNameLen - std::min<std::size_t>(extension.size(), kPlotNameLen);
    const std::string_view t = title.trimmed();
    std::string name(t.substr(0, std::min(room, t.size())));
    for (char& c : name)
        if (c == '\\' || c == '/' || c == ':') c = '_';
    name += extension;
    return common::Text<kPlotNameLen>(name);
}

void list_per_series_file(int unit, const common::Text<kPlotNameLen>& name) {
    common::units().write_line(unit, name.view());
}

bool plot_file_exists(const common::Text<kPlotNameLen>& name, std::string_view subfolder) {
    std::string path(CMDLINE.GRAPHDIR.trimmed());
    path += subfolder;
    path += name.trimmed();
    std::error_code ec;
    // With ec passed, a failed lookup yields false instead of throwing.
    return std::filesystem::is_regular_file(common::resolve_path(path), ec);
}

}  // namespace nerfa
