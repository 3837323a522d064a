/*
 * Resolves a named path to the spelling to open and reports doubtful matches on the console.
 */
#include "media/content_path.h"

#include "media/host.h"
#include "platform/windows_path.h"

#include <set>

namespace {

// The set lasts for the whole run and is keyed by the name as given, so a name gets one message
// even if a later lookup ends differently.
void sayOnce(const char* named, const std::string& message) {
    static std::set<std::string> told;
    if (told.insert(named).second) host().printToConsole(message.c_str());
}

}  // namespace

std::string contentPath(const char* named) {
    const platform::ResolvedPath resolved = platform::resolveWindowsPath(named);
    if (resolved.match == platform::PathMatch::ambiguous) {
        std::string spellings;
        for (const std::string& candidate : resolved.candidates) spellings += " " + candidate;
        sayOnce(named, "path [" + std::string(named) + "] took " + resolved.path + "; letter case fits" + spellings);
    } else if (resolved.match == platform::PathMatch::tooManyEntries) {
        sayOnce(named, "path [" + std::string(named) + "] not searched ignoring letter case: too many files");
    }
    return resolved.path;
}
