#!/usr/bin/env bash
# Cross-builds rpcalc.dll with mingw-w64, checks what the library's code
# calls outside itself, and runs host programs under wine: the run-time
# binding probe (LoadLibrary + GetProcAddress of every export), compared with
# the same probe against the Linux library, and the same for the stateless
# interface (api_probe); C++ hosts of the
# MathFuncs::MyMathFuncs class with the g++ and the MSVC ABI; and consumers
# built against the installed tree through the CMake package and pkg-config;
# and rpcalc.exe, the command-line tool, against the Linux tool over a table
# of commands.
set -euo pipefail
root=${RPCALC_ROOT:-$(cd "$(dirname "$0")/../.." && pwd)}
cd "$root"
bash scripts/install-packages base tests hosts
jobs=$(nproc)
linux=build/hosts-gcc
mingw=build/hosts-mingw
toolchain=$root/cmake/toolchain-mingw-w64-x86_64.cmake

wine=$(command -v wine64 || command -v wine || true)
[ -n "$wine" ] || { [ -x /usr/lib/wine/wine64 ] && wine=/usr/lib/wine/wine64; }
[ -n "$wine" ] || { echo "wine64 not found (scripts/packages/hosts.txt)"; exit 1; }

echo "-- Linux library and probe (expected results)"
cmake -S . -B "$linux" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DRPCALC_BUILD_TESTS=OFF -DRPCALC_BUILD_TOOLS=ON \
  -DCMAKE_INSTALL_PREFIX="$root/$linux/install" >/dev/null
cmake --build "$linux" -j "$jobs"
cmake --install "$linux" >/dev/null
cmake -S tests/hosts/probe -B "$linux/probe" -G Ninja \
  -DCMAKE_PREFIX_PATH="$root/$linux/install" >/dev/null
cmake --build "$linux/probe" -j "$jobs"
"$linux/probe/host_probe" "$root/$linux/install/lib/librpcalc.so" >"$linux/probe/expected.txt"
"$linux/probe/api_probe" "$root/$linux/install/lib/librpcalc.so" >"$linux/probe/api_expected.txt" ||
  { tail -n 3 "$linux/probe/api_expected.txt"; echo "api_probe failed"; exit 1; }
"$linux/probe/class_host" >"$linux/probe/class_host.txt" ||
  { cat "$linux/probe/class_host.txt"; exit 1; }

echo "-- rpcalc.dll and rpcalc.exe with mingw-w64"
cmake -S . -B "$mingw" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
  -DRPCALC_BUILD_TESTS=OFF -DRPCALC_BUILD_TOOLS=ON \
  -DCMAKE_INSTALL_PREFIX="$root/$mingw/install" >/dev/null
cmake --build "$mingw" -j "$jobs"
cmake --install "$mingw" >/dev/null
# The library's code calls no operating-system function but
# DisableThreadLibraryCalls, and nothing of the C library but mathematics
# and memory-block functions.
python3 tests/hosts/check_library_calls.py "$mingw/CMakeFiles/rpcalc_objects.dir" \
  "$mingw/src/decay/CMakeFiles/rpcalc_decay_core.dir" \
  "$mingw/install/bin/rpcalc.dll"
cmake -S tests/hosts/probe -B "$mingw/probe" -G Ninja \
  -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
  -DCMAKE_PREFIX_PATH="$root/$mingw/install" >/dev/null
cmake --build "$mingw/probe" -j "$jobs"
# The host programs find the DLL in their own directory, as on Windows.
cp "$mingw/install/bin/rpcalc.dll" "$mingw/probe/"

echo "-- Windows consumers of the installed tree (CMake package, pkg-config)"
cmake -S tests/hosts/consumer -B "$mingw/consumer" -G Ninja \
  -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DCMAKE_PREFIX_PATH="$root/$mingw/install" >/dev/null
cmake --build "$mingw/consumer"
cp "$mingw/install/bin/rpcalc.dll" "$mingw/consumer/"
mkdir -p "$mingw/consumer/pkg-config"
export PKG_CONFIG_LIBDIR="$root/$mingw/install/lib/pkgconfig"
# shellcheck disable=SC2046
x86_64-w64-mingw32-gcc -std=c11 -Wall -Wextra -Wpedantic -Werror \
  tests/hosts/consumer/consumer.c $(pkg-config --cflags --libs rpcalc) \
  -o "$mingw/consumer/pkg-config/consumer.exe"
