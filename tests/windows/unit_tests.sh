#!/usr/bin/env bash
# Runs the engine's tests built for Windows (helix7_windows_tests.exe) under
# wine. Their fixture files go to a directory of this run, which the test
# program reaches on drive Z: and the fixture tools (cjpeg, lame) by its Unix
# path.
set -uo pipefail
tests=${1:?usage: unit_tests.sh HELIX7_WINDOWS_TESTS_EXE}
here=$(dirname "$(realpath "$0")")
source "$here/wine_env.sh"
[ -f "$tests" ] || { echo "$tests is missing: 'make windows' builds it"; exit 1; }
workdir=$(mktemp -d)
trap 'stop_wine_prefix; rm -rf "$workdir"' EXIT
mkdir "$workdir/tmp"
start_wine_prefix "$workdir/prefix" || exit 1
TEST_TMPDIR=$(windows_path "$workdir/tmp") wine "$tests" 2>&1 | grep -v '^ALSA lib'
exit "${PIPESTATUS[0]}"
