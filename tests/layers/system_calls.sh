#!/usr/bin/env bash
# Only platform/ talks to the system: no folder above it includes a system's
# headers or starts, copies or waits for a process itself.
# Usage: system_calls.sh SOURCE_DIR
set -uo pipefail
cd "$1" || exit 1
pattern='#include <(unistd|fcntl|spawn|signal|windows|dlfcn|pthread|io|direct|emscripten)\.h>|#include <sys/'
pattern+='|#include <(SDL|mpg123|jpeglib)|\b(popen|fork|posix_spawnp?|waitpid|execvp?)\b|/proc/self'
found=$(grep -rnE "$pattern" app media text world effects script tools)
if [ -n "$found" ]; then
    echo "system calls above platform/:"
    echo "$found"
    exit 1
fi
echo "no system call above platform/"
