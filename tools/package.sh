#!/usr/bin/env bash
# Builds the Debian package: ./tavlora_<version>_amd64.deb in the project folder.
# Install it with: sudo apt install ./tavlora_<version>_amd64.deb
set -euo pipefail
cd "$(dirname "$0")/.."
. tools/deps.sh
tavlora_install_deps

BUILD_DIR=${BUILD_DIR:-build-package}
cmake -S . -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=Release -DTAVLORA_TESTS=OFF >/dev/null
cmake --build "$BUILD_DIR" -j"$(nproc)"
(cd "$BUILD_DIR" && cpack -G DEB)
for deb in "$BUILD_DIR"/package/tavlora_*.deb; do
  cp "$deb" .
  echo "Built $(basename "$deb")"
done
