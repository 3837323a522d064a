# Sourced by the wine tests: wine without its debug output and without the
# crash dialog that would block a run until it is killed, in a fresh prefix
# of the test's own that is stopped when the test ends. Exits 77 (the test
# is skipped) only when wine is not installed.
if ! command -v wine >/dev/null || ! command -v wineserver >/dev/null; then
    echo "wine is not installed (make deps installs it): skipped"
    exit 77
fi
export WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml=;winedbg.exe=d"

# Creates the prefix in DIR (about 12 s) and stops its wineserver at exit
# together with whatever else the caller's EXIT trap does.
start_wine_prefix() {  # start_wine_prefix DIR
    export WINEPREFIX=$1
    wineboot --init >/dev/null 2>&1 || { echo "wineboot could not create the prefix in $1"; return 1; }
    wineserver -w
}

stop_wine_prefix() { [ -n "${WINEPREFIX:-}" ] && wineserver -k 2>/dev/null; return 0; }

# DIR as the Windows path wine gives it on drive Z:, with a trailing backslash.
windows_path() {  # windows_path DIR
    local path=${1//\//\\}
    echo "Z:$path\\"
}
