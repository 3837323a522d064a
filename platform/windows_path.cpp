/*
 * Finds the existing file meant by a path written with backslashes or in another letter case.
 * resolveWindowsPath tries the slashed path whole; if that fails, it splits the path into
 * components and walks down from the root or the current directory, keeping each component that
 * exists as spelled and scanning the directory for the others. The scans of one call share one
 * budget of entries, and nothing is kept between calls.
 */
#include "platform/windows_path.h"

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>

namespace platform {
namespace {

// stat follows links, so a link to a directory counts as one.
bool exists(const std::string& path, bool directoryWanted) {
    struct stat status {};
    return stat(path.c_str(), &status) == 0 && (!directoryWanted || S_ISDIR(status.st_mode));
}

char asciiLower(char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; }

bool sameIgnoringCase(std::string_view a, std::string_view b) {
    // The sizes are compared first because std::equal reads as many characters from b as a has.
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) { return asciiLower(x) == asciiLower(y); });
}

std::string joined(const std::string& directory, std::string_view name) {
    if (directory.empty()) return std::string(name);
    return directory.back() == '/' ? directory + std::string(name) : directory + "/" + std::string(name);
}

// The components that need a lookup, with "." and empty ones dropped and
// each ".." taking away the one before it. Only a relative path keeps a
// leading "..": above the root there is the root.
std::vector<std::string> normalizedComponents(const std::string& path, bool absolute) {
    std::vector<std::string> components;
    size_t begin = 0;
    // A trailing slash leaves begin equal to the size; that last round yields an empty component,
    // which is dropped.
    while (begin <= path.size()) {
        size_t end = path.find('/', begin);
        if (end == std::string::npos) end = path.size();
        const std::string component = path.substr(begin, end - begin);
        begin = end + 1;
        if (component.empty() || component == ".") continue;
        // For example, "a/../../b" gives "..", "b" when relative and only "b" when absolute.
        if (component != "..")
            components.push_back(component);
        else if (!components.empty() && components.back() != "..")
            components.pop_back();
        else if (!absolute)
            components.push_back(component);
    }
    return components;
}

// One directory's entries whose names equal `component` but for letter case,
// in byte order. False when reading them would pass the entry budget.
bool caseFreeMatches(const std::string& directory, const std::string& component, bool directoryWanted,
                     size_t& entriesLeft, std::vector<std::string>& matches) {
    matches.clear();
    DIR* listing = opendir(directory.empty() ? "." : directory.c_str());
    // A directory that cannot be opened has no matches, so the caller reports missing, not
    // tooManyEntries.
    if (!listing) return true;
    bool withinBudget = true;
    while (const dirent* entry = readdir(listing)) {
        // Tested before counting, so a directory with exactly as many entries as are left still
        // passes.
        if (entriesLeft == 0) {
            withinBudget = false;
            break;
        }
        --entriesLeft;
        if (sameIgnoringCase(entry->d_name, component) && exists(joined(directory, entry->d_name), directoryWanted))
            matches.push_back(entry->d_name);
    }
    closedir(listing);
    // readdir promises no order; sorting makes the caller's choice of the first match repeatable.
    std::sort(matches.begin(), matches.end());
    return withinBudget;
}

}  // namespace

std::string withSlashes(std::string_view named) {
    std::string path(named);
    std::replace(path.begin(), path.end(), '\\', '/');
    return path;
}

ResolvedPath resolveWindowsPath(std::string_view named, size_t entryLimit) {
    ResolvedPath result{withSlashes(named), PathMatch::missing, {}};
    if (named.empty()) return result;
    if (exists(result.path, false)) {
        result.match = result.path == named ? PathMatch::exact : PathMatch::windowsOnly;
        return result;
    }

    const bool absolute = result.path.front() == '/';
    const std::vector<std::string> components = normalizedComponents(result.path, absolute);
    std::string found = absolute ? "/" : "";
    size_t entriesLeft = entryLimit;
    std::vector<std::string> matches;
    for (size_t i = 0; i < components.size(); ++i) {
        const std::string& component = components[i];
        const bool directoryWanted = i + 1 < components.size();
        // A component spelled as it exists needs no search and leaves nothing to choose.
        if (component == ".." || exists(joined(found, component), directoryWanted)) {
            found = joined(found, component);
            continue;
        }
        if (!caseFreeMatches(found, component, directoryWanted, entriesLeft, matches))
            return {result.path, PathMatch::tooManyEntries, {}};
        if (matches.empty()) return {result.path, PathMatch::missing, {}};
        // Only the first ambiguous component lists candidates; later ones still take their first
        // match.
        if (matches.size() > 1 && result.candidates.empty())
            for (const std::string& match : matches) result.candidates.push_back(joined(found, match));
        found = joined(found, matches.front());
    }
    result.path = found.empty() ? "." : found;
    // Not exact here, even if each component was taken as spelled: "a/../b" without a directory a
    // ends as "b".
    result.match = result.candidates.empty() ? PathMatch::windowsOnly : PathMatch::ambiguous;
    return result;
}

}  // namespace platform
