#!/usr/bin/env bash
# C and C++ consumers of the installed library: cmake --install into a fresh
# prefix, then a tiny consumer built against it through the CMake package
# and through pkg-config, and run.
set -euo pipefail
root=${RPCALC_ROOT:-$(cd "$(dirname "$0")/../.." && pwd)}
cd "$root"
bash scripts/install-packages base hosts
linux=build/hosts-gcc
work=$root/build/hosts-consumers
prefix=$work/prefix

cmake -S . -B "$linux" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DRPCALC_BUILD_TESTS=OFF -DRPCALC_BUILD_TOOLS=ON \
  -DCMAKE_INSTALL_PREFIX="$root/$linux/install" >/dev/null
cmake --build "$linux" -j "$(nproc)"
rm -rf "$work"
# Another prefix than the configured one: the installed files must not
# depend on where the build meant to install.
cmake --install "$linux" --prefix "$prefix" >/dev/null

echo "-- installed tree"
for file in include/rpcalc.h include/rpcalc_api.h lib/librpcalc.so lib/pkgconfig/rpcalc.pc \
  lib/cmake/rpcalc/rpcalcConfig.cmake lib/cmake/rpcalc/rpcalcConfigVersion.cmake \
  lib/cmake/rpcalc/rpcalcTargets.cmake lib/python3/site-packages/rpcalc/__init__.py; do
  [ -e "$prefix/$file" ] || { echo "missing $file"; exit 1; }
done

echo "-- consumer through find_package(rpcalc)"
cmake -S tests/hosts/consumer -B "$work/cmake" -G Ninja -DCMAKE_PREFIX_PATH="$prefix" >/dev/null
cmake --build "$work/cmake"
"$work/cmake/consumer"
"$work/cmake/consumer_class"
"$work/cmake/consumer_api"
"$work/cmake/consumer_api_cpp"

echo "-- find_package(rpcalc 3) must refuse the 2.x package"
if cmake -S tests/hosts/consumer -B "$work/cmake-v3" -G Ninja -DCMAKE_PREFIX_PATH="$prefix" \
  -DRPCALC_REQUIRED_VERSION=3.0 >"$work/cmake-v3.log" 2>&1; then
  echo "find_package(rpcalc 3.0) accepted version 2"; exit 1
fi

echo "-- consumer through pkg-config"
export PKG_CONFIG_PATH="$prefix/lib/pkgconfig"
pkg-config --exists --print-errors rpcalc
[ "$(pkg-config --modversion rpcalc)" = "$(sed -n 's/^project(rpcalc VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)" ]
libdir=$(pkg-config --variable=libdir rpcalc)
mkdir -p "$work/pkg-config"
# shellcheck disable=SC2046
cc -std=c11 -Wall -Wextra -Wpedantic -Werror tests/hosts/consumer/consumer.c \
  $(pkg-config --cflags --libs rpcalc) -Wl,-rpath,"$libdir" -o "$work/pkg-config/consumer"
# shellcheck disable=SC2046
c++ -std=c++20 -Wall -Wextra -Wpedantic -Werror tests/hosts/consumer/consumer_class.cpp \
  $(pkg-config --cflags --libs rpcalc) -Wl,-rpath,"$libdir" -o "$work/pkg-config/consumer_class"
# shellcheck disable=SC2046
cc -std=c11 -Wall -Wextra -Wpedantic -Werror tests/hosts/consumer/consumer_api.c \
  $(pkg-config --cflags --libs rpcalc) -Wl,-rpath,"$libdir" -o "$work/pkg-config/consumer_api"
"$work/pkg-config/consumer"
"$work/pkg-config/consumer_class"
"$work/pkg-config/consumer_api"

echo "-- the installed Python package finds the installed library"
(
  unset RPCALC_LIBRARY
  cd /
  PYTHONPATH="$prefix/lib/python3/site-packages" python3 -B -I -c '
import sys
sys.path.insert(0, sys.argv[1] + "/lib/python3/site-packages")
import rpcalc
found = rpcalc.find_library().resolve()
assert str(found).startswith(sys.argv[1] + "/lib/"), found
assert str(rpcalc.__file__).startswith(sys.argv[1]), rpcalc.__file__
lines = rpcalc.gamma_lines("Co-60")
half_life_s = rpcalc.half_life("Co-60")
print(f"python: {found.name} from the prefix, Co-60 half-life {half_life_s:.6g} s, "
      f"{len(lines)} gamma lines")
' "$prefix"
)

echo "-- C# host (Mono): the declarations of tests/hosts/csharp/Rpcalc.cs"
mkdir -p "$work/csharp"
mcs -langversion:7 -warnaserror -out:"$work/csharp/probe.exe" \
  tests/hosts/csharp/Rpcalc.cs tests/hosts/csharp/Probe.cs
# Mono binds the name "rpcalc.dll" of the declarations to the installed library.
cat >"$work/csharp/probe.exe.config" <<CONFIG
<configuration>
  <dllmap dll="rpcalc.dll" target="$prefix/lib/librpcalc.so" />
</configuration>
CONFIG
timeout 600 mono "$work/csharp/probe.exe" >"$work/csharp/actual.txt" ||
  { tail -n 5 "$work/csharp/actual.txt"; echo "the C# probe failed"; exit 1; }
# The same calls as the C probe: compare with its output.
cmake -S tests/hosts/probe -B "$work/probe" -G Ninja -DCMAKE_PREFIX_PATH="$prefix" >/dev/null
cmake --build "$work/probe" >/dev/null
expected=$work/probe/expected.txt
"$work/probe/host_probe" "$prefix/lib/librpcalc.so" >"$expected"
python3 tests/hosts/compare_outputs.py "$expected" "$work/csharp/actual.txt"
