#!/usr/bin/env bash
# The Python package as a user installs it: pip install ./python into a
# fresh venv of the system interpreter (Debian's setuptools, NumPy, pandas,
# matplotlib and pytest through --system-site-packages, no package index),
# which builds the library with CMake (a Release build of the library alone)
# and bundles it; then the package's tests against that installed copy, with
# no RPCALC_LIBRARY set, and once more with NumPy hidden; also the export
# table of the DLL that 40-windows.sh cross-built. Then a plain venv (no
# --system-site-packages, no package index) as docs/hosts.md describes it:
# the install works, taking Debian's wheel module for the build alone, and
# the package and its `rpcalc` command run without NumPy; with that
# borrowing switched off it stops with a message that says what to do.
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

# A plain venv: its own pip and setuptools, no wheel, NumPy, pandas or pytest.
plain=$root/build/python-venv-plain
rm -rf "$plain"
/usr/bin/python3 -m venv "$plain"
"$plain/bin/python" -m pip install --quiet --no-build-isolation --no-index "$root/python"
"$plain/bin/python" - <<'PY'
import importlib.util
import math

import rpcalc

assert importlib.util.find_spec("numpy") is None, "the plain venv sees NumPy"
result = rpcalc.Inventory({"Cs-137": "1 Ci"}).decay([0, 30.08], time_unit="y")
assert isinstance(result.activity, list)
assert math.isclose(result.activities("Ci")[1][0], 0.5, rel_tol=1e-3), result.activities("Ci")
assert rpcalc.nuclide("Cs-137").half_life("readable") == "30.08 y"
print("plain venv:", rpcalc.__version__, "without NumPy,", rpcalc.raw.library().path)
PY
"$plain/bin/rpcalc" --version | head -1
"$plain/bin/rpcalc" decay Cs-137 --activity 1Ci --to 30.08y >/dev/null
"$plain/bin/python" -m pip uninstall --quiet --yes rpcalc
if RPCALC_BORROW_WHEEL=0 "$plain/bin/python" -m pip install --no-build-isolation --no-index \
    "$root/python" >"$plain/refused.log" 2>&1; then
  echo "a plain venv without the system's wheel module installed the package" >&2
  exit 1
fi
grep -q -- "--system-site-packages" "$plain/refused.log" || {
  cat "$plain/refused.log" >&2
  echo "the refusal does not say what to do" >&2
  exit 1
}
echo "plain venv without a wheel module: refused with what to do"
