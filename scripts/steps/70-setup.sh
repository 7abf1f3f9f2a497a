#!/usr/bin/env bash
# The README's first command on this clone: the optimised build of the library
# and the tool, and the main job, which must print the Cs-137 inventory.
set -euo pipefail
root=${RPCALC_ROOT:-$(cd "$(dirname "$0")/../.." && pwd)}
cd "$root"
bash scripts/install-packages base
out=$(scripts/setup)
printf '%s\n' "$out" | tail -n 3
printf '%s\n' "$out" | grep -q '^30 y ' || { echo "the main job printed no row for 30 y" >&2; exit 1; }
