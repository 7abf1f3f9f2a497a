#!/usr/bin/env bash
# The web page: the library built to WebAssembly with Debian's emscripten
# (emcmake cmake, Release) into the static site build/web/site, the native
# library and the case program the tests compare with, puppeteer-core from
# the committed lockfile (npm ci), then the module's tests under node and the
# page's tests in headless Chromium. Screenshots of the page go to
# build/web/artefacts.
set -euo pipefail
root=${RPCALC_ROOT:-$(cd "$(dirname "$0")/../.." && pwd)}
cd "$root"
bash scripts/install-packages base web
if ! command -v npm >/dev/null 2>&1; then
  sudo=""
  [ "$(id -u)" -eq 0 ] || sudo=sudo
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends \
    -o DPkg::Lock::Timeout=600 npm >/dev/null
fi
jobs=$(nproc)

echo "-- WebAssembly module and site (emscripten $(emcc --version | head -n 1 | grep -o '[0-9]*\.[0-9]*\.[0-9]*' | head -n 1))"
emcmake cmake -S . -B build/web -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build/web -j "$jobs"
ls -l build/web/site/rpcalc_wasm.wasm | awk '{print "   wasm " $5 " bytes"}'

echo "-- native library and case program"
# Within the whole run the g++ build of the tests has the library already.
native=build/test-gcc
if [ "${RPCALC_FULL_RUN:-}" != 1 ] || [ ! -f "$native/librpcalc.so" ]; then
  native=build/web-native
  cmake -S . -B "$native" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DRPCALC_BUILD_TESTS=OFF -DRPCALC_BUILD_TOOLS=OFF >/dev/null
  cmake --build "$native" -j "$jobs"
fi
mkdir -p build/web-native
"${CXX:-g++}" -std=c++20 -O2 -Wall -Wextra -Wpedantic -Werror -Iinclude \
  web/native/native_cases.cpp -L"$native" -lrpcalc -Wl,-rpath,"$root/$native" \
  -o build/web-native/native_cases

echo "-- puppeteer-core (npm ci)"
(cd web && npm ci --no-audit --no-fund --loglevel=error --cache "$root/build/web/npm-cache")

echo "-- module against the native library (node --test)"
node --test web/tests/module.test.mjs

echo "-- page in headless Chromium (puppeteer-core; screenshots in build/web/artefacts)"
node --test web/tests/page.test.mjs
