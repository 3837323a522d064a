// A model is someone else's file: every file it refers to (a texture, a
// geometry buffer, a material library) is read only when it lies inside the
// folder that holds the model, or inside a folder the author named with
// --search, after symbolic links are resolved. A reference that leaves them
// (an absolute path, "..", a URL, a link that leads out) is refused with the
// rule, so that no file of the author's machine ends up in a published show.
#pragma once
#include <filesystem>
#include <string>
#include <vector>

// What an import says of a refused reference.
inline constexpr const char* referenceRule =
    "an import reads only the model's folder and the folders given with --search";

// A reference as the model writes it, read without the file system.
struct WrittenReference {
    enum class Kind {
        empty,
        inside,   // a relative path that stays inside the folder it starts from
        leaving,  // a relative path whose ".." climbs out of it
        absolute, // "/x", "\x", "C:\x", "\\server\x"
        url,      // "file:...", "http:...": a scheme before a colon
    };
    Kind kind = Kind::empty;
    // inside: the path with "." and ".." taken out, components joined with
    // '/'; otherwise empty.
    std::string path;
    // The last component, which a name from another machine's disk is looked
    // for by ("" when it has none).
    std::string fileName;
};

// Backslashes separate components as slashes do: models travel from Windows.
WrittenReference readReference(const std::string& name);

class ModelFolders {
public:
    // The folders of `model` (the folder holding it) and of each of
    // `searchFolders`, which need not exist.
    ModelFolders(const std::string& model, const std::vector<std::string>& searchFolders);

    // Why `path` (absolute, or relative to the current folder), which the
    // import library made of a reference, must not be read: a URL, a path
    // outside every folder, or one that leads out of them through a
    // symbolic link; "" when it may be read. The model itself may always be.
    std::string refusal(const std::string& path) const;
    // The reference as the model writes it: the library joins it to the
    // model's folder as the model's path names that.
    std::string referenceIn(const std::string& path) const;

    // The file a texture name of the model stands for, or empty with
    // `refused` saying why when the name was refused (otherwise it is not
    // there). Tried in turn: the name as written, then its file name in the
    // model's folder and in each search folder, each found as Windows would
    // (backslashes, another letter case) and only inside a folder.
    std::filesystem::path findTexture(const std::string& name, std::string& refused) const;

    const std::filesystem::path& modelFolder() const { return folders.front().written; }
    // Every folder as the file system resolves it, the model's first (for
    // the sandbox, which allows reading below them).
    std::vector<std::string> resolvedFolders() const;
    const std::string& model() const { return modelPath; }

private:
    struct Folder {
        std::filesystem::path written;   // absolute, "." and ".." taken out
        std::filesystem::path resolved;  // symbolic links resolved; empty when missing
    };
    bool isModel(const std::filesystem::path& path) const;
    // Inside a folder as written, and with its links resolved.
    bool writtenInside(const std::filesystem::path& path) const;
    bool resolvedInside(const std::filesystem::path& path) const;
    // "HOW the model's folder DIR (the rule)".
    std::string outside(const std::string& how) const;

    std::string modelPath;
    std::string shownFolder;  // the model's folder as its path names it
    std::filesystem::path resolvedModel;
    std::vector<Folder> folders;  // the model's first
};
