#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test headless.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
python3 tools/check_layers.py  # no include points up the layer order
jobs=$(nproc 2>/dev/null || echo 4)
export SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy

# The 5-minute soak run under AddressSanitizer and UndefinedBehaviorSanitizer:
# only its program is built, in its own folder, while the main build and the
# tests run; unoptimised, which halves its build and costs its run less than
# that. Its own process group, so that a failed step below ends it too.
mkdir -p build-asan
rm -f build-asan/soak.log
set -m
(cmake -S . -B build-asan -DCMAKE_BUILD_TYPE=Debug -DQM_SANITIZE=ON \
   -DQM_BUILD_TESTS=OFF -DQM_BUILD_BENCH=OFF >build-asan/build.log 2>&1 &&
 cmake --build build-asan -j "$jobs" --target soak >>build-asan/build.log 2>&1 &&
 ./build-asan/soak --minutes 5 >build-asan/soak.log 2>&1) &
soak=$!
set +m
trap 'kill -- -"$soak" 2>/dev/null || true' EXIT

cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j "$jobs"
tests=0
ctest --test-dir build --output-on-failure -j "$jobs" || tests=$?

soaked=0
wait "$soak" || soaked=$?
trap - EXIT
if [ "$soaked" -ne 0 ] && [ ! -s build-asan/soak.log ]; then
  tail -n 40 build-asan/build.log
fi
cat build-asan/soak.log 2>/dev/null || true
[ "$soaked" -eq 0 ] || echo "The soak run under the sanitizers failed (exit $soaked)" >&2
[ "$tests" -eq 0 ] && [ "$soaked" -eq 0 ]
