#include "tools/h7/import/confined_io.h"

#include <cstdio>
#include <cstring>

bool ConfinedIOSystem::allowed(const char* file, bool opening) const {
    const std::string why = folders.refusal(file);
    if (why.empty()) return true;
    // The library also asks whether files exist while it tells formats
    // apart; only what it opens is worth a warning.
    if (!opening) return false;
    const std::string reference = folders.referenceIn(file);
    if (refused.insert(reference).second)
        std::fprintf(stderr, "h7: %s: '%s' %s: it is not read\n", folders.model().c_str(), reference.c_str(),
                     why.c_str());
    if (first.empty()) first = "'" + reference + "'";
    return false;
}

bool ConfinedIOSystem::Exists(const char* file) const {
    return allowed(file, false) && DefaultIOSystem::Exists(file);
}

Assimp::IOStream* ConfinedIOSystem::Open(const char* file, const char* mode) {
    if (std::strpbrk(mode, "wa+")) return nullptr;
    return allowed(file, true) ? DefaultIOSystem::Open(file, mode) : nullptr;
}
