#!/usr/bin/env bash
# Builds the program and saves the README's screenshots of the sign-in panel
# and the work panel to docs/screenshots/, running under a virtual X server
# with the demo data on a throwaway local database.
set -euo pipefail
cd "$(dirname "$0")/.."
build="${BUILD_DIR:-build}"
if [ ! -f "$build/CMakeCache.txt" ]; then
  cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release
fi
cmake --build "$build" --target tavlora-screenshots -j"$(nproc)"
mkdir -p docs/screenshots
xvfb-run -a -s "-screen 0 1280x800x24" "$build/tavlora-screenshots" docs/screenshots
