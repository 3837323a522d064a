// The fixtures make their files with Debian's tools (cjpeg, lame) through
// /bin/sh. The Windows build of the tests runs under wine, which starts a
// Unix program itself when asked to; there a path is given to the shell as
// the Unix path of its Windows name on drive Z:.
#pragma once
#include <string>

// The shell's exit status, or -1 when it could not be started.
int runShellCommand(const std::string& command);

// `path` as the shell sees it.
std::string shellPath(const std::string& path);
