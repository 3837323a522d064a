// How every read or load of a file ends (a file's bytes, a world, a scene
// script, a picture, the soundtrack): the kind of failure, none when it
// worked, the file as the caller named it, and the detail its message gives.
// Each caller words the message; the result only carries what it needs.
#pragma once
#include <string>

enum class LoadFailure {
    none,
    missing,         // nothing at the path (or a folder on the way is missing)
    notRegularFile,  // a directory, a pipe, a device: nothing of known size to read
    unreadable,      // there, but opening or reading it failed
    tooLarge,        // larger than the caller's limit
    outOfMemory,     // no buffer of its size could be had
    noRoom,          // no slot is left to load it into (a texture number)
    damaged,         // read, but its content breaks the file's format
    noDevice,        // no sound device could be opened or play it (the soundtrack)
};

struct LoadResult {
    LoadFailure failure = LoadFailure::none;
    std::string file;
    std::string detail;  // the system's words when it gave any, else ours; empty when it worked

    bool ok() const { return failure == LoadFailure::none; }
};
