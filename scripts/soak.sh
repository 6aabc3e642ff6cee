#!/usr/bin/env bash
# The long soak run: the game played by the soak bot for 30 minutes of game
# time (or the minutes given), headless with fast frames, in the optimised
# build; prints frames, kills, maps visited, saves written, the worst frame
# and the memory after the first minute and at the end.
#   bash scripts/soak.sh [minutes]
set -euo pipefail
cd "$(dirname "$0")/.."
minutes=${1:-30}
bash scripts/setup.sh
jobs=$(nproc 2>/dev/null || echo 4)
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j "$jobs" --target soak
SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy ./build/soak --minutes "$minutes"
