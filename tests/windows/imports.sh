#!/usr/bin/env bash
# helix7.exe needs no DLL beyond those Windows itself provides: the C++
# runtime, libgcc and winpthreads are linked in statically.
set -uo pipefail
exe=${1:?usage: imports.sh HELIX7_EXE}
[ -f "$exe" ] || { echo "$exe is missing: 'make windows' builds it"; exit 1; }
system_dlls=" kernel32.dll user32.dll gdi32.dll opengl32.dll glu32.dll winmm.dll msacm32.dll ole32.dll msvcrt.dll "
imports=$(x86_64-w64-mingw32-objdump -p "$exe" | awk '/DLL Name:/ {print tolower($3)}') || exit 1
[ -n "$imports" ] || { echo "objdump found no imports in $exe"; exit 1; }
echo "imports:" $imports
status=0
for dll in $imports; do
    [[ "$system_dlls" == *" $dll "* ]] || { echo "FAILED: $dll is not a Windows system DLL"; status=1; }
done
exit $status
