#!/usr/bin/env bash
# A presentation folder with the smallest content the player starts with.
set -euo pipefail
mkdir -p "$1/data"
printf '# an empty presentation\n' > "$1/data/errortest.qms"
