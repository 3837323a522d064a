#!/usr/bin/env bash
# Writes the manual page of helix7 or h7 to standard output, made from the
# programs' own --help texts, so the page and --help cannot disagree.
#
#   man_page.sh helix7 PATH/helix7 VERSION
#   man_page.sh h7 PATH/h7 VERSION
set -euo pipefail
name=$1 program=$2 version=$3

# roff for preformatted text: backslashes escaped, no line read as a request.
roff() { sed -e 's/\\/\\e/g' -e "s/^\([.']\)/\\\\\&\1/" -e 's/-/\\-/g'; }

section() {  # TITLE, then the text on standard input
  echo ".SS \"$1\""
  echo ".nf"
  roff
  echo ".fi"
}

echo ".TH ${name^^} 1 \"\" \"$name $version\" \"User Commands\""
echo ".SH NAME"
case $name in
helix7)
  echo "helix7 \\- play a helix7 presentation: music, 3D worlds and effects"
  echo ".SH DESCRIPTION"
  "$program" --help | section "helix7 --help"
  ;;
h7)
  echo "h7 \\- the authoring tool of helix7 presentations"
  echo ".SH DESCRIPTION"
  "$program" --help | section "h7 --help"
  echo ".SH COMMANDS"
  # The commands as h7 --help lists them: the first one or two words after
  # the indentation of its "commands:" section.
  "$program" --help | sed -n '/^commands:/,/^$/p' | sed -n 's/^  \([a-z]\+\)\( \(dump\|import\)\)\?\b.*/\1\2/p' |
    while read -r command; do
      # shellcheck disable=SC2086
      "$program" $command --help | section "h7 $command"
    done
  ;;
*) echo "man_page.sh: no manual page for $name" >&2; exit 2 ;;
esac
echo ".SH SEE ALSO"
if [ "$name" = helix7 ]; then echo "h7(1)"; else echo "helix7(1)"; fi
echo ".PP"
echo "The authoring guide and the script reference are in /usr/share/doc/helix7."
