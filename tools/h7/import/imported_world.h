// What the import's child hands back to h7, which writes the files: the
// child writes none. The bytes come from a process that parsed someone
// else's model and may have been taken over, so they are read as untrusted:
// every length is checked, and a picture's name is a plain file name.
#pragma once
#include <string>
#include <vector>

struct ImportedPicture {
    std::string fileName;  // beside the world, without a folder
    std::string jpeg;
};

struct ImportedWorld {
    std::string world;  // the world file's bytes
    std::vector<ImportedPicture> pictures;
    bool addedCamera = false;
    bool addedLight = false;
};

std::string packImported(const ImportedWorld& imported);

// False with `error` when `bytes` are not what packImported makes or a
// picture's name is not a plain file name.
bool unpackImported(const std::string& bytes, ImportedWorld& imported, std::string& error);
