// Writing a file whole or not at all: the bytes go to a temporary file beside
// it ("NAME.part"), which takes the file's name only once every byte was
// written and closed. A full disk, a read-only folder or a crash leaves the
// file as it was before (or absent), never a part of it.
#pragma once
#include <initializer_list>
#include <string>
#include <string_view>

namespace platform {

// Writes `pieces` one after another as the file at `path`, replacing what was
// there. False with the system's words for what failed in `reason`.
bool writeWholeFile(const char* path, std::initializer_list<std::string_view> pieces, std::string& reason);

}  // namespace platform
