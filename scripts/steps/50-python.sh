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
bash scripts/install-packages base python
unset RPCALC_LIBRARY
export PYTHONDONTWRITEBYTECODE=1
export CMAKE_BUILD_PARALLEL_LEVEL=${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}

venv=$root/build/python-venv
rm -rf "$venv" "$root/build/python-setuptools"
/usr/bin/python3 -m venv --system-site-packages "$venv"
"$venv/bin/python" -m pip install --quiet --no-build-isolation --no-index ./python

# The DLL's export table is checked when 40-windows.sh has built it: always
# in the whole test run, which runs that step first.
dll=$root/build/hosts-mingw/install/bin/rpcalc.dll
if [ -f "$dll" ]; then
  export RPCALC_DLL="$dll"
elif [ "${RPCALC_FULL_RUN:-0}" = 1 ]; then
  echo "no $dll although 40-windows.sh ran" >&2
  exit 1
else
  echo "no $dll (scripts/steps/40-windows.sh builds it): its export table is not checked"
fi
export RPCALC_TEST_INSTALLED=1
export MPLBACKEND=Agg
# From outside the source tree, so that "import rpcalc" is the installed one.
cd "$venv"
"$venv/bin/python" -m pytest -q -p no:cacheprovider "$root/python/tests"
"$venv/bin/python" -m pytest -q -p no:cacheprovider --without-numpy "$root/python/tests"
