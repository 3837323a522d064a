// Paths written on Windows, found as Windows would find them: a backslash
// separates components like a slash, and letter case does not matter.
// File-system lookups only; callers say on the console or in a report what
// the lookup found.
#pragma once
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

enum class PathMatch {
    exact,           // the path exists byte for byte as named
    windowsOnly,     // found only with backslashes as separators and/or another letter case
    ambiguous,       // as windowsOnly, but a component matched several entries
    missing,         // nothing matches
    tooManyEntries,  // the search would read more directory entries than allowed
};

// `named` with slashes for its backslashes.
std::string withSlashes(std::string_view named);

struct ResolvedPath {
    // The spelling to open. When nothing was found: the name with slashes
    // for backslashes, so the open fails with the name the content gave.
    std::string path;
    PathMatch match = PathMatch::missing;
    // ambiguous: every spelling of the first component that matched several
    // entries, none of them exactly (the path up to it), in byte order.
    std::vector<std::string> candidates;
};

// The search reads each directory on the way once per component; this many
// entries in all bounds the work for a path through huge directories.
constexpr size_t windowsPathEntryLimit = 100000;

// Resolves `named` relative to the current directory (or from the root when it
// begins with a separator). When the path does not exist as named, each
// component is taken as spelled when that exists, else looked up ignoring
// ASCII letter case, the first of several matches in byte order. Components
// before the last match directories only. "." and empty components are
// skipped; ".." removes the component before it, as on Windows.
ResolvedPath resolveWindowsPath(std::string_view named, size_t entryLimit = windowsPathEntryLimit);

}  // namespace platform
