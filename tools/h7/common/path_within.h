// Whether a path lies in a folder, for the tools that keep someone else's
// files inside their folder (the import, the pack).
#pragma once
#include <filesystem>

// `path` is `folder` or lies below it; both absolute and normalized (or
// both with their links resolved), compared component by component.
inline bool pathWithin(const std::filesystem::path& path, const std::filesystem::path& folder) {
    if (folder.empty() || path.empty()) return false;
    const std::filesystem::path relative = path.lexically_relative(folder);
    return !relative.empty() && *relative.begin() != "..";
}
