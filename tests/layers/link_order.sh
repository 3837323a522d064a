#!/bin/bash
# Fails when an engine layer library needs a symbol that only a layer above it
# defines: the layers must link in one direction, each against those below.
#   link_order.sh NM LIB...   (the layer libraries, lowest first)
# Prints each upward need as "LOWER needs UPPER: symbol".
set -euo pipefail
nm=$1
shift
libs=("$@")
[ ${#libs[@]} -ge 2 ] || { echo "usage: link_order.sh NM LIB LIB..."; exit 2; }
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

layer_name() { basename "$1" | sed -e 's/^lib//' -e 's/\.a$//' -e 's/^engine_//'; }

for i in "${!libs[@]}"; do
    # nm names each archive member on a line of its own; a library it cannot
    # read ends the check rather than passing it with nothing to compare.
    "$nm" --defined-only "${libs[$i]}" | awk 'NF >= 3 { print $3 }' | sort -u > "$scratch/defined.$i"
    "$nm" --undefined-only "${libs[$i]}" | awk 'NF >= 2 { print $2 }' | sort -u > "$scratch/undefined.$i"
    [ -s "$scratch/defined.$i" ] || { echo "link order: ${libs[$i]} defines nothing"; exit 2; }
done

status=0
for i in "${!libs[@]}"; do
    # What this layer and those below it define meets its own needs.
    for (( k = 0; k <= i; k++ )); do cat "$scratch/defined.$k"; done | sort -u > "$scratch/met"
    comm -23 "$scratch/undefined.$i" "$scratch/met" > "$scratch/needs"
    for (( j = i + 1; j < ${#libs[@]}; j++ )); do
        comm -12 "$scratch/needs" "$scratch/defined.$j" > "$scratch/upward"
        [ -s "$scratch/upward" ] || continue
        status=1
        c++filt < "$scratch/upward" | sed "s/^/$(layer_name "${libs[$i]}") needs $(layer_name "${libs[$j]}"): /"
    done
done
[ "$status" = 0 ] && echo "link order: ${#libs[@]} layers, no upward needs"
exit "$status"
