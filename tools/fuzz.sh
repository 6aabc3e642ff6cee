#!/usr/bin/env bash
# Builds the fuzz targets with clang and libFuzzer and runs every one of them
# at the same time for the given number of seconds, starting from the
# committed inputs in fuzz/corpus/. Prints the executions of each target and
# its findings (inputs that crashed, leaked, hung or ran out of memory, kept
# under build-fuzz/findings/<target>/). Exits 1 when anything was found.
#
#   bash tools/fuzz.sh [seconds] [target...]     (default: 60 s, every target)
#
# Needs clang with its sanitizer runtimes: bash scripts/setup.sh --fuzz
set -euo pipefail
cd "$(dirname "$0")/.."

seconds=${1:-60}
shift || true
if ! [[ "$seconds" =~ ^[0-9]+$ ]] || [ "$seconds" -lt 1 ]; then
  echo "usage: bash tools/fuzz.sh [seconds] [target...]" >&2
  exit 2
fi
if ! command -v clang++ >/dev/null; then
  echo "clang++ is missing: run bash scripts/setup.sh --fuzz" >&2
  exit 1
fi

build=build-fuzz
launcher=()
command -v ccache >/dev/null && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
CC=clang CXX=clang++ cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQM_FUZZ=ON \
  -DQM_BUILD_TESTS=OFF -DQM_BUILD_BENCH=OFF "${launcher[@]}" >/dev/null

targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
  for f in fuzz/corpus/*/; do targets+=("$(basename "$f")"); done
fi
cmake --build "$build" -j "$(nproc 2>/dev/null || echo 4)" --target "${targets[@]/#/fuzz_}" >/dev/null

# Readers log what they refuse and the stand-ins answer later; neither is a leak worth a finding.
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
pids=()
for t in "${targets[@]}"; do
  work="$build/corpus/$t" findings="$build/findings/$t"
  rm -rf "$findings"
  mkdir -p "$work" "$findings" "$build/logs"
  # New inputs go to the work folder; the committed ones are only read.
  "$build/fuzz/fuzz_$t" -max_total_time="$seconds" -print_final_stats=1 -timeout=30 -rss_limit_mb=4096 \
    -artifact_prefix="$findings/" "$work" "fuzz/corpus/$t" >"$build/logs/$t.log" 2>&1 &
  pids+=($!)
done
for pid in "${pids[@]}"; do wait "$pid" || true; done

total=0
printf '%-16s %14s %9s\n' target executions findings
for t in "${targets[@]}"; do
  runs=$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$build/logs/$t.log" | grep -o '[0-9]*$' | tail -1)
  found=$(find "$build/findings/$t" -type f | wc -l)
  total=$((total + found))
  printf '%-16s %14s %9s\n' "$t" "${runs:-?}" "$found"
  if [ "$found" -gt 0 ]; then find "$build/findings/$t" -type f | sed 's/^/    /'; fi
done
echo "logs: $build/logs/"
[ "$total" -eq 0 ]
