#include "common/path.hpp"

#include <filesystem>
#include <system_error>

namespace common {

namespace {

namespace fs = std::filesystem;

bool is_separator(char c) { return c == '\\' || c == '/'; }

char lower_ascii(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

bool equal_ignoring_case(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t k = 0; k < a.size(); ++k)
        if (lower_ascii(a[k]) != lower_ascii(b[k])) return false;
    return true;
}

// The entry of folder `dir` to use for component `want`: the exact name when it
// exists (and is a folder, when a folder is needed), else the first entry in
// byte order whose name equals it but for case; empty when there is none.
std::string match_entry(const fs::path& dir, const std::string& want, bool need_folder) {
    std::error_code ec;
    fs::path exact = dir / want;
    fs::file_status st = fs::status(exact, ec);
    if (!ec && fs::exists(st) && (!need_folder || fs::is_directory(st))) return want;

    std::string best;
    fs::directory_iterator it(dir.empty() ? fs::path(".") : dir, ec);
    if (ec) return best;
    for (fs::directory_iterator end; it != end; it.increment(ec)) {
        if (ec) break;
        std::string entry = it->path().filename().string();
        if (!equal_ignoring_case(entry, want)) continue;
        if (need_folder && !it->is_directory(ec)) continue;
        if (best.empty() || entry < best) best = entry;
    }
    return best;
}

}  // namespace

std::string resolve_path(std::string_view name) {
    if (name.empty()) return {};

    const bool from_root = is_separator(name.front());
    fs::path dir = from_root ? fs::path("/") : fs::path();
    std::string result = from_root ? "/" : "";
    bool lookup = true;  // false once a folder of the name is missing

    std::size_t pos = 0;
    while (pos < name.size()) {
        std::size_t end = pos;
        while (end < name.size() && !is_separator(name[end])) ++end;
        std::string comp(name.substr(pos, end - pos));
        const bool last = (end >= name.size()) ||
                          name.find_first_not_of("\\/", end) == std::string_view::npos;
        pos = end + 1;
        if (comp.empty()) continue;

        if (lookup && comp != "." && comp != "..") {
            std::string found = match_entry(dir, comp, !last);
            if (found.empty())
                lookup = false;
            else
                comp = std::move(found);
        }
        if (!result.empty() && result.back() != '/') result += '/';
        result += comp;
        dir /= comp;
    }
    return result;
}

}  // namespace common
