#!/usr/bin/env bash
# Installs the Debian packages the build, the tests and the run need, only when one is missing.
set -euo pipefail
pkgs=(cmake ninja-build ccache g++ git python3
      g++-mingw-w64-x86-64-posix g++-mingw-w64-i686-posix mingw-w64-tools binutils-mingw-w64-x86-64
      binutils-mingw-w64-i686 libz-mingw-w64-dev googletest nlohmann-json3-dev
      wine64 wine fonts-wine fonts-liberation libgnutls30 xvfb x11-apps xauth imagemagick procps)
missing=()
for p in "${pkgs[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if ((${#missing[@]})); then
  echo "Installing: ${missing[*]}"
  sudo_cmd=""
  [ "$(id -u)" -eq 0 ] || sudo_cmd="sudo"
  $sudo_cmd apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo_cmd apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
