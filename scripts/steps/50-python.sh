#!/usr/bin/env bash
# The Python package's tests against the real library (the Linux build, and
# the export table of the DLL that 40-windows.sh cross-built).
set -euo pipefail
root=${RPCALC_ROOT:-$(cd "$(dirname "$0")/../.." && pwd)}
cd "$root"
linux=build/hosts-gcc

cmake -S . -B "$linux" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DRPCALC_BUILD_TESTS=OFF -DRPCALC_BUILD_TOOLS=OFF \
  -DCMAKE_INSTALL_PREFIX="$root/$linux/install" >/dev/null
cmake --build "$linux" -j "$(nproc)"

dll=$root/build/hosts-mingw/install/bin/rpcalc.dll
[ -f "$dll" ] || { echo "no $dll: run scripts/steps/40-windows.sh first"; exit 1; }

export RPCALC_LIBRARY="$root/$linux/librpcalc.so"
export RPCALC_DLL="$dll"
export PYTHONDONTWRITEBYTECODE=1
# Debian's python3-pytest belongs to the system interpreter, which need not
# be the first python3 on PATH.
python=python3
for candidate in python3 /usr/bin/python3; do
  if command -v "$candidate" >/dev/null && "$candidate" -c "import pytest" 2>/dev/null; then
    python=$candidate
    break
  fi
done
"$python" -m pytest -q -p no:cacheprovider python/tests
