#!/usr/bin/env bash
# The whole test suite built with clang under AddressSanitizer (leaks
# included) and UndefinedBehaviorSanitizer. Any report ends the test that
# made it, and so fails the step.
set -euo pipefail
root=${RPCALC_ROOT:-$(cd "$(dirname "$0")/../.." && pwd)}
cd "$root"
bash scripts/install-packages base tests cli reference
dir=build/asan
jobs=$(nproc)
flags="-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=all"
# The C programs (examples, hosts) link the C++ library: they need the C++
# part of the sanitizer run-time too (its checks of calls through function
# pointers and of virtual calls).
link_flags="-fsanitize-link-c++-runtime -lstdc++"

cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
  -DCMAKE_C_FLAGS="$flags" -DCMAKE_CXX_FLAGS="$flags" \
  -DCMAKE_EXE_LINKER_FLAGS="$link_flags" -DCMAKE_SHARED_LINKER_FLAGS="$link_flags" \
  -DRPCALC_BUILD_BENCHMARKS=OFF >/dev/null
cmake --build "$dir" -j "$jobs"

export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1:halt_on_error=1:detect_stack_use_after_return=1:strict_init_order=1:check_initialization_order=1
export UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1
ctest --test-dir "$dir" -j "$jobs" --output-on-failure
