// The import library opens a model's other files (geometry buffers, material
// libraries, external images) by itself, through this file system: a name
// that leaves the model's folders is refused with a warning that names the
// model, the reference and the rule, and nothing is ever written.
#pragma once
#include "tools/h7/import/model_references.h"

#include <assimp/DefaultIOSystem.h>

#include <set>
#include <string>

class ConfinedIOSystem : public Assimp::DefaultIOSystem {
public:
    explicit ConfinedIOSystem(const ModelFolders& folders) : folders(folders) {}

    bool Exists(const char* file) const override;
    Assimp::IOStream* Open(const char* file, const char* mode = "rb") override;
    bool CreateDirectory(const std::string&) override { return false; }
    bool ChangeDirectory(const std::string&) override { return false; }
    bool DeleteFile(const std::string&) override { return false; }

    // "'REFERENCE'" for the first name refused, or "".
    const std::string& firstRefusal() const { return first; }

private:
    bool allowed(const char* file, bool opening) const;

    const ModelFolders& folders;
    mutable std::set<std::string> refused;
    mutable std::string first;
};
