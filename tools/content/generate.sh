#!/usr/bin/env bash
# Regenerates the sample presentation in data/ from the generators' output.
# Usage: generate.sh GENERATOR_DIRECTORY REPOSITORY_ROOT   (the `content` build target calls it)
set -euo pipefail

bin=$1
root=$2
data=$root/data
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

for tool in lame cjpeg; do
  command -v "$tool" >/dev/null || { echo "generate.sh: $tool is missing (make deps installs it)" >&2; exit 1; }
done
mkdir -p "$data/pictures" "$data/textures" "$data/worlds"

# encode PPM JPEG QUALITY
encode() { cjpeg -quality "$3" -optimize "$1" >"$2"; }

echo "soundtrack"
"$bin/make_music" "$work/song.wav" "$root/tools/content/arrangement.md"
lame --quiet --noreplaygain -b 128 -m j "$work/song.wav" "$data/1.mp3"

echo "font sheet"
"$bin/make_font" "$work/font.ppm"
encode "$work/font.ppm" "$data/font.jpg" 95

echo "pictures and textures"
"$bin/make_images" "$work"
encode "$work/licht.ppm" "$data/licht.jpg" 90
for name in title interlude end porthole emblem_mask emblem; do
  encode "$work/$name.ppm" "$data/pictures/$name.jpg" 90
done
for name in checker marble metal grid chrome; do
  encode "$work/$name.ppm" "$data/textures/$name.jpg" 90
done

echo "worlds"
"$bin/make_worlds" "$data/worlds"
