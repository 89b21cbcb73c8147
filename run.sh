#!/usr/bin/env bash
# Installs what is missing, builds in Release and starts Tavlora. Without a
# configured server (tavlora.ini) the program prepares and runs its own local
# database under ~/.local/share/tavlora on first use.
set -euo pipefail
cd "$(dirname "$0")"
. tools/deps.sh
tavlora_install_deps

cmake -S . -B build-release -G Ninja -DCMAKE_BUILD_TYPE=Release -DTAVLORA_TESTS=OFF >/dev/null
cmake --build build-release -j"$(nproc)"
exec ./build-release/tavlora "$@"
