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

#include <string>
#include <string_view>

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
// the program created is found by its next lookup in any case.
std::string resolve_path(std::string_view name);

// Records that the file at host path `path` (as resolve_path returned it)
// exists now, because the program has just created or opened it.
void note_created(std::string_view path);

}  // namespace common