unset PKG_CONFIG_LIBDIR
cp "$mingw/install/bin/rpcalc.dll" "$mingw/consumer/pkg-config/"

echo "-- C++ host with the MSVC ABI (clang for x86_64-pc-windows-msvc, lld-link, rpcalc.lib)"
msvc=$mingw/msvc-host
mkdir -p "$msvc"
clang++ --target=x86_64-pc-windows-msvc -std=c++20 -O1 -Wall -Wextra -Wpedantic -Werror \
  -I"$mingw/install/include" -c tests/hosts/msvc/msvc_class_host.cpp -o "$msvc/msvc_class_host.obj"
lld-link /nologo /nodefaultlib /entry:mainCRTStartup /subsystem:console \
  "$msvc/msvc_class_host.obj" /usr/x86_64-w64-mingw32/lib/libkernel32.a \
  "$mingw/install/lib/rpcalc.lib" /out:"$msvc/msvc_class_host.exe"
cp "$mingw/install/bin/rpcalc.dll" "$msvc/"

echo "-- double-double arithmetic of the decay core, built with mingw-w64"
x86_64-w64-mingw32-g++ -std=c++20 -O2 -ffp-contract=off -Wall -Wextra -Wpedantic -Werror \
  -Isrc -Itests tests/decay/double_double_check.cpp src/decay/double_double.cpp -static \
  -o "$mingw/double_double_check.exe"

echo "-- host programs under wine"
export WINEPREFIX="$root/$mingw/wineprefix"
export WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml="
unset DISPLAY
# Stop this prefix's wine server at the end rather than leave it lingering.
wineserver=$(command -v wineserver || echo "$(dirname "$wine")/wineserver")
trap '"$wineserver" -k >/dev/null 2>&1 || true' EXIT
cd "$mingw/probe"
# The first start creates the prefix; bound it and every run.
timeout 600 "$wine" wineboot -i >/dev/null 2>&1 || true
timeout 600 "$wine" "$root/$mingw/double_double_check.exe" 2>>wine-stderr.txt | tr -d '\r'
timeout 600 "$wine" host_probe.exe rpcalc.dll 2>wine-stderr.txt | tr -d '\r' >actual.txt ||
  { cat actual.txt wine-stderr.txt; echo "host_probe.exe failed"; exit 1; }
python3 "$root/tests/hosts/compare_outputs.py" "$root/$linux/probe/expected.txt" actual.txt
timeout 600 "$wine" api_probe.exe rpcalc.dll 2>>wine-stderr.txt | tr -d '\r' >api_actual.txt ||
  { tail -n 3 api_actual.txt; echo "api_probe.exe failed"; exit 1; }
python3 "$root/tests/hosts/compare_outputs.py" "$root/$linux/probe/api_expected.txt" api_actual.txt
timeout 600 "$wine" class_host.exe 2>>wine-stderr.txt | tr -d '\r' >class_host.txt ||
  { cat class_host.txt; echo "class_host.exe failed"; exit 1; }
tail -n 1 class_host.txt
cd "$root/$msvc"
status=0
timeout 600 "$wine" msvc_class_host.exe 2>>wine-stderr.txt || status=$?
if [ "$status" -ne 0 ]; then
  echo "msvc_class_host.exe: $status members disagree with their plain exports"
  exit 1
fi
echo "MSVC-ABI class host: all members agree with their plain exports"
cd "$root/$mingw/consumer"
for program in consumer.exe consumer_class.exe consumer_api.exe consumer_api_cpp.exe \
  pkg-config/consumer.exe; do
  timeout 600 "$wine" "$program" 2>>wine-stderr.txt | tr -d '\r'
done
echo "-- rpcalc.exe under wine against the Linux tool"
cd "$root"
python3 tests/hosts/compare_cli.py tests/hosts/cli/commands.txt "$root/$linux/install/bin/rpcalc" \
  "$wine" "$root/$mingw/install/bin/rpcalc.exe" "$root/$mingw/cli-compare"
