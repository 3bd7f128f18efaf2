#!/usr/bin/env bash
# Installs the Debian packages the build, the game and the test suite need, when they are missing.
set -euo pipefail

PACKAGES=(
  cmake make g++ pkg-config
  clang libclang-rt-14-dev
  libsdl2-dev libcairo2-dev libfontconfig-dev libpng-dev nlohmann-json3-dev libcli11-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  fonts-dejavu-core
  # The browser build's site: fonts subset to the game's characters (woff2), files compressed.
  fonttools python3-fonttools python3-brotli brotli gzip
  graphviz
  ffmpeg
  xvfb xauth xdotool
  emscripten node-acorn nodejs chromium
)

missing=()
for pkg in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$pkg")
  fi
done
# npm installs the browser suite's node modules; a nodejs that bundles it (and conflicts
# with Debian's npm package) is enough.
if ! command -v npm >/dev/null 2>&1; then
  missing+=(npm)
fi

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

echo "Installing missing packages: ${missing[*]}"
if [ "$(id -u)" -eq 0 ]; then
  SUDO=()
else
  SUDO=(sudo)
fi
export DEBIAN_FRONTEND=noninteractive
"${SUDO[@]}" apt-get update -qq || true
"${SUDO[@]}" apt-get install -y "${missing[@]}"
