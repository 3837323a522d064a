/*
 * Decides which files a model can lead an import to. readReference sorts a name by its text alone;
 * ModelFolders then holds paths against its folders in two ways, as written, which also works for
 * files that do not exist, and with symbolic links resolved. refusal judges a path the import
 * library has already built, while findTexture builds candidate paths from a name and looks for
 * them itself. The constructor fills the folder list once, the model's own folder first, and
 * findTexture searches in that order.
 */
#include "tools/h7/import/model_references.h"

#include "platform/windows_path.h"
#include "tools/h7/common/path_within.h"

#include <cctype>

namespace fs = std::filesystem;

namespace {

bool isSeparator(char c) { return c == '/' || c == '\\'; }

// "scheme:" of two or more characters: one letter before a colon is a drive.
bool startsWithScheme(const std::string& name) {
    size_t at = 0;
    while (at < name.size() && (std::isalnum(static_cast<unsigned char>(name[at])) || name[at] == '+' ||
                                name[at] == '-' || name[at] == '.'))
        ++at;
    return at >= 2 && at < name.size() && name[at] == ':' && std::isalpha(static_cast<unsigned char>(name[0]));
}

// A drive alone is enough, so "C:x", which Windows reads from the drive's current folder, counts
// as absolute too.
bool startsWithDrive(const std::string& name) {
    return name.size() >= 2 && std::isalpha(static_cast<unsigned char>(name[0])) && name[1] == ':';
}

// Takes ".." out by text alone, so the path need not exist and a link in it is not followed;
// resolvedInside covers links. An empty path stands for the current folder.
fs::path normalAbsolute(const fs::path& path) {
    std::error_code error;
    fs::path normal = fs::absolute(path.empty() ? "." : path, error).lexically_normal();
    // "/a/b/" names the folder "/a/b", which contains the paths below it.
    if (normal.has_relative_path() && normal.filename().empty()) normal = normal.parent_path();
    return normal;
}

// Empty when the path does not exist or cannot be resolved. isModel tests for that, so that two
// failures do not pass for the same file.
fs::path resolved(const fs::path& path) {
    std::error_code error;
    const fs::path real = fs::canonical(path, error);
    return error ? fs::path() : real;
}

// The regular file at `path` as Windows would find it, or empty.
fs::path existingFile(const fs::path& path) {
    const platform::ResolvedPath found = platform::resolveWindowsPath(path.string());
    if (found.match == platform::PathMatch::missing || found.match == platform::PathMatch::tooManyEntries) return {};
    std::error_code error;
    return fs::is_regular_file(found.path, error) ? fs::path(found.path) : fs::path();
}

}  // namespace

WrittenReference readReference(const std::string& name) {
    WrittenReference reference;
    std::vector<std::string> kept;
    bool climbsOut = false;
    size_t start = 0;
    while (start <= name.size()) {
        size_t end = start;
        while (end < name.size() && !isSeparator(name[end])) ++end;
        const std::string component = name.substr(start, end - start);
        // `kept` works as a stack: "a/../b.png" ends as "b.png", while "../b.png" finds it empty
        // and climbs out. climbsOut is not taken back, so "../m/b.png" counts as leaving even when
        // the model's folder is called "m".
        if (component == "..") {
            if (kept.empty()) climbsOut = true;
            else kept.pop_back();
        } else if (!component.empty() && component != ".") {
            kept.push_back(component);
            reference.fileName = component;
        }
        start = end + 1;
    }
    if (name.empty()) return reference;
    // The order of the tests decides: "/../x" also climbs out, as its leading separator only
    // yields an empty component, but it has to count as absolute.
    if (startsWithScheme(name))
        reference.kind = WrittenReference::Kind::url;
    else if (isSeparator(name[0]) || startsWithDrive(name))
        reference.kind = WrittenReference::Kind::absolute;
    else if (climbsOut)
        reference.kind = WrittenReference::Kind::leaving;
    else if (!kept.empty())
        reference.kind = WrittenReference::Kind::inside;
    if (reference.kind != WrittenReference::Kind::inside) return reference;
    for (const std::string& component : kept) reference.path += (reference.path.empty() ? "" : "/") + component;
    return reference;
}

ModelFolders::ModelFolders(const std::string& model, const std::vector<std::string>& searchFolders)
    : modelPath(model), resolvedModel(resolved(model)) {
    // A bare "ship.obj" has no parent path; its folder is the current one.
    fs::path holder = fs::path(model).parent_path();
    if (holder.empty()) holder = ".";
    folders.push_back({normalAbsolute(holder), resolved(holder)});
    shownFolder = folders.front().written.string();
    for (const std::string& folder : searchFolders) folders.push_back({normalAbsolute(folder), resolved(folder)});
}

