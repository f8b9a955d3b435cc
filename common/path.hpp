// File names as the programs build them, turned into host paths.
//
// The programs write names such as "OUTPUT\LIST.ZVR": a backslash (or a
// slash) separates folders, and letter case is not significant. On a host
// whose file system distinguishes case, each component of the name is looked
// up in the folder that holds it: a file or folder of exactly that name is
// used when it exists, otherwise one whose name differs only in case. A
// component that matches nothing is kept as written, and so is everything
// after it. Resolution never creates a folder.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace common {

// The host path to use for the program's file name `name`, for reading as for
// writing. Separators become '/'; a name that starts with a separator is taken
// from the root, any other from the working folder. Empty components (doubled
// separators) are dropped, "." and ".." are kept as they stand. When several
// entries differ from a component only in case and none matches exactly, the
// first in byte order is used, so that the choice does not depend on the order
// in which the folder lists them. An empty name gives an empty path.
//
// The listing of each folder that a lookup reads is kept for the run and read
// again only when the folder's time shows a change (see path.cpp); the unit
// table reports each file it creates through note_created, so that a file
// the program created is found by its next lookup in any case. A lookup costs
// the same whatever the number of entries of the folder and of files created.
std::string resolve_path(std::string_view name);

// Records that the file at host path `path` (as resolve_path returned it)
// exists now, because the program has just created or opened it.
void note_created(std::string_view path);

// The entries of one folder, indexed by their names folded to lower case
// (ASCII letters only, as every lookup folds them): a hashed table, so that
// adding an entry and finding the entries of a name take a time independent
// of the number of entries. Each entry costs its name plus two bytes in one
// text of names and two to four slots of four bytes (the table is kept
// between a quarter and a half full). resolve_path keeps one per folder; it
// is declared here to be tested on its own.
class FolderIndex {
public:
    enum class Kind : unsigned char { file, folder, unknown };  // unknown: a link or a type not given

    void clear();
    // Adds the entry `name` of kind `kind`; false (and nothing changes) when
    // an entry of exactly that name is held already, when the name holds a
    // '\0' (no host name does) or when the index is full (its names fill
    // 4 GiB).
    bool add(std::string_view name, Kind kind);
    // Calls f(name, kind) for each entry whose name equals `want` but for
    // case, in no particular order.
    template <class F>
    void for_each_match(std::string_view want, F&& f) const;
    std::size_t size() const { return count_; }

private:
    static std::uint64_t folded_hash(std::string_view s);
    static bool equal_folded(std::string_view a, std::string_view b);
    std::string_view name_at(std::uint32_t slot) const;
    Kind kind_at(std::uint32_t slot) const { return static_cast<Kind>(names_[slot - 1]); }
    void grow();

    // Each entry is its kind (one byte), its name and a '\0'; a slot holds
    // the position of an entry's name (never 0: its kind comes first), 0 when
    // the slot is free.
    std::string names_;
    std::vector<std::uint32_t> slots_;  // a power of two in size, probed in turn
    std::size_t count_ = 0;
};

template <class F>
void FolderIndex::for_each_match(std::string_view want, F&& f) const {
    if (slots_.empty()) return;
    const std::size_t mask = slots_.size() - 1;
    for (std::size_t i = folded_hash(want) & mask; slots_[i] != 0; i = (i + 1) & mask) {
        const std::string_view name = name_at(slots_[i]);
        if (equal_folded(name, want)) f(name, kind_at(slots_[i]));
    }
}

}  // namespace common
