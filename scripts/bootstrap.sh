#!/usr/bin/env bash
# Installs the Debian packages that building and testing Belvaro need.
# As root it installs what is missing (never asking anything); otherwise it
# prints what is missing and the command that installs it.
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config ccache
  libpng-dev zlib1g-dev libfreetype-dev nlohmann-json3-dev libpugixml-dev
  libsdl2-dev libsdl2-mixer-dev
  libegl-dev libgles-dev libegl-mesa0 libgl1-mesa-dri
  libcairo2-dev libfontconfig-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  default-jdk-headless
  espeak-ng lame
  xvfb
  clang libclang-rt-14-dev
  fonts-dejavu-core
  emscripten chromium nodejs
)
# Debian's npm, unless the installed Node brings its own (its nodejs package then conflicts with npm).
if ! command -v npm >/dev/null 2>&1; then
  packages+=(npm)
fi

missing=()
for package in "${packages[@]}"; do
  status=$(dpkg-query -W -f='${db:Status-Status}' "$package" 2>/dev/null || true)
  if [[ "$status" != "installed" ]]; then
    missing+=("$package")
  fi
done

if [[ ${#missing[@]} -eq 0 ]]; then
  echo "bootstrap: all ${#packages[@]} packages are installed"
  exit 0
fi

if [[ $(id -u) -ne 0 ]]; then
  echo "bootstrap: missing packages: ${missing[*]}"
  echo "bootstrap: install them with:"
  echo "  sudo apt-get update && sudo apt-get install -y --no-install-recommends ${missing[*]}"
  exit 1
fi

echo "bootstrap: installing ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
apt-get update
apt-get install -y --no-install-recommends "${missing[@]}" </dev/null
