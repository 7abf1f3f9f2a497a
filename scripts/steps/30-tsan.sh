#!/usr/bin/env bash
# The concurrency test under ThreadSanitizer: the exports that use no store
# but the energy floor, the readers of loaded stores, and the stateless
# interface decaying eight different mixtures, called from eight threads at
# once; any report fails the step.
set -euo pipefail
root=${RPCALC_ROOT:-$(cd "$(dirname "$0")/../.." && pwd)}
cd "$root"
bash scripts/install-packages base tests
dir=build/tsan
jobs=$(nproc)
flags="-fsanitize=thread -fno-omit-frame-pointer"

cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
  -DCMAKE_C_FLAGS="$flags" -DCMAKE_CXX_FLAGS="$flags" \
  -DRPCALC_BUILD_TOOLS=OFF -DRPCALC_BUILD_BENCHMARKS=OFF >/dev/null
cmake --build "$dir" -j "$jobs" --target concurrency_test

export TSAN_OPTIONS=halt_on_error=1:second_deadlock_stack=1
"$dir/tests/concurrency/concurrency_test"
