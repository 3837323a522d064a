#!/usr/bin/env bash
# The manual pages say what --help says: every line of helix7 --help and of
# each h7 command's --help appears, as man renders the page, in its manual
# page; and h7's bash completion offers the commands and a command's options.
#
#   tests/install/man_pages_test.sh MAN_DIR HELIX7 H7
set -euo pipefail
man_dir=$1 helix7=$2 h7=$3
failures=0

rendered() { MANWIDTH=200 man -l "$1" 2>/dev/null | col -bx | sed 's/^ *//'; }

expect_help_in_page() {  # PAGE, then the --help text on standard input
  local page_text line
  page_text=$(rendered "$1")
  while IFS= read -r line; do
    line=${line#"${line%%[! ]*}"}
    [ -z "$line" ] && continue
    if ! grep -qxF -- "$line" <<<"$page_text"; then
      echo "$1: no line \"$line\""
      failures=$((failures + 1))
    fi
  done
}

expect_help_in_page "$man_dir/helix7.1.gz" < <("$helix7" --help)
expect_help_in_page "$man_dir/h7.1.gz" < <("$h7" --help)
for command in "world dump" "world import" check capture preview timeline pack; do
  # shellcheck disable=SC2086
  expect_help_in_page "$man_dir/h7.1.gz" < <("$h7" $command --help)
done

# The completion, with the h7 under test first on the PATH.
PATH=$(dirname "$h7"):$PATH
# shellcheck source=/dev/null
source "$(dirname "$0")/../../tools/completion/h7.bash"
complete_words() {  # the words typed, the last one being completed
  COMP_WORDS=("$@") COMP_CWORD=$(($# - 1)) COMPREPLY=()
  _h7
  echo "${COMPREPLY[*]}"
}
expect_completion() {  # EXPECTED, then the words typed
  local expected=$1 got
  shift
  got=$(complete_words "$@")
  if [ "$got" != "$expected" ]; then
    echo "completing \"$*\": \"$got\", not \"$expected\""
    failures=$((failures + 1))
  fi
}
expect_completion "capture check" h7 c
expect_completion "pack preview" h7 p
expect_completion "dump import" h7 world ""
expect_completion "--force" h7 pack --f
expect_completion "--fps --frames --from" h7 capture --f
expect_completion "--output" h7 world import --o

[ "$failures" = 0 ] && echo "man_pages_test: the pages hold every --help line; the completion offers the commands and options"
exit $((failures > 0))
