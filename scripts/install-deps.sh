#!/usr/bin/env bash
# Installs the Debian packages the build and the tests need, when any is missing.
set -euo pipefail

packages=(
  cmake ninja-build g++ ccache mold pkg-config python3
  qt6-base-dev libgl-dev zlib1g-dev libminizip-dev libsodium-dev libgumbo-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  fonts-wqy-microhei
  dante-server microsocks tinyproxy   # real proxies the tests start on loopback
  xvfb libx11-dev libxtst-dev         # the monkey's X server and its XTest input
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing: ${missing[*]}"
sudo_cmd=()
[ "$(id -u)" -eq 0 ] || sudo_cmd=(sudo)
"${sudo_cmd[@]}" apt-get update -qq
DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