// A model that is itself a link to a file elsewhere would fail resolvedInside, so refusal asks
// this before it looks at the folders.
bool ModelFolders::isModel(const fs::path& path) const {
    return normalAbsolute(path) == normalAbsolute(modelPath) ||
           (!resolvedModel.empty() && resolved(path) == resolvedModel);
}

std::string ModelFolders::outside(const std::string& how) const {
    return how + " the model's folder " + shownFolder + " (" + referenceRule + ")";
}

bool ModelFolders::writtenInside(const fs::path& path) const {
    for (const Folder& folder : folders)
        if (pathWithin(normalAbsolute(path), folder.written)) return true;
    return false;
}

bool ModelFolders::resolvedInside(const fs::path& path) const {
    const fs::path real = resolved(path);
    for (const Folder& folder : folders)
        if (pathWithin(real, folder.resolved)) return true;
    return false;
}

std::string ModelFolders::referenceIn(const std::string& path) const {
    // Without a separator find_last_of returns npos, and npos + 1 is 0: the folder is then empty
    // and the path comes back whole. With the model "m/ship.gltf", "m/tex/a.png" becomes
    // "tex/a.png".
    const std::string folder = modelPath.substr(0, modelPath.find_last_of("/\\") + 1);
    return !folder.empty() && path.compare(0, folder.size(), folder) == 0 ? path.substr(folder.size()) : path;
}

std::string ModelFolders::refusal(const std::string& path) const {
    const std::string reference = referenceIn(path);
    switch (readReference(reference).kind) {
    case WrittenReference::Kind::url: return outside("is a URL, not a file in");
    case WrittenReference::Kind::absolute:
        // Some formats join even an absolute name to the model's folder.
        if (!writtenInside(platform::withSlashes(reference))) return outside("is an absolute path outside");
        break;
    default: break;
    }
    if (isModel(path)) return "";
    if (!writtenInside(path)) return outside("lies outside");
    std::error_code error;
    // A missing file has no resolved path to compare, so links are judged only for one that
    // exists; a missing one inside the folders is not refused.
    if (fs::exists(path, error) && !resolvedInside(path)) return outside("leads through a symbolic link out of");
    return "";
}

// `refused` is set before the search and stays set when a later candidate is found, so it has a
// meaning only beside an empty result.
fs::path ModelFolders::findTexture(const std::string& name, std::string& refused) const {
    const WrittenReference reference = readReference(name);
    std::vector<fs::path> candidates;
    refused.clear();
    switch (reference.kind) {
    case WrittenReference::Kind::empty: return {};
    case WrittenReference::Kind::inside: candidates.push_back(folders.front().written / reference.path); break;
    case WrittenReference::Kind::leaving:
        // Into a search folder, it is the author's own choice.
        candidates.push_back(folders.front().written / platform::withSlashes(name));
        refused = outside("leads out of");
        break;
    case WrittenReference::Kind::absolute:
        // A name with a drive is looked for by its last component only: "C:\art\wood.png" is tried
        // as "wood.png" in each folder.
        if (!startsWithDrive(name)) candidates.push_back(platform::withSlashes(name));
        refused = outside("is an absolute path outside");
        break;
    case WrittenReference::Kind::url: refused = outside("is a URL, not a file in"); break;
    }
    if (!reference.fileName.empty())
        for (const Folder& folder : folders) candidates.push_back(folder.written / reference.fileName);
    for (const fs::path& candidate : candidates) {
        // Comes before existingFile, so that a candidate outside the folders is not even looked up
        // on the disk.
        if (!writtenInside(candidate)) continue;
        const fs::path found = existingFile(candidate);
        if (found.empty()) continue;
        // Tests the file that was found, whose spelling may differ from the candidate's. One that
        // leads out does not end the search: a later folder may hold a good copy.
        if (resolvedInside(found)) return found;
        refused = outside("leads through a symbolic link out of");
    }
    return {};
}

std::vector<std::string> ModelFolders::resolvedFolders() const {
    std::vector<std::string> paths;
    // Folders that could not be resolved are left out, so the first entry is the model's folder
    // only when that one exists.
    for (const Folder& folder : folders)
        if (!folder.resolved.empty()) paths.push_back(folder.resolved.string());
    return paths;
}
