#!/usr/bin/env bash
# The Python package as a user installs it: pip install ./python into a
# fresh venv of the system interpreter (Debian's setuptools, NumPy, pandas,
# matplotlib and pytest through --system-site-packages, no package index),
# which builds the library with CMake (a Release build of the library alone)
# and bundles it; then the package's tests against that installed copy, with
# no RPCALC_LIBRARY set, and once more with NumPy hidden; also the export
# table of the DLL that 40-windows.sh cross-built.
set -euo pipefail
root=${RPCALC_ROOT:-$(cd "$(dirname "$0")/../.." && pwd)}
cd "$root"
unset RPCALC_LIBRARY
export PYTHONDONTWRITEBYTECODE=1
export CMAKE_BUILD_PARALLEL_LEVEL=${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}

venv=$root/build/python-venv
rm -rf "$venv" "$root/build/python-setuptools"
/usr/bin/python3 -m venv --system-site-packages "$venv"
"$venv/bin/python" -m pip install --quiet --no-build-isolation --no-index ./python

dll=$root/build/hosts-mingw/install/bin/rpcalc.dll
[ -f "$dll" ] || { echo "no $dll: run scripts/steps/40-windows.sh first"; exit 1; }
export RPCALC_DLL="$dll"
export RPCALC_TEST_INSTALLED=1
export MPLBACKEND=Agg
# From outside the source tree, so that "import rpcalc" is the installed one.
cd "$venv"
"$venv/bin/python" -m pytest -q -p no:cacheprovider "$root/python/tests"
"$venv/bin/python" -m pytest -q -p no:cacheprovider --without-numpy "$root/python/tests"
