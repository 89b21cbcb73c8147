#!/usr/bin/env bash
# Installs what is missing, builds, and runs the whole suite. The tests start
# their own MariaDB (and FTP) servers on this machine; nothing else is needed.
set -euo pipefail
cd "$(dirname "$0")"
. tools/deps.sh
tavlora_install_deps

BUILD_DIR=${BUILD_DIR:-build-test}
cmake -S . -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTAVLORA_TESTS=ON >/dev/null
cmake --build "$BUILD_DIR" -j"$(nproc)"
cd "$BUILD_DIR"
ctest --output-on-failure -j"$(nproc)"
