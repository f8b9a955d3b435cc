#include "common/path.hpp"

#include <dirent.h>
#include <sys/stat.h>
#include <time.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

namespace common {

namespace {

bool is_separator(char c) { return c == '\\' || c == '/'; }

char lower_ascii(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

// The host path of entry `name` of folder `dir` ("" is the working folder).
std::string child(const std::string& dir, std::string_view name) {
    std::string p = dir;
    if (!p.empty() && p.back() != '/') p += '/';
    p += name;
    return p;
}

const char* folder_arg(const std::string& dir) { return dir.empty() ? "." : dir.c_str(); }

// ---------------------------------------------------------------------------
// Folder listings
//
// Looking a name up without regard to case needs the folder's entries, and a
// run writes thousands of files into the same few folders, which may hold
// many more already. The listing of a folder is therefore read once and kept
// (in a FolderIndex, so that finding a name or adding one costs the same
// however many entries the folder holds), with the folder's identity (device and
// inode) and modification time as they were just before the reading. Each
// later use checks them with one stat of the folder (or, for a folder found
// under its exact name on the way to another, with the stat of that other;
// see resolve): a folder that was replaced, or changed by anyone, is read
// again. The program's own creations
// (open_file through the unit table) change the folder's time too; they are
// added to the listing by note_created, which takes the new time, so that a
// run that creates files one after the other does not read the folder again
// after each. A change made by another process in the instant between such a
// creation and the stat that follows it would go unseen (or, when the listing
// was read in the tick of a change, between that reading and the creation);
// within one run only the program's own creations matter.
//
// Modification times have a granule (a clock tick or coarser): a folder that
// changed in the tick in which its listing is read may change again in that
// same tick without a new time. Such a listing serves the lookup it was read
// for and is read again at the next one.

using Kind = FolderIndex::Kind;

struct Listing {
    std::string key;  // the folder's host path as resolve_path builds it
    dev_t dev = 0;
    ino_t ino = 0;
    timespec mtime{};
    bool trusted = false;  // false: read again at the next use
    FolderIndex entries;
};

// The listings kept, one per folder looked at (a run looks at a handful).
std::vector<Listing>& listings() {
    static std::vector<Listing> all;
    return all;
}

Listing* find_listing(std::string_view dir) {
    for (Listing& l : listings())
        if (l.key == dir) return &l;
    return nullptr;
}

void drop_listing(const Listing* l) {
    auto& all = listings();
    all.erase(all.begin() + (l - all.data()));
}

bool same_time(const timespec& a, const timespec& b) { return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec; }

bool before(const timespec& a, const timespec& b) {
    return a.tv_sec < b.tv_sec || (a.tv_sec == b.tv_sec && a.tv_nsec < b.tv_nsec);
}

// Reads the entries of folder `dir` into l; false when it cannot be read.
bool read_entries(const std::string& dir, Listing& l) {
    DIR* d = ::opendir(folder_arg(dir));
    if (d == nullptr) return false;
    l.entries.clear();
    while (const dirent* e = ::readdir(d)) {
        std::string_view name(e->d_name);
        if (name == "." || name == "..") continue;
        Kind kind = e->d_type == DT_DIR ? Kind::folder
                    : (e->d_type == DT_LNK || e->d_type == DT_UNKNOWN) ? Kind::unknown
                                                                       : Kind::file;
        l.entries.add(name, kind);
    }
    ::closedir(d);
    return true;
}

// The listing of folder `dir`, current as far as the folder's time tells;
// null when `dir` is not a folder or cannot be read.
const Listing* current_listing(const std::string& dir) {
    timespec now{};
    ::clock_gettime(CLOCK_REALTIME_COARSE, &now);
    struct stat st {};
    if (::stat(folder_arg(dir), &st) != 0 || !S_ISDIR(st.st_mode)) return nullptr;

    Listing* l = find_listing(dir);
    if (l != nullptr && l->trusted && l->dev == st.st_dev && l->ino == st.st_ino && same_time(l->mtime, st.st_mtim))
        return l;
    if (l == nullptr) {
        l = &listings().emplace_back();
        l->key = dir;
    }
    if (!read_entries(dir, *l)) {
        drop_listing(l);
        return nullptr;
    }
    l->dev = st.st_dev;
    l->ino = st.st_ino;
    l->mtime = st.st_mtim;
    l->trusted = before(st.st_mtim, now);
    return l;
}

// The listing of folder `dir` as kept, without looking at the folder; null
// when none is kept or the one kept must be read again.
const Listing* kept_listing(const std::string& dir) {
    const Listing* l = find_listing(dir);
    return l != nullptr && l->trusted ? l : nullptr;
}

bool is_folder(const std::string& dir, std::string_view name, Kind kind) {
    if (kind != Kind::unknown) return kind == Kind::folder;
    struct stat st {};
    return ::stat(child(dir, name).c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// The entry of the listing l of folder `dir` to use for component `want`: the
// exact name when it exists (and is a folder, when a folder is needed; exact
// is then true), else the first entry in byte order whose name equals it but
// for case; empty when there is none.
std::string match_entry(const Listing& l, const std::string& dir, const std::string& want, bool need_folder,
                        bool& exact) {
    exact = false;
    std::string_view first;
    bool found = false;
    l.entries.for_each_match(want, [&](std::string_view name, Kind kind) {
        if (exact || (need_folder && !is_folder(dir, name, kind))) return;
        exact = name == want;
        if (exact || !found || name < first) first = name;
        found = true;
    });
    return found ? std::string(first) : std::string();
}

// The exact name alone, for a folder that may be searched but not read.
std::string exact_entry(const std::string& dir, const std::string& want, bool need_folder) {
    struct stat st {};
    if (::stat(child(dir, want).c_str(), &st) == 0 && (!need_folder || S_ISDIR(st.st_mode))) return want;
    return {};
}

// resolve_path. A folder found under its exact name in a kept listing is
// taken without looking at the folder that holds it (check_every false): the
// next folder that is looked at (the one that holds the last component, at
// the latest) is reached through it, so its stat proves that the folders
// before it still exist under those names, and an exact name is the one used
// whatever else the folder holds. Every other result (a name found in another
// case, or not found) depends on the whole listing, whose folder is looked
// at. When a folder taken on trust turns out to be gone, broken is set and
// the caller resolves the name again with check_every.
std::string resolve(std::string_view name, bool check_every, bool& broken) {
    broken = false;
    const bool from_root = is_separator(name.front());
    std::string result = from_root ? "/" : "";
    bool lookup = true;      // false once a folder of the name is missing
    bool unproven = false;   // folders taken on trust since the last stat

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
            std::string found;
            bool exact = false;
            const Listing* l = check_every || last ? nullptr : kept_listing(result);
            if (l != nullptr) found = match_entry(*l, result, comp, true, exact);
            if (l != nullptr && exact) {
                unproven = true;
            } else {
                l = current_listing(result);
                if (l == nullptr && unproven) {
                    broken = true;
                    return {};
                }
                unproven = false;
                found = l != nullptr ? match_entry(*l, result, comp, !last, exact) : exact_entry(result, comp, !last);
            }
            if (found.empty())
                lookup = false;
            else
                comp = std::move(found);
        }
        result = child(result, comp);
    }
    if (unproven) {
        struct stat st {};
        if (::stat(folder_arg(result), &st) != 0) broken = true;
    }
    return result;
}

}  // namespace

std::string resolve_path(std::string_view name) {
    if (name.empty()) return {};
    bool broken = false;
    std::string result = resolve(name, false, broken);
    if (broken) result = resolve(name, true, broken);
    return result;
}

void note_created(std::string_view path) {
    const std::size_t slash = path.rfind('/');
    const std::string dir(slash == std::string_view::npos ? std::string_view() : path.substr(0, slash == 0 ? 1 : slash));
    const std::string_view leaf = slash == std::string_view::npos ? path : path.substr(slash + 1);
    Listing* l = find_listing(dir);
    if (l == nullptr) return;
    if (!l->entries.add(leaf, Kind::file)) return;  // it was there already
    struct stat st {};
    if (::stat(folder_arg(dir), &st) != 0 || st.st_dev != l->dev || st.st_ino != l->ino) {
        drop_listing(l);
        return;
    }
    l->mtime = st.st_mtim;
    l->trusted = true;
}

// ---------------------------------------------------------------------------
// FolderIndex

std::uint64_t FolderIndex::folded_hash(std::string_view s) {
    // FNV-1a over the folded bytes, then a final mix so that the low bits,
    // which pick the slot, depend on every byte.
    std::uint64_t h = 14695981039346656037ull;
    for (char c : s) {
        h ^= static_cast<unsigned char>(lower_ascii(c));
        h *= 1099511628211ull;
    }
    h ^= h >> 32;
    h *= 0x9E3779B97F4A7C15ull;
    return h ^ (h >> 29);
}

bool FolderIndex::equal_folded(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (lower_ascii(a[i]) != lower_ascii(b[i])) return false;
    return true;
}

std::string_view FolderIndex::name_at(std::uint32_t slot) const { return std::string_view(names_.data() + slot); }

void FolderIndex::clear() {
    names_.clear();
    slots_.clear();
    count_ = 0;
}

bool FolderIndex::add(std::string_view name, Kind kind) {
    bool held = false;
    for_each_match(name, [&](std::string_view n, Kind) { held = held || n == name; });
    if (held) return false;
    // The host's names hold no '\0', which ends a name here.
    if (name.find('\0') != std::string_view::npos) return false;
    if (names_.size() + name.size() + 2 > UINT32_MAX) return false;
    if (2 * (count_ + 1) > slots_.size()) grow();
    names_ += static_cast<char>(kind);
    const auto at = static_cast<std::uint32_t>(names_.size());
    names_ += name;
    names_ += '\0';
    const std::size_t mask = slots_.size() - 1;
    std::size_t i = folded_hash(name) & mask;
    while (slots_[i] != 0) i = (i + 1) & mask;
    slots_[i] = at;
    ++count_;
    return true;
}

void FolderIndex::grow() {
    std::vector<std::uint32_t> old(std::max<std::size_t>(16, 2 * slots_.size()), 0);
    old.swap(slots_);
    const std::size_t mask = slots_.size() - 1;
    for (std::uint32_t at : old) {
        if (at == 0) continue;
        std::size_t i = folded_hash(name_at(at)) & mask;
        while (slots_[i] != 0) i = (i + 1) & mask;
        slots_[i] = at;
    }
}

}  // namespace common
