#!/usr/bin/env bash
# A bounded pass of every libFuzzer target (AddressSanitizer and
# UndefinedBehaviorSanitizer on), starting from the seed corpus in
# fuzz/corpus/<target>/. RPCALC_FUZZ_SECONDS sets the time per target
# (default 20) and RPCALC_FUZZ_JOBS runs that many fuzzing processes per
# target (default 1); docs/robustness.md gives the longer campaign. An input
# that runs longer than RPCALC_FUZZ_TIMEOUT seconds (default 10, at most the
# time per target) fails the pass as a hang.
set -euo pipefail
root=${RPCALC_ROOT:-$(cd "$(dirname "$0")/../.." && pwd)}
cd "$root"
bash scripts/install-packages base tests
dir=build/fuzz
jobs=$(nproc)
seconds=${RPCALC_FUZZ_SECONDS:-20}
fuzz_jobs=${RPCALC_FUZZ_JOBS:-1}
timeout=${RPCALC_FUZZ_TIMEOUT:-10}
[ "$timeout" -gt "$seconds" ] && timeout=$seconds
fork=()
[ "$fuzz_jobs" -gt 1 ] && fork=(-fork="$fuzz_jobs")
flags="-fsanitize=address,undefined,fuzzer-no-link -fno-omit-frame-pointer -fno-sanitize-recover=all"

cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
  -DCMAKE_C_FLAGS="$flags" -DCMAKE_CXX_FLAGS="$flags" \
  -DRPCALC_BUILD_FUZZERS=ON -DRPCALC_BUILD_TESTS=OFF -DRPCALC_BUILD_TOOLS=OFF \
  -DRPCALC_BUILD_BENCHMARKS=OFF >/dev/null
cmake --build "$dir" -j "$jobs"

export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1:halt_on_error=1
export UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1
mkdir -p "$dir/logs" "$dir/found"
summary=()
while read -r name; do
  [ -n "$name" ] || continue
  work="$dir/corpus/$name"
  log="$dir/logs/$name.log"
  mkdir -p "$work" "fuzz/corpus/$name"
  # New inputs go to the build tree; the committed seeds are only read.
  if ! "$dir/fuzz/$name" "${fork[@]}" -max_total_time="$seconds" -rss_limit_mb=2048 \
      -timeout="$timeout" -print_final_stats=1 -artifact_prefix="$dir/found/$name-" \
      "$work" "fuzz/corpus/$name" >"$log" 2>&1; then
    tail -n 60 "$log"
    echo "fuzz target $name failed; the input is in $dir/found/" >&2
    exit 1
  fi
  # "Done N runs" ends a single process; with -fork the last "#N" counts.
  runs=$(sed -n 's/^Done \([0-9]*\) runs in .*/\1/p' "$log")
  [ -n "$runs" ] || runs=$(grep -o '^#[0-9]*' "$log" | tail -n 1 | tr -d '#')
  summary+=("$name: ${runs:-?} executions in ${seconds} s")
done <"$dir/fuzz/fuzzers.txt"
printf '%s\n' "${summary[@]}"
